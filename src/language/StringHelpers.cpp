/*
 * Writes doubles as text of up to eight significant digits, and cuts command text into words,
 * arguments, lines and path parts. Number text comes from zvq_formatDouble, which takes special
 * values first, then small integers, then the quick digit routine, and falls back to
 * std::to_chars. The white-space scans hand back plain positions: a forward search that finds
 * nothing gives the length and a backward one gives -1, so word functions can chain them and slice
 * with the results. Argument splitting and comment removal share one quote-aware scanner, and the
 * line functions share one idea of where lines end.
 */
#include "language/StringHelpers.h"

#include "language/EightDigitRounding.h"
#include "language/NumericStart.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// ---- numbers and white space

namespace {

using namespace EightDigitRounding;

/// The digits as a whole number, for writing them.
bool eightDigits(double a, std::uint32_t *mantissa, int *exponent)
{
    // The mantissa is not written when the rounding routine declines, so the result must be
    // checked before it is used.
    double digits = 0;
    if (!EightDigitRounding::eightDigits(a, &digits, exponent))
        return false;
    *mantissa = std::uint32_t(digits);
    return true;
}

/// "00" to "99": numbers are written two digits at a time.
constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

/// The eight digits of a number below 10^8, leading zeros included.
inline void eightDigitChars(std::uint32_t value, char *out)
{
    // 12345678 splits into 1234 and 5678, then into the pairs 12, 34, 56 and 78, each indexing two
    // characters of the table. A value of 10^8 or more would index past the last pair.
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, DigitPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, DigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, DigitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, DigitPairs + 2 * (low % 100), 2);
}

/// Writes eight digits with exponent e the way "%.8g" does: fixed notation for exponents from
/// -4 to 7, else d.ddddddde+XX, trailing zeros (and a bare point) removed.
int writeEightDigits(bool negative, std::uint32_t mantissa, int e, char *out)
{
    char digits[8];
    eightDigitChars(mantissa, digits);
    int significant = 8;
    // One digit always stays, so 10000000 ends with a single significant digit.
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;
    int n = 0;
    if (negative)
        out[n++] = '-';
    // Digits 12345678 with e = 10 give 1.2345678e+10; with one significant digit the point is left
    // out, as in 1e+10.
    if (e < -4 || e >= 8) {
        out[n++] = digits[0];
        if (significant > 1) {
            out[n++] = '.';
            for (int k = 1; k < significant; ++k)
                out[n++] = digits[k];
        }
        out[n++] = 'e';
        out[n++] = e < 0 ? '-' : '+';
        const int magnitude = e < 0 ? -e : e;
        // The exponent has at least two digits and a third only from 100 up: e+05, e+12, e+120.
        if (magnitude >= 100)
            out[n++] = char('0' + magnitude / 100);
        out[n++] = char('0' + magnitude / 10 % 10);
        out[n++] = char('0' + magnitude % 10);
    } else if (e < 0) {
        out[n++] = '0';
        out[n++] = '.';
        // For e = -3 and digits 12 this adds two zeros after the point, giving 0.0012.
        for (int k = -1; k > e; --k)
            out[n++] = '0';
        for (int k = 0; k < significant; ++k)
            out[n++] = digits[k];
    } else {
        // The whole part takes e + 1 digits, trimmed zeros included: digits 12000000 with e = 3
        // print as 1200, though only two digits count as significant.
        for (int k = 0; k <= e; ++k)
            out[n++] = digits[k];
        if (significant > e + 1) {
            out[n++] = '.';
            for (int k = e + 1; k < significant; ++k)
                out[n++] = digits[k];
        }
    }
    return n;
}

