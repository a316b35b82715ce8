/*
 * Turns single words of a date phrase into integer codes by trying tables in a fixed order, and
 * gives month names back from calendar and month numbers. Words starting with a digit go only to
 * the number reader; the rest pass through month names, whole words, qualifier beginnings and
 * calendar escapes until the first match. The tables are constant, so the functions keep no state
 * between calls.
 */
#include "dates/DateWords.h"

#include <iterator>

namespace {

// The index plus one is the month number in these three tables, so their order must not change:
// "MAR" at index 2 is month 3 and gets the code 3 - 21 = -18.
constexpr const char *kGregorianMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char *kHebrewMonths[13] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                           "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
// "VEND" and "VENT" differ only in the fourth letter, so French names are compared on four letters
// where the other two tables need three.
constexpr const char *kFrenchMonths[13] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                           "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

// Longer spellings of the Hebrew months, matched on their first four letters.
struct HebrewSpelling
{
    const char *prefix;
    int month;
};
constexpr HebrewSpelling kHebrewSpellings[] = {
    {"TISH", 1}, {"CHES", 2}, {"HESH", 2}, {"KISL", 3}, {"TEVE", 4}, {"TEVT", 4}, {"SHEV", 5}, {"ADAR", 6},
    {"NISA", 8}, {"IYAR", 9}, {"IYYA", 9}, {"SIVA", 10}, {"TAMM", 11}, {"TAMU", 11}, {"ELUL", 13},
};

// One entry shape serves three tables; the loop that searches a table decides whether the whole
// word or only its first three letters must match.
struct WordCode
{
    const char *word;
    int code;
};
// Whole words.
constexpr WordCode kWholeWords[] = {
    {"FROM", DateWordFROM}, {"TO", DateWordTO}, {"AND", DateWordAND}, {"C", DateWordABT}, {"<", DateWordBEF},
    {">", DateWordAFT}, {"AD", DateWordAD}, {"A.D.", DateWordAD}, {"A.D", DateWordAD}, {"(AD)", DateWordAD},
    {"(A.D.)", DateWordAD}, {"BC", DateWordBC}, {"B.C.", DateWordBC}, {"B.C", DateWordBC}, {"(BC)", DateWordBC},
    {"(B.C.)", DateWordBC}, {"AV", 12 - HebrewMonthOffset},
};
// Qualifiers matched on their first three letters ("ABOUT", "BEFORE", "BETWEEN").
constexpr WordCode kQualifierPrefixes[] = {
    {"BEF", DateWordBEF}, {"ABT", DateWordABT}, {"ABO", DateWordABT}, {"AFT", DateWordAFT}, {"EST", DateWordEST},
    {"BET", DateWordBET}, {"CAL", DateWordCAL}, {"INT", DateWordINT},
};
// "@#DFRENCHR@" and "@#DROMAN@" are accepted spellings that no formatting writes.
constexpr WordCode kEscapes[] = {
    {"@#DGREGORIAN@", DateEscapeGregorian}, {"@#DJULIAN@", DateEscapeJulian}, {"@#DHEBREW@", DateEscapeHebrew},
    {"@#DFRENCH R@", DateEscapeFrench}, {"@#DUNKNOWN@", DateEscapeUnknown}, {"@#DFRENCHR@", DateEscapeFrench},
    {"@#DROMAN@", DateEscapeGregorian},
};

// Folds only the ASCII letters, so Mac Roman bytes above 0x7F pass unchanged and the locale has no
// influence.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The first `length` characters of the word are the prefix (in upper case).
bool hasPrefix(QByteArrayView word, const char *prefix, qsizetype length)
{
    // The length test must come before the loop, which indexes the word without further checks.
    if (word.size() < length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        if (upper(word[i]) != prefix[i])
            return false;
    }
    return true;
}

// A word of digits only: its value, marked as a full year when 1 to 99 is written with three
// or more digits; NotADateWord for other words and for values of 100000 or more.
int numberCode(QByteArrayView word)
{
    if (word.isEmpty())
        return NotADateWord;
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return NotADateWord;
        value = value * 10 + (c - '0');
        // Testing after each digit also prevents overflow: the value is at most 99999 before the
        // next digit, so it never exceeds 999999.
        if (value >= FullYearMark)
            return NotADateWord;
    }
    // "090" becomes 100090 while "90" stays 90; "000" stays 0 because only 1 to 99 are marked.
    if (value >= 1 && value <= 99 && word.size() >= 3)
        value += FullYearMark;
    return value;
}

} // namespace

int DateWordCodeOf(QByteArrayView word)
{
    // A word such as "1749/50" ends here as NotADateWord, since a leading digit rules out the
    // tables below.
    if (!word.isEmpty() && word[0] >= '0' && word[0] <= '9')
        return numberCode(word);
    for (int i = 0; i < 12; ++i) {
        // Any longer word with the same beginning gets the same code, so "MARCH" and "mar" both
        // give -18.
        if (hasPrefix(word, kGregorianMonths[i], 3))
            return i + 1 - GregorianMonthOffset;
    }
    for (int i = 0; i < 13; ++i) {
        if (hasPrefix(word, kFrenchMonths[i], 4))
            return i + 1 - FrenchMonthOffset;
    }
    for (int i = 0; i < 13; ++i) {
        if (hasPrefix(word, kHebrewMonths[i], 3))
            return i + 1 - HebrewMonthOffset;
    }
    for (const HebrewSpelling &s : kHebrewSpellings) {
        if (hasPrefix(word, s.prefix, 4))
            return s.month - HebrewMonthOffset;
    }
    for (const WordCode &w : kWholeWords) {
        // Short words need a full match: as a beginning, "C" would also catch "CAL" and "A.D"
        // would catch "A.D.".
        if (SameDateWord(word, w.word))
            return w.code;
    }
    for (const WordCode &w : kQualifierPrefixes) {
        if (hasPrefix(word, w.word, 3))
            return w.code;
    }
    if (!word.isEmpty() && word[0] == '@') {
        for (const WordCode &w : kEscapes) {
            if (SameDateWord(word, w.word))
                return w.code;
        }
        // A separate answer lets the caller tell an unknown escape from an ordinary unknown word.
        return BadCalendarEscape;
    }
    return NotADateWord;
}

bool SameDateWord(QByteArrayView word, const char *upperWord)
{
    // Only `word` is folded to upper case, so `upperWord` must already be in upper case or its
    // letters never match.
    const qsizetype length = qsizetype(qstrlen(upperWord));
    return word.size() == length && hasPrefix(word, upperWord, length);
}

QByteArrayView DateMonthWord(int calendar, int month)
{
    if (calendar == HebrewCalendar)
        return month >= 1 && month <= 13 ? QByteArrayView(kHebrewMonths[month - 1]) : QByteArrayView();
    if (calendar == FrenchRepublicanCalendar)
        return month >= 1 && month <= 13 ? QByteArrayView(kFrenchMonths[month - 1]) : QByteArrayView();
    // Julian, default and unknown calendars all share the Gregorian names. The range test comes
    // before the lookup, so month 0 or 13 gives an empty view instead of reading outside the
    // table.
    return month >= 1 && month <= 12 ? QByteArrayView(kGregorianMonths[month - 1]) : QByteArrayView();
}
