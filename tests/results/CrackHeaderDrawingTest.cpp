// Drawing a crack in the 2D view: its line, its surfaces, the links of its traction laws and
// its particles, as the option bits ask.
#include "results/CrackHeader.h"

#include "mesh/TestDrawingContext.h"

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
