/*
 * Reads, writes and calculates with time spans held as whole day counts. Parsing splits a text
 * into signs, terms and range words and sums each part; adding and subtracting instead reduce both
 * spans to a lower and an upper bound, work on those and build a new span from the result.
 * Formatting also stores its text in the span and its parts. The default style is shared by the
 * whole process.
 */
#include "dates/TimeSpan.h"

#include "dates/MacRomanText.h"

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <cstdio>

namespace {

// A minus sign or a term takes two slots and a range word one, so at most nine terms fit. As every
// word takes at least one slot, an array of this size holds them all.
constexpr int kMaxSlots = 18;
constexpr double kDaysPerYear = 365.2425;
// Twelve of these make exactly one year: 12 * 30.436875 = 365.2425.
constexpr double kDaysPerMonth = 30.436875;
// Counts beyond this are cut to it, so that no sum of terms can overflow.
constexpr qint64 kLargestCount = 1000000000000LL;

// Atomic, so that one thread may set the style while another formats.
std::atomic<int> gDefaultStyle{1};

// To also stands for "AND" and the two dashes, From also for "BET"; the words mean the same once
// read.
enum class WordKind { Minus, Term, To, From };

struct SpanWord
{
    WordKind kind;
    // Set only for a Term; the other kinds leave it 0.
    qint64 days = 0;
};

// Answers 1 so that a caller can store the message and leave with the failure code in one
// statement.
int fail(TimeSpan &span, const QString &message)
{
    span.message = message;
    return 1;
}

QString message(const char *text) { return QCoreApplication::translate("TimeSpan", text); }

// Counting parentheses as separators lets written negative spans be read back: "-(1y 35d)" gives a
// minus sign and two terms, -(365 + 35) = -400.
bool endsWord(char c)
{
    switch (c) {
    case ' ': case '\t': case '\n': case '\r': case '(': case ')': case ',': case '.': case '/':
        return true;
    default:
        return false;
    }
}

// The day count of the words of one part, or a message.
int partDays(const SpanWord *words, int count, qint64 &days, TimeSpan &span)
{
    bool negative = false;
    bool anyTerm = false;
    days = 0;
    for (int i = 0; i < count; ++i) {
        switch (words[i].kind) {
        case WordKind::Minus:
            if (negative)
                return fail(span, message("A time has more than one negative sign."));
            negative = true;
            break;
        case WordKind::Term:
            days += words[i].days;
            anyTerm = true;
            break;
        default:
            // A range word left inside a part ends here, as the second "FROM" does in "FROM 2y
            // FROM 3y".
            return fail(span, message("A time part does not specify days, years, or months."));
        }
    }
    if (!anyTerm)
        return fail(span, message("A time part does not specify days, years, or months."));
    // The sign covers the whole part wherever it stands: "3y -2m" is -(1095 + 60) = -1155 days,
    // not 1095 - 60.
    if (negative)
        days = -days;
    return 0;
}

bool isOpenBelow(qint64 bound) { return bound <= -OpenTimeSpanBound; }
bool isOpenAbove(qint64 bound) { return bound >= OpenTimeSpanBound; }

std::optional<TimeSpan> spanOfBounds(qint64 lower, bool lowerOpen, qint64 upper, bool upperOpen)
{
    // A span has a single range code and so cannot be open at both ends.
    if (lowerOpen && upperOpen)
        return std::nullopt;
    TimeSpan result;
    // Open bounds are put back to the exact limit because the sums have moved them: "TO 5d" plus
    // "5d" gives a lower bound of -9999995, which MakeTimeSpan would take for an ordinary count.
    MakeTimeSpan(result, lowerOpen ? -OpenTimeSpanBound : lower, upperOpen ? OpenTimeSpanBound : upper);
    return result;
}

} // namespace

