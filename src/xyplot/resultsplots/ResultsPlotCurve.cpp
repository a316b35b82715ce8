/*
 * Turns computed points into a data set of a plot and gives it name, colour and titles. addCurve
 * appends the array, fills it and passes it to styleCurve, which finds the curve's place from the
 * plot's object count, so the array has to be in the plot before it is styled. The title and label
 * functions ask for the quantity's own text first and fall back to the expression title.
 */
#include "xyplot/resultsplots/ResultsPlotCurve.h"

#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "xyplot/DefaultPlotColors.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/TimePlotCurve.h"

namespace ResultsPlotCurve {

int curvesPlace(const PlotHeader &plot)
{
    return plot.numObjects() - PlotHeader::numBasic;
}

QColor defaultColorAt(int position)
{
    const int count = int(DefaultPlotColors.size());
    // The second modulo brings a negative remainder back into range: with 8 colours, position -1
    // gives (-1 + 8) % 8 = 7, the last one. The list must hold at least one colour, since its size
    // is the divisor.
    return DefaultPlotColors[size_t(((position % count) + count) % count)];
}

QColor colorOfNewCurve(const PlotHeader &plot)
{
    const int n = curvesPlace(plot);
    // The second curve has n = 2 and so takes position 0 of the list.
    return n <= 1 ? QColor(Qt::black) : defaultColorAt(n - 2);
}

void setAxisTitles(PlotHeader &plot, const QString &xTitle, const QString &yTitle)
{
    // A plot without this title element yields a null pointer here and is left as it is.
    if (auto *x = dynamic_cast<PlotLabels *>(plot.findPlotElement(PlotObject::XAxisTitleKind)))
        x->setLabel(xTitle);
    if (auto *y = dynamic_cast<PlotLabels *>(plot.findPlotElement(PlotObject::YAxisTitleKind)))
        y->setLabel(yTitle);
}

void styleCurve(PlotHeader &plot, PlotArray &curve, const QString &name, const QString &xTitle,
                   const QString &yTitle)
{
    curve.setPlotName(name);
    curve.setColor(colorOfNewCurve(plot));
    if (curvesPlace(plot) == 1)
        setAxisTitles(plot, xTitle, yTitle);
}

std::shared_ptr<PlotArray> addCurve(PlotHeader &plot, const std::vector<QPointF> &points, const QString &name,
                                    const QString &xTitle, const QString &yTitle)
{
    // Without points the array is still added, with a requested size of 1, and then named and
    // coloured like the others.
    std::shared_ptr<PlotArray> curve = plot.beginArray(int(std::max<size_t>(points.size(), 1)));
    for (const QPointF &p : points)
        curve->addPtX(p.x(), p.y());
    styleCurve(plot, *curve, name, xTitle, yTitle);
    return curve;
}

QString timeAxisTitle(const ResultsDocument &doc)
{
    return QStringLiteral("Time (%1)").arg(doc.units().timeUnits());
}

QString quantityAxisTitle(const TimePlotSettings &settings, const ResultsDocument &doc)
{
    return quantityAxisTitle(settings.code, settings.expressionTitle, doc);
}

QString quantityAxisTitle(int code, const QString &expressionTitle, const ResultsDocument &doc)
{
    const QString title = MPMArchive::plotNameUnits(code, doc.units(), doc.hasPorePressure(), doc.isFEAAnalysis());
    return title.isEmpty() ? expressionTitle : title;
}

QString quantityLabel(int code, const QString &expressionTitle, const ResultsDocument &doc)
{
    const QString label = doc.plotLabel(code);
    return label.isEmpty() ? expressionTitle : label;
}

} // namespace ResultsPlotCurve
