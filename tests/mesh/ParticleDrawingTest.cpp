// Particle drawing: the outline cached per step, its scaling, filling and numbers, the vector
// glyphs, visibility and colours.
#include "mesh/MaterialPoint.h"

#include "MaterialPointTestDocument.h"
#include "TestDrawingContext.h"
#include "mesh/SpectrumColor.h"

#include <gtest/gtest.h>

namespace {

// These bits are OR-ed into mpmOptions. Without the square bit the outline is an oval, with it a
// rectangle, and adding the deformed bit turns it into a quadrilateral unless the elongation limit
// is 0.
constexpr quint32 kDraw = ParticleShapeOptions::DrawParticles;
constexpr quint32 kSquare = ParticleShapeOptions::SquareShape;
constexpr quint32 kDeformed = ParticleShapeOptions::DeformedShape;

/// A particle numbered 1 at (5, 5) with half sizes (0.5, 0.25) and strains in percent.
struct OneParticle
{
    OneParticle()
        : format(particleFormat(kAllArrays))
        , point(1, format)
    {
        // One list per particle, starting with its half sizes: undeformed, the outline spans 4.5
        // to 5.5 in x and 4.75 to 5.25 in y.
        doc.dims = {{0.5, 0.25, 1.0}};
        point.setPt(Point3FromXY(5.0, 5.0));
        point.setThickness(1.0);
    }
    void setStrain(double xx, double yy, double xy)
    {
        // The order is xx, yy, zz, xy, and the 3 passed below is the index of the last entry.
        const double e[4] = {xx, yy, 0.0, xy};
        point.setStrain(e, 3, 1.0);
    }
    // Leaves the outline cached in the particle as well as returning it, so tests also call this
    // just to prepare for drawing, clipping or visibility checks.
    ParticleOutline outline(quint32 bits, float elongation)
    {
        ParticleShapeOptions options;
        options.mpmOptions = bits;
        options.maxElongation = elongation;
        point.setBaseParticlePath(options, doc);
        return point.baseParticlePath();
    }
    MaterialPointTestDocument doc;
    // Must stay above point: members are initialised in declaration order, and the particle is
    // constructed from this format.
    ArchiveFormat format;
    MaterialPoint point;
};

} // namespace

TEST(ParticleDrawing, outlinesOfEachShape)
{
    // F is the identity plus the strain (shear halved): (xx, yy, xy) in percent.
    struct Case
    {
        quint32 bits;
        // In the deformed cases 0 switches deformation off, 0.5 applies the gradient without a
        // bound, and 2 limits its entries to 2.
        float elongation;
        double strain[3];
        ParticleOutline::Shape shape;
        /// Corner 0: the lower left of ovals and rectangles, p + ex + ey of quadrilaterals.
        double x0, y0;
    };
    // The first three cases ignore the strain. In the fourth the corner is 5 + 1.5 = 6.5 by 5 +
    // 0.25 = 5.25; bounding F00 to 2 shortens ex to 1 and moves it to 6.0. In the last, the factor
    // is sqrt(0.4 / 1.6) = 0.5, which restores the original area, and the corner is 5 + 0.5 + 0.25
    // = 5.75 by 5 + 0.5 + 0.15 = 5.65.
    const Case cases[] = {
        {kDraw, 0.5f, {200, 0, 0}, ParticleOutline::Oval, 4.5, 4.75},
        {kDraw | kSquare, 0.5f, {200, 0, 0}, ParticleOutline::Rectangle, 4.5, 4.75},
        {kDraw | kSquare | kDeformed, 0.0f, {200, 0, 0}, ParticleOutline::Rectangle, 4.5, 4.75},
        // Below 1 the gradient is not bounded: ex = (3 * 0.5, 0).
        {kDraw | kSquare | kDeformed, 0.5f, {200, 0, 0}, ParticleOutline::Quadrilateral, 6.5, 5.25},
        // F00 = 3 bounded to 2; the area shrank, so nothing more.
        {kDraw | kSquare | kDeformed, 2.0f, {200, 0, 0}, ParticleOutline::Quadrilateral, 6.0, 5.25},
        // F = (3, 2; 2, 1.2): bounding to (2, 2; 2, 1.2) would grow |det| from 0.4 to 1.6, so the
        // bounded block is halved: ex = (0.5, 0.5), ey = (0.25, 0.15).
        {kDraw | kSquare | kDeformed, 2.0f, {200, 20, 400}, ParticleOutline::Quadrilateral, 5.75, 5.65},
    };
    for (const Case &c : cases) {
        // A new particle for each case, so no outline cached by an earlier one can be picked up.
        OneParticle p;
        p.setStrain(c.strain[0], c.strain[1], c.strain[2]);
        const ParticleOutline o = p.outline(c.bits, c.elongation);
        EXPECT_EQ(o.shape, c.shape) << c.bits << " " << c.elongation;
        EXPECT_NEAR(o.x[0], c.x0, 1e-6) << c.bits << " " << c.elongation;
        EXPECT_NEAR(o.y[0], c.y0, 1e-6) << c.bits << " " << c.elongation;
    }
}

