// The data table reader of the display list: texts of tables become data sets and shapes.
#include "xyplot/PlotHeader.h"

#include "dates/DateCells.h"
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

#include <cmath>
#include <numeric>

namespace {

const QString kError = QStringLiteral("error");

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
    if (label.size() > 8 && label.startsWith(u"WzLabel:"))
        label.remove(0, 8);
    return label;
}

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

int symbolTypeOf(const QString &value)
{
    static const char *const names[] = {"square", "circle", "diamond", "triangle", "inverted triangle",
                                        "right triangle", "left triangle", "vertical bar", "horizontal bar",
                                        "plus", "star"};
    QString spaced = value;
    spaced.replace(u'_', u' ');
    for (int i = 0; i < 11; ++i) {
        if (spaced == QLatin1String(names[i]))
            return PlotArray::SymbolSquare + i;
    }
    return PlotArray::SymbolNone;
}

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

} // namespace

bool PlotHeader::scanColumn(QStringView cell, double *value)
{
    return PlotTable::scanCell(cell.toUtf8(), value);
}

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

bool PlotHeader::readTable(const QByteArray &utf8, QVariantMap *info)
{
    if (utf8.isNull())
        return fail(info, "No import string was provided");
    if (utf8.size() > PlotTable::maximumSize)
        return fail(info, "The text table is too large to import.");
    // A file of another kind (an image, an archive) holds bytes no table text holds; reading
    // its lines would make bar labels of noise.
    bool added = false;
    if (!utf8.contains('\0')) {
        for (const PlotTable &table : PlotTable::splitTables(utf8)) {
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
    if (m_plotView && !checkOnly)
        m_plotView->setSuspendState(PlotCanvas::RedrawThenRefresh);
    return added;
}

bool PlotHeader::importTable(const PlotTable &table, int maximum, int commandRows, QVariantMap *info)
{
    SetDayBeforeMonth(QLocale());
    if (table.rowCount() < commandRows)
        return fail(info, "The text table had fewer commands then promised.");

    TableCommands commands = makeCommandDictionary();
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

    const int firstData = commandRows;
    const int rows = table.rowCount();
    int columns = 0;
    for (int row = firstData; row < rows; ++row)
        columns = std::max(columns, table.cellCount(row));
    if (columns < 2)
        return fail(info, "The text table needs at least two columns of data.");

    // Every cell is read once, row by row while its bytes are at hand: 0 missing or empty,
    // 1 number, 2 text. A column whose every row holds numbers in it and in x is plotted as it is.
    const std::size_t dataRows = std::size_t(rows - firstData);
    std::vector<std::vector<double>> values(std::size_t(columns), std::vector<double>(dataRows, 0.0));
    std::vector<std::vector<char>> kinds(std::size_t(columns), std::vector<char>(dataRows, 0));
    // Large tables are read in pieces of rows on every core; each piece writes its own rows.
    constexpr std::size_t pieceRows = 1 << 15;
    const std::size_t pieceCount = (dataRows + pieceRows - 1) / pieceRows;
    std::vector<std::vector<char>> pieceWhole(pieceCount, std::vector<char>(std::size_t(columns), 1));
    auto readPiece = [&](std::size_t piece) {
        std::vector<char> &whole = pieceWhole[piece];
        const std::size_t last = std::min(dataRows, (piece + 1) * pieceRows);
        for (std::size_t i = piece * pieceRows; i < last; ++i) {
            const int row = firstData + int(i);
            const int cells = table.cellCount(row);
            for (int c = 0; c < cells; ++c) {
                const QByteArrayView cell = table.cell(row, c);
                kinds[c][i] = cell.isEmpty() ? 0 : PlotTable::scanCell(cell, &values[c][i]) ? 1 : 2;
            }
            for (int c = 0; c < columns; ++c)
                whole[c] &= c < cells && kinds[c][i] == 1 && kinds[0][i] == 1;
        }
    };
    ParallelParts::run(int(pieceCount), QThread::idealThreadCount(), [&](int piece) { readPiece(std::size_t(piece)); });
    std::vector<char> wholeColumn(std::size_t(columns), dataRows > 0);
    for (const std::vector<char> &whole : pieceWhole) {
        for (int c = 0; c < columns; ++c)
            wholeColumn[c] &= whole[c];
    }
    const std::vector<double> *xValue = &values[0];
    const std::vector<char> &xKind = kinds[0];
    std::optional<PlotValueList> sharedX;
    // Adds a finished set with undo; a label table's bar style first, so the table's rows win.
    auto addImported = [&](const std::shared_ptr<PlotArray> &dataSet, int column) {
        if (info)
            applySettings(*dataSet, *info, column);
        removeRestorePlotElement(dataSet);
        if (dataSet->xLabels().has_value()) {
            dataSet->setLineType(PlotArray::NoLine);
            dataSet->setSymbolType(PlotArray::SymbolVerticalBar);
            if (PlotAxisLabels *y = axisScale(PlotObject::YAxisScaleKind))
                y->setIncludeZero(true);
        }
        performCommands(table, commands, *dataSet, column);
    };

    enum class Mode { Undecided, Numeric, Label } mode = Mode::Undecided;
    const int nameRow = commands.rows.value(QStringLiteral("#setname"), -1);
    std::shared_ptr<PlotArray> lastSet;
    std::vector<int> lastRows;
    int made = 0;
    bool added = false;
    qsizetype skipped = 0;
    for (int column = 1; column < columns; ++column) {
        const QString name = nameRow >= 0 ? table.cellText(nameRow, column) : QString();
        const bool xErrors = name == u"#WzXError";
        if ((xErrors || name == u"#WzYError") && lastSet) {
            std::vector<double> errors;
            errors.reserve(lastRows.size());
            for (int row : lastRows) {
                double value = -1;
                if (!PlotTable::scanCell(table.cell(row, column), &value))
                    value = -1;
                errors.push_back(value);
            }
            if (!xErrors)
                lastSet->setYErrorBars(PlotValueList(std::move(errors)));
            else if (mode != Mode::Label)
                lastSet->setXErrorBars(PlotValueList(std::move(errors)));
            continue;
        }
        if (maximum > 0 && made >= maximum)
            break;

        if (wholeColumn[column] && mode != Mode::Label && (mode == Mode::Numeric || plotXType() != 2)) {
            mode = Mode::Numeric;
            if (info && info->contains(QStringLiteral("checkOnly")))
                return true;
            // The sets of a table share one x list until one of them changes it.
            if (!sharedX) {
                sharedX = PlotValueList(std::move(values[0]));
                xValue = &sharedX->values();
            }
            auto dataSet = commands.shapeType >= 0 ? std::make_shared<PlotArrow>(commands.shapeType)
                                                   : std::make_shared<PlotArray>(0);
            dataSet->addPoints(*sharedX, PlotValueList(std::move(values[column])));
            std::vector<int> everyRow(dataRows);
            std::iota(everyRow.begin(), everyRow.end(), firstData);
            addImported(dataSet, column);
            lastSet = dataSet;
            lastRows = std::move(everyRow);
            ++made;
            added = true;
            continue;
        }
        std::vector<double> xs;
        std::vector<double> ys;
        QStringList labels;
        std::vector<int> pointRows;
        xs.reserve(std::size_t(rows - firstData));
        ys.reserve(std::size_t(rows - firstData));
        // The rows of the points are needed only when an error column follows.
        const QString nextName = nameRow >= 0 ? table.cellText(nameRow, column + 1) : QString();
        const bool keepRows = nextName == u"#WzXError" || nextName == u"#WzYError";
        if (keepRows)
            pointRows.reserve(std::size_t(rows - firstData));
        for (int row = firstData; row < rows; ++row) {
            if (table.cellCount(row) <= column)
                continue;
            const std::size_t i = std::size_t(row - firstData);
            if (xKind[i] == 0)
                continue;
            const double y = values[column][i];
            const bool yNumber = kinds[column][i] == 1;
            if (kinds[column][i] == 2)
                ++skipped;
            if (xKind[i] == 1) {
                if (mode == Mode::Label) {
                    if (yNumber)
                        labels << labelOf(table.cell(row, 0));
                } else {
                    if (mode == Mode::Undecided && plotXType() == 2)
                        return fail(info, "Cannot import table with numeric data in to a bar chart plot.");
                    mode = Mode::Numeric;
                    if (yNumber)
                        xs.push_back((*xValue)[i]);
                }
            } else {
                if (mode == Mode::Undecided && plotXType() == 1)
                    return fail(info, "Cannot import table with x axis labels into a plot with numeric data.");
                if (mode == Mode::Numeric)
                    return fail(info, "First column of data line expected a number, but found non-numeric text.");
                const QString label = labelOf(table.cell(row, 0));
                if (label.startsWith(u'#'))
                    return fail(info, "Bar chart labels cannot start in '#' (if needed, preface with 'WzLabel:')");
                mode = Mode::Label;
                if (yNumber)
                    labels << label;
            }
            if (yNumber) {
                ys.push_back(y);
                if (keepRows)
                    pointRows.push_back(row);
            }
        }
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
            dataSet->addPoints(PlotValueList(std::move(xs)), PlotValueList(std::move(ys)));
        }
        addImported(dataSet, column);
        lastSet = dataSet;
        lastRows = std::move(pointRows);
        ++made;
        added = true;
    }
    if (info && skipped > 0)
        info->insert(QStringLiteral("warning"),
                     localized(QStringLiteral("%1 cells that are not numbers were left out.")).arg(skipped));
    return added;
}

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
            dataSet.setErrorBarType(int(std::abs(number)));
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
            if (auto *title = dynamic_cast<PlotLabels *>(
                    findPlotElement(word == u"#setxtitle" ? PlotObject::XAxisTitleKind : PlotObject::YAxisTitleKind)))
                title->setLabel(value);
        }
    }
    for (const auto &[key, row] : commands.keys) {
        const QByteArrayView cell = table.cell(row, column);
        if (!cell.isEmpty())
            dataSet.setContextObject(QString::fromUtf8(cell), key);
    }
}

