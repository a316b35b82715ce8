// The FEA mesh commands (keypoints, paths, areas, triangle flipping), the Origin command and the
// "@key" and "@path" words, performed by the back end on a run state prepared for an FEA
// analysis with an element type.
#include "CommandDriver.h"

#include "commands/AnalysisType.h"
#include "inputmodel/Area.h"
#include "inputmodel/BMPFile.h"
#include "inputmodel/Keypoint.h"
#include "inputmodel/Path.h"
#include "inputmodel/RawXMLData.h"
#include "inputmodel/materials/Material.h"
#include "inputmodel/xml/XMLElement.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Element type numbers as stored in lnameEl. An area keeps the number in force when it was built
// and writes it as its type attribute, type='2' or type='5' in the mesh test at the end.
constexpr int quad4 = 2;
constexpr int interface4 = 5;

/// A run set up as the Analysis and Element commands leave it, with three materials: "solid"
/// (an isotropic solid), "glue" (an interface material) and "xmlmat" (an XML fragment, which has
/// no type code).
struct MeshRun : CommandDriver
{
    explicit MeshRun(int np = AnalysisType::PlaneStrainFEA, int element = quad4)
        : CommandDriver(np)
    {
        // Area needs an element type to be set already; a test that passes 0 gets the state before
        // any Element command.
        run().lnameEl = element;
        // The order of these three entries matters: an area refers to its material by position
        // counted from 1, so solid is 1, glue 2 and xmlmat 3. Add further materials after them, or
        // the expected numbers change.
        run().materials.push_back({QStringLiteral("solid"), std::make_shared<Material>(QStringLiteral("solid"), QStringLiteral("Steel"), 1), nullptr});
        run().materials.push_back({QStringLiteral("glue"), std::make_shared<Material>(QStringLiteral("glue"), QStringLiteral("Glue"), 5), nullptr});
        // The fragment's own Name is X; commands find it by the ID set on the next line. Its entry
        // has a null Material and carries the fragment in the third member instead.
        auto xml = std::make_shared<RawXMLData>(QStringLiteral("<Material Type='5' Name='X'/>"));
        xml->setMatID(QStringLiteral("xmlmat"));
        run().materials.push_back({QStringLiteral("xmlmat"), nullptr, xml});
    }

    /// Performs the lines of `text` in order, until one stops the run.
    void perform(const char *text)
    {
        // This method hides the base class's perform, hence the qualified call below. The lines go
        // over one at a time, but open paths and areas live in the run state and carry on from
        // line to line, and from one call of this method to the next. The empty piece after a
        // final newline is skipped.
        for (const QByteArray &line : QByteArray(text).split('\n')) {
            if (!line.isEmpty() && !CommandDriver::perform({line.constData()}))
                return;
        }
    }

    /// Evaluates an expression as an assignment's right side; its value, or none after an error.
    QString evaluate(const char *expression)
    {
        // doAssign works on the word list in place: on success the third word, the expression, has
        // been replaced by its value. A failure returns a null string, which callers can tell from
        // an empty value by isNull().
        QStringList assignment{QStringLiteral("#v"), QStringLiteral("="), QString::fromUtf8(expression)};
        if (!server->doAssign(assignment, QStringLiteral("=")))
            return QString();
        return assignment[2];
    }
};

/// The Mesh element as the solver input lays it out, from the run's lists.
QString meshXML(const RunSettings &run)
{
    XMLElement mesh(QStringLiteral("Mesh"));
    mesh.addWhitespace(QStringLiteral("\n    "));
    // The mesh takes ownership of the new element; the plain pointer stays usable because mesh
    // outlives it in this function.
    XMLElement *keypoints = mesh.addNode(std::make_unique<XMLElement>(QStringLiteral("Keypoints")));
    for (const auto &keypoint : run.keypoints)
        keypoint->addToNode(keypoints);
    keypoints->addWhitespace(QStringLiteral("\n    "));
    // Follows the whitespace and children exactly as the expected text has them; this piece and
    // the one after the paths produce its lines holding nothing but four spaces.
    mesh.addWhitespace(QStringLiteral("\n    "));
    for (const auto &path : run.paths)
        path->addToNode(&mesh);
    mesh.addWhitespace(QStringLiteral("\n    "));
    for (const auto &area : run.areas)
        area->addToNode(&mesh);
    // Two spaces here instead of four put the closing Mesh tag at its own, shallower indent.
    mesh.addWhitespace(QStringLiteral("\n  "));
    return mesh.xmlString();
}

} // namespace

