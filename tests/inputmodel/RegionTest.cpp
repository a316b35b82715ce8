/*
 * Checks that Region turns shape commands into an ordered list of pieces and writes them as nested
 * XML, alone or inside a Body or Hole element. Most tests bind a command to the reader, let the
 * region add a piece from it, set a nesting level where needed, and compare the written text and
 * the messages recorded by the server stub. Messages add up within a test, so the loops that
 * compare them clear the list before each case. The last test checks the text of a deformation
 * directly.
 */
#include "inputmodel/Region.h"
#include "inputmodel/xml/XMLElement.h"
#include "mesh/Matrix3.h"

#include "RegionTestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString invalidAngles = QStringLiteral("Invalid arc angles (0<=start<=360 and end>=start)");

// Googletest builds a new fixture for each test, so the recorded messages start empty and do not
// leak from one test into another.
struct RegionFixture : ::testing::Test
{
    CommandFeed feed;

    /// Adds the shape of one command; `level` above 0 nests it as Cut does.
    void shape(Region &region, const QString &command, bool threeD = false, qint32 level = 0)
    {
        // The feed has a single reader, and each bind replaces its words. The shape must therefore
        // be added before the next command is bound.
        ReadInterface &reader = feed.bind(command);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with one
        // piece fewer. The command word is lowered here, before the region sees it.
        ASSERT_TRUE(region.addUsing(feed.words.first().toLower(), reader, threeD)) << command.toStdString();
        // The level applies to the piece added last, so it can be set only after the add. Level 0
        // is skipped because setLastPieceLevel answers false for it.
        if (level > 0) {
            EXPECT_TRUE(region.setLastPieceLevel(level)) << command.toStdString();
        }
    }

    // Writes the pieces alone under a neutral element, so shape tests do not depend on the
    // attributes of the body.
    static QString pieces(const Region &region)
    {
        XMLElement element(QStringLiteral("N"));
        region.addPieces(&element);
        return element.xmlString();
    }

    // Writes the whole region with its own Body or Hole element; np selects which attributes
    // appear, as the attribute test shows for 1, 11 and 12.
    static QString written(const Region &region, int np)
    {
        XMLElement parent(QStringLiteral("P"));
        region.addToNode(&parent, np);
        return parent.xmlString();
    }
};

} // namespace

// Nesting follows from the order of the pieces and their levels. With levels 0, 1, 1, 0 the first
// rect stays open for two children and is closed by the oval at level 0. A shape without children
// closes itself in its own tag.
TEST_F(RegionFixture, NestedShapesBecomeChildElementsAndEqualLevelsSiblings)
{
    Region region;
    shape(region, "rect 0 4 0 4");
    shape(region, "oval 1 2 1 2", false, 1);
    shape(region, "rect 2 3 2 3", false, 1);
    shape(region, "oval 5 6 0 1");
    EXPECT_EQ(pieces(region),
        "<N>\n      <Rect xmin='0' xmax='4' ymin='0' ymax='4'>"
        "\n        <Oval xmin='1' xmax='2' ymin='1' ymax='2'/>"
        "\n        <Rect xmin='2' xmax='3' ymin='2' ymax='3'/>"
        "\n      </Rect>"
        "\n      <Oval xmin='5' xmax='6' ymin='0' ymax='1'/></N>");

    // Two levels down, then back to the top: every open shape closes on its own line.
    Region deep;
    shape(deep, "rect 0 4 0 4");
    shape(deep, "oval 1 3 1 3", false, 1);
    shape(deep, "rect 2 3 2 3", false, 2);
    shape(deep, "oval 5 6 0 1");
    EXPECT_EQ(pieces(deep),
        "<N>\n      <Rect xmin='0' xmax='4' ymin='0' ymax='4'>"
        "\n        <Oval xmin='1' xmax='3' ymin='1' ymax='3'>"
        "\n          <Rect xmin='2' xmax='3' ymin='2' ymax='3'/>"
        "\n        </Oval>"
        "\n      </Rect>"
        "\n      <Oval xmin='5' xmax='6' ymin='0' ymax='1'/></N>");
    // Both regions above use the same feed, so this one check covers the commands of both.
    EXPECT_TRUE(feed.server.messages.isEmpty()) << feed.server.messages.join(u'|').toStdString();
}

