/*
 * Checks the exact XML text that MPMGridInfo appends for a mesh. Each test sets the extent, axes,
 * thickness, border or areas of interest on a grid object, then passes it to written(), which lets
 * addNode fill a temporary root and joins the text of its children. The comparison includes line
 * breaks and indentation, so a change of layout fails as surely as a change of value.
 * gridWithExtent() and mesh2D() share one fixed extent and must be changed together.
 */
#include "inputmodel/MPMGridInfo.h"
#include "inputmodel/RawXMLData.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

namespace {

// The analysis code shapes the output: 11 writes only x and y, 12 adds zmin, zmax and a Depth
// element, and code 1 in the last test drops the output attribute.
constexpr int planeStressMPM = 11;
constexpr int threeDMPM = 12;

// What addNode appends to the root element, without the root's own tags.
QString written(const MPMGridInfo &grid, int np, const RawXMLData &mesh = RawXMLData(),
    const RawXMLData &gridXML = RawXMLData())
{
    XMLElement root(QStringLiteral("ZVQFEAInput"));
    grid.addNode(&root, np, mesh, gridXML);
    QString text;
    for (const auto &child : root.children())
        child->appendXml(text);
    return text;
}

// The default vert argument is what an axis writes when no command was given for it, so tests that
// touch only axis 1 need to pass only the Horiz line.
QString mesh2D(const QString &horiz, const QString &vert = QStringLiteral("<Vert ny='1' style='0'/>"))
{
    return QStringLiteral("\n\n  <Mesh output='file'>\n    <Grid xmin='0' xmax='10' ymin='0' ymax='5'>\n      ") + horiz
        + QStringLiteral("\n      ") + vert + QStringLiteral("\n    </Grid>\n  </Mesh>");
}

MPMGridInfo gridWithExtent()
{
    // Rect3Make takes the origin first and then the sizes. With an origin of 0 the sizes 10 and 5
    // are also xmax and ymax.
    MPMGridInfo grid;
    grid.setGridArea(Rect3Make(0.0, 0.0, 0.0, 10.0, 5.0, 0.0));
    return grid;
}

} // namespace

TEST(MPMGridInfo, ExtentWithoutAxisCommandsWritesOneCellAndGeometricStyle)
{
    MPMGridInfo grid = gridWithExtent();
    EXPECT_TRUE(grid.hasGrid());
    // The default style='0' is written but does not count as a setting, so the grid is not tartan.
    // The "style alone" case below shows that the same 0 given through setAxis does make it
    // tartan.
    EXPECT_FALSE(grid.isTartan());
    EXPECT_EQ(written(grid, planeStressMPM), mesh2D(QStringLiteral("<Horiz nx='1' style='0'/>")));
}

TEST(MPMGridInfo, AxisSymmetryPlanesRatiosAndStyles)
{
    struct Case
    {
        const char *name;
        int cells;
        double s0, s1;
        int d0, d1;
        double ratio;
        int style;
        const char *horiz;
        bool tartan;
    };
    // A ratio or style of -1 means not given. The sign of d0 picks the plane for s0, -1 for symmin
    // and 1 for symmax, and s1 counts only when d1 is the opposite sign. With d0 at 0 both planes
    // are dropped, even though d1 is 1 in that case.
    const Case cases[] = {
        {"low plane", 20, 0, 0, -1, 0, -1, -1, "<Horiz nx='20' symmin='0'/>", false},
        {"side +1 gives only the high plane", 20, 0, 0, 1, 0, -1, -1, "<Horiz nx='20' symmax='0'/>", false},
        {"low then high", 20, 0, 10, -1, 1, -1, -1, "<Horiz nx='20' symmin='0' symmax='10'/>", false},
        {"high then low", 20, 10, -2.5, 1, -1, -1, -1, "<Horiz nx='20' symmin='-2.5' symmax='10'/>", false},
        {"second value needs the opposite side", 20, 0, 10, -1, -1, -1, -1, "<Horiz nx='20' symmin='0'/>", false},
        {"side 0 gives no plane", 20, 3, 4, 0, 1, -1, -1, "<Horiz nx='20'/>", false},
        {"ratio and linear style", 20, 0, 0, 0, 0, 2, 1, "<Horiz nx='20' rx='2' style='1'/>", true},
        {"ratio alone", 8, 0, 0, -1, 0, 1.5, -1, "<Horiz nx='8' symmin='0' rx='1.5'/>", true},
        {"style alone", 8, 0, 0, 0, 0, -1, 0, "<Horiz nx='8' style='0'/>", true},
    };
    for (const Case &c : cases) {
        MPMGridInfo grid = gridWithExtent();
        grid.setAxis(1, c.cells, c.s0, c.s1, c.d0, c.d1, c.ratio, c.style);
        EXPECT_EQ(written(grid, planeStressMPM), mesh2D(QLatin1String(c.horiz))) << c.name;
        EXPECT_EQ(grid.isTartan(), c.tartan) << c.name;
    }
}