/// The digits of a small integer, as "%.8g" writes them.
int writeInteger(double a, char (&buffer)[32])
{
    // The caller must have checked that the number is a small integer; the sign is taken off first
    // because the digit writer is unsigned.
    std::int64_t value = std::int64_t(a);
    int n = 0;
    if (value < 0) {
        buffer[n++] = '-';
        value = -value;
    }
    // (below 10^8: a small integer has at most eight digits)
    char digits[8];
    eightDigitChars(std::uint32_t(value), digits);
    int first = 0;
    // Stopping at index 7 keeps one digit whatever the value. 1234 is laid out as 00001234, so
    // first becomes 4 and four characters are copied.
    while (first < 7 && digits[first] == '0')
        ++first;
    std::memcpy(buffer + n, digits + first, size_t(8 - first));
    return n + 8 - first;
}

/// The texts of the numbers that have no digits to round.
int writeSpecial(double number, char (&buffer)[32])
{
    // printf would print "-nan" for a negative not-a-number and follows the C locale the
    // application sets from the environment; what is written here does neither.
    const char *text = std::isnan(number) ? "nan"
        : std::isinf(number)              ? (number < 0 ? "-inf" : "inf")
        : std::signbit(number)            ? "-0"
                                          : "0";
    const int length = int(std::char_traits<char>::length(text));
    // No terminating zero is written, here or by the other writers; the returned length is the
    // only mark of the end.
    std::copy_n(text, length, buffer);
    return length;
}

int writeGeneral(double number, char (&buffer)[32])
{
    // The longest text, such as -1.2345678e-300, has 15 characters, so the buffer cannot run out
    // and the error code needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 8);
    return int(result.ptr - buffer);
}

} // namespace

zvq_RoundedDouble zvq_roundDouble(double number)
{
    // The digits step must come first: it stores the number and the pending flag that the
    // read-back step works from.
    zvq_RoundedDouble rounded = zvq_roundDigits(number);
    zvq_completeReadBack(rounded);
    return rounded;
}

zvq_RoundedDouble zvq_roundDigits(double number)
{
    zvq_RoundedDouble rounded;
    rounded.number = number;
    rounded.readBack = number;
    if (std::isnan(number)) {
        // Any not-a-number reads back as the one plain quiet NaN, whatever its sign or payload;
        // the number field keeps the one passed in.
        rounded.readBack = std::numeric_limits<double>::quiet_NaN();
        return rounded;
    }
    // Infinities, zeros and small integers are their own read-back, so only other numbers leave
    // work for zvq_completeReadBack.
    rounded.readBackPending = !(std::isinf(number) || number == 0 || smallInteger(number));
    return rounded;
}

void zvq_completeReadBack(zvq_RoundedDouble &rounded)
{
    if (!rounded.readBackPending)
        return;
    // Clearing the flag makes a second call do nothing, so callers may complete a value without
    // knowing whether it was done before.
    rounded.readBackPending = false;
    rounded.readBack = zvq_roundedAsText(rounded.number);
}

int zvq_formatRounded(const zvq_RoundedDouble &rounded, char (&buffer)[32])
{
    // The text is made from the original number, not the read-back, so it can be written while the
    // read-back is still pending.
    return zvq_formatDouble(rounded.number, buffer);
}

int zvq_formatDouble(double number, char (&buffer)[32])
{
    // Zero has to be caught before the integer path, which would lose the sign of -0; NaN and
    // infinity cannot be converted to an integer at all.
    if (!std::isfinite(number) || number == 0)
        return writeSpecial(number, buffer);
    if (smallInteger(number))
        return writeInteger(number, buffer);
    std::uint32_t mantissa = 0;
    int exponent = 0;
    // The digits come from the absolute value, so the sign travels separately.
    if (eightDigits(std::fabs(number), &mantissa, &exponent))
        return writeEightDigits(number < 0, mantissa, exponent, buffer);
    // Reached only when the quick routine declines to give the digits.
    return writeGeneral(number, buffer);
}

