/*
 * Checks how a text such as "BET 1850 AND 1860" turns into a DatePhrase with a qualifier, a
 * conjunction, up to two dates and a comment. Two tables drive ParseDatePhrase row by row, one
 * with texts that return 0 and one with texts that return 1 and leave a message, while sameDate
 * compares parsed dates with the short Date records of the tests. The smaller tests change
 * process-wide settings, compare two spellings of one period, hand word codes straight to
 * ParseDatePart and try the DatePart helpers without parsing. The fixture resets the settings
 * around its tests, so a changed century does not reach the next one.
 */
#include "DateTestSettings.h"

#include "dates/DatePhraseParser.h"

#include <QString>

#include <optional>

namespace {

// The fields of one expected date: day, month, year, double year, era, calendar.
struct Date
{
    int day;
    int month;
    // The year after any century was added. Under the start settings "5" gives 2005 and "FEB 90"
    // gives 2090, but leading zeros keep the number as written: "0005" is year 5 and "FEB 090" is
    // year 90. BC, Hebrew and French Republican years stay short too, as in "18 Brumaire 8".
    int year;
    // Set to 1 for a double year, with the later of the two years held in year: 1749/50 is stored
    // as 1750 with a 1 here.
    int doubleYear = 0;
    int era = 1;
    // The calendar the date ends up in, which need not be the one its escape names: "@#DHEBREW@ 1
    // MAR 1990" comes out Gregorian because MAR is no Hebrew month.
    int calendar = GregorianCalendar;
};

::testing::AssertionResult sameDate(const std::optional<DatePart> &actual, const std::optional<Date> &expected)
{
    // Two missing dates agree. The tables rely on this for the second date of a single-date phrase
    // and for a phrase that holds only a comment.
    if (!actual && !expected)
        return ::testing::AssertionSuccess();
    // Exactly one side is missing here, so this must return before both are dereferenced below.
    if (!actual || !expected)
        return ::testing::AssertionFailure() << (actual ? "a date where none was expected" : "no date");
    const DatePart &a = *actual;
    const Date &e = *expected;
    if (a.day == e.day && a.month == e.month && a.year == e.year && a.doubleYear == e.doubleYear
        && a.eraSign == e.era && a.calendar == e.calendar)
        return ::testing::AssertionSuccess();
    // Only the parsed values are printed. The callers that loop over a table add the text of the
    // row, which leads back to the expected date.
    return ::testing::AssertionFailure() << "got " << a.day << "/" << a.month << "/" << a.year << " double "
                                         << a.doubleYear << " era " << a.eraSign << " calendar " << a.calendar;
}

// A full date, 1 March 1990, and not the bare month, which would have day 0.
constexpr Date kMar1990{1, 3, 1990};
constexpr Date kMar5th1990{5, 3, 1990};

} // namespace

// Parsing depends on the process-wide century and day order, so these tests need the fixture's
// reset for results such as 2090 from "FEB 90".
class DatePhraseParser : public DateSettingsFixture
{};

