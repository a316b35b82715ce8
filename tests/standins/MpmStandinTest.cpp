#include "SectionCutter.h"
#include "SolverFixtures.h"
#include "StandinProcess.h"

#include "standins/writer/ArchiveReader.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace standin;

namespace {

// One line of the archive list. The time is in the unit of the results text, which is ms for the
// legacy units of the 2D run and s for the mm-g-s units of the 3D run.
struct ArchiveRow {
    int step;
    double time;
    QString file;
};

/// The rows of the archive list: line 8 on, with the flag lines present.
QList<ArchiveRow> archiveRows(const ResultsSection &list)
{
    QList<ArchiveRow> rows;
    for (const QString &line : list.rows(8)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Lines without exactly three words are no archive rows and are passed over, so blank
        // lines do not count.
        if (words.size() == 3)
            rows.append({words[0].toInt(), words[1].toDouble(), words[2]});
    }
    return rows;
}

// Words of one line of a section, with lines and words counted from 0. A missing section or line
// gives an empty list, on which value() returns an empty string, so a comparison fails instead of
// reading out of range.
QStringList words(const ResultsSection &section, int line)
{
    return section.lines().value(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(TarvekMPM, TwoDimensionalRunCutsIntoSectionsAndArchivesEveryStep)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", mpm2DInput()));
    // The option -np takes the next word as its value, which must show up as the processor count
    // in the header and not be taken for the input file.
    const StandinResult run = runStandin("TarvekMPM", {"-np", "2", folder + "/run-XML.kvcmd"}, folder);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);

    const QList<ResultsSection> sections = cutSections(run.out);
    EXPECT_EQ(sectionNames(sections),
              QStringList({"HEADER", "ANALYSIS DESCRIPTION", "NODES AND ELEMENTS", "NODAL POINT COORDINATES",
                           "ELEMENT DEFINITIONS", "DEFINED MATERIALS", "NODAL POINTS WITH FIXED DISPLACEMENTS",
                           "MATERIAL POINTS WITH EXTERNAL FORCES", "FULL MASS MATRIX", "ARCHIVED ANALYSIS RESULTS",
                           "TarvekMPM RUN COMPLETED"}));
    EXPECT_TRUE(sections[0].content.contains("\nUnits: Legacy"));
    EXPECT_TRUE(sections[0].content.contains("Processors: 2"));

    const ResultsSection description = findSection(sections, "ANALYSIS DESCRIPTION");
    EXPECT_EQ(description.lines().value(2), "Title: Falling block");
    EXPECT_EQ(description.lines().value(3), "User: Tester");

    // Words 2 and 4 of line 2 count the nodes and elements; words 5 to 8 of line 3 name the type.
    const ResultsSection counts = findSection(sections, "NODES AND ELEMENTS");
    // 10 by 10 cells have 11 * 11 = 121 nodes.
    EXPECT_EQ(words(counts, 2).value(1), "121");
    EXPECT_EQ(words(counts, 2).value(3), "100");
    EXPECT_EQ(words(counts, 3).mid(3, 5), QStringList({"2", "2D", "Plane", "Strain", "MPM"}));
    EXPECT_EQ(findSection(sections, "NODAL POINT COORDINATES").rows().size(), 121);
    const QStringList elements = findSection(sections, "ELEMENT DEFINITIONS").rows();
    ASSERT_EQ(elements.size(), 100);
    // Element number, type, then the corners counterclockwise. A grid row holds 11 nodes, so the
    // node above node 1 is 12 and the one above node 2 is 13.
    EXPECT_EQ(elements[0].split(' ', Qt::SkipEmptyParts), QStringList({"1", "2", "1", "2", "13", "12"}));

    // Materials begin a line with the word Material; their type lines name the class.
    const QStringList materials = findSection(sections, "DEFINED MATERIALS").lines();
    EXPECT_TRUE(materials.contains("Material 1: Polymer"));
    EXPECT_TRUE(materials.contains("E= 2300 nu= 0.33"));
    EXPECT_TRUE(materials.contains("rho= 1.2"));
    EXPECT_TRUE(materials.contains("color= 0.2,0.4,0.6,1"));
    EXPECT_TRUE(materials.contains("Rigid material"));

    // The bottom grid line holds 11 nodes; the load rectangle 4 points of the block.
    EXPECT_EQ(findSection(sections, "NODAL POINTS WITH FIXED DISPLACEMENTS").rows().size(), 11);
    EXPECT_EQ(findSection(sections, "MATERIAL POINTS WITH EXTERNAL FORCES").rows().size(), 4);

    // 64 points of the block less the 4 of the hole, and 12 of the disk.
    const ResultsSection mass = findSection(sections, "FULL MASS MATRIX");
    // The disk has radius 1 and covers 4 cells of 4 points, which lie 0.25 or 0.75 from its centre
    // along each axis. The 4 outermost, at (0.75, 0.75), are 1.06 away and fall outside, which
    // leaves 16 - 4 = 12. In all 64 - 4 + 12 = 72.
    EXPECT_EQ(words(mass, 2).last(), "72");
    EXPECT_TRUE(mass.lines().value(3).startsWith("Orthogonal grid with cell sides x: 1 y: 1"));

    const ResultsSection list = findSection(sections, "ARCHIVED ANALYSIS RESULTS");
    EXPECT_EQ(words(list, 2).value(3), "results/data.");
    // The list shows the flag strings at full length, 2 + 23 = 25 characters for the material
    // points and 7 for the cracks.
    EXPECT_EQ(words(list, 3).value(2), QByteArray("iY") + QByteArray(23, 'N'));
    EXPECT_EQ(words(list, 4).value(3), "iYNNNNN");
    const QList<ArchiveRow> rows = archiveRows(list);
    ASSERT_EQ(rows.size(), 5);
    for (int k = 0; k < rows.size(); ++k) {
        // An archive every 0.001 s with a time step of 1e-05 s is one every 100 steps, and the
        // maximum of 0.004 s makes five with the one at time 0.
        EXPECT_EQ(rows[k].step, 100 * k);
        EXPECT_DOUBLE_EQ(rows[k].time, double(k)); // ms in the results text, s in the input
        // 72 particle and 4 crack records of 88 bytes after the 64-byte header.
        EXPECT_EQ(QFileInfo(folder + "/results/" + rows[k].file).size(), 64 + 76 * 88) << qPrintable(rows[k].file);
    }
    EXPECT_TRUE(QFileInfo::exists(folder + "/results/data.kvcmd"));

    // The last step: the block moved 0.4 mm at 100 mm/s in 4 ms, everything fell under gravity.
    const ArchiveReader last = ArchiveReader::fromFile(folder + "/results/" + rows.last().file);
    ASSERT_TRUE(last.error().isNull()) << qPrintable(last.error());
    ASSERT_EQ(last.particleCount(), 72);
    ASSERT_EQ(last.crackCount(), 4);
    // Half of g t squared in mm and s, about 0.0785 mm.
    const double fall = 0.5 * 9806.65 * 0.004 * 0.004;
    int block = 0, disk = 0;
    for (qsizetype i = 0; i < last.particleCount(); ++i) {
        const ParticleRecord p = last.particle(i);
        const double *o = p.origPosition;
        EXPECT_FALSE(o[0] > 1 && o[0] < 2 && o[1] > 1 && o[1] < 2) << "a point in the hole";
        (p.material == 1 ? block : disk)++;
        // Only the block has a starting velocity in x. The fall below is expected of the disk too,
        // although its material is rigid.
        EXPECT_NEAR(p.position[0], o[0] + (p.material == 1 ? 0.4 : 0.0), 1e-12);
        EXPECT_NEAR(p.position[1], o[1] - fall, 1e-12);
        EXPECT_GT(p.mass, 0.0);
    }
    EXPECT_EQ(block, 60);
    EXPECT_EQ(disk, 12);
    QList<int> flags;
    for (qsizetype i = 0; i < last.crackCount(); ++i)
        flags.append(last.crack(i).startFlag);
    // The first crack point carries -1 and those after it -2. The start point and the line of
    // resolution 3 make the four points.
    EXPECT_EQ(flags, (QList<int>{-1, -2, -2, -2}));
}

TEST(TarvekMPM, ThreeDimensionalRunUsesItsFlagsGroupsAndUniqueRoot)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/ball-XML.kvcmd", mpm3DInput()));
    // Both runs share one folder on purpose: the second must find the archives of the first and
    // take the next number, out/2 after out/1, instead of overwriting them.
    const StandinResult first = runStandin("TarvekMPM", {folder + "/ball-XML.kvcmd"}, folder);
    const StandinResult second = runStandin("TarvekMPM", {folder + "/ball-XML.kvcmd"}, folder);
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    ASSERT_EQ(second.exitCode, 0) << qPrintable(second.err);

