/*
 * Reads the number at the start of a text without regard to the process locale. One template
 * serves both kinds of text: it strips white space and sign, tries exact arithmetic on short
 * decimals, falls back to from_chars, and leaves out-of-range values to the C library. The integer
 * readers stand apart and clamp to the range of int instead of overflowing.
 */
#include "language/NumericStart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

/// One character of either kind of text, as a UTF-16 unit.
inline char16_t unitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

inline char16_t unitAt(QLatin1StringView text, qsizetype i)
{
    // Goes through unsigned char because a plain char may be signed, and a byte above 127 would
    // then widen to a wrong unit.
    return char16_t(static_cast<unsigned char>(text[i].toLatin1()));
}

bool isDigit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

bool isWhite(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

bool isNumberCharacter(char16_t u)
{
    // These are all ASCII, so slowDecimal can narrow the characters it collects to char without
    // loss.
    return isDigit(u) || u == u'.' || u == u'e' || u == u'E' || u == u'+' || u == u'-';
}

bool isWordCharacter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || isDigit(u) || u == u'_';
}

char16_t lower(char16_t u)
{
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

/// Out-of-range texts (1e999, 1e-999) are rare: let the C library decide between an infinity
/// and zero, in the "C" locale so that it reads the same text from_chars refused.
double outOfRange(const char *text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

/// The general case: from_chars on an 8-bit copy of the characters a number can hold.
/// Returns the number of characters used, 0 when there is no number.
template <typename Text>
qsizetype slowDecimal(Text text, qsizetype i, double *value)
{
    // Counts as an end position first and becomes a length after the loop. The run may reach past
    // the number, as in "1-2"; from_chars stops where the number ends.
    qsizetype run = i;
    while (run < text.size() && isNumberCharacter(unitAt(text, run)))
        ++run;
    run -= i;
    char small[128];
    std::string large;
    char *chars = small;
    // A run of exactly 128 characters still fits, since from_chars works on a range and needs no
    // terminator.
    if (run > qsizetype(sizeof small)) {
        large.resize(size_t(run));
        chars = large.data();
    }
    for (qsizetype k = 0; k < run; ++k)
        chars[k] = char(unitAt(text, i + k));
    const auto result = std::from_chars(chars, chars + run, *value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    const qsizetype used = result.ptr - chars;
    // from_chars leaves the value unset in this case but still reports where the number ends. The
    // copy cuts the text there and adds the terminator that strtod_l needs.
    if (result.ec == std::errc::result_out_of_range)
        *value = outOfRange(std::string(chars, size_t(used)).c_str());
    return used;
}

/// Numbers as "%.8g" writes them are short: at most 19 digits whose value fits 53 bits, times
/// a power of ten of magnitude at most 22, converts exactly with one multiplication or division
/// (both operands are exact doubles, so the result is the correctly rounded one). Returns the
/// characters used, 0 when there is no number, -1 when the general case must decide.
template <typename Text>
qsizetype fastDecimal(Text text, qsizetype i, double *value)
{
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qsizetype length = text.size();
    qsizetype k = i;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    // The mantissa may wrap on very long digit runs, which is harmless for an unsigned type: the
    // digit count below rejects them. Nineteen digits still fit in 64 bits.
    for (; k < length && isDigit(unitAt(text, k)); ++k, ++digits)
        mantissa = mantissa * 10 + (unitAt(text, k) - u'0');
    if (k < length && unitAt(text, k) == u'.') {
        for (++k; k < length && isDigit(unitAt(text, k)); ++k, ++digits, ++fractionDigits)
            mantissa = mantissa * 10 + (unitAt(text, k) - u'0');
    }
    if (digits == 0)
        return 0;
    if (digits > 19 || mantissa > (std::uint64_t(1) << 53))
        return -1;
    int exponent = 0;
    if (k < length && (unitAt(text, k) == u'e' || unitAt(text, k) == u'E')) {
        // A separate index looks ahead, and k moves only once an exponent digit is found, so "2em"
        // reads as 2 with one character used.
        qsizetype e = k + 1;
        bool negative = false;
        if (e < length && (unitAt(text, e) == u'+' || unitAt(text, e) == u'-')) {
            negative = unitAt(text, e) == u'-';
            ++e;
        }
        if (e < length && isDigit(unitAt(text, e))) {
            // The cap keeps a long exponent from overflowing int; a capped value is still far
            // outside the range tested below, so the general case decides.
            for (; e < length && isDigit(unitAt(text, e)); ++e)
                exponent = std::min(exponent * 10 + (unitAt(text, e) - u'0'), 100000);
            if (negative)
                exponent = -exponent;
            k = e;
        }
    }
    // For "1.25e3" the mantissa is 125 with 2 fraction digits, so the power is 3 - 2 = 1 and the
    // result 125 * 10 = 1250.
    const int power = exponent - fractionDigits;
    if (power < -22 || power > 22)
        return -1;
    const double m = double(mantissa);
    *value = power < 0 ? m / PowersOfTen[-power] : m * PowersOfTen[power];
    return k - i;
}

// Takes off the sign before either reader runs, which matters because from_chars refuses a leading
// "+". The out values are written only after every check has passed, so a caller's defaults
// survive a failure.
template <typename Text>
bool numericStart(Text text, double *value, qsizetype *end)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && isWhite(unitAt(text, i)))
        ++i;
    bool negative = false;
    if (i < length && (unitAt(text, i) == u'+' || unitAt(text, i) == u'-')) {
        negative = unitAt(text, i) == u'-';
        ++i;
    }
    if (i >= length)
        return false;

    double number = 0;
    qsizetype used = 0;
    const char16_t first = unitAt(text, i);
    if (isDigit(first) || first == u'.') {
        used = fastDecimal(text, i, &number);
        if (used < 0)
            used = slowDecimal(text, i, &number);
    } else if (i + 3 <= length && (i + 3 == length || !isWordCharacter(unitAt(text, i + 3)))) {
        // The test above demands a word boundary after three letters: "inf)" is an infinity, while
        // "info" is no number.
        const char16_t a = lower(first), b = lower(unitAt(text, i + 1)), c = lower(unitAt(text, i + 2));
        if (a == u'i' && b == u'n' && c == u'f')
            number = std::numeric_limits<double>::infinity();
        else if (a == u'n' && b == u'a' && c == u'n')
            number = std::numeric_limits<double>::quiet_NaN();
        else
            return false;
        used = 3;
    }
    // Reached with nothing used for a lone "." and for words that failed the boundary test.
    if (used == 0)
        return false;
    if (value)
        *value = negative ? -number : number;
    if (end)
        *end = i + used;
    return true;
}

} // namespace

