// One data table of a table text, split into rows and cells without copying: every cell is a
// span of the shared UTF-8 bytes, so a table of millions of rows costs two flat arrays. Splitting
// a whole text into its tables (blank lines between them, the {{x,y},...} list form) and reading
// a cell as a number, a percentage or a date live here too.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

class PlotTable
{
public:
    /// A table with no rows over the bytes of `text` (shared, not copied).
    explicit PlotTable(QByteArray text = QByteArray());

    /// The tables of a text in text order; tables without a data row are dropped.
    static std::vector<PlotTable> splitTables(const QByteArray &text);
    /// One table of every line of a text that is not blank (the table blocks of a plot file).
    static PlotTable wholeTable(const QByteArray &text);
    /// The list form: line ends and backslashes removed, "{" removed, "," a blank, "}" a line
    /// end, "*10^" an exponent.
    static QByteArray listFormToTable(QByteArrayView text);

    /// The largest text a table can be read from (cells are 32-bit spans).
    static constexpr qsizetype maximumSize = 0xFFFFFFFF;
    /// Splits a line (a view into this table's bytes) into cells and appends it as a row.
    void addRow(qsizetype begin, qsizetype end);
    /// Appends a row of texts of its own (rows built by a caller, as tests and edits do).
    void addRow(const QStringList &cells);

    /// The number of rows.
    int rowCount() const { return int(m_rowStart.size()) - 1; }
    /// The number of cells of a row.
    int cellCount(int row) const { return int(m_rowStart[row + 1] - m_rowStart[row]); }
    /// One cell's bytes; empty past the row's end.
    QByteArrayView cell(int row, int index) const
    {
        if (index >= cellCount(row))
            return {};
        const Cell &c = m_cells[m_rowStart[row] + index];
        return QByteArrayView(m_text.constData() + c.begin, c.length);
    }
    /// One cell as text.
    QString cellText(int row, int index) const { return QString::fromUtf8(cell(row, index)); }
    /// The leading rows that are command rows.
    int commandRows() const { return m_commandRows; }
    /// Sets the number of leading command rows.
    void setCommandRows(int rows) { m_commandRows = rows; }

    /// A cell as a number: a number (white space before it allowed), a number followed by one
    /// "%" (the number itself), or a date as a decimal year. False for anything else.
    static bool scanCell(QByteArrayView cell, double *value);

private:
    /// Calls `line(begin, end)` for each line; lines end at a line feed, a carriage return, or both.
    template <class OnLine>
    static void forEachLine(const QByteArray &text, OnLine line);

    /// Appends a non-blank line: a command row while no data row came before it.
    void addLine(qsizetype begin, qsizetype end, bool *hasData);

    struct Line
    {
        std::uint32_t begin;
        std::uint32_t end;
    };
    /// A table of the given lines of `text`, split on every core when there are many.
    static PlotTable fromLines(const QByteArray &text, const std::vector<Line> &lines, int commandRows);

    struct Cell
    {
        std::uint32_t begin;
        std::uint32_t length;
    };
    QByteArray m_text;
    std::vector<Cell> m_cells;
    /// Index of each row's first cell, and one past the last row.
    std::vector<std::uint32_t> m_rowStart{0};
    int m_commandRows = 0;
};
