#include "xyplot/PlotDataExport.h"

#include "language/StringHelpers.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"

#include <algorithm>

namespace {

QStringList cellsOf(const QString &row)
{
    return zvq_notWhiteArgs(row);
}

QString firstWord(const QString &row)
{
    const QStringList cells = cellsOf(row);
    return cells.isEmpty() ? QString() : cells.first();
}

/// The first word's value; a word that is no number counts as its leading number or 0.
double firstNumber(const QString &row)
{
    const QString word = firstWord(row);
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (ok)
        return value;
    const QByteArray latin = word.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

QStringList nonEmptyLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeRow(QString &out, const QStringList &cells)
{
    QStringList made;
    made.reserve(cells.size());
    for (const QString &cell : cells)
        made << zvq_makeArg(cell);
    out += made.join(u'\t') + u'\n';
}

/// Writes rows, merging a row into the one before when `same` says they belong together.
template <class Same>
void mergeRows(QString &out, const QStringList &rows, Same same)
{
    QStringList current;
    QString currentRow;
    bool started = false;
    for (const QString &row : rows) {
        if (!started) {
            if (row.trimmed().isEmpty())
                continue;
            current = cellsOf(row);
            currentRow = row;
            started = true;
            continue;
        }
        if (same(currentRow, row) && PlotDataExport::combine(row, current))
            continue;
        writeRow(out, current);
        current = cellsOf(row);
        currentRow = row;
    }
    if (started)
        writeRow(out, current);
}

} // namespace

bool PlotDataExport::combine(const QString &row, QStringList &cells)
{
    const QStringList add = cellsOf(row);
    for (int i = 1; i < add.size() && i < cells.size(); ++i) {
        if (!add.at(i).isEmpty() && !cells.at(i).isEmpty())
            return false;
    }
    while (cells.size() < add.size())
        cells << QString();
    for (int i = 1; i < add.size(); ++i) {
        if (!add.at(i).isEmpty())
            cells[i] = add.at(i);
    }
    return true;
}

QString PlotDataExport::exportData(const PlotHeader &plot)
{
    const std::vector<PlotArray *> sets = plot.dataSets();
    if (sets.empty())
        return QString();
    QStringList commands;
    QStringList rows;
    // Each set's cells start after the columns of the sets before it, error columns included,
    // so that no two sets share a column.
    int offset = 0;
    for (PlotArray *set : sets) {
        const auto [c, r] = set->makeTable(QStringLiteral("\t"));
        int widest = 2;
        auto shift = [&](const QString &table, QStringList &into) {
            for (const QString &line : nonEmptyLines(table)) {
                const QStringList cells = line.split(u'\t');
                widest = std::max(widest, int(cells.size()));
                into << cells.first() + QString(offset + 1, u'\t') + cells.mid(1).join(u'\t');
            }
        };
        shift(c, commands);
        shift(r, rows);
        offset += widest - 1;
    }
    std::sort(commands.begin(), commands.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QString &a, const QString &b) { return firstNumber(a) < firstNumber(b); });

    auto title = [&plot](int kind) {
        const auto *label = dynamic_cast<const PlotLabels *>(plot.findPlotElement(kind));
        return label ? label->label() : QString();
    };
    QString out = QStringLiteral("#setXTitle\t") + zvq_makeArg(title(PlotObject::XAxisTitleKind)) + u'\n' +
                  QStringLiteral("#setYTitle\t") + zvq_makeArg(title(PlotObject::YAxisTitleKind)) + u'\n';
    mergeRows(out, commands, [](const QString &a, const QString &b) { return firstWord(a) == firstWord(b); });
    mergeRows(out, rows, [](const QString &a, const QString &b) { return firstNumber(a) == firstNumber(b); });
    return out;
}
