// The boundary-condition commands: zone blocks, conditions, selections and the run-wide
// boundary settings.
#include "CommandDriver.h"

#include "commands/AnalysisType.h"

#include <gtest/gtest.h>

namespace {

constexpr int mpm = AnalysisType::PlaneStressMPM;
constexpr int mpm3D = AnalysisType::ThreeDMPM;
constexpr int fea = AnalysisType::PlaneStressFEA;

// Defines the only keypoint and the only path these tests know. Names such as P2, P7, P9 or "top"
// are left out so that the rows using them meet an undefined name.
void feaGeometry(CommandDriver &driver)
{
    driver.addKeypoint(QStringLiteral("P1"), 1, 2);
    driver.addPath(QStringLiteral("bottom"));
}

} // namespace

// Covers the checks made when a zone is opened or closed: the analysis type, the dimension,
// nesting, and the keypoints or paths named.
TEST(BCCommands, ZoneMessages)
{
    // The lines of a row run in order under the given type, and the message must match to the
    // letter, including "cannot" in one nesting error and "can not" in the other. Some messages
    // quote the command as typed, as with "LOADLINE", while a failed SelectPoint reports itself as
    // FixPoint. The geometry function passed last prepares the driver for a case.
    runCommandCases(
        {
            {"nested", mpm, {"MoveLine 0 0 1 0", "LoadLine 0 0 1 0"},
                "Boundary condition blocks (e.g. 'MoveLine') cannot be nested."},
            {"fixpoint nested", fea, {"FixLine 0 0 1 0", "FixPoint 0 0"},
                "Boundary condition blocks (e.g. 'MoveLine') can not be nested."},
            {"line in 3D", mpm3D, {"MoveLine 0 0 1 0"}, "Boundary condition command can only be in 2D analyses."},
            {"box in 2D", mpm, {"MoveBox 0 0 0 1 1 1"}, "Boundary condition command can only be in 3D analyses."},
            {"box in FEA", fea, {"LoadBox 0 0 0 1 1 1"}, "The 'LoadBox' command can only be used for MPM analyses."},
            {"arc in FEA", fea, {"MoveArc 0 0 1 1 0 90"}, "The 'MoveArc' command can only be used for MPM analyses."},
            {"line zone in FEA, word as typed", fea, {"LOADLINE 0 0 1 0"},
                "The 'LOADLINE' commands can only be used for MPM analyses."},
            {"shape zone in FEA", fea, {"GridBC"}, "The 'GridBC' commands can only be used for MPM analyses."},
            {"fixline in MPM", mpm, {"FixLine 0 0 1 0"}, "The 'FixLine' commands can only be used for FEA analyses."},
            {"fixpoint in MPM", mpm, {"FixPoint 0 0"}, "The 'Fixpoint' command can only be used for FEA analyses."},
            {"undefined path", fea, {"FixLine top"}, "Undefined path in 'FixLine' command."},
            {"undefined keypoint", fea, {"FixPoint P2"}, "Undefined keypoint in 'FixPoint' command."},
            {"cylinder axis", mpm3D, {"MoveBox 0 0 0 1 1 1 w"}, "Axis for cylinder (7th parameter) not recognized."},
            {"arc angles required", mpm, {"LoadArc 0 0 1 1 0"}, "<LoadArc> command needs more than 5 arguments."},
            {"end of another zone", mpm, {"MoveLine 0 0 1 0", "EndLoadLine"}, "'EndLoadLine' not matched by 'LoadLine' command."},
            {"end without a zone", fea, {"EndFixPoint"}, "'EndFixPoint' not matched by 'FixPoint' command."},
            {"selection of a missing keypoint also ends", fea, {"SelectPoint P9"}, "Undefined keypoint in 'FixPoint' command."},
        },
        feaGeometry);
}