TEST_F(RegionFixture, PolygonPointsShareOnePolygonWithOrWithoutTheEnd)
{
    const QString expected = QStringLiteral(
        "<N>\n      <Polygon>"
        "\n        <pt x='0' y='0'/>\n        <pt x='1' y='0'/>\n        <pt x='1' y='1'/>"
        "\n      </Polygon>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/></N>");
    // The end command is optional, since the following rect also closes the polygon. The written
    // text must be the same either way.
    for (bool withEnd : {true, false}) {
        Region hole;
        shape(hole, "polypt 0 0");
        shape(hole, "polypt 1 0");
        shape(hole, "polypt 1 1");
        if (withEnd)
            shape(hole, "polypt");
        shape(hole, "rect 0 1 0 1");
        EXPECT_EQ(pieces(hole), expected) << "with end " << withEnd;
        // The piece of the first point carries the count for the whole polygon, although every
        // point is a piece of its own.
        EXPECT_EQ(hole.pieces().front().polyPts(), 3);
        // Three points and the rect make four pieces; the explicit end is kept as a fifth, though
        // it writes no element of its own.
        EXPECT_EQ(hole.pieces().size(), withEnd ? 5u : 4u);
    }

    // A polygon end with no polygon open adds nothing.
    Region empty;
    shape(empty, "polypt");
    EXPECT_TRUE(empty.pieces().empty());
}

// Each point and the end command carry level 1, so the polygon stays one child of the rect. The
// polygon is indented two blanks deeper than the rect, and its points two more.
TEST_F(RegionFixture, NestedPolygonIsIndentedInsideItsShape)
{
    Region region;
    shape(region, "rect 0 4 0 4");
    shape(region, "polypt 1 1", false, 1);
    shape(region, "polypt 2 1", false, 1);
    shape(region, "polypt 2 2", false, 1);
    shape(region, "polypt", false, 1);
    EXPECT_EQ(pieces(region),
        "<N>\n      <Rect xmin='0' xmax='4' ymin='0' ymax='4'>"
        "\n        <Polygon>"
        "\n          <pt x='1' y='1'/>\n          <pt x='2' y='1'/>\n          <pt x='2' y='2'/>"
        "\n        </Polygon>"
        "\n      </Rect></N>");
}

TEST_F(RegionFixture, CommandPieceClosesTheOpenShapesFirst)
{
    Region region;
    shape(region, "rect 0 4 0 4");
    shape(region, "oval 1 2 1 2", false, 1);
    // A command piece is written at the top level, so the oval and the rect around it must both be
    // closed before it. These pieces are added directly, without the reader.
    region.addPiece(RegionPiece::command(QStringLiteral("RotateZ"), QStringLiteral("30")));
    // A null argument gives a self-closed element instead of one with empty text.
    region.addPiece(RegionPiece::command(QStringLiteral("Unrotate"), QString()));
    shape(region, "oval 5 6 0 1");
    EXPECT_EQ(pieces(region),
        "<N>\n      <Rect xmin='0' xmax='4' ymin='0' ymax='4'>"
        "\n        <Oval xmin='1' xmax='2' ymin='1' ymax='2'/>"
        "\n      </Rect>"
        "\n      <RotateZ>30</RotateZ>"
        "\n      <Unrotate/>"
        "\n      <Oval xmin='5' xmax='6' ymin='0' ymax='1'/></N>");
}

