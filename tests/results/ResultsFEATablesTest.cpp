// The solution tables of FEA results: displacements and the displaced box, element forces and
// stresses, averaged nodal stresses, strain energies and their total, the result flags, and a
// broken copy for every message.
#include "ResultsFixtures.h"

#include "results/ResultsDocument.h"

#include <gtest/gtest.h>

namespace {

// Only nodes 3 and 5 have rows. The remaining nodes keep their places when the displaced box is
// computed.
const QString kDisplacements = ResultsFixture::section("NODAL DISPLACEMENTS", " Node  x-displacement  y-displacement",
                                                       {"    3    0.5   -0.25", "    5    0.01   -0.02"});

/// Element 1 (four nodes) with forces, in-plane and out-of-plane stresses and a block of another
/// quantity; element 2 (three nodes) with forces only; element 3 after the empty row that ends
/// the table.
const QString kForces = QStringLiteral(
    "\n***** 9. NODAL FORCES\n\n"
    "Forces and stresses at the nodes of each element\n"
    "Elem  Node  Fx  Fy\n"
    "------------------\n"
    "    1     1   1   2\n"
    "          2   3   4\n"
    "          3   5   6\n"
    "          4   7   8\n"
    "sigxx  Node  sxx  syy  sxy\n"
    "--------------------------\n"
    "          1  10  20  30\n"
    "          2  11  21  31\n"
    "          3  12  22  32\n"
    "          4  13  23  33\n"
    "sigzz  Node  szz  -  -\n"
    "----------------------\n"
    "          1  5  0  0\n"
    "          2  6  0  0\n"
    "          3  7  0  0\n"
    "          4  8  0  0\n"
    "Temp  Node  T\n"
    "-------------\n"
    "Elem  Node  Fx  Fy\n"
    "------------------\n"
    "    2     1   -1   -2\n"
    "          2   -3   -4\n"
    "          3   -5   -6\n"
    "\n"
    "Elem  Node  Fx  Fy\n"
    "------------------\n"
    "    3     1   9   9\n");

// Here the columns already stand in the stored order sxx, syy, szz, sxy, unlike the element
// stresses, where szz comes in a block of its own.
const QString kAverageStresses = ResultsFixture::section("AVERAGE NODAL STRESSES", " Node  sxx  syy  szz  sxy",
                                                         {"    1   1  2  3  4", "    6   5  6  7  8"});

// Each row holds two pairs of element and energy. The second row is filled up with element 0,
// whose 9 must not count: 0.5 + 0.25 + 1.0 gives the 1.75 of the last line.
const QString kEnergies = ResultsFixture::section("STRAIN ENERGIES", " Elem  Energy   Elem  Energy",
                                                  {"    1   0.5    2   0.25", "    3   1.0    0   9",
                                                   "-----------------------", "Total strain energy: 1.75"});

// Builds a plane stress mesh of six nodes and three elements around the given tables. The units
// differ from the fixture's default, so the expected values have to go through the document's
// scales.
ResultsFixture solved(const QString &sections)
{
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    fixture.units = QStringLiteral("m-kg-s");
    fixture.moreSections = sections;
    return fixture;
}

} // namespace

