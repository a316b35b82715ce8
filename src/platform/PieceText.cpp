/*
 * Holds a text as a row of pieces and records where every line starts, so that lines and positions
 * are found by binary search. The set methods replace the pieces and call rebuild, which places
 * each piece and has indexPiece and scan read it; append indexes only the new tail. The line
 * starts, the longest length and the carriage return flag carry over from piece to piece, so
 * pieces must be indexed in order. Reads and searches start at pieceOf and join text where a range
 * crosses pieces.
 */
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
        if (!piece.isEmpty()) {
            m_pieces.emplace_back();
            m_pieces.back().kept = piece;
            // The view points into the characters `kept` shares, not into the Piece, so it
            // survives the vector moving the piece but must be taken again when `kept` changes.
            m_pieces.back().text = m_pieces.back().kept;
        }
    }
    rebuild();
}

void PieceText::setViews(const QList<QStringView> &views)
{
    m_pieces.clear();
    m_pieces.reserve(size_t(views.size()));
    for (QStringView view : views) {
        if (!view.isEmpty()) {
            m_pieces.emplace_back();
            m_pieces.back().text = view;
        }
    }
    rebuild();
}

void PieceText::setSources(const QList<Source> &sources)
{
    m_pieces.clear();
    m_pieces.reserve(size_t(sources.size()));
    for (const Source &source : sources) {
        if (!source.isUtf8) {
            if (!source.text.isEmpty()) {
                m_pieces.emplace_back();
                m_pieces.back().kept = source.text;
                m_pieces.back().text = m_pieces.back().kept;
            }
            continue;
        }
        if (source.length <= 0)
            continue;
        // Read as ASCII until the index finds otherwise.
        m_pieces.emplace_back();
        Piece &piece = m_pieces.back();
        piece.bytes = source.utf8;
        // `ascii` points into the buffer that `bytes` keeps alive; constData() reads it without
        // detaching, which could copy it.
        piece.ascii = QLatin1String(piece.bytes.constData() + source.from, source.length);
        piece.isAscii = true;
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
    // Even an empty text has one line at 0, so m_lineStarts.back() can be read without a check.
    m_lineStarts.assign(1, 0);
    m_longest = 0;
    m_afterCR = false;
    // Pieces set from outside are not grown; the next append starts a piece of its own.
    m_appendable = false;
    for (size_t k = 0; k < m_pieces.size(); ++k) {
        m_pieces[k].start = m_size;
        indexPiece(k, 0);
        // The size is added after indexing because indexPiece may turn bytes into a string with
        // fewer units: a two-byte UTF-8 character can be one UTF-16 unit, and counting bytes would
        // shift every later piece.
        m_size += m_pieces[k].size();
    }
}

void PieceText::append(const QString &text)
{
    if (text.isEmpty())
        return;
    // Output arrives in many small parts: they grow one string of our own rather than adding a
    // piece each. A view of the caller's text is never written to.
    qsizetype from = 0;
    if (!m_pieces.empty() && m_appendable) {
        Piece &last = m_pieces.back();
        from = last.kept.size();
        last.kept += text;
        // Growing the string may move its characters, so the old view must not be kept.
        last.text = last.kept;
    } else {
        m_pieces.emplace_back();
        m_pieces.back().kept = text;
        m_pieces.back().text = m_pieces.back().kept;
        m_pieces.back().start = m_size;
        m_appendable = true;
    }
    m_size += text.size();
    // m_afterCR still describes the character before the new text, so "a\r" followed by an
    // appended "\n" gives one line end, not two.
    indexPiece(m_pieces.size() - 1, from);
}

void PieceText::newLine(qsizetype start)
{
    // This is the length of the line just ended, its line end included.
    m_longest = std::max(m_longest, start - m_lineStarts.back());
    m_lineStarts.push_back(start);
}

void PieceText::indexPiece(size_t k, qsizetype from)
{
    Piece &piece = m_pieces[k];
    if (!piece.isAscii) {
        scan(piece.text.utf16(), piece.text.size(), piece.start, from);
        return;
    }
    // The state is saved because the ASCII scan writes to the index as it goes and may fail
    // halfway; these values take it back to where the piece began.
    const size_t lines = m_lineStarts.size();
    const qsizetype lastStart = m_lineStarts.back(); // a line feed may move it past itself
    const qsizetype longest = m_longest;
    const bool afterCR = m_afterCR;
    if (scan(piece.ascii.data(), piece.ascii.size(), piece.start, from))
        return;
    // Not ASCII: positions count UTF-16 units, so the piece becomes a string and is indexed
    // again from its start.
    m_lineStarts.resize(lines);
    m_lineStarts.back() = lastStart;
    m_longest = longest;
    m_afterCR = afterCR;
    // The conversion must come before `bytes` is released, since `ascii` points into that buffer.
    piece.kept = QString::fromUtf8(piece.ascii.data(), piece.ascii.size());
    piece.text = piece.kept;
    piece.bytes = QByteArray();
    piece.ascii = QLatin1String();
    piece.isAscii = false;
    // The scan can restart at 0 because append grows only string pieces, so a byte piece is
    // indexed from its start.
    scan(piece.text.utf16(), piece.text.size(), piece.start, 0);
}

// Records the position after each line end as the start of the next line. On a byte of 0x80 or
// more it returns false with the index partly changed, which indexPiece undoes; for UTF-16 text it
// returns true.
template <typename Char>
bool PieceText::scan(const Char *data, qsizetype length, qsizetype start, qsizetype from)
{
    constexpr bool bytes = sizeof(Char) == 1;
    qsizetype i = from;
    while (i < length) {
#if defined(__SSE2__)
        // A block at a time: most of a results text is numbers and blanks.
        constexpr qsizetype block = 16 / sizeof(Char);
        if (i + block <= length) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            int breaks;
            if constexpr (bytes) {
                // The mask gathers the top bit of each byte, which is set just for values from
                // 0x80 up.
                if (_mm_movemask_epi8(chars) != 0)
                    return false;
                breaks = _mm_movemask_epi8(
                    _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8(0x0A)), _mm_cmpeq_epi8(chars, _mm_set1_epi8(0x0D))));
            } else {
                // Clearing the lowest bit turns 0x2029 into 0x2028, so one comparison finds both
                // separators.
                breaks = _mm_movemask_epi8(_mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi16(chars, _mm_set1_epi16(0x0A)), _mm_cmpeq_epi16(chars, _mm_set1_epi16(0x0D))),
                    _mm_cmpeq_epi16(_mm_and_si128(chars, _mm_set1_epi16(short(0xFFFE))), _mm_set1_epi16(0x2028))));
            }
            // A block without line ends, 16 bytes or 8 UTF-16 units, is skipped whole. Otherwise
            // the code below takes one character and the block test is tried again from the next.
            if (breaks == 0) {
                m_afterCR = false;
                i += block;
                continue;
            }
        }
