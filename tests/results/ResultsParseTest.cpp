// Parsing a results text into the document's model: the entry, the units line, the analysis
// description and type, the mesh tables, side files, the unit switch for tiny meshes, and bad
// input of every kind.
#include "ResultsFixtures.h"

#include "mesh/Element.h"
#include "results/ResultsDocument.h"

#include "support/TestEnvironment.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// Parses the text once and answers the parse's result.
QString parse(ResultsDocument &document, const QString &text, bool checkRescale = false)
{
    // setResults() must come first, as decodeResults() works on the text the document holds. With
    // checkRescale off, a tiny mesh keeps its unit instead of answering "rescale".
    document.setResults(text);
    return document.decodeResults(checkRescale);
}

/// The text with the one match of `pattern` replaced; a pattern that matches nothing fails the
/// test, so that a broken copy is never silently the good text.
QString replaced(const QString &text, const char *pattern, const QString &with)
{
    const QRegularExpression expression(QString::fromLatin1(pattern));
    // A gtest ASSERT returns without a value, so it cannot stand in a function that answers a
    // QString; the EXPECT marks the failure and the test goes on.
    EXPECT_EQ(text.count(expression), 1) << pattern;
    return QString(text).replace(expression, with);
}

/// The text with a few characters overwritten by characters tables are made of.
QString mutated(const QString &text, QRandomGenerator &random)
{
    // This is an array and not a pointer, so that sizeof counts its characters; the 1 taken off
    // below leaves out the closing zero byte.
    static const char alphabet[] = " 0123456789.-+e\nx*:(";
    QString copy = text;
    // bounded() excludes its upper limit, so 1 to 11 characters are overwritten, and two hits may
    // land on the same place. The length of the text does not change. The text must not be empty,
    // or there is no position to choose.
    for (int k = 0, n = int(random.bounded(1, 12)); k < n; ++k)
        copy[qsizetype(random.bounded(int(copy.size())))] = QLatin1Char(alphabet[random.bounded(int(sizeof alphabet - 1))]);
    return copy;
}

/// Every element of the model names nodes that are there, and the boxes hold every node.
void expectWholeModel(const ResultsDocument &document, const std::string &what)
{
    // A failed ASSERT leaves only this function and the calling test goes on, so `what` has to
    // name the case.
    const NodeList &nodes = document.nodes();
    for (const auto &element : document.elements()) {
        // The limit is inclusive: node(numnds()) is asked for too and must answer a node of the
        // mesh. A negative number becomes a huge size_t and fails the same comparison.
        for (int i = 0; i <= element->numnds(); ++i)
            ASSERT_LT(size_t(element->node(i)), nodes.size()) << what;
        // The interface types 5 and 6, and type 7, have no outline path. Every other element must
        // have one, also when the parse failed halfway and kept only some elements.
        const bool outlined = element->elementType() != 5 && element->elementType() != 6 && element->elementType() != 7;
        ASSERT_EQ(bool(element->elemPath()), outlined) << what;
    }
    const Rect3 &box = document.meshBounds();
    for (const NodalPoint &node : nodes) {
        ASSERT_GE(node.pt().x, box.origin.x) << what;
        ASSERT_LE(node.pt().x, box.origin.x + box.size.x) << what;
    }
}

} // namespace