TEST(ParticleDrawing, theCachedOutlineIsScaledAboutTheParticle)
{
    OneParticle p;
    // With neither a cached outline nor options there is nothing to build from, and the path is
    // empty.
    EXPECT_TRUE(p.point.particlePath().isEmpty());
    p.outline(kDraw | kSquare, 0.5f);
    EXPECT_EQ(p.point.particlePath(100).boundingRect(), QRectF(4.5, 4.75, 1.0, 0.5));
    // At 50 percent both half sizes halve while the centre stays put: the left edge is 5 - 0.25 =
    // 4.75.
    EXPECT_EQ(p.point.particlePath(50).boundingRect(), QRectF(4.75, 4.875, 0.5, 0.25));
    // Without a cached outline one is built from the options given.
    OneParticle fresh;
    ParticleShapeOptions options;
    options.mpmOptions = kDraw;
    EXPECT_EQ(fresh.point.particlePath(100, &options, &fresh.doc).boundingRect(), QRectF(4.5, 4.75, 1.0, 0.5));

    TestDrawingContext context;
    context.diameterPercent = 50;
    QPainterPath clip;
    // The clip takes its scale from the context's diameterPercent, so it matches the 50 percent
    // path above.
    p.point.addToClip(clip, context);
    EXPECT_EQ(clip.boundingRect(), QRectF(4.75, 4.875, 0.5, 0.25));
}

TEST(ParticleDrawing, strokeFillsInTheParticleColourAndNumbersIt)
{
    OneParticle p;
    p.doc.dims = {{2.0, 2.0, 1.0}};
    // The sizes have to be changed before this call, because the outline is computed here and only
    // reused by stroke.
    p.outline(kDraw, 0.5f);
    p.point.setColor(QColor(10, 200, 30));
    {
        TestDrawingContext context;
        // The cached outline alone paints nothing; the draw bit must be set in the context too.
        context.mpmBits = 0;
        p.point.stroke(context);
        EXPECT_EQ(context.paintedPixels(), 0);
    }
    TestDrawingContext context;
    context.mpmBits = kDraw | ParticleShapeOptions::ParticleNumbers;
    p.point.stroke(context);
    EXPECT_EQ(context.colorAt(5.0, 5.0), QColor(10, 200, 30));
    EXPECT_EQ(context.colorAt(5.0, 6.8), QColor(10, 200, 30));
    // This point is 1.8 * sqrt(2), about 2.55, from the centre: outside the circle of radius 2 but
    // inside its bounding square, so a filled rectangle would fail here.
    EXPECT_EQ(context.colorAt(6.8, 6.8), QColor(Qt::white));
    ASSERT_EQ(context.labels.size(), 1u);
    EXPECT_EQ(context.labels[0].text, QStringLiteral("1"));
    EXPECT_EQ(context.labels[0].options, 5);
    EXPECT_EQ(context.labels[0].x, 5.0);
}

TEST(ParticleDrawing, vectorGlyphs)
{
    // Each call uses a new particle and context, so the pixel counts can be compared directly. No
    // outline is cached first: the glyph does not need one.
    auto drawn = [](double vx, double dataMax, int component = 83) {
        OneParticle p;
        p.point.setVelocity(Vector3FromXY(vx, 0.0));
        p.point.setColor(Qt::black);
        TestDrawingContext context;
        context.radiiValue = Point3FromXYZ(4.0, 4.0, 4.0);
        p.point.strokeVector(context, component, dataMax, p.doc);
        return context.paintedPixels();
    };
    const int right = drawn(2.0, 2.0);
    EXPECT_GT(right, 0);
    // The sign only turns the arrow round, so the painted amount stays the same.
    EXPECT_EQ(drawn(-2.0, 2.0), right);
    EXPECT_EQ(drawn(0.0, 2.0), 0);
    // A zero or undefined data maximum would scale the glyph without bound.
    EXPECT_EQ(drawn(2.0, 0.0), 0);
    EXPECT_EQ(drawn(2.0, std::nan("")), 0);
    // A component that is not a vector draws nothing, even with a valid maximum.
    EXPECT_EQ(drawn(2.0, 2.0, 42), 0);
}

TEST(ParticleDrawing, visibilityAndColours)
{
    OneParticle p;
    // Visibility is judged by the cached outline, so a particle without one counts as not visible
    // even though its centre lies inside.
    EXPECT_FALSE(p.point.isVisibleInRect(QRectF(0, 0, 10, 10), p.doc));
    p.outline(kDraw, 0.5f);
    EXPECT_TRUE(p.point.isVisibleInRect(QRectF(0, 0, 10, 10), p.doc));
    // The outline ends at x = 5.5: a rectangle starting at 5.4 still overlaps it, one starting at
    // 5.6 does not.
    EXPECT_TRUE(p.point.isVisibleInRect(QRectF(5.4, 0, 10, 10), p.doc));
    EXPECT_FALSE(p.point.isVisibleInRect(QRectF(5.6, 0, 10, 10), p.doc));
    p.doc.hidden = {0};
    EXPECT_FALSE(p.point.isVisibleInRect(QRectF(0, 0, 10, 10), p.doc));

    // This material gets no colour of its own, which selects the fallback to the spectrum below.
    const int plain = p.doc.addMaterial(1);
    const int coloured = p.doc.addMaterial(1);
    MaterialColor c;
    c.red = 1.0;
    c.green = 0.5;
    p.doc.materials[size_t(coloured)]->setColor(c);
    p.point.setPlotValue(3.0);
    p.point.setMaterial(coloured);
    p.point.setMaterialColorFrom(1.0, 0.25, p.doc);
    // The material's own colour wins, and the plot value of 3 has no influence.
    EXPECT_EQ(p.point.color(), QColor::fromRgbF(1.0f, 0.5f, 0.0f));
    p.point.setMaterial(plain);
    p.point.setMaterialColorFrom(1.0, 0.25, p.doc);
    // The spectrum position is (plot value - minimum) * scale = (3 - 1) * 0.25 = 0.5.
    EXPECT_EQ(p.point.color(), SpectrumColor(0.5));
}
