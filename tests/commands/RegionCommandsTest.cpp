// The region commands: region and image-region blocks, shapes, nesting, rotation steps,
// deformation, angular momentum and Fill lines.
#include "CommandDriver.h"

#include "commands/AnalysisType.h"

#include <gtest/gtest.h>

namespace {

// The analysis type decides how the same words are read: these two-dimensional and
// three-dimensional types differ in the shapes they accept and in the meaning of Region's fourth
// argument.
constexpr int mpm = AnalysisType::PlaneStressMPM;
constexpr int mpm3D = AnalysisType::ThreeDMPM;
constexpr int fea = AnalysisType::PlaneStressFEA;

// The order matters: steel becomes material 1 and glue material 2, and the expected mat and Fill
// numbers below rely on that.
void twoMaterials(CommandDriver &driver)
{
    driver.addMaterial(QStringLiteral("steel"));
    driver.addMaterial(QStringLiteral("glue"));
}

} // namespace

// Covers what opens, fills and closes a region block. A null message marks a row that must go
// through without an error.
TEST(RegionCommands, RegionBlockMessages)
{
    // The text 2*x is refused as a thickness in 2D but accepted in the same position in 3D, where
    // it is the z velocity. Argument counts in messages are those actually given: "Region steel 0"
    // has two, hence "more than 2". FEA regions take a thickness and an angle with no velocities,
    // so "2 theta*2" is complete.
    runCommandCases(
        {
            {"nested", mpm, {"Region steel 0 0 1", "Hole"}, "'Region, ''Hole,' and 'BMPRegion' commands cannot be nested."},
            {"nested in an image region", mpm, {"BMPRegion a.bmp", "Region steel 0 0 1"},
                "'Region, ''Hole,' and 'BMPRegion' commands cannot be nested."},
            {"unknown material", mpm, {"Region lead 0 0 1"}, "'Region' command has unknown material ID."},
            {"exterior", mpm, {"Region Exterior 0 0 1"}, "'Region' command has unknown material ID."},
            {"thickness as text in 2D", mpm, {"Region steel 0 0 2*x"}, "'Region' command has invalid thickness."},
            {"z velocity as text in 3D", mpm3D, {"Region steel 0 0 2*x", "EndRegion"}, nullptr},
            {"label without value", mpm, {"Region steel 0 0 1 angle"},
                "'Region' command has labeled property but is missing it's value."},
            {"unknown label", mpm, {"Region steel 0 0 1 color 2"}, "'Region' command has unknown labeled property."},
            {"missing velocity", mpm, {"Region steel 0"}, "<Region> command needs more than 2 arguments."},
            {"hole with arguments", mpm, {"Hole 1"}, "The 'Hole' command should have no arguments."},
            {"end without region", mpm, {"EndHole"}, "'EndRegion' not matched by 'Region' or 'BMPRegion' command."},
            {"FEA region", fea, {"Region glue 2 theta*2", "EndRegion"}, nullptr},
        },
        twoMaterials);
}

