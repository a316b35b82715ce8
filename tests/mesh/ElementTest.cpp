// The element base: construction, the type table and mixing rules, outlines and extents, point
// search and side ranges, FEA storage and 2D drawing.
#include "ElementFixtures.h"
#include "TestDrawingContext.h"

#include "mesh/Element.h"
#include "mesh/Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

using namespace ElementFixtures;

// Node numbers passed in count from 1, while the element keeps positions in the node list counting
// from 0. The last checks ask for types 0 and 9, just outside the table of 1 to 8, and must get an
// empty pointer back instead of an element.
TEST(Element, ConstructionStoresListPositionsAndRepeatsTheFirst)
{
    // Each number is lowered by one when stored, so 3, 7, 8, 4 become 2, 6, 7, 3. Position 4, one
    // past the last of the four nodes, holds 2 again and closes the ring.
    const int numbers[] = {3, 7, 8, 4};
    const auto element = Element::elementOfType(2, numbers, 12);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->node(0), 2);
    EXPECT_EQ(element->node(1), 6);
    EXPECT_EQ(element->node(2), 7);
    EXPECT_EQ(element->node(3), 3);
    EXPECT_EQ(element->node(4), 2);
    EXPECT_EQ(element->index(), 12);
    EXPECT_EQ(element->elementLabel(), "12");
    // A fresh element must answer energy and outline queries before any storage or path has been
    // made: energy reads zero and both outlines are empty.
    EXPECT_EQ(element->energy(), 0.0);
    EXPECT_FALSE(element->hasFEAStorage());
    EXPECT_FALSE(element->elemPath());
    EXPECT_FALSE(element->dispPath());
    EXPECT_FALSE(Element::elementOfType(0, numbers, 1));
    EXPECT_FALSE(Element::elementOfType(9, numbers, 1));
}

// Checks the static lookups by type number and the answers of a real element against the same row,
// so the table and the classes cannot drift apart unnoticed.
TEST(Element, TypeTableMatchesEveryClass)
{
    struct Case
    {
        int type;
        int nodes;
        int faces;
        bool midSide;
        bool solid;
        bool interface;
    };
    // Node count and face count are independent. The brick, type 7, has 8 nodes and still reports
    // 4 faces, as type 3 does, and type 8 has a ninth node that adds no face. Interfaces report
    // their 2 faces whether they have 4 or 6 nodes.
    const Case cases[] = {
        {1, 3, 3, false, false, false}, {2, 4, 4, false, false, false}, {3, 8, 4, true, false, false},
        {4, 6, 3, true, false, false},  {5, 4, 2, false, false, true},  {6, 6, 2, true, false, true},
        {7, 8, 4, false, true, false},  {8, 9, 4, true, false, false},
    };
    for (const Case &c : cases) {
        const auto element = elementOn(c.type);
        EXPECT_EQ(element->elementType(), c.type);
        EXPECT_EQ(Element::numnds(c.type), c.nodes) << typeName(c.type);
        EXPECT_EQ(element->numnds(), c.nodes) << typeName(c.type);
        EXPECT_EQ(element->numFaces(), c.faces) << typeName(c.type);
        EXPECT_EQ(element->hasMidSideNodes(), c.midSide) << typeName(c.type);
        EXPECT_EQ(element->solidElement(), c.solid) << typeName(c.type);
        EXPECT_EQ(Element::isInterfaceElement(c.type), c.interface) << typeName(c.type);
        // The entry after the last node repeats the first for each type, for example node(8) of
        // type 3, so code walking the sides can read the next node without wrapping the index.
        EXPECT_EQ(element->node(c.nodes), element->node(0)) << typeName(c.type);
    }
    // Numbers outside the table answer 0 nodes and no interface. That includes a negative one,
    // which must not be used as an index.
    for (const int other : {0, 9, -1, 100}) {
        EXPECT_EQ(Element::numnds(other), 0) << other;
        EXPECT_FALSE(Element::isInterfaceElement(other)) << other;
    }
}

