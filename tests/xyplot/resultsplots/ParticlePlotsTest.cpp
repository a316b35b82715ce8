// The histogram and the particle-line plot over a small step of particles whose temperature
// change (code 38) and position (codes 33, 34) give known values.
#include "xyplot/resultsplots/ParticleHistogram.h"
#include "xyplot/resultsplots/ParticleLinePlot.h"
#include "xyplot/resultsplots/MeshPlotRequest.h"

#include "MaterialPointTestDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int DeltaTemp = 38;
constexpr int PositionZ = 34;

/// `count` counted particles with temperatures from `values`, plus one rigid particle and one
/// in the reservoir whose values would stretch the range when counted.
struct ParticleStep
{
    MaterialPointTestDocument doc;

    // The format depends on the dimension and must be known before the points are made. The list
    // is two longer than the values, and those last two become the rigid and the reservoir
    // particle.
    explicit ParticleStep(const std::vector<double> &values, bool threeD = false)
    {
        doc.threeD = threeD;
        doc.analysisType = threeD ? 12 : 11;
        doc.format = particleFormat(kAllArrays, threeD);
        const int plain = doc.addMaterial(1);
        const int rigid = doc.addMaterial(11);
        doc.points = MaterialPointList(qsizetype(values.size()) + 2, doc.format);
        for (qsizetype i = 0; i < doc.points.size(); ++i) {
            MaterialPoint &p = doc.points[i];
            p.setInElem(1);
            p.setMaterial(plain);
            // The two extra particles get 1e6, far outside the other values, so counting either by
            // mistake would change the bar widths at once.
            p.setDeltaTemp(i < qsizetype(values.size()) ? values[size_t(i)] : 1e6);
            // One size entry is added for each point in the same order, because sizes and points
            // are matched by index.
            doc.dims.append({0.1, 0.1, 0.1});
        }
        doc.points[doc.points.size() - 2].setMaterial(rigid);
        // Element 0 is the reservoir, and a particle there is left out of the plots.
        doc.points[doc.points.size() - 1].setInElem(0);
    }

    ParticlePlotValue value(int code) { return ParticlePlotValue(code, 0.0, doc.format, doc.np(), 0.0, doc); }
};

// The values 0 to n - 1, so their range is n - 1 and not n.
std::vector<double> ramp(int n)
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(i);
    return values;
}

// The total area under the bars, which all have the same width. It is 1 when every counted
// particle falls in a bar.
double areaOf(const ParticleHistogram &h)
{
    double sum = 0.0;
    for (const QPointF &p : h.points)
        sum += p.y() * h.width;
    return sum;
}

TEST(ParticleHistogramTest, AnEnteredCountOrWidthGivesItsBarsAndADensity)
{
    ParticleStep step(ramp(100));
    // The values run from 0 to 99. A negative entry is a number of bars: -20 gives a width of 99 /
    // 20 = 4.95. A positive one is a width: 9 gives 99 / 9 = 11 bars. The number stays between 5
    // and 100, so a width of 30, good for 3.3 bars, gives 5, and 0.5, good for 198, gives 100.
    struct Case
    {
        const char *entry;
        size_t bins;
        double width;
    } cases[] = {
        {"-20", 20, 99.0 / 20},  {"0", 5, 99.0 / 5},    {"-500", 100, 0.99},
        {"30", 5, 99.0 / 5},     {"9", 11, 9.0},        {"0.5", 100, 0.99},
    };
    for (const Case &c : cases) {
        MeshPlotRequest request;
        ASSERT_FALSE(MeshPlotRequest::parse(request, MeshPlotRequest::Histogram, 0.0, c.entry, DeltaTemp, false, {}));
        ParticlePlotValue value = step.value(DeltaTemp);
        int progress = 0;
        const ParticleHistogram h =
            ParticleHistogram::compute(step.doc.points, value, request.barWidth, [&] { ++progress; });
        ASSERT_EQ(h.points.size(), c.bins) << c.entry;
        EXPECT_NEAR(h.width, c.width, 1e-12) << c.entry;
        // A bar is placed by its middle, which for the first is half a width above the minimum of
        // 0.
        EXPECT_NEAR(h.points.front().x(), h.width / 2, 1e-12) << c.entry;
        // The largest value, 99, sits on the right edge of the last bar. The area reaches 1 only
        // if it is counted there and not dropped.
        EXPECT_NEAR(areaOf(h), 1.0, 1e-12) << c.entry;
        // The step holds 102 particles, 100 of them counted, so the bounds allow for progress with
        // or without the two that are skipped.
        EXPECT_GE(progress, 100) << c.entry;
        EXPECT_LE(progress, 102) << c.entry;
        EXPECT_NEAR(h.symbolSize(), 100 / (2 * std::sqrt(2.0) * double(c.bins)), 1e-12);
    }
}