TEST(FEAMeshCommands, EveryRefusalStopsTheRunWithItsMessage)
{
    // Rows that leave out the last two members run as plane strain FEA with quad4 elements. An
    // element of 0 means that no element type has been chosen yet.
    struct Case
    {
        const char *name;
        const char *lines;
        const char *error;
        int np = AnalysisType::PlaneStrainFEA;
        int element = quad4;
    };
    // The corners run counterclockwise, and each path starts at the keypoint where the one before
    // it ended: B from P1 to P2, R to P3, T to P4 and L back to P1. That closed chain is what a
    // four-path area needs.
    const char *square = "Keypoint P1 0 0\nKeypoint P2 1 0\nKeypoint P3 1 1\nKeypoint P4 0 1\n"
                         "Path B 4\nKeypoints P1 P2\nEndPath\nPath R 4\nKeypoints P2 P3\nEndPath\n"
                         "Path T 4\nKeypoints P3 P4\nEndPath\nPath L 4\nKeypoints P4 P1\nEndPath\n";
    // The table below stores c_str() pointers into these strings, so they must stay alive and
    // unchanged until the loop has ended.
    const std::string onSquare = square;
    // F lies on B but runs the other way, from (1, 0) to (0, 0), with keypoints of its own. B and
    // F therefore face each other and can bound an interface area.
    const std::string facing = onSquare + "Keypoint Q1 0 0\nKeypoint Q2 1 0\nPath F 4\nKeypoints Q2 Q1\nEndPath\n";
    // Used by two rows. With quad4 the glue material is refused; with interface4 both element and
    // material are wrong and the element message comes out, so the element is checked first.
    const std::string solidArea = onSquare + "Area glue 1\nPaths B R T L\nEndArea\n";
    // Its row runs with interface4, since with quad4 the element would be refused before the solid
    // material was looked at.
    const std::string interfaceSolid = facing + "Area solid 1\nPaths B F\nEndArea\n";
    const std::string interfaceElements = facing + "Area glue 1\nPaths B F\nEndArea\n";
    // T lies at y = 1 and B at y = 0, so these two paths do not overlap although element and
    // material both suit an interface.
    const std::string notFacing = facing + "Area glue 1\nPaths B T\nEndArea\n";
    // P5 has the same coordinates as P1 but is another keypoint. L2 ends at P5 and B starts at P1,
    // and the area is refused: the paths of a solid area must share keypoints, not merely
    // positions.
    const std::string notMeeting = onSquare + "Keypoint P5 0 0\nPath L2 4\nKeypoints P4 P5\nEndPath\nArea solid 1\nPaths B R T L2\nEndArea\n";
    const std::string threePaths = onSquare + "Area solid 1\nPaths B R T\nEndArea\n";
    // Keypoint and Path either define or refer, depending on how many words follow. "Keypoint P1 0
    // 0" defines and "Keypoint P1" refers; likewise "Path L 4" and "Path L". A reference is
    // accepted just inside an open path or area, so the same name is refused for different reasons
    // in different rows.
    const Case cases[] = {
        {"keypoint in MPM", "Keypoint P1 0 0", "The 'Keypoint' command can only be used for FEA analyses.", AnalysisType::PlaneStressMPM},
        {"keypoints in MPM", "Keypoints P1", "The 'Keypoints' command can only be used for FEA analyses.", AnalysisType::PlaneStressMPM},
        {"path in MPM", "Path L 4", "The 'Path' command can only be used for FEA analyses.", AnalysisType::PlaneStressMPM},
        {"paths in MPM", "Paths L", "The 'Paths' command can only be used for FEA analyses.", AnalysisType::PlaneStressMPM},
        {"area in MPM", "Area solid 1", "The 'Area' command can only be used for FEA analyses.", AnalysisType::PlaneStressMPM},
        {"flip in MPM", "FlipTriangles", "The 'FlipTriangles' command can only be used for FEA analyses.", AnalysisType::PlaneStressMPM},
        {"keypoint without a name", "Keypoint", "<Keypoint> command needs more than 0 arguments."},
        {"keypoint with x only", "Keypoint P1 1", "<Keypoint> command needs more than 2 arguments."},
        {"keypoint defined twice", "Keypoint P1 0 0\nKeypoint P1 1 1", "Duplicate Keypoint name."},
        {"keypoint reference outside a path", "Keypoint P1 0 0\nKeypoint P1", "FEA Keypoint references must be within a Path."},
        {"reference to no keypoint", "Path L 4\nKeypoint P9", "Undefined Keypoint name."},
        {"fourth word not polar", "Keypoint P3 1 2 cartesian", "Unknown parameter #4 in Keypoint command."},
        {"keypoints outside a path", "Keypoint P1 0 0\nKeypoints P1", "'Keypoints' command must be within a Path."},
        {"keypoints naming no keypoint", "Keypoint P1 0 0\nPath L 4\nKeypoints P1 P9", "Undefined keypoint in 'Keypoints' command."},
        {"path in a path", "Path L1 4\nPath L2 4", "FEA mesh Paths can not be nested."},
        {"path defined twice", "Keypoint P1 0 0\nKeypoint P2 1 0\nPath L 4\nKeypoints P1 P2\nEndPath\nPath L 2",
            "Duplicate Path name."},
        {"path reference outside an area", "Keypoint P1 0 0\nKeypoint P2 1 0\nPath L 4\nKeypoints P1 P2\nEndPath\nPath L",
            "FEA Path references must be within an Area."},
        {"new path without intervals", "Path L2", "Undefined Path name or missing number of intervals."},
        {"path without a name", "Path", "<Path> command needs more than 0 arguments."},
        {"end path without a path", "EndPath", "'EndPath' not matched by 'Path' command."},
        {"path of one keypoint", "Keypoint P1 0 0\nPath L 4\nKeypoints P1\nEndPath", "'Path' definition unacceptable."},
        {"paths in a path", "Path L 4\nPaths L", "FEA mesh Paths can not be nested."},
        {"paths outside an area", "Paths L", "FEA 'Paths' references must be within an Area."},
        {"paths naming no path", "Area solid 1\nPaths L9", "Undefined path in 'Paths' command."},
        {"area in an area", "Area solid 1\nArea solid 1", "FEA mesh Areas can not be nested."},
        {"area while a path is open", "Path L 4\nArea solid 1", "FEA mesh Areas can not be nested."},
        {"area of an unknown material", "Area steel 1", "'Area' command has unknown material ID."},
        {"area of the exterior", "Area exterior 1", "'Area' command has unknown material ID."},
        {"area without a thickness", "Area solid", "<Area> command needs more than 1 arguments."},
        {"area before any element", "Area solid 1", "'Area' command before any 'Element' command.",
            AnalysisType::PlaneStrainFEA, 0},
        {"end area without an area", "EndArea", "'EndArea' not matched by 'Area' command or in an active 'Path'."},
        {"end area inside a path", "Area solid 1\nPath L 4\nEndArea",
            "'EndArea' not matched by 'Area' command or in an active 'Path'."},
        {"three paths", threePaths.c_str(), "'Area' definition unacceptable - Unacceptable number of paths."},
        {"four paths of an interface material", solidArea.c_str(),
            "'Area' definition unacceptable - Material for an area cannot be an interface material."},
        {"four paths of interface elements", solidArea.c_str(),
            "'Area' definition unacceptable - Elements for an area cannot be an interface element.",
            AnalysisType::PlaneStrainFEA, interface4},
        {"four paths that do not close", notMeeting.c_str(),
            "'Area' definition unacceptable - Path end point does not meet path start point."},
        {"two paths of solid elements", interfaceElements.c_str(),
            "'Area' definition unacceptable - Element for 2-path elements must be an interface element."},
        {"two paths of a solid material", interfaceSolid.c_str(),
            "'Area' definition unacceptable - Material for 2-path elements must be an interface material.",
            AnalysisType::PlaneStrainFEA, interface4},
        {"two paths that do not face", notFacing.c_str(),
            "'Area' definition unacceptable - Paths for interface elements must overlap.",
            AnalysisType::PlaneStrainFEA, interface4},
        {"origin in MPM outside an image region", "Origin 1 2", "'Origin' commands must be in a BMPRegion.",
            AnalysisType::PlaneStressMPM},
        {"origin naming no keypoint", "Origin P9", "Undefined keypoint in 'Origin' command."},
        {"origin without arguments", "Origin", "<Origin> command needs more than 0 arguments."},
    };
    for (const Case &c : cases) {
        // A new run for each row, so that no keypoint, open path or earlier error carries over.
        MeshRun run(c.np, c.element);
        run.perform(c.lines);
        // Exactly one error shows that the run stopped at the refused line and that the refusal
        // was reported once.
        EXPECT_EQ(run.window.errors.size(), 1) << c.name;
        EXPECT_EQ(run.error(), QString::fromUtf8(c.error)) << c.name;
    }
}

