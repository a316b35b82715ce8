// The data table reader of the display list: texts of tables become data sets and shapes.
#include "xyplot/PlotHeader.h"

#include "dates/DateCells.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"
#include "platform/ParallelParts.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotCanvas.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotTable.h"

#include <QLocale>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>

namespace {

// Key under which a failure message goes into the caller's info map. readTable also tests for its
// presence to learn whether a more specific message has been given already.
const QString kError = QStringLiteral("error");

// Returns false in each case, so a caller can report and leave in one statement. A null info drops
// the message, and a second call replaces the message of the first.
bool fail(QVariantMap *info, const char *message)
{
    if (info)
        info->insert(kError, PlotHeader::localized(QString::fromLatin1(message)));
    return false;
}

/// A bar label without its "WzLabel:" prefix (kept when nothing follows it).
QString labelOf(QByteArrayView cell)
{
    QString label = QString::fromUtf8(cell);
    // The prefix is 8 characters long, so "WzLabel:#1" becomes "#1", while a bare "WzLabel:" stays
    // as it is.
    if (label.size() > 8 && label.startsWith(u"WzLabel:"))
        label.remove(0, 8);
    return label;
}

// Expects lower-case text, which performCommands provides. The solid line has no entry of its own:
// it is what a word not found in the table gives.
int lineTypeOf(const QString &value)
{
    static const QHash<QString, int> types{{QStringLiteral("none"), PlotArray::NoLine},
                                           {QStringLiteral("dotted"), PlotArray::DottedLine},
                                           {QStringLiteral("dashed"), PlotArray::DashedLine},
                                           {QStringLiteral("dash-dot"), PlotArray::DashDotLine},
                                           {QStringLiteral("dot-dash"), PlotArray::DashDotLine},
                                           {QStringLiteral("filled"), PlotArray::FilledLine}};
    return types.value(value, PlotArray::SolidLine);
}

// Maps a lower-case symbol name to its constant, with underscores read as blanks. The order of the
// names must follow the constants from SymbolSquare on: "inverted_triangle" matches index 4 and
// gives SymbolSquare + 4. An unknown name gives SymbolNone.
int symbolTypeOf(const QString &value)
{
    static const char *const names[] = {"square", "circle", "diamond", "triangle", "inverted triangle",
                                        "right triangle", "left triangle", "vertical bar", "horizontal bar",
                                        "plus", "star"};
    QString spaced = value;
    spaced.replace(u'_', u' ');
    // The bound is the length of the list above, so a name added there needs a new bound here.
    for (int i = 0; i < 11; ++i) {
        if (spaced == QLatin1String(names[i]))
            return PlotArray::SymbolSquare + i;
    }
    return PlotArray::SymbolNone;
}

// Pattern numbers start at 1 because 0 means no match: "slant_up" is at index 4 and gives 5.
int patternTypeOf(const QString &value)
{
    static const char *const names[] = {"horizontal", "vertical", "checkerboard", "slant down", "slant up",
                                        "slant both"};
    QString spaced = value;
    spaced.replace(u'_', u' ');
    for (int i = 0; i < 6; ++i) {
        if (spaced == QLatin1String(names[i]))
            return i + 1;
    }
    return 0;
}

/// The data rows of a table read once: every cell's number and kind in the table's own cell
/// order, so that memory follows the cells present however ragged the rows; the narrowest and
/// widest row; and the columns that hold a number in every row, x included.
class TableCells
{
public:
    // Missing covers both an empty cell and a cell past the row's end. Text is a cell with bytes
    // that do not read as a number.
    enum Kind : char { Missing = 0, Number = 1, Text = 2 };