double zvq_roundedAsText(double number)
{
    // These values would come back from their text unchanged, so formatting and parsing are
    // skipped. Others may move: 1.23456789 is written as 1.2345679 and that is the number
    // returned.
    if (!std::isfinite(number) || number == 0 || smallInteger(number))
        return number;
    double readBack = 0;
    if (quickReadBack(number, &readBack))
        return readBack;
    // Rare: read the text back as any other number text is read.
    char buffer[32];
    const int length = zvq_formatDouble(number, buffer);
    // Set again because the quick attempt was handed this variable and may have written to it.
    readBack = number;
    if (!zvq_numericStart(QLatin1StringView(buffer, length), &readBack))
        readBack = number;
    return readBack;
}

QString zvq_DbleToString(double number)
{
    char buffer[32];
    const int length = zvq_formatDouble(number, buffer);
    return QString::fromLatin1(buffer, length);
}

void zvq_setDouble(QString &target, double number)
{
    char buffer[32];
    zvq_setLatin1(target, buffer, zvq_formatDouble(number, buffer));
}

void zvq_setRounded(QString &target, const zvq_RoundedDouble &rounded)
{
    char buffer[32];
    zvq_setLatin1(target, buffer, zvq_formatRounded(rounded, buffer));
}

void zvq_setLatin1(QString &target, const char *buffer, int length)
{
    // Resizing comes before data() because it may move the storage. data() then detaches a shared
    // string, so other copies of the target keep their text.
    target.resize(length);
    QChar *out = target.data();
    for (int i = 0; i < length; ++i)
        out[i] = QLatin1Char(buffer[i]);
}

QString zvq_removeWhiteTail(const QString &text)
{
    const int last = zvq_lastNotWhite(text);
    // Empty or entirely white text comes back as it is, not shortened to nothing.
    if (last < 0)
        return text;
    return text.left(last + 1);
}

int zvq_firstNotWhite(QStringView text)
{
    return zvq_notWhiteFrom(text, 0);
}

int zvq_notWhiteFrom(QStringView text, int i)
{
    const int length = int(text.size());
    // A start at or past the end is returned as given, so the result of one scan can be passed
    // straight to the next; a negative start counts as 0.
    if (i >= length)
        return i;
    for (i = std::max(i, 0); i < length; ++i) {
        if (!zvq_isWhite(text[i]))
            return i;
    }
    return length;
}

int zvq_whiteFrom(QStringView text, int i)
{
    const int length = int(text.size());
    if (i >= length)
        return i;
    for (i = std::max(i, 0); i < length; ++i) {
        if (zvq_isWhite(text[i]))
            return i;
    }
    return length;
}

bool zvq_isAllWhite(QStringView text)
{
    // Empty text counts as all white.
    return zvq_firstNotWhite(text) >= int(text.size());
}

int zvq_lastNotWhite(QStringView text)
{
    return zvq_notWhiteBefore(text, int(text.size()) - 1);
}

int zvq_notWhiteBefore(QStringView text, int i)
{
    // A negative start, such as the -1 of an earlier failed search, passes through unchanged; one
    // beyond the end is pulled back to the last character.
    if (i < 0)
        return i;
    for (i = std::min(i, int(text.size()) - 1); i >= 0; --i) {
        if (!zvq_isWhite(text[i]))
            return i;
    }
    return -1;
}

int zvq_whiteBefore(QStringView text, int i)
{
    if (i < 0)
        return i;
    for (i = std::min(i, int(text.size()) - 1); i >= 0; --i) {
        if (zvq_isWhite(text[i]))
            return i;
    }
    return -1;
}

TextRange zvq_notWhiteRange(QStringView text)
{
    const int first = zvq_firstNotWhite(text);
    if (first >= int(text.size()))
        return {TextRange::NotFound, 0};
    // For two blanks, "ab" and a blank, first is 2 and last is 3, which gives length 2.
    return {first, zvq_lastNotWhite(text) - first + 1};
}

// ---- words