TEST(ResultsParse, EveryAnalysisType)
{
    struct Case
    {
        int np;
        bool fea;
        bool threeD;
        bool axisymmetric;
    };
    const Case cases[] = {
        {0, true, false, false},  {1, true, false, false},   {2, true, false, true},   {10, false, false, false},
        {11, false, false, false}, {12, false, true, false}, {13, false, false, true},
    };
    for (const Case &c : cases) {
        const std::string what = "np " + std::to_string(c.np);
        ResultsFixture fixture = c.fea ? ResultsFixture::feaMesh(c.np) : ResultsFixture::mpmMesh(c.np);
        fixture.units = QStringLiteral("m-kg-s"); // lengths in m, shown in mm
        ResultsDocument document;
        ASSERT_TRUE(parse(document, fixture.text()).isNull()) << what;

        EXPECT_EQ(document.np(), c.np) << what;
        EXPECT_EQ(document.isFEAAnalysis(), c.fea) << what;
        EXPECT_EQ(document.is3D(), c.threeD) << what;
        EXPECT_EQ(document.arch().is3D, c.threeD) << what;
        EXPECT_EQ(document.isAxisymmetric(), c.axisymmetric) << what;
        EXPECT_EQ(document.analTitle(), "Plate in tension") << what;
        EXPECT_EQ(document.analUser(), "A. Tester") << what;
        EXPECT_TRUE(document.units().newUnitsVersion()) << what;
        EXPECT_FALSE(document.hasInterfaceElements()) << what;

        // The sizes are asserted before the loops, because the loops index the model by the
        // fixture's positions.
        ASSERT_EQ(document.nnodes(), int(fixture.nodes.size())) << what;
        ASSERT_EQ(document.nodes().size(), fixture.nodes.size()) << what;
        for (size_t i = 0; i < fixture.nodes.size(); ++i) {
            const NodalPoint &node = document.nodes()[i];
            // Node and element indexes count from 1 as in the text, while the node numbers an
            // element holds count from 0: node 5 in the text is 4 there.
            EXPECT_EQ(node.index(), int(i + 1)) << what;
            EXPECT_DOUBLE_EQ(node.pt().x, 1000.0 * fixture.nodes[i].x) << what;
            EXPECT_DOUBLE_EQ(node.pt().y, 1000.0 * fixture.nodes[i].y) << what;
            EXPECT_DOUBLE_EQ(node.pt().z, 1000.0 * fixture.nodes[i].z) << what;
            EXPECT_EQ(node.hasFEAStorage(), c.fea) << what;
        }
        const Rect3 &box = document.meshBounds();
        EXPECT_EQ(box.origin.x, 0.0) << what;
        // The fixture's mesh is 2 by 1 in m, so the box is 2000 by 1000 in mm; only the 3D mesh
        // has depth.
        EXPECT_EQ(box.size.x, 2000.0) << what;
        EXPECT_EQ(box.size.y, 1000.0) << what;
        EXPECT_EQ(box.size.z, c.threeD ? 1000.0 : 0.0) << what;
        EXPECT_EQ(document.dispMeshBounds().size.x, 2000.0) << what;

        ASSERT_EQ(document.elements().size(), fixture.elements.size()) << what;
        for (size_t k = 0; k < fixture.elements.size(); ++k) {
            const Element &element = *document.elements()[k];
            const ResultsFixture::Element &expected = fixture.elements[k];
            EXPECT_EQ(element.elementType(), expected.type) << what;
            EXPECT_EQ(element.index(), qint64(k + 1)) << what;
            for (size_t i = 0; i < expected.nodes.size(); ++i)
                EXPECT_EQ(element.node(int(i)), expected.nodes[i] - 1) << what;
            EXPECT_EQ(element.hasFEAStorage(), c.fea) << what;
            // Only FEA element lines carry material, angle and thickness. The angle is no length
            // and stays as written, while a thickness of 0.5 m becomes 500.
            if (c.fea) {
                EXPECT_EQ(element.material(), expected.material) << what;
                EXPECT_EQ(element.angle(), expected.angle) << what;
                // Axisymmetric lines carry no thickness: every element gets 1.
                EXPECT_DOUBLE_EQ(element.thickness(), c.axisymmetric ? 1.0 : 1000.0 * expected.thickness) << what;
            }
            EXPECT_EQ(bool(element.elemPath()), !c.threeD) << what;
        }
        expectWholeModel(document, what);
    }
}

