// The boundary-condition glyphs as the results reader builds them: where each kind of glyph
// sits and which way it points, and the conditions for which none is built.
#include "ElementFixtures.h"

#include "mesh/ElementStressBC.h"
#include "mesh/MatPtLoad.h"
#include "mesh/NodalLoadBC.h"
#include "mesh/NodalVelDispBC.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A 10 by 10 mesh: glyphs are 0.03 of its side times their own scale.
const QRectF kBounds(0.0, 0.0, 10.0, 10.0);

// The boundary conditions name these points by position counted from 1, so number 2 is the second
// point given.
NodeList nodesAt(std::initializer_list<Point3> points)
{
    return ElementFixtures::nodesAt(std::vector<Point3>(points));
}

/// Element `i` of a path as a point.
QPointF at(const QPainterPath &path, int i)
{
    const QPainterPath::Element e = path.elementAt(i);
    return QPointF(e.x, e.y);
}

void expectNear(QPointF actual, QPointF expected, const std::string &what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
}

int sign(double v)
{
    // The dead band keeps rounding in a box's centre from counting as a direction: an offset of
    // 1e-12 gives 0.
    return v > 1e-9 ? 1 : (v < -1e-9 ? -1 : 0);
}

} // namespace

TEST(BoundaryCondition, ArrowAndDefaults)
{
    EXPECT_FLOAT_EQ(BoundaryCondition::bcSize(), 0.03f);
    // makeArrow changes this argument: it goes in as the factor 0.5 and comes out as the arrow's
    // length 0.3, which scales the expected points.
    float scale = 0.5f;
    const QPainterPath arrow = BoundaryCondition::makeArrow(QRectF(0, 0, 4, -20), scale);
    // The larger side counts, whatever its sign: 0.03 × 20 × 0.5.
    EXPECT_FLOAT_EQ(scale, 0.3f);
    ASSERT_EQ(arrow.elementCount(), 6);
    const double a = double(scale);
    // The path is start, tip, barb, notch, barb, tip. For a length of 0.3 the barbs are at (0.24,
    // ±0.0375) and the notch at (0.25, 0). The later tests read elements 0 and 1 as start and tip.
    const QPointF expected[] = {{0, 0}, {a, 0}, {a - a / 5, 0.125 * a}, {a - a / 6, 0}, {a - a / 5, -0.125 * a}, {a, 0}};
    for (int i = 0; i < 6; ++i)
        expectNear(at(arrow, i), expected[i], "arrow point " + std::to_string(i));

    NodalVelDispBC skewed(3, 0);
    EXPECT_EQ(skewed.nodeNum(), 2);
    EXPECT_EQ(skewed.dir(), NodalVelDispBC::Skewed);
    EXPECT_EQ(skewed.style(), 1);
    EXPECT_FALSE(skewed.BCPath());
    EXPECT_FALSE(skewed.bcOnPoints());
    EXPECT_TRUE(MatPtLoad(1, 1).bcOnPoints());
    EXPECT_FLOAT_EQ(skewed.bcLineWidth(), 1.5f);
    EXPECT_FLOAT_EQ(MatPtLoad(1, 1).bcLineWidth(), 4.0f);

    skewed.setDispFxn(QStringLiteral("#t*2"));
    ASSERT_TRUE(skewed.dispFxn());
    EXPECT_EQ(skewed.dispFxn()->string(), "#t*2");
    skewed.setDispFxn(QString());
    EXPECT_FALSE(skewed.dispFxn());
}