    TableCells(const PlotTable &table, int firstData)
        : m_table(table)
        , m_firstData(firstData)
        , dataRows(std::max(table.rowCount() - firstData, 0))
        , m_base(table.firstCell(firstData))
    {
        // Cell offsets run through the whole table, so the offset of the row after the last one
        // marks the end. Subtracting m_base leaves out the command and header rows.
        const std::size_t total = table.firstCell(table.rowCount()) - m_base;
        m_values.resize(total);
        m_kinds.resize(total);
        // Large tables are read in pieces of rows on every core; each piece writes its own
        // cells and notes the columns where one of its rows holds no number.
        struct Piece
        {
            // Starts at the largest int so that the first row read replaces it through std::min.
            int narrowest = std::numeric_limits<int>::max();
            int widest = 0;
            bool xNotNumber = false;
            std::vector<char> notNumber;
        };
        // Rounded up division: 70000 rows give (70000 + 32767) / 32768 = 3 pieces, the last one
        // short. With no data rows there are no pieces, and the merging below leaves zero columns.
        constexpr int pieceRows = 1 << 15;
        const int pieceCount = (dataRows + pieceRows - 1) / pieceRows;
        std::vector<Piece> pieces(static_cast<std::size_t>(pieceCount));
        // A failed allocation is caught inside the piece and only noted here. The exception is
        // thrown again on the calling thread once the pieces have run, where importTable turns it
        // into a message.
        std::atomic<bool> outOfMemory = false;
        ParallelParts::run(pieceCount, QThread::idealThreadCount(), [&](int p) {
            Piece &piece = pieces[std::size_t(p)];
            try {
                // For 70000 rows, piece 2 starts at row 65536 and stops at 70000 instead of 98304.
                const int last = std::min(dataRows, (p + 1) * pieceRows);
                for (int i = p * pieceRows; i < last; ++i) {
                    // The offset counts from the first data cell, as m_values and m_kinds do;
                    // cellAt counts from the start of the table, so m_base is added back for it.
                    const std::size_t at = index(i, 0);
                    const int n = count(i);
                    for (int c = 0; c < n; ++c) {
                        const QByteArrayView cell = m_table.cellAt(m_base + at + std::size_t(c));
                        char kind = Missing;
                        // An empty cell is not scanned and stays Missing, so that it is left out
                        // later without being counted as a cell that is not a number.
                        if (!cell.isEmpty())
                            kind = PlotTable::scanCell(cell, &m_values[at + c]) ? Number : Text;
                        m_kinds[at + c] = kind;
                    }
                    piece.narrowest = std::min(piece.narrowest, n);
                    piece.widest = std::max(piece.widest, n);
                    // The test for an empty row must come first: such a row owns no cell, so the
                    // entry at its offset would belong to a following row or lie past the end.
                    piece.xNotNumber |= n == 0 || m_kinds[at] != Number;
                    // Grows to the widest row of the piece. A shorter row notes nothing for the
                    // columns it lacks; the narrowest count takes care of those.
                    if (std::size_t(n) > piece.notNumber.size())
                        piece.notNumber.resize(std::size_t(n), 0);
                    // Starts at 1 because column 0 is followed by xNotNumber.
                    for (int c = 1; c < n; ++c)
                        piece.notNumber[std::size_t(c)] |= m_kinds[at + c] != Number;
                }
            } catch (const std::bad_alloc &) {
                outOfMemory = true;
            }
        });
        if (outOfMemory)
            throw std::bad_alloc();
        // The pieces are merged on the calling thread. A single x cell that is not a number is
        // enough to clear xNumbers for the table.
        bool xNumbers = dataRows > 0;
        narrowest = dataRows > 0 ? std::numeric_limits<int>::max() : 0;
        for (const Piece &piece : pieces) {
            narrowest = std::min(narrowest, piece.narrowest);
            columns = std::max(columns, piece.widest);
            xNumbers &= !piece.xNotNumber;
        }
        // Columns from the narrowest row's end on stay 0, since some row lacks them, and all stay
        // 0 when x is not a number throughout. Rows of 3, 2 and 3 cells with numeric x give 1, 1,
        // 0; a text in column 1 of one row then makes it 1, 0, 0.
        whole.assign(std::size_t(columns), 0);
        if (xNumbers) {
            std::fill(whole.begin(), whole.begin() + narrowest, 1);
            for (const Piece &piece : pieces) {
                for (std::size_t c = 0; c < piece.notNumber.size() && c < std::size_t(narrowest); ++c) {
                    if (piece.notNumber[c])
                        whole[c] = 0;
                }
            }
        }
    }

