// Cracks of a step: segments, their derived values, the plot lists and the 3D facets.
#include "results/CrackHeader.h"

#include <gtest/gtest.h>

namespace {

// Surface 1 lies opening below the crack in y and 1 above it in z; surface 2 is shifted by opening
// in both x and y and lies 2 above. With an opening of 0 the three points differ in z alone, which
// the facet test relies on.
CrackSegment segmentAt(double x, double y, double z, double opening)
{
    CrackSegment s(Point3FromXYZ(x, y, z), 4);
    s.setSurface(1, Point3FromXYZ(x, y - opening, z + 1.0), 5);
    s.setSurface(2, Point3FromXYZ(x + opening, y + opening, z + 2.0), 6);
    return s;
}

} // namespace

TEST(CrackSegment, derivedValues)
{
    CrackSegment s = segmentAt(1.0, 2.0, 0.0, 0.5);
    EXPECT_EQ(s.origpt().y, 2.0);
    EXPECT_EQ(s.surfaceInElem(2), 6);
    // Surface 2 minus surface 1 gives 1.5 - 1.0 = 0.5 in x and 2.5 - 1.5 = 1.0 in y. The surfaces
    // are also 1 apart in z, yet z must come out as 0.
    EXPECT_EQ(s.cod().x, 0.5);
    EXPECT_EQ(s.cod().y, 1.0);
    EXPECT_EQ(s.cod().z, 0.0);
    EXPECT_EQ(s.medianPosition().x, 1.25);
    EXPECT_EQ(s.medianPosition().y, 2.0);
    EXPECT_EQ(s.medianPosition().z, 0.0);

    s.setPt(Point3FromXY(0.1, 1.0 / 3.0));
    // The point passes through float on its way to QPointF. Neither 0.1 nor 1/3 is exact, so
    // handing on the doubles unrounded would not compare equal.
    EXPECT_EQ(s.ptNS(), QPointF(double(0.1f), double(float(1.0 / 3.0))));

    // z is a flag beside the two values: -1 until they are set, then 1 even though the count
    // passed is 2.
    EXPECT_EQ(s.CZMDeltaG().z, -1.0);
    s.setCZMDeltaG(Point3FromXY(3.0, 4.0), 2);
    EXPECT_EQ(s.CZMDeltaG().x, 3.0);
    EXPECT_EQ(s.CZMDeltaG().z, 1.0);

    EXPECT_EQ(s.getTractionHistory(1), 0.0);
    // Storing number 3 first must leave 1 and 4 reading as 0, and storing 1 afterwards must not
    // disturb 3.
    s.setTractionHistory(7.5, 3);
    EXPECT_EQ(s.getTractionHistory(1), 0.0);
    EXPECT_EQ(s.getTractionHistory(3), 7.5);
    EXPECT_EQ(s.getTractionHistory(4), 0.0);
    s.setTractionHistory(1.5, 1);
    EXPECT_EQ(s.getTractionHistory(1), 1.5);
    EXPECT_EQ(s.getTractionHistory(3), 7.5);

    s.init();
    EXPECT_EQ(s.pt().x, 0.0);
    EXPECT_EQ(s.inElem(), 0);
    EXPECT_EQ(s.getTractionHistory(3), 0.0);
}

TEST(CrackHeader, plotLists)
{
    CrackHeader crack;
    CrackSegment plain = segmentAt(0.0, 0.0, 0.0, 0.1);
    // This segment has a history value but no traction law, so crackTraction() must give 0 for it,
    // not 9, and still keep its place in the list.
    plain.setTractionHistory(9.0, 2);
    crack.addSegment(plain);
    CrackSegment traction = segmentAt(1.0, 0.0, 0.0, 0.2);
    traction.setTractionMatnum(3);
    traction.setTractionHistory(4.0, 2);
    traction.setCZMDeltaG(Point3FromXY(0.25, 0.75), 1);
    crack.addSegment(traction);

    QList<double> x, y;
    crack.crackSurface(0, x, y);
    EXPECT_EQ(x, (QList<double>{0.0, 1.0}));
    crack.crackSurface(2, x, y);
    EXPECT_EQ(x, (QList<double>{0.1, 1.2}));
    EXPECT_EQ(y, (QList<double>{0.1, 0.2}));

    QList<double> h{99.0};
    // Only segments with a traction law report their history.
    crack.crackTraction(2, h);
    EXPECT_EQ(h, (QList<double>{0.0, 4.0}));
    crack.crackZoneERR(141, h);
    EXPECT_EQ(h, (QList<double>{0.0, 0.25}));
    crack.crackZoneERR(142, h);
    EXPECT_EQ(h, (QList<double>{0.0, 0.75}));
}

