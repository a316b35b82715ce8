// Shape functions, their derivatives, natural coordinates and interpolation of every element
// class.
#include "ElementFixtures.h"

#include "mesh/Element.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ElementFixtures;

namespace {

/// Types whose shape functions take natural coordinates and whose nodes have tabled ones.
constexpr int NaturalTypes[] = {2, 3, 4, 8};

/// Points inside the reference square or triangle.
const double SamplePoints[][2] = {{0.1, 0.2}, {-0.6, 0.35}, {0.3, -0.7}, {0.05, 0.6}};
// In these rows xi + eta stays below 1, so the third area coordinate 1 - xi - eta is positive:
// 0.5, 0.3, 0.8 and 0.34. Keep the row count equal to that of SamplePoints. The loops choose
// between the two tables with a conditional expression, and arrays of different length would decay
// to pointers there, which a range-for cannot walk.
const double TrianglePoints[][2] = {{0.2, 0.3}, {0.6, 0.1}, {0.1, 0.1}, {0.33, 0.33}};

// Picks the table of sample points. Type 1 matters only to the tests that loop over the solid
// types, since NaturalTypes leaves it out.
bool isTriangle(int type)
{
    return type == 1 || type == 4;
}

} // namespace

// Two properties that interpolation rests on: a nodal value is returned unchanged at its own node,
// and a constant field stays constant between the nodes.
TEST(ElementShapes, NaturalShapeFunctionsAreOneAtTheirNodeAndSumToOne)
{
    for (const int type : NaturalTypes) {
        const auto element = elementOn(type);
        const int n = element->numnds();
        for (int j = 0; j < n; ++j) {
            // Start values far outside the reference shape, so a node lookup that wrote nothing
            // would make the checks below fail.
            double xi = 99.0, eta = 99.0;
            // No coordinate array is passed: these types answer from their own table, so the null
            // pointer must not be read.
            element->getNode_xi_eta_nodes(j, xi, eta, nullptr);
            double N[Element::MaxNodes] = {};
            element->shapeFunction(N, xi, eta);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(N[i], i == j ? 1.0 : 0.0, 1e-14) << typeName(type) << " N" << i + 1 << " at node " << j + 1;
        }
        for (const auto &p : isTriangle(type) ? TrianglePoints : SamplePoints) {
            double N[Element::MaxNodes] = {};
            element->shapeFunction(N, p[0], p[1]);
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += N[i];
            EXPECT_NEAR(sum, 1.0, 1e-14) << typeName(type) << " at " << p[0] << ", " << p[1];
        }
    }
}

// Checks the analytic derivatives against central differences of shapeFunction, so a slip in
// either formula shows as a mismatch.
TEST(ElementShapes, NaturalDerivativesMatchDifferences)
{
    // With this step the truncation error is of order h squared, about 1e-12, and the rounding
    // error about 1e-16 / h = 1e-10. Both stay well below the 1e-8 tolerance; a much smaller step
    // would let rounding take over.
    const double h = 1e-6;
    for (const int type : NaturalTypes) {
        const auto element = elementOn(type);
        const int n = element->numnds();
        for (const auto &p : isTriangle(type) ? TrianglePoints : SamplePoints) {
            double N[9], dxi[9], deta[9], plusXi[9], minusXi[9], plusEta[9], minusEta[9];
            // Natural derivatives do not depend on where the nodes lie, so neither node
            // coordinates nor an array for the radial term is given.
            element->shape(N, dxi, deta, nullptr, Element::NaturalDerivatives, p[0], p[1], nullptr);
            element->shapeFunction(plusXi, p[0] + h, p[1]);
            element->shapeFunction(minusXi, p[0] - h, p[1]);
            element->shapeFunction(plusEta, p[0], p[1] + h);
            element->shapeFunction(minusEta, p[0], p[1] - h);
            for (int i = 0; i < n; ++i) {
                EXPECT_NEAR(dxi[i], (plusXi[i] - minusXi[i]) / (2 * h), 1e-8) << typeName(type) << " dN" << i + 1 << "/dxi";
                EXPECT_NEAR(deta[i], (plusEta[i] - minusEta[i]) / (2 * h), 1e-8) << typeName(type) << " dN" << i + 1 << "/deta";
            }
        }
    }
}