    /// The number of cells of a data row (0-based among the data rows).
    int count(int i) const { return m_table.cellCount(m_firstData + i); }
    /// The kind of a cell; Missing past the row's end.
    char kind(int i, int column) const { return column < count(i) ? m_kinds[index(i, column)] : char(Missing); }
    /// The value of a number cell.
    double value(int i, int column) const { return m_values[index(i, column)]; }
    /// The value when the cell is a number.
    std::optional<double> number(int i, int column) const
    {
        // The checked way to a value: empty, text and absent cells all give nullopt. value()
        // itself does not look at the kind, so its callers must have done so.
        return kind(i, column) == Number ? std::optional<double>(value(i, column)) : std::nullopt;
    }
    /// The bytes of a cell.
    QByteArrayView cell(int i, int column) const { return m_table.cell(m_firstData + i, column); }
    /// The values of a column that every row holds.
    std::vector<double> column(int column) const
    {
        // Meant for columns marked in whole, and for x once such a column exists, because the
        // kinds are not checked here.
        std::vector<double> values(static_cast<std::size_t>(dataRows));
        for (int i = 0; i < dataRows; ++i)
            values[std::size_t(i)] = value(i, column);
        return values;
    }

private:
    // The column must be smaller than count(i); a larger one would land in the cells of the next
    // row. With rows of 3, 2 and 4 cells, row 2 and column 1 give 5 + 1 = 6.
    std::size_t index(int i, int column) const { return m_table.firstCell(m_firstData + i) - m_base + std::size_t(column); }

    // Held by reference, so the table must outlive this object. The bytes of the cells are still
    // read from it after construction.
    const PlotTable &m_table;
    int m_firstData;

public:
    /// The number of data rows.
    const int dataRows;
    /// The most cells of a data row, and the fewest.
    int columns = 0;
    int narrowest = 0;
    /// Per column: every row holds a number there and in x.
    std::vector<char> whole;

private:
    std::size_t m_base;
    std::vector<double> m_values;
    std::vector<char> m_kinds;
};

} // namespace

// Goes through the same scan as the table cells, so both agree on what counts as a number.
bool PlotHeader::scanColumn(QStringView cell, double *value)
{
    return PlotTable::scanCell(cell.toUtf8(), value);
}

// Lists the known command words with row -1, meaning not present in the table. The words are in
// lower case because importCells lowers the first cell before looking it up.
PlotHeader::TableCommands PlotHeader::makeCommandDictionary()
{
    static const char *const words[] = {
        "#setname",        "#setcolor",           "#setlinewidth",      "#setlinetype",        "#setsymboltype",
        "#setpatterntype", "#setsymbollinewidth", "#seterrorlinewidth", "#setsymbolsize",      "#seterrorsize",
        "#seterrorbartype", "#setstatstolerance", "#setsymbollinecolor", "#seterrorlinecolor", "#setsymbolfillcolor",
        "#setboxfillcolor", "#setxtitle",         "#setytitle"};
    TableCommands commands;
    for (const char *word : words)
        commands.rows.insert(QString::fromLatin1(word), -1);
    return commands;
}

