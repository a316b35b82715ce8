// The element operations of crack closure: edges of the outline with their nodes, angles and
// midside types, the edge and corner searches over a mesh, and the walk around a node that
// finds the crack faces and sums the forces on the way.
#include "ElementFixtures.h"

#include "mesh/Element.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ElementFixtures;

namespace {

void expectPair(const Point3 &p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

std::unique_ptr<Element> make(int type, std::vector<int> numbers, qint64 number)
{
    numbers.resize(Element::MaxNodes, 1);
    return Element::elementOfType(type, numbers.data(), number);
}

/// Four 4-node quadrilaterals around node 5 at (0, 0), counter-clockwise, cracked along y = 0
/// for x < 0: node 4 is the lower face's copy of (-1, 0), node 7 the upper face's.
///   8 --- 9 --- 10
///   | E4  |  E3  |
///   7 --- 5 --- 6
///   4 ---/|  E2  |
///   | E1  |      |
///   1 --- 2 --- 3
struct CrackedSquare
{
    NodeList nodes = nodesAt({{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0},
                              {-1, 1, 0}, {0, 1, 0}, {1, 1, 0}},
                             true);
    ElementList elements;
    CrackedSquare()
    {
        elements.push_back(make(2, {1, 2, 5, 4}, 1));
        elements.push_back(make(2, {2, 3, 6, 5}, 2));
        elements.push_back(make(2, {5, 6, 10, 9}, 3));
        elements.push_back(make(2, {7, 5, 9, 8}, 4));
        for (auto &element : elements)
            element->setFEAMat(1, 0.0, 1.0);
    }
};

} // namespace

TEST(ElementCrackEdges, EdgeNodesOfEveryOutline)
{
    struct Case
    {
        const char *name;
        int type;
        int edge;
        bool forward;
        int start, middle, end;
    };
    const Case cases[] = {
        {"triangle, last edge closes", 1, 3, true, 2, -1, 0},
        {"quadrilateral reversed", 2, 2, false, 2, -1, 1},
        {"8-node midside", 3, 4, true, 3, 7, 0},
        {"6-node triangle midside", 4, 2, false, 2, 4, 1},
        {"9-node uses the 8-node outline", 8, 1, true, 0, 4, 1},
        {"linear interface join", 5, 2, true, 1, -1, 2},
        {"quadratic interface face", 6, 3, true, 3, 4, 5},
        {"quadratic interface join", 6, 4, false, 0, -1, 5},
    };
    for (const Case &c : cases) {
        const auto element = elementOn(c.type);
        int s, m, e;
        element->edgeNodes(c.edge, c.forward, s, m, e);
        EXPECT_EQ(s, c.start) << c.name;
        EXPECT_EQ(m, c.middle) << c.name;
        EXPECT_EQ(e, c.end) << c.name;
    }
}

TEST(ElementCrackEdges, EdgeAngleLengthAndMidsideType)
{
    struct Case
    {
        const char *name;
        Point3 midside;
        bool forward;
        int type;
        bool valid;
    };
    // Edge 1 of an 8-node element from (0, 0) to (2, 0); the midside node is moved.
    const Case cases[] = {
        {"middle", {1.0, 0.0, 0.0}, true, 1, true},
        {"quarter point near the end", {1.5, 0.0, 0.0}, true, 3, true},
        {"quarter point near the start", {0.5, 0.0, 0.0}, true, 2, true},
        {"reversed, the near-start point is near the end", {0.5, 0.0, 0.0}, false, 3, true},
        {"off the line", {1.0, 0.1, 0.0}, true, 1, false},
        {"a third of the way", {2.0 / 3.0, 0.0, 0.0}, true, 1, false},
    };
    for (const Case &c : cases) {
        std::vector<Point3> points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, c.midside,
                                      {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
        const NodeList nodes = nodesAt(points);
        const auto element = elementOn(3);
        double length, angle, rmid, delr;
        int type;
        EXPECT_EQ(element->edgeAngle(1, c.forward, length, angle, type, rmid, delr, nodes), c.valid) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_DOUBLE_EQ(length, 2.0) << c.name;
        EXPECT_EQ(angle, c.forward ? 0.0 : M_PI) << c.name;
        EXPECT_DOUBLE_EQ(rmid, 1.0) << c.name;
        EXPECT_DOUBLE_EQ(delr, c.forward ? 2.0 : -2.0) << c.name;
    }

    // Exact angles for the vertical edges, atan2 for a slanted one.
    const NodeList nodes = nodesAt(quad4());
    const auto element = elementOn(2);
    double length, angle, rmid, delr;
    int type;
    ASSERT_TRUE(element->edgeAngle(2, true, length, angle, type, rmid, delr, nodes));
    EXPECT_DOUBLE_EQ(angle, std::atan2(1.8, 0.4));
    const NodeList square = nodesAt({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    element->edgeAngle(2, true, length, angle, type, rmid, delr, square);
    EXPECT_EQ(angle, M_PI_2);
    element->edgeAngle(2, false, length, angle, type, rmid, delr, square);
    EXPECT_EQ(angle, -M_PI_2);
}

TEST(ElementCrackEdges, DisplacementsAndForcesAreRotatedIntoEdgeAxes)
{
    NodeList nodes = nodesAt(quad8(), true);
    nodes[1].setDisplace(Point3FromXY(1.0, 2.0)); // corner 2: the end of edge 1
    nodes[4].setDisplace(Point3FromXY(3.0, -1.0)); // midside of edge 1
    const auto element = elementOn(3);
    element->setFEAMat(1, 0.0, 1.0);
    element->setForceX(5.0, 6.0, 0);
    element->setForceX(7.0, 8.0, 4);
    element->setForceX(9.0, 10.0, 1);
    // A quarter turn: tangential = y, normal = -x.
    Point3 end, mid;
    element->edgeDisplacements(1, true, end, mid, nodes, 0.0, 1.0);
    expectPair(end, 2.0, -1.0);
    expectPair(mid, -1.0, -3.0);
    Point3 ftip, fmid, fend;
    element->edgeForces(1, false, ftip, fmid, fend, 0.0, 1.0);
    expectPair(ftip, 10.0, -9.0);
    expectPair(fmid, 8.0, -7.0);
    expectPair(fend, 6.0, -5.0);

    const auto linear = elementOn(2);
    linear->edgeDisplacements(1, true, end, mid, nodes, 1.0, 0.0);
    expectPair(mid, 0.0, 0.0);
}

TEST(ElementCrackEdges, FindEdgeAndAdjacentCorners)
{
    const CrackedSquare mesh;
    int edge = 0;
    bool start = false;
    // Edge 5-6 runs 6 to 5 in E2 and 5 to 6 in E3.
    Element *found = Element::findEdge(mesh.elements, 5, 6, 0, -1, edge, start);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index(), 2);
    EXPECT_EQ(edge, 3);
    EXPECT_FALSE(start);
    found = Element::findEdge(mesh.elements, 5, 6, 0, 1, edge, start);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index(), 3);
    EXPECT_EQ(edge, 1);
    EXPECT_TRUE(start);
    EXPECT_FALSE(Element::findEdge(mesh.elements, 5, 6, 3, -1, edge, start));
    EXPECT_FALSE(Element::findEdge(mesh.elements, 4, 7, 0, -1, edge, start)) << "the crack faces share no edge";

    // The corners before and after node 5 in each element that has it, in element order.
    std::vector<std::array<int, 3>> seen;
    int from = 0, prev = 0, next = 0;
    while (Element::findAdj(mesh.elements, 5, from, prev, next))
        seen.push_back({from, prev, next});
    const std::vector<std::array<int, 3>> expected = {{1, 2, 4}, {2, 6, 2}, {3, 9, 6}, {4, 7, 9}};
    EXPECT_EQ(seen, expected);
    from = 0;
    EXPECT_FALSE(Element::findAdj(mesh.elements, 99, from, prev, next));
}

TEST(ElementCrackEdges, WalkAroundTheTipToEachCrackFace)
{
    CrackedSquare mesh;
    mesh.elements[0]->setForceX(1.0, -4.0, 2); // E1 at node 5
    mesh.elements[1]->setForceX(3.0, -10.0, 3); // E2 at node 5, not summed: the walk starts there
    mesh.elements[3]->setForceX(2.0, 7.0, 1); // E4 at node 5
    double length;
    bool valid;
    int type, final;
    Point3 force;

    // From E2 (edge 3 ends at the tip) through the edges after the entry: E1 is the lower face.
    const Element *face = Element::searchCrackElements(mesh.elements, mesh.nodes, mesh.elements[1].get(), 3, M_PI_2,
                                                       5, 1, length, valid, type, force, final);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->index(), 1);
    EXPECT_EQ(final, 3);
    EXPECT_TRUE(valid);
    EXPECT_EQ(type, 1);
    EXPECT_DOUBLE_EQ(length, 1.0);
    // Rotated a quarter turn: (y, -x) of E1's (1, -4).
    EXPECT_NEAR(force.x, -4.0, 1e-12);
    EXPECT_NEAR(force.y, -1.0, 1e-12);

    // From E3 (edge 1 leaves the tip) the other way round: E4 is the upper face.
    face = Element::searchCrackElements(mesh.elements, mesh.nodes, mesh.elements[2].get(), 1, 0.0, 5, -1, length,
                                        valid, type, force, final);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->index(), 4);
    EXPECT_EQ(final, 1);
    expectPair(force, 2.0, 7.0);

    // Walking the other way from E2 meets the free edge 3-6 first.
    EXPECT_FALSE(Element::searchCrackElements(mesh.elements, mesh.nodes, mesh.elements[1].get(), 3, 0.0, 5, -1,
                                              length, valid, type, force, final));
}
