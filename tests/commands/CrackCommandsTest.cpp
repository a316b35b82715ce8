// The crack commands: their checks, the cracks and global crack settings they build, and the
// solver input written from them.
#include "CommandDriver.h"

#include "commands/AnalysisType.h"
#include "inputmodel/CrackInput.h"
#include "inputmodel/MPMCracksInfo.h"

#include <gtest/gtest.h>

namespace {

// Checks the crack commands from two sides: the message that stops a bad command, and the XML that
// good ones leave in the input model. The driver tests set the analysis type directly, perform a
// few lines and write the newest crack or the shared settings on their own. NewCrack makes the
// current crack, which the commands for growing and changing it then work on, so it has to come
// first; Propagate, Friction, JContour and their like fill settings shared by all cracks and need
// no crack. The last test sends a complete text through the command language and compares the
// whole solver input.
constexpr int mpm = AnalysisType::PlaneStressMPM;
constexpr int mpm3D = AnalysisType::ThreeDMPM;
// Stands for the analyses in which the crack commands are refused.
constexpr int fea = AnalysisType::PlaneStressFEA;

/// Two materials: steel is number 1, law number 2.
void twoMaterials(CommandDriver &driver)
{
    // The order counts, because the XML names a material by its place in the list: tip='1' in the
    // expected texts is steel, and mat='2', law='2' or czm='2' is law. The name glass is left out
    // on purpose in these tests and serves as the unknown ID.
    driver.addMaterial(QStringLiteral("steel"));
    driver.addMaterial(QStringLiteral("law"));
}

/// The newest crack as its CrackList element.
QString newestCrack(CommandDriver &driver)
{
    XMLElement element(QStringLiteral("CrackList"));
    // Both calls fill the same element: the settings of the crack go on it as a whole, and its
    // points, lines or mesh go inside. The current crack is used without a check for null, so a
    // caller has to have performed a NewCrack first.
    driver.run().currentCrack->addSettings(&element);
    driver.run().currentCrack->addToNode(&element);
    return element.xmlString();
}

// Writes the settings shared by all cracks, as they stand, below an MPMHeader element, which is
// why the expected texts start with that tag. It works after a stopped command as well, as long as
// the driver is alive, since the driver gives up the run settings only in its destructor.
QString crackSettings(CommandDriver &driver)
{
    XMLElement element(QStringLiteral("MPMHeader"));
    driver.run().crackSettings->addToNode(&element);
    return element.xmlString();
}

} // namespace

TEST(CrackCommands, RefusedInFEAWithTheirLabels)
{
    // The arguments are acceptable and law exists, so the analysis type is the only ground for
    // refusal. CrackThickness has no crack before it and still gets the MPM message, so the type
    // is checked before the crack; in an MPM run the same line asks for a NewCrack instead. The
    // label in the message is not always the command typed: CrackInterface and ImperfectInterface
    // share one long text, ContactCracks reports Friction, and ContactPositionCracks reports
    // ContactPosition.
    runCommandCases(
        {
            {"NewCrack", fea, {"NewCrack 0 0"}, "The 'NewCrack' command can only be used for MPM analyses."},
            {"CrackThickness", fea, {"CrackThickness 1"},
                "The 'CrackThickness' command can only be used for MPM analyses."},
            {"CrackTractionProp", fea, {"CrackTractionProp law"},
                "The 'CrackTractionProp' command can only be used for MPM analyses."},
            {"CrackInterface", fea, {"CrackInterface 1 2"},
                "The 'ImperfectInterface', 'ImperfectInterfaceMM', 'Interface', or 'CrackInterface' command can only "
                "be used for MPM analyses."},
            {"ImperfectInterface", fea, {"ImperfectInterface 1 2"},
                "The 'ImperfectInterface', 'ImperfectInterfaceMM', 'Interface', or 'CrackInterface' command can only "
                "be used for MPM analyses."},
            {"Propagate", fea, {"Propagate 1"}, "The 'Propagate' command can only be used for MPM analyses."},
            {"AltPropagate", fea, {"AltPropagate 1"}, "The 'AltPropagate' command can only be used for MPM analyses."},
            {"PropagateLength", fea, {"PropagateLength 0.5"},
                "The 'PropagateLength' command can only be used for MPM analyses."},
            {"Friction", fea, {"Friction 0.3"}, "The 'Friction' command can only be used for MPM analyses."},
            {"ContactCracks", fea, {"ContactCracks law"}, "The 'Friction' command can only be used for MPM analyses."},
            {"ContactPositionCracks", fea, {"ContactPositionCracks 0.5"},
                "The 'ContactPosition' command can only be used for MPM analyses."},
            {"JContour", fea, {"JContour 2"}, "The 'JContour' command can only be used for MPM analyses."},
            {"MovePlane", fea, {"MovePlane cm"}, "The 'MovePlane' command can only be used for MPM analyses."},
        },
        twoMaterials);
}