TEST_F(RegionFixture, TwoDimensionalShapeTable)
{
    struct Case
    {
        const char *command;
        const char *xml;
        QStringList messages;
    };
    const QString noEnd = QStringLiteral("Has arc start angle, but no end angle");
    // Rect and oval limits are sorted, so "rect 1 0 3 -1" gives x from 0 to 1 and y from -1 to 3.
    // Their angles are optional: 30 and 90 add an arc child, equal angles add none and are not
    // reported, and invalid ones are reported and dropped. The arc shape instead writes its angles
    // even when they are reported, with -1 and -10 standing for a pair that was not given.
    const Case cases[] = {
        {"rect 1 0 3 -1", "<Rect xmin='0' xmax='1' ymin='-1' ymax='3'/>", {}},
        {"rect 0 1 0 1 30 90", "<Rect xmin='0' xmax='1' ymin='0' ymax='1'>\n        <arc start='30' end='90'/>\n      </Rect>", {}},
        {"oval 0 1 0 1 90 90", "<Oval xmin='0' xmax='1' ymin='0' ymax='1'/>", {}},
        {"oval 0 1 0 1 30", "<Oval xmin='0' xmax='1' ymin='0' ymax='1'/>", {noEnd}},
        {"rect 0 1 0 1 -5 90", "<Rect xmin='0' xmax='1' ymin='0' ymax='1'/>", {invalidAngles}},
        {"arc 0 1 0 1", "<Arc x1='0' x2='1' y1='0' y2='1' start='-1' end='-10'/>", {invalidAngles}},
        {"arc 0 1 0 1 0 90", "<Arc x1='0' x2='1' y1='0' y2='1' start='0' end='90'/>", {}},
        {"arc 0 1 0 1 10 90 0.5", "<Arc x1='0' x2='1' y1='0' y2='1' start='10' end='90' tolerance='0.5'/>", {}},
        {"arc 0 1 0 1 400 500", "<Arc x1='0' x2='1' y1='0' y2='1' start='400' end='500'/>", {invalidAngles, invalidAngles}},
        {"arc 0 1 0 1 30", "<Arc x1='0' x2='1' y1='0' y2='1' start='30' end='0'/>", {noEnd}},
        // A line keeps the order of its points, with or without a tolerance.
        {"line 0 1 1 0", "<Line x1='0' x2='1' y1='1' y2='0'/>", {}},
        {"line 0 1 1 0 0.1", "<Line x1='0' x2='1' y1='1' y2='0' tolerance='0.1'/>", {}},
        {"polypt 2.5 -1", "<Polygon>\n        <pt x='2.5' y='-1'/>\n      </Polygon>", {}},
    };
    for (const Case &c : cases) {
        // The feed outlives the cases, so messages of the case before would otherwise be counted
        // here, while the region is new each time.
        feed.server.messages.clear();
        Region region;
        shape(region, c.command);
        EXPECT_EQ(pieces(region), QStringLiteral("<N>\n      ") + c.xml + QStringLiteral("</N>")) << c.command;
        EXPECT_EQ(feed.server.messages, c.messages) << c.command;
    }
}

TEST_F(RegionFixture, ThreeDimensionalShapeTable)
{
    struct Case
    {
        const char *command;
        const char *xml;
    };
    // The limits in z are sorted like the others: 0 and -3 become zmin -3 and zmax 0, while a line
    // again keeps its order. An axis may be a letter in either case or a digit, so z gives 3 and X
    // gives 1. Without a radius the attribute is left out.
    const Case cases[] = {
        {"box 1 0 2 0 0 -3", "<Box xmin='0' xmax='1' ymin='0' ymax='2' zmin='-3' zmax='0'/>"},
        {"sphere 0 1 0 1 0 1", "<Sphere xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1'/>"},
        {"cylinder 0 1 0 2 0 3 z", "<Cylinder xmin='0' xmax='1' ymin='0' ymax='2' zmin='0' zmax='3' axis='3'/>"},
        {"cylinder 0 1 0 2 0 3 2 0.5",
            "<Cylinder xmin='0' xmax='1' ymin='0' ymax='2' zmin='0' zmax='3' axis='2' radius='0.5'/>"},
        {"cylinder 0 1 0 1 0 1 w", "<Cylinder xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1' axis='-1'/>"},
        {"cylinder 0 1 0 1 0 1 4", "<Cylinder xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1' axis='-1'/>"},
        {"torus 0 1 0 1 0 1 X", "<Torus xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1' axis='1'/>"},
        {"torus 0 1 0 1 0 1 x 0.25",
            "<Torus xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1' axis='1' radius='0.25'/>"},
        {"line 1 0 2 3 4 5", "<Line x1='1' x2='0' y1='2' y2='3' z1='4' z2='5'/>"},
        {"line 0 1 2 3 4 5 0.1", "<Line x1='0' x2='1' y1='2' y2='3' z1='4' z2='5' tolerance='0.1'/>"},
    };
    for (const Case &c : cases) {
        Region region;
        shape(region, c.command, true);
        EXPECT_EQ(pieces(region), QStringLiteral("<N>\n      ") + c.xml + QStringLiteral("</N>")) << c.command;
    }
    // An unknown axis such as w or 4 is written as -1 and causes no message, so this list stays
    // empty for the whole table.
    EXPECT_TRUE(feed.server.messages.isEmpty()) << feed.server.messages.join(u'|').toStdString();
}

