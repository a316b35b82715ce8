#include "xyplot/PlotDataExport.h"

#include "language/StringHelpers.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotTable.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

/// One data row of one set before merging: the value its x text reads as (bar labels count
/// as 0), and which point of which set it is.
struct Row
{
    double key;
    int set;
    int point;
};

/// Rows by x, then by set, then by point, with not-a-number after every number.
bool rowBefore(const Row &a, const Row &b)
{
    const bool aNaN = std::isnan(a.key);
    const bool bNaN = std::isnan(b.key);
    if (aNaN != bNaN)
        return bNaN;
    if (!aNaN && a.key != b.key)
        return a.key < b.key;
    return a.set != b.set ? a.set < b.set : a.point < b.point;
}

/// Sorts the rows, which come set after set: each set's run is sorted on its own (usually it
/// already is), then the runs are merged pairwise, so the rows of k sets cost n log k.
void sortRows(std::vector<Row> &rows, std::vector<std::size_t> runs)
{
    for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
        const auto first = rows.begin() + std::ptrdiff_t(runs[r]);
        const auto last = rows.begin() + std::ptrdiff_t(runs[r + 1]);
        if (!std::is_sorted(first, last, rowBefore))
            std::sort(first, last, rowBefore);
    }
    while (runs.size() > 2) {
        std::vector<std::size_t> merged{runs.front()};
        for (std::size_t r = 0; r + 2 < runs.size(); r += 2) {
            std::inplace_merge(rows.begin() + std::ptrdiff_t(runs[r]), rows.begin() + std::ptrdiff_t(runs[r + 1]),
                               rows.begin() + std::ptrdiff_t(runs[r + 2]), rowBefore);
            merged.push_back(runs[r + 2]);
        }
        if (runs.size() % 2 == 0)
            merged.push_back(runs.back());
        runs = std::move(merged);
    }
}

/// Bar labels count as 0, so the rows of bar charts keep each set's order. When every set
/// lists its labels in the order of the bars (the labels numbered as first met, sets in list
/// order), the rows go in that order instead, so that equal labels of different sets meet and
/// merge and each set still reads back as it was.
void orderBars(const std::vector<PlotArray *> &sets, std::vector<Row> &rows)
{
    QHash<QString, int> bar;
    std::vector<int> barOfRow;
    barOfRow.reserve(rows.size());
    for (const PlotArray *set : sets) {
        const std::size_t n = std::min(set->xData().size(), set->yData().size());
        if (!set->xLabels() || std::size_t(set->xLabels()->size()) < n)
            return;
        int last = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const QString &label = set->xLabels()->at(qsizetype(i));
            auto found = bar.constFind(label);
            if (found == bar.constEnd())
                found = bar.insert(label, int(bar.size()) + 1);
            const int slot = *found;
            if (slot < last)
                return;
            last = slot;
            barOfRow.push_back(slot);
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r].key = barOfRow[r];
}

void writeCells(QString &out, const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += u'\t';
        out += PlotTable::quoteCell(cells.at(i));
    }
    out += u'\n';
}

} // namespace

