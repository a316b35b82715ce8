/*
 * Walks a text in two nested steps: nextLine cuts out the next line as a view, and readDouble and
 * readInt then consume its fields from left to right. Nothing is copied, so the characters behind
 * the view must outlive the cursor. nextLine has to succeed before fields are read, and it
 * restarts the field position.
 */
#include "results/ResultsTableCursor.h"

#include "language/NumericStart.h"

#include <climits>
#include <cmath>

namespace {

bool isLineBreak(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

bool isBlank(char16_t u)
{
    return u == u' ' || u == u'\t';
}

} // namespace

ResultsTableCursor::ResultsTableCursor(QStringView text, qsizetype from)
    : m_text(text)
    , m_next(from)
{
}

bool ResultsTableCursor::nextLine()
{
    const qsizetype length = m_text.size();
    if (m_next >= length)
        return false;
    const char16_t *units = reinterpret_cast<const char16_t *>(m_text.utf16());
    qsizetype end = m_next;
    while (end < length && !isLineBreak(units[end]))
        ++end;
    m_line = m_text.mid(m_next, end - m_next);
    m_field = 0;
    // CR LF counts as one line end: for "a\r\nb" the next line starts at 3, so no empty line
    // appears between.
    if (end < length)
        end += units[end] == u'\r' && end + 1 < length && units[end + 1] == u'\n' ? 2 : 1;
    m_next = end;
    return true;
}

bool ResultsTableCursor::lineIsBlank() const
{
    for (const QChar c : m_line) {
        if (!isBlank(c.unicode()))
            return false;
    }
    return true;
}

bool ResultsTableCursor::readDouble(double *value)
{
    const qsizetype length = m_line.size();
    while (m_field < length && isBlank(m_line[m_field].unicode()))
        ++m_field;
    if (m_field >= length)
        return false;
    qsizetype used = 0;
    double number = 0.0;
    if (!zvq_numericStart(m_line.mid(m_field), &number, &used))
        return false;
    const qsizetype end = m_field + used;
    // "12abc" or "1.5.2" is no number, even though it starts with one.
    if (end < length && !isBlank(m_line[end].unicode()))
        return false;
    // The position moves past the field only on success; a rejected field stays current.
    m_field = end;
    *value = number;
    return true;
}

bool ResultsTableCursor::readInt(int *value)
{
    double number = 0.0;
    // NaN fails the trunc comparison and infinities fail the range test, so the cast below is
    // always defined.
    if (!readDouble(&number) || number != std::trunc(number) || number < double(INT_MIN) || number > double(INT_MAX))
        return false;
    *value = int(number);
    return true;
}
