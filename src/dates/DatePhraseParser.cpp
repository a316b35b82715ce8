/*
 * Reads a date phrase in stages: the text is cut into words, the words become number codes, and
 * the codes of one or two dates are resolved into day, month and year. ParseDatePhrase drives this
 * and hands each side of a range to ParseDatePart, which treats codes below zero as words and the
 * others as numbers. Both return 0 on success, or 1 with a translated reason in the phrase.
 * Ambiguous numbers are settled by the shared century base and day order, so the same text can
 * give another date under other settings.
 */
#include "dates/DatePhraseParser.h"

#include "dates/CalendarConversions.h"
#include "dates/DateSettings.h"
#include "dates/MacRomanText.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {

constexpr int kMaxPhraseWords = 15;
constexpr int kMaxPartWords = 4;
constexpr unsigned char kEnDash = 0xD0;
constexpr unsigned char kEmDash = 0xD1;
constexpr int kHebrewAdar = 6 - HebrewMonthOffset;
constexpr int kHebrewAdarII = 7 - HebrewMonthOffset;

// The English text is the lookup key for the translation, so rewording a message loses its
// translation until the catalogue follows. The result 1 lets callers return the failure directly.
int fail(DatePhrase &phrase, const char *message)
{
    phrase.message = QCoreApplication::translate("DatePhrase", message);
    return 1;
}

int failQuoting(DatePhrase &phrase, const char *message, QByteArrayView word)
{
    phrase.message = QCoreApplication::translate("DatePhrase", message).arg(FromMacRoman(word));
    return 1;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether the character ends the word it follows; `next` is the character after it (0 at the end).
bool endsWord(unsigned char c, unsigned char next)
{
    switch (c) {
    case ' ': case '\t': case '\n': case '\r': case ',': case '/':
        return true;
    case '-':
        return next != '(';
    case '.':
        // The dots inside "B.C." and "A.D." belong to the word.
        return next != 'C' && next != 'D' && next != 'c' && next != 'd';
    default:
        return false;
    }
}

// One word of the phrase as written, or a dash that stands for a conjunction code.
struct Token
{
    // A view into the text being parsed, which has to outlive the token. Empty for a dash, which
    // is how the parser knows that `code` counts.
    QByteArrayView word;
    int code = 0;
};

struct PhraseWords
{
    std::array<Token, kMaxPhraseWords> tokens;
    int count = 0;

    bool add(Token token)
    {
        // The codes array of ParseDatePhrase has the same capacity and a word adds at most one
        // code, so this limit guards that array as well.
        if (count == kMaxPhraseWords)
            return false;
        tokens[count++] = token;
        return true;
    }
};

int splitWords(QByteArrayView text, PhraseWords &words, DatePhrase &phrase)
{
    const qsizetype n = text.size();
    // Positions outside the text read as 0, so looking one character ahead or back needs no check
    // of its own.
    const auto at = [&](qsizetype i) -> unsigned char { return i >= 0 && i < n ? uchar(text[i]) : 0; };
    qsizetype wordStart = -1;
    // Stores the word in progress, if there is one; false only when the list is full.
    const auto endWord = [&](qsizetype end) {
        if (wordStart < 0)
            return true;
        const bool added = words.add({text.sliced(wordStart, end - wordStart)});
        wordStart = -1;
        return added;
    };
    const char *tooMany = "The complete date has too many parts.";
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = at(i);
        if (c == '(' || c == '@') {
            if (!endWord(i))
                return fail(phrase, tooMany);
            // Everything up to the first closing sign is one word, blanks and separators included.
            // Parentheses do not nest: "(a (b) c)" ends after b.
            const qsizetype close = text.indexOf(c == '(' ? ')' : '@', i + 1);
            if (close < 0)
                return fail(phrase, c == '(' ? "The date has unbalanced parentheses."
                                             : "The date has unbalanced calendar escape sequence.");
            if (!words.add({text.sliced(i, close + 1 - i)}))
                return fail(phrase, tooMany);
            i = close + 1;
            continue;
        }
        if (c == kEnDash || c == kEmDash) {
            if (!endWord(i) || !words.add({{}, c == kEnDash ? DateWordTO : DateWordAND}))
                return fail(phrase, tooMany);
        } else if (endsWord(c, at(i + 1))) {
            if (!endWord(i))
                return fail(phrase, tooMany);
        } else if (wordStart < 0 && (((c == 'C' || c == 'c') && isDigit(at(i + 1))) || c == '<' || c == '>')) {
            // "c1850" is about 1850, "<1850" before it: the sign is a word of its own.
            if (!words.add({text.sliced(i, 1)}))
                return fail(phrase, tooMany);
        } else {
            // "1850BC" and "1850AD": an era written against its year.
            const bool eraLetter = c == 'A' || c == 'B' || c == 'a' || c == 'b';
            // endWord is called for its effect inside the condition: "1850BC" stores "1850" here
            // and the B starts the next word below. The same split turns "5APR" into "5" and
            // "APR".
            if (wordStart >= 0 && eraLetter && isDigit(at(i - 1)) && !endWord(i))
                return fail(phrase, tooMany);
            if (wordStart < 0)
                wordStart = i;
        }
        ++i;
    }
    if (!endWord(n))
        return fail(phrase, tooMany);
    return 0;
}

