// Mesh contour plots: the value of every mesh quantity at an element node, the mesh
// expressions, the extrapolation of particle values to the nodes, the sub-elements and their
// colours, and the range the loaders hand back.
#include "mesh/Element.h"

#include "ElementFixtures.h"
#include "MaterialPointTestDocument.h"
#include "TestDrawingContext.h"
#include "TestValueSource.h"
#include "mesh/MeshExpressionContext.h"
#include "mesh/SpectrumColor.h"
#include "mesh/SpectrumSettings.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

/// Sets the user defaults the mesh loader reads and puts them back afterwards.
class MeshDefaults
{
public:
    MeshDefaults(int density, bool displaced)
    {
        UserDefaults::standard().setValue(QStringLiteral("Subelement in Mesh Plots"), density);
        UserDefaults::standard().setValue(QStringLiteral("Contours in Displaced Mesh"), displaced);
    }
    ~MeshDefaults()
    {
        UserDefaults::standard().removeValue(QStringLiteral("Subelement in Mesh Plots"));
        UserDefaults::standard().removeValue(QStringLiteral("Contours in Displaced Mesh"));
    }
};

/// Nodes with FEA storage at `points`, and one element of `type` per entry of `elements`
/// (1-based node numbers), each with FEA storage of material 1 at 0 degrees.
void buildMesh(MaterialPointTestDocument &doc, const std::vector<Point3> &points,
               const std::vector<std::vector<int>> &elements, int type = 2)
{
    doc.nodeList = ElementFixtures::nodesAt(points, true);
    qint64 number = 0;
    for (const std::vector<int> &nodes : elements) {
        auto element = Element::elementOfType(type, nodes.data(), ++number);
        element->setFEAMat(1, 0.0, 1.0);
        doc.elementList.push_back(std::move(element));
    }
}

/// The 2x1 mesh of 4 by 4 squares from (0, 0) to (8, 4).
void twoByOne(MaterialPointTestDocument &doc)
{
    buildMesh(doc, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {0, 4, 0}, {4, 4, 0}, {8, 4, 0}}, {{1, 2, 5, 4}, {2, 3, 6, 5}});
}

void setNodeStress(NodalPoint &node, double xx, double yy, double zz, double xy)
{
    const double s[6] = {xx, yy, zz, xy, 0.0, 0.0};
    node.setStress(s);
}

class SpectrumScheme
{
public:
    explicit SpectrumScheme(int scheme)
        : m_old(SpectrumSettings::shared().scheme())
    {
        SpectrumSettings::shared().setScheme(scheme);
        SpectrumSettings::shared().setContours(0);
    }
    ~SpectrumScheme() { SpectrumSettings::shared().setScheme(m_old); }

private:
    int m_old;
};

} // namespace