QString zvq_getFirstWord(QStringView text)
{
    const int start = zvq_firstNotWhite(text);
    // In all-white text both scans stop at the length, so the slice is empty.
    return text.mid(start, zvq_whiteFrom(text, start) - start).toString();
}

QString zvq_getLastWord(QStringView text)
{
    const int end = zvq_lastNotWhite(text);
    if (end < 0)
        return QStringLiteral("");
    // With a single word there is no white before it, and the -1 makes the slice begin at 0. For
    // "ab cd", end is 4 and before is 2, so two characters are taken from 3.
    const int before = zvq_whiteBefore(text, end);
    return text.mid(before + 1, end - before).toString();
}

QString zvq_deleteFirstWord(QStringView text)
{
    // Read from the inside out: skip leading white, then the first word, then the white after it.
    // White at the end of the text is kept.
    const int second = zvq_notWhiteFrom(text, zvq_whiteFrom(text, zvq_firstNotWhite(text)));
    if (second >= int(text.size()))
        return QStringLiteral("");
    return text.mid(second).toString();
}

QString zvq_deleteLastWord(QStringView text)
{
    const int lastEnd = zvq_lastNotWhite(text);
    // Each step needs the one before it to have found something. "one two" gives 6, 3 and 2, so
    // the first three characters remain; a single word stops at the second step and leaves an
    // empty text.
    const int before = lastEnd < 0 ? -1 : zvq_whiteBefore(text, lastEnd);
    const int previousEnd = before < 0 ? -1 : zvq_notWhiteBefore(text, before);
    if (previousEnd < 0)
        return QStringLiteral("");
    return text.left(previousEnd + 1).toString();
}

// ---- arguments and comments

int zvq_notSpaceFrom(QStringView text, int i, QChar *c)
{
    const int length = int(text.size());
    for (i = std::max(i, 0); i < length; ++i) {
        // Only blanks are skipped; a tab stops the scan. When nothing else follows, the character
        // handed back is a blank.
        if (text[i] != u' ') {
            if (c)
                *c = text[i];
            return i;
        }
    }
    if (c)
        *c = u' ';
    return i;
}

namespace {

/// The first character at or after `from` outside quoted stretches for which `wanted` holds, or
/// the length. A double quote opens a stretch only the next double quote closes, a single
/// quote one only the next single quote closes.
template <typename Wanted>
int firstOutsideQuotes(QStringView text, int from, Wanted wanted)
{
    const int length = int(text.size());
    // A null character means no stretch is open. While one is open the other kind of quote is
    // plain text, and a quote that is never closed hides everything up to the end.
    QChar openQuote;
    for (int i = std::max(from, 0); i < length; ++i) {
        const QChar ch = text[i];
        if (!openQuote.isNull()) {
            if (ch == openQuote)
                openQuote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            // Quotes are tested before the wanted characters, so a quote can never itself be found
            // as a separator.
            openQuote = ch;
        } else if (wanted(ch)) {
            return i;
        }
    }
    return length;
}

} // namespace

int zvq_argSeparatorFrom_onChar_delims(QStringView text, int i, QChar *c, QStringView delims)
{
    const int at = firstOutsideQuotes(text, i, [&](QChar ch) { return delims.contains(ch); });
    // When no separator is found the position is the length and the character handed back is a
    // question mark.
    if (c)
        *c = at < text.size() ? text[at] : QChar(u'?');
    return at;
}

int zvq_argSeparatorFrom_onChar(QStringView text, int i, QChar *c)
{
    return zvq_argSeparatorFrom_onChar_delims(text, i, c, u" \t,");
}

QString zvq_unquote(QStringView text)
{
    const TextRange range = zvq_notWhiteRange(text);
    if (range.location == TextRange::NotFound)
        return QStringLiteral("");
    QStringView inner = text.mid(range.location, range.length);
    // Nested pairs come off one after another, so "'a'" becomes a. The size test keeps a lone
    // quote from being taken as both ends. White inside the quotes stays, since trimming was done
    // before.
    while (inner.size() >= 2 && (inner.front() == u'"' || inner.front() == u'\'') && inner.back() == inner.front())
        inner = inner.mid(1, inner.size() - 2);
    return inner.toString();
}