TEST_F(DatePhraseParser, PhrasesParseIntoQualifierDatesAndComment)
{
    struct Case
    {
        // The bytes \xD0 and \xD1 are two dashes: the first reads as FROM and TO, the second as
        // BET and AND. A literal with \xD1 before digits has to be split in two, since a hex
        // escape would otherwise take the digits of 1860 as part of itself.
        const char *text;
        // Carries the default calendar or ExactDateFlag. A known escape overrides that calendar,
        // while an unknown one such as @#DUNKNOWN@ falls back to it.
        int flags;
        int qualifier;
        // Nonzero just where a second date is expected. A range that collapses into one month or
        // year loses both its qualifier and its conjunction.
        int conjunction;
        // The earlier date of a range, whatever order the text has: "5 MAR 1990 TO 1 MAR 1990"
        // still puts 1 March here.
        std::optional<Date> first;
        std::optional<Date> second;
        // Includes the parentheses. A tab inside the comment is expected back as a space.
        const char *comment = "";
    };
    // Numbers without a month name are read month first, so 5/6/1990 is 6 May, but 25/12/1990 is
    // 25 December because 25 cannot be a month. A number after a year may be a month or the second
    // half of a double year: "1700 1" becomes 1700/01, stored as 1701, whereas "1800 1" is January
    // 1800. Ranges that fill whole months lose their days: 1 January to 31 March 1990 becomes
    // January to March, and 1 January to 31 December becomes plain 1990.
    const Case cases[] = {
        // qualifiers and their spellings
        {"ABT 1850", 0, DateWordABT, 0, Date{0, 0, 1850}, {}},
        {"c1850", 0, DateWordABT, 0, Date{0, 0, 1850}, {}},
        {"ABOUT 1850", 0, DateWordABT, 0, Date{0, 0, 1850}, {}},
        {"abt. 1850", 0, DateWordABT, 0, Date{0, 0, 1850}, {}},
        {"C.1850", 0, DateWordABT, 0, Date{0, 0, 1850}, {}},
        {"<1850", 0, DateWordBEF, 0, Date{0, 0, 1850}, {}},
        {"Before 2 Jan 1850", 0, DateWordBEF, 0, Date{2, 1, 1850}, {}},
        {"> 1850", 0, DateWordAFT, 0, Date{0, 0, 1850}, {}},
        {"EST 1850", 0, DateWordEST, 0, Date{0, 0, 1850}, {}},
        {"Calculated 1850", 0, DateWordCAL, 0, Date{0, 0, 1850}, {}},
        {"TO 1850", 0, DateWordTO, 0, Date{0, 0, 1850}, {}},
        {"FROM 1850", 0, DateWordFROM, 0, Date{0, 0, 1850}, {}},
        // ranges and periods, the dashes standing for TO and AND
        {"FROM 1 MAR 1990 TO 5 MAR 1990", 0, DateWordFROM, DateWordTO, kMar1990, kMar5th1990},
        {"1 MAR 1990 \xD0 5 MAR 1990", 0, DateWordFROM, DateWordTO, kMar1990, kMar5th1990},
        {"5 MAR 1990 TO 1 MAR 1990", 0, DateWordFROM, DateWordTO, kMar1990, kMar5th1990},
        {"BET 1850 AND 1860", 0, DateWordBET, DateWordAND, Date{0, 0, 1850}, Date{0, 0, 1860}},
        {"1850\xD1" "1860", 0, DateWordBET, DateWordAND, Date{0, 0, 1850}, Date{0, 0, 1860}},
        // ranges over whole months and years collapse
        {"1 JAN 1990 TO 31 DEC 1990", 0, 0, 0, Date{0, 0, 1990}, {}},
        {"BET 2 MAR 1990 AND 30 MAR 1990", 0, 0, 0, Date{0, 3, 1990}, {}},
        {"FROM 1 JAN 1990 TO 31 MAR 1990", 0, DateWordFROM, DateWordTO, Date{0, 1, 1990}, Date{0, 3, 1990}},
        {"BET JAN 1990 AND DEC 1990", 0, 0, 0, Date{0, 0, 1990}, {}},
        // month names, numeric dates and years
        {"SEPTEMBER 1990", 0, 0, 0, Date{0, 9, 1990}, {}},
        {"3 Sep 1990", 0, 0, 0, Date{3, 9, 1990}, {}},
        {"Sep 3, 1990", 0, 0, 0, Date{3, 9, 1990}, {}},
        {"FEB 90", 0, 0, 0, Date{0, 2, 2090}, {}},
        {"FEB 090", 0, 0, 0, Date{0, 2, 90}, {}},
        {"1 MAR 5", 0, 0, 0, Date{1, 3, 2005}, {}},
        {"5", 0, 0, 0, Date{0, 0, 2005}, {}},
        {"0005", 0, 0, 0, Date{0, 0, 5}, {}},
        {"5/6/1990", 0, 0, 0, Date{6, 5, 1990}, {}},
        {"25/12/1990", 0, 0, 0, Date{25, 12, 1990}, {}},
        {"12-25-1990", 0, 0, 0, Date{25, 12, 1990}, {}},
        {"5 1990", 0, 0, 0, Date{0, 5, 1990}, {}},
        {"1990 5", 0, 0, 0, Date{0, 5, 1990}, {}},
        {"5 20", 0, 0, 0, Date{0, 5, 2020}, {}},
        {"1 2 3", 0, 0, 0, Date{2, 1, 2003}, {}},
        // double years
        {"12 FEB 1749/50", 0, 0, 0, Date{12, 2, 1750, 1}, {}},
        {"FEB 1749/50", 0, 0, 0, Date{0, 2, 1750, 1}, {}},
        {"1700 1", 0, 0, 0, Date{0, 0, 1701, 1}, {}},
        {"1800 1", 0, 0, 0, Date{0, 1, 1800}, {}},
        {"1744 5", 0, 0, 0, Date{0, 5, 1744}, {}},
        {"ABT 1749/50", 0, DateWordABT, 0, Date{0, 0, 1750, 1}, {}},
        // eras
        {"15 MAR 44 BC", 0, 0, 0, Date{15, 3, 44, 0, -1}, {}},
        {"44 B.C.", 0, 0, 0, Date{0, 0, 44, 0, -1}, {}},
        {"1850BC", 0, 0, 0, Date{0, 0, 1850, 0, -1}, {}},
        {"(B.C.) 5", 0, 0, 0, Date{0, 0, 5, 0, -1}, {}},
        {"1850 AD", 0, 0, 0, Date{0, 0, 1850}, {}},
        {"1850A.D.", 0, 0, 0, Date{0, 0, 1850}, {}},
        // calendars: escapes, month names and the default calendar of the flags
        {"@#DHEBREW@ 1 TSH 5760", 0, 0, 0, Date{1, 1, 5760, 0, 1, HebrewCalendar}, {}},
        {"1 Tishri 5760", 0, 0, 0, Date{1, 1, 5760, 0, 1, HebrewCalendar}, {}},
        {"15 Adar I 5784", 0, 0, 0, Date{15, 6, 5784, 0, 1, HebrewCalendar}, {}},
        {"15 ADAR II 5784", 0, 0, 0, Date{15, 7, 5784, 0, 1, HebrewCalendar}, {}},
        {"AV 5784", 0, 0, 0, Date{0, 12, 5784, 0, 1, HebrewCalendar}, {}},
        {"@#DHEBREW@ 5760", 0, 0, 0, Date{0, 0, 5760, 0, 1, HebrewCalendar}, {}},
        {"@#DHEBREW@ 1 MAR 1990", 0, 0, 0, Date{1, 3, 1990}, {}},
        {"@#DJULIAN@ 1 MAR 1700", 0, 0, 0, Date{1, 3, 1700, 0, 1, JulianCalendar}, {}},
        {"1 MAR 1700", JulianCalendar, 0, 0, Date{1, 3, 1700, 0, 1, JulianCalendar}, {}},
        {"@#DGREGORIAN@ 1 MAR 1700", JulianCalendar, 0, 0, Date{1, 3, 1700}, {}},
        {"@#DUNKNOWN@ 1 MAR 1700", JulianCalendar, 0, 0, Date{1, 3, 1700, 0, 1, JulianCalendar}, {}},
        {"@#DFRENCH R@ 18 BRUM 8", 0, 0, 0, Date{18, 2, 8, 0, 1, FrenchRepublicanCalendar}, {}},
        {"18 Brumaire 8", 0, 0, 0, Date{18, 2, 8, 0, 1, FrenchRepublicanCalendar}, {}},
        {"@#DFRENCHR@ 5", 0, 0, 0, Date{0, 0, 5, 0, 1, FrenchRepublicanCalendar}, {}},
        {"@#DFRENCH R@ 1990", 0, 0, 0, Date{0, 0, 1990}, {}},
        {"@#DROMAN@ 1990", HebrewCalendar, 0, 0, Date{0, 0, 1990}, {}},
        {"@#DJULIAN@ 29 FEB 1900", 0, 0, 0, Date{29, 2, 1900, 0, 1, JulianCalendar}, {}},
        {"29 FEB 2000", 0, 0, 0, Date{29, 2, 2000}, {}},
        // comments
        {"(some note)", 0, DateWordINT, 0, {}, {}, "(some note)"},
        {"INT 1850 (from\tthe will)", 0, DateWordINT, 0, Date{0, 0, 1850}, {}, "(from the will)"},
        {"1850 (guess)", 0, DateWordINT, 0, Date{0, 0, 1850}, {}, "(guess)"},
        // an exact date
        {"1 MAR 1990", ExactDateFlag, 0, 0, kMar1990, {}},
    };
    for (const Case &c : cases) {
        // A new phrase for each row, so that no field left by the row before can satisfy a check.
        DatePhrase phrase;
        // A failed parse ends the test here, since the fields checked below would mean nothing.
        // The checks after it go on, so one row can report several wrong fields.
        ASSERT_EQ(ParseDatePhrase(phrase, c.text, c.flags), 0) << c.text << ": " << phrase.message.toStdString();
        EXPECT_EQ(phrase.qualifier, c.qualifier) << c.text;
        EXPECT_EQ(phrase.conjunction, c.conjunction) << c.text;
        EXPECT_TRUE(sameDate(phrase.first, c.first)) << c.text;
        EXPECT_TRUE(sameDate(phrase.second, c.second)) << c.text;
        EXPECT_EQ(phrase.comment, QByteArray(c.comment)) << c.text;
        EXPECT_TRUE(phrase.message.isEmpty()) << c.text;
    }
}