#endif
        const char16_t c = bytes ? char16_t(static_cast<unsigned char>(data[i])) : char16_t(data[i]);
        if (bytes && c >= 0x80)
            return false;
        const qsizetype next = start + i + 1;
        if (c == u'\n') {
            // In "a\r\nb" the carriage return at 1 records a start at 2; the line feed at 2 has
            // next = 3, finds that start and moves it to 3.
            if (m_afterCR && m_lineStarts.back() == next - 1) {
                // "\r\n" is one line end: the line after it starts past the line feed.
                m_lineStarts.back() = next;
                // newLine measured this line up to the carriage return only, so it is measured
                // again with the line feed: 3 instead of 2 for "a\r\n".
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
    return true;
}

size_t PieceText::pieceOf(qsizetype position) const
{
    if (m_pieces.empty())
        return 0;
    // Takes the piece before the first one that starts after the position: with starts 0, 5 and 9,
    // position 5 gives piece 1 and position 8 does too.
    const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), position,
                                        [](qsizetype p, const Piece &piece) { return p < piece.start; });
    return after == m_pieces.begin() ? 0 : size_t(after - m_pieces.begin() - 1);
}

qsizetype PieceText::longestLine() const
{
    // The last line has no next start to close it, so m_longest does not cover it yet.
    return std::max(m_longest, m_size - m_lineStarts.back());
}

qsizetype PieceText::lineEnd(qsizetype line) const
{
    if (line + 1 >= lineCount())
        return m_size;
    const qsizetype next = m_lineStarts[size_t(line + 1)];
    // at() works on whole-text positions, so the pair is recognized even when its two characters
    // lie in different pieces.
    if (at(next - 1) == u'\n' && next - 2 >= lineStart(line) && at(next - 2) == u'\r')
        return next - 2;
    return next - 1;
}