// Interpolating the fields x and y from the node coordinates must give the gradients (1, 0) and
// (0, 1). That tests the Jacobian and its inverse together, without needing the expected
// derivatives of a single node.
TEST(ElementShapes, CartesianDerivativesReproduceLinearFieldsAndFillTheRadialTerm)
{
    for (const int type : {1, 2, 3, 4, 8}) {
        const auto element = elementOn(type);
        const std::vector<Point3> coords = shapeOf(type);
        const int n = element->numnds();
        for (const auto &p : isTriangle(type) ? TrianglePoints : SamplePoints) {
            double xi = p[0], eta = p[1];
            if (type == 1) {
                // The constant-strain triangle takes the model point itself.
                Point3 at;
                // Turns the area coordinates into a model point. For (0.2, 0.3) that is x = 0.2 *
                // 2.0 + 0.3 * 0.5 = 0.55 and y = 0.2 * 0.2 + 0.3 * 1.5 = 0.49; corner 3 is the
                // origin and adds nothing.
                element->findCoords(at, p[0], p[1], coords.data());
                xi = at.x;
                eta = at.y;
            }
            double N[9], dx[9], dy[9], asbe[9];
            element->shape(N, dx, dy, asbe, Element::CartesianDerivatives, xi, eta, coords.data());
            double sxx = 0, sxy = 0, syx = 0, syy = 0, r = 0;
            for (int i = 0; i < n; ++i) {
                sxx += coords[size_t(i)].x * dx[i];
                sxy += coords[size_t(i)].x * dy[i];
                syx += coords[size_t(i)].y * dx[i];
                syy += coords[size_t(i)].y * dy[i];
                // The radius is the interpolated x, so the expected radial term N / r is built
                // from the same shape functions that the call returned.
                r += N[i] * coords[size_t(i)].x;
            }
            EXPECT_NEAR(sxx, 1.0, 1e-12) << typeName(type);
            EXPECT_NEAR(sxy, 0.0, 1e-12) << typeName(type);
            EXPECT_NEAR(syx, 0.0, 1e-12) << typeName(type);
            EXPECT_NEAR(syy, 1.0, 1e-12) << typeName(type);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(asbe[i], N[i] / r, 1e-12) << typeName(type) << " N/r of node " << i + 1;
        }
    }

    // On the axis the radial term is 0, not a division by zero.
    const auto element = elementOn(2);
    // Nodes 1 and 4 have x = 0. At (-1, -1), which is node 1, the radius is 0 while N1 is 1, so a
    // plain N / r would be infinite.
    const std::vector<Point3> onAxis = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The 7s prove that the zeros are written by the call and not merely left over.
    double N[4], dx[4], dy[4], asbe[4] = {7, 7, 7, 7};
    element->shape(N, dx, dy, asbe, Element::CartesianDerivatives, -1.0, -1.0, onAxis.data());
    for (double value : asbe)
        EXPECT_EQ(value, 0.0);
}

TEST(ElementShapes, ConstantStrainTriangleUsesModelPointsAndAreaCoordinates)
{
    const auto element = elementOn(1);
    const std::vector<Point3> c = triangle3();
    for (int j = 0; j < 3; ++j) {
        double N[3];
        // Asking for ShapeOnly allows null derivative arrays. The position is given as x and y of
        // the corner, not as area coordinates.
        element->shape(N, nullptr, nullptr, nullptr, Element::ShapeOnly, c[size_t(j)].x, c[size_t(j)].y, c.data());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(N[i], i == j ? 1.0 : 0.0, 1e-14) << "N" << i + 1 << " at corner " << j + 1;
    }
    double xi = 0, eta = 0;
    // For this class getXi hands the model point back as it is, even for a point outside the
    // triangle such as this one.
    EXPECT_TRUE(element->getXi(xi, eta, Point3FromXY(0.7, -3.0), c.data()));
    EXPECT_EQ(xi, 0.7);
    EXPECT_EQ(eta, -3.0);

    Point3 at;
    // Unlike shape, findCoords takes area coordinates here: (1, 0) is corner 1, and (0, 0) leaves
    // the full weight to corner 3.
    element->findCoords(at, 1.0, 0.0, c.data());
    EXPECT_EQ(at.x, c[0].x);
    EXPECT_EQ(at.y, c[0].y);
    element->findCoords(at, 0.0, 0.0, c.data());
    EXPECT_EQ(at.x, c[2].x);
    EXPECT_EQ(at.y, c[2].y);

    double *v = element->plotValues();
    v[0] = 5.0;
    v[1] = -1.0;
    v[2] = 2.5;
    bool ok = false;
    EXPECT_NEAR(element->findValueAtPt(c[1], c.data(), &ok), -1.0, 1e-12);
    EXPECT_TRUE(ok);
    // The third weight is 1 - 0.2 - 0.3 = 0.5, so the value is 1.0 - 0.3 + 1.25 = 1.95.
    EXPECT_NEAR(element->findValueAtXi(0.2, 0.3), 0.2 * 5.0 + 0.3 * -1.0 + 0.5 * 2.5, 1e-14);
}