// Two rules are checked: allowedForType weighs the analysis type np and the type already in use,
// while element_compatibleWith compares the two element types alone.
TEST(Element, MixingRules)
{
    struct Case
    {
        int type;
        int np;
        int oldType;
        bool allowed;
    };
    // An oldType of 0 means there is no earlier type to match, so those rows isolate the effect of
    // np: 12 takes the brick and refuses type 2, and 10 refuses types 3 and 5. Rows with np 0
    // isolate the pairing instead: type 1 goes with 2 and 5 but not with 3.
    const Case allowed[] = {
        {7, 12, 0, true},  {2, 12, 0, false}, {2, 11, 0, true},  {3, 10, 0, false}, {7, 1, 0, false},
        {1, 0, 2, true},   {1, 0, 5, true},   {1, 0, 3, false},  {4, 2, 8, true},   {6, 1, 4, true},
        {6, 0, 5, false},  {8, 0, 3, true},   {7, 12, 7, true},  {2, 10, 2, true},  {2, 13, 3, false},
        {5, 10, 0, false}, {3, 0, 0, true},   {9, 0, 0, false},
    };
    for (const Case &c : allowed)
        EXPECT_EQ(Element::allowedForType(c.type, c.np, c.oldType), c.allowed)
            << "allowedForType(" << c.type << ", " << c.np << ", " << c.oldType << ")";

    struct Pair
    {
        int type;
        int oldType;
        bool compatible;
    };
    // Types pair when both have mid-side nodes or both lack them, whatever their shape, so 4 goes
    // with 8 and interface 5 goes with 1, but 5 does not go with 6. The brick also lacks mid-side
    // nodes, yet it pairs with itself and not with type 2, in either order.
    const Pair pairs[] = {
        {4, 8, true}, {1, 3, false}, {5, 6, false}, {7, 7, true}, {7, 2, false}, {2, 7, false},
        {5, 1, true}, {3, 6, true},  {6, 8, true},  {2, 0, true}, {1, 2, true},
    };
    for (const Pair &p : pairs)
        EXPECT_EQ(Element::element_compatibleWith(p.type, p.oldType), p.compatible)
            << "element_compatibleWith(" << p.type << ", " << p.oldType << ")";
}

// Mid-side nodes are numbered after the corners, so the outline has to interleave the two groups
// rather than follow the node list.
TEST(Element, OutlinesVisitCornersAndMidSideNodesInOrder)
{
    struct Case
    {
        int type;
        // Includes the closing return to node 0, so its length is also the expected point count.
        std::vector<int> order; // local nodes, 0-based
    };
    // Type 3 gives 9 points: four corners, four mid-side nodes and the closing one. Type 8 expects
    // the same order, as its ninth node, local 8, is not on the boundary. Types 5, 6 and 7 are not
    // in this list because their classes need other expectations.
    const Case cases[] = {
        {1, {0, 1, 2, 0}},
        {2, {0, 1, 2, 3, 0}},
        {3, {0, 4, 1, 5, 2, 6, 3, 7, 0}},
        {4, {0, 3, 1, 4, 2, 5, 0}},
        {8, {0, 4, 1, 5, 2, 6, 3, 7, 0}},
    };
    for (const Case &c : cases) {
        const NodeList nodes = nodesAt(shapeOf(c.type));
        const auto element = elementOn(c.type);
        element->setElemPath(nodes);
        const std::optional<ElementOutline> path = element->elemPath();
        // The optional is dereferenced below, so an empty outline has to end the test here. The
        // count is asserted for the same reason, before points are read by index.
        ASSERT_TRUE(path) << typeName(c.type);
        ASSERT_EQ(path->count(), int(c.order.size())) << typeName(c.type);
        for (size_t i = 0; i < c.order.size(); ++i) {
            // The outline holds single precision: compared as floats, since a double that is
            // narrowed and widened again to build the expectation may be kept unrounded by an
            // optimising compiler.
            const Point3 &p = nodes[size_t(c.order[i])].pt();
            EXPECT_FLOAT_EQ(path->point(int(i)).x(), p.x) << typeName(c.type) << " point " << i;
            EXPECT_FLOAT_EQ(path->point(int(i)).y(), p.y) << typeName(c.type) << " point " << i;
        }
    }
}