// Splits the text into tables and imports each one. The info map works both ways: the key
// "checkOnly" and the settings are read from it, errors and warnings are written to it. The result
// is true when at least one table was accepted.
bool PlotHeader::readTable(const QByteArray &utf8, QVariantMap *info)
{
    // Only a null array is refused here. An empty one that is not null goes on and ends without a
    // table.
    if (utf8.isNull())
        return fail(info, "No import string was provided");
    // A file of another kind (an image, an archive) holds bytes no table text holds; reading
    // its lines would make bar labels of noise.
    bool added = false;
    if (!utf8.contains('\0')) {
        QString error;
        std::vector<PlotTable> tables;
        // Running out of memory leaves the list of tables empty, so the loop below does nothing
        // and the message stands.
        try {
            tables = PlotTable::splitTables(utf8, &error);
        } catch (const std::bad_alloc &) {
            error = PlotTable::outOfMemoryMessage();
        }
        if (!error.isNull() && info)
            info->insert(kError, error);
        // A table that fails does not stop the ones after it, so the result can be true while info
        // holds an error. The 0 sets no limit on the number of sets.
        for (const PlotTable &table : tables) {
            if (importTable(table, 0, table.commandRows(), info))
                added = true;
        }
    }
    // A check of the text changes nothing, the name of the user's last undo step included.
    const bool checkOnly = info && info->contains(QStringLiteral("checkOnly"));
    if (added && !checkOnly)
        setUndoActionName(QStringLiteral("Add Plot(s)"));
    else if (info && !info->contains(kError))
        fail(info, "No tables with data lines were found");
    // Asked for once, after the last table, instead of for each added set. A header without a view
    // skips it.
    if (m_plotView && !checkOnly)
        m_plotView->setSuspendState(PlotCanvas::RedrawThenRefresh);
    return added;
}

bool PlotHeader::importTable(const PlotTable &table, int maximum, int commandRows, QVariantMap *info)
{
    try {
        return importCells(table, maximum, commandRows, info);
    } catch (const std::bad_alloc &) {
        // What was added before stays; the set being built is dropped with its memory.
        if (info)
            info->insert(kError, PlotTable::outOfMemoryMessage());
        return false;
    }
}

