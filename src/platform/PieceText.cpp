#include "platform/PieceText.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void PieceText::setPieces(const QList<QString> &pieces)
{
    m_pieces.clear();
    m_pieces.reserve(size_t(pieces.size()));
    for (const QString &piece : pieces) {
        // Empty pieces hold no position, so every position has exactly one piece.
        if (!piece.isEmpty())
            m_pieces.push_back({piece, QStringView(), 0});
    }
    for (Piece &piece : m_pieces)
        piece.text = piece.kept;
    rebuild();
}

void PieceText::setViews(const QList<QStringView> &views)
{
    m_pieces.clear();
    m_pieces.reserve(size_t(views.size()));
    for (QStringView view : views) {
        if (!view.isEmpty())
            m_pieces.push_back({QString(), view, 0});
    }
    rebuild();
}

void PieceText::clear()
{
    m_pieces.clear();
    rebuild();
}

void PieceText::rebuild()
{
    m_size = 0;
    for (Piece &piece : m_pieces) {
        piece.start = m_size;
        m_size += piece.text.size();
    }
    m_lineStarts.assign(1, 0);
    m_longest = 0;
    m_afterCR = false;
    m_appendable = false;
    indexFrom(0);
}

void PieceText::append(const QString &text)
{
    if (text.isEmpty())
        return;
    const qsizetype from = m_size;
    // Output arrives in many small parts: they grow one string of our own rather than adding a
    // piece each. A view of the caller's text is never written to.
    if (!m_pieces.empty() && !m_pieces.back().kept.isNull() && m_appendable) {
        Piece &last = m_pieces.back();
        last.kept += text;
        last.text = last.kept;
    } else {
        m_pieces.push_back({text, QStringView(), m_size});
        m_pieces.back().text = m_pieces.back().kept;
        m_appendable = true;
    }
    m_size += text.size();
    indexFrom(from);
}

void PieceText::indexFrom(qsizetype from)
{
    if (from >= m_size)
        return;
    auto newLine = [this](qsizetype start) {
        m_longest = std::max(m_longest, start - m_lineStarts.back());
        m_lineStarts.push_back(start);
    };
    for (size_t k = pieceOf(from); k < m_pieces.size(); ++k) {
        const Piece &piece = m_pieces[k];
        const char16_t *data = piece.text.utf16();
        const qsizetype length = piece.text.size();
        qsizetype i = std::max<qsizetype>(from - piece.start, 0);
        while (i < length) {
#if defined(__SSE2__)
            // Eight characters at a time: most of a results text is numbers and blanks.
            if (i + 8 <= length) {
                const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
                const __m128i breaks = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi16(chars, _mm_set1_epi16(0x0A)), _mm_cmpeq_epi16(chars, _mm_set1_epi16(0x0D))),
                    _mm_cmpeq_epi16(_mm_and_si128(chars, _mm_set1_epi16(short(0xFFFE))), _mm_set1_epi16(0x2028)));
                if (_mm_movemask_epi8(breaks) == 0) {
                    m_afterCR = false;
                    i += 8;
                    continue;
                }
            }
#endif
            const char16_t c = data[i];
            const qsizetype next = piece.start + i + 1;
            if (c == u'\n') {
                if (m_afterCR && m_lineStarts.back() == next - 1) {
                    // "\r\n" is one line end: the line after it starts past the line feed.
                    m_lineStarts.back() = next;
                    m_longest = std::max(m_longest, next - m_lineStarts[m_lineStarts.size() - 2]);
                } else {
                    newLine(next);
                }
                m_afterCR = false;
            } else if (c == u'\r') {
                newLine(next);
                m_afterCR = true;
            } else if (c == 0x2028 || c == 0x2029) {
                newLine(next);
                m_afterCR = false;
            } else {
                m_afterCR = false;
            }
            ++i;
        }
    }
}

size_t PieceText::pieceOf(qsizetype position) const
{
    if (m_pieces.empty())
        return 0;
    const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), position,
                                        [](qsizetype p, const Piece &piece) { return p < piece.start; });
    return after == m_pieces.begin() ? 0 : size_t(after - m_pieces.begin() - 1);
}

qsizetype PieceText::longestLine() const
{
    return std::max(m_longest, m_size - m_lineStarts.back());
}

qsizetype PieceText::lineEnd(qsizetype line) const
{
    if (line + 1 >= lineCount())
        return m_size;
    const qsizetype next = m_lineStarts[size_t(line + 1)];
    if (at(next - 1) == u'\n' && next - 2 >= lineStart(line) && at(next - 2) == u'\r')
        return next - 2;
    return next - 1;
}

qsizetype PieceText::lineOf(qsizetype position) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return std::max<qsizetype>(after - m_lineStarts.begin() - 1, 0);
}