// The extent comes from the undeformed outline, mid-side nodes included, and making the displaced
// outline later must leave it as it was.
TEST(Element, ExtentsIncludeMidSideNodesAndIgnoreTheDisplacedOutline)
{
    // An 8-node element whose bottom mid-side node bulges below the corners.
    std::vector<Point3> points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, -0.5, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
    NodeList nodes = nodesAt(points, true);
    // The shift of 10 is set before the undeformed outline is made and is far larger than the
    // element's width of 2, so a displacement slipping into the extent would show at once.
    for (NodalPoint &node : nodes)
        node.setDisplace(Point3FromXY(10.0, 0.0));
    const auto element = elementOn(3);
    element->setElemPath(nodes);
    // The lowest point is the mid-side node at -0.5 and the highest is at 2, which gives a height
    // of 2.5. The corners alone would give 0 and 2.
    EXPECT_EQ(element->extent().origin.y, -0.5);
    EXPECT_EQ(element->extent().size.y, 2.5);
    EXPECT_EQ(element->extent().size.x, 2.0);
    element->setDispPath(nodes);
    ASSERT_TRUE(element->dispPath());
    EXPECT_EQ(element->dispPath()->point(0), QPointF(10.0, 0.0));
    EXPECT_EQ(element->extent().origin.x, 0.0);
    // The range holds the smaller and the larger side of the extent, here 2 wide and 2.5 high, and
    // not the lengths of the element's edges.
    const SideRange sides = element->sideRange();
    EXPECT_EQ(sides.first, 2.0f);
    EXPECT_EQ(sides.second, 2.5f);
}

TEST(Element, KeptOutlineAndExtentMatchTheOutlineMadeFromTheNodes)
{
    // The element keeps its outline points itself and answers the outline and the extent from
    // them: they must equal what the outline made from the nodes gives, for every class, on
    // coordinates that single precision rounds, and after the outline is made again.
    quint32 seed = 12345;
    // A linear congruential generator whose quint32 arithmetic wraps at 2^32. The upper 24 bits
    // over 2^24 give a fraction from 0 up to but not including 1, hence an offset from -0.15 up to
    // but not including 0.15. The fixed seed repeats the same coordinates in each run, so a
    // failure can be reproduced.
    auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (double(seed >> 8) / double(1u << 24) - 0.5) * 0.3;
    };
    for (const int type : {1, 2, 3, 4, 8}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<Point3> points = shapeOf(type);
            // Neither 1000/3 nor -0.1 is exact in binary, so narrowing to single precision changes
            // the coordinates and a path that skipped the narrowing would differ from one that did
            // it.
            for (Point3 &p : points)
                p = Point3FromXY(1000.0 / 3.0 + p.x + jitter(), -0.1 + p.y + jitter());
            const NodeList nodes = nodesAt(points);
            const auto element = elementOn(type);
            // Made first from the unshifted shape and then from the real nodes. Points left over
            // from the first call would lie some 333 units away and spoil both the count and the
            // extent.
            element->setElemPath(nodesAt(shapeOf(type)));
            element->setElemPath(nodes);
            const std::optional<ElementOutline> plain = element->makeElemPath(nodes, false);
            const std::optional<ElementOutline> kept = element->elemPath();
            ASSERT_TRUE(plain && kept) << typeName(type);
            ASSERT_EQ(kept->count(), plain->count()) << typeName(type);
            // The zeros are placeholders: the first point replaces them, because a minimum that
            // started at 0 would stay there for x values near 333.
            float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
            for (int i = 0; i < plain->count(); ++i) {
                EXPECT_EQ(kept->point(i), plain->point(i)) << typeName(type) << " point " << i;
                const float x = float(plain->point(i).x()), y = float(plain->point(i).y());
                minX = i == 0 ? x : std::min(minX, x);
                maxX = i == 0 ? x : std::max(maxX, x);
                minY = i == 0 ? y : std::min(minY, y);
                maxY = i == 0 ? y : std::max(maxY, y);
            }
            const Rect3 extent = element->extent();
            EXPECT_EQ(extent.origin.x, double(minX)) << typeName(type);
            EXPECT_EQ(extent.origin.y, double(minY)) << typeName(type);
            // The two limits are widened before they are subtracted. Subtracting them as floats
            // could round once more and miss the exact comparison.
            EXPECT_EQ(extent.size.x, double(maxX) - double(minX)) << typeName(type);
            EXPECT_EQ(extent.size.y, double(maxY) - double(minY)) << typeName(type);
            EXPECT_EQ(extent.origin.z, 0.0);
            EXPECT_EQ(extent.size.z, 0.0);
            // Points around and across the element, and on the heights of its outline points.
            std::vector<Point3> probes;
            // A 9 by 9 grid running from one sixth of the extent before the box to one sixth past
            // it, so it samples the inside, the box edges themselves and the outside.
            for (int i = -1; i <= 7; ++i) {
                for (int j = -1; j <= 7; ++j)
                    probes.push_back(Point3FromXY(extent.origin.x + extent.size.x * i / 6.0,
                                                  extent.origin.y + extent.size.y * j / 6.0));
            }
            // A test that counts edge crossings along a horizontal line can count a vertex twice
            // or miss it when the point lies at exactly that height, so these heights are probed
            // on purpose.
            for (int i = 0; i < plain->count(); ++i)
                probes.push_back(Point3FromXY(Rect3MidX(extent), plain->point(i).y()));
            int inside = 0;
            for (const Point3 &p : probes) {
                EXPECT_EQ(element->ptInElement(p), plain->contains(p.x, p.y)) << typeName(type) << ' ' << p.x << ' ' << p.y;
                inside += element->ptInElement(p);
            }
            // Guards the comparison above, which would also pass if both sides answered false for
            // each probe.
            EXPECT_GT(inside, 0) << typeName(type);
        }
    }
}