// Bodies, holes and Fill lines share one list, so a Fill typed between two blocks must appear
// between them in the output.
TEST(RegionCommands, RegionsAreWrittenInTheOrderTheirBlocksClose)
{
    CommandDriver driver(mpm);
    twoMaterials(driver);
    // Labels are matched in either case and the last value wins, so angle 10 followed by ANGLE 20
    // gives 20. In this 2D run res -2 is written as -4. The second region has no shapes and must
    // still be written, and its velocity given as text becomes a vel0X element while the vx
    // attribute stays 0.
    EXPECT_TRUE(driver.perform({"Region steel 0.3 0 1 Temp 300 angle 10 ANGLE 20 res -2", "Rect 0 1 0 1", "EndRegion",
        "Fill 5 glue 2", "Hole", "Oval 0 1 0 1", "EndHole", "Region glue vx*t 0 1", "EndRegion", "Fill 3 steel 1 2 3"}));
    // The value 0.30000001 is 0.3 held in single precision and printed with eight significant
    // digits, so it must not be tidied to 0.3 here.
    EXPECT_EQ(driver.regions(),
        "<MaterialPoints>"
        "\n    <Body mat='1' vx='0.30000001' vy='0' thick='1' angle='20' temp='300'>"
        "\n      <MatlPtsPerElement>-4</MatlPtsPerElement>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/>"
        "\n    </Body>"
        "\n    <Fill mat='2' num='5' lx='2'/>"
        "\n    <Hole>\n      <Oval xmin='0' xmax='1' ymin='0' ymax='1'/>\n    </Hole>"
        "\n    <Body mat='2' vx='0' vy='0' thick='1'>\n      <vel0X>vx*t</vel0X>\n    </Body>"
        "\n    <Fill mat='1' num='3' lx='1' ly='2' lz='3'/>"
        "</MaterialPoints>");

    // In 3D the fourth argument is the z velocity and no thick attribute is written. Being text,
    // 2*x goes into a vel0Z element and vz stays 0.
    CommandDriver solid(mpm3D);
    twoMaterials(solid);
    EXPECT_TRUE(solid.perform({"Region glue 1 2 2*x", "EndRegion"}));
    EXPECT_EQ(solid.regions(),
        "<MaterialPoints>\n    <Body mat='2' vx='1' vy='2' vz='0'>\n      <vel0Z>2*x</vel0Z>\n    </Body></MaterialPoints>");

    // In FEA the arguments after the material are thickness and angle. The angle here holds a
    // less-than sign, which has to be escaped because it ends up inside an XML attribute.
    CommandDriver plane(fea);
    twoMaterials(plane);
    EXPECT_TRUE(plane.perform({"Region glue 2 theta<2", "Rect 0 1 0 1", "EndRegion"}));
    EXPECT_EQ(plane.regions(),
        "<MaterialPoints>\n    <Body mat='2' thick='2' angle='theta&lt;2'>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/>\n    </Body></MaterialPoints>");
}

// Checks where a shape may stand: the kind of block, the number of dimensions and the nesting
// depth each have their own refusal.
TEST(RegionCommands, ShapeMessages)
{
    // The number of cut words gives the depth of a shape. The first shape of a block must have
    // none, and a later one may go only one level below the shape before it, so "Cut cut Oval"
    // right after a plain Rect fails. A GridBC zone takes one plain shape and then only cuts into
    // it, while a MoveLine zone takes neither. The unknown-shape rows show that the word after the
    // cuts is checked before the depth, as "Cut hexagon" fails on the word even with no shape to
    // cut.
    runCommandCases(
        {
            {"outside any block", mpm, {"Rect 0 1 0 1"}, "'Rect' shape command must be in a region or BC block."},
            {"word as typed in 3D", mpm3D, {"Region steel 0 0 0", "RECT 0 1 0 1"}, "'RECT' shape only allowed in 2D analysis."},
            {"box in 2D", mpm, {"Region steel 0 0 1", "Box 0 1 0 1 0 1"}, "'Box' shape only allowed in 3D analysis."},
            {"line in either", mpm3D, {"Region steel 0 0 0", "Line 0 1 0 1 0 1", "EndRegion"}, nullptr},
            {"second plain shape of a zone", mpm, {"GridBC", "Rect 0 1 0 1", "Oval 0 1 0 1"},
                "'Oval' shape command not allowed in current BC block."},
            {"shape of a line zone", mpm, {"MoveLine 0 0 1 1", "Rect 0 1 0 1"},
                "'Rect' shape command not allowed in current BC block."},
            {"cut shapes after the first of a zone", mpm, {"GridBC", "Rect 0 4 0 4", "Cut Oval 1 2 1 2", "EndGridBC"},
                nullptr},
            {"shape in an image region", mpm, {"BMPRegion a.bmp", "Rect 0 1 0 1"},
                "'Rect' shape command not allowed in a 'BMPRegion' block."},
            {"arc angles", mpm, {"Region steel 0 0 1", "Arc 0 1 0 1"}, "Invalid arc angles (0<=start<=360 and end>=start)"},
            {"cut with no word", mpm, {"Region steel 0 0 1", "Rect 0 1 0 1", "Cut"},
                "Unrecognized shape command in 'Cut' command."},
            {"cut with only cuts", mpm, {"Region steel 0 0 1", "Rect 0 1 0 1", "Cut cut"},
                "Unrecognized shape command in 'Cut' command."},
            {"cut of an unknown shape", mpm, {"Region steel 0 0 1", "Cut hexagon 1"},
                "Unrecognized shape command in 'Cut' command."},
            {"cut as the first shape", mpm, {"Region steel 0 0 1", "Cut Rect 0 1 0 1"},
                "Incorrectly nested shape commands in 'Region' or 'Hole' or BC block."},
            {"cut two levels down at once", mpm, {"Region steel 0 0 1", "Rect 0 1 0 1", "Cut cut Oval 0 1 0 1"},
                "Incorrectly nested shape commands in 'Region' or 'Hole' or BC block."},
            {"cut sphere in 2D", mpm, {"Region steel 0 0 1", "Rect 0 1 0 1", "Cut Sphere 0 1 0 1 0 1"},
                "''Sphere' only allowed in 3D analysis."},
            {"cut oval in 3D", mpm3D, {"Region steel 0 0 0", "Box 0 1 0 1 0 1", "Cut Oval 0 1 0 1"},
                "'Oval' only allowed in 2D analysis."},
            {"cut outside a region", mpm, {"Cut Rect 0 1 0 1"}, "'Cut' shape command must be in a region."},
            {"cut in a line zone", mpm, {"MoveLine 0 0 1 1", "Cut Rect 0 1 0 1"},
                "'Cut' shape command not allowed in current BC block."},
        },
        twoMaterials);
}