    const QList<ResultsSection> sections = cutSections(first.out);
    EXPECT_EQ(sectionNames(sections),
              QStringList({"HEADER", "ANALYSIS DESCRIPTION", "NODES AND ELEMENTS", "NODAL POINT COORDINATES",
                           "ELEMENT DEFINITIONS", "DEFINED MATERIALS", "FULL MASS MATRIX", "ARCHIVED GLOBAL RESULTS",
                           "ARCHIVED ANALYSIS RESULTS", "TarvekMPM RUN COMPLETED"}));
    EXPECT_TRUE(sections[0].content.contains("\nUnits: mm-g-s"));
    EXPECT_EQ(words(findSection(sections, "NODES AND ELEMENTS"), 3).value(4), "3D");
    EXPECT_EQ(findSection(sections, "NODAL POINT COORDINATES").rows().size(), 125);
    const QStringList brick = findSection(sections, "ELEMENT DEFINITIONS").rows().value(0).split(' ', Qt::SkipEmptyParts);
    // Element number, type, the four corners of the lower face, then the four of the upper one.
    // Rows hold 5 nodes and layers 25, so node 1 has node 6 beside it in y and node 26 above it in
    // z.
    EXPECT_EQ(brick, QStringList({"1", "7", "1", "2", "7", "6", "26", "27", "32", "31"}));
    EXPECT_TRUE(findSection(sections, "DEFINED MATERIALS").lines().contains("Isotropic Elastic-Plastic"));
    // 8 cells of 8 points in the box; 32 points of the cells round the ball's centre.
    EXPECT_EQ(words(findSection(sections, "FULL MASS MATRIX"), 2).last(), "96");