QStringList zvq_notWhiteArgsWithDelims(QStringView text, QStringView delims)
{
    QStringList args;
    const int length = int(text.size());
    int i = 0;
    while (i < length) {
        QChar c;
        // Blanks before an argument are dropped, and blanks at the end of the text do not produce
        // an empty one.
        i = zvq_notSpaceFrom(text, i, &c);
        if (i >= length)
            break;
        QChar separator;
        const int end = zvq_argSeparatorFrom_onChar_delims(text, i, &separator, delims);
        // Two separators in a row give an empty argument: "a,,b" yields a, an empty text and b. A
        // single separator at the very end adds nothing, because the loop stops there.
        args << zvq_unquote(text.mid(i, end - i));
        i = end + 1;
        // "a , b" separates once: a blank followed by another separator counts as one.
        if (separator == u' ') {
            const int next = zvq_notSpaceFrom(text, i, &c);
            if (next < length && delims.contains(c))
                i = next + 1;
        }
    }
    return args;
}

QStringList zvq_notWhiteArgs(QStringView text)
{
    return zvq_notWhiteArgsWithDelims(text, u" \t,");
}

QString zvq_makeArg(const QString &text)
{
    const bool blank = text.contains(u' ');
    const bool doubleQuote = text.contains(u'"');
    if (!doubleQuote)
        return blank ? u'"' + text + u'"' : text;
    // Text holding double quotes is quoted even without blanks. If it holds both kinds, no quote
    // can enclose it unchanged, so its double quotes become single ones: a"b'c turns into "a'b'c".
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    QString swapped = text;
    swapped.replace(u'"', u'\'');
    return u'"' + swapped + u'"';
}

QString zvq_deleteComment(const QString &text)
{
    // An exclamation mark inside quotes does not start a comment; without one outside quotes the
    // whole text is kept.
    return text.left(firstOutsideQuotes(text, 0, [](QChar ch) { return ch == u'!'; }));
}

QString zvq_replaceOccurrencesOfString(const QString &text, const QString &find, const QString &with)
{
    // Qt's replace would insert the new text around every character if given an empty search text.
    if (find.isEmpty())
        return text;
    QString result = text;
    return result.replace(find, with, Qt::CaseSensitive);
}

// ---- lines and paths

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

/// The end of the contents of the line that starts at `start`.
int contentsEnd(QStringView text, int start)
{
    const int length = int(text.size());
    while (start < length && !isLineBreak(text[start]))
        ++start;
    return start;
}

/// The start of the line after the one whose contents end at `end`.
int nextLineStart(QStringView text, int end)
{
    const int length = int(text.size());
    if (end >= length)
        return length;
    // CR LF is stepped over as one line end, so in "a", CR, LF, "b" the next line starts at 3, not
    // 2.
    if (text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n')
        return end + 2;
    return end + 1;
}

/// The start of the line that holds location `at` (a line end belongs to the line it ends).
int lineStartHolding(QStringView text, int at)
{
    at = std::clamp(at, 0, int(text.size()));
    while (at > 0) {
        const QChar previous = text[at - 1];
        // The CR of a CR LF pair is not a line end by itself: its LF is.
        const bool ends = isLineBreak(previous) && !(previous == u'\r' && at < text.size() && text[at] == u'\n');
        if (ends)
            break;
        --at;
    }
    return at;
}

/// The start of the n-th line after the one holding `from`; -1 when the text ends first.
int nthLineStart(QStringView text, int n, int from)
{
    int start = lineStartHolding(text, from);
    // With n = 0 the result is the line holding the start location itself.
    for (int k = 0; k < n && start < text.size(); ++k)
        start = nextLineStart(text, contentsEnd(text, start));
    return start >= text.size() ? -1 : start;
}

} // namespace

