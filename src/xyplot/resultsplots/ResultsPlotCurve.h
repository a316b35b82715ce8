// A computed results curve as a data set of a plot: its points, its name, its colour by its
// place among the plot's curves, and, for the first curve, the axis titles. Runs on the main
// thread, where the display list lives.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class PlotArray;
class PlotHeader;
class ResultsDocument;
struct TimePlotSettings;

namespace ResultsPlotCurve {

/// The colour of the curve just added: black for the first, then DefaultPlotColors in turn.
QColor colorOfNewCurve(const PlotHeader &plot);
/// The number of objects beyond the basic ones, which places a new curve among the others.
int curvesPlace(const PlotHeader &plot);
/// DefaultPlotColors at a position, wrapping; positions below 0 count from the end.
QColor defaultColorAt(int position);
/// Sets both axis titles.
void setAxisTitles(PlotHeader &plot, const QString &xTitle, const QString &yTitle);
/// Names and colours a curve already in the plot; the first curve also sets the axis titles.
void styleCurve(PlotHeader &plot, PlotArray &curve, const QString &name, const QString &xTitle,
                   const QString &yTitle);

/// Appends a data set of the points named `name`; the first curve of the plot also sets the
/// axis titles. Answers the new data set.
std::shared_ptr<PlotArray> addCurve(PlotHeader &plot, const std::vector<QPointF> &points, const QString &name,
                                    const QString &xTitle, const QString &yTitle);

/// "Time (ms)" with the display time unit.
QString timeAxisTitle(const ResultsDocument &doc);
/// The quantity's axis title with its unit; the expression title when it has none.
QString quantityAxisTitle(const TimePlotSettings &settings, const ResultsDocument &doc);
QString quantityAxisTitle(int code, const QString &expressionTitle, const ResultsDocument &doc);
/// The quantity's label; the expression title when it has none.
QString quantityLabel(int code, const QString &expressionTitle, const ResultsDocument &doc);

} // namespace ResultsPlotCurve