TEST(ResultsParse, AnalysisTypeFromTheCountsLine)
{
    struct Case
    {
        const char *line;
        int np; // -1: unknown
    };
    // Words are counted from "DOF". In the first line word 4 is the number, words 6 and 7 are
    // "Plane Strain" and word 8 is "MPM", which gives 10; with "FEA" as word 8 it gives 0. In the
    // plane stress lines "Other" is enough for the FEA code 1. Axisymmetric lines name the method
    // as word 6, and the 3D line gives 12 even with "FEA". With "two" in place of the number the
    // type is unknown, although the rest is well formed.
    const Case cases[] = {
        {"DOF per node: 2  2D Plane Strain MPM Analysis", 10},
        {"DOF per node: 2  2D Plane Strain FEA Analysis", 0},
        {"DOF per node: 2  2D Plane Stress MPM Analysis", 11},
        {"DOF per node: 2  2D Plane Stress Other", 1},
        {"DOF per node: 2  Axisymmetric MPM Analysis", 13},
        {"DOF per node: 2  Axisymmetric FEA", 2},
        {"DOF per node: 3  3D FEA Analysis", 12},
        // A plane-strain word 7 wins over an axisymmetric word 5.
        {"DOF per node: 2  Axisymmetric Plane Strain MPM", 10},
        {"DOF per node: 2  2D Plane Bending FEA", -1},
        {"DOF per node: two 2D Plane Strain FEA", -1},
        {"DOF per node: 2", -1},
    };
    for (const Case &c : cases) {
        const QString good = ResultsFixture::feaMesh(0).countsTypeLine();
        ResultsDocument document;
        const QString result = parse(document, ResultsFixture::feaMesh(0).text().replace(good, QString::fromLatin1(c.line)));
        if (c.np < 0) {
            EXPECT_EQ(result, "These results have an unknown analysis type.") << c.line;
            EXPECT_TRUE(document.nodes().empty()) << c.line;
        } else {
            // The parse's result is not checked here: the tables are still those of a plane FEA
            // mesh, so a line that names another type can make a later table fail. np() is set
            // before that.
            EXPECT_EQ(document.np(), c.np) << c.line;
        }
    }
}

TEST(ResultsParse, HeaderUnitsAndDescription)
{
    struct Case
    {
        const char *name;
        QString units;
        bool named;
        double lengthScale;
    };
    // "m-k" makes a line of ten characters and "m-kg-s" one of thirteen, which is read. The scale
    // turns the text's lengths into mm, so it is 1000 for m and 1 when no unit is taken.
    const Case cases[] = {
        {"no units line", QString(), false, 1.0},
        {"a units line of ten characters is ignored", QStringLiteral("m-k"), false, 1.0},
        {"units named", QStringLiteral("m-kg-s"), true, 1000.0},
    };
    for (const Case &c : cases) {
        ResultsFixture fixture = ResultsFixture::mpmMesh(11);
        fixture.units = c.units;
        ResultsDocument document;
        ASSERT_TRUE(parse(document, fixture.text()).isNull()) << c.name;
        EXPECT_EQ(document.units().newUnitsVersion(), c.named) << c.name;
        EXPECT_EQ(document.units().lengthScale(), c.lengthScale) << c.name;
    }

    // Short description lines give the defaults; a missing section too.
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    ResultsDocument document;
    ASSERT_TRUE(parse(document, fixture.text().replace("Title: Plate in tension", "Title:").replace("User: A. Tester", "User:")).isNull());
    EXPECT_EQ(document.analTitle(), "untitled");
    EXPECT_EQ(document.analUser(), "unknown");
    // The title line is still in the text, now under another section name, and must not be picked
    // up from there.
    ASSERT_TRUE(parse(document, fixture.text().replace("ANALYSIS DESCRIPTION", "SOMETHING ELSE")).isNull());
    EXPECT_EQ(document.analTitle(), "untitled");
}