// Load and particle zones go to loadedPts, move zones to nodalBCs, each list in the order in which
// its zones were closed. The script mixes the two kinds to show that they do not disturb each
// other.
TEST(BCCommands, ZonesAreFiledInTheirListsInClosingOrder)
{
    CommandDriver driver(mpm);
    // LoadRect takes its limits in pairs, so "3 1 0 2" means x from 3 to 1 and y from 0 to 2, and
    // the x limits are sorted to 1 and 3. The last number of MoveLine is a tolerance whose sign is
    // dropped: -0.25 is written as 0.25.
    EXPECT_TRUE(driver.perform({"LoadRect 3 1 0 2", "Load x constant 1", "EndLoadRect", "MoveLine 0 1 2 3 -0.25",
        "Velocity y constant 0", "EndMoveLine", "ParticleBC", "Rect 0 1 0 1", "Load x constant 1", "Load y linear 2 0.5",
        "EndParticleBC", "MoveArc 0 0 2 2 0 90", "EndMoveArc"}));
    EXPECT_EQ(driver.zones(driver.run().loadedPts),
        "<BCs>"
        "\n    <LdRect xmin='1' xmax='3' ymin='0' ymax='2'>\n      <LoadBC dir='1' style='1' load='1'/>\n    </LdRect>"
        "\n    <BCShape>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/>"
        "\n      <LoadBC dir='1' style='1' load='1'/>"
        "\n      <LoadBC dir='2' style='2' load='2' time='0.5'/>"
        "\n    </BCShape></BCs>");
    // MoveArc holds no conditions but is filed all the same, as an element without children.
    EXPECT_EQ(driver.zones(driver.run().nodalBCs),
        "<BCs>"
        "\n    <BCLine x1='0' y1='1' x2='2' y2='3' tolerance='0.25'>\n      <DisBC dir='2' style='1' vel='0'/>\n    </BCLine>"
        "\n    <BCArc x1='0' y1='0' x2='2' y2='2' start='0' end='90'/>"
        "</BCs>");
    // Working with zones has locked the type, which a plain Analysis command leaves open.
    EXPECT_TRUE(driver.run().npLocked);

    CommandDriver solid(mpm3D);
    // Unlike LoadRect, a box takes two corners: "1 0 3 0 2 6" is (1, 0, 3) and (0, 2, 6), sorted
    // for each axis into x 0 to 1, y 0 to 2 and z 3 to 6. The optional z is written as axis 3.
    EXPECT_TRUE(solid.perform({"MoveBox 1 0 3 0 2 6 z", "EndMoveBox", "LoadBox 0 0 0 1 1 1", "EndLoadBox"}));
    EXPECT_EQ(solid.zones(solid.run().nodalBCs),
        "<BCs>\n    <BCBox xmin='0' xmax='1' ymin='0' ymax='2' zmin='3' zmax='6' axis='3'/></BCs>");
    // LoadBox was given no axis, so the attribute is left out.
    EXPECT_EQ(solid.zones(solid.run().loadedPts),
        "<BCs>\n    <BCBox xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1'/></BCs>");
}

TEST(BCCommands, FEAZonesAndSelections)
{
    CommandDriver driver(fea);
    // Called by hand because this test uses a driver directly, and both "bottom" and P1 must exist
    // before the script names them.
    feaGeometry(driver);
    // SelectPoint and SelectLine are complete zones of their own and need no End command, so
    // FixPoint can follow without being nested. Inside the open FixPoint, Select marks that zone.
    // A plain number is written as a value, but "2*t" is kept as a function.
    EXPECT_TRUE(driver.perform({"FixLine bottom", "Displacement y 0", "Stress x 1 2", "EndFixLine", "SelectPoint P1",
        "SelectLine 0 0 1 0", "FixPoint 3 4", "Displacement x 2*t", "Load y 5", "Rotate z 10", "Select", "EndFixPoint"}));
    EXPECT_EQ(driver.zones(driver.run().nodalBCs),
        "<BCs>"
        "\n    <BCLine path='bottom'>\n      <DisBC dof='2' disp='0'/>\n      <StressBC dir='1' stress='1,2'/>\n    </BCLine>"
        "\n    <BCPt keypt='P1' select='1'/>"
        "\n    <BCLine x1='0' y1='0' x2='1' y2='0' select='1'/>"
        "\n    <BCPt x='3' y='4' select='1'>"
        "\n      <DisBC dof='1' function='2*t'/>\n      <LoadBC dof='2' load='5'/>\n      <rotate axis='3' angle='10'/>"
        "\n    </BCPt></BCs>");
    // In FEA a Load belongs to its fix zone, so it appears among the nodal conditions and this
    // list stays empty.
    EXPECT_TRUE(driver.run().loadedPts.empty());
}

