// A particle quantity against the distance along a line, for the particles whose current or
// initial position lies near the line.
#pragma once

#include "mesh/MaterialPointList.h"
#include "xyplot/resultsplots/ParticlePlotValue.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

class ParticleLinePlot
{
public:
    /// The sort order of [distance, value] pairs: -1, 1 or 0 as the first distance is smaller,
    /// larger or equal.
    static int CompareByDistance(const QPointF &a, const QPointF &b);

    /// The points (distance along the line, value) sorted by distance, of the counted particles
    /// within the larger of `halfWidth` and their x half-size of the line p0 + d e (e a unit
    /// vector); `initial` takes the initial positions. `progress` runs about 100 times;
    /// `stopped`, asked as often, ends the computation with no points when it answers true.
    static std::vector<QPointF> compute(const MaterialPointList &points, ParticlePlotValue &value, const Point3 &p0,
                                        const Point3 &e, double halfWidth, bool initial,
                                        const std::function<void()> &progress = {},
                                        const std::function<bool()> &stopped = {});

    /// The curve name: the quantity's label followed by the line and the band.
    static QString curveName(const QString &label, const Point3 &p0, const Point3 &e, double halfWidth, bool initial,
                             bool is3D);
};
