/*
 * Runs date texts through the parser and checks what comes out: formatted text, year summaries,
 * day numbers, differences and shifted phrases. The helper parsed() makes a DatePhrase for the
 * functions that take one, while the DateText functions start from the text themselves and are
 * also checked for what they return when it is no date. Output depends on shared settings such as
 * format, style and standard output, so a test sets the ones it relies on before the calls that
 * read them.
 */
#include "DateTestSettings.h"

#include "dates/CalendarConversions.h"
#include "dates/DateOutput.h"
#include "dates/DatePhraseParser.h"
#include "dates/DatePhraseQueries.h"
#include "dates/DateTextOperations.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace {

// ParseDatePhrase returns 0 on success. The ASSERT macros need a function that returns void, so
// EXPECT_EQ is used, and after a failure the test goes on with the phrase as the parser left it.
DatePhrase parsed(const char *text)
{
    DatePhrase phrase;
    EXPECT_EQ(ParseDatePhrase(phrase, text, 0), 0) << text << ": " << phrase.message.toStdString();
    return phrase;
}

// Formats the first date alone; the qualifier, second date and comment play no part. A phrase
// without a date gives an empty text.
QByteArray partText(const char *text, const char *format)
{
    DatePhrase phrase = parsed(text);
    return phrase.first ? DatePartToText(*phrase.first, format) : QByteArray();
}

} // namespace

class DateOutput : public DateSettingsFixture
{};