// addUsing still returns true here, which the helper asserts: true says that the word is a known
// shape, not that a piece was added. Callers that need to know must look at the pieces or the
// messages.
TEST_F(RegionFixture, MissingNumbersAddNothing)
{
    const struct
    {
        const char *command;
        bool threeD;
        const char *message;
    } cases[] = {
        {"rect 0 1 0", false, "<rect> command needs more than 3 arguments."},
        {"polypt 1", false, "<polypt> command needs more than 1 arguments."},
        {"cylinder 0 1 0 1 0 1", true, "<cylinder> command needs more than 6 arguments."},
        {"box 0 1 0 1", true, "<box> command needs more than 4 arguments."},
        {"polypt 1 2", true, "<polypt> command needs more than 2 arguments."},
    };
    for (const auto &c : cases) {
        feed.server.messages.clear();
        Region region;
        shape(region, c.command, c.threeD);
        EXPECT_TRUE(region.pieces().empty()) << c.command;
        EXPECT_EQ(feed.server.messages, QStringList{c.message}) << c.command;
    }
    Region region;
    // Only an unknown word makes addUsing return false.
    EXPECT_FALSE(region.addUsing(QStringLiteral("hexagon"), feed.bind("hexagon 1 2"), false));
}

// In 3D the points become rows of numbers inside one faces element, and the final polypt names the
// style instead of giving coordinates. The style is written in lower case.
TEST_F(RegionFixture, PolyhedronFacesAndItsEndingMessages)
{
    Region region;
    shape(region, "polypt 0 0 0", true);
    shape(region, "polypt 1 0 0", true);
    shape(region, "polypt 0 1 0", true);
    shape(region, "polypt PYRAMID", true);
    shape(region, "box 0 1 0 1 0 1", true);
    EXPECT_EQ(pieces(region),
        "<N>\n      <Polyhedron>\n        <faces style='pyramid'>"
        "\n      0 0 0\n      1 0 0\n      0 1 0"
        "\n        </faces>\n      </Polyhedron>"
        "\n      <Box xmin='0' xmax='1' ymin='0' ymax='1' zmin='0' zmax='1'/></N>");
    EXPECT_TRUE(feed.server.messages.isEmpty());

    struct Case
    {
        const char *ending;
        const char *style;
        QStringList messages;
    };
    // The length and the digits of a box are checked separately. "1290" has four characters, which
    // gives the length message, and then 9 and 0 are each outside 1 to 8, which gives the corner
    // message twice. The style is stored even when reported, except for an unknown type, which
    // leaves it empty.
    const Case cases[] = {
        {"polypt box 12345678", "12345678", {}},
        {"polypt Box 1234", "1234", {"Polyhedron box must specify order of corners in 8 integers"}},
        {"polypt box 1234567a", "1234567a", {"Polyhedron box corner numbers must be 1 to 8"}},
        {"polypt box 1290", "1290",
            {"Polyhedron box must specify order of corners in 8 integers", "Polyhedron box corner numbers must be 1 to 8",
                "Polyhedron box corner numbers must be 1 to 8"}},
        {"polypt cube", "", {"Polyhedron type in final command is not valiud"}},
    };
    for (const Case &c : cases) {
        feed.server.messages.clear();
        Region solid;
        shape(solid, "polypt 0 0 0", true);
        shape(solid, c.ending, true);
        EXPECT_EQ(feed.server.messages, c.messages) << c.ending;
        // One point and the end make two pieces, whatever was reported. The ASSERT stops the test
        // before front and back are used on a list of the wrong size.
        ASSERT_EQ(solid.pieces().size(), 2u) << c.ending;
        EXPECT_EQ(solid.pieces().front().polyPts(), 1);
        // The style comes last in the commands but is kept on the first piece, since the faces tag
        // that shows it is written ahead of the points. An empty expected style also matches a
        // null string.
        EXPECT_EQ(solid.pieces().front().polyType(), QString::fromUtf8(c.style)) << c.ending;
        EXPECT_EQ(solid.pieces().back().type(), ShapeType::PolyEnd);
    }

    feed.server.messages.clear();
    // Without a point there is no piece to hold the style, so the ending command is reported and
    // adds nothing.
    Region none;
    shape(none, "polypt tripts", true);
    EXPECT_EQ(feed.server.messages, QStringList{"Polyhedron ending command before and polyhedron points"});
    EXPECT_TRUE(none.pieces().empty());
}

