/*
 * Checks the conversions between day numbers and four calendars, first on bare CalendarDate values
 * and then on DatePart and DatePhrase objects. The tables put a date next to its expected day
 * number or result, and the loops print the row's name when a check fails. Two conventions run
 * through the expectations. A CalendarDate has a negative year for BC, while a DatePart holds a
 * positive year and an eraSign; and day number 0 or a null date means that there is no answer. The
 * long loop from 1500 to 2100 compares the two directions with one another, while the tables tie
 * them to known days.
 */
#include "dates/CalendarConversions.h"
#include "dates/DatePart.h"
#include "dates/DatePhrase.h"

#include <gtest/gtest.h>

namespace {

// Builds a date with a positive year and the era apart: part(0, 0, 44, GregorianCalendar, -1) is
// 44 BC, which a CalendarDate writes as year -44. A day or month of 0 marks that field as missing.
DatePart part(int day, int month, int year, int calendar, int era = 1)
{
    DatePart p;
    p.day = day;
    p.month = month;
    p.year = year;
    p.eraSign = qint16(era);
    p.calendar = qint16(calendar);
    return p;
}

} // namespace

// Dates whose day numbers are known from history and from the calendars' definitions.
TEST(CalendarConversions, KnownDatesConvertBothWays)
{
    struct Case
    {
        const char *name;
        int calendar;
        CalendarDate date;
        qint64 dayNumber;
    };
    // Year -1 is followed directly by year 1: Julian 31 December 1 BC is 1721423 and 1 January AD
    // 1 is 1721424. Hebrew months count from Tishri, and Nisan is month 8 in common years too,
    // because month 7 is kept for Adar II.
    const Case cases[] = {
        {"1 January 2000 Gregorian", GregorianCalendar, {2000, 1, 1}, 2451545},
        {"first Gregorian day, 15 October 1582", GregorianCalendar, {1582, 10, 15}, 2299161},
        {"the same day in the Julian calendar, 5 October 1582", JulianCalendar, {1582, 10, 5}, 2299161},
        {"last Julian day before the reform, 4 October 1582", JulianCalendar, {1582, 10, 4}, 2299160},
        {"Julian 1 January 1 BC", JulianCalendar, {-1, 1, 1}, 1721058},
        {"Julian 31 December 1 BC", JulianCalendar, {-1, 12, 31}, 1721423},
        {"Julian 1 January AD 1", JulianCalendar, {1, 1, 1}, 1721424},
        {"Gregorian 1 January AD 1", GregorianCalendar, {1, 1, 1}, 1721426},
        {"day 1, Julian 2 January 4713 BC", JulianCalendar, {-4713, 1, 2}, 1},
        {"day 1, Gregorian 25 November 4714 BC", GregorianCalendar, {-4714, 11, 25}, 1},
        {"Rosh Hashanah 5760 = 11 September 1999", HebrewCalendar, {5760, 1, 1}, 2451433},
        {"Rosh Hashanah 5784 = 16 September 2023", HebrewCalendar, {5784, 1, 1}, 2460204},
        {"Rosh Hashanah 5785 = 3 October 2024", HebrewCalendar, {5785, 1, 1}, 2460587},
        {"Purim 14 Adar 5783 (common year) = 7 March 2023", HebrewCalendar, {5783, 6, 14}, 2460011},
        {"Purim 14 Adar II 5784 (leap year) = 24 March 2024", HebrewCalendar, {5784, 7, 14}, 2460394},
        {"Passover 15 Nisan 5784 = 23 April 2024", HebrewCalendar, {5784, 8, 15}, 2460424},
        {"Hebrew epoch, 1 Tishri AM 1", HebrewCalendar, {1, 1, 1}, 347998},
        {"1 Vendemiaire I = 22 September 1792", FrenchRepublicanCalendar, {1, 1, 1}, 2375840},
        {"9 Thermidor II = 27 July 1794", FrenchRepublicanCalendar, {2, 11, 9}, 2376513},
        {"18 Brumaire VIII = 9 November 1799", FrenchRepublicanCalendar, {8, 2, 18}, 2378444},
        {"sixth complementary day of year III, 22 September 1795", FrenchRepublicanCalendar, {3, 13, 6}, 2376935},
        {"last day, fifth complementary day of year XIV", FrenchRepublicanCalendar, {14, 13, 5}, 2380952},
    };
    for (const Case &c : cases) {
        // Both directions are held against the number in the table, so two errors that cancel each
        // other out would still show.
        EXPECT_EQ(CalendarToJulianDay(c.calendar, c.date.year, c.date.month, c.date.day), c.dayNumber) << c.name;
        EXPECT_EQ(JulianDayToCalendar(c.calendar, c.dayNumber), c.date) << c.name;
    }
    // The Gregorian dates of the Hebrew and French days above, as the table names them.
    EXPECT_EQ(JulianDayToGregorian(2460394), (CalendarDate{2024, 3, 24}));
    EXPECT_EQ(JulianDayToGregorian(2378444), (CalendarDate{1799, 11, 9}));
    EXPECT_EQ(JulianDayToGregorian(2376513), (CalendarDate{1794, 7, 27}));
    EXPECT_EQ(JulianDayToGregorian(2375840), (CalendarDate{1792, 9, 22}));
}

