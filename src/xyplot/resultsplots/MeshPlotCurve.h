// One computed mesh x-y plot: the points and how the new data set (or the two of a crack
// profile) is styled, named and titled. `compute` runs on the plot worker and only reads the
// results; `apply` runs on the main thread, where the display list lives, and performs every
// effect on it: points, colours, symbols, names, axis titles, or the removal of a data set
// that got no curve.
#pragma once

#include "xyplot/resultsplots/MeshPlotJob.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PlotArray;
class PlotHeader;
class ResultsDocument;

struct MeshPlotCurve
{
    enum Style {
        /// A contour through the mesh or a crack quantity: a line, coloured by its place.
        Line,
        /// Vertical bars filled in a light orange, always black.
        Histogram,
        /// Squares without a line, coloured by their place.
        Squares,
        /// The top and bottom surfaces of a crack in two data sets.
        Profile
    };

    Style style = Line;
    std::vector<QPointF> points;
    /// The bottom surface of a profile.
    std::vector<QPointF> second;
    QString name;
    QString secondName;
    QString xTitle;
    QString yTitle;
    double symbolSize = 0.0;
    /// Why there is no curve; the data sets are then removed. Null on success.
    QString message;

    /// Progress callbacks: one step on, or the fraction of the maximum reached; `stopped`
    /// answering true ends the computation early with no curve (the document closes or its
    /// results are cleared).
    struct Progress
    {
        std::function<void()> advance;
        std::function<void(double)> setFraction;
        std::function<bool()> stopped;
    };

    /// The curve of `job` (its expression is evaluated, so the caller's copy is used up).
    static MeshPlotCurve compute(const ResultsDocument &doc, MeshPlotJob &job, const Progress &progress = {});

    /// Puts the curve into the plot: points, style and name, the axis titles on the first curve;
    /// or, with a message, removes `set` and `second` from the plot without an undo step.
    void apply(PlotHeader &plot, const std::shared_ptr<PlotArray> &set,
               const std::shared_ptr<PlotArray> &secondSet = {}) const;

    /// Removes data sets that got no curve, without an undo step.
    static void removeSets(PlotHeader &plot, const std::shared_ptr<PlotArray> &set,
                           const std::shared_ptr<PlotArray> &secondSet);

private:
    static MeshPlotCurve contour(const ResultsDocument &doc, MeshPlotJob &job, const Progress &progress);
    static MeshPlotCurve crack(const ResultsDocument &doc, const MeshPlotJob &job, const Progress &progress);
    static MeshPlotCurve histogram(const ResultsDocument &doc, const MeshPlotJob &job, const Progress &progress);
    static MeshPlotCurve particleLine(const ResultsDocument &doc, const MeshPlotJob &job, const Progress &progress);
};