TEST(ResultsParse, EveryMessage)
{
    const QString fea = ResultsFixture::feaMesh(0).text();
    const QString mpm = ResultsFixture::mpmMesh(11).text();
    // The fixture is taken by value, so each case changes a copy of its own. Its tables stay as
    // they are; only the announced numbers differ.
    auto withCounts = [](ResultsFixture f, int nodes, int elements) {
        f.announcedNodes = nodes;
        f.announcedElements = elements;
        return f.text();
    };
    auto withElement = [](ResultsFixture f, ResultsFixture::Element e) {
        f.elements.push_back(e);
        // The announced count grows with the list; otherwise the message about too many elements
        // could hide the one under test.
        f.announcedElements = int(f.elements.size());
        return f.text();
    };
    struct Case
    {
        const char *name;
        QString text;
        QString message;
        // Records read before the failing one stay in the document, and these two numbers say how
        // many.
        size_t nodesKept;
        size_t elementsKept;
    };
    // The kept counts follow from where a parse stops. With 5 nodes announced the sixth is refused
    // and 5 stay; with 7 announced all 6 are read and the lack shows only at the end. 2147483648
    // is one more than the largest 32-bit int. "six" acts like 0, so the first node is already too
    // many. Node numbers run from 1 to 6 here, which makes 0 and 7 the nearest bad ones. Without
    // its column heading the node section comes back whole from extractDataFrom(), so its first
    // line fails as node 1.
    const Case cases[] = {
        {"counts section of three lines", QString(fea).replace(ResultsFixture::feaMesh(0).countsTypeLine() + "\n", ""),
         "Cannot read number of nodes and element", 0, 0},
        {"no counts section", QString(fea).replace("NODES AND ELEMENTS", "NODES & ELEMENTS"),
         "Cannot read number of nodes and element", 0, 0},
        {"more nodes than announced", withCounts(ResultsFixture::feaMesh(0), 5, 3), "Found more nodes than expected.", 5, 0},
        {"no nodes announced", withCounts(ResultsFixture::feaMesh(0), 0, 3), "Found more nodes than expected.", 0, 0},
        {"a node count beyond an int", QString(fea).replace("Nodes: 6 ", "Nodes: 2147483648 "),
         "The number of nodes (2147483648) is out of range.", 0, 0},
        {"a negative element count", QString(fea).replace("Elements: 3", "Elements: -3"),
         "The number of elements (-3) is out of range.", 0, 0},
        {"a count that is no number", QString(fea).replace("Nodes: 6 ", "Nodes: six "), "Found more nodes than expected.", 0, 0},
        {"a node short", withCounts(ResultsFixture::feaMesh(0), 7, 3), "Some nodes were not found.", 6, 0},
        {"more elements than announced", withCounts(ResultsFixture::feaMesh(0), 6, 2),
         "Found more elements than expected.", 6, 2},
        {"an element short", withCounts(ResultsFixture::mpmMesh(11), 6, 3), "Some elements were not found.", 6, 2},
        {"FEA type 9", withElement(ResultsFixture::feaMesh(0), {9, {1, 2, 3}}),
         "Element type with ID 9 is not supported for FEA calculations", 6, 3},
        {"FEA type 0", withElement(ResultsFixture::feaMesh(0), {0, {1, 2, 3}}),
         "Element type with ID 0 is not supported for FEA calculations", 6, 3},
        {"MPM triangles", withElement(ResultsFixture::mpmMesh(10), {1, {1, 2, 3}}),
         "Element type with ID 1 is not supported for MPM calculations", 6, 2},
        {"MPM 6-node interface", withElement(ResultsFixture::mpmMesh(10), {6, {1, 2, 3, 3, 2, 1}}),
         "Element type with ID 6 is not supported for MPM calculations", 6, 2},
        {"node number 0", withElement(ResultsFixture::feaMesh(0), {2, {1, 0, 5, 4}}),
         "Element 4 refers to node 0, which is not in the mesh.", 6, 3},
        {"node number beyond the mesh", withElement(ResultsFixture::mpmMesh(11), {2, {1, 2, 7, 4}}),
         "Element 3 refers to node 7, which is not in the mesh.", 6, 2},
        {"node line without y", replaced(fea, "\\n +3 +2 +0\\n", "\n    3    2\n"),
         "The coordinates of node 3 could not be read.", 2, 0},
        {"node line with a word", replaced(fea, "\\n +3 +2 +0\\n", "\n    3    2  zero\n"),
         "The coordinates of node 3 could not be read.", 2, 0},
        {"3D node line without z", replaced(ResultsFixture::mpmMesh(12).text(), "\\n +1 +0 +0 +0\\n", "\n    1 0 0\n"),
         "The coordinates of node 1 could not be read.", 0, 0},
        {"element line cut short", replaced(mpm, "\\n +2 +2 +2 +3 +6 +5\\n", "\n    2    2      2      3\n"),
         "The definition of element 2 could not be read.", 6, 1},
        {"element type not an integer", replaced(mpm, "\\n +2 +2 +2 +3 +6 +5\\n", "\n    2  2.5  2  3  6  5\n"),
         "The definition of element 2 could not be read.", 6, 1},
        {"FEA element without material", replaced(fea, "\\n +1 +2 +1 +0 +0.5 +1 +2 +5 +4\\n", "\n 1 2 one 0 0.5 1 2 5 4\n"),
         "The definition of element 1 could not be read.", 6, 0},
        {"no column heading: the heading line is read as a record",
         QString(fea).replace(" Node               x               y\n", ""), "The coordinates of node 1 could not be read.", 0, 0},
    };
    for (const Case &c : cases) {
        ResultsDocument document;
        EXPECT_EQ(parse(document, c.text), c.message) << c.name;
        EXPECT_EQ(document.nodes().size(), c.nodesKept) << c.name;
        EXPECT_EQ(document.elements().size(), c.elementsKept) << c.name;
        // After a failure too, the elements that were kept may refer only to nodes that were kept.
        expectWholeModel(document, c.name);
    }

    ResultsDocument empty;
    EXPECT_EQ(empty.decodeResults(true), "These results have no sections to read.");
}