TEST(MeshContour, subElementsAreDrawnInTheSpectrumColourOfTheirValues)
{
    MeshDefaults defaults(2, false);
    SpectrumScheme scheme(6);
    MaterialPointTestDocument doc;
    doc.analysisType = 1;
    twoByOne(doc);
    // Stress xx grows across the mesh, so every sub-element has its own value.
    for (NodalPoint &node : doc.nodeList)
        setNodeStress(node, 10.0 * node.pt().x + node.pt().y, 0.0, 0.0, 0.0);
    TestValueSource source;
    source.component = 1002;
    const Element::PlotRange range = Element::loadPlotDataForElements(doc, source);
    ASSERT_TRUE(range.valid);
    EXPECT_DOUBLE_EQ(range.min, 0.0);
    EXPECT_DOUBLE_EQ(range.max, 84.0);
    EXPECT_EQ(source.dataMin, 0.0);
    EXPECT_EQ(source.dataMax, 84.0);
    EXPECT_EQ(source.storedRangeComp, 1002);
    EXPECT_EQ(source.spectrumCalls, 1);

    TestDrawingContext context;
    for (const auto &element : doc.elementList) {
        element->setColorsFrom(range.min, 1.0 / (range.max - range.min));
        element->fill(context);
    }
    int checked = 0;
    for (const auto &element : doc.elementList) {
        ASSERT_EQ(element->subPaths().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const QPointF centre = element->subPaths()[i].boundingRect().center();
            const QColor expected = SpectrumColor((element->subValues()[i] - range.min) / (range.max - range.min));
            const QColor drawn = context.colorAt(centre.x(), centre.y());
            EXPECT_NEAR(drawn.red(), expected.red(), 1) << centre.x() << "," << centre.y();
            EXPECT_NEAR(drawn.green(), expected.green(), 1);
            EXPECT_NEAR(drawn.blue(), expected.blue(), 1);
            // The value at the centre is the bilinear field there.
            EXPECT_NEAR(element->subValues()[i], 10.0 * centre.x() + centre.y(), 1e-9);
            double tracked = 0.0;
            EXPECT_TRUE(element->getValue(tracked, centre));
            EXPECT_DOUBLE_EQ(tracked, element->subValues()[i]);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 8);
    double none = 0.0;
    EXPECT_FALSE(doc.elementList[0]->getValue(none, QPointF(9.5, 9.5)));
}

TEST(MeshContour, nodeValuesOfEveryComponent)
{
    const double c30 = std::cos(kPi / 6.0), s30 = 0.5;
    MaterialPointTestDocument doc;
    doc.analysisType = 1;
    // A square whose first node sits left of the origin, for the polar angle at x < 0.
    buildMesh(doc, {{-3, 4, 0}, {1, 4, 0}, {1, 8, 0}, {-3, 8, 0}}, {{1, 2, 3, 4}});
    Element &element = *doc.elementList[0];
    element.setFEAMat(3, 25.0, 1.0);
    element.setSigX(10.0, 4.0, 3.0, 0);
    element.setSigZ(7.0, 0);
    element.setForceX(2.0, 1.0, 0);
    element.setEnergy(12.5);
    // u = 0.01 x + 0.02 y, v = 0.03 x + 0.04 y.
    for (NodalPoint &node : doc.nodeList) {
        const Point3 &p = node.pt();
        node.setDisplace(Vector3FromXY(0.01 * p.x + 0.02 * p.y, 0.03 * p.x + 0.04 * p.y));
        setNodeStress(node, 5.0, -1.0, 2.0, 0.5);
    }
    const double exx = 1.0, eyy = 4.0, gxy = 5.0;
    struct Case
    {
        int code;
        double angle;
        double expected;
    };
    const Case cases[] = {
        {1002, 0.0, 5.0},
        {1002, 30.0, c30 * c30 * 5.0 + s30 * s30 * -1.0 - 2.0 * c30 * s30 * 0.5},
        {1005, 30.0, 2.0},
        {1008, 0.0, 3.0},
        {1009, 0.0, exx},
        {1010, 0.0, eyy},
        {1011, 0.0, gxy},
        {1009, 30.0, c30 * c30 * exx + s30 * s30 * eyy - c30 * s30 * gxy},
        {1010, 30.0, s30 * s30 * exx + c30 * c30 * eyy + c30 * s30 * gxy},
        {1011, 30.0, (c30 * c30 - s30 * s30) * gxy + 2.0 * c30 * s30 * (exx - eyy)},
        {1012, 0.0, 0.0},
        {1013, 30.0, 3.0},
        {1014, 30.0, 2.0},
        {1015, 0.0, 10.0},
        {1015, 30.0, c30 * c30 * 10.0 + s30 * s30 * 4.0 - 2.0 * c30 * s30 * 3.0},
        {1016, 30.0, s30 * s30 * 10.0 + c30 * c30 * 4.0 + 2.0 * c30 * s30 * 3.0},
        {1017, 30.0, (c30 * c30 - s30 * s30) * 3.0 + c30 * s30 * 6.0},
        {1015, 90.0, 4.0},
        {1018, 30.0, 7.0},
        {1019, 30.0, c30 * 2.0 - s30 * 1.0},
        {1020, 30.0, s30 * 2.0 + c30 * 1.0},
        {1019, 90.0, -1.0},
        {1021, 0.0, 12.5},
        {1023, 30.0, -3.0},
        {1024, 30.0, 4.0},
        {1025, 0.0, 0.0},
        {1029, 0.0, 25.0},
        {1030, 0.0, 5.0},
        {1031, 0.0, kPi - std::asin(0.8)},
        {1027, 0.0, 0.0},
        {1001, 0.0, 0.0},
        {42, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(element.getNode_value_angle_source(0, c.code, c.angle, doc), c.expected, 1e-9)
            << c.code << " at " << c.angle;
    }
}

TEST(MeshContour, hoopStrainOnAndOffTheAxis)
{
    MaterialPointTestDocument doc;
    buildMesh(doc, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{1, 2, 3, 4}});
    // u = 0.01 x + 0.02: on the axis the hoop strain is du/dr, elsewhere u/r.
    for (NodalPoint &node : doc.nodeList)
        node.setDisplace(Vector3FromXY(0.01 * node.pt().x + 0.02, 0.0));
    const Element &element = *doc.elementList[0];
    doc.analysisType = 2;
    EXPECT_NEAR(element.getNode_value_angle_source(0, 1012, 30.0, doc), 1.0, 1e-9);
    EXPECT_NEAR(element.getNode_value_angle_source(1, 1012, 30.0, doc), 100.0 * (0.01 + 0.02 / 4.0), 1e-9);
    doc.analysisType = 1;
    EXPECT_EQ(element.getNode_value_angle_source(1, 1012, 0.0, doc), 0.0);
}

TEST(MeshContour, interfaceTractionsAreRotatedVectorsAndPlotAsStrips)
{
    MeshDefaults defaults(2, false);
    MaterialPointTestDocument doc;
    buildMesh(doc, {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {0, 0, 0}}, {{1, 2, 3, 4}}, 5);
    Element &element = *doc.elementList[0];
    element.setSigX(0.0, 0.0, 1.0, 0);
    element.setSigX(4.0, 0.0, 1.0, 1);
    const double c30 = std::cos(kPi / 6.0), s30 = 0.5;
    EXPECT_NEAR(element.getNode_value_angle_source(1, 1025, 30.0, doc), c30 * 4.0 - s30 * 1.0, 1e-12);
    EXPECT_NEAR(element.getNode_value_angle_source(1, 1026, 30.0, doc), s30 * 4.0 + c30 * 1.0, 1e-12);

    TestValueSource source;
    source.component = 1025;
    Element::PlotRange range = Element::loadPlotDataForElements(doc, source);
    EXPECT_DOUBLE_EQ(range.min, 0.0);
    EXPECT_DOUBLE_EQ(range.max, 4.0);
    ASSERT_EQ(element.subValues().size(), 2u);
    EXPECT_DOUBLE_EQ(element.subValues()[0], 1.0);
    EXPECT_DOUBLE_EQ(element.subValues()[1], 3.0);

    // Any other quantity: the interface is skipped, so a mesh of interfaces has the range 0 to 0
    // and draws no contours.
    source.component = 1002;
    range = Element::loadPlotDataForElements(doc, source);
    EXPECT_TRUE(range.valid);
    EXPECT_EQ(range.min, 0.0);
    EXPECT_EQ(range.max, 0.0);
    EXPECT_TRUE(element.subPaths().empty());
}

TEST(MeshContour, subElementsSampleTheirCellsAndKeepTheirPaths)
{
    MeshDefaults defaults(2, false);
    // Quadrilateral cells at (+-0.5, +-0.5), row by row; component 1023 is the node's x.
    MaterialPointTestDocument quad;
    buildMesh(quad, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{1, 2, 3, 4}});
    for (NodalPoint &node : quad.nodeList)
        node.setDisplace(Vector3FromXY(1.0, 0.0));
    TestValueSource source;
    source.component = 1023;
    Element::loadPlotDataForElements(quad, source);
    Element &element = *quad.elementList[0];
    EXPECT_EQ(element.subValues(), (std::vector<double>{1.0, 3.0, 1.0, 3.0}));
    const QPainterPath first = element.subPaths()[0];
    EXPECT_EQ(first.boundingRect(), QRectF(0, 0, 2, 2));
    // The same load again keeps the paths; the displaced choice rebuilds them there.
    Element::loadPlotDataForElements(quad, source);
    EXPECT_TRUE(element.subPaths()[0] == first);
    {
        MeshDefaults displaced(2, true);
        Element::loadPlotDataForElements(quad, source);
        EXPECT_EQ(element.subPaths()[0].boundingRect(), QRectF(1, 0, 2, 2));
        EXPECT_TRUE(quad.subDisplaced());
    }
    // A load on another thread reads no defaults: the options handed to it decide.
    Element::ContourOptions options;
    options.density = 3;
    options.displaced = true;
    Element::loadPlotDataForElements(quad, source, options);
    EXPECT_EQ(element.subPaths().size(), 9u);
    EXPECT_TRUE(quad.subDisplaced());

    // Triangles: three upright and one inverted, at area coordinates (0.125, 0.125),
    // (0.375, 0.375), (0.625, 0.125) and (0.125, 0.625). With node 1 at (8, 0) and the others
    // on the axis, x is 8 times the first area coordinate.
    MaterialPointTestDocument tri;
    buildMesh(tri, {{8, 0, 0}, {0, 8, 0}, {0, 0, 0}}, {{1, 2, 3}}, 1);
    Element::loadPlotDataForElements(tri, source);
    const std::vector<double> values = tri.elementList[0]->subValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 1.0, 1e-12);
    EXPECT_NEAR(values[1], 3.0, 1e-12);
    EXPECT_NEAR(values[2], 5.0, 1e-12);
    EXPECT_NEAR(values[3], 1.0, 1e-12);
}