TEST_F(DateOutput, FormatDirectivesWriteOnlyPresentComponents)
{
    struct Case
    {
        const char *phrase;
        const char *format;
        const char *text;
    };
    // A directive without a value takes its separator away too: MAR 1990 in %D.%N.%y gives
    // 03.1990, not .03.1990. Years are padded to four digits, so 44 becomes 0044. %B names both
    // eras while %b is silent for AD, and %E names the Gregorian calendar while %e and %g leave it
    // out.
    const Case cases[] = {
        {"3 MAR 1850", "%d %M %y", "3 MAR 1850"},
        {"MAR 1990", "%D.%N.%y", "03.1990"},
        {"5 MAR 1990", "%D.%N.%y", "05.03.1990"},
        {"1990", "%d %M %y", "1990"},
        {"1990", "[%d %M %y]", "1990"},
        {"3 MAR 1850", "%m %l %n", "Mar mar 3"},
        {"3 MAR 1850", "%U %u %t", "MAR Mar mar"},
        {"@#DHEBREW@ 1 TSH 5760", "%d %M %Y", "1 TSH 5760"},
        {"18 BRUM 8", "%d %m %y", "18 Brum 0008"},
        {"12 FEB 1749/50", "%d %M %y", "12 FEB 1749/50"},
        {"1700 1", "%y", "1700/01"},
        {"15 MAR 44 BC", "%d %M %y %B", "15 MAR 0044 B.C."},
        {"15 MAR 1944", "%d %M %y %B", "15 MAR 1944 A.D."},
        {"@#DHEBREW@ 5760", "%y %B", "5760"},
        {"15 MAR 1944", "%y %b", "1944"},
        {"1 MAR 1700", "%E %d %M %y", "@#DGREGORIAN@ 1 MAR 1700"},
        {"@#DJULIAN@ 1 MAR 1700", "%E %d %M %y", "@#DJULIAN@ 1 MAR 1700"},
        {"1 MAR 1700", "%g %e %y", "1700"},
        {"@#DFRENCH R@ 5", "%g %y", "@#DFRENCH R@ 0005"},
        {"1 MAR 1990", "Date: %c%d %M %y", "Date: 1 MAR 1990"},
        {"1 MAR 1990", "%d%%", "1%"},
        {"1 MAR 1990", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(partText(c.phrase, c.format), QByteArray(c.text)) << c.phrase << " in " << c.format;
}

TEST_F(DateOutput, PhrasesInEveryStyle)
{
    SetDateFormat("%d %M %y");
    struct Case
    {
        const char *phrase;
        int style;
        const char *text;
    };
    // Styles 0, 1 and 2 differ in the capitals of the words. Style 3 joins FROM and TO with the
    // dash 0xD0, and style 5 joins BET and AND with 0xD1. The literals are split after these bytes
    // because a hex escape would swallow the digit that follows.
    const Case cases[] = {
        {"ABT 3 MAR 1850", 2, "ABT 3 MAR 1850"},
        {"ABT 3 MAR 1850", 1, "Abt 3 MAR 1850"},
        {"ABT 3 MAR 1850", 0, "abt 3 MAR 1850"},
        {"ABT 3 MAR 1850", 3, "c 3 MAR 1850"},
        {"EST 1850", 4, "est 1850"},
        {"EST 1850", 5, "Est 1850"},
        {"BEF 1850", 4, "< 1850"},
        {"FROM 1 MAR 1990 TO 5 MAR 1990", 2, "FROM 1 MAR 1990 TO 5 MAR 1990"},
        {"FROM 1 MAR 1990 TO 5 MAR 1990", 1, "From 1 MAR 1990 To 5 MAR 1990"},
        {"FROM 1 MAR 1990 TO 5 MAR 1990", 3, "1 MAR 1990\xD0" "5 MAR 1990"},
        {"BET 1850 AND 1860", 5, "1850\xD1" "1860"},
        {"FROM 1850", 4, "from 1850"},
        {"INT 1850 (from the will)", 2, "INT 1850 (from the will)"},
        {"(a note)", 2, "INT (a note)"},
    };
    for (const Case &c : cases) {
        SetDateStyle(c.style);
        DatePhrase phrase = parsed(c.phrase);
        EXPECT_EQ(DatePhraseToText(phrase), QByteArray(c.text)) << c.phrase << " style " << c.style;
        // The call above also stores its result in the phrase, so this check has to come second.
        EXPECT_EQ(phrase.text, QByteArray(c.text)) << c.phrase;
    }

    SetDateStyle(3);
    DatePhrase range = parsed("FROM 1 MAR 1990 TO 5 MAR 1990 ");
    // The pieces are the word before the first date, that date, the word between, the second date
    // and the comment. In style 3 one dash stands for both words, so the first piece is empty.
    const auto pieces = DatePhrasePieces(range);
    EXPECT_EQ(pieces[0], QByteArray());
    EXPECT_EQ(pieces[1], QByteArray("1 MAR 1990"));
    EXPECT_EQ(pieces[2], QByteArray("\xD0"));
    EXPECT_EQ(pieces[3], QByteArray("5 MAR 1990"));
    EXPECT_EQ(pieces[4], QByteArray());
}

TEST_F(DateOutput, YearSummaries)
{
    struct Case
    {
        const char *phrase;
        const char *summary;
    };
    // A closed range is summed up by its later year, so BET 1850 AND 1860 gives <1860, in the same
    // form as an upper bound. A phrase with just a note gives the same ? as a text that can't be
    // parsed.
    const Case cases[] = {
        {"BET 1850 AND 1860", "<1860"}, {"AFT 1900", ">1900"},  {"ABT 1749/50", "c1749/50"},
        {"44 BC", "0044BC"},            {"FROM 1850", ">1850"}, {"FROM 1850 TO 1860", "<1860"},
        {"BEF 3 MAR 1850", "<1850"},    {"TO 1850", "<1850"},   {"CAL 1850", "c1850"},
        {"1850", "1850"},               {"(a note)", "?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DatePhraseYearSummary(parsed(c.phrase)), QByteArray(c.summary)) << c.phrase;
        EXPECT_EQ(DateTextYearSummary(QString::fromLatin1(c.phrase)), QString::fromLatin1(c.summary)) << c.phrase;
    }
    EXPECT_EQ(DateTextYearSummary("no date"), "?");
}

// A failed parse shows differently by function: the standard, normalized and pieces calls return
// the message, the reformatting calls return the text unchanged, and the others return an empty
// list, a null string or 0.
TEST_F(DateOutput, TextOperationsAndTheirFailureValues)
{
    SetDateFormat("%d %M %y");
    bool ok = false;
    EXPECT_EQ(DateTextToStandard("@#DJULIAN@ 1 MAR 1700", &ok), "@#DJULIAN@ 1 MAR 1700");
    EXPECT_TRUE(ok);
    // The standard form doesn't follow the format set above: it adds the era although %d %M %y has
    // no directive for it.
    EXPECT_EQ(DateTextToStandard("44 BC", &ok), "0044 B.C.");
    EXPECT_EQ(DateTextToStandard("1 Mar 1700", &ok), "1 MAR 1700");
    EXPECT_EQ(DateTextToStandard("someday", &ok), "The date part 'someday' is not allowed in dates.");
    EXPECT_FALSE(ok);

    SetDateStyle(1);
    EXPECT_EQ(DateTextNormalized("abt 3 march 1850"), "Abt 3 MAR 1850");
    EXPECT_EQ(DateTextNormalized(""), "The date is empty.");
    EXPECT_EQ(DateTextReformatted("abt 3 march 1850"), "Abt 3 MAR 1850");
    EXPECT_EQ(DateTextReformatted("someday"), "someday");
    // Standard output overrides both the format and style 1, so ABT is in capitals and the
    // calendar is named. It is switched off again for the later calls, which expect the style's
    // Bet and And.
    SetDateStandardOutput(true);
    EXPECT_EQ(DateTextReformatted("abt @#DJULIAN@ 3 march 1850"), "ABT @#DJULIAN@ 3 MAR 1850");
    SetDateStandardOutput(false);
    EXPECT_EQ(DateTextWithFormat("3 MAR 1850", "%N/%D/%y"), "03/03/1850");
    EXPECT_EQ(DateTextWithFormat("someday", "%y"), "someday");
    EXPECT_EQ(DateTextPieces("BET 1850 AND 1860 (x)"), (QStringList{"Bet", "1850", "And", "1860", "(x)"}));
    EXPECT_EQ(DateTextPieces("BET"), QStringList{"One of the dates in a date range is empty."});

    // The numbers are day, month and year in the Gregorian calendar, so Julian 1 March becomes 12
    // March. A missing day is 0, a BC year is negative, and a range gives six numbers.
    EXPECT_EQ(DateTextNumbers("@#DJULIAN@ 1 MAR 1700"), (QList<int>{12, 3, 1700}));
    EXPECT_EQ(DateTextNumbers("15 MAR 44 BC"), (QList<int>{15, 3, -44}));
    EXPECT_EQ(DateTextNumbers("FROM MAR 1990 TO 5 APR 1990"), (QList<int>{0, 3, 1990, 5, 4, 1990}));
    EXPECT_TRUE(DateTextNumbers("someday").isEmpty());
    EXPECT_TRUE(DateTextNumbers("(a note)").isEmpty());

    // 1 January 2000 is day 2451545, 112 days after 1 Tishri 5760 (2451433), so it is day 113 of
    // that year. The first three months take 90 days, which leaves 23.
    EXPECT_EQ(DateTextInCalendar("1 JAN 2000", HebrewCalendar), "23 TVT 5760");
    EXPECT_EQ(DateTextInCalendar("1 JAN 2000", JulianCalendar), "19 DEC 1999");
    EXPECT_EQ(DateTextInCalendar("22 SEP 1792", FrenchRepublicanCalendar), "1 VEND 0001");
    EXPECT_TRUE(DateTextInCalendar("1 JAN 2000", FrenchRepublicanCalendar).isNull());
    EXPECT_TRUE(DateTextInCalendar("someday", JulianCalendar).isNull());

    // A weekday needs one complete date; a missing day, a range and a failed parse give 0, which
    // lies outside 1 to 7.
    EXPECT_EQ(DateTextWeekday("1 JAN 2000"), 7);
    EXPECT_EQ(DateTextWeekday("JAN 2000"), 0);
    EXPECT_EQ(DateTextWeekday("FROM 1 JAN 2000 TO 3 JAN 2000"), 0);
    EXPECT_EQ(DateTextWeekday("someday"), 0);
}

TEST_F(DateOutput, DayNumbersOfTexts)
{
    const qint64 jan1 = GregorianToJulianDay(1990, 1, 1);
    const qint64 dec31 = GregorianToJulianDay(1990, 12, 31);
    EXPECT_EQ(DateTextEarliestDay("1990"), jan1);
    EXPECT_EQ(DateTextLatestDay("1990"), dec31);
    // A year alone starts at its midpoint here, 182 days after 1 January, which is 2 July and not
    // the 15 June of JulianDayMiddle.
    EXPECT_EQ(DateTextStartDay("1990"), (jan1 + dec31) / 2);
    EXPECT_EQ(DateTextStartDay("FROM 1 MAR 1990 TO 5 MAR 1990"), GregorianToJulianDay(1990, 3, 1));
    // BET means one unknown day within the bounds and sorts at the middle, 3 March, while FROM and
    // TO sort at the first day.
    EXPECT_EQ(DateTextSortDay("BET 1 MAR 1990 AND 5 MAR 1990"), GregorianToJulianDay(1990, 3, 3));
    EXPECT_EQ(DateTextSortDay("FROM 1 MAR 1990 TO 5 MAR 1990"), GregorianToJulianDay(1990, 3, 1));
    EXPECT_EQ(DateTextEarliestDay("someday"), 0);

    // Both start at -1, so the bounds checked below must have been written by the call. A null
    // message means success, and the empty text counts as success with both bounds 0.
    qint64 earliest = -1;
    qint64 latest = -1;
    EXPECT_TRUE(DateTextDayRange("1990", &earliest, &latest).isNull());
    EXPECT_EQ(earliest, jan1);
    EXPECT_EQ(latest, dec31);
    EXPECT_TRUE(DateTextDayRange("", &earliest, &latest).isNull());
    EXPECT_EQ(earliest, 0);
    EXPECT_EQ(latest, 0);
    EXPECT_EQ(DateTextDayRange("someday", &earliest, &latest), "The date part 'someday' is not allowed in dates.");

    qint64 minimum = 0;
    qint64 maximum = 0;
    // The result is 0 for success, 1 when the first text gives no date and 2 when the second gives
    // none.
    EXPECT_EQ(DateTextDifference("1 MAR 1990", "11 MAR 1990", &minimum, &maximum), 0);
    EXPECT_EQ(minimum, 10);
    EXPECT_EQ(maximum, 10);
    // The shortest distance runs from 31 December 1990 to 1 January 1991, 1 day, and the longest
    // from 1 January 1990 to 31 December 1991, 729 days.
    EXPECT_EQ(DateTextDifference("1990", "1991", &minimum, &maximum), 0);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 729);
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    EXPECT_EQ(DateTextDifference("someday", "1990", &minimum, &maximum), 1);
    EXPECT_EQ(minimum, largest);
    EXPECT_EQ(maximum, largest);
    EXPECT_EQ(DateTextDifference("1990", "(only a note)", &minimum, &maximum), 2);
    EXPECT_EQ(minimum, largest);

    // The later date comes first here, while DateTextDifference above was given the earlier one
    // first; both answer 10 days.
    const auto span = DatePhraseDifference(parsed("11 MAR 1990"), parsed("1 MAR 1990"));
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(TimeSpanBounds(*span), (std::pair<qint64, qint64>{10, 10}));
    EXPECT_FALSE(DatePhraseDifference(parsed("1990"), parsed("(a note)")).has_value());
}

TEST_F(DateOutput, DaysTodayAndSpansAsText)
{
    SetDateFormat("%d %M %y");
    EXPECT_EQ(JulianDayToDateText(2451545), "1 JAN 2000");
    EXPECT_EQ(JulianDayToDateTextWithFormat(2451545, "%N/%D/%y"), "01/01/2000");
    EXPECT_EQ(TodayJulianDay(), QDate::currentDate().toJulianDay());
    QString time;
    EXPECT_TRUE(QRegularExpression("^\\d{1,2} [A-Z]{3} \\d{4}$").match(TodayDateText(&time)).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(time).hasMatch()) << time.toStdString();

    int whole = 0;
    // 730 days are just under two years of 365.2425 days, about 1.9986, so the count of whole
    // years is 1.
    EXPECT_DOUBLE_EQ(YearsBetweenDays(2451545, 2451545 + 730, &whole), 730 / 365.2425);
    EXPECT_EQ(whole, 1);
    // 400 days split into 365 + 30 + 5. With the two days swapped the span is negative, and the
    // sign stands before the parentheses.
    EXPECT_EQ(TimeSpanTextForDays(2451545, 2451545 + 400, 2), "1y 1m 5d");
    EXPECT_EQ(TimeSpanTextForDays(2451545 + 400, 2451545, 0), "-(400d)");
}

TEST_F(DateOutput, ShiftingPhrasesBySpans)
{
    SetDateFormat("%d %M %y");
    struct Case
    {
        const char *phrase;
        const char *span;
        int flags;
        const char *result;
    };
    // An open span moves one end of the year: FROM 10d counts from 1 January 1990 and TO 10d from
    // 31 December. Shifting back by 10 to 20 days swaps the bounds, since 20 days give the earlier
    // date, 9 February. ABT 1990 moves from its midpoint, 2 July, to 12 July and is written as the
    // month.
    const Case cases[] = {
        {"FROM 1 MAR 1990 TO 5 MAR 1990", "10d", 0, "BET 11 MAR 1990 AND 15 MAR 1990"},
        {"ABT 1990", "10d", 0, "ABT JUL 1990"},
        {"ABT 3 MAR 1990", "1y", 0, "ABT 3 MAR 1991"},
        {"11 MAR 1990", "10d", ShiftBackFlag, "1 MAR 1990"},
        {"1 MAR 1990", "10d TO 20d", 0, "BET 11 MAR 1990 AND 21 MAR 1990"},
        {"1 MAR 1990", "10d TO 20d", ShiftBackFlag, "BET 9 FEB 1990 AND 19 FEB 1990"},
        {"BET 1 MAR 1990 AND 5 MAR 1990", "-4d TO 0d", 0, "BET 25 FEB 1990 AND 5 MAR 1990"},
        {"1990", "FROM 10d", 0, "AFT 11 JAN 1990"},
        {"FROM 1990", "FROM 10d", 0, "FROM 11 JAN 1990"},
        {"1990", "TO 10d", 0, "BEF 10 JAN 1991"},
        {"1 JAN 1990", "1y", 0, "1 JAN 1991"},
        {"31 DEC 1989 \xD0 30 DEC 1990", "1d", 0, "1990"},   // moved onto a whole year, it collapses
        {"@#DJULIAN@ 1 MAR 1700", "1d", 0, "2 MAR 1700"},
    };
    for (const Case &c : cases) {
        DatePhrase phrase = parsed(c.phrase);
        TimeSpan span;
        // A span that doesn't parse ends the test here, because the shift after it would have
        // nothing valid to work with.
        ASSERT_EQ(ParseTimeSpan(span, c.span), 0) << c.span;
        ASSERT_TRUE(ShiftDatePhrase(phrase, span, c.flags)) << c.phrase << " by " << c.span;
        EXPECT_EQ(DatePhraseToText(phrase), QByteArray(c.result)) << c.phrase << " by " << c.span;
    }
    // The format writes no calendar, so the table can't show that the shifted date is still
    // Julian; the field is checked directly.
    DatePhrase julian = parsed("@#DJULIAN@ 1 MAR 1700");
    TimeSpan day;
    ParseTimeSpan(day, "1d");
    ShiftDatePhrase(julian, day, 0);
    EXPECT_EQ(julian.first->calendar, JulianCalendar);

    // Before the first day there is nothing to move to; the phrase stays as it was.
    DatePhrase early = parsed("@#DJULIAN@ 3 JAN 4713 BC");
    TimeSpan tenDays;
    ParseTimeSpan(tenDays, "10d");
    // 3 January 4713 BC is day 2, so ten days back would be day -8.
    EXPECT_FALSE(ShiftDatePhrase(early, tenDays, ShiftBackFlag));
    // The era is absent from the text because the format has no directive for it.
    EXPECT_EQ(DatePhraseToText(early), QByteArray("3 JAN 4713"));
    DatePhrase comment = parsed("(a note)");
    EXPECT_FALSE(ShiftDatePhrase(comment, tenDays, 0));
}

TEST_F(DateOutput, PhraseQueriesAndChanges)
{
    EXPECT_EQ(DatePhraseCalendar(parsed("@#DJULIAN@ 1700 TO @#DJULIAN@ 1710")), JulianCalendar);
    // A date without a named calendar counts as Gregorian and so differs from the Julian one. The
    // answer 0 stands for mixed calendars as well as for a phrase without a date.
    EXPECT_EQ(DatePhraseCalendar(parsed("@#DJULIAN@ 1700 TO 1710")), 0);
    EXPECT_EQ(DatePhraseCalendar(parsed("1700")), GregorianCalendar);
    EXPECT_EQ(DatePhraseCalendar(parsed("(a note)")), 0);
    EXPECT_EQ(DatePhraseWeekday(parsed("15 OCT 1582")), 6);

    DatePhrase phrase = parsed("@#DJULIAN@ 1 MAR 1700");
    // The swap changes the calendar and keeps day, month and year, so the phrase now means another
    // day. ConvertDatePart, by contrast, would turn this date into 12 March.
    SwapJulianGregorian(phrase);
    EXPECT_EQ(phrase.first->calendar, GregorianCalendar);
    EXPECT_EQ(phrase.first->day, 1);
    SwapJulianGregorian(phrase);
    EXPECT_EQ(phrase.first->calendar, JulianCalendar);
    DatePhrase mixed = parsed("@#DJULIAN@ 1700 TO 1710");
    SwapJulianGregorian(mixed);
    EXPECT_EQ(mixed.first->calendar, JulianCalendar);

    // The phrase was Julian until now, so this call has to reset the calendar along with the
    // qualifier, second date and comment.
    EXPECT_EQ(SetDatePhraseDate(phrase, 5, 6, 1990), 1);
    EXPECT_EQ(phrase.qualifier, 0);
    EXPECT_FALSE(phrase.second.has_value());
    EXPECT_TRUE(phrase.comment.isEmpty());
    EXPECT_EQ(phrase.first->calendar, GregorianCalendar);
    // The return value is the era sign, and year -44 is stored as 44 with eraSign -1. A day
    // without a month means nothing, so the 5 is dropped.
    EXPECT_EQ(SetDatePhraseDate(phrase, 5, 0, -44), -1);
    EXPECT_EQ(phrase.first->day, 0);
    EXPECT_EQ(phrase.first->year, 44);
    EXPECT_EQ(phrase.first->eraSign, -1);

    for (const int code : {DateWordABT, DateWordEST, DateWordCAL, DateWordINT})
        EXPECT_TRUE(IsApproximateQualifier(code)) << code;
    // A braced list in a range-for needs one element type, so the words are cast to match the int
    // 0, which stands for no qualifier.
    for (const int code : {0, int(DateWordBEF), int(DateWordAFT), int(DateWordFROM), int(DateWordBET)})
        EXPECT_FALSE(IsApproximateQualifier(code)) << code;
}

TEST_F(DateOutput, SettingsCutFormatsAndRestorePushedOnes)
{
    // A format that is too long is shortened to the limit, not refused.
    SetDateFormat(QByteArray(150, 'x'));
    EXPECT_EQ(DateFormat().size(), MaxDateFormatLength);

    SetDateFormat("%d %M %y");
    SetDateStyle(1);
    // With true the style is pushed along with the format and reads 2 until the pop with the same
    // flag brings both back.
    PushDateFormat("%y", true);
    EXPECT_EQ(DateFormat(), QByteArray("%y"));
    EXPECT_EQ(DateStyle(), 2);
    PopDateFormat(true);
    EXPECT_EQ(DateFormat(), QByteArray("%d %M %y"));
    EXPECT_EQ(DateStyle(), 1);

    // The century goes in as 19 and comes back as the base year, 19 * 100 = 1900.
    SetDateSettings("%y", true, 19, 4, true);
    EXPECT_EQ(DateFormat(), QByteArray("%y"));
    EXPECT_TRUE(DayBeforeMonth());
    EXPECT_EQ(DateCenturyBase(), 1900);
    EXPECT_EQ(DateStyle(), 4);
    EXPECT_TRUE(DateStandardOutput());
}