TEST(FEAMeshCommands, KeypointsJoinTheListAndTheOpenPathByIdentity)
{
    MeshRun run;
    // Inside L1, "Keypoint P1" adds the existing keypoint to the path, while the P2 and P3 lines
    // define new ones that join both the path and the run's list. The list thus ends with three
    // entries, not four.
    run.perform("Keypoint P1 0 0\nPath L1 4\nKeypoint P1\nKeypoint P2 2 0\nKeypoint P3 1 1\nEndPath\n"
                "Path L2 3 0.5\nKeypoints P3 P1\nEndPath\n");
    ASSERT_TRUE(run.window.errors.isEmpty()) << run.error().toStdString();
    // These sizes are asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(run.run().keypoints.size(), 3u);
    ASSERT_EQ(run.run().paths.size(), 2u);
    const Path &l1 = *run.run().paths[0];
    const Path &l2 = *run.run().paths[1];
    EXPECT_EQ(l1.intervals(), 4);
    // L1 was given no ratio, so it has the default of 1.
    EXPECT_EQ(l1.ratio(), 1.0);
    EXPECT_EQ(l2.intervals(), 3);
    EXPECT_EQ(l2.ratio(), 0.5);
    // Comparing vectors of shared pointers compares addresses: the path must hold the same objects
    // as the run's list, not copies with equal coordinates.
    EXPECT_EQ(l1.keys(), (std::vector<std::shared_ptr<Keypoint>>{run.run().keypoints[0], run.run().keypoints[1], run.run().keypoints[2]}));
    EXPECT_EQ(l2.firstKeypoint(), l1.lastKeypoint());
    EXPECT_EQ(l2.lastKeypoint(), l1.firstKeypoint());
    // EndPath has closed the path, so later keypoints no longer join it.
    EXPECT_EQ(run.run().currentPath, nullptr);
}