// Checks that a condition is refused outside the zones it belongs in, and that its own arguments
// are looked at only once the zone is right.
TEST(BCCommands, ConditionMessages)
{
    // Several commands have two messages, one for no open zone and one for a zone of the wrong
    // kind. Stress is stricter still: a FixLine given by coordinates is refused, since the line
    // must run along a named path. The null entry means that LoadType is accepted even inside a
    // MoveLine.
    runCommandCases(
        {
            {"velocity outside", mpm, {"Velocity x constant 1"}, "'Velocity' command must be in a boundary condition block."},
            {"velocity in a load zone", mpm, {"LoadLine 0 0 1 0", "Velocity x constant 1"},
                "'Velocity' command must be in 'GridBC', 'MoveLine', 'MoveArc', or 'MoveBox' block."},
            {"temperature in a load zone", mpm, {"LoadLine 0 0 1 0", "Temperature constant 1"},
                "'Temperature' command must be in 'GridBC', 'MoveLine', 'MoveArc', or 'MoveBox' block."},
            {"pore pressure outside", mpm, {"PorePressure constant 1"},
                "'Concentration' or 'PorePressure' command must be in boundary condition block."},
            {"flux in a grid zone", mpm, {"MoveLine 0 0 1 0", "HeatFlux external 1 constant 1"},
                "'HeatFlux' command must be in 'ParticleBC', 'LoadLine', 'LoadRect', 'LoadArc', or 'LoadBox' block."},
            {"pore pressure flux outside", mpm, {"PorePressureFlux external 1 constant 1"},
                "'ConcentrationFlux' or 'PorePressureFlux' command must be in boundary condition block."},
            {"traction in FEA", fea, {"Traction x 1 constant 1"}, "The 'Traction' command can only be used for MPM analyses."},
            {"traction in a grid zone", mpm, {"GridBC", "Traction x 1 constant 1"},
                "'Traction' command must be in 'ParticleBC', 'LoadLine,' 'LoadRect,' 'LoadArc', or 'LoadBox' block."},
            {"load in a grid zone", mpm, {"MoveLine 0 0 1 0", "Load x constant 1"},
                "'Load' command must be in 'ParticleBC', 'LoadLine,' 'LoadRect,' 'LoadArc', 'LoadBox', 'FixLine,' or "
                "'FixPoint' block."},
            {"damage outside a particle zone", mpm, {"LoadLine 0 0 1 0", "Damage 1 0"},
                "'Damage' command must be in a 'ParticleBC' block."},
            {"phase field outside", mpm, {"PhaseField x"}, "'PhaseField' command must be in boundary condition block."},
            {"load type anywhere", mpm, {"MoveLine 0 0 1 0", "LoadType net", "EndMoveLine"}, nullptr},
            {"load type in FEA", fea, {"LoadType net"}, "The 'LoadType' command can only be used for MPM analyses."},
            {"displacement in MPM zone", mpm, {"MoveLine 0 0 1 0", "Displacement x 1"},
                "'Displacement' command must be in 'FixLine' or 'FixPoint' block."},
            {"stress off a path", fea, {"FixLine 0 0 1 0", "Stress x 1"}, "'Stress' command must be in 'FixLine' block along a path."},
            {"stress outside", fea, {"Stress x 1"}, "'Stress' command must be in boundary condition block."},
            {"select in an MPM zone", mpm, {"MoveLine 0 0 1 0", "Select"},
                "'Select' command must be in 'FixLine' or 'FixPoint' block."},
            {"select outside", fea, {"Select"}, "'Select' command must be in boundary condition block."},
            {"the condition's own message", mpm, {"MoveLine 0 0 1 0", "Velocity q constant 1"},
                "Direction (1st parameter) is not valid."},
        },
        feaGeometry);
}