// Plot values, FEA results, the displaced outline and the sub-element paths are stored late and in
// turn. Each new piece must leave the earlier ones intact.
TEST(Element, PlotValuesAndFEAResultsShareTheirLateStorage)
{
    const NodeList nodes = nodesAt(quad4(), true);
    const auto element = elementOn(2);
    // Nothing stored yet reads as zero and unmissing.
    EXPECT_EQ(std::as_const(*element).plotValues()[3], 0.0);
    EXPECT_TRUE(element->hasPlotValue(2));
    EXPECT_TRUE(element->subPaths().empty());
    EXPECT_EQ(element->forceOnNode(1).x, 0.0);

    // The plot value is written first so that each later step has something to lose. setFEAMat has
    // to come before the forces and stresses, which are dropped while there is no FEA storage.
    element->plotValues()[2] = 7.5;
    element->setFEAMat(3, 30.0, 2.0);
    EXPECT_EQ(element->plotValues()[2], 7.5);
    element->setForceX(1.0, 2.0, 1);
    element->setSigZ(-4.0, 3);
    element->setEnergy(0.25);
    element->setDispPath(nodes);
    // Two divisions along each direction split the quadrilateral into 2 by 2, giving the four
    // paths expected next.
    element->allocateSubElements(nodes, 2, false, false);
    EXPECT_EQ(element->subPaths().size(), 4u);
    EXPECT_EQ(element->plotValues()[2], 7.5);
    EXPECT_EQ(element->forceOnNode(1).y, 2.0);
    EXPECT_EQ(element->stressOnNode(3)[2], -4.0);
    EXPECT_EQ(element->energy(), 0.25);
    ASSERT_TRUE(element->dispPath());

    // New material data drops the forces and stresses only.
    element->setFEAMat(3, 30.0, 2.0);
    EXPECT_EQ(element->forceOnNode(1).y, 0.0);
    EXPECT_EQ(element->stressOnNode(3)[2], 0.0);
    EXPECT_EQ(element->energy(), 0.25);
    EXPECT_EQ(element->plotValues()[2], 7.5);
    EXPECT_TRUE(element->dispPath());
    EXPECT_EQ(element->subPaths().size(), 4u);
}

