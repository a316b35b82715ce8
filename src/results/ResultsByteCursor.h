// One forward pass over the lines of a results table held as bytes, and the numeric fields of
// the current line: the same lines and numbers as ResultsTableCursor reads from the decoded text,
// read straight from the bytes of the file. Tables of millions of rows are parsed this way, in
// slices on several threads.
#pragma once

#include <QByteArrayView>

class ResultsByteCursor
{
public:
    /// Lines end at LF, CR and CR LF; in UTF-8 bytes also at U+2028 and U+2029 (a Latin-1 side
    /// file has no such characters).
    ResultsByteCursor(QByteArrayView bytes, bool utf8);

    /// Moves to the next line; false when no line is left (a line end at the very end of the
    /// bytes starts no further line).
    bool nextLine();
    QByteArrayView line() const { return m_line; }
    /// Where the line after the current one starts (the length when there is none).
    qsizetype position() const { return m_next; }
    /// Whether the current line holds nothing but blanks and tabs.
    bool lineIsBlank() const;

    /// The next blank- or tab-separated field of the current line as a number; false when the
    /// line has no further field or the field is not one whole number.
    bool readDouble(double *value);
    /// The same for an integer field within the 32-bit range.
    bool readInt(int *value);

    /// The start of the first line that begins at or after `from` (the length when none does).
    static qsizetype lineStartFrom(QByteArrayView bytes, qsizetype from, bool utf8);

private:
    /// The length of the line end at `at`, 0 when no line ends there.
    static int lineEndAt(QByteArrayView bytes, qsizetype at, bool utf8);

    QByteArrayView m_bytes;
    bool m_utf8 = true;
    qsizetype m_next = 0;
    QByteArrayView m_line;
    qsizetype m_field = 0;
};