TEST(BCCommands, BoundaryIDsBelongToTheirRun)
{
    // Two back ends interpreting at once keep their own current ID.
    CommandDriver first(mpm);
    CommandDriver second(mpm);
    // The zone is left open on purpose, so that the other driver sets its ID between this
    // BoundaryID and the condition that uses it.
    EXPECT_TRUE(first.perform({"BoundaryID 5", "MoveLine 0 0 1 0"}));
    EXPECT_TRUE(second.perform({"BoundaryID 7"}));
    // The first velocity must still carry 5 and not the 7 set meanwhile. BoundaryID without an
    // argument clears the ID, so the second velocity is written with no id attribute.
    EXPECT_TRUE(first.perform({"Velocity x constant 0", "BoundaryID", "Velocity y constant 0", "EndMoveLine"}));
    EXPECT_EQ(first.zones(first.run().nodalBCs),
        "<BCs>\n    <BCLine x1='0' y1='0' x2='1' y2='0'>"
        "\n      <DisBC dir='1' style='1' vel='0' id='5'/>\n      <DisBC dir='2' style='1' vel='0'/>\n    </BCLine></BCs>");
    // Clearing the ID in the first run must not touch the second.
    EXPECT_EQ(second.run().currentBCID, 7);

    CommandDriver plane(fea);
    plane.perform({"BoundaryID 2"});
    EXPECT_EQ(plane.error(), "The 'BoundaryID' command can only be used for MPM analyses.");
}

TEST(BCCommands, RunWideSettings)
{
    CommandDriver driver(fea);
    feaGeometry(driver);
    // Each setting is given outside any zone. Both Periodic lines and the bare Temperature at the
    // end check what a later command does to earlier values.
    EXPECT_TRUE(driver.perform({"Periodic x delta 0.5 slope", "Periodic Y Shear 2", "Resequence P1", "Cracktip 1.5 -2",
        "Temperature 20*x", "Temperature"}));
    const RunSettings &run = driver.run();
    // Both directions are on: the second Periodic command adds y to x and does not replace it.
    EXPECT_EQ(run.periodic, 3);
    EXPECT_TRUE(run.periodicDelta[0]);
    EXPECT_EQ(run.theDelta[0], 0.5);
    // "slope" without a number still switches the slope on, with the value 0.
    EXPECT_TRUE(run.periodicSlope[0]);
    EXPECT_EQ(run.theSlope[0], 0.0);
    EXPECT_FALSE(run.periodicDelta[1]);
    // "Shear" sets the same fields as "slope", here for y, whose delta stays off.
    EXPECT_TRUE(run.periodicSlope[1]);
    EXPECT_EQ(run.theSlope[1], 2.0);
    EXPECT_EQ(run.resequenceKey, "P1");
    EXPECT_EQ(run.cracktipKey, "");
    // An empty QString compares equal to a null one, so the check above cannot tell them apart. A
    // crack tip given by coordinates must leave a key that is empty but not null.
    EXPECT_FALSE(run.cracktipKey.isNull());
    EXPECT_EQ(run.cracktipX, 1.5);
    EXPECT_EQ(run.cracktipY, -2.0);
    // The expression is stored as text without being evaluated, and the Temperature command
    // without an argument leaves it in place.
    EXPECT_EQ(run.feaDeltaTemp, "20*x");

    // Temperature is a run-wide setting only in FEA; under MPM the same command needs an open
    // zone.
    runCommandCases(
        {
            {"periodic direction", fea, {"Periodic w"}, "Periodic direction (1st parameter) is not valid."},
            {"periodic option", fea, {"Periodic x twist 1"}, "Option 'twist' not allowed in Periodic command"},
            {"periodic in MPM", mpm, {"Periodic x"}, "The 'Periodic' command can only be used for FEA analyses."},
            {"resequence keypoint", fea, {"Resequence P7"}, "Undefined keypoint in 'Resequence' command."},
            {"cracktip keypoint", fea, {"Cracktip P7"}, "Undefined keypoint in 'Cracktip' command."},
            {"cracktip in MPM", mpm, {"Cracktip 0 0"}, "The 'Cracktip' command can only be used for FEA analyses."},
            {"MPM temperature outside a zone", mpm, {"Temperature 300"},
                "'Temperature' command must be in boundary condition block."},
        },
        feaGeometry);
}