// Follows the depth up and down again: an element stays open until a shape of the same or a lower
// depth, or the end of the block, closes it.
TEST(RegionCommands, CutNestsShapesAndPolygons)
{
    CommandDriver driver(mpm);
    twoMaterials(driver);
    // The Oval goes into the Rect at depth 1 and the inner rect into the Oval at depth 2. The
    // first polypt is back at depth 1, so it closes the Oval and opens a Polygon beside it.
    // Further points join that polygon, a polypt without numbers ends it, and a second bare one
    // must add nothing to the output.
    EXPECT_TRUE(driver.perform({"Hole", "Rect 0 4 0 4", "Cut Oval 1 3 1 3", "cut CUT rect 2 3 2 3", "Cut polypt 0 0",
        "Cut polypt 1 0", "Cut polypt 1 1", "Cut polypt", "Cut polypt", "EndHole"}));
    EXPECT_EQ(driver.regions(),
        "<MaterialPoints>\n    <Hole>"
        "\n      <Rect xmin='0' xmax='4' ymin='0' ymax='4'>"
        "\n        <Oval xmin='1' xmax='3' ymin='1' ymax='3'>"
        "\n          <Rect xmin='2' xmax='3' ymin='2' ymax='3'/>"
        "\n        </Oval>"
        "\n        <Polygon>"
        "\n          <pt x='0' y='0'/>\n          <pt x='1' y='0'/>\n          <pt x='1' y='1'/>"
        "\n        </Polygon>"
        "\n      </Rect>"
        "\n    </Hole></MaterialPoints>");
}