// Reads the command rows first, then walks the columns from 1 on, each against the x or label
// column 0. One column makes one data set, unless its name marks it as error bars for the set
// before it. With "checkOnly" in info it returns true at the first column that would make a set,
// before adding it.
bool PlotHeader::importCells(const PlotTable &table, int maximum, int commandRows, QVariantMap *info)
{
    SetDayBeforeMonth(QLocale());
    if (table.rowCount() < commandRows)
        return fail(info, "The text table had fewer commands then promised.");

    TableCommands commands = makeCommandDictionary();
    // Command words match in any case, and a repeated one keeps its last row. A "#setKey:" word is
    // cut from the original text after 8 characters, so the key keeps its case; without a key it
    // is ignored. The shape comes from column 1 and holds for the whole table.
    for (int row = 0; row < commandRows; ++row) {
        const QString word = table.cellText(row, 0);
        const QString lower = word.toLower();
        if (commands.rows.contains(lower))
            commands.rows[lower] = row;
        else if (word.size() > 8 && lower.startsWith(u"#setkey:"))
            commands.keys.emplace_back(word.mid(8), row);
        else if (lower == u"#setshape" && table.cellCount(row) > 1)
            commands.shapeType = table.cellText(row, 1).toInt();
    }

    // A first row of names only (a header, as spreadsheets write) over rows of numbers names
    // the sets as a "#setName" row would; over rows of labels it is a label like the others.
    // Its cells are split at tabs alone when it has tabs, as a name may hold blanks.
    int firstData = commandRows;
    QStringList header;
    // Needs at least one row below the candidate, as that row's first cell decides whether this is
    // a header.
    if (table.rowCount() > commandRows + 1) {
        QStringList names = table.firstDataRowAtTabs();
        if (names.isEmpty()) {
            for (int c = 0; c < table.cellCount(commandRows); ++c)
                names << table.cellText(commandRows, c);
        }
        bool named = false;
        bool numbers = false;
        // Blank names are allowed, such as the corner above x, but one name that reads as a number
        // makes the row data. The row "x, height, weight" over "1, 2, 3" becomes the header, and
        // column 1 is then named "height".
        for (const QString &name : std::as_const(names)) {
            double value = 0;
            named |= !name.isEmpty();
            numbers |= !name.isEmpty() && PlotTable::scanCell(name.toUtf8(), &value);
        }
        double x = 0;
        if (named && !numbers && PlotTable::scanCell(table.cell(commandRows + 1, 0), &x)) {
            header = names;
            firstData = commandRows + 1;
        }
    }

    const TableCells cells(table, firstData);
    const int columns = cells.columns;
    // Also catches a table without data rows, whose column count is 0. Nothing has been added at
    // this point.
    if (columns < 2)
        return fail(info, "The text table needs at least two columns of data.");
    const int dataRows = cells.dataRows;

    std::optional<PlotValueList> sharedX;
    // Adds a finished set with undo; a label table's bar style first, so the table's rows win.
    auto addImported = [&](const std::shared_ptr<PlotArray> &dataSet, int column) {
        // The order decides who wins: settings from info first, then the bar style, then the
        // command rows, and last a header name, which overrides "#setName".
        if (info)
            applySettings(*dataSet, *info, column);
        removeRestorePlotElement(dataSet);
        // Labels on x mean a bar chart: no joining line, vertical bars, and a y axis that includes
        // zero. This last change reaches beyond the set, which is why loadTextRepresentation
        // applies the axis options again after reading all blocks.
        if (dataSet->xLabels().has_value()) {
            dataSet->setLineType(PlotArray::NoLine);
            dataSet->setSymbolType(PlotArray::SymbolVerticalBar);
            if (PlotAxisLabels *y = axisScale(PlotObject::YAxisScaleKind))
                y->setIncludeZero(true);
        }
        performCommands(table, commands, *dataSet, column);
        if (!header.value(column).isEmpty())
            dataSet->setPlotName(header.value(column));
    };
    // Bar labels are made once a row, however many columns use them.
    std::vector<QString> rowLabels;
    auto labelAt = [&](int i) -> const QString & {
        // The list is sized once, so references handed out stay valid. A null string marks a label
        // not made yet.
        if (rowLabels.empty())
            rowLabels.resize(std::size_t(dataRows));
        QString &label = rowLabels[std::size_t(i)];
        if (label.isNull())
            label = labelOf(cells.cell(i, 0));
        return label;
    };
    // The rows reaching past the narrowest row, dropped as the columns pass their ends, so
    // a column walks only the rows that hold it.
    std::vector<int> longRows;
    bool longRowsMade = false;

    // The first row with an x cell in a walked column decides, and the choice holds for the rest
    // of the table. In Label mode a numeric x cell is taken as a label; in Numeric mode a text x
    // cell ends the import.
    enum class Mode { Undecided, Numeric, Label } mode = Mode::Undecided;
    const int nameRow = commands.rows.value(QStringLiteral("#setname"), -1);
    std::shared_ptr<PlotArray> lastSet;
    // The data row of each point of lastSet, so that error cells can be matched to points even
    // where rows were left out.
    std::vector<int> lastRows;
    int made = 0;
    bool added = false;
    qsizetype skipped = 0;
    for (int column = 1; column < columns; ++column) {
        // Rows of 2, 4 and 3 cells have a narrowest row of 2: at column 2 the long rows are 1 and
        // 2, at column 3 only row 1 is left. Dropped rows do not come back, so the columns must be
        // walked in ascending order.
        if (column >= cells.narrowest) {
            if (!longRowsMade) {
                for (int i = 0; i < dataRows; ++i) {
                    if (cells.count(i) > cells.narrowest)
                        longRows.push_back(i);
                }
                longRowsMade = true;
            }
            std::erase_if(longRows, [&](int i) { return cells.count(i) <= column; });
        }
        const bool everyRow = column < cells.narrowest;
        const std::size_t walked = everyRow ? std::size_t(dataRows) : longRows.size();
        auto rowAt = [&](std::size_t n) { return everyRow ? int(n) : longRows[n]; };

        auto nameOf = [&](int k) {
            // A header replaces the "#setName" row as the source of names. QList::value gives an
            // empty name past the header's end, which happens when the column after the last one
            // is asked for.
            if (!header.isEmpty())
                return header.value(k);
            return nameRow >= 0 ? table.cellText(nameRow, k) : QString();
        };
        const QString name = nameOf(column);
        const bool xErrors = name == u"#WzXError";
        // Without a set before it, a column with such a name is read as ordinary data.
        if ((xErrors || name == u"#WzYError") && lastSet) {
            std::vector<double> errors;
            errors.reserve(lastRows.size());
            // Gives one entry per point, in the order of the points, with -1 where the error cell
            // is empty, absent or not a number.
            for (int i : lastRows)
                errors.push_back(cells.number(i, column).value_or(-1));
            if (!xErrors)
                lastSet->setYErrorBars(PlotValueList(std::move(errors)));
            else if (mode != Mode::Label)
                lastSet->setXErrorBars(PlotValueList(std::move(errors)));
            // An x error column over labels is consumed here too, so it does not turn into a set
            // of its own.
            continue;
        }
        // Tested after the error columns, so that the last set allowed still gets its error bars.
        // changeArray relies on this with a maximum of 1.
        if (maximum > 0 && made >= maximum)
            break;

        // The rows of the points are needed only when an error column follows.
        const QString nextName = nameOf(column + 1);
        const bool keepRows = nextName == u"#WzXError" || nextName == u"#WzYError";
        // The quick way for a column without gaps: whole columns are copied with no test per cell.
        // A bar chart plot with an undecided mode is kept out, so that the row loop below can
        // refuse it with its message.
        if (cells.whole[std::size_t(column)] && mode != Mode::Label && (mode == Mode::Numeric || plotXType() != 2)) {
            mode = Mode::Numeric;
            if (info && info->contains(QStringLiteral("checkOnly")))
                return true;
            // The sets of a table share one x list until one of them changes it.
            if (!sharedX)
                sharedX = PlotValueList(cells.column(0));
            auto dataSet = commands.shapeType >= 0 ? std::make_shared<PlotArrow>(commands.shapeType)
                                                   : std::make_shared<PlotArray>(0);
            dataSet->addPoints(*sharedX, PlotValueList(cells.column(column)));
            std::vector<int> pointRows;
            // Each row made a point here, so point n belongs to row n.
            if (keepRows) {
                pointRows.resize(std::size_t(dataRows));
                std::iota(pointRows.begin(), pointRows.end(), 0);
            }
            addImported(dataSet, column);
            lastSet = dataSet;
            lastRows = std::move(pointRows);
            ++made;
            added = true;
            continue;
        }
        std::vector<double> xs;
        std::vector<double> ys;
        QStringList labels;
        std::vector<int> pointRows;
        // The number of walked rows is an upper bound; rows without a number in this column add no
        // point.
        xs.reserve(walked);
        ys.reserve(walked);
        if (keepRows)
            pointRows.reserve(walked);
        for (std::size_t n = 0; n < walked; ++n) {
            const int i = rowAt(n);
            const char xKind = cells.kind(i, 0);
            // A row without x is passed over whatever its y holds, and a text in y is then not
            // counted as skipped either.
            if (xKind == TableCells::Missing)
                continue;
            const char yKind = cells.kind(i, column);
            const bool yNumber = yKind == TableCells::Number;
            // Empty y cells are plain gaps and not counted; only cells with unreadable content
            // lead to the warning.
            if (yKind == TableCells::Text)
                ++skipped;
            if (xKind == TableCells::Number) {
                if (mode == Mode::Label) {
                    // A label is added only together with its y value. The two lists must stay
                    // equally long, because addLabelX later pairs them by index.
                    if (yNumber)
                        labels << labelAt(i);
                } else {
                    // The plot's type matters only until the mode is decided, so the first row
                    // with an x cell makes this test for the whole table.
                    if (mode == Mode::Undecided && plotXType() == 2)
                        return fail(info, "Cannot import table with numeric data in to a bar chart plot.");
                    mode = Mode::Numeric;
                    if (yNumber)
                        xs.push_back(cells.value(i, 0));
                }
            } else {
                if (mode == Mode::Undecided && plotXType() == 1)
                    return fail(info, "Cannot import table with x axis labels into a plot with numeric data.");
                if (mode == Mode::Numeric)
                    return fail(info, "First column of data line expected a number, but found non-numeric text.");
                // The message's own advice must work: "WzLabel:#..." is a label beginning "#".
                if (cells.cell(i, 0).startsWith('#'))
                    return fail(info, "Bar chart labels cannot start in '#' (if needed, preface with 'WzLabel:')");
                mode = Mode::Label;
                if (yNumber)
                    labels << labelAt(i);
            }
            // Comes after the x part, so that xs or labels, ys and pointRows grow in step and
            // share one index.
            if (yNumber) {
                ys.push_back(cells.value(i, column));
                if (keepRows)
                    pointRows.push_back(i);
            }
        }
        // A column without a single number makes no set, does not count towards the maximum and
        // leaves lastSet as it was.
        if (ys.empty())
            continue;
        if (info && info->contains(QStringLiteral("checkOnly")))
            return true;

        std::shared_ptr<PlotArray> dataSet;
        if (commands.shapeType >= 0)
            dataSet = std::make_shared<PlotArrow>(commands.shapeType);
        else
            dataSet = std::make_shared<PlotArray>(int(ys.size()));
        if (mode == Mode::Label) {
            for (qsizetype p = 0; p < labels.size(); ++p)
                dataSet->addLabelX(labels.at(p), ys[std::size_t(p)]);
        } else {
            // These x values leave out the rows where y is missing, so they belong to this set
            // alone and cannot come from sharedX.
            dataSet->addPoints(PlotValueList(std::move(xs)), PlotValueList(std::move(ys)));
        }
        addImported(dataSet, column);
        lastSet = dataSet;
        lastRows = std::move(pointRows);
        ++made;
        added = true;
    }
    // The count covers all columns of this table. In readTable the warning of a later table
    // replaces that of an earlier one, as both use the same key.
    if (info && skipped > 0)
        info->insert(QStringLiteral("warning"),
                     localized(QStringLiteral("%1 cells that are not numbers were left out.")).arg(skipped));
    return added;
}