int normalisedCalendar(int calendar)
{
    return calendar >= GregorianCalendar && calendar <= FrenchRepublicanCalendar ? calendar : GregorianCalendar;
}

// The calendar of a date whose month name fixed none: Julian by default stays Julian; Hebrew
// only for a date of the common era without a month name; French Republican only then and
// for a year 1 to 14, written as such or after the century base (the year becomes that).
int resolvedCalendar(int defaultCalendar, bool bc, bool hasMonthName, int &year, int base)
{
    switch (defaultCalendar) {
    case JulianCalendar:
        return JulianCalendar;
    case HebrewCalendar:
        return !bc && !hasMonthName ? HebrewCalendar : GregorianCalendar;
    case FrenchRepublicanCalendar:
        if (bc || hasMonthName)
            return GregorianCalendar;
        if (year >= 1 && year <= 14)
            return FrenchRepublicanCalendar;
        // With base 1900 a written 5 has already become 1905; taking the base off gives back year
        // 5 of this calendar.
        if (year - base >= 1 && year - base <= 14) {
            year -= base;
            return FrenchRepublicanCalendar;
        }
        return GregorianCalendar;
    default:
        return GregorianCalendar;
    }
}

int monthOfCode(int code, int &calendar)
{
    if (IsGregorianMonthCode(code)) {
        calendar = 0;   // shared by the Gregorian and Julian calendars: fixes neither
        return code + GregorianMonthOffset;
    }
    if (IsJulianMonthCode(code)) {
        calendar = JulianCalendar;
        return code + JulianMonthOffset;
    }
    if (IsHebrewMonthCode(code)) {
        calendar = HebrewCalendar;
        return code + HebrewMonthOffset;
    }
    calendar = FrenchRepublicanCalendar;
    return code + FrenchMonthOffset;
}

int failLeftover(DatePhrase &phrase, const std::array<int, kMaxPartWords> &rest, int count)
{
    for (int i = 0; i < count; ++i) {
        if (rest[i] == 0)
            return fail(phrase, "The number zero is not allowed as used in this date.");
    }
    return fail(phrase, "One part of the date has unknown text for a date.");
}

} // namespace

