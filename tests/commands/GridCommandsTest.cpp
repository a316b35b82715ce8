// The grid commands: extent, cells and symmetry planes per axis, thickness, and the tartan
// grid's border and areas of interest.
#include "CommandDriver.h"
#include "RecordingController.h"

#include <gtest/gtest.h>

// Runs grid commands as script text and checks either the XML attributes written for them or the
// error reported. One group of cases interprets whole scripts, prefixed by an extent so that a
// grid is written at all. The other performs single lines on a CommandDriver and reads the grid
// object it filled, before full scripts show which of those settings reach the output. Tables of
// refused lines cover limits and analysis types in both groups.
TEST(GridCommands, Axes)
{
    // each after an extent, which makes the grid written
    runWrittenCases(
        {
            {"cells alone", "GridHoriz 20", "<Horiz nx='20'/>"},
            {"a low plane", "GridHoriz 20, 0", "<Horiz nx='20' symmin='0'/>"},
            {"a high plane", "GridHoriz 20, 0, 1", "<Horiz nx='20' symmax='0'/>"},
            {"both planes", "GridHoriz 20, 0, -1, 10", "<Horiz nx='20' symmin='0' symmax='10'/>"},
            {"both planes from the high end", "GridVert 8, 10, 1, 0", "<Vert ny='8' symmin='0' symmax='10'/>"},
            {"no plane", "GridVert 8, 5, 0", "<Vert ny='8'/>"},
            {"tartan ratio and style", "GridHoriz 20, \"r-style\", 2, \"linear\"", "<Horiz nx='20' rx='2' style='1'/>"},
            {"tartan style by number, with a plane", "GridVert 5, \"R-STYLE\", 1.5, 0, 3",
             "<Vert ny='5' symmin='3' ry='1.5' style='0'/>"},
            {"tartan ratio alone", "GridVert 5, \"r-style\", 3", "<Vert ny='5' ry='3'/>"},
        },
        QStringLiteral("GridRect 0, 1, 0, 1\n"));

    // The other scripts reach their parameter checks with no Analysis line, so the FEA case has to
    // select a type first. GridDepth without arguments stops at the argument count, before the
    // check for 1 or more cells.
    runInterpretCases({
        {"no cells", "GridVert 0\n", "", "The number of horizontal, vertical, or depth grid elements must be 1 or higher.",
         "GridVert, 0"},
        {"neither number nor r-style", "GridHoriz 10, abc\n", "",
         "The second parameter is neither a number nor 'R-Style'.", nullptr},
        {"no R", "GridHoriz 10, \"r-style\"\n", "", "Entering 'R-Style' options but no R provided in next parameter.",
         nullptr},
        {"R below 1", "GridHoriz 20, \"r-style\", 0.5\n", "", "'R-Style' R value must be >=1.", nullptr},
        {"unknown style", "GridHoriz 20, \"r-style\", 2, \"cubic\"\n", "",
         "'R-style' style must be 'geometric' (0) or 'linear' (1).", nullptr},
        {"FEA", "Analysis 0\nGridHoriz 20\n", "",
         "The 'GridHoriz', 'GridVert', or 'GridDepth' commands can only be used for MPM analyses.", nullptr},
        {"cells needed", "GridDepth\n", "", "<GridDepth> command needs more than 0 arguments.", nullptr},
    });
}

