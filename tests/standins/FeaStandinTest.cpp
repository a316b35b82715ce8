#include "SectionCutter.h"
#include "SolverFixtures.h"
#include "StandinProcess.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Splits a table row into its columns. A word that is no number becomes 0 but keeps its place, so
// column indexes stay right: "3 x 2" gives 3, 0, 2.
QList<double> numbers(const QString &line)
{
    QList<double> values;
    for (const QString &w : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values.append(w.toDouble());
    return values;
}

} // namespace

TEST(TarvekFEA, MeshesTheAreaAndListsEveryTable)
{
    struct Case {
        int analysis;
        int elementType;
        const char *output;
        int nodes;
        int elements;
        QStringList missing;
    };
    const QStringList conditions{"NODAL POINTS WITH FIXED DISPLACEMENTS", "NODAL POINTS WITH APPLIED LOADS"};
    // The 4 by 2 cells have 5 * 3 = 15 corner nodes. Type 3 adds 4 * 3 + 5 * 2 = 22 mid-side
    // nodes, giving 37, and type 8 one more in each of the 8 cells, giving 45. Types 1 and 4 cut
    // every cell into two triangles, so type 4 also has a node on each of 8 diagonals: 15 + 22 + 8
    // = 45.
    const Case cases[] = {
        {1, 2, "", 15, 8, {}},
        {0, 1, "", 15, 16, {}},
        {1, 3, "", 37, 8, {}},
        {1, 8, "", 45, 8, {}},
        {0, 4, "", 45, 16, {}},
        {2, 2, "", 15, 8, {}},
        {1, 2, "NYYYNN", 15, 8, {"NODAL DISPLACEMENTS", "STRAIN ENERGIES"}},
    };
    for (const Case &c : cases) {
        const QString name = QStringLiteral("analysis %1, type %2, output '%3'").arg(c.analysis).arg(c.elementType).arg(c.output);
        const QString folder = TestEnvironment::makeTempFolder();
        ASSERT_TRUE(writeTextFile(folder + "/plate-XML.kvcmd", feaInput(c.analysis, c.elementType, c.output)));
        const StandinResult run = runStandin("TarvekFEA", {folder + "/plate-XML.kvcmd"}, folder);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(name) << qPrintable(run.err);

        const QList<ResultsSection> sections = cutSections(run.out);
        QStringList expected{"HEADER", "ANALYSIS DESCRIPTION", "NODES AND ELEMENTS", "NODAL POINT COORDINATES",
                             "ELEMENT DEFINITIONS", "DEFINED MATERIALS"};
        expected << conditions << "NODAL DISPLACEMENTS" << "NODAL FORCES" << "AVERAGE NODAL STRESSES" << "STRAIN ENERGIES"
                 << "TarvekFEA RUN COMPLETED";
        for (const QString &m : c.missing)
            expected.removeAll(m);
        EXPECT_EQ(sectionNames(sections), expected) << qPrintable(name);

        const QStringList counts = findSection(sections, "NODES AND ELEMENTS").lines().value(2).split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(counts.value(1).toInt(), c.nodes) << qPrintable(name);
        EXPECT_EQ(counts.value(3).toInt(), c.elements) << qPrintable(name);
        const QStringList nodes = findSection(sections, "NODAL POINT COORDINATES").rows();
        ASSERT_EQ(nodes.size(), c.nodes) << qPrintable(name);

        // Every element is counterclockwise and names nodes of the table; axisymmetric rows
        // have no thickness.
        const QStringList elements = findSection(sections, "ELEMENT DEFINITIONS").rows();
        ASSERT_EQ(elements.size(), c.elements) << qPrintable(name);
        // Number of columns ahead of the node numbers. The row length is asserted before v is
        // indexed with it.
        const int fixed = c.analysis == 2 ? 4 : 5;
        for (const QString &row : elements) {
            const QList<double> v = numbers(row);
            EXPECT_EQ(v.value(1), c.elementType) << qPrintable(name);
            const int corners = c.elementType == 1 || c.elementType == 4 ? 3 : 4;
            ASSERT_EQ(v.size(), fixed + (c.elementType == 3 ? 8 : c.elementType == 8 ? 9 : c.elementType == 4 ? 6 : corners))
                << qPrintable(name);
            // Shoelace sum, twice the signed area and positive when the corners run
            // counterclockwise: (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2. Node numbers
            // count from 1, so node n is row n - 1. Only the corners, which come first in the row,
            // are used.
            double area = 0.0;
            for (int k = 0; k < corners; ++k) {
                const QList<double> p = numbers(nodes.value(int(v[fixed + k]) - 1));
                const QList<double> q = numbers(nodes.value(int(v[fixed + (k + 1) % corners]) - 1));
                area += p.value(1) * q.value(2) - q.value(1) * p.value(2);
            }
            EXPECT_GT(area, 0.0) << qPrintable(name) << " " << qPrintable(row);
        }

        // The left path (3 nodes, or 5 with mid-side nodes) is fixed in x and y.
        const int leftNodes = c.elementType == 1 || c.elementType == 2 ? 3 : 5;
        // Each node has one row per fixed direction, so 3 nodes give 6 rows and 5 nodes give 10.
        EXPECT_EQ(findSection(sections, conditions[0]).rows().size(), 2 * leftNodes) << qPrintable(name);
        const QStringList load = findSection(sections, conditions[1]).rows();
        ASSERT_EQ(load.size(), 1) << qPrintable(name);
        // The load row starts with a node number, which must lead to keypoint k3 at (4, 2).
        const QList<double> loaded = numbers(nodes.value(int(numbers(load[0]).value(0)) - 1));
        EXPECT_EQ(loaded.mid(1), (QList<double>{4, 2})) << qPrintable(name);

        if (!c.missing.contains("NODAL DISPLACEMENTS")) {
            EXPECT_EQ(findSection(sections, "NODAL DISPLACEMENTS").rows().size(), c.nodes) << qPrintable(name);
        }
        int blocks = 0;
        for (const QString &row : findSection(sections, "NODAL FORCES").rows(3))
            blocks += row.trimmed().startsWith('E');
        EXPECT_EQ(blocks, c.elements) << qPrintable(name);
        if (!c.missing.contains("STRAIN ENERGIES")) {
            const QStringList energies = findSection(sections, "STRAIN ENERGIES").rows();
            // Half as many rows as elements, rounded up, and two lines more, the last with the
            // total: 8 elements give 6 and 16 give 10.
            EXPECT_EQ(energies.size(), (c.elements + 1) / 2 + 2) << qPrintable(name);
            EXPECT_TRUE(energies.last().startsWith("Total strain energy: ")) << qPrintable(name);
        }
    }
}

TEST(TarvekFEA, AreasWhosePathsDoNotCloseAreRefused)
{
    const QString folder = TestEnvironment::makeTempFolder();
    QString input = feaInput(1, 2);
    // Matches only the reference inside the area, since the definition is spelled with a capital
    // P. After the top path the outline then needs one from k4 back to k1, but the bottom path
    // joins k1 and k2.
    input.replace("<path id='left'/>", "<path id='bottom'/>");
    ASSERT_TRUE(writeTextFile(folder + "/plate-XML.kvcmd", input));
    const StandinResult run = runStandin("TarvekFEA", {folder + "/plate-XML.kvcmd"}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("paths")) << qPrintable(run.err);
}