qsizetype PieceText::lineOf(qsizetype position) const
{
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return std::max<qsizetype>(after - m_lineStarts.begin() - 1, 0);
}

qsizetype PieceText::Piece::indexOf(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const
{
    return isAscii ? ascii.indexOf(needle, from, cs) : text.indexOf(needle, from, cs);
}

qsizetype PieceText::Piece::lastIndexOf(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const
{
    return isAscii ? ascii.lastIndexOf(needle, from, cs) : text.lastIndexOf(needle, from, cs);
}

QChar PieceText::at(qsizetype position) const
{
    // Positions outside the text give a null character, which matches no line end.
    if (position < 0 || position >= m_size)
        return QChar();
    const Piece &piece = m_pieces[pieceOf(position)];
    return piece.at(position - piece.start);
}

// `kept` is null for views and ASCII bytes, so those are copied into a new string by text().
QString PieceText::toString() const
{
    // A text of one string of its own (a run's output, appended piece by piece) is that string,
    // shared: the output of a large run is saved from it without a copy of a hundred megabytes.
    if (m_pieces.size() == 1 && m_size > 0 && !m_pieces.front().kept.isNull())
        return m_pieces.front().kept;
    return text(0, m_size);
}

QString PieceText::text(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_size);
    // Clamping `to` from `from` upward makes a reversed range empty.
    to = std::clamp<qsizetype>(to, from, m_size);
    QString joined;
    if (from == to)
        return joined;
    joined.reserve(to - from);
    // Each turn adds the overlap of the range with one piece: for "abc" and "def", the range 2 to
    // 5 takes "c" and then "de".
    for (size_t k = pieceOf(from); k < m_pieces.size() && m_pieces[k].start < to; ++k) {
        const Piece &piece = m_pieces[k];
        const qsizetype start = std::max(from, piece.start);
        const qsizetype end = std::min(to, piece.start + piece.size());
        if (piece.isAscii)
            joined += piece.ascii.mid(start - piece.start, end - start);
        else
            joined += piece.text.mid(start - piece.start, end - start);
    }
    return joined;
}

// The line must be below lineCount(), as lineStart does not check it. The view lasts no longer
// than the piece or `scratch` behind it, so a change of the text or another use of `scratch` can
// end it.
QStringView PieceText::lineView(qsizetype line, QString &scratch, qsizetype from, qsizetype to) const
{
    const qsizetype begin = lineStart(line);
    const qsizetype end = lineEnd(line);
    const qsizetype start = std::min(begin + std::max<qsizetype>(from, 0), end);
    const qsizetype stop = to < 0 ? end : std::clamp(begin + to, start, end);
    if (start >= stop)
        return {};
    const Piece &piece = m_pieces[pieceOf(start)];
    // ASCII bytes have no UTF-16 characters to point at, so they go through `scratch` even when
    // the part lies in one piece.
    if (!piece.isAscii && stop <= piece.start + piece.size())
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
        // In pieces after the first, `from` lies before the piece and the search begins at its
        // start.
        const qsizetype local = std::max<qsizetype>(from - piece.start, 0);
        const qsizetype inside = piece.indexOf(needle, local, cs);
        if (inside >= 0)
            return piece.start + inside;
        const qsizetype end = piece.start + piece.size();
        // A crossing match starts in the last n - 1 positions of the piece: with end 10 and n 4,
        // at 7 to 9. The window runs to 13, just enough for a match starting at 9. A needle of one
        // character cannot cross, and `low` then equals `end`.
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
        const qsizetype end = piece.start + piece.size();
        const qsizetype low = std::max<qsizetype>(0, end - n + 1);
        const qsizetype high = std::min(end - 1, limit);
        // The border is tried before the inside because matches there start later. With end 10, n
        // 4 and limit 8, `low` is 7 and `high` 8, so the window covers 7 to 12 and its last
        // allowed start is 1.
        if (size_t(k) + 1 < m_pieces.size() && low <= high) {
            const QString window = text(low, std::min(m_size, high + n));
            const qsizetype crossing = window.lastIndexOf(needle, high - low, cs);
            if (crossing >= 0)
                return low + crossing;
        }
        // In the piece holding `limit` the search begins there; in earlier pieces it begins at
        // their last character.
        const qsizetype local = std::min(limit, end - 1) - piece.start;
        const qsizetype inside = local >= 0 ? piece.lastIndexOf(needle, local, cs) : -1;
        if (inside >= 0)
            return piece.start + inside;
    }
    return -1;
}