// The second face carries the negated functions of the first, so a sum over the nodes gives the
// first face's value minus the second's, the jump across the interface.
TEST(ElementShapes, InterfaceFacesSumToPlusAndMinusOneWithoutDerivatives)
{
    struct Case
    {
        int type;
        // Natural coordinate of the first-face nodes, in local order.
        std::vector<double> faceXi;
    };
    const Case cases[] = {{5, {-1.0, 1.0}}, {6, {-1.0, 0.0, 1.0}}};
    for (const Case &c : cases) {
        const auto element = elementOn(c.type);
        const int n = element->numnds();
        const int half = n / 2;
        for (double xi : {-0.8, 0.0, 0.3, 1.0}) {
            double N[6];
            element->shapeFunction(N, xi, 0.0);
            double first = 0.0, second = 0.0;
            for (int i = 0; i < half; ++i) {
                first += N[i];
                // Node half + i lies opposite first-face node half - 1 - i.
                second += N[half + i];
                // The second face is numbered backwards. With six nodes, N4 = -N3, N5 = -N2 and N6
                // = -N1.
                EXPECT_DOUBLE_EQ(N[half + i], -N[half - 1 - i]) << typeName(c.type);
            }
            EXPECT_NEAR(first, 1.0, 1e-14) << typeName(c.type);
            EXPECT_NEAR(second, -1.0, 1e-14) << typeName(c.type);
        }
        for (int j = 0; j < half; ++j) {
            double N[6];
            element->shapeFunction(N, c.faceXi[size_t(j)], 0.0);
            for (int i = 0; i < half; ++i)
                EXPECT_NEAR(N[i], i == j ? 1.0 : 0.0, 1e-14) << typeName(c.type) << " node " << j + 1;
        }
        // Derivatives are refused and the arrays left as they were.
        double N[6], dxi[6], deta[6];
        // A marker value that the shape functions could not produce here, so an array that was
        // written to is noticed.
        std::fill(std::begin(dxi), std::end(dxi), 42.0);
        std::fill(std::begin(deta), std::end(deta), 42.0);
        element->shape(N, dxi, deta, nullptr, Element::NaturalDerivatives, 0.5, 0.0, nullptr);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(dxi[i], 42.0) << typeName(c.type);
            EXPECT_EQ(deta[i], 42.0) << typeName(c.type);
        }
    }
}