TEST(ResultsParse, TableLocatorAndInterfaceFlag)
{
    ResultsDocument document;
    // A section of one line comes back whole; so does one without a matching heading.
    EXPECT_EQ(document.extractDataFrom("***** 3. X", u" Node"), "***** 3. X");
    EXPECT_EQ(document.extractDataFrom("***** 3. X\n\n 1 2 3", u" Node"), "***** 3. X\n\n 1 2 3");
    EXPECT_EQ(document.extractDataFrom("***** 3. X\n\n Node  x\n------\n 1 2 3\n 2 3 4", u" Node"), " 1 2 3\n 2 3 4");
    // The second heading is an alternative to the first: the text has " No." with one blank, which
    // "  No." with two does not match.
    EXPECT_EQ(document.extractDataFrom("***** 3. X\n No.\n--\n 1 2 3", u"  No.", u" No."), " 1 2 3");
    EXPECT_EQ(document.extractDataFrom("***** 3. X\n No.\n--\n 1 2 3", u"  No."), "***** 3. X\n No.\n--\n 1 2 3");
    // A heading that is found but has nothing after it gives an empty text, unlike a heading that
    // is not found, which gives the whole section.
    EXPECT_EQ(document.extractDataFrom("***** 3. X\n Node", u" Node"), "");

    // A 2D node line with a third number keeps z at 0.
    ASSERT_TRUE(parse(document, replaced(ResultsFixture::feaMesh(0).text(), "\\n +2 +1 +0\\n", "\n 2 1 0 7.5\n")).isNull());
    EXPECT_EQ(document.nodes()[1].pt().z, 0.0);
    EXPECT_EQ(document.meshBounds().size.z, 0.0);

    // The older element heading; blank lines inside a table are not records; an interface
    // element sets the interface flag, and a parse without one clears it.
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    fixture.elements.push_back({5, {2, 5, 5, 2}});
    // The inner call takes one of the two blanks from the element heading; the outer one puts an
    // empty line and a line of blanks and a tab before element 2. The count of 4 below shows that
    // neither became a record.
    const QString text = replaced(replaced(fixture.text(), "\\n  No\\. Type  Mat", "\n No. Type  Mat"), "\\n +2 +1 +2 +30 ",
                                 "\n\n  \t\n    2    1    2    30 ");
    ASSERT_TRUE(parse(document, text).isNull());
    EXPECT_EQ(document.elements().size(), 4u);
    EXPECT_TRUE(document.hasInterfaceElements());
    EXPECT_EQ(document.arch().feaResults[5], 'Y');
    ASSERT_TRUE(parse(document, ResultsFixture::feaMesh(1).text()).isNull());
    EXPECT_FALSE(document.hasInterfaceElements());
    EXPECT_EQ(document.arch().feaResults[5], 'N');
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(document.arch().feaResults[i], 'N');
}