// In each row with a message the last line is the one that has to fail, and the lines before it
// only build the state it needs. If one of those stopped the run, its own message would be
// compared and the row would fail. A new check placed ahead of an existing one can therefore
// change which message a row sees, even when the command is still refused.
TEST(CrackCommands, Messages)
{
    // A word is judged by its position. In GrowCrack 1 0 none the last word is a tip and has to be
    // a material, but in GrowCrackLine 1 0 2 none glass the same none only holds the place before
    // a traction law, and glass is what fails. The word exterior is good for a tip and refused as
    // a contact or traction law. Facets and a plane exclude each other within one crack, in either
    // order. The last row mixes numbers, words and upper case, and has to run through.
    runCommandCases(
        {
            // making cracks
            {"3D contact law", mpm3D, {"NewCrack 0 0 0 A glass"},
                "Contact law material for 'NewCrack' has unknown material ID."},
            {"3D exterior is no contact law", mpm3D, {"NewCrack 0 0 0 A exterior"},
                "Contact law material for 'NewCrack' has unknown material ID."},
            {"start tip", mpm, {"NewCrack 0 0 glass"}, "'NewCrack' command has unknown material ID."},
            {"start traction law unknown", mpm, {"NewCrack 0 0 free traction glass"},
                "Traction law material for 'NewCrack' has unknown material ID or is not specified."},
            {"start traction law missing", mpm, {"NewCrack 0 0 free Traction"},
                "Traction law material for 'NewCrack' has unknown material ID or is not specified."},
            {"contact word", mpm, {"NewCrack 0 0 none slippery"},
                "Contact law material for 'NewCrack' has unknown material ID."},
            {"negative friction", mpm, {"NewCrack 0 0 none -0.2"}, "Crack coefficient of friction must be positiong."},
            {"missing y", mpm, {"NewCrack 0"}, "<NewCrack> command needs more than 1 arguments."},
            // growing 2D cracks
            {"grow without a crack", mpm, {"GrowCrack 1 0"},
                "'GrowCrack' commands must come after a 'NewCrack' command."},
            {"line without a crack", mpm, {"GrowCrackLine 1 0 2"},
                "'GrowCrackLine' commands must come after a 'NewCrack' command."},
            {"arc without a crack", mpm, {"GrowCrackArc 0 0 1 1 4 0 90"},
                "'GrowCrackArc' commands must come after a 'NewCrack' command."},
            {"grow a 3D crack", mpm3D, {"NewCrack 0 0 0 A", "GrowCrack 1 0"},
                "'GrowCrack' command only alowed for 2D cracks."},
            {"line on a 3D crack", mpm3D, {"NewCrack 0 0 0 A", "GrowCrackLine 1 0 2"},
                "'GrowCrackLine' command only alowed for 2D cracks."},
            {"arc on a 3D crack", mpm3D, {"NewCrack 0 0 0 A", "GrowCrackArc 0 0 1 1 4 0 90"},
                "'GrowCrackArc' command only alowed for 2D cracks."},
            {"unknown tip as the last argument", mpm, {"NewCrack 0 0", "GrowCrack 1 0 none"},
                "Crack tip parameter has unknown material ID."},
            {"segment traction law", mpm, {"NewCrack 0 0", "GrowCrackLine 1 0 2 none glass"},
                "Crack propagation traction law parameter has unknown material ID."},
            {"exterior is no segment traction law", mpm, {"NewCrack 0 0", "GrowCrack 1 0 steel exterior"},
                "Crack propagation traction law parameter has unknown material ID."},
            {"arc angles required", mpm, {"NewCrack 0 0", "GrowCrackArc 0 0 1 1 4 0"},
                "<GrowCrackArc> command needs more than 6 arguments."},
            // 3D cracks
            {"keypoint without a crack", mpm3D, {"CrackKeypoint 1 0 0 B"},
                "'CrackKeypoint' commands must come after a 'NewCrack' command."},
            {"keypoint on a 2D crack", mpm, {"NewCrack 0 0", "CrackKeypoint 1 0 0 B"},
                "'CrackKeypoint' command only alowed for 3D cracks."},
            {"duplicate keypoint", mpm3D, {"NewCrack 0 0 0 A", "CrackKeypoint 1 0 0 A"},
                "'CrackKeypoint' command has duplicate label."},
            {"facet without a crack", mpm3D, {"CrackFacet A B C"},
                "'CrackFacet' commands must come after a 'NewCrack' command."},
            {"facet on a 2D crack", mpm, {"NewCrack 0 0", "CrackFacet A B C"},
                "'CrackFacet' command only alowed for 3D cracks."},
            {"facet of unknown keypoints", mpm3D, {"NewCrack 0 0 0 A", "CrackKeypoint 1 0 0 B", "CrackFacet A B C"},
                "'CrackFacet' command has an invalid keypoint IDs."},
            {"facet on a plane crack", mpm3D,
                {"NewCrack 0 0 0 A", "CrackKeypoint 1 0 0 B", "CrackKeypoint 0 1 0 C", "CrackPlane A B C",
                    "CrackFacet A B C"},
                "'CrackFacet' command has an invalid keypoint IDs."},
            {"facet traction law", mpm3D,
                {"NewCrack 0 0 0 A", "CrackKeypoint 1 0 0 B", "CrackKeypoint 0 1 0 C", "CrackFacet A B C -1 glass"},
                "Crack facet traction law parameter has unknown material ID."},
            {"plane without a crack", mpm3D, {"CrackPlane A B C"},
                "'CrackPlane' command must come after a 'NewCrack' command."},
            {"plane on a 2D crack", mpm, {"NewCrack 0 0", "CrackPlane A B C"},
                "'CrackPlane' command only alowed for 3D cracks."},
            {"plane after a facet", mpm3D,
                {"NewCrack 0 0 0 A", "CrackKeypoint 1 0 0 B", "CrackKeypoint 0 1 0 C", "CrackFacet A B C",
                    "CrackPlane A B C"},
                "'CrackPlane' command has an invalid keypoints ID or not only element for this crack."},
            // settings of the newest crack
            {"thickness without a crack", mpm, {"CrackThickness 1"},
                "'CrackThickness' command must come after a 'NewCrack' command."},
            {"thickness of a 3D crack", mpm3D, {"NewCrack 0 0 0 A", "CrackThickness 1"},
                "'CrackThickness' command only alowed for 2D cracks."},
            {"traction property without a crack", mpm, {"CrackTractionProp law"},
                "'CrackTractionProp' command must come after a 'NewCrack' command."},
            {"traction property material", mpm, {"NewCrack 0 0", "CrackTractionProp glass"},
                "CrackTractionProp command must specify a valid material."},
            {"interface without a crack", mpm, {"CrackInterface 1 2"},
                "'CrackInterface' command must come after a 'NewCrack' command."},
            // settings of all cracks
            {"criterion 8", mpm, {"Propagate 8"}, "Propagation type is not valid."},
            {"direction", mpm, {"Propagate 1 sideways"}, "Optional propagation direction is not valid."},
            {"propagation traction law", mpm, {"Propagate 1 0 glass"},
                "'Propagate' command has unknown material ID for propagation traction law."},
            {"alternate propagation traction law", mpm, {"AltPropagate 3 1 exterior"},
                "'Propagate' command has unknown material ID for propagation traction law."},
            {"alternate criterion", mpm, {"AltPropagate none-such"}, "Propagation type is not valid."},
            {"traction is no crack friction", mpm, {"Friction traction"},
                "Coefficient of friction must be positive number, 'none', 'stick', or 'ignore'."},
            {"negative crack friction", mpm, {"Friction -1"},
                "Coefficient of friction must be positive number, 'none', 'stick', or 'ignore'."},
            {"contact law", mpm, {"ContactCracks exterior"}, "ContactCracks command must specify a valid material."},
            {"grid energy word", mpm, {"JContour 3 1 maybe"}, "Parameter #3 on JContour must be yes or no."},
            {"grid energy integer other than 0 and 1", mpm, {"JContour 3 1 2"},
                "Parameter #3 on JContour must be yes or no."},
            {"plane style", mpm, {"MovePlane middle"}, "The selected MovePlane option was not recognized."},
            {"prevent crossings", mpm, {"MovePlane cm perhaps"},
                "The MovePlane option to prevent crack surface crossing was not recognized."},
            {"everything accepted", mpm,
                {"NewCrack 0 0 steel 0.3", "GrowCrack 1 0 law", "CrackThickness 2", "CrackTractionProp law",
                    "CrackInterface 1 2 3", "ImperfectInterface 1 2", "Propagate 0 4 law", "AltPropagate 7",
                    "PropagateLength 1", "Friction Ignore", "ContactCracks law", "ContactPositionCracks 0.5",
                    "JContour 2 0 False", "MovePlane 1 1"},
                nullptr},
        },
        twoMaterials);
}

