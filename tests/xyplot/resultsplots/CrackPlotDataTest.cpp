// Plots along a straight crack on the x axis whose surfaces open by known amounts.
#include "xyplot/resultsplots/CrackPlotData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Segments at x = 0, 1, 2, 3 whose top and bottom lie at +/- opening/2, shifted along x by
/// half the shear.
CrackList straightCrack(const std::vector<double> &openings, double shear = 0.0)
{
    CrackHeader crack;
    for (size_t i = 0; i < openings.size(); ++i) {
        CrackSegment segment;
        segment.setPt(Point3FromXY(double(i), 0));
        segment.setSurface(1, Point3FromXY(double(i) + shear / 2, openings[i] / 2), 1);
        segment.setSurface(2, Point3FromXY(double(i) - shear / 2, -openings[i] / 2), 1);
        crack.addSegment(segment);
    }
    CrackList cracks;
    cracks.push_back(std::move(crack));
    return cracks;
}

// Points come in pairs, one pair for the stretch between two neighbouring segments. Four segments
// make three stretches and six points, so the inner segments appear twice and the end ones once.
TEST(CrackPlotDataTest, TheNormalOpeningOfAStraightCrackIsItsYOpeningTwicePerInteriorSegment)
{
    const CrackList cracks = straightCrack({0.0, 0.2, 0.4, 0.1}, 0.05);
    const auto normal = CrackPlotData::compute(cracks, 1, 59);
    ASSERT_TRUE(normal);
    const std::vector<QPointF> expected = {{0, 0}, {1, 0.2}, {1, 0.2}, {2, 0.4}, {2, 0.4}, {3, 0.1}};
    ASSERT_EQ(normal->first.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(normal->first[i].x(), expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(normal->first[i].y(), expected[i].y(), 1e-12) << i;
    }
    const auto shear = CrackPlotData::compute(cracks, 1, 60);
    ASSERT_TRUE(shear);
    // The shear is the same along the whole crack, so one point is enough; index 3 is the segment
    // at x = 2.
    EXPECT_NEAR(shear->first[3].y(), 0.05, 1e-12);
}

// A mode fraction divides by the total opening, which is zero at the closed ends. The middle
// segment opens without shear, so code 64 gives 1 there and code 65 gives 0.
TEST(CrackPlotDataTest, AClosedSegmentHasModeFractionZeroNotNaN)
{
    const CrackList cracks = straightCrack({0.0, 0.3, 0.0});
    for (int code : {64, 65}) {
        const auto data = CrackPlotData::compute(cracks, 1, code);
        ASSERT_TRUE(data);
        ASSERT_EQ(data->first.size(), 4u);
        for (const QPointF &p : data->first)
            EXPECT_FALSE(std::isnan(p.y())) << code;
        EXPECT_EQ(data->first[0].y(), 0.0);
        EXPECT_NEAR(data->first[1].y(), code == 64 ? 1.0 : 0.0, 1e-12);
    }
}

TEST(CrackPlotDataTest, ProfileHistoriesAndMissingCracks)
{
    const CrackList cracks = straightCrack({0.2, 0.4});
    const auto profile = CrackPlotData::compute(cracks, 1, 63);
    ASSERT_TRUE(profile);
    ASSERT_EQ(profile->first.size(), 2u);
    ASSERT_EQ(profile->second.size(), 2u);
    EXPECT_EQ(profile->first[1], QPointF(1, 0.2));
    EXPECT_EQ(profile->second[1], QPointF(1, -0.2));

    // Segments without a traction law give 0, one point per segment.
    const auto history = CrackPlotData::compute(cracks, 1, 131);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->first.size(), 2u);
    EXPECT_EQ(history->first[1], QPointF(1, 0));

    // A single segment has no neighbour to form a stretch with, so the result exists but is empty.
    // Crack numbers start at 1, so 0 and 2 name no crack in a list of one and give no result at
    // all.
    EXPECT_TRUE(CrackPlotData::compute(straightCrack({0.1}), 1, 59)->first.empty());
    EXPECT_FALSE(CrackPlotData::compute(cracks, 0, 59));
    EXPECT_FALSE(CrackPlotData::compute(cracks, 2, 59));

    EXPECT_EQ(CrackPlotData::profileName(1, true), "Crack 1 Top");
    EXPECT_EQ(CrackPlotData::profileName(1, false), "Crack 1 Bottom");
    EXPECT_EQ(CrackPlotData::curveName("Normal CTOD", 2), "Normal CTOD crack 2");
    // The axis title depends on the plot code: lengths use the first unit, energy per length
    // combines both as N/mm, and traction data carries no unit.
    EXPECT_EQ(CrackPlotData::yAxisTitle(63, "mm", "N"), "Position (mm)");
    EXPECT_EQ(CrackPlotData::yAxisTitle(60, "mm", "N"), "Crack Opening (mm)");
    EXPECT_EQ(CrackPlotData::yAxisTitle(142, "mm", "N"), "Energy Released (N/mm)");
    EXPECT_EQ(CrackPlotData::yAxisTitle(135, "mm", "N"), "Traction Data");
}

} // namespace