// Rotations are written among the shapes in the order typed, so the Oval has to follow the
// rotation steps and the Rect has to precede them.
TEST(RegionCommands, RotationSteps)
{
    CommandDriver driver(mpm);
    twoMaterials(driver);
    // One command takes several steps, read from left to right. An axis may be a letter in either
    // case or a number from 1 to 3, so 3 with t*2 becomes RotateZ; reset takes no angle and
    // becomes Unrotate.
    EXPECT_TRUE(driver.perform({"Region steel 0 0 1", "Rect 0 1 0 1", "Rotate z 30 X 45 reset 3 t*2", "Oval 0 1 0 1",
        "EndRegion", "BMPRegion a.bmp", "Rotate 1 10", "EndRegion"}));
    // The image region gets its Origin although none was typed, and it must come before the
    // rotation.
    EXPECT_EQ(driver.regions(),
        "<MaterialPoints>\n    <Body mat='1' vx='0' vy='0' thick='1'>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/>"
        "\n      <RotateZ>30</RotateZ>\n      <RotateX>45</RotateX>\n      <Unrotate/>\n      <RotateZ>t*2</RotateZ>"
        "\n      <Oval xmin='0' xmax='1' ymin='0' ymax='1'/>"
        "\n    </Body>"
        "\n    <BMP name='a.bmp'>\n      <Origin x='0' y='0'/>\n      <RotateX>10</RotateX>\n    </BMP></MaterialPoints>");

    // What Rotate means depends on the open block: a step in a region, but a condition inside a
    // FixPoint zone. That is why the bad axis w gives the axis message in a region and the
    // direction message in the zone. With no block open, the message depends on the analysis type.
    runCommandCases(
        {
            {"axis without angle", mpm, {"Region steel 0 0 1", "Rotate z"},
                "'Rotate' command has rotation axis but is missing it's rotation value."},
            {"unknown axis", mpm, {"Region steel 0 0 1", "Rotate w 30"}, "'Rotate' command must be about 'x', 'y', or 'z' axis."},
            {"axis number out of range", mpm, {"Region steel 0 0 1", "Rotate 4 30"},
                "'Rotate' command must be about 'x', 'y', or 'z' axis."},
            {"outside in MPM", mpm, {"Rotate z 30"}, "'Rotate' command must be in a region."},
            {"outside in FEA", fea, {"Rotate z 30"}, "'Rotate' command must be in boundary condition block."},
            {"image region in FEA", fea, {"BMPRegion a.bmp", "Rotate z 30"},
                "The 'Rotate' command not allowed in BMPRegion can only be used for MPM analyses."},
            {"wrong zone", mpm, {"MoveLine 0 0 1 1", "Rotate z 30"}, "'Rotate' command must be in 'FixLine' or 'FixPoint' block."},
            {"condition of a zone", fea, {"FixPoint 0 0", "Rotate z 30", "EndFixPoint"}, nullptr},
            {"bad condition of a zone", fea, {"FixPoint 0 0", "Rotate w 30"}, "Direction (1st parameter) is not valid."},
        },
        twoMaterials);
}