TEST(ParticleHistogramTest, EqualValuesFillTheFirstBarOfWidthOne)
{
    ParticleStep step(std::vector<double>(10, 3.0));
    for (double entry : {-1.0, -8.0, 2.0}) {
        ParticlePlotValue value = step.value(DeltaTemp);
        const ParticleHistogram h = ParticleHistogram::compute(step.doc.points, value, entry);
        // With no range to divide, a width cannot set the number of bars, so the entry 2 gives the
        // default of five, while -8 still gives its eight.
        ASSERT_EQ(h.points.size(), entry == -8.0 ? 8u : 5u);
        EXPECT_EQ(h.width, 1.0);
        // All ten particles are in this bar: 10 / (10 * 1) = 1.
        EXPECT_DOUBLE_EQ(h.points[0].y(), 1.0);
        EXPECT_EQ(h.points[1].y(), 0.0);
    }
}

TEST(ParticleHistogramTest, NoNumbersAndNoCountedParticlesGiveNoBarsRatherThanNaN)
{
    ParticleStep none(std::vector<double>(4, NAN));
    ParticlePlotValue value = none.value(DeltaTemp);
    EXPECT_TRUE(ParticleHistogram::compute(none.doc.points, value, -10).points.empty());

    ParticleStep hidden(ramp(4));
    for (MaterialPoint &p : hidden.doc.points)
        p.setInElem(0);
    ParticlePlotValue hiddenValue = hidden.value(DeltaTemp);
    EXPECT_TRUE(ParticleHistogram::compute(hidden.doc.points, hiddenValue, -10).points.empty());

    // A value that is no number stays out of the bars but counts in N.
    ParticleStep some({0.0, 1.0, NAN, 2.0});
    ParticlePlotValue someValue = some.value(DeltaTemp);
    const ParticleHistogram h = ParticleHistogram::compute(some.doc.points, someValue, -5);
    // Four particles count but three have numbers, each in its own bar of width 2 / 5 = 0.4 and
    // height 1 / (4 * 0.4) = 0.625. The area is 3 * 0.625 * 0.4 = 0.75.
    EXPECT_NEAR(areaOf(h), 0.75, 1e-12);
}

TEST(ParticleLinePlotTest, A3DLineAlongYTakesTheParticlesNearItInOrder)
{
    // Particles on x = 1, z = 2 at y = 4, 1, 3, and one off the line by 0.5.
    ParticleStep step({0, 0, 0, 0}, true);
    const Point3 positions[] = {{1, 4, 2}, {1, 1, 2}, {1, 3, 2}, {1.5, 2, 2}};
    for (int i = 0; i < 4; ++i)
        step.doc.points[i].setPt(positions[i]);
    MeshPlotRequest request;
    // The smallest y is 0.5 and replaces the 0 in the request, so the line starts at (1, 0.5, 2)
    // and distances are measured from there.
    const Rect3 bounds = Rect3Make(0, 0.5, 0, 2, 5, 3);
    ASSERT_FALSE(MeshPlotRequest::parse(request, MeshPlotRequest::CurrentParticles, 0.0, "1,0,2,2", 34, true, bounds));

    ParticlePlotValue value = step.value(PositionZ);
    std::vector<QPointF> points = ParticleLinePlot::compute(step.doc.points, value, request.p0, request.direction,
                                                            0.0, false);
    ASSERT_EQ(points.size(), 3u);
    // The particles are stored at y = 4, 1, 3 but come out sorted by distance: 1 - 0.5, 3 - 0.5
    // and 4 - 0.5.
    EXPECT_DOUBLE_EQ(points[0].x(), 0.5);
    EXPECT_DOUBLE_EQ(points[1].x(), 2.5);
    EXPECT_DOUBLE_EQ(points[2].x(), 3.5);
    EXPECT_DOUBLE_EQ(points[0].y(), 2.0);

    // A band as wide as the offset takes the fourth particle too.
    points = ParticleLinePlot::compute(step.doc.points, value, request.p0, request.direction, 0.5, false);
    EXPECT_EQ(points.size(), 4u);
    // Initial positions are all at the origin, away from the line.
    EXPECT_TRUE(ParticleLinePlot::compute(step.doc.points, value, request.p0, request.direction, 0.5, true).empty());

    // The last two arguments are the initial positions flag and the 3D flag. Initial positions are
    // marked p0 instead of p, a band of 0 is left out, and 2D names drop z.
    EXPECT_EQ(ParticleLinePlot::curveName("z", request.p0, request.direction, 0.5, false, true),
              "z (p=(1,0.5,2)+d(0,1,0)+/-0.5)");
    EXPECT_EQ(ParticleLinePlot::curveName("z", request.p0, request.direction, 0.0, true, false),
              "z (p0=(1,0.5)+d(0,1))");
}

TEST(ParticleLinePlotTest, AParticleWhoseHalfSizeReachesTheLineCounts)
{
    ParticleStep step({7, 8}, false);
    step.doc.points[0].setPt(Point3FromXY(0.08, 1));
    step.doc.points[1].setPt(Point3FromXY(0.12, 2));
    ParticlePlotValue value = step.value(DeltaTemp);
    const std::vector<QPointF> points =
        ParticleLinePlot::compute(step.doc.points, value, Point3FromXY(0, 0), Point3FromXY(0, 1), 0.0, false);
    // The sizes are 0.1, so the particle 0.08 from the line reaches it and the one at 0.12 does
    // not, even though the band is 0.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], QPointF(1, 7));
}

} // namespace