// Takes from each command row the cell in the set's own column. An absent command or an empty cell
// leaves the set's current value alone, including what the bar style has just set.
void PlotHeader::performCommands(const PlotTable &table, const TableCommands &commands, PlotArray &dataSet,
                                 int column)
{
    for (auto it = commands.rows.constBegin(); it != commands.rows.constEnd(); ++it) {
        if (it.value() < 0)
            continue;
        const QByteArrayView cell = table.cell(it.value(), column);
        if (cell.isEmpty())
            continue;
        const QString &word = it.key();
        const QString value = QString::fromUtf8(cell);
        double number = 0;
        const bool numeric = PlotTable::scanCell(cell, &number);
        // The size and width commands take 0 when the cell is not a number: "thick" under
        // "#setLineWidth" sets a width of 0.
        const float f = numeric ? float(number) : 0.0f;
        if (word == u"#setname")
            dataSet.setPlotName(value);
        else if (word == u"#setcolor")
            dataSet.setColor(value);
        else if (word == u"#setlinewidth")
            dataSet.setObjLineWidth(f);
        else if (word == u"#setlinetype")
            dataSet.setLineType(lineTypeOf(value.toLower()));
        else if (word == u"#setsymboltype")
            dataSet.setSymbolType(symbolTypeOf(value.toLower()));
        else if (word == u"#setpatterntype")
            dataSet.setPatternType(patternTypeOf(value.toLower()));
        else if (word == u"#setsymbollinewidth")
            dataSet.setSymbolLineWidth(f);
        else if (word == u"#seterrorlinewidth")
            dataSet.setErrorBarLineWidth(f);
        else if (word == u"#setsymbolsize")
            dataSet.setSymbolSize(f);
        else if (word == u"#seterrorsize")
            dataSet.setErrorBarSize(f);
        else if (word == u"#seterrorbartype") {
            // The sign tells whether the bars are shown and the size tells their type: 2 shows
            // type 2, -2 keeps type 2 but hides the bars, and 0 hides them as well.
            dataSet.setErrorBarType(zvq_integerPart(std::abs(number)));
            dataSet.setHideErrorBars(number <= 0);
        } else if (word == u"#setstatstolerance")
            dataSet.setStatsTolerance(f);
        else if (word == u"#setsymbollinecolor")
            dataSet.setSymbolLineColor(value);
        else if (word == u"#seterrorlinecolor")
            dataSet.setErrorBarLineColor(value);
        else if (word == u"#setsymbolfillcolor")
            dataSet.setSymbolFillColor(value);
        else if (word == u"#setboxfillcolor")
            dataSet.setBoxFillColor(value);
        else if (word == u"#setxtitle" || word == u"#setytitle") {
            // Axis titles belong to the plot and not to the set. When several columns give one,
            // the last column that makes a set wins, since sets are made from left to right.
            if (auto *title = dynamic_cast<PlotLabels *>(
                    findPlotElement(word == u"#setxtitle" ? PlotObject::XAxisTitleKind : PlotObject::YAxisTitleKind)))
                title->setLabel(value);
        }
    }
    // The value goes first and the key second. An empty cell stores nothing for its key.
    for (const auto &[key, row] : commands.keys) {
        const QByteArrayView cell = table.cell(row, column);
        if (!cell.isEmpty())
            dataSet.setContextObject(QString::fromUtf8(cell), key);
    }
}