TEST(MeshContour, rangeOfMaterialsNothingAndUserLimits)
{
    MeshDefaults defaults(2, false);
    MaterialPointTestDocument doc;
    twoByOne(doc);
    TestValueSource source;
    source.component = 1001;
    EXPECT_FALSE(Element::loadPlotDataForElements(doc, source).valid);
    EXPECT_FALSE(source.dataMin.has_value());
    EXPECT_EQ(source.spectrumCalls, 0);
    EXPECT_TRUE(doc.elementList[0]->subPaths().empty());

    source.component = 1008;
    Element::PlotRange range = Element::loadPlotDataForElements(doc, source);
    EXPECT_EQ(range.min, 0.5);
    EXPECT_EQ(range.max, 1.5);

    source.limits = std::make_pair(-2.0, 3.0);
    range = Element::loadPlotDataForElements(doc, source);
    EXPECT_EQ(source.dataMin, -2.0);
    EXPECT_EQ(source.dataMax, 3.0);
}

TEST(MeshContour, meshExpressions)
{
    MaterialPointTestDocument doc;
    twoByOne(doc);
    for (NodalPoint &node : doc.nodeList)
        setNodeStress(node, node.pt().x, 2.0 * node.pt().y, 0.0, 0.0);
    const Element &element = *doc.elementList[1];
    struct Case
    {
        const char *text;
        int local;
        double expected;
    };
    const Case cases[] = {
        {"#sxx + #syy", 2, 8.0 + 8.0},
        {"#sxx*#PI", 1, 8.0 * kPi},
        {"#x-#R", 2, 0.0},
        {"#sxx + #nothing", 0, MeshExpressionContext::FailedValue},
        {"#sxx +", 0, MeshExpressionContext::FailedValue},
    };
    for (const Case &c : cases) {
        MeshExpressionContext expression(QString::fromLatin1(c.text));
        // Results come back as "%.8g" texts.
        EXPECT_NEAR(element.getNode_value_angle_source(c.local, 1022, 0.0, doc, &expression), c.expected, 1e-6)
            << c.text;
    }
    // Every mesh variable at once: the code list holds them all.
    QStringList names;
    for (const MeshExpressionContext::Variable &v : MeshExpressionContext::variables())
        names << QString::fromLatin1(v.name);
    MeshExpressionContext all(names.join(u'+'));
    EXPECT_EQ(all.codes().size(), 39u);
    EXPECT_NE(element.getNode_value_angle_source(2, 1022, 0.0, doc, &all), MeshExpressionContext::FailedValue);

    // Through the loader, with the source's expression.
    TestValueSource source;
    source.component = 1022;
    source.expressionText = QStringLiteral("#sxx + #syy");
    MeshDefaults defaults(2, false);
    const Element::PlotRange range = Element::loadPlotDataForElements(doc, source);
    EXPECT_EQ(range.min, 0.0);
    EXPECT_EQ(range.max, 16.0);
}