TEST(ResultsParse, SideFilesStayInTheResultsFolder)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ResultsFixtures::writeFile(folder, "mesh-nodes.txt", "1 0 0\n2 1 0\n3 2 0\n4 0 1\n5 1 1\n6 2 1\n");
    // Only the path of run.fea matters, because its folder is where side files are looked for. The
    // text comes from setResults(), so the file can stay empty.
    const QString resultsPath = ResultsFixtures::writeFile(folder, "run.fea", QByteArray());
    const QString fea = ResultsFixture::feaMesh(0).text();
    // The heading and its rows stay in the text below the File line. Six nodes after the parse
    // therefore mean that the side file took the place of the table and was not added to it.
    auto withFileLine = [&](const QString &line) {
        return QString(fea).replace(" Node               x               y\n", line + "\n Node               x               y\n");
    };

    ResultsDocument document;
    document.setFilePath(resultsPath);
    ASSERT_TRUE(parse(document, withFileLine("File:  mesh-nodes.txt  ")).isNull());
    EXPECT_EQ(document.nodes().size(), 6u);
    EXPECT_EQ(document.nodes()[5].pt().y, 1.0);
    ASSERT_TRUE(document.moreArchives());
    EXPECT_EQ(*document.moreArchives(), QStringList{folder + "/mesh-nodes.txt"});
    // A parse starts without the side files of the one before.
    ASSERT_TRUE(parse(document, fea).isNull());
    EXPECT_FALSE(document.moreArchives());

    struct Case
    {
        const char *name;
        QString line;
        const char *part;
    };
    // The absolute path is refused although it leads to the very file that was read above.
    // "sub/../../x.txt" goes down one folder and up two, which ends above the results folder.
    const Case cases[] = {
        {"missing file", "File: nothing-here.txt", "Error reading archived file: "},
        {"absolute path", "File: " + folder + "/mesh-nodes.txt", "does not name a file in the folder"},
        {"parent folder", "File: ../mesh-nodes.txt", "does not name a file in the folder"},
        {"parent folder inside", "File: sub/../../x.txt", "does not name a file in the folder"},
        {"no name", "File:   ", "does not name a file in the folder"},
    };
    for (const Case &c : cases) {
        const QString message = parse(document, withFileLine(c.line));
        EXPECT_TRUE(message.startsWith("Error reading archived file: ")) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.part))) << c.name << ": " << message.toStdString();
        // The first case follows a parse that left six nodes in this document, so an empty list
        // shows that a failing parse clears the old model.
        EXPECT_TRUE(document.nodes().empty()) << c.name;
    }

    // Without a file of its own, the document has no folder to look in.
    ResultsDocument untitled;
    EXPECT_TRUE(parse(untitled, withFileLine("File: mesh-nodes.txt")).contains("no file yet"));
    EXPECT_TRUE(untitled.rootPath("x").isNull());
    EXPECT_EQ(document.rootPath("x"), folder + "/x");
}