    // Archives every 0.5 s, then every 0.25 s from 1 s to the maximum of 2 s.
    const ResultsSection list = findSection(sections, "ARCHIVED ANALYSIS RESULTS");
    EXPECT_EQ(words(list, 2).value(3), "out/1/run.");
    const QList<ArchiveRow> rows = archiveRows(list);
    QList<double> times;
    // The input has no crack, yet the size of a crack record still sets the record length of the
    // file.
    for (const ArchiveRow &r : rows) {
        times.append(r.time);
        // Velocity adds 24 bytes to the 88 of 3D version 6; the crack record of 120 is larger.
        EXPECT_EQ(QFileInfo(folder + "/out/1/" + r.file).size(), 64 + 96 * 120) << qPrintable(r.file);
    }
    // The second group starts at 1 s, where the first also has an archive, and that time must
    // appear only once.
    EXPECT_EQ(times, (QList<double>{0, 0.5, 1, 1.25, 1.5, 1.75, 2}));
    // 1.25 s at steps of 0.01 s is step 125.
    EXPECT_EQ(rows.value(3).step, 125);
    EXPECT_EQ(words(findSection(cutSections(second.out), "ARCHIVED ANALYSIS RESULTS"), 2).value(3), "out/2/run.");

    // The global results: a "#setName" row of the requested quantities, a row per archive time.
    const QString global = words(findSection(sections, "ARCHIVED GLOBAL RESULTS"), 2).value(3);
    QFile file(folder + "/" + global);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(global);
    // Trimming takes off the final newline, which would otherwise count as one more row.
    const QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split('\n');
    EXPECT_EQ(lines.value(0), "#setName\tKinetic Energy\tsxx");
    EXPECT_EQ(lines.size(), 1 + rows.size());

