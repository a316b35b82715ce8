/*
 * Turns text into tables whose cells are mostly offsets into that text rather than copies.
 * wholeTable and splitTables find the lines with forEachLine, count the leading # rows and pass
 * the line spans to fromLines, which has splitLines and addRow cut them into cells, in parallel
 * pieces for large tables. A cell that needs rewriting lives in m_unescaped instead, marked by
 * kUnescaped in its length. A cell limit shared by the pieces of a table makes the import fail
 * rather than grow further. scanCell reads a cell as a number or date, while quoteCell and
 * labelCell write cells in the syntax addRow reads.
 */
#include "xyplot/PlotTable.h"

#include "dates/DateCells.h"
#include "platform/ParallelParts.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>

#include <QStringList>
#include <QThread>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

// Form feeds and vertical tabs are blank but separate nothing: addRow only trims them from the
// ends of a cell.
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
        // In "a b",3 the stretch closes at index 4 and the scan resumes at 5, where the comma ends
        // the cell. A doubled quote closes one stretch and opens the next, so it needs no case of
        // its own.
        const void *close = std::memchr(text + i + 1, c, size_t(end - i - 1));
        // An unclosed quote takes the rest of the line into the cell.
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
    // 12.5e-1 gives mantissa 125 with exponent -1 from the point, then -2 with the written power,
    // so the result is 125 / 100 = 1.25.
    for (; s < end && unsigned(*s - '0') < 10; ++s, ++digits)
        mantissa = mantissa * 10 + unsigned(*s - '0');
    if (s < end && *s == '.') {
        for (++s; s < end && unsigned(*s - '0') < 10; ++s, ++digits, --exponent)
            mantissa = mantissa * 10 + unsigned(*s - '0');
    }
    // Nineteen digits stay below 2^64, so a mantissa that passes here has not wrapped. Leading
    // zeros count as digits too.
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
        // An e without digits, or with more than four, is left to the general scanner; the cap
        // also keeps power from overflowing.
        if (powerDigits == 0 || (e < end && unsigned(*e - '0') < 10))
            return false;
        exponent += minus ? -power : power;
        s = e;
    }
    // Whole numbers up to 2^53 and powers of ten up to 1e22 are exact doubles, which leaves a
    // single rounding in the step below.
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

namespace {

/// Bytes of memory an imported cell needs: its span, its value and kind, and its point.
constexpr qint64 kBytesPerCell = 32;

std::atomic<qint64> &cellLimitSetting()
{
    static std::atomic<qint64> limit = 0;
    return limit;
}

// The reason goes in with its own %1 still open, which tooManyCellsMessage then fills with a
// second arg.
QString tooLarge(const char *reason)
{
    return QCoreApplication::translate("WzLocalize", "The table is too large to import: %1")
        .arg(QCoreApplication::translate("WzLocalize", reason));
}

} // namespace

// A limit that was set is read afresh on each call; the one for the machine is worked out once.
// With 16 GiB, 2^34 / 32 gives 536870912 cells. The largest int is the cap, and also the answer
// when no positive memory size is reported.
qint64 PlotTable::cellLimit()
{
    if (const qint64 set = cellLimitSetting().load(std::memory_order_relaxed); set > 0)
        return set;
    static const qint64 machine = [] {
        const qint64 memory = SystemInfo::physicalMemoryBytes();
        const qint64 counted = std::numeric_limits<int>::max();
        return memory > 0 ? std::min(counted, memory / kBytesPerCell) : counted;
    }();
    return machine;
}

// Zero or less brings back the limit of the machine.
void PlotTable::setCellLimit(qint64 cells)
{
    cellLimitSetting().store(std::max<qint64>(cells, 0), std::memory_order_relaxed);
}

QString PlotTable::tooManyCellsMessage()
{
    return tooLarge("it holds more than %1 cells.").arg(cellLimit());
}

QString PlotTable::outOfMemoryMessage()
{
    return tooLarge("there is not enough memory for its cells.");
}