TEST(BoundaryCondition, NodalGlyphsPointOutOfTheMesh)
{
    struct Case
    {
        const char *name;
        double x, y;
        int dir;
        int side;
        int style;
        double ftime;
        int dx, dy; // where the glyph lies from its node
    };
    // With side 0 the node's place decides: x = 1 is left of the centre at 5, x = 9 right of it,
    // and a side of -1 or 1 overrides this. Temperature and concentration take the nearest edge:
    // (9.9, 4) is 0.1 from the right and 4 from the bottom, so right. In the skewed case the
    // unturned glyph hangs down as (0, -1); -90 turns it to (-1, 0) and -30 more to about (-0.87,
    // 0.5), hence -1 and 1.
    const Case cases[] = {
        {"roller on the left half points left", 1, 5, 1, 0, 1, 0, -1, 0},
        {"roller on the right half points right", 9, 5, 1, 0, 1, 0, 1, 0},
        {"side -1 points left on the right half too", 9, 5, 1, -1, 1, 0, -1, 0},
        {"side 1 points right", 1, 5, 1, 1, 1, 0, 1, 0},
        {"y roller above the centre points up", 5, 9, 2, 0, 1, 0, 0, 1},
        {"y roller below the centre points down", 5, 1, 2, 0, 1, 0, 0, -1},
        {"y roller side 1 points up", 5, 1, 2, 1, 1, 0, 0, 1},
        {"temperature nearest the top points up", 5, 9.5, NodalVelDispBC::Temperature, 0, 1, 0, 0, 1},
        {"temperature nearest the right points right", 9.9, 4, NodalVelDispBC::Temperature, 0, 1, 0, 1, 0},
        {"concentration nearest the left points left", 0.2, 5, NodalVelDispBC::Concentration, 0, 1, 0, -1, 0},
        {"concentration nearest the bottom points down", 5, 0.1, NodalVelDispBC::Concentration, 0, 1, 0, 0, -1},
        // An FEA displacement skewed by 30 degrees: turned -90 to the left, then by -30 more.
        {"skewed FEA roller", 1, 5, 1, 0, 6, 30, -1, 1},
        {"direction 3 draws no turn", 5, 5, 3, 0, 1, 0, 0, -1},
    };
    for (const Case &c : cases) {
        const NodeList nodes = nodesAt({{0, 0, 0}, {c.x, c.y, 0}});
        NodalVelDispBC bc(2, c.dir);
        bc.setSide(c.side);
        bc.setStyle(c.style, 0.0, c.ftime);
        bc.makePath(nodes, kBounds);
        ASSERT_TRUE(bc.BCPath()) << c.name;
        EXPECT_EQ(bc.nodePos().x, c.x) << c.name;
        const QRectF box = bc.BCPath()->boundingRect();
        EXPECT_EQ(sign(box.center().x() - c.x), c.dx) << c.name;
        EXPECT_EQ(sign(box.center().y() - c.y), c.dy) << c.name;
        // Every glyph touches its node.
        EXPECT_TRUE(box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(QPointF(c.x, c.y))) << c.name;
    }

    // A roller is as long as 6/7 of the glyph size, wheels included below it.
    const NodeList nodes = nodesAt({{1, 5, 0}});
    NodalVelDispBC roller(1, 1);
    roller.makePath(nodes, kBounds);
    // s is about 0.257 and the wheels add a sixth, 0.043, which makes 0.3 in all. The roller is
    // turned on its side here, so its length with the wheels is the width of the box.
    const double s = double(float(0.03 * 10.0 * 6.0 / 7.0));
    EXPECT_NEAR(roller.BCPath()->boundingRect().width(), s + s / 6.0, 1e-6);
}

TEST(BoundaryCondition, NoGlyphWithoutANodeOrForARotation)
{
    const NodeList nodes = nodesAt({{1, 1, 0}, {2, 2, 0}});
    // Two nodes make 1 and 2 the valid numbers; these lie just outside on both sides and well
    // below.
    for (int node : {0, 3, -5}) {
        NodalVelDispBC displacement(node, 1);
        displacement.makePath(nodes, kBounds);
        EXPECT_FALSE(displacement.BCPath()) << node;
        NodalLoadBC load(node, 1);
        load.makePath(nodes, kBounds);
        EXPECT_FALSE(load.BCPath()) << node;
    }
    // Direction 3 with style 1 does get a glyph in the test above; with style 7 it is a rotation
    // and gets none, though its node exists.
    NodalVelDispBC rotation(1, 3);
    rotation.setStyle(7, 30.0, 0.0);
    rotation.makePath(nodes, kBounds);
    EXPECT_FALSE(rotation.BCPath());

    // A rotation turns the plain displacements and loads of its own node only.
    NodalVelDispBC sameNode(1, 1), otherNode(2, 1);
    NodalLoadBC load(1, 2);
    // This particle has the same number as the rotation's node, but particle and node numbers are
    // unrelated, so it must not be turned.
    MatPtLoad particle(1, 1);
    EXPECT_TRUE(rotation.rotates(sameNode));
    EXPECT_TRUE(rotation.rotates(load));
    EXPECT_FALSE(rotation.rotates(otherNode));
    EXPECT_FALSE(rotation.rotates(particle));
    EXPECT_FALSE(sameNode.rotates(rotation));
}