TEST(FEAMeshCommands, PolarKeypointsArePlacedAboutTheOrigin)
{
    struct Case
    {
        const char *name;
        const char *lines;
        double x, y;
    };
    // The words are radius and angle in degrees. About (1, 1), radius 2 at 90 degrees gives x = 1
    // + 2 cos 90 = 1 and y = 1 + 2 sin 90 = 3; about C at (-1, 2), radius 1 at 180 degrees gives
    // (-2, 2). The origin is applied when the keypoint is defined, so a later Origin does not move
    // it.
    const Case cases[] = {
        {"about (0, 0)", "Keypoint P2 2 90 polar", 2 * std::cos(M_PI / 2), 2},
        {"about numbers", "Origin 1 1\nKeypoint P2 2 90 POLAR", 1 + 2 * std::cos(M_PI / 2), 3},
        {"about a keypoint", "Keypoint C -1 2\nOrigin C\nKeypoint P2 1 180 Polar", -2, 2 + std::sin(M_PI)},
        {"origin after the keypoint changes nothing", "Keypoint P2 3 0 polar\nOrigin 5 5", 3, 0},
        {"cartesian ignores the origin", "Origin 5 5\nKeypoint P2 3 4", 3, 4},
    };
    for (const Case &c : cases) {
        MeshRun run;
        run.perform(c.lines);
        ASSERT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.error().toStdString();
        const std::shared_ptr<Keypoint> p2 = RunServer::findID(QStringLiteral("P2"), run.run().keypoints);
        ASSERT_NE(p2, nullptr) << c.name;
        // A tolerance is needed because the cosine of M_PI / 2 is not exactly zero in floating
        // point.
        EXPECT_NEAR(p2->x(), c.x, 1e-12) << c.name;
        EXPECT_NEAR(p2->y(), c.y, 1e-12) << c.name;
    }
}