// Replaces a data set by one read from edited text. It returns nullopt on success and otherwise a
// map, which may be empty when there was nothing to import.
std::optional<QVariantMap> PlotHeader::changeArray(PlotArray *dataSet, const QString &text)
{
    // The edited text is read as any table is, so its cells split and unquote the same way.
    QString error;
    const PlotTable table = PlotTable::wholeTable(text.toUtf8(), &error);
    if (!error.isNull())
        return QVariantMap{{kError, error}};
    if (table.rowCount() == 0)
        return QVariantMap{{kError, localized(QStringLiteral("All lines are blank"))}};
    const int commandRows = table.commandRows();
    // Only command rows are left, so there is no data to plot. The empty map tells the caller that
    // nothing was replaced, without an error.
    if (table.rowCount() == commandRows)
        return QVariantMap();
    QVariantMap info;
    // Remembered so that a changed tail proves that a set was really appended, beyond the result
    // of importTable.
    const PlotObject *before = lastObject();
    if (!importTable(table, 1, commandRows, &info) || lastObject() == before)
        return info;
    // The new set was appended at the tail; it takes the old one's place in the drawing order.
    std::shared_ptr<PlotObject> replacement = m_objects.back();
    const int at = indexOf(dataSet);
    if (at >= 0) {
        // The list A, B, C, N with B replaced becomes A, B, C, then A, B, N, C, and after the
        // removal of B it is A, N, C. The index stays right because only the tail is taken off;
        // the replacement pointer keeps the new set alive meanwhile. If the old set is not in the
        // list, the new one stays at the tail.
        m_objects.pop_back();
        m_objects.insert(m_objects.begin() + at + 1, replacement);
        m_leadWithoutDataSet = 0;
        removeRestorePlotElement(sharedObject(dataSet));
    }
    selectObject(replacement.get());
    // Set after both the adding and the removal, so that the user sees one name for the whole
    // replacement.
    setUndoActionName(QStringLiteral("Replot Data"));
    return std::nullopt;
}