QString PlotDataExport::exportData(const PlotHeader &plot)
{
    const std::vector<PlotArray *> sets = plot.dataSets();
    if (sets.empty())
        return QString();

    // Each set's cells start after the columns of the sets before it, error columns included,
    // so that no two sets share a column and rows of different sets always merge.
    std::vector<std::vector<const PlotValueList *>> errors;
    std::vector<int> firstColumn;
    errors.reserve(sets.size());
    firstColumn.reserve(sets.size());
    int column = 1;
    for (const PlotArray *set : sets) {
        errors.push_back(set->tableErrorLists());
        firstColumn.push_back(column);
        column += 1 + int(errors.back().size());
    }

    // Command rows of one word merge into one row; words in text order.
    QMap<QString, QStringList> commands;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const PlotTable table = PlotTable::wholeTable(sets[k]->tableCommands(QStringLiteral("\t")).toUtf8());
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList &cells = commands[table.cellText(row, 0)];
            if (cells.isEmpty())
                cells << table.cellText(row, 0);
            for (int c = 1; c < table.cellCount(row); ++c) {
                const QString cell = table.cellText(row, c);
                if (cell.isEmpty())
                    continue;
                const int at = firstColumn[k] + c - 1;
                while (cells.size() <= at)
                    cells << QString();
                cells[at] = cell;
            }
        }
    }

    std::vector<Row> rows;
    std::vector<std::size_t> runs{0};
    std::size_t points = 0;
    for (const PlotArray *set : sets)
        points += std::min(set->xData().size(), set->yData().size());
    rows.reserve(points);
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const PlotArray &set = *sets[k];
        const std::size_t n = std::min(set.xData().size(), set.yData().size());
        const qsizetype labels = set.xLabels() ? set.xLabels()->size() : 0;
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back(Row{qsizetype(i) < labels ? 0.0 : zvq_roundedAsText(set.xData()[i]), int(k), int(i)});
        runs.push_back(rows.size());
    }
    orderBars(sets, rows);
    sortRows(rows, runs);

    auto title = [&plot](int kind) {
        const auto *label = dynamic_cast<const PlotLabels *>(plot.findPlotElement(kind));
        return label ? label->label() : QString();
    };
    QString out = QStringLiteral("#setXTitle\t") + PlotTable::quoteCell(title(PlotObject::XAxisTitleKind)) + u'\n' +
                  QStringLiteral("#setYTitle\t") + PlotTable::quoteCell(title(PlotObject::YAxisTitleKind)) + u'\n';
    for (const QStringList &cells : std::as_const(commands))
        writeCells(out, cells);

    // Data rows: a row merges into the one before when their x is the same (the same label for
    // bar charts) and no set has a point in both.
    auto label = [&sets](const Row &row) -> const QString * {
        const std::optional<QStringList> &labels = sets[std::size_t(row.set)]->xLabels();
        return labels && row.point < labels->size() ? &labels->at(row.point) : nullptr;
    };
    auto sameX = [&](const Row &a, const Row &b) {
        const QString *la = label(a);
        const QString *lb = label(b);
        if (la || lb)
            return la && lb && *la == *lb;
        return a.key == b.key || (std::isnan(a.key) && std::isnan(b.key));
    };
    out.reserve(out.size() + qsizetype(points) * 24);
    std::vector<std::size_t> inRow(sets.size(), std::size_t(-1));
    char buffer[32];
    auto number = [&](double value) { out += QLatin1StringView(buffer, zvq_formatDouble(value, buffer)); };
    std::size_t rowNumber = 0;
    for (std::size_t r = 0; r < rows.size();) {
        const Row &first = rows[r];
        if (const QString *text = label(first))
            out += PlotTable::labelCell(*text, rowNumber == 0);
        else
            number(sets[std::size_t(first.set)]->xData()[std::size_t(first.point)]);
        int written = 0;
        for (; r < rows.size() && sameX(first, rows[r]) && inRow[std::size_t(rows[r].set)] != rowNumber; ++r) {
            const Row &row = rows[r];
            inRow[std::size_t(row.set)] = rowNumber;
            const PlotArray &set = *sets[std::size_t(row.set)];
            const std::size_t i = std::size_t(row.point);
            for (int c = written; c < firstColumn[std::size_t(row.set)]; ++c)
                out += u'\t';
            number(set.yData()[i]);
            for (const PlotValueList *list : errors[std::size_t(row.set)]) {
                const double value = i < list->size() ? (*list)[i] : 0;
                out += u'\t';
                number(value < 0 ? 0 : value);
            }
            written = firstColumn[std::size_t(row.set)] + int(errors[std::size_t(row.set)].size());
        }
        out += u'\n';
        ++rowNumber;
    }
    return out;
}
