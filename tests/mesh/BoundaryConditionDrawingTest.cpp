// Drawing the boundary-condition glyphs: when each is drawn, where it is placed for the draw,
// and that the stored glyph stays as it was built.
#include "ElementFixtures.h"
#include "MaterialPointTestDocument.h"
#include "TestDrawingContext.h"

#include "mesh/ElementStressBC.h"
#include "mesh/MatPtLoad.h"
#include "mesh/NodalLoadBC.h"
#include "mesh/NodalVelDispBC.h"

#include <gtest/gtest.h>

namespace {

/// Glyphs on a mesh of side 100 are 3 units long (1.8 for particle loads).
const QRectF kBounds(0.0, 0.0, 100.0, 100.0);

class MeshColour
{
public:
    MeshColour()
        : m_old(Element::color())
    {
        Element::setColor(Qt::black);
    }
    ~MeshColour() { Element::setColor(m_old); }

private:
    QColor m_old;
};

} // namespace

TEST(BoundaryConditionDrawing, glyphsShowFromTheirStartTime)
{
    MeshColour colour;
    const NodeList nodes = ElementFixtures::nodesAt({{5, 5, 0}});
    struct Case
    {
        int style;
        double time;
        bool drawn;
    };
    const Case cases[] = {
        {5, 0.5, false}, {5, 1.0, true}, {5, 2.0, true}, {1, 0.5, false}, {2, 0.5, false}, {3, 0.5, true}, {4, 0.0, true},
    };
    for (const Case &c : cases) {
        NodalLoadBC load(1, 1);
        load.setStyle(c.style, 2.0, 1.0);
        load.makePath(nodes, kBounds);
        const QPainterPath built = *load.BCPath();
        TestDrawingContext context;
        load.stroke(context, nullptr, c.time);
        EXPECT_EQ(context.paintedPixels() > 0, c.drawn) << c.style << " at " << c.time;
        EXPECT_TRUE(*load.BCPath() == built);
    }
    // Mesh glyphs are drawn with the mesh, not with the particles.
    NodalLoadBC load(1, 1);
    load.makePath(nodes, kBounds);
    MaterialPointList points;
    TestDrawingContext context;
    load.stroke(context, &points, 0.0);
    EXPECT_EQ(context.paintedPixels(), 0);
}

TEST(BoundaryConditionDrawing, particleLoadsArePlacedAtTheirParticle)
{
    MeshColour colour;
    MaterialPointTestDocument doc;
    doc.dims = {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}};
    MaterialPointList points(2, particleFormat(orderWith({})));
    points[1].setPt(Point3FromXY(5.0, 5.0));

    MatPtLoad force(2, 1);
    force.setStyle(1, 3.0, 0.0);
    force.makePath(kBounds);
    {
        // Drawn only with the particles, and only for a particle of the step.
        TestDrawingContext context;
        force.stroke(context, nullptr, 0.0, &doc);
        MatPtLoad beyond(3, 1);
        beyond.makePath(kBounds);
        beyond.stroke(context, &points, 0.0, &doc);
        EXPECT_EQ(context.paintedPixels(), 0);
    }
    TestDrawingContext context;
    force.stroke(context, &points, 0.0, &doc);
    // Without a face the arrow starts at the particle and points along +x.
    EXPECT_EQ(context.colorAt(6.0, 5.0), QColor(Qt::black));
    EXPECT_EQ(context.colorAt(4.0, 5.0), QColor(Qt::white));

    // On face 2 the arrow starts at the particle's right side, half size times the diameter.
    MatPtLoad traction(2, 1);
    traction.setStyle(1, 3.0, 0.0);
    traction.setFace(2);
    traction.makePath(kBounds);
    QPointF offset;
    context.diameterPercent = 200;
    ASSERT_TRUE(traction.movePath(offset, &points, 0.0, context, &doc));
    EXPECT_EQ(offset, QPointF(6.0, 5.0));
}

TEST(BoundaryConditionDrawing, displacementFunctionsMoveRigidSurfaceGlyphs)
{
    const NodeList nodes = ElementFixtures::nodesAt({{5, 5, 0}});
    MaterialPointTestDocument doc;
    TestDrawingContext context;
    struct Case
    {
        int dir;
        int side;
        const char *function;
        QPointF offset;
    };
    const Case cases[] = {
        {1, 1, "#t*2", {2.0, 0.0}},
        {2, -1, "#t+#x", {0.0, 6.0}},
        // No rigid surface, a failing function, or a text result: the glyph stays.
        {1, 0, "#t*2", {0.0, 0.0}},
        {1, 1, "#t+", {0.0, 0.0}},
        {1, 1, "\"up\"", {0.0, 0.0}},
    };
    for (const Case &c : cases) {
        NodalVelDispBC roller(1, c.dir);
        roller.setSide(c.side);
        roller.setDispFxn(QString::fromLatin1(c.function));
        roller.makePath(nodes, kBounds);
        QPointF offset(9, 9);
        EXPECT_TRUE(roller.movePath(offset, nullptr, 1.0, context, &doc));
        EXPECT_EQ(offset, c.offset) << c.function;
    }
}

TEST(BoundaryConditionDrawing, edgeStressesNeedBothArrows)
{
    MeshColour colour;
    const NodeList nodes = ElementFixtures::nodesAt({{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}});
    ElementList elements;
    elements.push_back(ElementFixtures::elementOn(2));
    ElementStressBC stress(1, 1, ElementStressBC::Normal);
    stress.setStyle(1, 5.0, 99.0);
    stress.setMidStress(5.0, 5.0);
    TestDrawingContext context;
    stress.stroke(context, nullptr, 0.0);
    EXPECT_EQ(context.paintedPixels(), 0);
    stress.makePath(elements, nodes, kBounds);
    // No start-time test for edge stresses.
    stress.stroke(context, nullptr, 0.0);
    EXPECT_GT(context.paintedPixels(), 0);
}
