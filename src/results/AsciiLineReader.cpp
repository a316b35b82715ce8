/*
 * Splits a device's bytes into lines through one buffer whose unread part lies between m_start and
 * m_end. nextLine() scans that part and calls fill() when it runs out; fill() moves the unread
 * bytes to the front, so offsets into the buffer have to be taken anew after it. Fields then walks
 * over a line without copying it.
 */
#include "results/AsciiLineReader.h"

#include <QIODevice>

#include <charconv>
#include <cstring>

namespace {

constexpr qsizetype kBlock = 1 << 16;

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

AsciiLineReader::AsciiLineReader(QIODevice &device)
    : m_device(device)
{
    m_buffer.resize(kBlock);
}

bool AsciiLineReader::fill()
{
    if (m_eof || m_failed)
        return false;
    // Keep the unread bytes at the front; a line longer than the buffer makes it grow.
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_start, size_t(m_end - m_start));
        m_end -= m_start;
        m_start = 0;
    }
    // Still full after the move means that one unfinished line takes all of it.
    if (m_end == m_buffer.size())
        m_buffer.resize(2 * m_buffer.size());
    const qint64 got = m_device.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (got < 0) {
        m_failed = true;
        m_error = m_device.errorString();
        return false;
    }
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    m_read += got;
    return true;
}

bool AsciiLineReader::nextLine(QByteArrayView &line)
{
    qsizetype scanned = m_start;
    for (;;) {
        const char *data = m_buffer.constData();
        qsizetype p = scanned;
        while (p < m_end && !isLineEnd(data[p]))
            ++p;
        if (p < m_end) {
            // A CR at the very end of what was read may be the first half of CR LF.
            if (data[p] == '\r' && p + 1 == m_end && !m_eof) {
                // Kept relative to m_start, because fill() may move the bytes and reallocate the
                // buffer. At the end of the device the next pass sees m_eof and takes the lone CR
                // as a line end.
                const qsizetype offset = p - m_start;
                fill();
                scanned = m_start + offset;
                if (m_failed)
                    return false;
                continue;
            }
            line = QByteArrayView(m_buffer.constData() + m_start, p - m_start);
            m_start = p + (data[p] == '\r' && p + 1 < m_end && data[p + 1] == '\n' ? 2 : 1);
            return true;
        }
        const qsizetype offset = p - m_start;
        if (!fill()) {
            // Text left at the end of the device is a last line without a line end.
            if (m_failed || m_start == m_end)
                return false;
            line = QByteArrayView(m_buffer.constData() + m_start, m_end - m_start);
            m_start = m_end;
            return true;
        }
        scanned = m_start + offset;
    }
}

// May refill the buffer, which overwrites the bytes of a line view taken earlier.
bool AsciiLineReader::atEnd()
{
    while (m_start == m_end && !m_eof && !m_failed)
        fill();
    return m_start == m_end;
}

QByteArrayView AsciiLineReader::Fields::nextField()
{
    const qsizetype length = m_line.size();
    while (m_at < length && isBlank(m_line[m_at]))
        ++m_at;
    const qsizetype start = m_at;
    while (m_at < length && !isBlank(m_line[m_at]))
        ++m_at;
    return m_line.sliced(start, m_at - start);
}

template <class Number>
bool AsciiLineReader::Fields::readNumber(Number *value)
{
    const QByteArrayView field = nextField();
    const char *first = field.data();
    const char *last = first + field.size();
    // std::from_chars accepts a minus sign but no plus sign.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, *value);
    // "12abc" gives 12; an empty field or a number out of range gives false.
    return error == std::errc() && end != first;
}

bool AsciiLineReader::Fields::readInt(qint64 *value)
{
    return readNumber(value);
}

bool AsciiLineReader::Fields::readDouble(double *value)
{
    return readNumber(value);
}