TEST(BoundaryCondition, ParticleLoadsEndOrStartAtTheParticle)
{
    // makePath gets no particle position, so these glyphs are built about the origin, and start
    // and tip are relative to the particle. The length is 0.03 × 10 × 0.6 = 0.18.
    const double a = double(float(0.03 * 10.0 * 0.6));
    struct Case
    {
        const char *name;
        int dir;
        int face;
        double value;
        QPointF start, tip;
    };
    // Faces 1 to 4 are bottom, right, top and left. On a face, an arrow pointing into the particle
    // ends at it and one pointing away starts there; without a face it starts there whatever its
    // sign. Positive shear on the top face runs to -x, counter-clockwise round the particle.
    const Case cases[] = {
        {"x force without a face starts at the particle", 1, MatPtLoad::NoFace, 2.0, {0, 0}, {a, 0}},
        {"negative x without a face", 1, MatPtLoad::NoFace, -2.0, {0, 0}, {-a, 0}},
        {"negative x on the right face ends at the particle", 1, 2, -2.0, {a, 0}, {0, 0}},
        {"positive x on the left face ends at the particle", 1, 4, 2.0, {-a, 0}, {0, 0}},
        {"positive y on the bottom face ends at the particle", 2, 1, 1.0, {0, -a}, {0, 0}},
        {"negative y on the top face ends at the particle", 2, 3, -1.0, {0, a}, {0, 0}},
        {"positive y on the top face starts there", 2, 3, 1.0, {0, 0}, {0, a}},
        {"normal traction on the top face", 11, 3, 1.0, {0, 0}, {0, a}},
        {"negative normal traction on the top face", 11, 3, -1.0, {0, a}, {0, 0}},
        {"shear traction on the top face", 12, 3, 1.0, {0, 0}, {-a, 0}},
    };
    for (const Case &c : cases) {
        MatPtLoad load(4, c.dir);
        EXPECT_EQ(load.particleNum(), 3) << c.name;
        load.setFace(c.face);
        load.setStyle(1, c.value, 0.0);
        load.makePath(kBounds);
        ASSERT_TRUE(load.BCPath()) << c.name;
        expectNear(at(*load.BCPath(), 0), c.start, c.name);
        expectNear(at(*load.BCPath(), 1), c.tip, c.name);
    }

    // Fluxes take the flux direction and are zigzags across the face.
    MatPtLoad flux(1, 2);
    flux.setFace(1);
    // Setting the flux type replaces the direction 2 given to the constructor, so it has to come
    // before makePath.
    flux.setBCType(MatPtLoad::HeatFlux);
    EXPECT_EQ(flux.dir(), MatPtLoad::FluxDirection);
    EXPECT_EQ(flux.color(), NodalVelDispBC::tempColor());
    flux.makePath(kBounds);
    ASSERT_TRUE(flux.BCPath());
    EXPECT_EQ(flux.BCPath()->elementCount(), 6);
    // s is 0.18, so the zigzag ends at (0.03, -0.18), a full length below the particle and a sixth
    // of it to the side.
    const double s = 0.6 * double(0.03f) * 10.0;
    expectNear(at(*flux.BCPath(), 5), {s / 6.0, -s}, "flux on the bottom face runs down");
}