QStringList zvq_linesToArray(QStringView text)
{
    QStringList lines;
    int start = 0;
    // Blank lines in the middle become empty entries, but a line end closing the text adds none.
    while (start < text.size()) {
        const int end = contentsEnd(text, start);
        lines << text.mid(start, end - start).toString();
        start = nextLineStart(text, end);
    }
    return lines;
}

QString zvq_getFirstLine(QStringView text, bool *more)
{
    const int end = contentsEnd(text, 0);
    if (more)
        *more = nextLineStart(text, end) < text.size();
    return text.left(end).toString();
}

bool zvq_isOneLine(QStringView text)
{
    // One line end after the contents is allowed, and empty text also counts as one line.
    return nextLineStart(text, contentsEnd(text, 0)) >= text.size();
}

QString getLine(QStringView text, int n, int from, int *next)
{
    const int start = nthLineStart(text, n, from);
    if (start < 0) {
        if (next)
            *next = int(text.size());
        return QStringLiteral("");
    }
    const int end = contentsEnd(text, start);
    // Passing this location back as `from` with n = 0 reads the following line, so a caller can
    // walk a text without counting from its start.
    if (next)
        *next = nextLineStart(text, end);
    return text.mid(start, end - start).toString();
}

int getLineIndex(QStringView text, int n, int from)
{
    const int start = nthLineStart(text, n, from);
    // A line beyond the end is given as the length, not -1, so the result is always a valid
    // slicing position.
    return start < 0 ? int(text.size()) : start;
}

QString getLastLine(QStringView text)
{
    int last = int(text.size()) - 1;
    // All closing line ends are skipped, so blank lines at the bottom are not taken for the last
    // line: "a", LF, "b", LF, LF gives b.
    while (last >= 0 && (text[last] == u'\n' || text[last] == u'\r'))
        --last;
    if (last < 0)
        return QStringLiteral("");
    const int start = lineStartHolding(text, last);
    return text.mid(start, contentsEnd(text, start) - start).toString();
}

int findLineWith(QStringView text, QStringView find, int from)
{
    if (find.isEmpty() || from >= text.size())
        return TextRange::NotFound;
    // The result is where the match begins, which can be in the middle of a line.
    const qsizetype at = text.indexOf(find, std::max(from, 0));
    return at < 0 ? TextRange::NotFound : int(at);
}

TextRange rangeOfLine(QStringView text, int n, bool *last)
{
    TextRange range;
    bool beyond = true;
    int start = 0;
    // Lines count from 1 here, while getLine counts from 0.
    for (int line = 1; start < text.size(); ++line) {
        const int end = contentsEnd(text, start);
        // Stored before the test, so asking for a line beyond the end leaves the range of the
        // final line, with `last` true. Finding the line sets `last` to false even when it is the
        // final one.
        range = {start, end - start};
        if (line == n) {
            beyond = false;
            break;
        }
        start = nextLineStart(text, end);
    }
    if (last)
        *last = beyond;
    return range;
}

QString zvq_pathWithoutExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // Without a slash this is -1, so the comparison below is with 0: "a.txt" loses its extension
    // and ".txt" stays whole.
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot before the last "/" belongs to a folder's name; one that starts the file name marks
    // a hidden file, not an extension.
    return dot > slash + 1 ? path.left(dot) : path;
}

QString zvq_macPathToUnix(const QString &text)
{
    if (!text.contains(u':'))
        return text;
    QStringList parts = text.split(u':');
    // A leading colon marks a relative path: ":Folder:file" becomes Folder/file, while
    // "Disk:Folder:file" becomes /Volumes/Disk/Folder/file.
    if (parts.first().isEmpty()) {
        parts.removeFirst();
        return parts.join(u'/');
    }
    return QStringLiteral("/Volumes/") + parts.join(u'/');
}