// Clears the old parts, code and message first, but not the text of the last formatting. When the
// second part fails, the first is already stored, so callers must go by the answer and not by
// whether a part is present.
int ParseTimeSpan(TimeSpan &span, QByteArrayView text)
{
    span.rangeCode = 0;
    span.first.reset();
    span.second.reset();
    span.message.clear();

    std::array<SpanWord, kMaxSlots> words;
    int count = 0;
    int usedSlots = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (endsWord(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !endsWord(text[end]))
            ++end;
        const QByteArrayView whole = text.sliced(i, end - i);
        i = end;

        QByteArrayView word = whole;
        // Three are enough: at most two minus signs and then one term or range word.
        SpanWord parsed[3];
        int parsedCount = 0;
        int parsedSlots = 0;
        // Each leading "-" is a minus sign of its own ("--5y" has two and is refused later).
        while (word.startsWith('-')) {
            if (parsedCount == 2)
                return fail(span, message("A time has more than one negative sign."));
            parsed[parsedCount++] = {WordKind::Minus};
            parsedSlots += 2;
            word = word.sliced(1);
        }
        if (!word.isEmpty()) {
            qsizetype digits = 0;
            qint64 value = 0;
            while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') {
                // Capped at every digit, so a number of any length stays in range.
                value = qMin(kLargestCount, value * 10 + (word[digits] - '0'));
                ++digits;
            }
            // A unit counts only as the single last character after the digits and in lower case,
            // so "5D" and "5dd" are refused.
            const char unit = digits + 1 == word.size() ? word[digits] : 0;
            if (digits > 0 && (unit == 'd' || unit == 'm' || unit == 'y')) {
                // Each term is cut to whole days by itself: "4m" is 121 days, but "1m 1m 1m 1m" is
                // 120.
                const qint64 termDays = unit == 'd' ? value
                    : unit == 'm' ? qint64(double(value) * kDaysPerMonth) : qint64(double(value) * kDaysPerYear);
                parsed[parsedCount++] = {WordKind::Term, termDays};
                parsedSlots += 2;
            } else if (SameDateWord(word, "AND") || SameDateWord(word, "TO") || word == "\xD0" || word == "\xD1") {
                // A dash counts only as a word of its own, with separators around it; "2y" and
                // "3y" joined by one form a single word that is refused.
                parsed[parsedCount++] = {WordKind::To};
                parsedSlots += 1;
            } else if (SameDateWord(word, "BET") || SameDateWord(word, "FROM")) {
                parsed[parsedCount++] = {WordKind::From};
                parsedSlots += 1;
            } else if (digits == word.size()) {
                return fail(span, message("The time span number '%1' not followed by 'y', 'm', or 'd'.")
                                      .arg(FromMacRoman(whole)));
            } else {
                return fail(span, message("The time span part '%1' is not allowed in times.")
                                      .arg(FromMacRoman(whole)));
            }
        }
        // Must come before the copying below, as it is what keeps `count` inside the array.
        if (usedSlots + parsedSlots > kMaxSlots)
            return fail(span, message("The complete time span has too many parts."));
        usedSlots += parsedSlots;
        for (int k = 0; k < parsedCount; ++k)
            words[count++] = parsed[k];
    }
    // Also reached for a text made only of separators, such as "()".
    if (count == 0)
        return fail(span, message("The time is empty."));

    int start = 0;
    // Only the very first word can make the span open. "FROM 2y TO 3y" keeps the FROM code along
    // with two parts, so readers of the span must look at `second` before the code.
    if (words[0].kind == WordKind::To || words[0].kind == WordKind::From) {
        span.rangeCode = qint16(words[0].kind == WordKind::To ? TimeSpanToCode : TimeSpanFromCode);
        start = 1;
    }
    int splitAt = -1;
    for (int k = start; k < count; ++k) {
        // The last range word splits the text; an earlier one stays in the first part, where
        // partDays refuses it, as in "1y TO 2y TO 3y".
        if (words[k].kind == WordKind::To)
            splitAt = k;
    }
    if (span.rangeCode == TimeSpanToCode && splitAt >= 0)
        return fail(span, message("The time words are inconsistent."));

    qint64 firstDays = 0;
    const int firstEnd = splitAt >= 0 ? splitAt : count;
    if (partDays(words.data() + start, firstEnd - start, firstDays, span))
        return 1;
    span.first = TimeSpanPart{firstDays, {}};
    if (splitAt >= 0) {
        qint64 secondDays = 0;
        if (partDays(words.data() + splitAt + 1, count - splitAt - 1, secondDays, span))
            return 1;
        span.second = TimeSpanPart{secondDays, {}};
        // Keeps the smaller count first, which TimeSpanBounds relies on. Equal counts stay two
        // parts here, while MakeTimeSpan joins them into one.
        if (secondDays < firstDays)
            std::swap(span.first, span.second);
    }
    return 0;
}

void MakeTimeSpan(TimeSpan &span, qint64 firstDays, qint64 secondDays)
{
    const qint64 lo = qMin(firstDays, secondDays);
    const qint64 hi = qMax(firstDays, secondDays);
    span.rangeCode = 0;
    span.second.reset();
    span.message.clear();
    // Equality is tested before openness, so two equal counts beyond a limit still give one plain
    // part. After that the lower end wins if both are beyond their limits, which is why
    // spanOfBounds refuses that case beforehand.
    if (lo == hi) {
        span.first = TimeSpanPart{lo, {}};
    } else if (lo < -(OpenTimeSpanBound - 1)) {
        span.first = TimeSpanPart{hi, {}};
        span.rangeCode = TimeSpanToCode;
    } else if (hi >= OpenTimeSpanBound) {
        span.first = TimeSpanPart{lo, {}};
        span.rangeCode = TimeSpanFromCode;
    } else {
        span.first = TimeSpanPart{lo, {}};
        span.second = TimeSpanPart{hi, {}};
    }
}

