#include "XyPlotFixture.h"

#include "xyplot/GroupedStatistics.h"
#include "xyplot/PlotArray.h"

#include <cmath>

namespace {

std::shared_ptr<PlotArray> setOf(const std::vector<std::pair<double, double>> &points, int type, float tolerance = 0)
{
    auto set = std::make_shared<PlotArray>();
    for (auto [x, y] : points)
        set->addPtX(x, y);
    set->setErrorBarType(type);
    set->setStatsTolerance(tolerance);
    return set;
}

/// One group at x = 1 of the values given.
std::vector<std::pair<double, double>> group(const std::vector<double> &values)
{
    std::vector<std::pair<double, double>> points;
    for (double v : values)
        points.push_back({1, v});
    return points;
}

class GroupedStatisticsTest : public XyPlotTest
{
};

} // namespace

TEST_F(GroupedStatisticsTest, GroupsStartAtTheirFirstPointAndCarryMeanAndDeviation)
{
    auto exact = setOf({{1, 2}, {1, 4}, {2, 5}}, 2);
    exact->getStats();
    const PlotArray::Statistics &s = *exact->statistics();
    EXPECT_EQ(s.xbox, (std::vector<double>{1, 2}));
    EXPECT_EQ(s.ybox, (std::vector<double>{3, 5}));
    ASSERT_EQ(s.stats.size(), 2u);
    EXPECT_DOUBLE_EQ(s.stats[0][0], 1);
    EXPECT_DOUBLE_EQ(s.stats[1][0], 0);
    // The type 2 extent runs from the lowest mean minus its deviation to the highest plus its own.
    EXPECT_DOUBLE_EQ(s.statsRange.ymin, 2);
    EXPECT_DOUBLE_EQ(s.statsRange.ymax, 5);
    EXPECT_DOUBLE_EQ(s.statsRange.xmin, 1);
    EXPECT_DOUBLE_EQ(s.statsRange.xmax, 2);

    // 0.8 is more than 0.5 from the group's first point 0, though only 0.4 from 0.4.
    auto loose = setOf({{0, 1}, {0.4, 1}, {0.8, 1}, {1.0, 1}}, 2, 0.5f);
    loose->getStats();
    EXPECT_EQ(loose->statistics()->xbox, (std::vector<double>{0.2, 0.9}));

    // The cache stays until a change of the data clears it.
    const auto *before = &*loose->statistics();
    loose->getStats();
    EXPECT_EQ(&*loose->statistics(), before);
    loose->setYData(PlotValueList{1, 2, 3, 4});
    EXPECT_FALSE(loose->hasStats());
}

TEST_F(GroupedStatisticsTest, FiveNumberSummaries)
{
    struct Case
    {
        std::vector<double> values;
        std::vector<double> entry;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 1.5, 2.5, 3.5, 4}},
        {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 4, 6, 7}},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3.5, 5, 6}},
        {{1, 2, 3}, {1, 1, 2, 3, 3}},
        {{4, 1, 3, 2}, {1, 1.5, 2.5, 3.5, 4}},
        {{7}, {7, 7, 7, 7, 7}},
    };
    for (const Case &c : cases) {
        for (int type : {3, 5}) {
            auto set = setOf(group(c.values), type);
            set->getStats();
            EXPECT_EQ(set->statistics()->stats.at(0), c.entry) << "type " << type << ", " << c.values.size() << " values";
        }
    }
}

TEST_F(GroupedStatisticsTest, WhiskersAndOutliers)
{
    auto none = setOf(group({1, 2, 3, 4, 100}), 4);
    none->getStats();
    EXPECT_EQ(none->statistics()->stats[0], (std::vector<double>{1, 1.5, 3, 52, 100}));
    EXPECT_TRUE(none->statistics()->highOutliers[0].empty());

    auto high = setOf(group({1, 2, 3, 4, 5, 6, 7, 8, 100, 120}), 6);
    high->getStats();
    // n = 10: quartiles 3 and 8, fence 7.5; the high list runs from the largest down.
    const PlotArray::Statistics &h = *high->statistics();
    EXPECT_EQ(h.stats[0], (std::vector<double>{1, 3, 5.5, 8, 8}));
    EXPECT_EQ(h.highOutliers[0], (std::vector<double>{120, 100}));
    EXPECT_TRUE(h.lowOutliers[0].empty());

    auto eight = setOf(group({1, 2, 3, 4, 5, 6, 7, 100}), 4);
    eight->getStats();
    EXPECT_EQ(eight->statistics()->stats[0], (std::vector<double>{1, 2.5, 4.5, 6.5, 7}));
    EXPECT_EQ(eight->statistics()->highOutliers[0], (std::vector<double>{100}));

    auto low = setOf(group({-50, -60, 10, 11, 12, 13, 14, 15, 16, 17}), 4);
    low->getStats();
    EXPECT_EQ(low->statistics()->lowOutliers[0], (std::vector<double>{-60, -50}));
    EXPECT_DOUBLE_EQ(low->statistics()->stats[0][0], 10);
    // The extent is that of the values, outliers included.
    EXPECT_DOUBLE_EQ(low->statistics()->statsRange.ymin, -60);

    // A group of one point has the five-item form and empty outlier lists.
    auto one = setOf({{1, 3}, {2, 4}, {2, 6}}, 4);
    one->getStats();
    EXPECT_EQ(one->statistics()->stats[0], (std::vector<double>{3, 3, 3, 3, 3}));
    EXPECT_TRUE(one->statistics()->highOutliers[0].empty());
}