TEST(ResultsFEATables, EveryTableIntoTheMesh)
{
    ResultsDocument document;
    // The tables come in the order in which the failure cases of EveryMessage expect them to be
    // read.
    document.setResults(solved(kDisplacements + kForces + kAverageStresses + kEnergies).text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    const ZVUnits &units = document.units();
    const double length = units.lengthScale(), force = units.forceScale(), stress = units.feaStressScale();
    const double energy = units.energyScale();

    // The first flag stands for displacements, the second for averaged stresses, the third and
    // fourth are set by the element table, and the fifth stands for energies. The length is given
    // explicitly, so no terminating zero is needed.
    EXPECT_EQ(QByteArray(document.arch().feaResults, 5), "YYYYY");
    EXPECT_TRUE(document.hasNodalDisplacements());
    // Lists count from 0 and the text from 1, so index 2 is node 3.
    const Point3 *moved = document.nodes()[2].displace();
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->x, 0.5 * length);
    EXPECT_DOUBLE_EQ(moved->y, -0.25 * length);
    EXPECT_EQ(moved->z, 0.0);
    // The displaced node 3 widens the box to the right and below; z stays.
    const Rect3 &box = document.dispMeshBounds();
    // Node 3 moves from (2, 0) to (2.5, -0.25) and node 5 from (1, 1) to (1.01, 0.98). Nodes 4 and
    // 6 stay at y = 1, so the height is 1 + 0.25 = 1.25 and the width 2.5.
    EXPECT_DOUBLE_EQ(box.origin.x, 0.0);
    EXPECT_DOUBLE_EQ(box.origin.y, -0.25 * length);
    EXPECT_DOUBLE_EQ(box.size.x, 2.5 * length);
    EXPECT_DOUBLE_EQ(box.size.y, 1.25 * length);
    EXPECT_EQ(box.size.z, document.meshBounds().size.z);
    for (const auto &element : document.elements())
        EXPECT_TRUE(element->dispPath());

    const Element &quad = *document.elements()[0];
    // The rows count up evenly, so each value follows from the local node: local 2 has forces 5
    // and 6.
    for (int local = 0; local < 4; ++local) {
        EXPECT_DOUBLE_EQ(quad.forceOnNode(local).x, (2 * local + 1) * force) << local;
        EXPECT_DOUBLE_EQ(quad.forceOnNode(local).y, (2 * local + 2) * force) << local;
        const double *s = quad.stressOnNode(local);
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(s[0], (10 + local) * stress) << local;
        EXPECT_DOUBLE_EQ(s[1], (20 + local) * stress) << local;
        // The third stored component comes from the sigzz block and the fourth from the third
        // column of the sigxx block. Local 2 gives 12, 22, 7, 32. The "Temp" block in between must
        // leave these values alone.
        EXPECT_DOUBLE_EQ(s[2], (5 + local) * stress) << local;
        EXPECT_DOUBLE_EQ(s[3], (30 + local) * stress) << local;
    }
    const Element &triangle = *document.elements()[1];
    EXPECT_DOUBLE_EQ(triangle.forceOnNode(2).y, -6 * force);
    // Element 2 has no stress block, yet its stresses can be read and are zero, not left over from
    // element 1.
    EXPECT_EQ(triangle.stressOnNode(0)[0], 0.0);
    // The table ends at the empty row.
    EXPECT_EQ(document.elements()[2]->forceOnNode(0).x, 0.0);

    const double *nodeStress = document.nodes()[5].stress();
    ASSERT_TRUE(nodeStress);
    // Four values are read; the two remaining components are filled with zero.
    const double expected[6] = {5 * stress, 6 * stress, 7 * stress, 8 * stress, 0.0, 0.0};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(nodeStress[k], expected[k]) << k;

    // Element 0 in a second pair sets nothing; the total after the dashed line is not read.
    EXPECT_DOUBLE_EQ(document.elements()[0]->energy(), 0.5 * energy);
    EXPECT_DOUBLE_EQ(document.elements()[2]->energy(), 1.0 * energy);
    // The total is the sum of the pairs accepted, which happens to be the same as the printed
    // total.
    EXPECT_DOUBLE_EQ(document.totalEnergy(), 1.75 * energy);
}

