// Mesh nodes: storage, rotated nodal values, the weighted-mean accumulator and drawing.
#include "TestDrawingContext.h"

#include "mesh/NodalPoint.h"

#include <gtest/gtest.h>

#include <utility>

// Exercises a mesh node from creation to drawing. The last argument of ptWithX decides whether the
// node owns displacement and stress arrays; what is stored there feeds the displaced position, the
// rotated plot values and the drawn circle, while a node without them ignores writes. Averaging is
// independent of that storage and runs as zeroPlotValue, addPlotValue, then normPlotValue. Colour
// and radius are static, shared by all nodes, so the drawing test puts them back when it ends.
TEST(NodalPoint, StorageOnlyForFEANodes)
{
    NodalPoint mpm = NodalPoint::ptWithX(1, 2, 3, 17, false);
    EXPECT_EQ(mpm.index(), 17);
    EXPECT_EQ(mpm.nodeLabel(), "17");
    EXPECT_EQ(mpm.pt().z, 3.0);
    EXPECT_EQ(mpm.displace(), nullptr);
    EXPECT_EQ(mpm.stress(), nullptr);
    // A node without storage drops the write, so ptDisplaced(true) falls back to the original x of
    // 1 and code 1006 plots 0 instead of reading a null displacement.
    mpm.setDisplace(Point3FromXY(5, 5));
    EXPECT_EQ(mpm.displace(), nullptr);
    EXPECT_EQ(mpm.ptDisplaced(true).x, 1.0);
    mpm.loadForMeshPlot(1006, 0.0);
    EXPECT_EQ(mpm.plotValue(), 0.0);

    NodalPoint fea = NodalPoint::ptWithX(1, 2, 0, 1, true);
    ASSERT_TRUE(fea.displace());
    EXPECT_EQ(fea.displace()->x, 0.0);
    // New storage starts at zero, so a node can be plotted before any results have been set.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fea.stress()[i], 0.0);
    fea.setDisplace(Point3FromXY(0.5, -1));
    EXPECT_EQ(fea.ptDisplaced(true).x, 1.5);
    EXPECT_EQ(fea.ptDisplaced(true).y, 1.0);
    EXPECT_EQ(fea.ptDisplaced(false).y, 2.0);
}

TEST(NodalPoint, CopiesAndMovesKeepResultsOfTheirOwn)
{
    // The displacement and stress are made on the first value: copies, moves and a growing
    // list must keep each node's values and storage flag, and never share them.
    const double stress[6] = {1.0, 2.0, 3.0, 4.0, 0.0, 0.0};
    NodalPoint original = NodalPoint::ptWithX(1, 2, 0, 5, true);
    original.setStress(stress);
    // The stress was set before the copy and must travel with it; the displacement is set after
    // and must not reach the original.
    NodalPoint copy = original;
    copy.setDisplace(Point3FromXY(0.5, 0.5));
    EXPECT_EQ(original.displace()->x, 0.0);
    EXPECT_EQ(copy.stress()[3], 4.0);
    EXPECT_EQ(copy.index(), 5);

    // Storage that was never written must still be duplicated: writing 1 to slot 0 of the copy may
    // not show in the source.
    NodalPoint bare = NodalPoint::ptWithX(0, 0, 0, 6, true);
    NodalPoint bareCopy(bare);
    ASSERT_TRUE(bareCopy.hasFEAStorage());
    EXPECT_EQ(bareCopy.stress()[0], 0.0);
    bareCopy.setStress(stress);
    EXPECT_EQ(bare.stress()[0], 0.0);

    // From here copy is moved-from, so it is assigned to before it is read again.
    NodalPoint moved = std::move(copy);
    EXPECT_EQ(moved.ptDisplaced(true).x, 1.5);
    copy = moved;
    // Taking over a node without storage must drop the arrays held so far, while copy keeps its
    // own: y = 2 + 0.5.
    moved = NodalPoint::ptWithX(9, 9, 9, 9, false);
    EXPECT_FALSE(moved.hasFEAStorage());
    EXPECT_EQ(copy.ptDisplaced(true).y, 2.5);
    // Self-assignment would lose the stress if the old arrays were released before being copied.
    copy = copy;
    EXPECT_EQ(copy.stress()[2], 3.0);

    NodeList nodes;
    // Growth relocates the nodes already in the list. Indexes 0, 3, 6 and so on have no storage,
    // and even ones get a displacement, so 0 and 6 also cover the ignored write.
    for (int i = 0; i < 100; ++i) {
        nodes.push_back(NodalPoint::ptWithX(i, 0, 0, i + 1, i % 3 != 0));
        if (i % 2 == 0)
            nodes.back().setDisplace(Point3FromXY(i, -i));
    }
    NodeList copied = nodes;
    // Destroying the source first means that arrays shared with it would dangle in the checks
    // below.
    nodes.clear();
    for (int i = 0; i < 100; ++i) {
        const NodalPoint &node = copied[size_t(i)];
        ASSERT_EQ(node.hasFEAStorage(), i % 3 != 0) << i;
        if (node.hasFEAStorage()) {
            EXPECT_EQ(node.displace()->y, i % 2 == 0 ? -i : 0.0) << i;
        }
    }
}