std::optional<QVariantMap> PlotHeader::changeArray(PlotArray *dataSet, const QString &text)
{
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return QVariantMap{{kError, localized(QStringLiteral("All lines are blank"))}};
    while (lines.first().trimmed().isEmpty())
        lines.removeFirst();
    PlotTable table;
    int commandRows = 0;
    bool data = false;
    for (const QString &line : std::as_const(lines)) {
        if (line.trimmed().isEmpty())
            continue;
        if (!data && line.startsWith(u'#'))
            ++commandRows;
        else
            data = true;
        table.addRow(zvq_notWhiteArgs(line));
    }
    if (!data)
        return QVariantMap();
    QVariantMap info;
    const PlotObject *before = lastObject();
    if (!importTable(table, 1, commandRows, &info) || lastObject() == before)
        return info;
    // The new set was appended at the tail; it takes the old one's place in the drawing order.
    std::shared_ptr<PlotObject> replacement = m_objects.back();
    const int at = indexOf(dataSet);
    if (at >= 0) {
        m_objects.pop_back();
        m_objects.insert(m_objects.begin() + at + 1, replacement);
        removeRestorePlotElement(sharedObject(dataSet));
    }
    selectObject(replacement.get());
    setUndoActionName(QStringLiteral("Replot Data"));
    return std::nullopt;
}