TEST(BoundaryCondition, NodalLoadArrowsLieOutsideTheMesh)
{
    const double a = double(float(0.03 * 10.0));
    struct Case
    {
        const char *name;
        double x, y;
        int dir;
        double value;
        double skew;
        QPointF start, tip;
    };
    // An arrow pointing out of the mesh starts at its node, one pointing in ends there. With a =
    // 0.3, a value of 5 in direction 1 gives (-0.3, 5) to (0, 5) on the left side but (10, 5) to
    // (10.3, 5) on the right.
    const Case cases[] = {
        {"push on the left side ends at the node", 0, 5, 1, 5.0, 0, {-a, 5}, {0, 5}},
        {"pull on the right side starts at the node", 10, 5, 1, 5.0, 0, {10, 5}, {10 + a, 5}},
        {"push on the right side ends at the node", 10, 5, 1, -5.0, 0, {10 + a, 5}, {10, 5}},
        {"upward pull on the top starts at the node", 5, 10, 2, 5.0, 0, {5, 10}, {5, 10 + a}},
        {"upward push on the bottom ends at the node", 5, 0, 2, 5.0, 0, {5, -a}, {5, 0}},
        // A half-turn skew reverses the test: the arrow ends at the node, turned.
        {"skewed by 180 on the right side", 10, 5, 1, 5.0, 180, {10 + a, 5}, {10, 5}},
    };
    for (const Case &c : cases) {
        const NodeList nodes = nodesAt({{c.x, c.y, 0}});
        NodalLoadBC load(1, c.dir);
        load.setStyle(8, c.value, c.skew);
        load.makePath(nodes, kBounds);
        ASSERT_TRUE(load.BCPath()) << c.name;
        expectNear(at(*load.BCPath(), 0), c.start, c.name);
        expectNear(at(*load.BCPath(), 1), c.tip, c.name);
    }
}

TEST(BoundaryCondition, ElementEdgeStressArrows)
{
    // A 2 by 2 square; face 1 is its bottom edge, whose outward normal points down.
    const NodeList nodes = nodesAt({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    ElementList elements;
    elements.push_back(ElementFixtures::elementOn(2));
    const QRectF bounds(0, 0, 2, 2);
    const double a = double(float(0.03 * 2.0 * 0.8));
    struct Case
    {
        const char *name;
        int dir;
        double start, mid, end;
        QPointF from1, tip1, from2, tip2;
    };
    // The arrows sit at the middles of the edge's halves, x = 0.5 and 1.5. With a = 0.048 a normal
    // arrow spans 0.0048 to 0.0528 below the edge, its tip at the far end for tension. Shear
    // arrows are centred on those x values, 0.024 below, from 0.476 to 0.524 for the first.
    const Case cases[] = {
        {"tension pulls away from the edge", ElementStressBC::Normal, 1, 1, 1,
         {0.5, -0.1 * a}, {0.5, -1.1 * a}, {1.5, -0.1 * a}, {1.5, -1.1 * a}},
        {"compression pushes on the edge", ElementStressBC::Normal, -1, -1, -1,
         {0.5, -1.1 * a}, {0.5, -0.1 * a}, {1.5, -1.1 * a}, {1.5, -0.1 * a}},
        // Each half takes the mean of its two ends: +1 on the first half, -1 on the second.
        {"mixed along the edge", ElementStressBC::Normal, 3, -1, -1,
         {0.5, -0.1 * a}, {0.5, -1.1 * a}, {1.5, -1.1 * a}, {1.5, -0.1 * a}},
        {"positive shear runs along the edge", ElementStressBC::Shear, 1, 1, 1,
         {0.5 - 0.5 * a, -0.5 * a}, {0.5 + 0.5 * a, -0.5 * a}, {1.5 - 0.5 * a, -0.5 * a}, {1.5 + 0.5 * a, -0.5 * a}},
    };
    for (const Case &c : cases) {
        ElementStressBC bc(1, 1, c.dir);
        EXPECT_EQ(bc.elemNum(), 0) << c.name;
        EXPECT_EQ(bc.faceNum(), 0) << c.name;
        // The stress at the start of the edge goes in through setStyle, those at the middle and
        // end through setMidStress, so both calls come before makePath.
        bc.setStyle(9, c.start, 0.0);
        bc.setMidStress(c.mid, c.end);
        bc.makePath(elements, nodes, bounds);
        ASSERT_TRUE(bc.BCPath() && bc.altBCPath()) << c.name;
        expectNear(at(*bc.BCPath(), 0), c.from1, c.name);
        expectNear(at(*bc.BCPath(), 1), c.tip1, c.name);
        expectNear(at(*bc.altBCPath(), 0), c.from2, c.name);
        expectNear(at(*bc.altBCPath(), 1), c.tip2, c.name);
    }

    for (const auto &[element, face] : {std::pair{2, 1}, std::pair{0, 1}, std::pair{1, 5}, std::pair{1, 0}}) {
        ElementStressBC bc(element, face, ElementStressBC::Normal);
        bc.makePath(elements, nodes, bounds);
        EXPECT_FALSE(bc.BCPath()) << element << " " << face;
        EXPECT_FALSE(bc.altBCPath()) << element << " " << face;
    }
}