// Maps a natural point to the model with findCoords and back with getXi. The shapes range from
// parallelograms, where the mapping is linear, to curved mappings that need iteration.
TEST(ElementShapes, NaturalCoordinatesRoundTrip)
{
    struct Case
    {
        const char *name;
        int type;
        std::vector<Point3> nodes;
    };
    const Case cases[] = {
        {"rectangle", 2, {{1, 1, 0}, {4, 1, 0}, {4, 3, 0}, {1, 3, 0}}},
        {"parallelogram", 2, {{0, 0, 0}, {3, 0.5, 0}, {4, 2.5, 0}, {1, 2, 0}}},
        {"trapezoid through Newton", 2, {{0, 0, 0}, {3, 0, 0}, {2.5, 2, 0}, {0.2, 2, 0}}},
        // Side 2-3 vertical, side 1-4 not: equal heights, but no parallelogram.
        {"right trapezoid", 2, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0.5, 1, 0}}},
        // Sides 2-3 and 1-4 with mirrored widths and equal heights.
        {"isosceles trapezoid", 2, {{0, 0, 0}, {2, 0, 0}, {2.5, 1, 0}, {-0.5, 1, 0}}},
        {"distorted quadrilateral", 2, quad4()},
        {"8-node quadrilateral", 3, quad8()},
        {"6-node triangle", 4, triangle6()},
        {"9-node Lagrange", 8, quad9()},
    };
    for (const Case &c : cases) {
        const auto element = elementOn(c.type);
        for (const auto &p : isTriangle(c.type) ? TrianglePoints : SamplePoints) {
            Point3 at;
            element->findCoords(at, p[0], p[1], c.nodes.data());
            double xi = 0.0, eta = 0.0;
            // The centroid is loaded into xi and eta before the search. No sample point lies
            // within the tolerance of it, not even (0.33, 0.33) against 0.3333, so a getXi that
            // changed nothing would fail.
            element->getCentroidXi(xi, eta);
            ASSERT_TRUE(element->getXi(xi, eta, at, c.nodes.data())) << c.name;
            EXPECT_NEAR(xi, p[0], 1e-6) << c.name << " at " << p[0] << ", " << p[1];
            EXPECT_NEAR(eta, p[1], 1e-6) << c.name << " at " << p[0] << ", " << p[1];
        }
    }

    double xi = 0.0, eta = 0.0;
    elementOn(4)->getCentroidXi(xi, eta);
    // The comparison is exact, so the rounded constant is part of the expected behaviour; 1.0 /
    // 3.0 would not pass.
    EXPECT_EQ(xi, 0.3333);
    EXPECT_EQ(eta, 0.3333);
}

TEST(ElementShapes, NodeNaturalCoordinatesOfEveryClass)
{
    struct Case
    {
        int type;
        // Zero-based local index. For example type 4, index 5 is the midside node between corner 3
        // at (0, 0) and corner 1 at (1, 0), hence (0.5, 0).
        int local;
        double xi;
        double eta;
    };
    // Classes without a table answer the node's own x and y from the coordinate array.
    const Case cases[] = {
        {2, 0, -1, -1}, {2, 2, 1, 1},    {3, 4, 0, -1},     {3, 7, -1, 0},    {8, 8, 0, 0},
        {8, 5, 1, 0},   {4, 0, 1, 0},    {4, 3, 0.5, 0.5},  {4, 5, 0.5, 0},   {1, 1, 11, 21},
        {5, 2, 12, 22}, {6, 5, 15, 25},  {7, 7, 17, 27},
    };
    // Node i sits at (10 + i, 20 + i), well away from the natural range -1 to 1, so the two kinds
    // of answer cannot be confused.
    std::vector<Point3> coords;
    for (int i = 0; i < 9; ++i)
        coords.push_back(Point3FromXY(10 + i, 20 + i));
    for (const Case &c : cases) {
        const auto element = elementOn(c.type);
        double xi = -5, eta = -5;
        element->getNode_xi_eta_nodes(c.local, xi, eta, coords.data());
        EXPECT_EQ(xi, c.xi) << typeName(c.type) << " node " << c.local + 1;
        EXPECT_EQ(eta, c.eta) << typeName(c.type) << " node " << c.local + 1;
        // A node beyond the class leaves the outputs alone.
        xi = eta = -5;
        // The first index past the end. For the 9-node type it is also past the end of coords, so
        // the bound must be checked before the array is read.
        element->getNode_xi_eta_nodes(element->numnds(), xi, eta, coords.data());
        EXPECT_EQ(xi, -5) << typeName(c.type);
    }
}