// Deform holds displacements, not new positions, so its expressions use the rotation matrix minus
// the identity while the F attributes hold the full matrix.
TEST(RegionCommands, TransformAndAngularMomentum)
{
    CommandDriver driver(mpm);
    twoMaterials(driver);
    // The arguments are angle, x and y shift, then the x and y of the origin. For 60 degrees the
    // cosine is 0.5, so the x factor is 0.5 - 1 = -0.5, and the origin y of -4 turns into y+4. In
    // the second region the bare Transform writes nothing and does not use up the one allowed, so
    // "Transform 0 5" is still accepted; with a zero angle only the shift of 5 remains.
    EXPECT_TRUE(driver.perform({"Region steel 0 0 1", "Transform 60 1 2 3 -4", "AngularMom0 w*2", "EndRegion",
        "Region glue 0 0 1", "Transform", "Transform 0 5", "AngularMom0 3", "EndRegion"}));
    EXPECT_EQ(driver.regions(),
        "<MaterialPoints>\n    <Body mat='1' vx='0' vy='0' thick='1'>"
        "\n      <Deform dX='-0.5*(x-3)+(-0.8660254*(y+4))+1' dY='0.8660254*(x-3)+(-0.5*(y+4))+2'"
        " F11='0.5' F12='-0.8660254' F21='0.8660254' F22='0.5'/>"
        "\n      <Lp0Z>w*2</Lp0Z>"
        "\n    </Body>"
        "\n    <Body mat='2' vx='0' vy='0' thick='1'>"
        "\n      <Deform dX='5'/>"
        "\n      <Lp0Z>3</Lp0Z>"
        "\n    </Body></MaterialPoints>");

    // In 3D the z rotations come before and after the y rotation, then the z shift and origin.
    CommandDriver solid(mpm3D);
    twoMaterials(solid);
    // The sixth argument is the y rotation, the eighth the z shift and the ninth the z origin. The
    // origin of 1 leaves no trace in the first region, because without a rotation it cancels out.
    // AngularMom0 takes three components in 3D, each a number or text.
    EXPECT_TRUE(solid.perform({"Region steel 0 0 0", "Transform 0 0 0 0 0 0 0 5 1", "AngularMom0 1 w 2", "EndRegion",
        "Region glue 0 0 0", "Transform 0 0 0 0 0 60", "EndRegion"}));
    // Turning 60 degrees about y leaves y itself alone, so neither dY nor any F entry for y is
    // written. F13 is the positive sine and F31 the negative one.
    EXPECT_EQ(solid.regions(),
        "<MaterialPoints>\n    <Body mat='1' vx='0' vy='0' vz='0'>"
        "\n      <Deform dZ='5'/>"
        "\n      <Lp0X>1</Lp0X>\n      <Lp0Y>w</Lp0Y>\n      <Lp0Z>2</Lp0Z>"
        "\n    </Body>"
        "\n    <Body mat='2' vx='0' vy='0' vz='0'>"
        "\n      <Deform dX='-0.5*x+(0.8660254*z)' dZ='-0.8660254*x+(-0.5*z)' F11='0.5' F13='0.8660254'"
        " F31='-0.8660254' F33='0.5'/>"
        "\n    </Body></MaterialPoints>");

    // The first Transform of the repeated pair has a shift, so unlike a bare one it counts against
    // the limit. An image region is refused with its own message, apart from the one for no region
    // at all.
    runCommandCases(
        {
            {"second transform", mpm, {"Region steel 0 0 1", "Transform 0 1", "Transform 0 2"},
                "Only one 'Transform' allowed in any region block."},
            {"outside a region", mpm, {"Transform 30"}, "'Transform' must be in a region."},
            {"image region", mpm, {"BMPRegion a.bmp", "Transform 30"},
                "'Transform' only allowed in regions and not in BMP regions."},
            {"FEA", fea, {"Region steel 1", "Transform 30"}, "The 'Transform' command can only be used for MPM analyses."},
            {"momentum outside a region", mpm, {"AngularMom0 1"}, "'AngularMom0' command must be in a region."},
        },
        twoMaterials);
}

// Fill is the reverse of a shape: it is accepted outside region blocks and refused inside them.
TEST(RegionCommands, FillMessages)
{
    runCommandCases(
        {
            {"in a region", mpm, {"Region steel 0 0 1", "Fill 5 steel"},
                "Fill cannot be in a 'Region, ''Hole,' or 'BMPRegion' command."},
            {"unknown material", mpm, {"Fill 5 lead"}, "'Fill' command has unknown material ID."},
            {"missing material", mpm, {"Fill 5"}, "<Fill> command needs more than 1 arguments."},
            {"FEA", fea, {"Fill 5 steel"}, "The 'Fill' command can only be used for MPM analyses."},
        },
        twoMaterials);
}