TEST_F(DatePhraseParser, BadPhrasesFailWithTheirMessage)
{
    struct Case
    {
        const char *text;
        int flags;
        const char *message;
    };
    // Some rows differ from accepted texts by one detail. 29 FEB 1900 fails because 1900 is no
    // Gregorian leap year, though the same day passes under @#DJULIAN@. "12 FEB 1749 51" fails
    // because only 50 can follow 1749 as a double year. "20 25" fails because neither number can
    // be a month, while "5 20" is read as May 2020.
    const Case cases[] = {
        {"", 0, "The date is empty."},
        {" \t ", 0, "The date is empty."},
        {"(a note", 0, "The date has unbalanced parentheses."},
        {"@#DJULIAN 1990", 0, "The date has unbalanced calendar escape sequence."},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", 0, "The complete date has too many parts."},
        {"@#DMAYAN@ 1990", 0, "The date part '@#DMAYAN@' is an invalid calendar escape."},
        {"1990 (a) (b)", 0, "The date has more than one comment phrase."},
        {"SOMEDAY 1990", 0, "The date part 'SOMEDAY' is not allowed in dates."},
        {"1990 100000", 0, "The date part '100000' is not allowed in dates."},
        {"BEF 1 MAR 1990 TO 2 MAR 1990", 0, "The date range prefix is not allowed with conjuntion 'TO'."},
        {"FROM 1990 AND 1995", 0, "The date range prefix is not allowed with conjunction 'AND'."},
        {"1990 ABT 1995", 0, "The date range conjuction word is not valid."},
        {"BET AND 1990", 0, "One of the dates in a date range is empty."},
        {"ABT", 0, "One of the dates in a date range is empty."},
        {"1 2 3 4 1990", 0, "One of the dates in a date range has too many parts."},
        {"MAR", 0, "A date with one part must specify a year that is greater than zero."},
        {"0", 0, "A date with one part must specify a year that is greater than zero."},
        {"1 MAR APR 1990", 0, "A date has more than one month name or a bad number."},
        {"1 MAR AD AD 1990", 0, "A date has more than one month name or a bad number."},
        {"@#DHEBREW@ 1 TSH 5760 BC", 0, "The Jewish Calendar does not have 'BC' dates."},
        {"29 FEB 1900", 0, "The day number is too large for that month."},
        {"31 APR 1990", 0, "The day number is too large for that month."},
        {"30 ELUL 5760", 0, "The day number is too large for that month."},
        {"13/13/1990", 0, "The month number is not valid."},
        {"20 25", 0, "The month number is not allowed."},
        {"0 MAR 1990 BC", 0, "The number zero is not allowed as used in this date."},
        {"1 2 3 1990", 0, "One part of the date has unknown text for a date."},
        {"45 MAR 1990", 0, "Invalid double year or day number too high."},
        {"12 FEB 1749 51", 0, "Invalid double year where one was expected."},
        {"(a note)", ExactDateFlag, "An exact date is needed but only a comment appears."},
        {"1 MAR 1990 (a note)", ExactDateFlag, "An exact date can not have a comment phrase."},
        {"ABT 1 MAR 1990", ExactDateFlag, "An exact date can not be a date range or have qualifying words."},
        {"1 MAR 1990 TO 2 MAR 1990", ExactDateFlag,
         "An exact date can not be a date range or have qualifying words."},
        {"MAR 1990", ExactDateFlag, "An exact date must have a day, a month, and a year."},
    };
    for (const Case &c : cases) {
        DatePhrase phrase;
        // Filled beforehand to show that a failure replaces the old message instead of keeping it
        // or adding to it.
        phrase.message = "an earlier message";
        EXPECT_EQ(ParseDatePhrase(phrase, c.text, c.flags), 1) << c.text;
        EXPECT_EQ(phrase.message, QString::fromLatin1(c.message)) << c.text;
    }
}

