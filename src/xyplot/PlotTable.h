// One data table of a table text, split into rows and cells without copying: every cell is a
// span of the shared UTF-8 bytes, so a table of millions of rows costs two flat arrays. Splitting
// a whole text into its tables (blank lines between them, the {{x,y},...} list form) and reading
// a cell as a number, a percentage or a date live here too.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

class PlotTable
{
public:
    /// A table with no rows over the bytes of `text` (shared, not copied).
    explicit PlotTable(QByteArray text = QByteArray());

    /// The tables of a text in text order; tables without a data row are dropped. A text whose
    /// cells cannot be held gives no table and the reason in `error`.
    static std::vector<PlotTable> splitTables(const QByteArray &text, QString *error = nullptr);
    /// One table of every line of a text that is not blank (the table blocks of a plot file);
    /// an empty table, with the reason in `error`, when its cells cannot be held.
    static PlotTable wholeTable(const QByteArray &text, QString *error = nullptr);
    /// The list form: line ends and backslashes removed, "{" removed, "," a blank, "}" a line
    /// end, "*10^" an exponent.
    static QByteArray listFormToTable(QByteArrayView text);

    /// The largest text a table can be read from (cells are 32-bit spans).
    static constexpr qsizetype maximumSize = 0xFFFFFFFF;
    /// The longest line: a cell's length keeps its top bit for cells of unescaped quotes.
    static constexpr qsizetype maximumLine = 0x7FFFFFFF;
    /// The most cells a table may hold: what this machine's memory holds of them as an import
    /// needs them, and never more than 32-bit indexes count.
    static qint64 cellLimit();
    /// Sets the cell limit (tests; 0 goes back to the machine's).
    static void setCellLimit(qint64 cells);
    /// The message of a table over the cell limit.
    static QString tooManyCellsMessage();
    /// The message of a table whose cells ran out of memory.
    static QString outOfMemoryMessage();

    /// A text as one cell that reads back as it is: quoted when it holds a blank, a tab, a
    /// comma or a quote, a double quote inside double quotes doubled; line ends become blanks.
    static QString quoteCell(const QString &text);

    /// A bar label as the first cell of a data row, quoted as quoteCell does: "WzLabel:" comes
    /// before the table's first label, so that the table reads as labels even when that one
    /// looks like a number, and before a label the reader would refuse ("#...") or shorten
    /// ("WzLabel:...").
    static QString labelCell(const QString &label, bool first);

    /// Splits a line (a view into this table's bytes) into cells and appends it as a row; false,
    /// leaving the row unfinished, when the table would hold more than `maxCells` cells.
    bool addRow(qsizetype begin, qsizetype end, std::size_t maxCells = SIZE_MAX);
    /// Appends a row of texts of its own (rows built by a caller, as tests and edits do).
    void addRow(const QStringList &cells);

    /// The number of rows.
    int rowCount() const { return int(m_rowStart.size()) - 1; }
    /// The number of cells of a row.
    int cellCount(int row) const { return int(m_rowStart[row + 1] - m_rowStart[row]); }
    /// The index of a row's first cell among all cells (of rowCount(): the number of cells).
    std::size_t firstCell(int row) const { return m_rowStart[row]; }
    /// One cell by its index among all cells.
    QByteArrayView cellAt(std::size_t index) const
    {
        const Cell &c = m_cells[index];
        const char *base = (c.length & kUnescaped) ? m_unescaped.constData() : m_text.constData();
        return QByteArrayView(base + c.begin, c.length & ~kUnescaped);
    }
    /// One cell's bytes; empty past the row's end.
    QByteArrayView cell(int row, int index) const
    {
        if (index >= cellCount(row))
            return {};
        return cellAt(m_rowStart[row] + index);
    }
    /// One cell as text.
    QString cellText(int row, int index) const { return QString::fromUtf8(cell(row, index)); }
    /// The leading rows that are command rows.
    int commandRows() const { return m_commandRows; }
    /// Sets the number of leading command rows.
    void setCommandRows(int rows) { m_commandRows = rows; }

    /// The cells of the first data row split at its tabs alone, so that a header row of names
    /// may hold blanks and commas; empty unless that row was read from a line holding a tab.
    QStringList firstDataRowAtTabs() const;

    /// A cell as a number: a number (white space before it allowed), a number followed by one
    /// "%" (the number itself), or a date as a decimal year. False for anything else.
    static bool scanCell(QByteArrayView cell, double *value);

private:
    /// Calls `line(begin, end)` for each line; lines end at a line feed, a carriage return, or both.
    template <class OnLine>
    static void forEachLine(const QByteArray &text, OnLine line);

    struct Line
    {
        std::uint32_t begin;
        std::uint32_t end;
    };
    /// A table of the given lines of `text`, split on every core when there are many; false
    /// when its cells pass the cell limit.
    static bool fromLines(const QByteArray &text, const std::vector<Line> &lines, int commandRows, PlotTable *table);
    /// Splits lines [from, to) into this table's rows; false once the cells counted in
    /// `counted` (shared by the pieces of one table) pass `limit`.
    bool splitLines(const std::vector<Line> &lines, std::size_t from, std::size_t to, qint64 limit,
                    std::atomic<qint64> *counted);
    /// Gives back the room reserved beyond the cells read.
    void trim();

    /// The length bit of a cell whose bytes are in m_unescaped.
    static constexpr std::uint32_t kUnescaped = 0x80000000u;
    struct Cell
    {
        std::uint32_t begin;
        std::uint32_t length;
    };
    QByteArray m_text;
    /// The cells whose doubled quotes were made single, one after another.
    QByteArray m_unescaped;
    std::vector<Cell> m_cells;
    /// Index of each row's first cell, and one past the last row.
    std::vector<std::uint32_t> m_rowStart{0};
    int m_commandRows = 0;
    /// The line the first data row was read from; empty when none was.
    Line m_firstDataLine{0, 0};
};
