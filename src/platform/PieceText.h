// A read-only text made of pieces laid one after the other, with an index of its lines, so that
// a view can show any line of a text of hundreds of megabytes without joining it into one
// string or laying it out. Pieces are shared strings (kept, never copied), views of text the
// caller keeps alive, or shared UTF-8 bytes, read in place while they are ASCII (as results
// texts are) and made a string only when they hold anything else; text can be appended at the
// end, and only the new text is indexed.
//
// Lines end at "\n", "\r", "\r\n", U+2028 and U+2029; positions count UTF-16 units over the
// whole text. A text that ends with a line end has an empty last line, as a text view shows.
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

class PieceText
{
public:
    /// A range of the text: its start and its length.
    struct Range
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    /// A piece given by its source: a shared string, or a part of shared UTF-8 bytes.
    struct Source
    {
        static Source ofText(const QString &text) { return {text, {}, 0, 0, false}; }
        /// `length` bytes from `from`; the bytes are kept shared and must be valid UTF-8.
        static Source ofUtf8(const QByteArray &bytes, qsizetype from, qsizetype length)
        {
            return {{}, bytes, from, length, true};
        }
        QString text;
        QByteArray utf8;
        qsizetype from;
        qsizetype length;
        bool isUtf8;
    };

    PieceText() = default;

    void setSources(const QList<Source> &sources);
    /// The text made of these strings, kept shared.
    void setPieces(const QList<QString> &pieces);
    /// The text made of these views; the caller keeps their text alive until the next change.
    void setViews(const QList<QStringView> &views);
    void clear();
    /// Appends text at the end; only the new text is indexed.
    void append(const QString &text);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    /// The lines a view shows: at least 1, the empty line after a final line end included.
    qsizetype lineCount() const { return qsizetype(m_lineStarts.size()); }
    qsizetype lineStart(qsizetype line) const { return m_lineStarts[size_t(line)]; }
    /// The end of a line's contents, before its line end.
    qsizetype lineEnd(qsizetype line) const;
    /// The line that holds a position (a line end belongs to the line it ends).
    qsizetype lineOf(qsizetype position) const;
    /// The longest line's length, line end included.
    qsizetype longestLine() const;

    QChar at(qsizetype position) const;
    /// The text of a range, clipped to the text.
    QString text(qsizetype from, qsizetype to) const;
    QString toString() const;
    /// The contents of a line from `from` to `to` (clipped to the line): a view of a piece when
    /// the part lies in one, else joined in `scratch`.
    QStringView lineView(qsizetype line, QString &scratch, qsizetype from = 0, qsizetype to = -1) const;

    /// Line n counted from 1, without its line end; out of range (or below 1) gives the last
    /// line with `beyond` set. An empty text gives the empty range at 0.
    Range rangeOfLine(qsizetype n, bool *beyond = nullptr) const;
    /// The last line that holds anything but line feeds and carriage returns; "" when none.
    QString lastLine() const;

    /// The first match of `needle` that starts at or after `from` (forward), or the last one
    /// that starts before `from` (backward); -1 when there is none.
    qsizetype find(const QString &needle, qsizetype from, bool backward = false,
                   Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

private:
    struct Piece
    {
        QString kept;      ///< the piece's own string; null for a view of the caller's text
        QStringView text;  ///< the piece unless it is ASCII bytes
        QByteArray bytes;  ///< the shared bytes of an ASCII piece
        QLatin1String ascii;
        bool isAscii = false;
        qsizetype start = 0; ///< its position in the whole text

        qsizetype size() const { return isAscii ? ascii.size() : text.size(); }
        QChar at(qsizetype i) const { return isAscii ? QChar(QLatin1Char(ascii[i])) : text[i]; }
        qsizetype indexOf(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const;
        qsizetype lastIndexOf(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const;
    };
    /// Places and indexes the pieces from the first.
    void rebuild();
    /// Indexes the lines of piece k from its offset `from` on. Bytes that turn out not to be
    /// ASCII make the piece a string first.
    void indexPiece(size_t k, qsizetype from);
    /// The scan of indexPiece; false when a byte piece holds a byte that is not ASCII.
    template <typename Char>
    bool scan(const Char *data, qsizetype length, qsizetype start, qsizetype from);
    void newLine(qsizetype start);
    /// The piece that holds a position (the last piece for the end).
    size_t pieceOf(qsizetype position) const;
    qsizetype findForward(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const;
    qsizetype findBackward(const QString &needle, qsizetype from, Qt::CaseSensitivity cs) const;

    std::vector<Piece> m_pieces;
    std::vector<qsizetype> m_lineStarts{0};
    qsizetype m_size = 0;
    qsizetype m_longest = 0;
    /// The last character indexed was a carriage return, whose line feed may come next.
    bool m_afterCR = false;
    /// The last piece is one that appending made, so more text may grow it.
    bool m_appendable = false;
};