TEST(NodalPoint, MeshValuesRotateByTheAngle)
{
    NodalPoint node = NodalPoint::ptWithX(0, 0, 0, 1, true);
    // Slots 0 to 3 are xx, yy, zz and xy. The last two hold 99 so that using them by mistake gives
    // an obviously wrong value.
    const double stress[6] = {10.0, 4.0, 2.0, 3.0, 99.0, 99.0};
    node.setStress(stress);
    node.setDisplace(Point3FromXYZ(0.25, -0.5, 7.0));
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);

    struct Case
    {
        int code;
        double angle;
        double value;
    };
    // At 90 degrees xx and yy trade places and the shear changes sign, while the displacement
    // (0.25, -0.5) turns into (0.5, 0.25). Code 1005 and the negative mean stress of 1032, -(10 +
    // 4 + 2) / 3, do not depend on the angle.
    const Case cases[] = {
        {1002, 0, 10.0},    {1003, 0, 4.0},     {1004, 0, 3.0},     {1005, 0, 2.0},    {1006, 0, 0.25},
        {1007, 0, -0.5},    {1032, 0, -16.0 / 3}, {1003, 90, 10.0}, {1002, 90, 4.0},   {1004, 90, -3.0},
        {1006, 90, 0.5},    {1007, 90, 0.25},   {1005, 90, 2.0},    {1032, 90, -16.0 / 3},
        {1002, 30, c * c * 10 + s * s * 4 - 2 * c * s * 3},       {1003, 30, s * s * 10 + c * c * 4 + 2 * c * s * 3},
        {1004, 30, (c * c - s * s) * 3 + c * s * 6},               {1006, 30, c * 0.25 + s * 0.5},
        {1001, 0, 0.0},     {1010, 45, 0.0},
    };
    for (const Case &k : cases) {
        // A leftover value shows that codes without a nodal value write 0 rather than leave the
        // old number.
        node.setPlotValue(123.0);
        node.loadForMeshPlot(k.code, k.angle);
        EXPECT_NEAR(node.plotValue(), k.value, 1e-12) << k.code << " at " << k.angle;
    }
}

TEST(NodalPoint, WeightedMean)
{
    NodalPoint node = NodalPoint::ptWithX(0, 0, 0, 1, false);
    node.addPlotValue(100.0, 1.0);
    // Must clear sum, weight and count, or the 100 added before would enter the mean (2 * 1 + 5 *
    // 3) / 4 = 4.25.
    node.zeroPlotValue();
    node.addPlotValue(2.0, 1.0);
    node.addPlotValue(5.0, 3.0);
    node.normPlotValue();
    EXPECT_DOUBLE_EQ(node.plotValue(), 4.25);
    EXPECT_EQ(node.numpts(), 2);
    EXPECT_EQ(node.weight(), 4.0);

    NodalPoint untouched = NodalPoint::ptWithX(0, 0, 0, 2, false);
    untouched.zeroPlotValue();
    // With a total weight of 0 the division has to be skipped, otherwise the result would be NaN.
    untouched.normPlotValue();
    EXPECT_EQ(untouched.plotValue(), 0.0);
}

TEST(NodalPoint, StrokeDrawsTheCircleAndTheNumberByOption)
{
    const QColor before = NodalPoint::color();
    EXPECT_EQ(before, QColor(Qt::black));
    EXPECT_EQ(NodalPoint::radius(), 2.0f);
    NodalPoint::setColor(Qt::green);
    NodalPoint::setRadius(10.0f); // one model unit at the context's pixel size

    NodalPoint node = NodalPoint::ptWithX(5, 5, 0, 33, true);
    node.setDisplace(Point3FromXY(2, 0));
    TestDrawingContext nothing;
    node.stroke(nothing, false);
    EXPECT_EQ(nothing.colorAt(5, 5), QColor(Qt::white));
    EXPECT_TRUE(nothing.labels.empty());

    TestDrawingContext both;
    // Bits 1 and 2 together give circle and number. The circle is centred on the displaced point
    // (7, 5), leaving (5, 5) white, and the label sits 0.2 right of and above that centre.
    both.nodeBits = 3;
    node.stroke(both, true);
    EXPECT_EQ(both.colorAt(7, 5), QColor(Qt::green));
    EXPECT_EQ(both.colorAt(5, 5), QColor(Qt::white));
    ASSERT_EQ(both.labels.size(), 1u);
    EXPECT_EQ(both.labels[0].text, "33");
    EXPECT_NEAR(both.labels[0].x, 7.2, 1e-6);
    EXPECT_NEAR(both.labels[0].y, 5.2, 1e-6);
    EXPECT_EQ(both.labels[0].options, 0);

    TestDrawingContext numbers;
    // Bit 2 alone records the label but paints no circle.
    numbers.nodeBits = 2;
    node.stroke(numbers, false);
    EXPECT_EQ(numbers.colorAt(5, 5), QColor(Qt::white));
    EXPECT_EQ(numbers.labels.size(), 1u);

    NodalPoint::setColor(before);
    NodalPoint::setRadius(2.0f);
}