TEST(CrackCommands, TwoDimensionalCracks)
{
    struct Case
    {
        const char *name;
        // Performed in order on one driver, so each line sees the crack left by the lines before
        // it.
        std::initializer_list<const char *> lines;
        const char *crack; ///< the newest crack's CrackList element
    };
    // A crack with only its start point writes nothing, as the first row shows. Resolutions below
    // 1 are written as 1: 0 for the line and -3 for the arc. In the row with two segments, law is
    // given as end tip on the line, yet it appears as end_tip='2' on the arc, because the end tip
    // belongs to the crack and goes on its last entry. With an interface set, the friction of 0.4
    // is not written, and the missing third interface value repeats the second, so Dnc is 200000
    // like Dnt.
    const Case cases[] = {
        {"start point only", {"NewCrack 1 2"}, "<CrackList/>"},
        {"exterior start tip", {"NewCrack 0 0 exterior", "GrowCrack 1 0"},
            "<CrackList>\n    <pt x='0' y='0' tip='-2'/>\n    <pt x='1' y='0'/></CrackList>"},
        {"free with stick friction", {"NewCrack 0 0 free stick", "GrowCrack 1 0"},
            "<CrackList friction='-5'>\n    <pt x='0' y='0'/>\n    <pt x='1' y='0'/></CrackList>"},
        {"fixed; contact law", {"NewCrack 0 0 FIXED law", "GrowCrack 1 0"},
            "<CrackList law='2' type='fixed'>\n    <pt x='0' y='0'/>\n    <pt x='1' y='0'/></CrackList>"},
        {"start traction law", {"NewCrack 0 0 none traction law", "GrowCrack 1 0"},
            "<CrackList friction='0'>\n    <pt x='0' y='0' mat='2'/>\n    <pt x='1' y='0'/></CrackList>"},
        {"a coefficient by its numeric start", {"NewCrack 0 0 none 0.25x", "GrowCrack 1 0"},
            "<CrackList friction='0.25'>\n    <pt x='0' y='0'/>\n    <pt x='1' y='0'/></CrackList>"},
        {"resolution 0 is 1", {"NewCrack 0 0", "GrowCrackLine 1 0 0"},
            "<CrackList>\n    <pt x='0' y='0'/>\n"
            "    <Line xmin='0' ymin='0' xmax='1' ymax='0' resolution='1'/></CrackList>"},
        {"placeholder tip before a traction law", {"NewCrack 0 0", "GrowCrack 1 0 none law"},
            "<CrackList>\n    <pt x='0' y='0'/>\n    <pt x='1' y='0' mat='2'/></CrackList>"},
        {"the last end tip wins and goes on the last entry",
            {"NewCrack 0 0 steel", "GrowCrackLine 1 0 2 law", "GrowCrackArc 1 0 2 1 -3 0 90"},
            "<CrackList>\n    <pt x='0' y='0' tip='1'/>\n"
            "    <Line xmin='0' ymin='0' xmax='1' ymax='0' resolution='2'/>\n"
            "    <Circle xmin='1' ymin='0' xmax='2' ymax='1' resolution='1' start_angle='0' end_angle='90' "
            "end_tip='2'/>"
            "</CrackList>"},
        {"interface before friction; traction property; thickness",
            {"NewCrack 0 0 none 0.4", "GrowCrack 1 0", "CrackInterface 1e5 2e5", "CrackTractionProp law",
                "CrackThickness 0.5"},
            "<CrackList Dt='100000' Dnt='200000' Dnc='200000' Tprop='2'>\n    <pt x='0' y='0'/>\n"
            "    <pt x='1' y='0'/>\n    <Thickness>0.5</Thickness></CrackList>"},
        {"a new crack takes the thickness before it",
            {"NewCrack 0 0", "CrackThickness 0.5", "NewCrack 0 1", "GrowCrack 1 1"},
            "<CrackList>\n    <pt x='0' y='1'/>\n    <pt x='1' y='1'/>\n    <Thickness>0.5</Thickness></CrackList>"},
    };
    for (const Case &c : cases) {
        // A fresh driver for each case matters here, because a new crack takes over the thickness
        // of the one before it; with a shared driver a Thickness element would show up in later
        // cases.
        CommandDriver driver(mpm);
        twoMaterials(driver);
        EXPECT_TRUE(driver.perform(c.lines)) << c.name << ": " << driver.error().toStdString();
        // newestCrack reads through this pointer, so a case that made no crack has to end the test
        // here. The check before it may fail and go on, which keeps its message in the report.
        ASSERT_TRUE(driver.run().currentCrack) << c.name;
        EXPECT_EQ(newestCrack(driver).toStdString(), c.crack) << c.name;
    }

    // The cracks chain back to the first.
    CommandDriver driver(mpm);
    EXPECT_TRUE(driver.perform({"NewCrack 0 0", "NewCrack 0 1", "NewCrack 0 2"}));
    int count = 0;
    // Goes from the newest crack back through prevCrk until it is null at the first one. The three
    // NewCrack commands make three separate cracks, so a count of 1 would mean that the link to
    // the earlier ones was lost.
    for (CrackInput *crack = driver.run().currentCrack.get(); crack; crack = crack->prevCrk())
        ++count;
    EXPECT_EQ(count, 3);
}