// The failure value is 0, so Julian 1 January 4713 BC, whose own number would be 0, counts as
// invalid too, and the first usable day is 1.
TEST(CalendarConversions, InvalidDatesGiveNoDayNumber)
{
    struct Case
    {
        const char *name;
        int calendar;
        CalendarDate date;
    };
    // Several rows sit one step past a limit: Gregorian 24 November 4714 BC is the day before day
    // 1, and French year 15 follows the last year, XIV.
    const Case cases[] = {
        {"Gregorian year 0", GregorianCalendar, {0, 6, 1}},
        {"Julian year 0", JulianCalendar, {0, 6, 1}},
        {"Hebrew year 0", HebrewCalendar, {0, 1, 1}},
        {"French Republican year 0", FrenchRepublicanCalendar, {0, 1, 1}},
        {"Gregorian month 13", GregorianCalendar, {1990, 13, 1}},
        {"Gregorian day 32", GregorianCalendar, {1990, 1, 32}},
        {"Gregorian 24 November 4714 BC", GregorianCalendar, {-4714, 11, 24}},
        {"Gregorian before 4714 BC", GregorianCalendar, {-4715, 12, 31}},
        {"Julian 1 January 4713 BC is day 0", JulianCalendar, {-4713, 1, 1}},
        {"Hebrew day 31", HebrewCalendar, {5760, 1, 31}},
        {"Hebrew month 14", HebrewCalendar, {5760, 14, 1}},
        {"French Republican year 15", FrenchRepublicanCalendar, {15, 1, 1}},
        {"French Republican day 31", FrenchRepublicanCalendar, {3, 1, 31}},
        {"unknown calendar", 5, {1990, 1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarToJulianDay(c.calendar, c.date.year, c.date.month, c.date.day), 0) << c.name;

    // Calendar 5 is unknown; the other four must refuse 0 and negative numbers instead of counting
    // back past day 1.
    for (const int calendar : {1, 2, 3, 4, 5}) {
        EXPECT_TRUE(JulianDayToCalendar(calendar, 0).isNull()) << calendar;
        EXPECT_TRUE(JulianDayToCalendar(calendar, -5).isNull()) << calendar;
    }
    EXPECT_TRUE(JulianDayToFrenchRepublican(2375839).isNull());
    EXPECT_TRUE(JulianDayToFrenchRepublican(2380953).isNull());
    EXPECT_TRUE(JulianDayToHebrew(347997).isNull());
}

// Every day from 1500 to 2100 goes to each calendar and back, and consecutive days are
// consecutive dates.
TEST(CalendarConversions, EveryDayFrom1500To2100RoundTrips)
{
    const qint64 firstDay = GregorianToJulianDay(1500, 1, 1);
    const qint64 lastDay = GregorianToJulianDay(2100, 12, 31);
    // Holds the previous day's date for each calendar, indexed by the calendar's number, so slot 0
    // stays unused. The French slot keeps its default value until day 2375840, the first day of
    // year I.
    CalendarDate previous[5];
    int failures = 0;
    // The loop ends after the day on which the tenth failure is counted; without that limit a
    // broken conversion could print messages for some 219,500 days.
    for (qint64 n = firstDay; n <= lastDay && failures < 10; ++n) {
        for (const int calendar : {1, 2, 3, 4}) {
            const CalendarDate date = JulianDayToCalendar(calendar, n);
            if (calendar == FrenchRepublicanCalendar && date.isNull())
                continue;   // only years I to XIV exist
            // A null date is accepted from the French calendar alone; one from another calendar
            // reaches this comparison and has to match n like the rest.
            if (CalendarToJulianDay(calendar, date.year, date.month, date.day) != n) {
                ADD_FAILURE() << "calendar " << calendar << " day " << n << " gives " << date.year << "-"
                              << date.month << "-" << date.day;
                ++failures;
            }
            // This is a reference into the array, so the new date may be stored only after the
            // comparisons below have read the old one.
            const CalendarDate &before = previous[calendar];
            const bool nextDay = date.year == before.year && date.month == before.month && date.day == before.day + 1;
            // A new month needs day 1 and a different month or year, not month + 1: in a common
            // Hebrew year month 6 is followed by month 8, and at the year's end month 13 by month
            // 1.
            const bool nextMonth = date.day == 1 && (date.month != before.month || date.year != before.year);
            if (n > firstDay && !before.isNull() && !nextDay && !nextMonth) {
                ADD_FAILURE() << "calendar " << calendar << " skips or repeats at day " << n;
                ++failures;
            }
            previous[calendar] = date;
        }
    }
}

TEST(CalendarConversions, HebrewYearsHaveTheirSixLengthsAndNoAdarIIInCommonYears)
{
    // 5783 common and complete (355 days), 5784 leap and deficient (383), 5785 common and
    // complete (355), measured from 1 Tishri to 1 Tishri.
    const auto length = [](int year) { return HebrewToJulianDay(year + 1, 1, 1) - HebrewToJulianDay(year, 1, 1); };
    EXPECT_EQ(length(5783), 355);
    EXPECT_EQ(length(5784), 383);
    EXPECT_EQ(length(5785), 355);
    // The months add up to the year.
    for (int year = 5700; year <= 5800; ++year) {
        // Common Hebrew years have at most 355 days and leap years at least 383, so the length
        // alone tells them apart.
        const bool leap = length(year) > 355;
        int days = 0;
        for (int month = 1; month <= 13; ++month) {
            // Month 7 of a common year answers with Adar's 29 days again, so counting it would
            // give 355 + 29 = 384 for 5783.
            if (month != 7 || leap)
                days += DaysInMonth(part(0, month, year, HebrewCalendar));
        }
        EXPECT_EQ(days, length(year)) << year;
    }
    // In a common year month 7 is the same day as Adar, and the inverse answers Adar.
    EXPECT_EQ(HebrewToJulianDay(5783, 7, 1), HebrewToJulianDay(5783, 6, 1));
    EXPECT_EQ(JulianDayToHebrew(HebrewToJulianDay(5783, 7, 1)).month, 6);
}

TEST(CalendarConversions, DaysInMonth)
{
    struct Case
    {
        const char *name;
        DatePart date;
        int days;
    };
    // A Julian year n BC is a leap year when n - 1 divides by 4, hence 5 BC but not 4 BC. 5784 is
    // deficient, so Heshvan and Kislev have 29 days each. Without a year, Elul answers 30 instead
    // of its 29, and an unknown calendar answers 31 even for month 2.
    const Case cases[] = {
        {"no month", part(0, 0, 1900, GregorianCalendar), 0},
        {"Gregorian February 1900", part(0, 2, 1900, GregorianCalendar), 28},
        {"Julian February 1900", part(0, 2, 1900, JulianCalendar), 29},
        {"Gregorian February 2000", part(0, 2, 2000, GregorianCalendar), 29},
        {"Julian February 2000", part(0, 2, 2000, JulianCalendar), 29},
        {"calendar 0 counts as Gregorian", part(0, 2, 1900, DefaultCalendar), 28},
        {"Gregorian February 1 BC (a leap year)", part(0, 2, 1, GregorianCalendar, -1), 29},
        {"Julian February 5 BC (a leap year)", part(0, 2, 5, JulianCalendar, -1), 29},
        {"Julian February 4 BC", part(0, 2, 4, JulianCalendar, -1), 28},
        {"April", part(0, 4, 1990, GregorianCalendar), 30},
        {"December", part(0, 12, 1990, GregorianCalendar), 31},
        {"Tishri", part(0, 1, 5784, HebrewCalendar), 30},
        {"Heshvan of a complete year", part(0, 2, 5783, HebrewCalendar), 30},
        {"Heshvan of a deficient year", part(0, 2, 5784, HebrewCalendar), 29},
        {"Kislev of a deficient year", part(0, 3, 5784, HebrewCalendar), 29},
        {"Adar of a common year", part(0, 6, 5783, HebrewCalendar), 29},
        {"month 7 of a common year is Adar", part(0, 7, 5783, HebrewCalendar), 29},
        {"Adar I of a leap year", part(0, 6, 5784, HebrewCalendar), 30},
        {"Adar II", part(0, 7, 5784, HebrewCalendar), 29},
        {"Elul", part(0, 13, 5760, HebrewCalendar), 29},
        {"Hebrew month without a Hebrew year", part(0, 13, 0, HebrewCalendar), 30},
        {"French month", part(0, 12, 5, FrenchRepublicanCalendar), 30},
        {"unknown calendar", part(0, 2, 1990, 7), 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DaysInMonth(c.date), c.days) << c.name;
    // Month 13 holds the complementary days. Three years with six of them make 14 * 365 + 3 = 5113
    // days, which is the span from 2375840 to 2380952 with both ends counted.
    for (int year = 1; year <= 14; ++year) {
        const bool leap = year == 3 || year == 7 || year == 11;
        EXPECT_EQ(DaysInMonth(part(0, 13, year, FrenchRepublicanCalendar)), leap ? 6 : 5) << "year " << year;
    }
}

TEST(CalendarConversions, MissingDayAndMonthReadAsStartEndOrMiddle)
{
    struct Case
    {
        const char *name;
        DatePart date;
        int mode;
        CalendarDate expected;   // in the date's own calendar
    };
    // The middle of a year is 15 June and that of March is the 16th. The mode matters where a
    // field is missing: 7 March 1990 stays itself even with JulianDayEnd.
    const Case cases[] = {
        {"year start", part(0, 0, 1990, GregorianCalendar), JulianDayStart, {1990, 1, 1}},
        {"year end is 31 December", part(0, 0, 1990, GregorianCalendar), JulianDayEnd, {1990, 12, 31}},
        {"year middle", part(0, 0, 1990, GregorianCalendar), JulianDayMiddle, {1990, 6, 15}},
        {"month start", part(0, 2, 1990, GregorianCalendar), JulianDayStart, {1990, 2, 1}},
        {"month end", part(0, 2, 1990, GregorianCalendar), JulianDayEnd, {1990, 2, 28}},
        {"month middle", part(0, 3, 1990, GregorianCalendar), JulianDayMiddle, {1990, 3, 16}},
        {"a whole date is itself", part(7, 3, 1990, GregorianCalendar), JulianDayEnd, {1990, 3, 7}},
        {"BC year", part(0, 0, 44, GregorianCalendar, -1), JulianDayStart, {-44, 1, 1}},
        {"French year end is the last complementary day", part(0, 0, 3, FrenchRepublicanCalendar), JulianDayEnd,
         {3, 13, 6}},
        {"Hebrew year start is 1 Tishri", part(0, 0, 5760, HebrewCalendar), JulianDayStart, {5760, 1, 1}},
        {"Hebrew year end is 29 Elul", part(0, 0, 5760, HebrewCalendar), JulianDayEnd, {5760, 13, 29}},
    };
    for (const Case &c : cases) {
        const qint64 n = DatePartJulianDay(c.date, c.mode);
        // The number goes back into the date's own calendar, so a failed lookup, 0, would show up
        // here as a null date.
        EXPECT_EQ(JulianDayToCalendar(c.date.effectiveCalendar(), n), c.expected) << c.name;
    }
    EXPECT_EQ(DatePartJulianDay(part(1, 1, 1990, 6), JulianDayStart), 0);
}

TEST(CalendarConversions, ConvertDatePartKeepsMissingFields)
{
    // A year-only date stays year-only: its year is that of its middle, 15 June.
    DatePart year = part(0, 0, 1990, GregorianCalendar);
    // The middle matters: 1 January 1990 is 19 December 1989 in the Julian calendar, so converting
    // the start of the year would give 1989.
    ASSERT_TRUE(ConvertDatePart(year, JulianCalendar));
    EXPECT_EQ(year.year, 1990);
    EXPECT_EQ(year.month, 0);
    EXPECT_EQ(year.day, 0);
    EXPECT_EQ(year.calendar, JulianCalendar);

    // From this day on the calendars are 11 days apart, not 10, because 1700 has a 29 February in
    // the Julian calendar and none in the Gregorian: 1 + 11 = 12 March.
    DatePart julian = part(1, 3, 1700, JulianCalendar);
    ASSERT_TRUE(ConvertDatePart(julian, GregorianCalendar));
    EXPECT_EQ(julian.day, 12);
    EXPECT_EQ(julian.month, 3);
    EXPECT_EQ(julian.year, 1700);

    // A Hebrew date goes to the Gregorian calendar and back to the same day.
    DatePart hebrew = part(14, 7, 5784, HebrewCalendar);
    ASSERT_TRUE(ConvertDatePart(hebrew, GregorianCalendar));
    EXPECT_TRUE(EqualDateParts(hebrew, part(24, 3, 2024, GregorianCalendar)));
    ASSERT_TRUE(ConvertDatePart(hebrew, HebrewCalendar));
    EXPECT_TRUE(EqualDateParts(hebrew, part(14, 7, 5784, HebrewCalendar)));

    // A date before year I has no French Republican date; an unknown target none at all.
    DatePart early = part(1, 1, 1700, GregorianCalendar);
    // Both failures must leave the part as it was, which the comparison after the two calls
    // checks.
    EXPECT_FALSE(ConvertDatePart(early, FrenchRepublicanCalendar));
    EXPECT_FALSE(ConvertDatePart(early, 6));
    EXPECT_TRUE(EqualDateParts(early, part(1, 1, 1700, GregorianCalendar)));

    // Calendar 0 is already Gregorian.
    DatePart plain = part(1, 1, 1700, DefaultCalendar);
    // Success here means that nothing needed converting; the stored calendar stays 0 instead of
    // becoming GregorianCalendar.
    EXPECT_TRUE(ConvertDatePart(plain, GregorianCalendar));
    EXPECT_EQ(plain.calendar, DefaultCalendar);

    DatePhrase phrase;
    phrase.first = part(1, 3, 1700, JulianCalendar);
    phrase.second = part(1, 1, 1700, GregorianCalendar);
    // Both dates lie before year I, so the phrase can't be converted. The next call finds day 12
    // only if this failure left the first date Julian; the second date is Gregorian already and
    // counts as converted.
    EXPECT_FALSE(ConvertDatePhrase(phrase, FrenchRepublicanCalendar));
    EXPECT_TRUE(ConvertDatePhrase(phrase, GregorianCalendar));
    EXPECT_EQ(phrase.first->day, 12);
}

TEST(CalendarConversions, DatePartFromJulianDayAndWeekday)
{
    DatePart date;
    // Day 1721058 is Julian 1 January 1 BC, so year -1 is split into year 1 and eraSign -1. The
    // last argument matches the doubleYear of the expected part.
    DatePartFromJulianDay(date, 1721058, JulianCalendar, 1);
    EXPECT_TRUE(EqualDateParts(date, [] {
        DatePart p = part(1, 1, 1, JulianCalendar, -1);
        p.doubleYear = 1;
        return p;
    }()));
    // Calendar 9 is unknown. The same object is used again, so the year 1 from the call before has
    // to be overwritten with 0.
    DatePartFromJulianDay(date, 2451545, 9, 0);
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.eraSign, -1);

    // Weekdays run from 1 for Sunday to 7 for Saturday and fit (n + 1) mod 7 + 1: 2451546 mod 7 is
    // 6, which gives 7.
    EXPECT_EQ(WeekdayOfJulianDay(2451545), 7);   // Saturday 1 January 2000
    EXPECT_EQ(WeekdayOfJulianDay(2451546), 1);   // Sunday
    EXPECT_EQ(WeekdayOfJulianDay(2299161), 6);   // Friday 15 October 1582
    EXPECT_EQ(WeekdayOfJulianDay(-1), 1);        // negative day numbers stay in 1 to 7
}