// Rewrites the part from the codes of one date. Era and escape are taken out first, then the year
// is picked, then day and month come from what is left, and the calendar is fixed last because it
// can depend on the year. On failure the part may be half set.
int ParseDatePart(DatePart &part, std::span<const int> codes, DatePhrase &phrase, int defaultCalendar)
{
    part.day = part.month = part.year = 0;
    part.doubleYear = 0;
    part.eraSign = 1;
    part.calendar = DefaultCalendar;

    // The first era word and the first calendar escape belong to the whole date.
    int calendar = normalisedCalendar(defaultCalendar);
    bool eraSeen = false;
    bool escapeSeen = false;
    std::array<int, kMaxPhraseWords> words{};
    int n = 0;
    for (const int code : codes) {
        if (!eraSeen && (code == DateWordAD || code == DateWordBC)) {
            eraSeen = true;
            if (code == DateWordBC)
                part.eraSign = -1;
        } else if (!escapeSeen && IsCalendarEscapeCode(code)) {
            escapeSeen = true;
            if (code == DateEscapeJulian)
                calendar = JulianCalendar;
            else if (code == DateEscapeHebrew)
                calendar = HebrewCalendar;
            else if (code == DateEscapeFrench)
                calendar = FrenchRepublicanCalendar;
            else if (code == DateEscapeGregorian)
                calendar = GregorianCalendar;
        } else if (n < kMaxPhraseWords) {
            words[n++] = code;
        }
    }
    if (n == 0)
        return fail(phrase, "One of the dates in a date range is empty.");
    if (n > kMaxPartWords)
        return fail(phrase, "One of the dates in a date range has too many parts.");

    const int base = DateCenturyBase();
    const bool bc = part.eraSign < 0;
    const int era = part.eraSign;

    if (n == 1) {
        const int value = words[0];
        // Words arrive here too, their codes being below zero, so a lone month name is refused.
        if (value < 1)
            return fail(phrase, "A date with one part must specify a year that is greater than zero.");
        // A code from FullYearMark up carries its year as the excess and takes no century base.
        // Otherwise 50 with base 1900 means 1950, while 50 BC stays 50.
        int year = value >= FullYearMark ? value - FullYearMark : (value < 100 && !bc ? value + base : value);
        // Has to come before the year is stored, because it can change `year` for the French
        // Republican calendar.
        part.calendar = qint16(resolvedCalendar(calendar, bc, false, year, base));
        part.year = year;
        return 0;
    }

    // The first month name gives the month; every other word must be a number.
    int nameAt = -1;
    int month = 0;
    int namedCalendar = 0;
    for (int i = 0; i < n; ++i) {
        const int code = words[i];
        if (code >= 0)
            continue;
        if (!IsMonthCode(code) || nameAt >= 0)
            return fail(phrase, "A date has more than one month name or a bad number.");
        nameAt = i;
        month = monthOfCode(code, namedCalendar);
    }
    if (namedCalendar == HebrewCalendar && bc)
        return fail(phrase, "The Jewish Calendar does not have 'BC' dates.");

    // One- and two-digit years get the century base, except before the common era and in the
    // French Republican calendar, whose years are 1 to 14.
    const bool frenchNamed = namedCalendar == FrenchRepublicanCalendar;
    const auto fullYear = [&](int value) {
        if (value >= FullYearMark)
            return value - FullYearMark;
        return value < 100 && !bc && !frenchNamed ? value + base : value;
    };

    std::array<bool, kMaxPartWords> used{};
    if (nameAt >= 0)
        used[nameAt] = true;
    std::array<int, kMaxPartWords> rest{};
    // Gathers the unused words in their written order. Only the entries below the returned count
    // are valid, and a year has to be marked used before the call to be left out.
    const auto remaining = [&] {
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (!used[i])
                rest[k++] = words[i];
        }
        return k;
    };

    int year = 0;
    // Kept apart from 0 so that a written zero can be refused below.
    int day = -1;           // -1: no day given
    int numericMonth = -1;  // -1: no month given by number
    bool doubleYear = false;

    // The numeric-date rule for two numbers that are day and month in some order.
    const auto dayAndMonth = [&](int a, int b) {
        // 13 3 and 3 13 are both 13 March whatever the setting; 3 4 is 3 April with the day first
        // and 4 March otherwise. Two numbers above 12 leave a month that is rejected later.
        if (a > 12 || (b <= 12 && DayBeforeMonth())) {
            day = a;
            numericMonth = b;
        } else {
            numericMonth = a;
            day = b;
        }
    };

    int yearAt = -1;
    for (int i = 0; i < n && yearAt < 0; ++i) {
        // Above 31 a number can be neither day nor month. A zero counts as the year only when the
        // century base makes it one, as base 1900 turns 0 into 1900.
        if (!used[i] && (words[i] > 31 || (words[i] == 0 && !bc && base > 0)))
            yearAt = i;
    }

    if (yearAt >= 0) {
        year = fullYear(words[yearAt]);
        used[yearAt] = true;
        // A double year is the number written right after the year.
        const int next = yearAt + 1;
        // 1749 50 gives a later year of 1750, which matches in its last two digits, so the date
        // becomes 1750 with the double-year mark.
        if (next < n && !used[next] && DoubleYearMatches(year, words[next], era)) {
            const int candidate = words[next];
            const int later = year + era;
            // "1800 1" is January 1800; "1700 1" the double year 1700/01 (January to March
            // before 1753 were written with both years).
            const bool asMonth = n <= 3 && nameAt < 0 && candidate <= 12
                && (candidate >= 4 || later * era > 1752 || later % 100 >= 13);
            // 1740 1 is January 1740 too, since 1741 ends in 41, which is no month; 1703 4 is
            // April because 4 is past March. With a month name or four words the number is taken
            // as the second year.
            if (!asMonth) {
                year = later;
                doubleYear = true;
                used[next] = true;
            }
        }
        const int left = remaining();
        if (nameAt >= 0) {
            if (left == 1)
                day = rest[0];
            else if (left > 1)
                return n == kMaxPartWords ? fail(phrase, "Invalid double year where one was expected.")
                                          : failLeftover(phrase, rest, left);
        } else if (left == 1) {
            numericMonth = rest[0];
        } else if (left == 2) {
            dayAndMonth(rest[0], rest[1]);
        } else if (left > 2) {
            return failLeftover(phrase, rest, left);
        }
    } else {
        // No number above 31: which one is the year follows from the shape of the date.
        const int left = remaining();
        if (nameAt >= 0) {
            // With base 1900, MAR 12 is March 1912 and 5 MAR 12 is the fifth of that month. A
            // third number has to continue the year: 5 MAR 11 12 is the double year 1911/12,
            // stored as 1912.
            day = left >= 2 ? rest[0] : -1;
            year = fullYear(rest[left >= 2 ? 1 : 0]);
            if (left == 3) {
                if (!DoubleYearMatches(year, rest[2], era))
                    return fail(phrase, "Invalid double year where one was expected.");
                year += era;
                doubleYear = true;
            }
        } else if (left == 2) {
            const auto isMonth = [](int value) { return value >= 1 && value <= 12; };
            // With base 1900, 3 12 is March 1912 and 25 3 is March 1925. In 28 29 neither number
            // can be a month, so it is the double year 1928/29.
            if (isMonth(rest[0])) {
                numericMonth = rest[0];
                year = fullYear(rest[1]);
            } else if (isMonth(rest[1])) {
                numericMonth = rest[1];
                year = fullYear(rest[0]);
            } else {
                year = fullYear(rest[0]);
                if (rest[0] == 0 || !DoubleYearMatches(year, rest[1], era))
                    return fail(phrase, "The month number is not allowed.");
                year += era;
                doubleYear = true;
            }
        } else if (left == 3) {
            // Of three small numbers the last is the year; the first two go through the day and
            // month rule.
            year = fullYear(rest[2]);
            dayAndMonth(rest[0], rest[1]);
        } else {
            return failLeftover(phrase, rest, left);
        }
    }

    // An absent day or month is -1 and passes, so only a written zero is caught for those two.
    if (year == 0 || day == 0 || numericMonth == 0)
        return fail(phrase, "The number zero is not allowed as used in this date.");
    if (numericMonth > 12)
        return fail(phrase, "The month number is not valid.");
    if (day > 31)
        return fail(phrase, "Invalid double year or day number too high.");

    const bool hasMonthName = nameAt >= 0;
    // The calendar of a month name wins over an escape or the default. The call may change `year`,
    // so the year is stored after it.
    part.calendar = qint16(namedCalendar != 0 ? namedCalendar
                                              : resolvedCalendar(calendar, bc, hasMonthName, year, base));
    part.year = year;
    part.doubleYear = doubleYear ? 1 : 0;
    part.month = hasMonthName ? month : (numericMonth > 0 ? numericMonth : 0);
    part.day = day > 0 ? day : 0;
    // The month is measured in the calendar the date ends up in, so that the Julian 29
    // February 1700 is a date and the Gregorian one is not.
    if (part.day > DaysInMonth(part))
        return fail(phrase, "The day number is too large for that month.");
    return 0;
}