// A quoted result reads back through addRow as one cell: 5" pipe becomes '5" pipe', while it's "x"
// holds both kinds of quote and becomes "it's ""x""".
QString PlotTable::quoteCell(const QString &text)
{
    QString cell = text;
    // A line break would end the row on reading back, so each becomes a space; CR LF gives two.
    cell.replace(u'\r', u' ').replace(u'\n', u' ');
    bool quoted = false;
    for (QChar c : std::as_const(cell)) {
        if (c == u' ' || c == u'\t' || c == u',' || c == u'"' || c == u'\'' || c == u'\f' || c == u'\v') {
            quoted = true;
            break;
        }
    }
    if (!quoted)
        return cell;
    // Single quotes keep a text of double quotes as it is; otherwise double quotes, with the
    // double quotes inside doubled.
    if (cell.contains(u'"') && !cell.contains(u'\''))
        return u'\'' + cell + u'\'';
    return u'"' + cell.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The prefix keeps a label that begins with # from making its line look like a command row. A
// label that already has the prefix gets another, so WzLabel:x becomes WzLabel:WzLabel:x, while
// the bare prefix is left alone unless first is set.
QString PlotTable::labelCell(const QString &label, bool first)
{
    static const QString prefix = QStringLiteral("WzLabel:");
    const bool prefixed = first || label.startsWith(u'#') || (label.startsWith(prefix) && label.size() > prefix.size());
    return quoteCell(prefixed ? prefix + label : label);
}

// 1,,2 gives three cells with an empty one between, and a separator at the end of the line adds
// none. False means that maxCells was reached: the row then has no m_rowStart entry, and the
// import is given up.
bool PlotTable::addRow(qsizetype begin, qsizetype end, std::size_t maxCells)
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
        Cell cell{std::uint32_t(a), std::uint32_t(b - a)};
        if (b - a >= 2 && (text[a] == '"' || text[a] == '\'') && text[b - 1] == text[a]) {
            // One pair of quotes comes off; a doubled quote of that kind inside stands for one.
            const char quote = text[a];
            ++a;
            --b;
            cell = Cell{std::uint32_t(a), std::uint32_t(b - a)};
            bool doubled = false;
            // Looks for a doubled quote first, because without one the cell can stay a span of the
            // text and nothing is copied.
            for (const char *q = text + a; !doubled && q < text + b; ++q) {
                q = static_cast<const char *>(std::memchr(q, quote, size_t(text + b - q)));
                if (!q)
                    break;
                doubled = q + 1 < text + b && q[1] == quote;
            }
            if (doubled) {
                const auto start = std::uint32_t(m_unescaped.size());
                for (qsizetype k = a; k < b; ++k) {
                    m_unescaped += text[k];
                    if (text[k] == quote && k + 1 < b && text[k + 1] == quote)
                        ++k;
                }
                cell = Cell{start, std::uint32_t(m_unescaped.size() - start) | kUnescaped};
            }
        }
        if (m_cells.size() >= maxCells)
            return false;
        m_cells.push_back(cell);
        const char separator = stop < end ? text[stop] : '?';
        i = stop + 1;
        // A comma or tab after the blanks is the real separator and is consumed here too;
        // otherwise 1 , 2 would get an empty cell in the middle.
        if (separator == ' ') {
            qsizetype next = i;
            while (next < end && text[next] == ' ')
                ++next;
            if (next < end && isDelimiter(text[next]))
                i = next + 1;
        }
    }
    m_rowStart.push_back(std::uint32_t(m_cells.size()));
    return true;
}

// These cells are taken as they are, with no quotes or separators interpreted. They are not in
// m_text, so their UTF-8 goes into m_unescaped.
void PlotTable::addRow(const QStringList &cells)
{
    for (const QString &cell : cells) {
        const QByteArray bytes = cell.toUtf8();
        m_cells.push_back(Cell{std::uint32_t(m_unescaped.size()), std::uint32_t(bytes.size()) | kUnescaped});
        m_unescaped += bytes;
    }
    m_rowStart.push_back(std::uint32_t(m_cells.size()));
}

// {{1, 2}, {3, 4}} becomes the rows 1 2 and 3 4. Braces make the rows, so line breaks and
// backslashes are dropped and a number split across lines joins up again. The outer closing brace
// leaves an empty line, which splitTables takes as the end of the table.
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
    // 2.5*10^-3 becomes 2.5e-3, a form scanCell can read.
    return out.replace("*10^", "e");
}

// LF, CR LF and a lone CR each end a line, and a break at the very end of the text adds no empty
// line after it. The callback gets offsets, with the line break left out.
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

// The line at `to` is not included. The pieces of a table share `counted`, so the limit holds for
// their sum; false leaves this table partly filled.
bool PlotTable::splitLines(const std::vector<Line> &lines, std::size_t from, std::size_t to, qint64 limit,
                           std::atomic<qint64> *counted)
{
    if (from >= to)
        return true;
    m_rowStart.reserve(m_rowStart.size() + (to - from));
    // Room for rows like the first, but never for more cells than the lines' bytes can hold
    // (a cell takes at least its separator), so one wide row cannot ask for rows times its width.
    const std::size_t bytes = std::size_t(lines[to - 1].end - lines[from].begin);
    std::size_t pending = 0;
    for (std::size_t i = from; i < to; ++i) {
        const std::size_t before = m_cells.size();
        if (!addRow(lines[i].begin, lines[i].end, std::size_t(limit)))
            return false;
        // For 1000 lines of 20000 bytes in all, a first row of 500 cells reserves min(500000,
        // 21000) = 21000 cells.
        if (i == from)
            m_cells.reserve(std::min((to - from) * std::max<std::size_t>(m_cells.size(), 1), bytes + (to - from)));
        pending += m_cells.size() - before;
        // Batches spare the shared counter an update for each row, and the last line adds the
        // remainder. Relaxed order is enough because the counter guards no other data.
        if (pending >= 4096 || i + 1 == to) {
            if (counted->fetch_add(qint64(pending), std::memory_order_relaxed) + qint64(pending) > limit)
                return false;
            pending = 0;
        }
    }
    return true;
}