TEST(CrackCommands, ThreeDimensionalCracks)
{
    CommandDriver driver(mpm3D);
    twoMaterials(driver);
    // Keypoints are numbered from 1 in the order they are made, and the point of NewCrack is the
    // first: A, B, C and D become 1 to 4. The facet B D C is therefore written as 2,4,3, in the
    // order of its labels and not sorted. The number after the labels becomes the length and the
    // material after it the czm attribute; the second facet gives neither, so both attributes are
    // left out. The law on NewCrack goes on the CrackList element instead.
    EXPECT_TRUE(driver.perform({"NewCrack 0 0 0 A law", "CrackKeypoint 1 0 0 B", "CrackKeypoint 0 1 0 C",
        "CrackKeypoint 1 1 0 D", "CrackFacet A B C 0.5 law", "CrackFacet B D C"}))
        << driver.error().toStdString();
    EXPECT_EQ(newestCrack(driver).toStdString(),
        std::string("<CrackList law='2'>\n    <Mesh>"
                    "\n      <NodeList>"
                    "\n        <pt x='0' y='0' z='0'/>\n        <pt x='1' y='0' z='0'/>"
                    "\n        <pt x='0' y='1' z='0'/>\n        <pt x='1' y='1' z='0'/>"
                    "\n      </NodeList>"
                    "\n      <ElementList>"
                    "\n        <elem type='1' length='0.5' czm='2'>1,2,3</elem>"
                    "\n        <elem type='1'>2,4,3</elem>"
                    "\n      </ElementList>\n    </Mesh></CrackList>"));

    // Uses the same driver, so this crack follows the meshed one and becomes the current crack;
    // the text below must show nothing of the first. A plane is written with the coordinates of
    // its three corners in label order, P, Q and R as V0, V1 and V2, and not with keypoint
    // numbers. NewCrack names no contact law this time, so the CrackList element has no law
    // attribute.
    EXPECT_TRUE(driver.perform(
        {"NewCrack 0 0 1 P", "CrackKeypoint 2 0 1 Q", "CrackKeypoint 0 2 1 R", "CrackPlane P Q R 0.25 law"}))
        << driver.error().toStdString();
    EXPECT_EQ(newestCrack(driver).toStdString(),
        std::string("<CrackList>\n    <Plane V0x='0' V0y='0' V0z='1' V1x='2' V1y='0' V1z='1' V2x='0' V2y='2' V2z='1' "
                    "length='0.25' mat='2'/></CrackList>"));
}

