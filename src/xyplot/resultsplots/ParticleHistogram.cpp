/*
 * Builds a probability density histogram of a particle quantity. A first pass finds the range of
 * the values and the number of counted particles; from these the bar count and width are chosen,
 * and a second pass sorts the values into bars. Both passes must apply the same tests to each
 * particle, or the counts would not match the range and total of the first. Progress and stopping
 * share one counter that runs on through both passes.
 */
#include "xyplot/resultsplots/ParticleHistogram.h"

#include <cmath>
#include <numbers>

double ParticleHistogram::symbolSize() const
{
    return points.empty() ? 0.0 : 100.0 / (2.0 * std::numbers::sqrt2 * double(points.size()));
}

ParticleHistogram ParticleHistogram::compute(const MaterialPointList &points, ParticlePlotValue &value,
                                             double barWidth, const std::function<void()> &progress,
                                             const std::function<bool()> &stopped)
{
    // One fiftieth of the particles per step gives about 100 steps over two passes: 1000 particles
    // give a step of 20 and 50 calls per pass.
    const qsizetype step = std::max<qsizetype>(1, points.size() / 50);
    qsizetype sinceProgress = 0;
    bool stop = false;
    // Answers false once the computation is to end; asked at each progress step only.
    const auto advance = [&]() {
        if (++sinceProgress == step) {
            sinceProgress = 0;
            if (progress)
                progress();
            stop = stopped && stopped();
        }
        return !stop;
    };

    double minimum = INFINITY;
    double maximum = -INFINITY;
    qint64 counted = 0;
    for (const MaterialPoint &point : points) {
        if (!advance())
            return ParticleHistogram();
        if (!value.counts(point))
            continue;
        // Counted before the NaN test, so particles without a number still enter the total: if 10
        // of 100 are NaN, the bar areas add up to 0.9.
        ++counted;
        const double v = value(point);
        if (std::isnan(v))
            continue;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }

    ParticleHistogram result;
    // Nothing counted, or no counted value a number: no range, so no bars rather than NaN ones.
    if (counted == 0 || !std::isfinite(minimum) || !std::isfinite(maximum))
        return result;

    const double range = maximum - minimum;
    const double k = barWidth < 0 ? std::trunc(-barWidth) : std::trunc(range / barWidth);
    int bins = 0;
    double width = 0.0;
    // Written as a negation so that a NaN count also lands here. The first two branches leave 5 to
    // 100 for the conversion to int in the last.
    if (!(k > 4)) {
        bins = 5;
        width = range / 5;
    } else if (k >= 101) {
        bins = 100;
        width = range / 100;
    } else {
        bins = int(k);
        // A requested width is kept exactly, so the bars may end short of the maximum: range 10
        // with width 0.3 gives 33 bars covering 9.9.
        width = barWidth > 0 ? barWidth : range / k;
    }
    // When all values are equal the range is zero; width 1 avoids dividing by zero and puts every
    // value in the first bar.
    if (!(width > 0.0))
        width = 1.0;

    std::vector<qint64> counts(size_t(bins), 0);
    for (const MaterialPoint &point : points) {
        if (!advance())
            return ParticleHistogram();
        if (!value.counts(point))
            continue;
        const double v = value(point);
        if (std::isnan(v))
            continue;
        const double j = std::trunc((v - minimum) / width);
        // Values at or past the end of the last bar are put into it. The maximum itself usually
        // needs this, as its quotient equals the bar count when the bars span the range exactly.
        counts[j < bins ? size_t(j) : size_t(bins - 1)] += 1;
    }

    result.width = width;
    result.points.reserve(size_t(bins));
    // Dividing by total and width makes the height a density: 30 of 100 particles in a bar of
    // width 2 give 0.15.
    for (int j = 0; j < bins; ++j)
        result.points.emplace_back(minimum + (j + 0.5) * width, double(counts[size_t(j)]) / (double(counted) * width));
    return result;
}