TEST(FEAMeshCommands, OriginInAnImageRegionSetsItsMapOrigin)
{
    struct Case
    {
        const char *name;
        const char *lines;
        const char *origin;
    };
    // Inside an image region the arguments may be left out and count as 0, although a bare Origin
    // is refused in an FEA run. The fourth word sets the flipped attribute for yes, true or 1;
    // with another word such as no, the attribute is not written.
    const Case cases[] = {
        {"nothing given", "Origin", "<Origin x='0' y='0' z='0'/>"},
        {"x and y", "Origin 1 2", "<Origin x='1' y='2' z='0'/>"},
        {"flipped by yes", "Origin 1 2 3 YES", "<Origin x='1' y='2' z='3' flipped='yes'/>"},
        {"flipped by true", "Origin 1 2 3 true", "<Origin x='1' y='2' z='3' flipped='yes'/>"},
        {"flipped by 1", "Origin 1 2 3 1", "<Origin x='1' y='2' z='3' flipped='yes'/>"},
        {"another word is not flipped", "Origin 1 2 3 no", "<Origin x='1' y='2' z='3'/>"},
    };
    for (const Case &c : cases) {
        MeshRun run(AnalysisType::ThreeDMPM);
        // Setting currentBMP directly puts the run inside an image region, the state in which
        // Origin is accepted in an MPM analysis.
        run.run().currentBMP = std::make_shared<BMPFile>(QStringLiteral("image.bmp"), 10, 10);
        run.perform(c.lines);
        ASSERT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.error().toStdString();
        XMLElement parent(QStringLiteral("MaterialPoints"));
        run.run().currentBMP->addToNode(&parent, AnalysisType::ThreeDMPM);
        // Looks for just the Origin element, so the other content written for the image does not
        // matter here.
        EXPECT_TRUE(parent.xmlString().contains(QString::fromUtf8(c.origin))) << c.name << ": " << parent.xmlString().toStdString();
        // The run's own origin, which places polar keypoints, must stay at 0 even where the
        // command gave x = 1.
        EXPECT_EQ(run.run().originX, 0.0) << c.name;
    }
}

TEST(FEAMeshCommands, PathsInsideAnAreaJoinBothListsAndAreasTakeElementAndFlip)
{
    MeshRun run;
    // B and R exist before the area and are brought in by Paths; T and L are defined while it is
    // open and join it when they end. FlipTriangles has to come before Area to affect it.
    run.perform("Keypoint P1 0 0\nKeypoint P2 1 0\nKeypoint P3 1 1\nKeypoint P4 0 1\n"
                "Path B 4\nKeypoints P1 P2\nEndPath\nPath R 3\nKeypoints P2 P3\nEndPath\n"
                "FlipTriangles yes\n"
                "Area _NONE_ 1\nPaths B R\nPath T 4 0.5\nKeypoints P3 P4\nEndPath\nPath L 3\nKeypoints P4 P1\nEndPath\nEndArea\n");
    ASSERT_TRUE(run.window.errors.isEmpty()) << run.error().toStdString();
    ASSERT_EQ(run.run().areas.size(), 1u);
    EXPECT_EQ(run.run().paths.size(), 4u);
    const Area &area = *run.run().areas[0];
    // Both lists have the order B, R, T, L, so they can be compared whole, and being pointers they
    // must be the same path objects.
    EXPECT_EQ(area.paths(), run.run().paths);
    // The _NONE_ marker is stored as 0, which cannot clash with a real material because those
    // count from 1.
    EXPECT_EQ(area.material(), 0);
    EXPECT_EQ(area.type(), quad4);
    EXPECT_TRUE(area.flip());
    // A null angle means that none was given; the angle attribute is then left out of the written
    // area.
    EXPECT_TRUE(area.angle().isNull());
    EXPECT_EQ(run.run().currentArea, nullptr);
}

