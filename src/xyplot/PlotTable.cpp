#include "xyplot/PlotTable.h"

#include "dates/DateCells.h"

#include <QStringList>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

bool isDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

/// The end of the cell starting at `i`: the first blank, tab or comma outside quotes. A double
/// quote opens a stretch only the next double quote closes, a single quote the same.
qsizetype cellEnd(const char *text, qsizetype i, qsizetype end)
{
    char openQuote = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (openQuote) {
            if (c == openQuote)
                openQuote = 0;
        } else if (c == '"' || c == '\'') {
            openQuote = c;
        } else if (isDelimiter(c)) {
            return i;
        }
    }
    return end;
}

bool isLineBlank(const char *text, qsizetype begin, qsizetype end)
{
    for (qsizetype i = begin; i < end; ++i) {
        if (!isBlankByte(text[i]))
            return false;
    }
    return true;
}

} // namespace

PlotTable::PlotTable(QByteArray text)
    : m_text(std::move(text))
{
}

void PlotTable::addRow(qsizetype begin, qsizetype end)
{
    // The cells as the command language splits arguments: blanks around a separator do not
    // count, but a tab or comma right after another gives an empty cell, keeping columns in place.
    const char *text = m_text.constData();
    qsizetype i = begin;
    while (i < end) {
        while (i < end && text[i] == ' ')
            ++i;
        if (i >= end)
            break;
        const qsizetype stop = cellEnd(text, i, end);
        qsizetype a = i;
        qsizetype b = stop;
        while (a < b && (isBlankByte(text[a]) || text[a] == '\r' || text[a] == '\n'))
            ++a;
        while (b > a && (isBlankByte(text[b - 1]) || text[b - 1] == '\r' || text[b - 1] == '\n'))
            --b;
        while (b - a >= 2 && (text[a] == '"' || text[a] == '\'') && text[b - 1] == text[a]) {
            ++a;
            --b;
        }
        m_cells.push_back(Cell{a, b - a});
        const char separator = stop < end ? text[stop] : '?';
        i = stop + 1;
        if (separator == ' ') {
            qsizetype next = i;
            while (next < end && text[next] == ' ')
                ++next;
            if (next < end && isDelimiter(text[next]))
                i = next + 1;
        }
    }
    m_rowStart.push_back(std::uint32_t(m_cells.size()));
}

void PlotTable::addRow(const QStringList &cells)
{
    for (const QString &cell : cells) {
        const QByteArray bytes = cell.toUtf8();
        m_cells.push_back(Cell{m_text.size(), bytes.size()});
        m_text += bytes;
    }
    m_rowStart.push_back(std::uint32_t(m_cells.size()));
}

QByteArray PlotTable::listFormToTable(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\n':
        case '\r':
        case '\\':
        case '{':
            break;
        case ',':
            out += ' ';
            break;
        case '}':
            out += '\n';
            break;
        default:
            out += c;
        }
    }
    return out.replace("*10^", "e");
}

std::vector<PlotTable> PlotTable::splitTables(const QByteArray &source)
{
    QByteArray text = source;
    qsizetype first = 0;
    while (first < text.size() && (isBlankByte(text[first]) || text[first] == '\r' || text[first] == '\n'))
        ++first;
    if (first < text.size() && text[first] == '{')
        text = listFormToTable(text);

    std::vector<PlotTable> tables;
    PlotTable current(text);
    bool hasData = false;
    auto finish = [&]() {
        if (hasData)
            tables.push_back(std::move(current));
        current = PlotTable(text);
        hasData = false;
    };
    const char *bytes = text.constData();
    const qsizetype size = text.size();
    qsizetype begin = 0;
    while (begin < size) {
        // A line ends at a line feed, a carriage return, or both.
        const char *lf = static_cast<const char *>(std::memchr(bytes + begin, '\n', size_t(size - begin)));
        qsizetype end = lf ? lf - bytes : size;
        const char *cr = static_cast<const char *>(std::memchr(bytes + begin, '\r', size_t(end - begin)));
        qsizetype next = end + 1;
        if (cr) {
            end = cr - bytes;
            next = end + 1 < size && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        }
        if (isLineBlank(bytes, begin, end)) {
            finish();
        } else {
            if (!hasData && bytes[begin] == '#')
                ++current.m_commandRows;
            else
                hasData = true;
            current.addRow(begin, end);
        }
        begin = next;
    }
    finish();
    return tables;
}

bool PlotTable::scanCell(QByteArrayView cell, double *value)
{
    const char *p = cell.data();
    const char *end = p + cell.size();
    while (p < end && (isBlankByte(*p) || *p == '\r' || *p == '\n'))
        ++p;
    if (p == end)
        return false;
    const char *start = p + (*p == '+' && p + 1 < end && p[1] != '-' ? 1 : 0);
    double v = 0;
    const auto [stop, error] = std::from_chars(start, end, v);
    if (error == std::errc() || error == std::errc::result_out_of_range) {
        if (error == std::errc::result_out_of_range)
            v = std::strtod(QByteArray(start, stop - start).constData(), nullptr);
        if (stop == end || (stop + 1 == end && *stop == '%')) {
            *value = v;
            return true;
        }
    }
    // The slow path: dates are few, and a label is read once per table.
    bool isDate = false;
    const double years = DateCellToYears(QString::fromUtf8(cell), &isDate);
    if (!isDate)
        return false;
    *value = years;
    return true;
}
