// Drawing a crack in the 2D view: its line, its surfaces, the links of its traction laws and
// its particles, as the option bits ask.
#include "results/CrackHeader.h"

#include "mesh/TestDrawingContext.h"
#include "mesh/TestGLCanvas.h"

#include <gtest/gtest.h>

namespace {

/// Segments at x = 2 and 8 on y = 5, surface 1 at y = 6 and surface 2 at y = 4, both with a
/// traction law; lines 3 pixels wide.
CrackHeader twoSegments()
{
    CrackHeader crack;
    for (double x : {2.0, 8.0}) {
        CrackSegment s(Point3FromXY(x, 5.0), 1);
        s.setSurface(1, Point3FromXY(x, 6.0), 1);
        s.setSurface(2, Point3FromXY(x, 4.0), 1);
        s.setTractionMatnum(1);
        crack.addSegment(s);
    }
    return crack;
}

class CrackStyle
{
public:
    CrackStyle()
    {
        CrackHeader::setColor(Qt::blue);
        CrackHeader::setLineWidth(3.0f);
    }
    ~CrackStyle() { CrackHeader::setLineWidth(1.0f); }
};

const QColor kBrown = QColor::fromRgbF(0.6f, 0.4f, 0.2f);

} // namespace

TEST(CrackHeaderDrawing, linesSurfacesAndTractionLinksByOption)
{
    CrackStyle style;
    const CrackHeader crack = twoSegments();
    {
        TestDrawingContext context;
        crack.stroke(context, CrackHeader::CrackLines);
        EXPECT_EQ(context.colorAt(5.0, 5.0), QColor(Qt::blue));
        EXPECT_EQ(context.colorAt(5.0, 6.0), QColor(Qt::white));
        EXPECT_EQ(context.colorAt(2.0, 4.6), QColor(Qt::white));
    }
    TestDrawingContext context;
    crack.stroke(context, CrackHeader::CrackSurfaces);
    EXPECT_EQ(context.colorAt(5.0, 5.0), QColor(Qt::white));
    // Surface colours fall back to red above and black below when no default is stored.
    EXPECT_EQ(context.colorAt(5.0, 6.0), QColor(Qt::red));
    EXPECT_EQ(context.colorAt(5.0, 4.0), QColor(Qt::black));
    EXPECT_EQ(context.colorAt(2.0, 4.6), kBrown);
}

TEST(CrackHeaderDrawing, aSingleSegmentDrawsOnlyItsDot)
{
    CrackStyle style;
    CrackHeader crack;
    crack.addSegment(CrackSegment(Point3FromXY(5.0, 5.0), 1));
    TestDrawingContext lines;
    crack.stroke(lines, CrackHeader::CrackLines);
    EXPECT_EQ(lines.paintedPixels(), 0);
    TestDrawingContext dots;
    crack.stroke(dots, CrackHeader::CrackPoints);
    EXPECT_EQ(dots.colorAt(5.0, 5.0), QColor(Qt::blue));
    EXPECT_EQ(dots.colorAt(5.3, 5.0), QColor(Qt::white));
    TestDrawingContext empty;
    CrackHeader().stroke(empty, CrackHeader::CrackLines | CrackHeader::CrackPoints);
    EXPECT_EQ(empty.paintedPixels(), 0);
}

TEST(CrackHeaderDrawing, openGLSpheresWithoutFacetsAndTractionLinksAlways)
{
    GLCanvas canvas;
    if (!canvas.open())
        GTEST_SKIP() << "no OpenGL context here";
    CrackStyle style;
    const CrackHeader crack = twoSegments();
    // Crack lines without facets: a sphere of the smallest cell side (2) at each particle.
    crack.glStroke(canvas, CrackHeader::CrackLines);
    EXPECT_EQ(canvas.colorAt(8.0, 5.0), QColor(Qt::blue));
    EXPECT_EQ(canvas.colorAt(5.0, 5.0), QColor(Qt::white));
    // The traction links are drawn whatever the options.
    GLCanvas links;
    ASSERT_TRUE(links.open());
    CrackHeader moved;
    CrackSegment s(Point3FromXY(5.05, 1.0), 1);
    s.setSurface(1, Point3FromXY(5.05, 9.0), 1);
    s.setSurface(2, Point3FromXY(5.05, 7.0), 1);
    s.setTractionMatnum(2);
    moved.addSegment(s);
    moved.glStroke(links, 0);
    EXPECT_EQ(links.colorAt(5.05, 8.05), kBrown);
    EXPECT_EQ(links.colorAt(5.05, 1.0), QColor(Qt::white));
}