TEST(FEAMeshCommands, AreaMaterialWordsThicknessAndAngle)
{
    struct Case
    {
        const char *name;
        const char *line;
        int material;
        double thickness;
        const char *angle; // null when none
    };
    // The material is the position in the run's list, so glue is 2 and xmlmat 3. The thickness is
    // read up to the first character that is not part of a number, so 3mm gives 3. The angle is
    // kept as typed: #ang*2 is not evaluated, and #ang need not exist.
    const Case cases[] = {
        {"no material marker", "Area _NONE_ 1", 0, 1, nullptr},
        {"a material ID", "Area glue 2.5 30", 2, 2.5, "30"},
        {"an XML material", "Area xmlmat 1 #ang*2", 3, 1, "#ang*2"},
        {"thickness by its numeric start", "Area solid 3mm", 1, 3, nullptr},
    };
    for (const Case &c : cases) {
        MeshRun run;
        run.perform(c.line);
        ASSERT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.error().toStdString();
        // The area is never ended here, so it is read from currentArea; it would join the run's
        // areas at EndArea.
        ASSERT_NE(run.run().currentArea, nullptr) << c.name;
        EXPECT_EQ(run.run().currentArea->material(), c.material) << c.name;
        EXPECT_EQ(run.run().currentArea->thickness(), c.thickness) << c.name;
        EXPECT_EQ(run.run().currentArea->angle(), c.angle ? QString::fromUtf8(c.angle) : QString()) << c.name;
    }

    // Only the exact marker means no material: a material may be called "none".
    MeshRun named;
    // The fourth entry after the three that MeshRun sets up, hence the expected material number 4.
    named.run().materials.push_back({QStringLiteral("none"), std::make_shared<Material>(QStringLiteral("none"), QStringLiteral("N"), 1), nullptr});
    named.perform("Area none 1");
    ASSERT_NE(named.run().currentArea, nullptr);
    EXPECT_EQ(named.run().currentArea->material(), 4);
}

TEST(FEAMeshCommands, FlipTrianglesTogglesOrTakesAWord)
{
    struct Case
    {
        const char *name;
        const char *lines;
        bool flip;
    };
    // The flag starts out false and a bare command inverts it; a word sets it according to whether
    // it is yes, in any case. Unlike the flipped word of Origin, 1 does not count as yes. That row
    // sets yes first, so its false cannot simply be the starting value.
    const Case cases[] = {
        {"once toggles on", "FlipTriangles", true},
        {"twice is as before", "FlipTriangles\nFlipTriangles", false},
        {"yes in any case", "FlipTriangles YES", true},
        {"1 is not yes", "FlipTriangles yes\nFlipTriangles 1", false},
        {"toggle after yes", "FlipTriangles yes\nFlipTriangles", false},
    };
    for (const Case &c : cases) {
        MeshRun run;
        run.perform(c.lines);
        ASSERT_TRUE(run.window.errors.isEmpty()) << c.name;
        EXPECT_EQ(run.run().flipTriangles, c.flip) << c.name;
    }

    // The option belongs to areas opened after it.
    MeshRun run;
    // The area takes the flag as it stands when it opens, which is false here, and the later yes
    // does not reach it.
    run.perform("Area solid 1\nFlipTriangles yes");
    EXPECT_FALSE(run.run().currentArea->flip());
}

TEST(FEAMeshCommands, InterfaceAreasAcceptXMLMaterialsAndSolidAreasTheirMaterials)
{
    // F runs back along B from (1, 0) to (0, 0) and has the reciprocal ratio, 0.5 against 2.
    const char *facingPaths = "Keypoint P1 0 0\nKeypoint P2 1 0\nKeypoint Q1 0 0\nKeypoint Q2 1 0\n"
                              "Path B 4 2\nKeypoints P1 P2\nEndPath\nPath F 4 0.5\nKeypoints Q2 Q1\nEndPath\n";
    // glue passes through its interface type code. xmlmat has no type code to test, and the area
    // must accept it all the same.
    for (const char *material : {"glue", "xmlmat"}) {
        MeshRun run(AnalysisType::PlaneStrainFEA, interface4);
        run.perform(facingPaths);
        // Continues the same run, so the paths defined by the call before are still there for the
        // Paths line.
        run.perform((std::string("Area ") + material + " 1\nPaths B F\nEndArea\n").c_str());
        EXPECT_TRUE(run.window.errors.isEmpty()) << material << ": " << run.error().toStdString();
        EXPECT_EQ(run.run().areas.size(), 1u) << material;
    }
}