TEST_F(GroupedStatisticsTest, ViolinDensity)
{
    auto set = setOf({{1, 0}, {1, 2}, {3, 5}}, 5);
    set->getStats();
    const PlotArray::Statistics &s = *set->statistics();
    ASSERT_EQ(s.vstats.size(), 2u);
    const double h = 0.9 * std::min(1.0, 2 / 1.32) * std::pow(2.0, -0.25);
    EXPECT_NEAR(h, 0.7568, 1e-4);
    const std::vector<double> &d = s.vstats[0];
    ASSERT_EQ(d.size(), 103u);
    EXPECT_NEAR(d[0], -3 * h, 1e-12);
    EXPECT_NEAR(d[1], 2 + 3 * h, 1e-12);
    // Symmetric about 1; the sums of two kernels peak near the two values.
    EXPECT_NEAR(d[3], d[102], 1e-12);
    double peak = 0;
    for (int j = 0; j < 100; ++j)
        peak = std::max(peak, d[3 + j]);
    EXPECT_EQ(d[2], peak);
    EXPECT_NEAR(d[3], GaussianKernel(3) + GaussianKernel((2 + 3 * h) / h), 1e-9);
    // The extent reaches the curve's ends; a one-point group has an empty curve.
    EXPECT_NEAR(s.statsRange.ymin, -3 * h, 1e-12);
    EXPECT_TRUE(s.vstats[1].empty());
}

TEST_F(GroupedStatisticsTest, NoSpreadGivesNoDensityAndNoNegativeDeviation)
{
    // Equal values that do not sum exactly: the variance can round below zero.
    const double v = 0.1 + 0.2;
    auto equal = setOf(group({v, v, v, v, v, v, v}), 2);
    equal->getStats();
    EXPECT_EQ(equal->statistics()->stats[0][0], 0);
    EXPECT_FALSE(std::isnan(equal->statistics()->stats[0][0]));

    // Equal quartiles with a spread: a bandwidth of 0, so no density curve rather than NaNs.
    auto flat = setOf(group({1, 1, 1, 1, 1, 1, 5}), 6);
    flat->getStats();
    EXPECT_TRUE(flat->statistics()->vstats[0].empty());
    EXPECT_DOUBLE_EQ(flat->statistics()->statsRange.ymax, 5);
}

TEST_F(GroupedStatisticsTest, PlotRangeWidensBoxesByTheirDrawnWidth)
{
    auto set = setOf({{1, 1}, {1, 2}, {3, 4}, {3, 6}}, 3);
    plot->setViewBounds(QRectF(0, 0, 400, 300));
    plot->addPlotElement(set);
    // 8 view units: percent of the 500-unit diagonal.
    set->setErrorBarSize(1.6f);
    ASSERT_FLOAT_EQ(set->drawErrorBarSize(), 8);
    const PlotRange r = set->plotRange();
    EXPECT_NEAR(r.xmin, 1 - 0.05, 1e-6);
    EXPECT_NEAR(r.xmax, 3 + 0.05, 1e-6);
    EXPECT_DOUBLE_EQ(r.ymin, 1);
    EXPECT_DOUBLE_EQ(r.ymax, 6);

    set->setErrorBarType(1);
    EXPECT_DOUBLE_EQ(set->plotRange().xmin, 1);
    // A data set without points has no statistics extent beyond its own.
    auto empty = setOf({}, 4);
    EXPECT_DOUBLE_EQ(empty->plotRange().xmax, empty->range().xmax);
}

TEST(GroupedStatisticsHelpers, EvenAndKernel)
{
    EXPECT_EQ(IsEvenInt(4), 1);
    EXPECT_EQ(IsEvenInt(-3), 0);
    EXPECT_EQ(IsEvenInt(0), 1);
    EXPECT_DOUBLE_EQ(GaussianKernel(0), 1);
    EXPECT_DOUBLE_EQ(GaussianKernel(2), std::exp(-2.0));
}