// Interfaces get a displaced outline but no undeformed one, and bricks get neither. Both still
// report an extent and a side range, which are therefore not read from a kept outline.
TEST(Element, InterfacesAndBricksHaveNoUndeformedOutline)
{
    // Nodes 3 and 4 lie on nodes 2 and 1, so the interface is closed until the displacement of 0.5
    // lifts its second face.
    NodeList face = nodesAt({{0, 0, 0}, {3, 1, 0}, {3, 1, 0}, {0, 0, 0}}, true);
    face[2].setDisplace(Point3FromXY(0.0, 0.5));
    face[3].setDisplace(Point3FromXY(0.0, 0.5));
    const auto interface = elementOn(5);
    interface->setElemPath(face);
    EXPECT_FALSE(interface->elemPath());
    EXPECT_EQ(interface->extent().size.x, 3.0);
    EXPECT_EQ(interface->extent().size.y, 1.0);
    // The extent is 3 by 1, but an interface reports its larger side twice, so the 1 does not
    // appear in the range.
    EXPECT_EQ(interface->sideRange(), SideRange(3.0f, 3.0f));
    interface->setDispPath(face);
    ASSERT_TRUE(interface->dispPath());
    const std::vector<QPointF> through = {{0, 0}, {3, 1}, {3, 1.5}, {0, 0.5}, {0, 0}};
    ASSERT_EQ(interface->dispPath()->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(interface->dispPath()->point(i), through[size_t(i)]) << i;
    // The undisplaced nodes run out along a line and back, which encloses nothing. The point
    // probed next is the middle of that very line and still counts as outside.
    EXPECT_EQ(interface->area(face), 0.0);
    EXPECT_FALSE(interface->ptInElement(Point3FromXY(1.5, 0.5)));

    const NodeList box = nodesAt({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 1}, {4, 0, 1}, {4, 2, 1}, {0, 2, 1}});
    const auto brick = elementOn(7);
    brick->setElemPath(box);
    brick->setDispPath(box);
    EXPECT_FALSE(brick->elemPath());
    EXPECT_FALSE(brick->dispPath());
    EXPECT_EQ(brick->extent().size.z, 1.0);
    // The depth takes part for a brick: sides of 4, 2 and 1 give the range 1 to 4.
    EXPECT_EQ(brick->sideRange(), SideRange(1.0f, 4.0f));
}

// The hint is tried before the list, and the list is searched in order when the hint is null or
// does not hold the point.
TEST(Element, PointSearchPrefersTheHintAndSkipsInterfaces)
{
    // Two overlapping rectangles: nodes 1 to 4 span x from 0 to 2, nodes 5 to 8 span x from 1 to 3
    // up to a height of 1.5. The seam runs along x = 1 between nodes 5 and 8 and has no width.
    const NodeList nodes = nodesAt({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {3, 0, 0}, {3, 1.5, 0}, {1, 1.5, 0}});
    const int first[] = {1, 2, 3, 4};
    const int second[] = {5, 6, 7, 8};
    const int seam[] = {5, 8, 8, 5};
    ElementList elements;
    elements.push_back(Element::elementOfType(5, seam, 1));
    elements.push_back(Element::elementOfType(2, first, 2));
    elements.push_back(Element::elementOfType(2, second, 3));
    for (const auto &e : elements)
        e->setElemPath(nodes);

    // This point lies in both rectangles, so the answer depends on the hint alone. The next one,
    // at x = 0.5, is outside the hinted rectangle and must be found through the list.
    const Point3 overlap = Point3FromXY(1.5, 1.0);
    EXPECT_EQ(Element::findPt(overlap, nullptr, elements), elements[1].get());
    EXPECT_EQ(Element::findPt(overlap, elements[2].get(), elements), elements[2].get());
    EXPECT_EQ(Element::findPt(Point3FromXY(0.5, 1.0), elements[2].get(), elements), elements[1].get());
    EXPECT_EQ(Element::findPt(Point3FromXY(5.0, 1.0), nullptr, elements), nullptr);

    // An empty list gives 1 and 1 rather than zero lengths.
    EXPECT_EQ(Element::findElemSideRange({}), SideRange(1.0f, 1.0f));
    // Sides (1.5, 1.5) of the interface (its larger side twice), (2, 2) and (1.5, 2).
    EXPECT_EQ(Element::findElemSideRange(elements), SideRange(1.5f, 1.5f));
    // Without the interface the second value rises from 1.5 to 2. That fits the smallest of the
    // smaller sides followed by the smallest of the larger sides, not the overall maximum.
    elements.erase(elements.begin());
    EXPECT_EQ(Element::findElemSideRange(elements), SideRange(1.5f, 2.0f));
}