TEST(FEAMeshCommands, AtWordsReadKeypointsAndPaths)
{
    struct Case
    {
        const char *name;
        const char *expression;
        const char *value; // null when the word is refused
        const char *error;
    };
    // The words @key and @path and the property names ignore case, but names do not: @key.p.x
    // fails where @key.P.x works. Numbers come back with at most eight significant digits, so
    // 0.333333333 reads as 0.33333333. A path of two keypoints has no middle, which gives an empty
    // value and not an error.
    const Case cases[] = {
        {"x", "@key.P.x", "1.5", nullptr},
        {"y in upper case", "@KEY.P.Y", "-0.25", nullptr},
        {"z", "@key.P.z", "0.0", nullptr},
        {"in arithmetic", "@key.P.x*2", "3", nullptr},
        {"name through a variable", "@key.#name.x", "1.5", nullptr},
        {"intervals", "@path.L.intervals", "6", nullptr},
        {"ratio", "@path.L.RATIO", "0.33333333", nullptr},
        {"first", "@path.L.first", "P", nullptr},
        {"middle", "@path.L.middle", "M", nullptr},
        {"last", "@path.L.last", "Q", nullptr},
        {"no middle of two", "@path.S.middle", "", nullptr},
        {"no keypoint name", "@key", nullptr, "Missing keypoint name in '@' expression"},
        {"no such keypoint", "@key.p.x", nullptr, "Undefined keypoint in '@' expression"},
        {"no keypoint property", "@key.P", nullptr, "Missing keypoint property in '@' expression"},
        {"other keypoint property", "@key.P.r", nullptr, "Unrecognized keypoint property in '@' expression"},
        {"no path name", "@path", nullptr, "Missing path name in '@' expression"},
        {"open paths are not in the list", "@path.O.ratio", nullptr, "Undefined path in '@' expression"},
        {"no path property", "@path.L", nullptr, "Missing path property in '@' expression"},
        {"other path property", "@path.L.length", nullptr, "Unrecognized path property in '@' expression"},
    };
    for (const Case &c : cases) {
        MeshRun run;
        // Path O is left open on purpose: a path enters the run's list at EndPath, so @path.O must
        // not find it.
        run.perform("Keypoint P 1.5 -0.25\nKeypoint M 2 0\nKeypoint Q 3 0\n"
                    "Path L 6 0.333333333\nKeypoints P M Q\nEndPath\nPath S 2\nKeypoints P Q\nEndPath\nPath O 2\n");
        ASSERT_TRUE(run.window.errors.isEmpty()) << c.name;
        // This is a copy of the server's table, so it has to be handed back by setVariables before
        // #name can be seen. With #name holding P, @key.#name.x reads the same keypoint as
        // @key.P.x.
        VariableTable variables = run.server->variables();
        variables.setValue(QStringLiteral("#name"), QStringLiteral("P"));
        run.server->setVariables(variables);
        const QString value = run.evaluate(c.expression);
        if (c.value) {
            EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.name;
            EXPECT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.error().toStdString();
        } else {
            // Null and not merely empty: empty is a valid value, as the row without a middle
            // keypoint shows.
            EXPECT_TRUE(value.isNull()) << c.name;
            EXPECT_EQ(run.window.errors.size(), 1) << c.name;
            EXPECT_EQ(run.error(), QString::fromUtf8(c.error)) << c.name;
            // The "@" word reports without a command of its own.
            if (!run.window.errors.isEmpty()) {
                // Guarded because first() needs a non-empty list and the size check above does not
                // end the test.
                EXPECT_EQ(run.window.errors.first().command, QString()) << c.name;
            }
        }
    }
}