TEST(CrackCommands, GlobalSettings)
{
    struct Case
    {
        const char *name;
        std::initializer_list<const char *> lines;
        // Null means that all lines have to run through.
        const char *error;
        const char *settings; ///< the Cracks element
    };
    // Several rows stop on a later argument and show what was kept by then. AltPropagate 5 up
    // leaves criterion 5 behind without a direction, and JContour 3 1 maybe keeps the size 3 but
    // neither the terms nor the grid energy. In the first row the second command fails on its
    // criterion itself, so only Propagate is written. Where contact settings compete, the contact
    // law hides the stick friction, and the interface hides the coefficient 0.3, with 11 as the
    // text of the element. As for a single crack, a missing Dnc takes the value of Dnt.
    const Case cases[] = {
        {"propagation by code and by words", {"Propagate 1 3 law", "AltPropagate energy-balance"},
            "Propagation type is not valid.",
            "<MPMHeader>\n    <Cracks>\n      <Propagate criterion='1' direction='3' traction='2'/>\n    "
            "</Cracks></MPMHeader>"},
        {"the criterion is stored before a bad direction", {"AltPropagate 5 up"},
            "Optional propagation direction is not valid.",
            "<MPMHeader>\n    <Cracks>\n      <AltPropagate criterion='5'/>\n    </Cracks></MPMHeader>"},
        {"J size alone", {"JContour 3"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <JContour type='1' size='3'/>\n    </Cracks></MPMHeader>"},
        {"J terms and grid energy", {"JContour 3 1 yes"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <JContour type='1' size='3' terms='1' gridenergy='1'/>\n    "
            "</Cracks></MPMHeader>"},
        {"the J size is stored before a bad grid word", {"JContour 3 1 maybe"},
            "Parameter #3 on JContour must be yes or no.",
            "<MPMHeader>\n    <Cracks>\n      <JContour type='1' size='3'/>\n    </Cracks></MPMHeader>"},
        {"the plane style is stored before a bad crossing word", {"MovePlane AVG sometimes"},
            "The MovePlane option to prevent crack surface crossing was not recognized.",
            "<MPMHeader>\n    <Cracks>\n      <MovePlane type='avg'/>\n    </Cracks></MPMHeader>"},
        {"plane style and crossings", {"MovePlane cm true"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <MovePlane type='cm' prevent='yes'/>\n    </Cracks></MPMHeader>"},
        {"contact law before friction", {"Friction stick", "ContactCracks law"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <Friction law='2'/>\n    </Cracks></MPMHeader>"},
        {"interface with Dnc of Dn", {"ImperfectInterface 1e6 2e6", "Friction 0.3"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <Friction Dt='1000000' Dnt='2000000' Dnc='2000000'>11</Friction>\n"
            "    </Cracks></MPMHeader>"},
        {"friction words", {"Friction single"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <Friction>-20</Friction>\n    </Cracks></MPMHeader>"},
        {"length and position", {"PropagateLength 0.5", "ContactPositionCracks 0.7"}, nullptr,
            "<MPMHeader>\n    <Cracks>\n      <PropagateLength>0.5</PropagateLength>\n"
            "      <ContactPosition>0.7</ContactPosition>\n    </Cracks></MPMHeader>"},
    };
    for (const Case &c : cases) {
        CommandDriver driver(mpm);
        twoMaterials(driver);
        const bool ran = driver.perform(c.lines);
        // When a message is expected, the result of perform is not looked at, since comparing the
        // message already shows that the run stopped and why.
        if (c.error)
            EXPECT_EQ(driver.error(), QString::fromUtf8(c.error)) << c.name;
        else
            EXPECT_TRUE(ran) << c.name << ": " << driver.error().toStdString();
        // Checked after a stop as well, because a refused command does not undo what it or the
        // commands before it have stored. Moving the checks of a handler ahead of its assignments
        // would keep the messages the same but change these texts.
        EXPECT_EQ(crackSettings(driver).toStdString(), c.settings) << c.name;
    }
}

TEST(CrackCommands, SolverInput)
{
    // Criteria and directions with blanks reach the commands as one quoted argument.
    Interpretation run;
    // The driver splits its lines at every blank, so names such as COD hoop, which becomes
    // direction 3, can only be tried through the real language, where quotes keep them together.
    // The two XMLData blocks come first because the crack commands look up steel and law when they
    // run. The text also mixes commands for one crack with commands for all: CrackTractionProp
    // changes the first crack and CrackInterface the fourth, as each is the newest at that point.
    run.run(QStringLiteral("XMLData material steel\n"
                           "<Material Type='1' Name='steel'/>\n"
                           "EndXMLData\n"
                           "XMLData material law\n"
                           "<Material Type='13' Name='law'/>\n"
                           "EndXMLData\n"
                           "NewCrack 0 0 steel\n"
                           "GrowCrackLine 1 0 0\n"
                           "GrowCrackArc 1 0 2 1 4 0 90 none law\n"
                           "GrowCrack 3 1 exterior\n"
                           "CrackThickness 0.5\n"
                           "CrackTractionProp law\n"
                           "NewCrack 0 2 free stick\n"
                           "GrowCrack 1 2\n"
                           "NewCrack 0 3 fixed traction law\n"
                           "GrowCrack 1 3 law\n"
                           "NewCrack 0 4\n"
                           "GrowCrack 1 4\n"
                           "CrackInterface 1e5 2e5\n"
                           "Propagate \"max energy release\" \"COD hoop\" law\n"
                           "AltPropagate \"max hoop stress\"\n"
                           "PropagateLength 0.25\n"
                           "ContactCracks law\n"
                           "Friction 0.3\n"
                           "ContactPosition 0.7\n"
                           "JContour 3 1 yes\n"
                           "MovePlane avg no\n"));
    // Checked before the long text, so that a stopped run shows its message first and not just a
    // difference in the solver input.
    EXPECT_TRUE(run.window.errors.isEmpty()) << run.firstError().toStdString();
    // The cracks appear in the order they were made, although the model links them from the newest
    // back. CrackThickness is given once, after the first crack, and the other three take it over,
    // so 0.5 is written four times. Tprop stays on the first crack and the interface values on the
    // fourth. On the arc, none law gives mat='2' and no tip, and the exterior tip goes on the last
    // point as -2. The contact law again hides the friction of 0.3. Blanks and line ends count,
    // since the whole text is compared.
    EXPECT_EQ(run.window.output.toStdString(),
        std::string(
            "<?xml version='1.0' encoding='UTF-8' ?>\n"
            "<!DOCTYPE ZVQFEAInput SYSTEM ''>\n"
            "<ZVQFEAInput version='3'>\n"
            "\n"
            "  <Header>\n"
            "    <Description>\n"
            "Title: \n"
            "User Name: \n"
            "\n"
            "    </Description>\n"
            "    <Analysis>11</Analysis>\n"
            "  </Header>\n"
            "\n"
            "  <MPMHeader>\n"
            "    <MPMMethod>2</MPMMethod>\n"
            "    <SkipPostExtrapolation/>\n"
            "    <GIMP type='Dirac'/>\n"
            "    <TimeStep>1e+12</TimeStep>\n"
            "    <ArchiveRoot>results/data.</ArchiveRoot>\n"
            "    <MPMArchiveOrder>iYYYYNNNNNNNNNNNNNNNNN</MPMArchiveOrder>\n"
            "    <CrackArchiveOrder>iYNNN</CrackArchiveOrder>\n"
            "    <Cracks>\n"
            "      <Propagate criterion='1' direction='3' traction='2'/>\n"
            "      <AltPropagate criterion='1'/>\n"
            "      <PropagateLength>0.25</PropagateLength>\n"
            "      <Friction law='2'/>\n"
            "      <ContactPosition>0.7</ContactPosition>\n"
            "      <JContour type='1' size='3' terms='1' gridenergy='1'/>\n"
            "      <MovePlane type='avg' prevent='no'/>\n"
            "    </Cracks>\n"
            "  </MPMHeader>\n"
            "\n"
            "  <Mesh output='file'>\n"
            "  </Mesh>\n"
            "\n"
            "  <CrackList Tprop='2'>\n"
            "    <pt x='0' y='0' tip='1'/>\n"
            "    <Line xmin='0' ymin='0' xmax='1' ymax='0' resolution='1'/>\n"
            "    <Circle xmin='1' ymin='0' xmax='2' ymax='1' resolution='4' start_angle='0' end_angle='90' mat='2'/>\n"
            "    <pt x='3' y='1' tip='-2'/>\n"
            "    <Thickness>0.5</Thickness>\n"
            "  </CrackList>\n"
            "\n"
            "  <CrackList friction='-5'>\n"
            "    <pt x='0' y='2'/>\n"
            "    <pt x='1' y='2'/>\n"
            "    <Thickness>0.5</Thickness>\n"
            "  </CrackList>\n"
            "\n"
            "  <CrackList type='fixed'>\n"
            "    <pt x='0' y='3' mat='2'/>\n"
            "    <pt x='1' y='3' tip='2'/>\n"
            "    <Thickness>0.5</Thickness>\n"
            "  </CrackList>\n"
            "\n"
            "  <CrackList Dt='100000' Dnt='200000' Dnc='200000'>\n"
            "    <pt x='0' y='4'/>\n"
            "    <pt x='1' y='4'/>\n"
            "    <Thickness>0.5</Thickness>\n"
            "  </CrackList>\n"
            "<Material Type='1' Name='steel'/>\n"
            "<Material Type='13' Name='law'/>\n"
            "\n"
            "</ZVQFEAInput>"));
}
