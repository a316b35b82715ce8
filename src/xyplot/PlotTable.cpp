#include "xyplot/PlotTable.h"

#include "dates/DateCells.h"
#include "platform/ParallelParts.h"

#include <QStringList>
#include <QThread>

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

/// The bytes that end a cell or open a quoted stretch.
struct SpecialBytes
{
    bool special[256] = {};
    SpecialBytes()
    {
        for (unsigned char c : {' ', '\t', ',', '"', '\''})
            special[c] = true;
    }
};

/// The end of the cell starting at `i`: the first blank, tab or comma outside quotes. A double
/// quote opens a stretch only the next double quote closes, a single quote the same.
qsizetype cellEnd(const char *text, qsizetype i, qsizetype end)
{
    static const SpecialBytes bytes;
    while (i < end) {
        while (i < end && !bytes.special[static_cast<unsigned char>(text[i])])
            ++i;
        if (i >= end)
            break;
        const char c = text[i];
        if (c != '"' && c != '\'')
            return i;
        const void *close = std::memchr(text + i + 1, c, size_t(end - i - 1));
        if (!close)
            return end;
        i = static_cast<const char *>(close) - text + 1;
    }
    return end;
}

/// A plain decimal number read exactly without the general scanner: at most 19 digits that
/// fit a double's mantissa and a power of ten up to 22 are one correctly rounded operation.
/// False when the text needs the general scanner (or is no number).
bool fastDecimal(const char *p, const char *end, double *value, const char **stop)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *s = p;
    const bool negative = s < end && *s == '-';
    if (negative)
        ++s;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    for (; s < end && unsigned(*s - '0') < 10; ++s, ++digits)
        mantissa = mantissa * 10 + unsigned(*s - '0');
    if (s < end && *s == '.') {
        for (++s; s < end && unsigned(*s - '0') < 10; ++s, ++digits, --exponent)
            mantissa = mantissa * 10 + unsigned(*s - '0');
    }
    if (digits == 0 || digits > 19)
        return false;
    if (s < end && (*s == 'e' || *s == 'E')) {
        const char *e = s + 1;
        const bool minus = e < end && *e == '-';
        if (e < end && (*e == '-' || *e == '+'))
            ++e;
        int power = 0;
        int powerDigits = 0;
        for (; e < end && unsigned(*e - '0') < 10 && powerDigits < 4; ++e, ++powerDigits)
            power = power * 10 + (*e - '0');
        if (powerDigits == 0 || (e < end && unsigned(*e - '0') < 10))
            return false;
        exponent += minus ? -power : power;
        s = e;
    }
    if (mantissa > (std::uint64_t(1) << 53) || exponent < -22 || exponent > 22)
        return false;
    const double magnitude = exponent < 0 ? double(mantissa) / powers[-exponent] : double(mantissa) * powers[exponent];
    *value = negative ? -magnitude : magnitude;
    *stop = s;
    return true;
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

void PlotTable::addLine(qsizetype begin, qsizetype end, bool *hasData)
{
    if (!*hasData && m_text[begin] == '#')
        ++m_commandRows;
    else
        *hasData = true;
    addRow(begin, end);
    if (m_rowStart.size() == 2) {
        // Room for the rest of the text in rows like the first, so that large tables do not regrow.
        const std::size_t rows = std::size_t((m_text.size() - begin) / std::max<qsizetype>(end - begin + 1, 1)) + 1;
        m_rowStart.reserve(rows + 1);
        m_cells.reserve(rows * std::max<std::size_t>(m_cells.size(), 1));
    }
}

PlotTable PlotTable::wholeTable(const QByteArray &text)
{
    PlotTable table(text);
    bool hasData = false;
    forEachLine(text, [&](const char *bytes, qsizetype begin, qsizetype end) {
        if (!isLineBlank(bytes, begin, end))
            table.addLine(begin, end, &hasData);
    });
    return table;
}

PlotTable PlotTable::fromLines(const QByteArray &text, const std::vector<Line> &lines, int commandRows)
{
    PlotTable table(text);
    table.m_commandRows = commandRows;
    constexpr std::size_t pieceLines = 1 << 16;
    const std::size_t pieceCount = (lines.size() + pieceLines - 1) / pieceLines;
    auto split = [&lines](PlotTable &part, std::size_t from, std::size_t to) {
        part.m_rowStart.reserve(to - from + 1);
        for (std::size_t i = from; i < to; ++i) {
            part.addRow(lines[i].begin, lines[i].end);
            if (i == from)
                part.m_cells.reserve((to - from) * std::max<std::size_t>(part.m_cells.size(), 1));
        }
    };
    if (pieceCount <= 1) {
        split(table, 0, lines.size());
        return table;
    }
    // Large tables are split in pieces of lines on every core, then joined in order.
    std::vector<PlotTable> parts(pieceCount, PlotTable(text));
    ParallelParts::run(int(pieceCount), QThread::idealThreadCount(), [&](int p) {
        split(parts[std::size_t(p)], std::size_t(p) * pieceLines, std::min(lines.size(), std::size_t(p + 1) * pieceLines));
    });
    std::size_t cells = 0;
    for (const PlotTable &part : parts)
        cells += part.m_cells.size();
    table.m_cells.reserve(cells);
    table.m_rowStart.reserve(lines.size() + 1);
    for (const PlotTable &part : parts) {
        const auto base = std::uint32_t(table.m_cells.size());
        table.m_cells.insert(table.m_cells.end(), part.m_cells.begin(), part.m_cells.end());
        for (std::size_t r = 1; r < part.m_rowStart.size(); ++r)
            table.m_rowStart.push_back(base + part.m_rowStart[r]);
    }
    return table;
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
    // Lines of a few numbers are 20 to 40 bytes: room for a table of such lines, not touched before use.
    lines.reserve(std::size_t(text.size() / 24) + 16);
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
    const char *fastStop = nullptr;
    if (fastDecimal(start, end, &v, &fastStop) && (fastStop == end || (fastStop + 1 == end && *fastStop == '%'))) {
        *value = v;
        return true;
    }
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