TEST(GridCommands, ExtentThicknessAndTartan)
{
    // The extent: each pair in either order.
    CommandDriver driver;
    // The x pair arrives high end first, so 10 and 0 must become origin 0 and size 10, never a
    // size of -10.
    ASSERT_TRUE(driver.perform({"GridRect 10 0 0 5"}));
    const Rect3 &area = driver.run().grid.gridArea();
    EXPECT_EQ(area.origin.x, 0);
    EXPECT_EQ(area.origin.y, 0);
    EXPECT_EQ(area.size.x, 10);
    EXPECT_EQ(area.size.y, 5);
    EXPECT_TRUE(driver.run().grid.hasGrid());

    // Type 12 is three-dimensional, so GridRect takes a third pair: 6 and -4 give origin -4 and
    // size 6 - (-4) = 10.
    CommandDriver threeD(12);
    ASSERT_TRUE(threeD.perform({"GridRect 0 1 2 3 6 -4", "TartanBorder 2 3", "TartanAOI 5 2 6 1 4 8 3 -3 2"}));
    EXPECT_EQ(threeD.run().grid.gridArea().origin.z, -4);
    EXPECT_EQ(threeD.run().grid.gridArea().size.z, 10);
    // Only the two x borders were given; the four sides left out are written as 1.
    EXPECT_EQ(threeD.run().grid.tartanBorder(),
              "\n      <Border xmin='2' xmax='3' ymin='1' ymax='1' zmin='1' zmax='1'/>");
    // Arguments come in threes per axis, two ends and a cell count. The ends are sorted but the
    // count stays put: 5 2 6 becomes x1 2, x2 5, nx 6.
    EXPECT_EQ(threeD.run().grid.tartanAOIs(),
              "\n      <AreaOfInterest x1='2' x2='5' y1='1' y2='4' z1='-3' z2='3' nx='6' ny='8' nz='2'/>");

    // Areas of interest accumulate, a later border replaces the earlier one; both are written
    // only for a tartan grid.
    Interpretation plain;
    // No axis here uses r-style, so the border and area are accepted yet stay out of the output. A
    // thickness of 0 is left out too.
    plain.run("GridRect 0, 1, 0, 1\nTartanBorder 2\nTartanAOI 0, 1, 2, 0, 1, 2\nGridThickness 0\n");
    EXPECT_FALSE(plain.window.output.contains("Border")) << plain.window.output.toStdString();
    EXPECT_FALSE(plain.window.output.contains("thickness")) << plain.window.output.toStdString();
    Interpretation tartan;
    // One r-style axis is enough to make the whole grid tartan.
    tartan.run("GridRect 0, 1, 0, 1\nGridHoriz 4, \"r-style\", 2\nTartanBorder 2\nTartanBorder 3, 4, 5, 6, 7, 8\n"
               "TartanAOI 0, 1, 2, 0, 1, 2\nTartanAOI 0.5, 0.25, 1, 0, 1, 1\nGridThickness 0.5\n");
    // Matching the whole element also fixes the order of its children. GridVert was never given,
    // yet a Vert with one cell is written, and the z borders 7 and 8 are dropped in 2D.
    EXPECT_TRUE(tartan.window.output.contains(
        "<Grid xmin='0' xmax='1' ymin='0' ymax='1' thickness='0.5'>\n      <Horiz nx='4' rx='2'/>\n"
        "      <Vert ny='1' style='0'/>\n      <Border xmin='3' xmax='4' ymin='5' ymax='6'/>\n"
        "      <AreaOfInterest x1='0' x2='1' y1='0' y2='1' nx='2' ny='2'/>\n"
        "      <AreaOfInterest x1='0.25' x2='0.5' y1='0' y2='1' nx='1' ny='1'/>\n    </Grid>"))
        << tartan.window.output.toStdString();

    // TartanBorder has no arguments here and still gets the analysis message, so that check must
    // come before the argument count.
    runCommandCases({
        {"GridRect in FEA", 0, {"GridRect 0 1 0 1"}, "The 'GridRect' command can only be used for MPM analyses."},
        {"GridRect in 3D needs six", 12, {"GridRect 0 1 0 1"}, "<GridRect> command needs more than 4 arguments."},
        {"thickness in FEA", 1, {"GridThickness 1"}, "The 'GridThickness' commands can only be used for MPM analyses."},
        {"border in FEA", 1, {"TartanBorder"}, "The 'TartonBorder' command can only be used for MPM analyses."},
        {"area in FEA", 1, {"TartanAOI 0 1 1 0 1 1"}, "The 'TartanAOI' command can only be used for MPM analyses."},
        {"area needs its counts", 11, {"TartanAOI 0 1 1 0 1"}, "<TartanAOI> command needs more than 5 arguments."},
    });
}