    const ArchiveReader last = ArchiveReader::fromFile(folder + "/out/1/" + rows.last().file);
    ASSERT_TRUE(last.error().isNull()) << qPrintable(last.error());
    // The ball of radius 1 covers 8 cells of 8 points. Points with at most one offset of 0.75 from
    // the centre are inside (0.83 away), those with two are outside (1.09), so 8 + 24 = 32 remain
    // beside the 64 of the box.
    ASSERT_EQ(last.particleCount(), 96);
    for (qsizetype i = 0; i < last.particleCount(); ++i) {
        const ParticleRecord p = last.particle(i);
        // The box lies below x = 2 and the ball above it, so the starting x tells them apart. In 2
        // s the box moves 2 mm down in z and the ball 2 mm along x, both straight on past the edge
        // of the grid.
        const bool box = p.origPosition[0] < 2;
        EXPECT_NEAR(p.position[box ? 2 : 0], p.origPosition[box ? 2 : 0] + (box ? -2.0 : 2.0), 1e-12);
        EXPECT_EQ(p.velocity[box ? 2 : 0], box ? -1.0 : 1.0);
        // Each of the 8 points of a 1 mm cell stands for 0.125 cubic mm, so its mass is 7.8 *
        // 0.125 = 0.975 g.
        EXPECT_NEAR(p.mass, 7.8 * 0.125, 1e-12);
    }
}

TEST(TarvekMPM, CheckRunWritesTheModelWithoutArchives)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", mpm2DInput()));
    const StandinResult run = runStandin("TarvekMPM", {"-v", "-a", folder + "/run-XML.kvcmd"}, folder);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QStringList names = sectionNames(cutSections(run.out));
    EXPECT_TRUE(names.contains("FULL MASS MATRIX"));
    EXPECT_FALSE(names.contains("ARCHIVED ANALYSIS RESULTS"));
    EXPECT_EQ(names.last(), "TarvekMPM RUN COMPLETED");
    // Not even the archive folder may be created.
    EXPECT_FALSE(QFileInfo::exists(folder + "/results"));
}

TEST(TarvekMPM, RecordSizesFollowTheInputFlagStrings)
{
    struct Case {
        const char *mpmOrder;
        const char *crackOrder;
        int recordSize;
    };
    // Velocity and stress, with traction histories 1 and 2 ('c') in the crack records.
    const Case cases[] = {{"iY", "iY", 88}, {"iYYY", "iYNNNc", 112}, {"iYYYYNNNNNNNNNNNNNNNNN", "iYNNN", 144}};
    // The record takes the larger of the two sizes. With no optional fields a particle needs 64
    // bytes, so the crack record of 88 wins. Velocity and stress give 64 + 16 + 32 = 112 against
    // 88 + 16 = 104, and adding strain gives 144 against 88.
    for (const Case &c : cases) {
        const QString folder = TestEnvironment::makeTempFolder();
        ASSERT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", mpm2DInput(c.mpmOrder, c.crackOrder)));
        const StandinResult run = runStandin("TarvekMPM", {folder + "/run-XML.kvcmd"}, folder);
        ASSERT_EQ(run.exitCode, 0) << c.mpmOrder << qPrintable(run.err);
        EXPECT_EQ(QFileInfo(folder + "/results/data.0").size(), 64 + 76 * c.recordSize) << c.mpmOrder;
    }
}

TEST(TarvekMPM, FlagStringsBeyondTheKnownPositionsStopTheRun)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", mpm2DInput("iYNNNNNNNNNNNNNNNNNNNNNNNNY", "iY")));
    // The flags must be refused before the first section is printed, so standard output stays
    // empty and the reason goes to standard error.
    const StandinResult run = runStandin("TarvekMPM", {folder + "/run-XML.kvcmd"}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
}