TEST_F(DatePhraseParser, SettingsChangeNumericOrderAndCentury)
{
    // One phrase serves all the parses, so each must overwrite the date left by the one before.
    DatePhrase phrase;
    SetDayBeforeMonth(true);
    ASSERT_EQ(ParseDatePhrase(phrase, "5/6/1990", 0), 0);
    EXPECT_TRUE(sameDate(phrase.first, Date{5, 6, 1990}));
    ASSERT_EQ(ParseDatePhrase(phrase, "12/25/1990", 0), 0);   // 25 cannot be a month
    EXPECT_TRUE(sameDate(phrase.first, Date{25, 12, 1990}));

    SetDateCenturyBase(19);
    ASSERT_EQ(ParseDatePhrase(phrase, "FEB 90", 0), 0);
    EXPECT_TRUE(sameDate(phrase.first, Date{0, 2, 1990}));
    // With a base year of 0 nothing is added, and 90 stays the year 90.
    SetDateCenturyBaseYear(0);
    ASSERT_EQ(ParseDatePhrase(phrase, "FEB 90", 0), 0);
    EXPECT_TRUE(sameDate(phrase.first, Date{0, 2, 90}));
}

TEST_F(DatePhraseParser, DashAndFromToGiveTheSamePhrase)
{
    DatePhrase dash;
    DatePhrase words;
    ASSERT_EQ(ParseDatePhrase(dash, "1 MAR 1990 \xD0 5 MAR 1990", 0), 0);
    ASSERT_EQ(ParseDatePhrase(words, "FROM 1 MAR 1990 TO 5 MAR 1990", 0), 0);
    EXPECT_EQ(dash.qualifier, words.qualifier);
    EXPECT_EQ(dash.conjunction, words.conjunction);
    // Both sides are parsed records, so the library's own comparison is used. Dereferencing relies
    // on two-date phrases filling both optionals.
    EXPECT_TRUE(EqualDateParts(*dash.first, *words.first));
    EXPECT_TRUE(EqualDateParts(*dash.second, *words.second));
}

