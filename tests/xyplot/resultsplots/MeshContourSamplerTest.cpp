// Contours through a two-element mesh whose node values are x + 10 y (in mesh units), so the
// interpolated values along any contour are known exactly.
#include "xyplot/resultsplots/MeshContourSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

/// Two 4-node quadrilaterals over [0, 2] x [0, 1] times `scale`.
struct TwoQuads
{
    NodeList nodes;
    ElementList elements;
    Rect3 bounds;
    double scale;

    explicit TwoQuads(double s = 1.0) : scale(s)
    {
        int number = 0;
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 2; ++i)
                nodes.push_back(NodalPoint::ptWithX(i * s, j * s, 0, ++number, true));
        const int quads[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}};
        for (int e = 0; e < 2; ++e) {
            std::unique_ptr<Element> element = Element::elementOfType(2, quads[e], e + 1);
            element->setElemPath(nodes);
            for (int k = 0; k < 4; ++k) {
                const NodalPoint &node = nodes[size_t(quads[e][k] - 1)];
                element->plotValues()[k] = (node.pt().x + 10 * node.pt().y) / s;
            }
            elements.push_back(std::move(element));
        }
        bounds = Rect3Make(0, 0, 0, 2 * s, s, 0);
    }

    std::vector<QPointF> plot(int kind, const QString &contour, double halfWidth = 0.0, bool axisymmetric = false)
    {
        MeshPlotRequest request;
        const auto error = MeshPlotRequest::parse(request, kind, halfWidth, contour, 1, false, bounds);
        EXPECT_FALSE(error) << qPrintable(contour);
        return MeshContourSampler::sample(request, bounds, elements, MeshContourSampler::copyValues(elements), nodes,
                                          axisymmetric);
    }
};

TEST(MeshContourSamplerTest, AVerticalLineRunsFromTheBottomToTheTopOfTheMesh)
{
    TwoQuads mesh;
    int progress = 0;
    MeshPlotRequest request;
    ASSERT_FALSE(MeshPlotRequest::parse(request, MeshPlotRequest::XOfY, 0.0, "1.5", 1, false, mesh.bounds));
    const std::vector<QPointF> points =
        MeshContourSampler::sample(request, mesh.bounds, mesh.elements, MeshContourSampler::copyValues(mesh.elements),
                                   mesh.nodes, false, [&] { ++progress; });
    EXPECT_EQ(progress, 200);
    ASSERT_EQ(points.size(), 200u);
    for (size_t l = 0; l < points.size(); ++l) {
        const double y = double(l) / 199;
        EXPECT_NEAR(points[l].x(), y, 1e-12);
        EXPECT_NEAR(points[l].y(), 1.5 + 10 * y, 1e-9);
    }
}

TEST(MeshContourSamplerTest, AnExpressionContourIsMeasuredAlongItsLength)
{
    TwoQuads mesh;
    const std::vector<QPointF> points = mesh.plot(MeshPlotRequest::YOfX, "#x / 2");
    ASSERT_EQ(points.size(), 200u);
    EXPECT_NEAR(points.back().x(), std::hypot(2.0, 1.0), 1e-9);
    EXPECT_NEAR(points.back().y(), 2 + 10 * 1.0, 1e-9);
    // Expression values are carried as "%.8g" texts.
    EXPECT_NEAR(points[100].y(), 6 * (2.0 * 100 / 199), 1e-6);
}

TEST(MeshContourSamplerTest, MicroScaleMeshesKeepTheirParameter)
{
    // Written with six decimals, every parameter of this mesh would read 0.
    TwoQuads mesh(1e-7);
    const std::vector<QPointF> points = mesh.plot(MeshPlotRequest::XOfY, "1.5e-7 - #y * 0.5");
    ASSERT_EQ(points.size(), 200u);
    EXPECT_NEAR(points.front().y(), 1.5, 1e-6);
    EXPECT_NEAR(points.back().y(), 1.0 + 10.0, 1e-6);
}

TEST(MeshContourSamplerTest, AContourThatMissesTheMeshGivesNoCurve)
{
    TwoQuads mesh;
    EXPECT_TRUE(mesh.plot(MeshPlotRequest::XOfY, "5").empty());
    // Meeting the mesh in a single sample is no curve either.
    EXPECT_TRUE(mesh.plot(MeshPlotRequest::YOfX, "(#x - 1.99) * 1000").size() < 2);
}

TEST(MeshContourSamplerTest, ABandAddsOnlyItsPointsInsideTheMesh)
{
    TwoQuads mesh;
    // The band y = 0.5 +/- 1 holds the abscissae +/-0.149 and +/-0.433 only; symmetric pairs
    // average to the centre value, so the plane value is their weight sum times x + 5, halved.
    const std::vector<QPointF> points = mesh.plot(MeshPlotRequest::YOfX, "0.5", 1.0);
    ASSERT_EQ(points.size(), 200u);
    const double inside = 2 * (0.2955242247 + 0.2692667193);
    for (size_t l : {size_t(0), size_t(57), size_t(199)}) {
        const double x = 2.0 * double(l) / 199;
        EXPECT_NEAR(points[l].y(), inside * (x + 5) / 2, 1e-9) << l;
    }
    // Axisymmetric results weigh by the radius, which is constant across this band: the
    // weighted mean is the centre value itself.
    const std::vector<QPointF> axi = mesh.plot(MeshPlotRequest::YOfX, "0.5", 1.0, true);
    ASSERT_EQ(axi.size(), 200u);
    EXPECT_EQ(axi.front().y(), 0.0); // at r = 0 the weights sum to 0, and so does the weighted sum
    EXPECT_NEAR(axi.back().y(), 2 + 5, 1e-9);
}

TEST(MeshContourSamplerTest, PolarParameterRanges)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        int kind;
        Rect3 bounds;
        double start;
        double end;
    } cases[] = {
        {MeshPlotRequest::DistanceOfAngle, Rect3Make(-1, -1, 0, 2, 2, 0), 0, 2 * pi},
        {MeshPlotRequest::DistanceOfAngle, Rect3Make(1, -1, 0, 1, 2, 0), -pi / 4, pi / 4},
        {MeshPlotRequest::DistanceOfAngle, Rect3Make(-2, -1, 0, 1, 2, 0), 3 * pi / 4, 5 * pi / 4},
        {MeshPlotRequest::DistanceOfAngle, Rect3Make(-1, 1, 0, 2, 1, 0), pi / 4, 3 * pi / 4},
        // Below the axis with the top edge on it: the lower half, the corner (-1, 0) at -pi.
        {MeshPlotRequest::DistanceOfAngle, Rect3Make(-1, -1, 0, 2, 1, 0), -pi, 0},
        {MeshPlotRequest::AngleOfDistance, Rect3Make(-1, -1, 0, 2, 2, 0), 0, std::sqrt(2.0)},
        {MeshPlotRequest::AngleOfDistance, Rect3Make(-1, 2, 0, 3, 1, 0), 2, std::hypot(2.0, 3.0)},
        {MeshPlotRequest::AngleOfDistance, Rect3Make(1, 1, 0, 1, 1, 0), std::sqrt(2.0), std::sqrt(8.0)},
    };
    for (const Case &c : cases) {
        const auto [start, end] = MeshContourSampler::parameterRange(c.kind, c.bounds);
        EXPECT_NEAR(start, c.start, 1e-12) << c.kind << " " << c.bounds.origin.x;
        EXPECT_NEAR(end, c.end, 1e-12) << c.kind << " " << c.bounds.origin.x;
    }
}

} // namespace