// The mesh of a square of quadrilaterals with an interface along its bottom side, as the
// commands build it and the model writes it.
TEST(FEAMeshCommands, MeshOfAFourPathAndATwoPathAreaIsExactAndWellFormed)
{
    MeshRun run(AnalysisType::PlaneStrainFEA, quad4);
    // Q1 is placed about P1 at (0, 0) with radius 10 and angle 180, giving x = -10 and y = 10
    // sin(pi), a rounding remainder of about 1.22e-15 that the expected text includes. F comes
    // after EndArea, so it joins the run's paths but not the first area.
    run.perform("Keypoint P1 0 0\nKeypoint P2 10 0\nKeypoint P3 10 10\nKeypoint P4 0 10\n"
                "Origin P1\nKeypoint Q1 10 180 polar\n"
                "Area solid 1 30\nPath B 8 2\nKeypoints P1 P2\nEndPath\nPath R 4\nKeypoints P2 P3\nEndPath\n"
                "Path T 8 0.5\nKeypoints P3 P4\nEndPath\nPath L 4\nKeypoints P4 P1\nEndPath\nEndArea\n"
                "Keypoint Q2 0 0\nPath F 8 0.5\nKeypoints P2 Q2\nEndPath\n");
    ASSERT_TRUE(run.window.errors.isEmpty()) << run.error().toStdString();
    run.run().lnameEl = interface4; // as a later Element command would
    // The flag is toggled between the two areas, so the first is written with flip='0' and the
    // second with flip='1'. B serves both areas, as a side of the square and as one face of the
    // interface.
    run.perform("FlipTriangles\nArea glue 0.5\nPaths B F\nEndArea\n");
    ASSERT_TRUE(run.window.errors.isEmpty()) << run.error().toStdString();

    // Keypoints and paths appear in the order they were defined, including Q1, which no path uses.
    // A ratio of 1 is left out, as for R and L, and so is the missing angle of the second area.
    const QString expected = QStringLiteral(
        "<Mesh>\n"
        "    <Keypoints>\n"
        "      <pt x='0' y='0' id='P1'/>\n"
        "      <pt x='10' y='0' id='P2'/>\n"
        "      <pt x='10' y='10' id='P3'/>\n"
        "      <pt x='0' y='10' id='P4'/>\n"
        "      <pt x='-10' y='1.2246468e-15' id='Q1'/>\n"
        "      <pt x='0' y='0' id='Q2'/>\n"
        "    </Keypoints>\n"
        "    \n"
        "    <Path id='B' intervals='8' ratio='2'>\n"
        "      <keypt id='P1'/>\n"
        "      <keypt id='P2'/>\n"
        "    </Path>\n"
        "    <Path id='R' intervals='4'>\n"
        "      <keypt id='P2'/>\n"
        "      <keypt id='P3'/>\n"
        "    </Path>\n"
        "    <Path id='T' intervals='8' ratio='0.5'>\n"
        "      <keypt id='P3'/>\n"
        "      <keypt id='P4'/>\n"
        "    </Path>\n"
        "    <Path id='L' intervals='4'>\n"
        "      <keypt id='P4'/>\n"
        "      <keypt id='P1'/>\n"
        "    </Path>\n"
        "    <Path id='F' intervals='8' ratio='0.5'>\n"
        "      <keypt id='P2'/>\n"
        "      <keypt id='Q2'/>\n"
        "    </Path>\n"
        "    \n"
        "    <Area mat='1' thick='1' angle='30' type='2' flip='0'>\n"
        "      <path id='B'/>\n"
        "      <path id='R'/>\n"
        "      <path id='T'/>\n"
        "      <path id='L'/>\n"
        "    </Area>\n"
        "    <Area mat='2' thick='0.5' type='5' flip='1'>\n"
        "      <path id='B'/>\n"
        "      <path id='F'/>\n"
        "    </Area>\n"
        "  </Mesh>");
    const QString xml = meshXML(run.run());
    EXPECT_EQ(xml, expected);
    QXmlStreamReader reader(xml);
    // atEnd() also becomes true after a parse error, so the loop ends either way and hasError()
    // must be asked afterwards.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}