TEST_F(DatePhraseParser, LongWordsAndCommentsAreKeptWhole)
{
    // 402 bytes with the parentheses. The length would expose a fixed limit that cuts comments
    // short.
    const QByteArray comment = "(" + QByteArray(400, 'x') + ")";
    DatePhrase phrase;
    ASSERT_EQ(ParseDatePhrase(phrase, "1850 " + comment, 0), 0);
    EXPECT_EQ(phrase.comment, comment);

    const QByteArray word(600, 'Q');
    ASSERT_EQ(ParseDatePhrase(phrase, "1850 " + word, 0), 1);
    // The message must quote all 600 letters of the refused word.
    EXPECT_EQ(phrase.message, "The date part '" + QString::fromLatin1(word) + "' is not allowed in dates.");
}

TEST_F(DatePhraseParser, ParseDatePartReadsWordCodes)
{
    DatePhrase phrase;
    DatePart part;
    // The word codes for 12 March 44 BC. A month name is coded as its number less
    // GregorianMonthOffset, which tells March apart from a plain 3. The era code stands first
    // here, although a text usually has it last.
    const int codes[] = {DateWordBC, 12, 3 - GregorianMonthOffset, 44};
    ASSERT_EQ(ParseDatePart(part, codes, phrase, GregorianCalendar), 0);
    EXPECT_TRUE(sameDate(part, Date{12, 3, 44, 0, -1}));

    // A calendar escape alone does not count as a part of the date, so this gives the same message
    // as a range with nothing on one side.
    const int empty[] = {DateEscapeJulian};
    EXPECT_EQ(ParseDatePart(part, empty, phrase, GregorianCalendar), 1);
    EXPECT_EQ(phrase.message, "One of the dates in a date range is empty.");
}

