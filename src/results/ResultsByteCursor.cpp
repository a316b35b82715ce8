#include "results/ResultsByteCursor.h"

#include "language/NumericStart.h"

#include <QLatin1StringView>

#include <climits>
#include <cmath>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

ResultsByteCursor::ResultsByteCursor(QByteArrayView bytes, bool utf8)
    : m_bytes(bytes)
    , m_utf8(utf8)
{
}

int ResultsByteCursor::lineEndAt(QByteArrayView bytes, qsizetype at, bool utf8)
{
    const char c = bytes[at];
    if (c == '\n')
        return 1;
    if (c == '\r')
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    // U+2028 and U+2029: E2 80 A8 and E2 80 A9.
    if (utf8 && c == '\xE2' && at + 2 < bytes.size() && bytes[at + 1] == '\x80'
        && (bytes[at + 2] == '\xA8' || bytes[at + 2] == '\xA9'))
        return 3;
    return 0;
}

qsizetype ResultsByteCursor::lineStartFrom(QByteArrayView bytes, qsizetype from, bool utf8)
{
    const qsizetype length = bytes.size();
    if (from <= 0)
        return 0;
    // `from` starts a line when a line end finishes right before it; the LF of a CR LF pair
    // belongs to the line end that starts at the CR.
    qsizetype at = from - 1;
    if (bytes[at] == '\r' && from < length && bytes[from] == '\n')
        at = from;
    for (; at < length; ++at) {
        if (const int n = lineEndAt(bytes, at, utf8))
            return at + n;
    }
    return length;
}

bool ResultsByteCursor::nextLine()
{
    const qsizetype length = m_bytes.size();
    if (m_next >= length)
        return false;
    const char *bytes = m_bytes.data();
    qsizetype end = m_next;
    int breakLength = 0;
    for (; end < length; ++end) {
        const char c = bytes[end];
        // Most bytes are no line end: one comparison each for them.
        if (static_cast<unsigned char>(c) > '\r' && c != '\xE2')
            continue;
        if ((breakLength = lineEndAt(m_bytes, end, m_utf8)) != 0)
            break;
    }
    m_line = m_bytes.sliced(m_next, end - m_next);
    m_field = 0;
    m_next = end + breakLength;
    return true;
}

bool ResultsByteCursor::lineIsBlank() const
{
    for (const char c : m_line) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

bool ResultsByteCursor::readDouble(double *value)
{
    const qsizetype length = m_line.size();
    while (m_field < length && isBlank(m_line[m_field]))
        ++m_field;
    if (m_field >= length)
        return false;
    qsizetype used = 0;
    double number = 0.0;
    // Every character a number holds is ASCII, so the bytes read as Latin-1 give the same
    // number as the decoded text.
    const QByteArrayView field = m_line.sliced(m_field);
    if (!zvq_numericStart(QLatin1StringView(field.data(), field.size()), &number, &used))
        return false;
    const qsizetype end = m_field + used;
    // "12abc" or "1.5.2" is no number, even though it starts with one.
    if (end < length && !isBlank(m_line[end]))
        return false;
    m_field = end;
    *value = number;
    return true;
}

bool ResultsByteCursor::readInt(int *value)
{
    // Most integer fields are a few digits: read those here. Anything else (a fraction, an
    // exponent, many digits) takes the general road, which gives the same value for these.
    const qsizetype length = m_line.size();
    qsizetype i = m_field;
    while (i < length && isBlank(m_line[i]))
        ++i;
    qsizetype k = i;
    const bool negative = k < length && m_line[k] == '-';
    if (k < length && (m_line[k] == '-' || m_line[k] == '+'))
        ++k;
    int number = 0;
    const qsizetype digitsStart = k;
    while (k < length && k - digitsStart < 9 && m_line[k] >= '0' && m_line[k] <= '9')
        number = number * 10 + (m_line[k++] - '0');
    if (k > digitsStart && (k == length || isBlank(m_line[k]))) {
        m_field = k;
        *value = negative ? -number : number;
        return true;
    }
    double real = 0.0;
    if (!readDouble(&real) || real != std::trunc(real) || real < double(INT_MIN) || real > double(INT_MAX))
        return false;
    *value = int(real);
    return true;
}