// Works on the magnitude and adds the sign at the end. The years and months are cut exactly as the
// parser cuts them, so styles 1 to 4 read back to the same count. 365 days are still short of a
// year and give "0y 11m 31d" in style 2: 365 - 334 = 31.
QByteArray TimeSpanPartToText(TimeSpanPart &part, int style)
{
    const int s = style == 0 ? gDefaultStyle.load() : style;
    const bool negative = part.days < 0;
    const qint64 n = negative ? -part.days : part.days;
    const qint64 years = qint64(double(n) / kDaysPerYear);
    const qint64 afterYears = n - qint64(double(years) * kDaysPerYear);
    const qint64 allMonths = qint64(double(n) / kDaysPerMonth);
    // Three 64-bit numbers of up to 19 digits with their units need 63 bytes including the end
    // mark.
    char body[96];
    switch (s) {
    case 1:
        std::snprintf(body, sizeof body, "%lldd", static_cast<long long>(n));
        break;
    case 2: {
        const qint64 months = qint64(double(afterYears) / kDaysPerMonth);
        const qint64 days = afterYears - qint64(double(months) * kDaysPerMonth);
        std::snprintf(body, sizeof body, "%lldy %lldm %lldd", static_cast<long long>(years),
                      static_cast<long long>(months), static_cast<long long>(days));
        break;
    }
    case 3:
        std::snprintf(body, sizeof body, "%lldy %lldd", static_cast<long long>(years),
                      static_cast<long long>(afterYears));
        break;
    case 4:
        std::snprintf(body, sizeof body, "%lldm %lldd", static_cast<long long>(allMonths),
                      static_cast<long long>(n - qint64(double(allMonths) * kDaysPerMonth)));
        break;
    case 5:
        // Without a unit this text is not accepted by ParseTimeSpan; it also skips the parentheses
        // and puts the minus sign directly before the number.
        std::snprintf(body, sizeof body, "%lld", static_cast<long long>(n));
        part.text = QByteArray(negative ? "-" : "") + body;
        return part.text;
    default:
        // An unlisted style is no error for the caller: this text is stored and returned like any
        // other.
        part.text = "unknown time format";
        return part.text;
    }
    part.text = negative ? QByteArray("-(") + body + ')' : QByteArray(body);
    return part.text;
}

// With two parts the range code is ignored, so "FROM 2y TO 3y" comes out as "730d TO 1095d" in
// style 1. A span without a first part gives an empty text.
QByteArray TimeSpanToText(TimeSpan &span, int style)
{
    QByteArray text;
    if (span.first) {
        if (!span.second && span.rangeCode == TimeSpanFromCode)
            text = "FROM ";
        else if (!span.second && span.rangeCode == TimeSpanToCode)
            text = "TO ";
        text += TimeSpanPartToText(*span.first, style);
        if (span.second)
            text += " TO " + TimeSpanPartToText(*span.second, style);
    }
    span.text = text;
    return text;
}

std::pair<qint64, qint64> TimeSpanBounds(const TimeSpan &span)
{
    // An unset span gives the same bounds as a span of zero days.
    if (!span.first)
        return {0, 0};
    const qint64 days = span.first->days;
    if (span.second)
        return {days, span.second->days};
    if (span.rangeCode == TimeSpanToCode)
        return {-OpenTimeSpanBound, days};
    if (span.rangeCode == TimeSpanFromCode)
        return {days, OpenTimeSpanBound};
    return {days, days};
}

// "FROM 10d" plus "5d" gives "FROM 15d": the lower bounds add up, and the open upper bound stays
// open whatever is added.
std::optional<TimeSpan> AddTimeSpans(const TimeSpan &a, const TimeSpan &b)
{
    const auto [aLower, aUpper] = TimeSpanBounds(a);
    const auto [bLower, bUpper] = TimeSpanBounds(b);
    return spanOfBounds(aLower + bLower, isOpenBelow(aLower) || isOpenBelow(bLower),
                        aUpper + bUpper, isOpenAbove(aUpper) || isOpenAbove(bUpper));
}

// The bounds of b are crossed, because the smallest difference takes away the most: "2d TO 5d"
// less "1d TO 3d" is -1 to 4 days. For the same reason "10d" less "FROM 3d" is open below and
// gives "TO 7d".
std::optional<TimeSpan> SubtractTimeSpans(const TimeSpan &a, const TimeSpan &b)
{
    const auto [aLower, aUpper] = TimeSpanBounds(a);
    const auto [bLower, bUpper] = TimeSpanBounds(b);
    return spanOfBounds(aLower - bUpper, isOpenBelow(aLower) || isOpenAbove(bUpper),
                        aUpper - bLower, isOpenAbove(aUpper) || isOpenBelow(bLower));
}

// Changing the sign reverses the order, so 2 to 3 becomes -3 to -2 after the swap, and "FROM 10d"
// becomes "TO -10d". Stored texts stay as they were until the next formatting.
void NegateTimeSpan(TimeSpan &span)
{
    if (!span.first)
        return;
    span.first->days = -span.first->days;
    if (span.second) {
        span.second->days = -span.second->days;
        std::swap(span.first, span.second);
    } else if (span.rangeCode == TimeSpanToCode) {
        span.rangeCode = TimeSpanFromCode;
    } else if (span.rangeCode == TimeSpanFromCode) {
        span.rangeCode = TimeSpanToCode;
    }
}

// Takes effect at the next formatting with style 0; texts already stored in spans do not change.
void SetTimeSpanStyle(int style) { gDefaultStyle = style; }
int TimeSpanStyle() { return gDefaultStyle; }