TEST(ResultsFEATables, MissingTablesAndMPMResults)
{
    // A displaced mesh inside the undeformed box, and no other table.
    ResultsDocument document;
    // Node 5 moves from (1, 1) to (0.9, 0.9), into the mesh. Nodes 4 and 6 still hold the top edge
    // at 1, so the box keeps its size.
    document.setResults(
        solved(ResultsFixture::section("NODAL DISPLACEMENTS", " Node  dx  dy", {"    5  -0.1  -0.1"})).text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    EXPECT_EQ(QByteArray(document.arch().feaResults, 5), "YNNNN");
    const Rect3 &box = document.dispMeshBounds(), &mesh = document.meshBounds();
    EXPECT_EQ(box.origin.x, mesh.origin.x);
    EXPECT_EQ(box.size.x, mesh.size.x);
    EXPECT_EQ(box.size.y, mesh.size.y);
    EXPECT_EQ(document.totalEnergy(), 0.0);

    // The same document is loaded again on purpose: displacements, flags and displaced paths of
    // the first text must be gone, and the displaced box falls back to that of the mesh.
    document.setResults(solved(QString()).text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    EXPECT_FALSE(document.hasNodalDisplacements());
    EXPECT_EQ(QByteArray(document.arch().feaResults, 5), "NNNNN");
    EXPECT_EQ(document.dispMeshBounds().size.x, document.meshBounds().size.x);
    EXPECT_FALSE(document.elements()[0]->dispPath());

    // MPM results read none of these tables.
    ResultsFixture mpm = ResultsFixture::mpmMesh(11);
    // The sections are well formed and would be accepted in FEA results, so only the kind of
    // analysis can keep them out.
    mpm.moreSections = kDisplacements + kEnergies;
    ResultsDocument particles;
    particles.setResults(mpm.text());
    ASSERT_TRUE(particles.decodeResults(false).isNull());
    EXPECT_FALSE(particles.hasNodalDisplacements());
    EXPECT_EQ(particles.totalEnergy(), 0.0);
}

TEST(ResultsFEATables, EveryMessage)
{
    // The check that the pattern occurs guards the cases themselves: a pattern that matched
    // nothing would leave the good text unchanged. Each occurrence is replaced, not just the
    // first.
    auto replaced = [](const QString &text, const char *what, const char *with) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(what))) << what;
        return QString(text).replace(QString::fromLatin1(what), QString::fromLatin1(with));
    };
    struct Case
    {
        const char *name;
        QString sections;
        QString message;
        const char *flags; // the result flags after the failure
    };
    // The mesh has six nodes and three elements, so node 7 and element 4 are the first numbers
    // past the end. A failure stops the reading, and the flags show how far it got: a bad averaged
    // stress leaves "YNYYN", with displacements and element results in place and energies not
    // reached. The cut block ends after two of the four node rows of element 1.
    const Case cases[] = {
        {"a displacement of node 7", replaced(kDisplacements, "    5    0.01", "    7    0.01"),
         "Found nodal displacement with unexpected node number.", "NNNNN"},
        {"a displacement row cut short", replaced(kDisplacements, "    5    0.01   -0.02", "    5    0.01"),
         "The nodal displacement of node 5 could not be read.", "NNNNN"},
        {"forces starting with a quantity row", replaced(kForces, "Elem  Node  Fx  Fy\n---", "Fx  Node  Fx  Fy\n---"),
         "Found element results outside element definition.", "YNNNN"},
        {"forces of element 4", replaced(kForces, "    2     1   -1", "    4     1   -1"),
         "Found element results with unexpected element number.", "YNNNN"},
        {"a force row cut short", replaced(kForces, "          3   -5   -6", "          3   -5"),
         "The results of element 2 could not be read.", "YNNNN"},
        {"a block cut off", kForces.left(kForces.indexOf("          3   5   6")),
         "The element results end inside an element block.", "YNNNN"},
        {"an average stress of node 0", replaced(kAverageStresses, "    6   5", "    0   5"),
         "Found average nodal stress with unexpected node number.", "YNYYN"},
        {"an energy of element 4", replaced(kEnergies, "    3   1.0", "    4   1.0"),
         "Found element energy with unexpected element number.", "YYYYN"},
        {"a second energy of element 9", replaced(kEnergies, "    2   0.25", "    9   0.25"),
         "Found element energy with unexpected element number.", "YYYYN"},
    };
    for (const Case &c : cases) {
        // Each case breaks one table and keeps the other three good. The heading inside the case's
        // text tells which table it replaces.
        QString sections = kDisplacements + kForces + kAverageStresses + kEnergies;
        if (c.sections.contains("NODAL DISPLACEMENTS"))
            sections.replace(kDisplacements, c.sections);
        else if (c.sections.contains("NODAL FORCES"))
            sections.replace(kForces, c.sections);
        else if (c.sections.contains("AVERAGE NODAL STRESSES"))
            sections.replace(kAverageStresses, c.sections);
        else
            sections.replace(kEnergies, c.sections);
        ResultsDocument document;
        document.setResults(solved(sections).text());
        EXPECT_EQ(document.decodeResults(false).toStdString(), c.message.toStdString()) << c.name;
        EXPECT_EQ(QByteArray(document.arch().feaResults, 5), c.flags) << c.name;
    }
}
