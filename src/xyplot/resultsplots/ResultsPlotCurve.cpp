#include "xyplot/resultsplots/ResultsPlotCurve.h"

#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "xyplot/DefaultPlotColors.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/TimePlotCurve.h"

namespace ResultsPlotCurve {

QColor colorOfNewCurve(const PlotHeader &plot)
{
    const int n = plot.numObjects() - PlotHeader::numBasic;
    if (n <= 1)
        return QColor(Qt::black);
    return DefaultPlotColors[size_t(n - 2) % DefaultPlotColors.size()];
}

std::shared_ptr<PlotArray> addCurve(PlotHeader &plot, const std::vector<QPointF> &points, const QString &name,
                                    const QString &xTitle, const QString &yTitle)
{
    std::shared_ptr<PlotArray> curve = plot.beginArray(int(std::max<size_t>(points.size(), 1)));
    for (const QPointF &p : points)
        curve->addPtX(p.x(), p.y());
    styleCurve(plot, *curve, name, xTitle, yTitle);
    return curve;
}

void styleCurve(PlotHeader &plot, PlotArray &curve, const QString &name, const QString &xTitle, const QString &yTitle)
{
    curve.setPlotName(name);
    curve.setColor(colorOfNewCurve(plot));
    if (plot.numObjects() - PlotHeader::numBasic != 1)
        return;
    if (auto *x = dynamic_cast<PlotLabels *>(plot.findPlotElement(PlotObject::XAxisTitleKind)))
        x->setLabel(xTitle);
    if (auto *y = dynamic_cast<PlotLabels *>(plot.findPlotElement(PlotObject::YAxisTitleKind)))
        y->setLabel(yTitle);
}

QString timeAxisTitle(const ResultsDocument &doc)
{
    return QStringLiteral("Time (%1)").arg(doc.units().timeUnits());
}

QString quantityAxisTitle(const TimePlotSettings &settings, const ResultsDocument &doc)
{
    const QString title =
        MPMArchive::plotNameUnits(settings.code, doc.units(), doc.hasPorePressure(), doc.isFEAAnalysis());
    return title.isEmpty() ? settings.expressionTitle : title;
}

} // namespace ResultsPlotCurve