TEST(MPMGridInfo, LaterAxisCommandsReplaceEarlierPlanesAndOtherAxesChangeNothing)
{
    MPMGridInfo grid = gridWithExtent();
    grid.setAxis(2, 12, 1.0, 4.0, -1, 1, -1.0, -1);
    // This call replaces all that the first one stored for axis 2: the planes at 1 and 4 and the
    // 12 cells go, leaving 30 cells and a high plane at 0.
    grid.setAxis(2, 30, 0.0, 0.0, 1, 0, -1.0, -1);
    // Axes 4 and 0 do not exist. Their ratio of 5 would make the grid tartan if it were stored
    // anywhere, which the next check would catch.
    grid.setAxis(4, 99, 1.0, 0.0, -1, 0, 5.0, 1);
    grid.setAxis(0, 99, 1.0, 0.0, -1, 0, 5.0, 1);
    EXPECT_FALSE(grid.isTartan());
    EXPECT_FALSE(grid.hasYsym());
    EXPECT_TRUE(grid.hasYsymmax());
    EXPECT_EQ(written(grid, planeStressMPM),
        mesh2D(QStringLiteral("<Horiz nx='1' style='0'/>"), QStringLiteral("<Vert ny='30' symmax='0'/>")));
}

TEST(MPMGridInfo, ThicknessOnlyAboveZeroAndOnlyIn2D)
{
    MPMGridInfo grid = gridWithExtent();
    grid.setThickness(0.0);
    EXPECT_EQ(written(grid, planeStressMPM), mesh2D(QStringLiteral("<Horiz nx='1' style='0'/>")));
    grid.setThickness(2.5);
    // Only the start is compared, because mesh2D() has no place for the thickness attribute.
    EXPECT_TRUE(written(grid, planeStressMPM)
                    .startsWith(QStringLiteral("\n\n  <Mesh output='file'>\n    <Grid xmin='0' xmax='10' ymin='0' "
                                               "ymax='5' thickness='2.5'>\n")));
}

TEST(MPMGridInfo, BorderAndAreasOfInterestNeedATartanGrid)
{
    MPMGridInfo grid = gridWithExtent();
    grid.setBorder(QStringLiteral("\n      <Border xmin='1' xmax='1' ymin='1' ymax='1'/>"));
    grid.appendAOI(QStringLiteral("\n      <AreaOfInterest x1='2' x2='5' y1='0' y2='1' nx='3' ny='4'/>"));
    // The border is kept although it is not written, so the text depends on the grid being tartan
    // when addNode runs.
    EXPECT_FALSE(grid.tartanBorder().isNull());
    EXPECT_EQ(written(grid, planeStressMPM), mesh2D(QStringLiteral("<Horiz nx='1' style='0'/>")));
}

TEST(MPMGridInfo, ThreeDTartanGridWithFragments)
{
    MPMGridInfo grid;
    // Upper limits are origin plus size: -1 + 2 = 1 in x, 0 + 0.25 = 0.25 in y and 0.5 + 0.001 =
    // 0.501 in z.
    grid.setGridArea(Rect3Make(-1.0, 0.0, 0.5, 2.0, 0.25, 1e-3));
    grid.setAxis(1, 40, 0.0, 0.0, -1, 0, 2.0, 0);
    grid.setAxis(2, 10, 0.25, 0.0, 1, 0, -1.0, -1);
    grid.setAxis(3, 5, 0.0, 0.0, 0, 0, -1.0, 1);
    grid.setThickness(3.0);
    grid.setBorder(QStringLiteral("\n      <Border xmin='2' xmax='2' ymin='2' ymax='2' zmin='2' zmax='2'/>"));
    // A second border replaces the first, while areas of interest accumulate in call order.
    grid.setBorder(QStringLiteral("\n      <Border xmin='1' xmax='1' ymin='1' ymax='1' zmin='1' zmax='3'/>"));
    grid.appendAOI(QStringLiteral("\n      <AOI n='1'/>"));
    grid.appendAOI(QStringLiteral("\n      <AOI n='2'/>"));

    const QString expected = QStringLiteral(
        "\n\n  <Mesh output='file'>"
        "\n    <Grid xmin='-1' xmax='1' ymin='0' ymax='0.25' zmin='0.5' zmax='0.501'>"
        "\n      <Horiz nx='40' symmin='0' rx='2' style='0'/>"
        "\n      <Vert ny='10' symmax='0.25'/>"
        "\n      <Depth nz='5' style='1'/>"
        "\n      <Border xmin='1' xmax='1' ymin='1' ymax='1' zmin='1' zmax='3'/>"
        "\n      <AOI n='1'/>"
        "\n      <AOI n='2'/>"
        "\n<Extra a='&b;'/>"
        "\n    </Grid>"
        "\n<!-- mesh -->"
        "\n  </Mesh>");
    // The grid fragment goes last inside Grid and the mesh fragment after Grid closes. Both start
    // a new line without indentation and keep their markup unescaped.
    EXPECT_EQ(written(grid, threeDMPM, RawXMLData(QStringLiteral("<!-- mesh -->")),
                  RawXMLData(QStringLiteral("<Extra a='&b;'/>"))),
        expected);
}

TEST(MPMGridInfo, WithoutAnExtentMeshHoldsOnlyTheMeshFragment)
{
    const MPMGridInfo grid;
    // Without an extent there is no Grid element, so the grid fragment has nowhere to go and is
    // dropped.
    EXPECT_EQ(written(grid, planeStressMPM, RawXMLData(QStringLiteral("<Cell/>")), RawXMLData(QStringLiteral("<G/>"))),
        QStringLiteral("\n\n  <Mesh output='file'>\n<Cell/>\n  </Mesh>"));
    EXPECT_EQ(written(grid, 1), QStringLiteral("\n\n  <Mesh>\n  </Mesh>"));
}