TEST(CrackHeader, facetsAndTheirNormals)
{
    CrackHeader crack;
    crack.addSegment(segmentAt(0, 0, 0, 0));
    crack.addSegment(segmentAt(1, 0, 0, 0));
    crack.addSegment(segmentAt(0, 1, 0, 0));
    EXPECT_EQ(crack.facets(0), nullptr);

    ASSERT_TRUE(crack.createFacets(2));
    EXPECT_EQ(crack.numFacets(), 2);
    const qint64 corners[3] = {0, 1, 2};
    ASSERT_TRUE(crack.addFacet(1, corners));
    for (int layer = 0; layer < CrackHeader::FacetLayers; ++layer) {
        // A facet is nine floats, x, y and z of three corners, so facet 1 starts at 9. f[3] is
        // then x of its second corner and f[2] is z of its first.
        const float *f = crack.facets(layer) + 9;
        EXPECT_EQ(f[3], 1.0f) << layer;
        // The surfaces of segmentAt lie 1 and 2 above the crack.
        EXPECT_EQ(f[2], float(layer)) << layer;
        const float *n = crack.facetNorms(layer) + 9;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(n[3 * c], 0.0f) << layer;
            EXPECT_EQ(n[3 * c + 1], 0.0f) << layer;
            EXPECT_EQ(n[3 * c + 2], 1.0f) << layer;
        }
    }
    // The facet not yet stored is zero.
    EXPECT_EQ(crack.facets(0)[3], 0.0f);

    struct Case
    {
        const char *name;
        qint64 index;
        qint64 corners[3];
    };
    const Case refused[] = {
        {"index past the facets", 2, {0, 1, 2}},
        {"negative index", -1, {0, 1, 2}},
        {"corner past the segments", 0, {0, 1, 3}},
        {"negative corner", 0, {-1, 1, 2}},
    };
    for (const Case &c : refused)
        EXPECT_FALSE(crack.addFacet(c.index, c.corners)) << c.name;

    // Coinciding corners have no direction: a zero normal, never non-numbers.
    const qint64 same[3] = {0, 0, 0};
    ASSERT_TRUE(crack.addFacet(0, same));
    EXPECT_EQ(crack.facetNorms(0)[2], 0.0f);

    // A refused count also drops the two facets made before, whereas a count of 0 is accepted but
    // leaves no index that addFacet() could take.
    EXPECT_FALSE(crack.createFacets(-1));
    EXPECT_EQ(crack.numFacets(), 0);
    EXPECT_EQ(crack.facets(1), nullptr);
    ASSERT_TRUE(crack.createFacets(0));
    EXPECT_FALSE(crack.addFacet(0, corners));
    crack.clearFacets();
    EXPECT_EQ(crack.facetNorms(2), nullptr);
}

TEST(CrackHeader, classWideDrawingValues)
{
    CrackHeader::setColor(QColor(Qt::darkGreen));
    ASSERT_TRUE(CrackHeader::color().has_value());
    EXPECT_EQ(*CrackHeader::color(), QColor(Qt::darkGreen));
    EXPECT_EQ(CrackHeader::lineWidth(), 1.0f);
    CrackHeader::setLineWidth(2.5f);
    EXPECT_EQ(CrackHeader::lineWidth(), 2.5f);
    // The width is shared by the whole class, and the 1.0 expected above holds only if every test
    // that changes it puts it back.
    CrackHeader::setLineWidth(1.0f);
}