// Shortens a range of whole months: 1 to 31 March 1850 becomes March 1850, 1 January to 31
// December 1850 becomes 1850, and 1 January 1850 to 31 December 1860 becomes 1850 to 1860. The
// dates have to be in order already.
void CollapseDateRange(DatePhrase &phrase)
{
    if (!phrase.first || !phrase.second)
        return;
    DatePart &a = *phrase.first;
    DatePart &b = *phrase.second;
    if (a.effectiveCalendar() != b.effectiveCalendar() || a.doubleYear != b.doubleYear)
        return;
    // One day of slack is allowed at each end, so 2 to 30 March still counts as the whole month.
    if (a.month == 0 || a.day > 2 || b.month == 0 || (b.day != 0 && b.day < DaysInMonth(b) - 1))
        return;
    a.day = 0;
    b.day = 0;
    const int calendar = a.effectiveCalendar();
    const int lastMonth = (calendar == HebrewCalendar || calendar == FrenchRepublicanCalendar) ? 13 : 12;
    // The months go before the comparison below so that a full year, with both months now 0,
    // collapses as well.
    if (a.month == 1 && b.month == lastMonth) {
        a.month = 0;
        b.month = 0;
    }
    if (a.month == b.month && a.year == b.year && a.eraSign == b.eraSign) {
        phrase.second.reset();
        phrase.qualifier = 0;
        phrase.conjunction = 0;
    }
}

