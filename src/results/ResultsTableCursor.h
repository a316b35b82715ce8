// One forward pass over the lines of a results table and the numeric fields of the current line.
// Tables hold up to millions of rows, so the cursor never goes back to count lines from the start
// and reads numbers straight from the text, without copies.
#pragma once

#include <QStringView>

class ResultsTableCursor
{
public:
    /// Lines end at LF, CR, CR LF, U+2028 and U+2029, as everywhere in the system.
    explicit ResultsTableCursor(QStringView text, qsizetype from = 0);

    /// Moves to the next line; false when no line is left (a line end at the very end of the
    /// text starts no further line).
    bool nextLine();
    /// The current line without its line end.
    QStringView line() const { return m_line; }
    /// Where the line after the current one starts (the length when there is none).
    qsizetype position() const { return m_next; }
    /// Whether the current line holds nothing but blanks and tabs.
    bool lineIsBlank() const;

    /// The next blank- or tab-separated field of the current line as a number; false when the
    /// line has no further field or the field is not one whole number.
    bool readDouble(double *value);
    /// The same for an integer field within the 32-bit range.
    bool readInt(int *value);

private:
    QStringView m_text;
    qsizetype m_next = 0;
    QStringView m_line;
    qsizetype m_field = 0;
};