// nearestNode answers with a node number counting from 1, while faceStart counts faces from 0 and
// the parts of a face from 1.
TEST(Element, NearestNodeFacesAndArea)
{
    const NodeList nodes = nodesAt(quad8());
    const auto element = elementOn(3, 4);
    EXPECT_EQ(element->nearestNode(Point3FromXY(1.0, -3.0), nodes, false), 5);
    EXPECT_EQ(element->nearestNode(Point3FromXY(0.1, -0.05), nodes, false), 1);
    EXPECT_EQ(element->nearestNode(Point3FromXY(2.5, 2.0), nodes, false), 3);

    Point3 start, slope;
    // Face 1 starts at the second corner, where x is 2, and its first part runs to the mid-side
    // node at position 5. The second part of face 3 starts at the mid-side node at position 7 and
    // wraps round to the first corner.
    element->faceStart(start, slope, 1, 1, nodes);
    EXPECT_EQ(start.x, 2.0);
    EXPECT_DOUBLE_EQ(slope.x, nodes[5].pt().x - 2.0);
    element->faceStart(start, slope, 3, 2, nodes);
    EXPECT_EQ(start.x, nodes[7].pt().x);
    EXPECT_DOUBLE_EQ(slope.y, 0.0 - nodes[7].pt().y);

    const NodeList square = nodesAt({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    const auto quad = elementOn(2);
    // Equally near nodes 1 and 2: the first wins.
    EXPECT_EQ(quad->nearestNode(Point3FromXY(1.0, -3.0), square, false), 1);
    // Without mid-side nodes the slope is half the edge: from (0, 2) to (0, 0) the change in y is
    // -2, so -1 is returned. This matches the reach from a corner to a centred mid-side node.
    quad->faceStart(start, slope, 3, 1, square);
    EXPECT_EQ(start.y, 2.0);
    EXPECT_EQ(slope.y, -1.0);
    EXPECT_EQ(quad->area(square), 4.0);
    // The area is signed: counterclockwise order gives 4 and the same square listed clockwise
    // gives -4.
    const int clockwise[] = {1, 4, 3, 2};
    EXPECT_EQ(Element::elementOfType(2, clockwise, 1)->area(square), -4.0);

    // The mid-side nodes count: a bulging one adds its triangle.
    NodeList bulge = nodesAt({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, -1, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}});
    // The square contributes 4, and the triangle below it, with base 2 and height 1, contributes
    // another 1.
    EXPECT_DOUBLE_EQ(elementOn(3)->area(bulge), 5.0);
}

TEST(Element, FEAStorageAndPlotLimits)
{
    const auto element = elementOn(2);
    // No FEA storage exists yet, so this stress is dropped and the query returns a null pointer
    // rather than zeros. setFEAMat creates the storage.
    element->setSigX(1, 2, 3, 0);
    EXPECT_EQ(element->stressOnNode(0), nullptr);
    element->setFEAMat(3, 30.0, 0.25);
    EXPECT_TRUE(element->hasFEAStorage());
    EXPECT_EQ(element->material(), 3);
    EXPECT_EQ(element->angle(), 30.0);
    EXPECT_EQ(element->thickness(), 0.25);
    // Before a value is stored, every force and stress of the nodes there are reads as zero.
    const double *unset = element->stressOnNode(1);
    ASSERT_TRUE(unset);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(unset[i], 0.0);
    // The four nodes have positions 0 to 3, so position 4 has no stress to point to.
    EXPECT_EQ(element->stressOnNode(4), nullptr);
    EXPECT_EQ(element->forceOnNode(2).y, 0.0);
    element->setForceX(1.5, -2.5, 3);
    // setSigX fills slots 0, 1 and 3 and leaves slot 2 to setSigZ, which is why 40 is expected at
    // slot 3 and 30 at slot 2.
    element->setSigX(10, 20, 40, 2);
    element->setSigZ(30, 2);
    element->setForceX(9, 9, 4); // beyond the nodes: ignored
    element->setEnergy(7.0);
    EXPECT_EQ(element->forceOnNode(3).x, 1.5);
    EXPECT_EQ(element->forceOnNode(3).y, -2.5);
    EXPECT_EQ(element->forceOnNode(0).x, 0.0);
    const double *stress = element->stressOnNode(2);
    ASSERT_TRUE(stress);
    EXPECT_EQ(stress[0], 10);
    EXPECT_EQ(stress[1], 20);
    EXPECT_EQ(stress[2], 30);
    EXPECT_EQ(stress[3], 40);
    EXPECT_EQ(element->stressOnNode(1)[0], 0.0);
    EXPECT_EQ(element->energy(), 7.0);

    double *v = element->plotValues();
    v[0] = 3;
    v[1] = -2;
    v[2] = 8;
    v[3] = 1;
    // The limits come back packed in a point: x is the minimum, y the maximum, and z stays 0.
    const Point3 limits = element->plotLimits();
    EXPECT_EQ(limits.x, -2);
    EXPECT_EQ(limits.y, 8);
    EXPECT_EQ(limits.z, 0);
}

TEST(ElementDrawing, OutlinesNumbersAndWhatDrawsNothing)
{
    // Line width is static and shared by all elements, so it is saved here and put back at the end
    // for the tests that run afterwards.
    const float width = Element::lineWidth();
    Element::setColor(Qt::red);
    Element::setDispColor(Qt::blue);
    Element::setLineWidth(5.0f); // half a model unit at the context's pixel size

    NodeList nodes = nodesAt({{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}}, true);
    for (NodalPoint &node : nodes)
        node.setDisplace(Point3FromXY(1.0, 0.0));
    const auto quad = elementOn(2, 41);
    quad->setElemPath(nodes);
    TestDrawingContext context;
    quad->strokeDisplaced(context); // nothing yet
    quad->stroke(context);
    // The bottom edge at y = 2 is painted, while the centre stays white because the outline is
    // stroked and not filled.
    EXPECT_EQ(context.colorAt(5.0, 2.0), QColor(Qt::red));
    EXPECT_EQ(context.colorAt(5.0, 5.0), QColor(Qt::white));
    quad->setDispPath(nodes);
    quad->strokeDisplaced(context);
    // The right edge moves from x = 8 to 9, so blue there shows that the displaced outline was
    // used.
    EXPECT_EQ(context.colorAt(9.0, 5.0), QColor(Qt::blue));

    // The flag selects the displaced position: the centre (5, 5) becomes (6, 5) for the second
    // label.
    quad->strokeNumber(context, false, nodes);
    quad->strokeNumber(context, true, nodes);
    ASSERT_EQ(context.labels.size(), 2u);
    EXPECT_EQ(context.labels[0].text, "41");
    EXPECT_EQ(context.labels[0].x, 5.0);
    EXPECT_EQ(context.labels[0].y, 5.0);
    EXPECT_EQ(context.labels[0].angle, 0.0);
    EXPECT_EQ(context.labels[0].options, 3);
    EXPECT_EQ(context.labels[1].x, 6.0);

    // A triangle's number sits at its centroid.
    const NodeList corners = nodesAt({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
    // The expected values are those of weights rounded to five digits: 3 times 0.33333 is 0.99999
    // and 3 times 0.33334 is 1.00002. An exact centroid of 1 would fail the tolerance.
    elementOn(1, 7)->strokeNumber(context, false, corners);
    EXPECT_NEAR(context.labels.back().x, 0.99999, 1e-9);
    EXPECT_NEAR(context.labels.back().y, 1.00002, 1e-9);

    // Interfaces and bricks stroke nothing.
    TestDrawingContext clean;
    // The seam passes through (5, 5) and has a displaced outline, so white there shows that
    // stroking itself leaves interfaces out. The brick's lower edge would cross the second probe,
    // (5, 1).
    NodeList face = nodesAt({{1, 5, 0}, {9, 5, 0}, {9, 5, 0}, {1, 5, 0}}, true);
    const auto interface = elementOn(5);
    interface->setElemPath(face);
    interface->setDispPath(face);
    interface->stroke(clean);
    interface->strokeDisplaced(clean);
    const NodeList box = nodesAt({{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {1, 1, 1}, {9, 1, 1}, {9, 9, 1}, {1, 9, 1}});
    const auto brick = elementOn(7);
    brick->setElemPath(box);
    brick->stroke(clean);
    EXPECT_EQ(clean.colorAt(5.0, 5.0), QColor(Qt::white));
    EXPECT_EQ(clean.colorAt(5.0, 1.0), QColor(Qt::white));

    Element::setLineWidth(width);
    EXPECT_EQ(Element::lineWidth(), 0.5f);
}