TEST(ElementShapes, InterpolationReproducesLinearFieldsAndNodeValues)
{
    // A linear field is reproduced exactly by these elements, whatever their distortion, so the
    // expected value can be taken straight from the model point. At (2.4, 1.8) it is 3 + 4.8 - 1.8
    // = 6.
    auto field = [](const Point3 &p) { return 3.0 + 2.0 * p.x - p.y; };
    for (const int type : {1, 2, 3, 4, 8}) {
        const auto element = elementOn(type);
        const std::vector<Point3> coords = shapeOf(type);
        for (int i = 0; i < element->numnds(); ++i)
            element->plotValues()[i] = field(coords[size_t(i)]);
        for (const auto &p : isTriangle(type) ? TrianglePoints : SamplePoints) {
            Point3 at;
            element->findCoords(at, p[0], p[1], coords.data());
            bool ok = false;
            // Starting from a model point, the result inherits the error of the inverse mapping
            // and gets a wide tolerance. findValueAtXi below is given the natural point directly
            // and must agree to 1e-12.
            EXPECT_NEAR(element->findValueAtPt(at, coords.data(), &ok), field(at), 1e-5) << typeName(type);
            EXPECT_TRUE(ok) << typeName(type);
            EXPECT_NEAR(element->findValueAtXi(p[0], p[1]), field(at), 1e-12) << typeName(type);
        }
        // Nodes lie on the element's boundary, where the inverse mapping must still work. The
        // success flag is left out here, as it is optional.
        for (int i = 0; i < element->numnds(); ++i)
            EXPECT_NEAR(element->findValueAtPt(coords[size_t(i)], coords.data()), field(coords[size_t(i)]), 1e-5)
                << typeName(type) << " at node " << i + 1;
    }

    // Interfaces interpolate, and place points, along their first face.
    const std::vector<Point3> face = {{0, 0, 0}, {1, 0.5, 0}, {2, 1, 0}, {2, 1, 0}, {1, 0.5, 0}, {0, 0, 0}};
    const auto quadratic = elementOn(6);
    double *v = quadratic->plotValues();
    v[0] = 1.0;
    v[1] = 4.0;
    v[2] = 9.0;
    // Large values on the second face, so any weight given to it would spoil the results below.
    v[3] = v[4] = v[5] = 1000.0;
    EXPECT_DOUBLE_EQ(quadratic->findValueAtXi(0.0, 0.0), 4.0);
    // The weights at xi = 0.5 are -0.125, 0.75 and 0.375, giving 6.25. The nodal values follow (xi
    // + 2) squared, which a quadratic face reproduces exactly: 2.5 squared is 6.25.
    EXPECT_DOUBLE_EQ(quadratic->findValueAtXi(0.5, 0.0), -0.125 * 1.0 + 0.75 * 4.0 + 0.375 * 9.0);
    Point3 at;
    // Same weights on the coordinates: x = 0.75 * 1 + 0.375 * 2 = 1.5, and y is half of that along
    // this face.
    quadratic->findCoords(at, 0.5, 0.0, face.data());
    EXPECT_DOUBLE_EQ(at.x, 1.5);
    EXPECT_DOUBLE_EQ(at.y, 0.75);
    const auto linear = elementOn(5);
    linear->plotValues()[0] = 2.0;
    linear->plotValues()[1] = 6.0;
    // Midway along the face both weights are 0.5, so the result is the mean of 2 and 6.
    EXPECT_DOUBLE_EQ(linear->findValueAtXi(0.0, 0.0), 4.0);
}

// Failure has to be reported through the return value or the flag, while the numbers handed back
// stay finite so that they cannot spread NaN into a caller's sums.
TEST(ElementShapes, DegenerateElementsFailCleanly)
{
    // Four collinear nodes: the Jacobian is singular everywhere.
    const std::vector<Point3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const auto quad = elementOn(2);
    for (int i = 0; i < 4; ++i)
        quad->plotValues()[i] = i;
    double xi = 0.0, eta = 0.0;
    // The target lies 0.5 above the line of nodes, so no natural point maps to it.
    EXPECT_FALSE(quad->getXi(xi, eta, Point3FromXY(1.5, 0.5), line.data()));
    EXPECT_TRUE(std::isfinite(xi) && std::isfinite(eta));
    // Set to true beforehand, so the check below shows that the call itself clears it.
    bool ok = true;
    EXPECT_TRUE(std::isfinite(quad->findValueAtPt(Point3FromXY(1.5, 0.5), line.data(), &ok)));
    EXPECT_FALSE(ok);

    // A triangle of no area, and classes without derivatives asked for natural coordinates.
    const auto triangle = elementOn(1);
    // The triangle uses the first three points of the line, which enclose no area.
    EXPECT_TRUE(std::isfinite(triangle->findValueAtPt(Point3FromXY(1, 1), line.data(), &ok)));
    EXPECT_FALSE(ok);
    const std::vector<Point3> box = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const int type : {5, 7}) {
        // Reset for each type, so the finiteness check does not depend on what the previous search
        // left.
        xi = eta = 0.0;
        EXPECT_FALSE(elementOn(type)->getXi(xi, eta, Point3FromXY(0.5, 0.5), box.data())) << typeName(type);
        EXPECT_TRUE(std::isfinite(xi) && std::isfinite(eta)) << typeName(type);
    }
}
