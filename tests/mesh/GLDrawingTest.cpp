// The OpenGL halves of particle and glyph drawing, rendered into an offscreen framebuffer where
// the machine gives an OpenGL context (under the virtual display of the test run); skipped where
// it does not.
#include "MaterialPointTestDocument.h"
#include "mesh/MaterialPoint.h"
#include "mesh/MatPtLoad.h"
#include "mesh/NodalVelDispBC.h"
#include "TestGLCanvas.h"

#include <gtest/gtest.h>

TEST(GLDrawing, particlesAndTheirVectors)
{
    GLCanvas canvas;
    if (!canvas.open())
        GTEST_SKIP() << "no OpenGL context here";
    MaterialPointTestDocument doc;
    doc.dims = {{1.0, 1.0, 1.0}};
    MaterialPoint p(1, particleFormat(kAllArrays));
    p.setPt(Point3FromXY(3.0, 3.0));
    p.setColor(QColor(0, 0, 255));
    p.glStroke(canvas, doc);
    EXPECT_EQ(canvas.colorAt(3.0, 3.0), QColor(0, 0, 255));
    EXPECT_EQ(canvas.colorAt(4.5, 3.0), QColor(Qt::white));

    // A deformed cube, stretched along x: F00 = 2.
    canvas.mpmBits = ParticleShapeOptions::DrawParticles | ParticleShapeOptions::SquareShape |
                     ParticleShapeOptions::DeformedShape;
    MaterialPoint q(1, particleFormat(kAllArrays));
    const double e[4] = {100.0, 0.0, 0.0, 0.0};
    q.setStrain(e, 3, 1.0);
    q.setPt(Point3FromXY(7.0, 7.0));
    q.setColor(QColor(255, 0, 0));
    ParticleShapeOptions options;
    options.mpmOptions = canvas.mpmBits;
    options.maxElongation = 0.5f;
    q.glStroke(canvas, doc, &options);
    EXPECT_EQ(canvas.colorAt(8.7, 7.0), QColor(255, 0, 0));
    EXPECT_EQ(canvas.colorAt(7.0, 8.5), QColor(Qt::white));

    // A velocity glyph is a line through the particle; none for a zero vector or data maximum.
    MaterialPoint v(1, particleFormat(kAllArrays));
    v.setPt(Point3FromXY(5.05, 8.05));
    v.setColor(QColor(0, 128, 0));
    v.setVelocity(Vector3FromXY(2.0, 0.0));
    v.glStrokeVector(canvas, 83, 0.0, doc);
    EXPECT_EQ(canvas.colorAt(5.3, 8.05), QColor(Qt::white));
    v.glStrokeVector(canvas, 83, 2.0, doc);
    EXPECT_EQ(canvas.colorAt(5.3, 8.05), QColor(0, 128, 0));
}

TEST(GLDrawing, temperatureMarksSitOutsideTheNearestFace)
{
    GLCanvas canvas;
    if (!canvas.open())
        GTEST_SKIP() << "no OpenGL context here";
    const NodeList nodes = {NodalPoint::ptWithX(5.0, 9.0, 0.0, 1, false)};
    NodalVelDispBC mark(1, NodalVelDispBC::Temperature);
    // The node is nearest the top of the box, so the sphere (radius 0.45) sits above it.
    mark.glStroke(canvas, nullptr, &nodes, 0.0, Rect3Make(0, 0, -5, 10, 10, 10));
    EXPECT_NE(canvas.colorAt(5.0, 9.45), QColor(Qt::white));
    EXPECT_EQ(canvas.colorAt(5.0, 8.5), QColor(Qt::white));
}

TEST(GLDrawing, aNormalTractionPointsAlongItsFacesAxisAndAPullOutOfTheFace)
{
    GLCanvas canvas;
    if (!canvas.open())
        GTEST_SKIP() << "no OpenGL context here";
    MaterialPointList points(1, particleFormat(orderWith({})));
    points[0].setPt(Point3FromXY(5.0, 5.0));
    struct Case
    {
        int face;
        double value;
        double tipY; // the cone, past the line of 1.5 from the face at 5 -/+ 0.5
        double clearY;
    };
    // Top and bottom faces, pulled and pushed.
    const Case cases[] = {{3, 2.0, 7.2, 2.8}, {1, 2.0, 2.8, 7.2}, {3, -2.0, 3.8, 7.2}, {1, -2.0, 6.2, 2.8}};
    for (const Case &c : cases) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MatPtLoad traction(1, 11);
        traction.setFace(c.face);
        traction.setStyle(1, c.value, 0.0);
        traction.glStroke(canvas, &points, nullptr, 0.0, Rect3Make(0, 0, -5, 10, 10, 10), nullptr);
        EXPECT_NE(canvas.colorAt(5.0, c.tipY), QColor(Qt::white)) << "face " << c.face << " value " << c.value;
        EXPECT_EQ(canvas.colorAt(5.0, c.clearY), QColor(Qt::white)) << "face " << c.face << " value " << c.value;
        // Never along x.
        EXPECT_EQ(canvas.colorAt(6.8, 5.0 + (c.face == 3 ? 0.5 : -0.5)), QColor(Qt::white)) << "face " << c.face;
    }
}