TEST(ResultsParse, TinyMeshesSwitchToASmallerLengthUnit)
{
    struct Case
    {
        const char *name;
        int np;
        double width;      // of the mesh in mm
        int rescales;      // parses answering "rescale" before success
        int finalIndex;
        double finalWidth; // in the final unit
    };
    // The index is 2 for mm, 1 for μm and 0 for nm. Half a millimetre becomes 500 μm after one
    // step, while 0.0005 mm goes straight to nm and shows 500 there, so one "rescale" answer can
    // skip a unit. Two millimetres need no change.
    const Case cases[] = {
        {"MPM half a millimetre", 11, 0.5, 1, 1, 500.0},
        {"FEA half a millimetre", 0, 0.5, 1, 1, 500.0},
        {"MPM half a micrometre", 11, 0.0005, 1, 0, 500.0},
        // Between 1e-9 and 1e-6 mm the mesh is below 1 in nm and below 0.001 in μm: it goes to nm
        // once and stays there.
        {"MPM a tenth of a nanometre", 10, 1e-7, 1, 0, 0.1},
        {"FEA two millimetres", 1, 2.0, 0, 2, 2.0},
    };
    for (const Case &c : cases) {
        ResultsFixture fixture = c.np < 9 ? ResultsFixture::feaMesh(c.np) : ResultsFixture::mpmMesh(c.np);
        for (ResultsFixture::Node &node : fixture.nodes) {
            // The fixture's mesh is 2 wide, so width / 2 scales it to the wanted width: for 0.5
            // the nodes lie at 0, 0.25 and 0.5.
            node.x *= c.width / 2.0;
            node.y *= c.width / 2.0;
        }
        ResultsDocument document;
        document.setResults(fixture.text());
        EXPECT_TRUE(document.decodeResults(false).isNull()) << c.name;
        EXPECT_EQ(document.units().lengthScaleIndex(), 2) << c.name << ": no switch without the check";
        int rescales = 0;
        QString result;
        // "rescale" is no error: it asks for another decode of the same text in the newly chosen
        // unit. The limit of 10 ends the loop should the unit never settle.
        while ((result = document.decodeResults(true)) == "rescale" && rescales < 10)
            ++rescales;
        EXPECT_TRUE(result.isNull()) << c.name << ": " << result.toStdString();
        EXPECT_EQ(rescales, c.rescales) << c.name;
        EXPECT_EQ(document.units().lengthScaleIndex(), c.finalIndex) << c.name;
        // The widths run from 0.1 to 500, so the ratio is compared to give each case the same
        // relative tolerance.
        EXPECT_NEAR(document.meshBounds().size.x / c.finalWidth, 1.0, 1e-9) << c.name;
    }
}

TEST(ResultsParse, BadInputNeverBreaksTheReader)
{
    // Every truncation of good texts, some with side-file lines, and texts of random bytes:
    // each parse ends with success or a message, and leaves a whole model.
    ResultsFixture interfaceMesh = ResultsFixture::feaMesh(2);
    interfaceMesh.elements.push_back({6, {1, 2, 3, 3, 2, 1}});
    const QString texts[] = {ResultsFixture::feaMesh(0).text(), interfaceMesh.text(), ResultsFixture::mpmMesh(12).text()};
    for (const QString &text : texts) {
        for (qsizetype length = 0; length <= text.size(); ++length) {
            ResultsDocument document;
            document.setResults(text.left(length));
            const QString result = document.decodeResults(true);
            // A null result promises a complete mesh, so the lists must match the announced
            // counts. A cut text may also answer "rescale", which is not null and skips this
            // check.
            if (result.isNull()) {
                EXPECT_EQ(document.nodes().size(), size_t(document.nnodes()));
                EXPECT_EQ(document.elements().size(), size_t(document.nelems()));
            }
            expectWholeModel(document, "truncated at " + std::to_string(length));
        }
    }

    // The fixed seed gives the same texts in every run, so the round number in a failure is enough
    // to get the text back.
    QRandomGenerator random(16);
    // In odd rounds round % 3 runs through 1, 0 and 2, so each of the good texts gets damaged in
    // turn.
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(int(random.bounded(1, 3000)), '\0');
        for (char &b : bytes)
            b = char(random.bounded(256));
        ResultsDocument document;
        // Odd rounds damage a good text in a few places instead.
        document.setResults(round % 2 ? mutated(texts[round % 3], random) : QString::fromLatin1(bytes));
        // A text that yields no parts is not decoded. The answer of the others is dropped, because
        // success and failure are both allowed here and only the state of the model counts.
        if (!document.resultParts().empty())
            document.decodeResults(true);
        expectWholeModel(document, "random round " + std::to_string(round));
    }
}