// Covers both readings of the BMPRegion arguments, with a rotation scheme and without one, and the
// Intensity lines inside the block.
TEST(RegionCommands, ImageRegions)
{
    CommandDriver driver(mpm3D);
    twoMaterials(driver);
    // After name, width and height, the scheme xyz calls for one angle file per letter, and labels
    // follow the last file. In this 3D run res -3 becomes 27, three cubed. An Intensity line takes
    // a material and a grey range; with none as material, the two further numbers are an angle
    // range instead of labelled properties.
    EXPECT_TRUE(driver.perform({"BMPRegion grains.bmp 10 5 xyz ax.bmp ay.bmp az.bmp res -3",
        "Intensity steel 0 100 vx 1 thick 3 temp 300", "Intensity none 101 255 -10 45", "EndRegion",
        "BMPRegion plain.bmp 2", "EndRegion"}));
    // The thick value given to Intensity must not show up in this 3D output. A single vx fills the
    // other two velocity components with 0, and a region given only a width has no height
    // attribute.
    EXPECT_EQ(driver.regions(),
        "<MaterialPoints>\n    <BMP name='grains.bmp' width='10' height='5' anglesX='ax.bmp' anglesY='ay.bmp'"
        " anglesZ='az.bmp'>"
        "\n      <MatlPtsPerElement>27</MatlPtsPerElement>"
        "\n      <Origin x='0' y='0' z='0'/>"
        "\n      <Intensity mat='1' imin='0' imax='100'>"
        "\n        <vel x='1' y='0' z='0'/>\n        <Temperature>300</Temperature>"
        "\n      </Intensity>"
        "\n      <Intensity imin='101' imax='255' minAngle='-10' maxAngle='45'/>"
        "\n    </BMP>"
        "\n    <BMP name='plain.bmp' width='2'>\n      <Origin x='0' y='0' z='0'/>\n    </BMP></MaterialPoints>");

    // With no scheme letters the fourth argument is itself the angle file and is taken as the z
    // angle, the one rotation a 2D run allows. The Origin has no z here.
    CommandDriver plane(mpm);
    twoMaterials(plane);
    EXPECT_TRUE(plane.perform({"BMPRegion g.bmp 1 1 angles.bmp", "Intensity none 0 10 0 90", "EndRegion"}));
    EXPECT_EQ(plane.regions(),
        "<MaterialPoints>\n    <BMP name='g.bmp' width='1' height='1' anglesZ='angles.bmp'>"
        "\n      <Origin x='0' y='0'/>"
        "\n      <Intensity imin='0' imax='10' minAngle='0' maxAngle='90'/>"
        "\n    </BMP></MaterialPoints>");

    // The scheme sets how many files are needed: XY with one file makes five arguments and fails
    // as too few. Grey values must rise and stay at or below 255, so both 200 to 100 and 0 to 256
    // are refused. An angle range needs an angle image on the enclosing BMPRegion, which is why
    // the same kind of line passes above and fails here.
    runCommandCases(
        {
            {"nested", mpm, {"Region steel 0 0 1", "BMPRegion a.bmp"}, "'BMPRegion' and 'Region' blocks cannot be nested."},
            {"2D scheme", mpm, {"BMPRegion a.bmp 1 1 XY a.bmp b.bmp"}, "2D Simulations can only have a 'Z' rotation scheme."},
            {"missing angle file", mpm3D, {"BMPRegion a.bmp 1 1 XY a.bmp"}, "<BMPRegion> command needs more than 5 arguments."},
            {"label without value", mpm, {"BMPRegion a.bmp 1 1 z a.bmp res"},
                "'BMPRegion' command has labeled property but is missing it's value."},
            {"unknown label", mpm, {"BMPRegion a.bmp 1 1 z a.bmp size 2"}, "'BMPRegion' command has unknown labeled property."},
            {"intensity outside", mpm, {"Intensity steel 0 255"}, "'Intensity' commands must be in a BMPRegion."},
            {"intensity in a plain region", mpm, {"Region steel 0 0 1", "Intensity steel 0 255"},
                "'Intensity' commands must be in a BMPRegion."},
            {"range", mpm, {"BMPRegion a.bmp", "Intensity steel 200 100"}, "Intensity range in 'Intensity' command not valid."},
            {"range above 255", mpm, {"BMPRegion a.bmp", "Intensity steel 0 256"},
                "Intensity range in 'Intensity' command not valid."},
            {"exterior is reported", mpm, {"BMPRegion a.bmp", "Intensity exterior 0 255"},
                "'Intensity' command cannot use the 'exterior' material."},
            {"missing material", mpm, {"BMPRegion a.bmp", "Intensity"}, "<Intensity> command needs more than 0 arguments."},
            {"angles without an angle image", mpm, {"BMPRegion a.bmp", "Intensity none 0 255 0 90"},
                "'Intensity' command has invalid material ID or a setting for angles when no valid angles image."},
            {"property without value", mpm, {"BMPRegion a.bmp", "Intensity steel 0 255 vx"},
                "'Intensity' command has property but is missing it's value."},
            {"unknown property", mpm, {"BMPRegion a.bmp", "Intensity steel 0 255 color 1"},
                "'Intensity' command has unknown labeled property."},
        },
        twoMaterials);
}