// Gives back room that a wide first row reserved in vain: 100000 cells may keep a capacity of up
// to 126024.
void PlotTable::trim()
{
    if (m_cells.capacity() > m_cells.size() + m_cells.size() / 4 + 1024)
        m_cells.shrink_to_fit();
}

bool PlotTable::fromLines(const QByteArray &text, const std::vector<Line> &lines, int commandRows, PlotTable *table)
{
    *table = PlotTable(text);
    table->m_commandRows = commandRows;
    if (std::size_t(commandRows) < lines.size())
        table->m_firstDataLine = lines[std::size_t(commandRows)];
    const qint64 limit = cellLimit();
    std::atomic<qint64> counted = 0;
    constexpr std::size_t pieceLines = 1 << 16;
    // Rounds up: 200000 lines make 4 pieces, the last of 3392 lines, while up to 65536 lines are
    // split right here without threads.
    const std::size_t pieceCount = (lines.size() + pieceLines - 1) / pieceLines;
    if (pieceCount <= 1) {
        const bool held = table->splitLines(lines, 0, lines.size(), limit, &counted);
        table->trim();
        return held;
    }
    // Large tables are split in pieces of lines on every core, then joined in order.
    std::vector<PlotTable> parts(pieceCount, PlotTable(text));
    std::atomic<bool> held = true;
    ParallelParts::run(int(pieceCount), QThread::idealThreadCount(), [&](int p) {
        if (!held.load(std::memory_order_relaxed))
            return;
        try {
            const std::size_t from = std::size_t(p) * pieceLines;
            if (!parts[std::size_t(p)].splitLines(lines, from, std::min(lines.size(), from + pieceLines), limit, &counted))
                held = false;
        } catch (const std::bad_alloc &) {
            held = false;
        }
        // After a failure in any piece, this one frees its cells at once, while others may still
        // be running.
        if (!held.load(std::memory_order_relaxed))
            parts[std::size_t(p)] = PlotTable();
    });
    if (!held)
        return false;
    std::size_t cells = 0;
    qsizetype unescaped = 0;
    for (const PlotTable &part : parts) {
        cells += part.m_cells.size();
        unescaped += part.m_unescaped.size();
    }
    table->m_cells.reserve(cells);
    table->m_rowStart.reserve(lines.size() + 1);
    table->m_unescaped.reserve(unescaped);
    for (PlotTable &part : parts) {
        const auto base = std::uint32_t(table->m_cells.size());
        const auto moved = std::uint32_t(table->m_unescaped.size());
        // Only cells in m_unescaped shift, since each piece filled its own; the others already
        // hold offsets into the common text.
        for (Cell c : part.m_cells) {
            if (c.length & kUnescaped)
                c.begin += moved;
            table->m_cells.push_back(c);
        }
        table->m_unescaped += part.m_unescaped;
        // Entry 0 marks the start of the piece, not the end of a row, so it is skipped. With 300
        // cells already joined, a row end of 6 becomes 306.
        for (std::size_t r = 1; r < part.m_rowStart.size(); ++r)
            table->m_rowStart.push_back(base + part.m_rowStart[r]);
        // Frees each piece once it is copied, so the pieces shrink as the table grows.
        part = PlotTable();
    }
    return true;
}

// Blank lines are passed over here rather than ending the table. A failure returns a default
// table, and error is written only then.
PlotTable PlotTable::wholeTable(const QByteArray &text, QString *error)
{
    // Spans hold 32-bit offsets, so the size is checked before any are made.
    if (text.size() > maximumSize) {
        if (error)
            *error = tooLarge("the text is longer than 4294967295 bytes.");
        return PlotTable();
    }
    std::vector<Line> lines;
    int commandRows = 0;
    bool hasData = false;
    bool tooLong = false;
    forEachLine(text, [&](const char *bytes, qsizetype begin, qsizetype end) {
        if (isLineBlank(bytes, begin, end))
            return;
        tooLong |= end - begin > maximumLine;
        // Only # lines ahead of the first data line are command rows; later ones are data.
        if (!hasData && bytes[begin] == '#')
            ++commandRows;
        else
            hasData = true;
        lines.push_back(Line{std::uint32_t(begin), std::uint32_t(end)});
    });
    PlotTable table;
    if (tooLong) {
        if (error)
            *error = tooLarge("a line is longer than 2147483647 bytes.");
        return PlotTable();
    }
    if (!fromLines(text, lines, commandRows, &table)) {
        if (error)
            *error = tooManyCellsMessage();
        return PlotTable();
    }
    return table;
}