TEST(MeshContour, particlesExtrapolateToNodesAndCancellingWeightsGiveNoValue)
{
    MeshDefaults defaults(2, false);
    MaterialPointTestDocument doc;
    doc.analysisType = 10;
    twoByOne(doc);
    doc.format = particleFormat(orderWith({}));
    const int rigid = doc.addMaterial(11);
    const int solid = doc.addMaterial(1);
    doc.points = MaterialPointList(5, doc.format);
    auto place = [&](qsizetype i, double x, double y, int inElem, int material) {
        MaterialPoint &p = doc.points[i];
        p.setPt(Point3FromXY(x, y));
        p.setThickness(1.0);
        p.setInElem(inElem);
        p.setMaterial(material);
    };
    // Inside the second element at its centre, and outside it at xi = 2: the weights of the
    // element's left nodes cancel, those of its right nodes do not.
    place(0, 6.0, 2.0, 1, solid);
    place(1, 10.0, 2.0, 1, solid);
    // Skipped: in the reservoir, rigid, and an element outside the mesh.
    place(2, 1.0, 1.0, 0, solid);
    place(3, 6.0, 2.0, 1, rigid);
    place(4, 6.0, 2.0, 7, solid);

    TestValueSource source;
    source.type = PlotMPMMesh2D;
    source.component = 32;
    const Element::PlotRange range = Element::loadPlotDataForElements(doc, source);
    // Nodes 1 and 4 keep 0 (no particle), nodes 3 and 6 get (6 * 0.25 + 10 * 0.75), nodes 2
    // and 5 get none and stay out of the range.
    EXPECT_EQ(range.min, 0.0);
    EXPECT_DOUBLE_EQ(range.max, 9.0);
    EXPECT_DOUBLE_EQ(doc.nodeList[2].plotValue(), 9.0);
    EXPECT_FALSE(doc.nodeList[1].hasPlotValue());
    EXPECT_FALSE(doc.nodeList[4].hasPlotValue());
    EXPECT_TRUE(doc.nodeList[0].hasPlotValue());
    EXPECT_EQ(doc.nodeList[0].plotValue(), 0.0);
    for (const auto &element : doc.elementList) {
        element->setColorsFrom(range.min, 1.0 / (range.max - range.min));
        for (size_t i = 0; i < element->subValues().size(); ++i) {
            EXPECT_TRUE(std::isfinite(element->subValues()[i]));
            EXPECT_FALSE(element->subColors()[i].isValid());
        }
        double value = 0.0;
        EXPECT_FALSE(element->getValue(value, element->subPaths()[0].boundingRect().center()));
    }
    // The natural coordinates are kept on the particles for the next load.
    double xi = 0.0, eta = 0.0;
    ASSERT_TRUE(doc.points[1].getXi(&xi, &eta));
    EXPECT_NEAR(xi, 2.0, 1e-9);
    EXPECT_NEAR(eta, 0.0, 1e-9);

    // The particle expression goes through the same extrapolation, with its own context.
    source.component = 35;
    source.expressionText = QStringLiteral("2 * #x");
    EXPECT_DOUBLE_EQ(Element::loadPlotDataForElements(doc, source).max, 18.0);
    // The material plot widens the range by a half on each side.
    source.component = 28;
    const Element::PlotRange materials = Element::loadPlotDataForElements(doc, source);
    EXPECT_EQ(materials.min, -0.5);
    EXPECT_EQ(materials.max, 2.5);
}

TEST(MeshContour, densityPreferenceOutsideItsRange)
{
    MaterialPointTestDocument doc;
    twoByOne(doc);
    TestValueSource source;
    source.component = 1023;
    struct Case
    {
        int density;
        size_t subElements;
    };
    // A density below 1 would divide the cells by zero; one above 100 would ask for more paths
    // than any mesh can hold.
    for (const Case &c : {Case{0, 1}, Case{-4, 1}, Case{3, 9}, Case{100000, 10000}}) {
        MeshDefaults defaults(c.density, false);
        Element::loadPlotDataForElements(doc, source);
        EXPECT_EQ(doc.elementList[0]->subPaths().size(), c.subElements) << c.density;
    }
}
