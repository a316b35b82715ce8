/*
 * Checks how a text cell becomes a fractional year, along with two things that reading rests on:
 * the setting that puts the day before the month in numeric dates, and the conversion to Mac Roman
 * text. A cell that is no date gives 0.0, so the isDate flag is tested together with the value.
 * The day-first setting is shared state, set directly or from a locale.
 */
#include "DateTestSettings.h"

#include "dates/DateCells.h"
#include "dates/MacRomanText.h"

#include <QLocale>

class DateCells : public DateSettingsFixture
{};

TEST_F(DateCells, CellsReadAsFractionalYears)
{
    struct Case
    {
        const char *cell;
        double years;
    };
    // The value is the Gregorian year plus (days before the month + day) / 365: 15 March gives 59
    // + 15 = 74. A missing day adds 0, and 31 December adds 365 / 365, which equals the start of
    // the next year. A range counts from its first date.
    const Case cases[] = {
        {"15 MAR 2001", 2001 + 74 / 365.0},
        {"31 DEC 1999", 2000.0},
        {"1 MAR 2000", 2000 + 60 / 365.0},              // no leap-year correction
        {"MAR 2001", 2001 + 59 / 365.0},
        {"@#DJULIAN@ 1 MAR 1700", 1700 + 71 / 365.0},   // the Gregorian 12 March 1700
        {"15 MAR 44 BC", -44 + 74 / 365.0},
        {"FROM 1 MAR 1990 TO 5 MAR 1990", 1990 + 60 / 365.0},
        {"ABT 1850", 1850.0},                          // a year alone counts from its start
        {"6/5/2001", 2001 + (151 + 5) / 365.0},         // month first by default: 5 June
        {"@#DHEBREW@ 1 TSH 5760", 1999 + (243 + 11) / 365.0},
        {"  1 Jan 2000 (noted)", 2000 + 1 / 365.0},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so a call that doesn't write it fails the
        // check.
        bool isDate = false;
        EXPECT_DOUBLE_EQ(DateCellToYears(QString::fromLatin1(c.cell), &isDate), c.years) << c.cell;
        EXPECT_TRUE(isDate) << c.cell;
    }
}

TEST_F(DateCells, CellsThatAreNoDateGiveZeroAndNoFlag)
{
    // 1 VEND 20 lies past the last French year, XIV. A note in parentheses is a valid phrase, yet
    // it holds no date to count.
    for (const char *cell : {"", "   ", "Sample A", "(only a note)", "31 FEB 2001", "1 VEND 20", "12.5 kg"}) {
        bool isDate = true;
        EXPECT_EQ(DateCellToYears(QString::fromLatin1(cell), &isDate), 0.0) << cell;
        EXPECT_FALSE(isDate) << cell;
    }
    // Characters outside Mac Roman become "?", which is no date word either.
    bool isDate = true;
    EXPECT_EQ(DateCellToYears(QStringLiteral("1 MAR 1990 \u4e00"), &isDate), 0.0);
    EXPECT_FALSE(isDate);
    // The en dash of Unicode text is the range word of Mac Roman text.
    EXPECT_DOUBLE_EQ(DateCellToYears(QStringLiteral("1 MAR 1990 \u2013 5 MAR 1990"), &isDate), 1990 + 60 / 365.0);
    EXPECT_TRUE(isDate);
    EXPECT_DOUBLE_EQ(DateCellToYears(u"1990", nullptr), 1990.0);
}

TEST_F(DateCells, DayBeforeMonthFlagDecidesNumericDates)
{
    SetDayBeforeMonth(true);
    bool isDate = false;
    // Day first reads 5 June, 151 + 5; month first reads 6 May, 120 + 6.
    EXPECT_DOUBLE_EQ(DateCellToYears(u"5/6/2001", &isDate), 2001 + (151 + 5) / 365.0);
    SetDayBeforeMonth(false);
    EXPECT_DOUBLE_EQ(DateCellToYears(u"5/6/2001", &isDate), 2001 + (120 + 6) / 365.0);
}

TEST_F(DateCells, DayBeforeMonthFollowsTheLocaleDateFormat)
{
    struct Case
    {
        const char *format;
        bool dayFirst;
    };
    // In 'd''' MM dd the quoted text is a d and an escaped quote, so the first real field is the
    // month. A format with neither field counts as month first.
    const Case cases[] = {
        {"M/d/yy", false},
        {"dd/MM/yyyy", true},
        {"dd.MM.yy", true},
        {"yyyy-MM-dd", false},
        {"d MMM yyyy", true},
        {"MMMM d, yyyy", false},
        {"dddd, MMMM d, yyyy", false},           // the weekday name is no day of the month
        {"dddd d 'de' MMMM 'de' yyyy", true},     // nor is the d of quoted text
        {"'d''' MM dd", false},
        {"yyyy", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DayBeforeMonthInDateFormat(QString::fromLatin1(c.format)), c.dayFirst) << c.format;

    SetDayBeforeMonth(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(DayBeforeMonth());
    SetDayBeforeMonth(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(DayBeforeMonth());
    SetDayBeforeMonth(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_TRUE(DayBeforeMonth());
    SetDayBeforeMonth(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_FALSE(DayBeforeMonth());
}

TEST(MacRomanText, ConvertsBothWaysAndReplacesTheRest)
{
    QString all;
    // An int counter can reach 0x100, where a char could not. Two bytes that gave the same
    // character would break the way back.
    for (int b = 0x20; b < 0x100; ++b) {
        if (b != 0x7F)
            all += FromMacRoman(QByteArray(1, char(b)));
    }
    EXPECT_EQ(FromMacRoman(ToMacRoman(all)), all);
    EXPECT_EQ(ToMacRoman(u"\u2013\u2014\u00e9\u20ac"), QByteArray("\xD0\xD1\x8E\xDB"));
    // U+1F600 takes two UTF-16 units but must give a single question mark.
    EXPECT_EQ(ToMacRoman(u"a\u4e00b\U0001F600c"), QByteArray("a?b?c"));
}