// Blank lines part the tables, and a block of nothing but # lines makes none. One failure clears
// the tables already made, so the result is all or nothing.
std::vector<PlotTable> PlotTable::splitTables(const QByteArray &source, QString *error)
{
    qsizetype first = 0;
    while (first < source.size() && (isBlankByte(source.at(first)) || source.at(first) == '\r' || source.at(first) == '\n'))
        ++first;
    // Only the list form is rewritten; any other text is read where it lies.
    const QByteArray text = first < source.size() && source.at(first) == '{' ? listFormToTable(source) : source;
    std::vector<PlotTable> tables;
    if (text.size() > maximumSize) {
        if (error)
            *error = tooLarge("the text is longer than 4294967295 bytes.");
        return tables;
    }

    std::vector<Line> lines;
    // Lines of a few numbers are 20 to 40 bytes: room for a table of such lines, not touched before use.
    lines.reserve(std::size_t(text.size() / 24) + 16);
    int commandRows = 0;
    bool hasData = false;
    bool held = true;
    auto finish = [&]() {
        if (hasData && held) {
            tables.emplace_back();
            if (!fromLines(text, lines, commandRows, &tables.back())) {
                held = false;
                if (error)
                    *error = tooManyCellsMessage();
            }
        }
        lines.clear();
        commandRows = 0;
        hasData = false;
    };
    forEachLine(text, [&](const char *bytes, qsizetype begin, qsizetype end) {
        // forEachLine cannot be stopped, so after a failure the remaining lines are skipped here
        // and the first error message stands.
        if (!held)
            return;
        if (isLineBlank(bytes, begin, end)) {
            finish();
            return;
        }
        if (end - begin > maximumLine) {
            held = false;
            if (error)
                *error = tooLarge("a line is longer than 2147483647 bytes.");
            return;
        }
        if (!hasData && bytes[begin] == '#')
            ++commandRows;
        else
            hasData = true;
        lines.push_back(Line{std::uint32_t(begin), std::uint32_t(end)});
    });
    // The last block may have no blank line after it.
    finish();
    if (!held)
        tables.clear();
    return tables;
}

// Splits at tabs and nowhere else, so New York stays one cell where addRow would make two. Empty
// cells between tabs are kept, and a line without a tab gives an empty list.
QStringList PlotTable::firstDataRowAtTabs() const
{
    const QByteArrayView line(m_text.constData() + m_firstDataLine.begin, m_firstDataLine.end - m_firstDataLine.begin);
    QStringList cells;
    if (!line.contains('\t'))
        return cells;
    for (QByteArrayView cell : QByteArray::fromRawData(line.data(), line.size()).split('\t')) {
        while (!cell.isEmpty() && isBlankByte(cell.front()))
            cell = cell.sliced(1);
        while (!cell.isEmpty() && isBlankByte(cell.back()))
            cell.chop(1);
        if (cell.size() >= 2 && (cell.front() == '"' || cell.front() == '\'') && cell.back() == cell.front())
            cell = cell.sliced(1, cell.size() - 2);
        cells << QString::fromUtf8(cell);
    }
    return cells;
}

// Numbers are tried before dates, so 2020 is the number 2020. The value is written only when the
// answer is true.
bool PlotTable::scanCell(QByteArrayView cell, double *value)
{
    const char *p = cell.data();
    const char *end = p + cell.size();
    while (p < end && (isBlankByte(*p) || *p == '\r' || *p == '\n'))
        ++p;
    if (p == end)
        return false;
    // from_chars takes no leading plus, so it is stepped over; +-5 keeps its plus and is refused
    // as a number.
    const char *start = p + (*p == '+' && p + 1 < end && p[1] != '-' ? 1 : 0);
    double v = 0;
    const char *fastStop = nullptr;
    // The fast result counts only if it used the whole cell, save for one percent sign at the end:
    // 12% reads as 12, not 0.12.
    if (fastDecimal(start, end, &v, &fastStop) && (fastStop == end || (fastStop + 1 == end && *fastStop == '%'))) {
        *value = v;
        return true;
    }
    const auto [stop, error] = std::from_chars(start, end, v);
    if (error == std::errc() || error == std::errc::result_out_of_range) {
        // from_chars leaves v unchanged when out of range. strtod gives infinity for 1e400 and
        // zero for 1e-400, and needs the null-terminated copy.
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