QChar PieceText::at(qsizetype position) const
{
    if (position < 0 || position >= m_size)
        return QChar();
    const Piece &piece = m_pieces[pieceOf(position)];
    return piece.text[position - piece.start];
}

QString PieceText::text(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_size);
    to = std::clamp<qsizetype>(to, from, m_size);
    QString joined;
    if (from == to)
        return joined;
    joined.reserve(to - from);
    for (size_t k = pieceOf(from); k < m_pieces.size() && m_pieces[k].start < to; ++k) {
        const Piece &piece = m_pieces[k];
        const qsizetype start = std::max(from, piece.start);
        const qsizetype end = std::min(to, piece.start + piece.text.size());
        joined += piece.text.mid(start - piece.start, end - start);
    }
    return joined;
}

QStringView PieceText::lineView(qsizetype line, QString &scratch, qsizetype from, qsizetype to) const
{
    const qsizetype begin = lineStart(line);
    const qsizetype end = lineEnd(line);
    const qsizetype start = std::min(begin + std::max<qsizetype>(from, 0), end);
    const qsizetype stop = to < 0 ? end : std::clamp(begin + to, start, end);
    if (start >= stop)
        return {};
    const Piece &piece = m_pieces[pieceOf(start)];
    if (stop <= piece.start + piece.text.size())
        return piece.text.mid(start - piece.start, stop - start);
    scratch = text(start, stop);
    return scratch;
}

PieceText::Range PieceText::rangeOfLine(qsizetype n, bool *beyond) const
{
    // The empty line after a final line end is no line to go to.
    const bool endsWithBreak = lineCount() > 1 && m_lineStarts.back() == m_size;
    const qsizetype lines = m_size == 0 ? 0 : lineCount() - (endsWithBreak ? 1 : 0);
    const bool outside = n < 1 || n > lines;
    if (beyond)
        *beyond = outside;
    if (lines == 0)
        return {};
    const qsizetype line = outside ? lines - 1 : n - 1;
    return {lineStart(line), lineEnd(line) - lineStart(line)};
}

QString PieceText::lastLine() const
{
    qsizetype p = m_size - 1;
    while (p >= 0 && (at(p) == u'\n' || at(p) == u'\r'))
        --p;
    if (p < 0)
        return QStringLiteral("");
    const qsizetype line = lineOf(p);
    return text(lineStart(line), lineEnd(line));
}

qsizetype PieceText::find(const QString &needle, qsizetype from, bool backward, Qt::CaseSensitivity cs) const
{
    if (needle.isEmpty() || needle.size() > m_size)
        return -1;
    from = std::clamp<qsizetype>(from, 0, m_size);
    return backward ? findBackward(needle, from, cs) : findForward(needle, from, cs);
}

// A match lies in one piece or crosses the end of the piece it starts in. Matches that cross
// the end of piece k start after every match inside it, which gives the order of the search;
// they are looked for in a short window around that end.

qsizetype PieceText::findForward(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const
{
    const qsizetype n = needle.size();
    for (size_t k = pieceOf(from); k < m_pieces.size(); ++k) {
        const Piece &piece = m_pieces[k];
        const qsizetype local = std::max<qsizetype>(from - piece.start, 0);
        const qsizetype inside = piece.text.indexOf(needle, local, cs);
        if (inside >= 0)
            return piece.start + inside;
        const qsizetype end = piece.start + piece.text.size();
        const qsizetype low = std::max(from, end - n + 1);
        if (k + 1 < m_pieces.size() && low < end) {
            const QString window = text(low, std::min(m_size, end - 1 + n));
            const qsizetype crossing = window.indexOf(needle, 0, cs);
            if (crossing >= 0 && low + crossing < end)
                return low + crossing;
        }
    }
    return -1;
}

qsizetype PieceText::findBackward(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const
{
    const qsizetype n = needle.size();
    const qsizetype limit = from - 1; // the last start allowed
    if (limit < 0)
        return -1;
    for (qsizetype k = qsizetype(pieceOf(limit)); k >= 0; --k) {
        const Piece &piece = m_pieces[size_t(k)];
        const qsizetype end = piece.start + piece.text.size();
        const qsizetype low = std::max<qsizetype>(0, end - n + 1);
        const qsizetype high = std::min(end - 1, limit);
        if (size_t(k) + 1 < m_pieces.size() && low <= high) {
            const QString window = text(low, std::min(m_size, high + n));
            const qsizetype crossing = window.lastIndexOf(needle, high - low, cs);
            if (crossing >= 0)
                return low + crossing;
        }
        const qsizetype local = std::min(limit, end - 1) - piece.start;
        const qsizetype inside = local >= 0 ? piece.text.lastIndexOf(needle, local, cs) : -1;
        if (inside >= 0)
            return piece.start + inside;
    }
    return -1;
}
