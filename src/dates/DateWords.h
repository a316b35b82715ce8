// The integer codes that the words of a date phrase turn into, and the calendar numbers.
// A number word keeps its value (1 to 99999); everything else is negative, so that a word
// list can hold numbers and words side by side.
#pragma once

#include <QByteArrayView>

#include <climits>

/// Calendar numbers of a DatePart (0 counts as Gregorian too; above 4 is an unknown calendar).
enum DateCalendar : int {
    DefaultCalendar = 0,
    GregorianCalendar = 1,
    JulianCalendar = 2,
    HebrewCalendar = 3,
    FrenchRepublicanCalendar = 4,
};

/// Word codes of qualifiers, conjunctions, eras and calendar escapes.
enum DateWordCode : int {
    DateWordFROM = -1000,
    DateWordTO = -999,
    DateWordBEF = -998,
    DateWordABT = -997,
    DateWordAFT = -996,
    DateWordEST = -995,
    DateWordBET = -994,
    DateWordCAL = -993,
    DateWordINT = -992,
    DateWordAND = -991,
    DateWordAD = -990,
    DateWordBC = -989,
    DateEscapeGregorian = -1100,
    DateEscapeJulian = -1099,
    DateEscapeHebrew = -1098,
    DateEscapeFrench = -1097,
    DateEscapeUnknown = -1096,
};

/// Month words: the month is the code plus the offset of its calendar.
constexpr int GregorianMonthOffset = 21;   ///< "JAN" -20 ... "DEC" -9
constexpr int JulianMonthOffset = 81;      ///< Julian-only month words -80 ... -69
constexpr int HebrewMonthOffset = 41;      ///< "TSH" -40 ... "ELL" -28
constexpr int FrenchMonthOffset = 61;      ///< "VEND" -60 ... "COMP" -48

/// A number written with three or more digits whose value is 1 to 99 (leading zeros) carries
/// this mark, so that "090" stays the year 90 instead of getting the century base.
constexpr int FullYearMark = 100000;

/// Flag of ParseDatePhrase: only a single complete date without qualifier, range or comment.
constexpr int ExactDateFlag = 0x100;

constexpr bool IsQualifierOrConjunctionCode(int code) { return code >= DateWordFROM && code <= DateWordAND; }
constexpr bool IsCalendarEscapeCode(int code) { return code >= DateEscapeGregorian && code <= DateEscapeUnknown; }
constexpr bool IsGregorianMonthCode(int code) { return code >= -20 && code <= -9; }
constexpr bool IsJulianMonthCode(int code) { return code >= -80 && code <= -69; }
constexpr bool IsHebrewMonthCode(int code) { return code >= -40 && code <= -28; }
constexpr bool IsFrenchMonthCode(int code) { return code >= -60 && code <= -48; }
constexpr bool IsMonthCode(int code)
{
    return IsGregorianMonthCode(code) || IsJulianMonthCode(code) || IsHebrewMonthCode(code) || IsFrenchMonthCode(code);
}

/// What DateWordCodeOf answers for a word that is no date word.
constexpr int NotADateWord = INT_MIN;
/// What DateWordCodeOf answers for an "@...@" word that is no known calendar escape.
constexpr int BadCalendarEscape = INT_MIN + 1;

/// The code of one word of a date phrase (letters compared in upper case): a number below
/// 100000 (leading zeros allowed), a month name of one of the four calendars, a qualifier or conjunction,
/// an era ("AD", "B.C.", "(BC)" ...) or a calendar escape. "(...)" groups other than eras and
/// the Hebrew "I" and "II" after "ADR" are the parser's business and give NotADateWord here.
int DateWordCodeOf(QByteArrayView word);

/// True when the word is `upperWord` with its letters compared in upper case.
bool SameDateWord(QByteArrayView word, const char *upperWord);

/// The name of the month as the month words write it ("MAR", "TSH", "VEND"); empty when the
/// month is not one of the calendar's.
QByteArrayView DateMonthWord(int calendar, int month);
