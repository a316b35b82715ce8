#include "xyplot/PlotTable.h"

#include "dates/DateCells.h"

#include <QStringList>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <numeric>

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
        m_cells.push_back(Cell{std::uint32_t(a), std::uint32_t(b - a)});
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
        m_cells.push_back(Cell{std::uint32_t(m_text.size()), std::uint32_t(bytes.size())});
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

template <class OnLine>
void PlotTable::forEachLine(const QByteArray &text, OnLine line)
{
    const char *bytes = text.constData();
    const qsizetype size = text.size();
    qsizetype begin = 0;
    while (begin < size) {
        const char *lf = static_cast<const char *>(std::memchr(bytes + begin, '\n', size_t(size - begin)));
        qsizetype end = lf ? lf - bytes : size;
        const char *cr = static_cast<const char *>(std::memchr(bytes + begin, '\r', size_t(end - begin)));
        qsizetype next = end + 1;
        if (cr) {
            end = cr - bytes;
            next = end + 1 < size && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        }
        line(bytes, begin, end);
        begin = next;
    }
}

PlotTable PlotTable::fromLines(const QByteArray &text, const std::vector<Line> &lines, int commandRows)
{
    PlotTable table(text);
    table.m_commandRows = commandRows;
    auto split = [&text, &lines](PlotTable &part, std::size_t from, std::size_t to) {
        part.m_rowStart.reserve(to - from + 1);
        for (std::size_t i = from; i < to; ++i) {
            part.addRow(lines[i].begin, lines[i].end);
            if (i == from)
                part.m_cells.reserve((to - from) * std::max<std::size_t>(part.m_cells.size(), 1));
        }
    };
    // Large tables are split in pieces of lines on every core, then joined.
    constexpr std::size_t piece = 1 << 16;
    const std::size_t pieces = std::min<std::size_t>((lines.size() + piece - 1) / piece,
                                                     std::size_t(std::max(QThread::idealThreadCount(), 1)));
    if (pieces <= 1) {
        split(table, 0, lines.size());
        return table;
    }
    std::vector<PlotTable> parts(pieces, PlotTable(text));
    std::vector<std::size_t> index(pieces);
    std::iota(index.begin(), index.end(), 0);
    QtConcurrent::blockingMap(index, [&](std::size_t p) {
        split(parts[p], lines.size() * p / pieces, lines.size() * (p + 1) / pieces);
    });
    std::size_t cells = 0;
    for (const PlotTable &part : parts)
        cells += part.m_cells.size();
    table.m_cells.reserve(cells);
    table.m_rowStart.reserve(lines.size() + 1);
    for (const PlotTable &part : parts) {
        const std::uint32_t base = std::uint32_t(table.m_cells.size());
        table.m_cells.insert(table.m_cells.end(), part.m_cells.begin(), part.m_cells.end());
        for (std::size_t r = 1; r < part.m_rowStart.size(); ++r)
            table.m_rowStart.push_back(base + part.m_rowStart[r]);
    }
    return table;
}

PlotTable PlotTable::wholeTable(const QByteArray &text)
{
    std::vector<Line> lines;
    int commandRows = 0;
    bool hasData = false;
    forEachLine(text, [&](const char *bytes, qsizetype begin, qsizetype end) {
        if (isLineBlank(bytes, begin, end))
            return;
        if (!hasData && bytes[begin] == '#')
            ++commandRows;
        else
            hasData = true;
        lines.push_back(Line{std::uint32_t(begin), std::uint32_t(end)});
    });
    return fromLines(text, lines, commandRows);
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
    std::vector<Line> lines;
    int commandRows = 0;
    bool hasData = false;
    auto finish = [&]() {
        if (hasData)
            tables.push_back(fromLines(text, lines, commandRows));
        lines.clear();
        commandRows = 0;
        hasData = false;
    };
    forEachLine(text, [&](const char *bytes, qsizetype begin, qsizetype end) {
        if (isLineBlank(bytes, begin, end)) {
            finish();
            return;
        }
        if (!hasData && bytes[begin] == '#')
            ++commandRows;
        else
            hasData = true;
        lines.push_back(Line{std::uint32_t(begin), std::uint32_t(end)});
    });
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