bool zvq_numericStart(QStringView text, double *value, qsizetype *end)
{
    return numericStart(text, value, end);
}

bool zvq_numericStart(QLatin1StringView text, double *value, qsizetype *end)
{
    return numericStart(text, value, end);
}

// Relies on a failed read leaving the initial 0 untouched.
double zvq_numericStartOrZero(QStringView text)
{
    double value = 0;
    zvq_numericStart(text, &value);
    return value;
}

// Stops at the first character that is not a digit, so "2.9" gives 2 and "1e3" gives 1, unlike the
// readers above.
int zvq_integerStart(QStringView text, bool *found)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && isWhite(unitAt(text, i)))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype first = i;
    long long magnitude = 0;
    // One more than the largest int, so that "-2147483648" keeps its exact value; the positive
    // counterpart is clamped to 2147483647 at the end. Capping at each digit keeps the product
    // from overflowing.
    constexpr long long limit = 1LL << 31;
    for (; i < length && isDigit(unitAt(text, i)); ++i)
        magnitude = std::min(magnitude * 10 + (unitAt(text, i) - u'0'), limit);
    if (found)
        *found = i > first;
    const long long signedValue = negative ? -magnitude : magnitude;
    return int(std::clamp<long long>(signedValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int zvq_integerPart(double value)
{
    // NaN fails both comparisons below and would otherwise reach the undefined conversion.
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}