// A plain TEST is enough, as nothing here changes a process-wide setting.
TEST(DatePartRecord, MonthSettersDoubleYearsAndValidity)
{
    DatePart date;
    date.day = 5;
    date.month = 3;
    // Clearing the month must clear the day as well, because a day without a month is not a valid
    // date.
    date.setMonth(0);
    EXPECT_EQ(date.day, 0);
    // This setter stops at twelve, so Elul, month 13 of the Hebrew count, cannot be set through
    // it.
    EXPECT_FALSE(date.setMonthOfTwelve(13));
    EXPECT_TRUE(date.setMonthOfTwelve(12));
    EXPECT_EQ(date.month, 12);

    // The second number must name the following year, by its last two digits or its last one:
    // after 1749 both 50 and 0 mean 1750, while 49 only repeats the year.
    EXPECT_TRUE(DoubleYearMatches(1749, 50, 1));
    EXPECT_TRUE(DoubleYearMatches(1749, 0, 1));
    EXPECT_FALSE(DoubleYearMatches(1749, 49, 1));
    // BC years count down, so the year after 1750 BC is 1749 BC and 49 matches.
    EXPECT_TRUE(DoubleYearMatches(1750, 49, -1));   // 1750/49 BC

    const auto make = [](int day, int month, int year, int calendar) {
        DatePart p;
        p.day = day;
        p.month = month;
        p.year = year;
        p.calendar = qint16(calendar);
        return p;
    };
    EXPECT_TRUE(IsValidDatePart(make(28, 2, 1900, GregorianCalendar), 0));
    EXPECT_FALSE(IsValidDatePart(make(29, 2, 1900, GregorianCalendar), 0));
    EXPECT_FALSE(IsValidDatePart(make(1, 13, 1900, GregorianCalendar), 0));
    EXPECT_TRUE(IsValidDatePart(make(30, 13, 5760, HebrewCalendar), 0));   // Elul is a month
    EXPECT_FALSE(IsValidDatePart(make(5, 0, 1900, GregorianCalendar), 0));
    // 12 FEB 1749 with a 49 after it could have been meant as a double year; in April it could not.
    EXPECT_FALSE(IsValidDatePart(make(12, 2, 1749, GregorianCalendar), 49));
    // Double years belong to the months before the old English new year on 25 March, so in April
    // the 49 raises no doubt.
    EXPECT_TRUE(IsValidDatePart(make(12, 4, 1749, GregorianCalendar), 49));
    EXPECT_TRUE(IsValidDatePart(make(12, 2, 1800, GregorianCalendar), 0));
}