// A piece may sit at most one level below the piece directly before it, and that piece must be a
// shape. Each call changes the last piece, so the order of the steps matters.
TEST_F(RegionFixture, NestingRules)
{
    Region region;
    shape(region, "rect 0 1 0 1");
    EXPECT_FALSE(region.setLastPieceLevel(1)) << "a single piece cannot nest";
    shape(region, "oval 0 1 0 1");
    EXPECT_FALSE(region.setLastPieceLevel(0));
    EXPECT_FALSE(region.setLastPieceLevel(2)) << "two levels below a top shape";
    // A refusal does not restore the old level, so the caller has to stop or set a valid one, as
    // the next step does.
    EXPECT_EQ(region.pieces().back().level(), 2) << "the refused level stays set";
    EXPECT_TRUE(region.setLastPieceLevel(1));

    region.addPiece(RegionPiece::command(QStringLiteral("RotateX"), QStringLiteral("45")));
    EXPECT_FALSE(region.setLastPieceLevel(1)) << "a command piece never nests";
    // The command now stands directly before this rect, so the shapes added earlier can no longer
    // serve as its parent.
    shape(region, "rect 0 1 0 1");
    EXPECT_FALSE(region.setLastPieceLevel(1)) << "nothing nests under a command piece";
}

TEST_F(RegionFixture, BodyAttributesByAnalysisType)
{
    // The fourth value has two uses: it is written as thick for analyses 11 and 1, and as vz for
    // 12. The attributes come out in a fixed order, not in the order of the setter calls.
    Region body(1, 0.5, -1, 2);
    body.setTemperature(300);
    body.setAngle(30);
    body.setPorepressure(5);
    body.setConcentration(0.1);
    EXPECT_EQ(written(body, 11),
        "<P>\n    <Body mat='1' vx='0.5' vy='-1' thick='2' angle='30' conc='0.1' pp='5' temp='300'>\n    </Body></P>");
    EXPECT_EQ(written(Region(3, 0, 0, 4), 12), "<P>\n    <Body mat='3' vx='0' vy='0' vz='4'>\n    </Body></P>");

    // This analysis leaves out the velocities and takes the angle as text, which is escaped for
    // the attribute.
    Region fea(2, 0, 0, 5);
    fea.setFEAAngle(QStringLiteral("phi<2"));
    EXPECT_EQ(written(fea, 1), "<P>\n    <Body mat='2' thick='5' angle='phi&lt;2'>\n    </Body></P>");

    // A region built without a material is a hole, and its temperature is not written.
    Region hole;
    hole.setTemperature(20);
    EXPECT_EQ(written(hole, 11), "<P>\n    <Hole>\n    </Hole></P>");
}

