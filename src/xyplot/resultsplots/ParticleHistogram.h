// The histogram of a particle quantity over the loaded step, as a probability density: two
// passes over the particles keeping only the bin counts.
#pragma once

#include "mesh/MaterialPointList.h"
#include "xyplot/resultsplots/ParticlePlotValue.h"

#include <QPointF>

#include <functional>
#include <vector>

struct ParticleHistogram
{
    /// (bin centre, count / (N width)) per bin; empty when no particle is counted or no counted
    /// value is a number.
    std::vector<QPointF> points;
    double width = 1.0;

    /// The bar symbol size that fills the plot width with the bars.
    double symbolSize() const;

    /// `barWidth` positive asks for bars of that width, negative for that many bars; at least 5
    /// and at most 100 are made. `progress` runs about 100 times in all; `stopped`, asked as
    /// often, ends the computation with no bars when it answers true.
    static ParticleHistogram compute(const MaterialPointList &points, ParticlePlotValue &value, double barWidth,
                                     const std::function<void()> &progress = {},
                                     const std::function<bool()> &stopped = {});
};