// Clears the results of an earlier parse but leaves `phrase.text` alone. The low byte of `flags`
// is the default calendar, where 0 or an unknown number means Gregorian. After a result of 1 the
// first date may already be set, so the result has to be checked before the dates are used.
int ParseDatePhrase(DatePhrase &phrase, QByteArrayView text, int flags)
{
    phrase.qualifier = 0;
    phrase.conjunction = 0;
    phrase.first.reset();
    phrase.second.reset();
    phrase.message.clear();
    phrase.comment.clear();

    const int defaultCalendar = flags & 0xFF;
    const bool exact = (flags & ExactDateFlag) != 0;

    // Tabs and line breaks count as blanks, also inside comments and escapes; only a text
    // that has them is copied.
    QByteArray blanked;
    if (text.contains('\t') || text.contains('\n') || text.contains('\r')) {
        blanked = text.toByteArray();
        for (char &c : blanked) {
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        }
        // The tokens are views into this copy, so it has to be declared outside the block.
        text = blanked;
    }

    PhraseWords words;
    if (splitWords(text, words, phrase))
        return 1;

    std::array<int, kMaxPhraseWords> codes{};
    int count = 0;
    bool hasComment = false;
    for (int i = 0; i < words.count; ++i) {
        const Token &token = words.tokens[i];
        if (token.word.isEmpty()) {
            codes[count++] = token.code;
            continue;
        }
        // Adar I is Adar; Adar II its own month.
        if (count > 0 && codes[count - 1] == kHebrewAdar) {
            if (SameDateWord(token.word, "I"))
                continue;
            if (SameDateWord(token.word, "II")) {
                codes[count - 1] = kHebrewAdarII;
                continue;
            }
        }
        const int code = DateWordCodeOf(token.word);
        if (code == BadCalendarEscape)
            return failQuoting(phrase, "The date part '%1' is an invalid calendar escape.", token.word);
        if (code == NotADateWord) {
            if (token.word.startsWith('(')) {
                if (hasComment)
                    return fail(phrase, "The date has more than one comment phrase.");
                hasComment = true;
                phrase.comment = token.word.toByteArray();
                // 1850 (from a letter) becomes an INT phrase. When the comment comes ahead of a
                // qualifier, as in (from a letter) ABT 1850, INT is set here and replaced by ABT
                // below.
                if (!(count > 0 && IsQualifierOrConjunctionCode(codes[0])))
                    phrase.qualifier = DateWordINT;
                continue;
            }
            return failQuoting(phrase, "The date part '%1' is not allowed in dates.", token.word);
        }
        codes[count++] = code;
    }

    if (count == 0) {
        // A comment alone is a valid phrase without a first date, so callers have to test `first`
        // even after success.
        if (!hasComment)
            return fail(phrase, "The date is empty.");
        return exact ? fail(phrase, "An exact date is needed but only a comment appears.") : 0;
    }

    // The first qualifier or conjunction word is the qualifier; the last later one splits a range.
    int firstAt = 0;
    if (IsQualifierOrConjunctionCode(codes[0])) {
        phrase.qualifier = qint16(codes[0]);
        firstAt = 1;
    }
    int conjunctionAt = -1;
    // In FROM 1850 TO 1860 the first date is the code at index 1, the split is at 2 and the second
    // date at 3. An earlier splitting word stays among the words of the first date.
    for (int i = firstAt; i < count; ++i) {
        if (IsQualifierOrConjunctionCode(codes[i]))
            conjunctionAt = i;
    }
    const int firstEnd = conjunctionAt >= 0 ? conjunctionAt : count;
    const std::span<const int> firstWords(codes.data() + firstAt, firstEnd - firstAt);
    const std::span<const int> secondWords = conjunctionAt >= 0
        ? std::span<const int>(codes.data() + conjunctionAt + 1, count - conjunctionAt - 1)
        : std::span<const int>();

    if (hasComment) {
        if (exact)
            return fail(phrase, "An exact date can not have a comment phrase.");
        // A qualifier with a comment and no date, such as ABT (harvest), is accepted.
        if (firstWords.empty() && secondWords.empty())
            return 0;
    }

    if (conjunctionAt >= 0) {
        phrase.conjunction = qint16(codes[conjunctionAt]);
        if (phrase.conjunction == DateWordTO) {
            if (phrase.qualifier != 0 && phrase.qualifier != DateWordFROM)
                return fail(phrase, "The date range prefix is not allowed with conjuntion 'TO'.");
            // 1850 TO 1860 without a prefix gets FROM, so a range carries the same pair however it
            // was written.
            phrase.qualifier = DateWordFROM;
        } else if (phrase.conjunction == DateWordAND) {
            if (phrase.qualifier != 0 && phrase.qualifier != DateWordBET)
                return fail(phrase, "The date range prefix is not allowed with conjunction 'AND'.");
            phrase.qualifier = DateWordBET;
        } else {
            return fail(phrase, "The date range conjuction word is not valid.");
        }
    }
    if (exact && (phrase.conjunction != 0 || phrase.qualifier != 0))
        return fail(phrase, "An exact date can not be a date range or have qualifying words.");

    DatePart first;
    if (ParseDatePart(first, firstWords, phrase, defaultCalendar))
        return 1;
    phrase.first = std::move(first);

    if (conjunctionAt >= 0) {
        DatePart second;
        if (ParseDatePart(second, secondWords, phrase, defaultCalendar))
            return 1;
        phrase.second = std::move(second);
        const qint64 firstStart = DatePartJulianDay(*phrase.first, JulianDayStart);
        const qint64 secondStart = DatePartJulianDay(*phrase.second, JulianDayStart);
        // A day number of 0 means the date could not be placed, and the order then stays as
        // written. Otherwise 1860 TO 1850 becomes 1850 TO 1860. This comes before
        // CollapseDateRange, which takes the first date as the start.
        if (firstStart != 0 && secondStart != 0 && secondStart < firstStart)
            std::swap(phrase.first, phrase.second);
        CollapseDateRange(phrase);
    } else if (exact && (phrase.first->day == 0 || phrase.first->month == 0 || phrase.first->year == 0)) {
        // Exact mode gets here with one plain date, since ranges and qualifiers were refused
        // above.
        return fail(phrase, "An exact date must have a day, a month, and a year.");
    }
    return 0;
}