// The children have a fixed order, with the shapes last, however the setters are called.
// Expressions are escaped, as in t&lt;1, while the deformation text is already markup and goes in
// unchanged.
TEST_F(RegionFixture, BodyChildrenInTheirOrder)
{
    Region body(1, 0, 0, 1);
    // The two zeros write no element; only 3.5 appears, as Lp0Z. The x entry comes from the text
    // set next.
    body.setNumLp0X(0, 0, 3.5);
    body.setLp0X(QStringLiteral("t<1"));
    body.setVelY0(QStringLiteral("2*y"));
    body.setDeform(QStringLiteral("<Deform dX='1'/>"));
    // The count per side is squared in 2D and keeps its sign, so -2 gives -4. The solid below
    // cubes it instead: 2 gives 8.
    body.setPtsperside(-2);
    shape(body, "rect 0 1 0 1");
    EXPECT_EQ(written(body, 11),
        "<P>\n    <Body mat='1' vx='0' vy='0' thick='1'>"
        "\n      <MatlPtsPerElement>-4</MatlPtsPerElement>"
        "\n      <Deform dX='1'/>"
        "\n      <vel0Y>2*y</vel0Y>"
        "\n      <Lp0X>t&lt;1</Lp0X>"
        "\n      <Lp0Z>3.5</Lp0Z>"
        "\n      <Rect xmin='0' xmax='1' ymin='0' ymax='1'/>"
        "\n    </Body></P>");

    Region solid(1, 0, 0, 0);
    solid.setPtsperside(2);
    EXPECT_EQ(written(solid, 12),
        "<P>\n    <Body mat='1' vx='0' vy='0' vz='0'>\n      <MatlPtsPerElement>8</MatlPtsPerElement>\n    </Body></P>");
}

TEST(Region, DeformText)
{
    struct Case
    {
        const char *name;
        double g[3][3];
        bool is2D;
        Point3 translation;
        Point3 origin;
        const char *text;
    };
    // Each F value is the gradient entry plus 1 on the diagonal, and is written only where the
    // entry is not 0: 0.5 gives F11 1.5, and -0.25 gives F12 unchanged. Displacements are measured
    // from the origin, so an origin of y = -1 turns into (y+1). Terms after the x term carry their
    // own plus sign, which is why the 3D dX begins with one when it has no x term.
    const Case cases[] = {
        {"pure translation", {}, true, {1, -2, 0}, {}, "<Deform dX='1' dY='-2'/>"},
        {"nothing at all", {}, true, {}, {5, 5, 5}, nullptr},
        {"2D gradient about an origin", {{0.5, -0.25, 0}, {0, 0, 0}, {0, 0, 0}}, true, {0, 3, 0}, {2, -1, 0},
            "<Deform dX='0.5*(x-2)+(-0.25*(y+1))' dY='3' F11='1.5' F12='-0.25'/>"},
        {"z row ignored in 2D", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, true, {0, 0, 7}, {}, nullptr},
        {"3D terms", {{0, 0, 0.5}, {0, 0, 0}, {0, 0, 1}}, false, {-1, 0, -4}, {0, 0, -3},
            "<Deform dX='+(0.5*(z+3))-1' dZ='+(1*(z+3))-4' F13='0.5' F33='2'/>"},
    };
    for (const Case &c : cases) {
        const QString text = Region::deformText(c.g, c.is2D, c.translation, c.origin);
        // A null text in the table demands a null result and not merely an empty one, because null
        // is how the region marks that it has no deformation.
        if (c.text)
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        else
            EXPECT_TRUE(text.isNull()) << c.name << ": " << text.toStdString();
    }

    // Only one transform per region; one that carried nothing does not count.
    Region region(1, 0, 0, 1);
    // The default matrix has to hold zeros; otherwise the first call would store F values and the
    // deformation would not stay null.
    const Matrix3 zero;
    EXPECT_TRUE(region.addTransform(zero, {}, {}));
    EXPECT_TRUE(region.deform().isNull());
    EXPECT_TRUE(region.addTransform(zero, {1, -2, 0}, {}));
    EXPECT_EQ(region.deform(), QStringLiteral("<Deform dX='1' dY='-2'/>"));
    EXPECT_FALSE(region.addTransform(zero, {3, 0, 0}, {}));
    EXPECT_EQ(region.deform(), QStringLiteral("<Deform dX='1' dY='-2'/>"));
}
