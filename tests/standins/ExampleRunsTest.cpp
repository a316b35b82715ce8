// The stand-in solvers on the solver input of the example analyses (the golden files of the
// interpreter tests): the output cuts into the sections the results reader expects, and every
// MPM archive file is as long as its flag strings announce.
#include "SectionCutter.h"
#include "StandinProcess.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

/// One stand-in run on a golden solver input, copied into a fresh folder first, since a run
/// writes its archives beside its input.
struct ExampleRun {
    QString folder = TestEnvironment::makeTempFolder();
    StandinResult result;
    QList<ResultsSection> sections;

    ExampleRun(const QString &program, const QString &name)
    {
        const QString input = folder + QLatin1Char('/') + name + QStringLiteral(".xml");
        const QString golden = QStringLiteral(CORVANTA_SOURCE_DIR "/tests/commands/golden/") + name + QStringLiteral(".xml");
        if (!QFile::copy(golden, input))
            return;
        result = runStandin(program, {input}, folder);
        sections = cutSections(result.out);
    }
    /// Whether the program ran through without a word on standard error.
    void expectClean() const
    {
        ASSERT_TRUE(result.started) << qPrintable(folder);
        EXPECT_EQ(result.exitCode, 0) << qPrintable(result.err);
        EXPECT_TRUE(result.err.isEmpty()) << qPrintable(result.err);
    }
};

QStringList words(const ResultsSection &section, int line)
{
    return section.lines().value(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(ExampleRuns, MPMExampleCutsIntoSectionsAndArchivesWholeRecords)
{
    const ExampleRun run(QStringLiteral("TarvekMPM"), QStringLiteral("MPMExample"));
    ASSERT_NO_FATAL_FAILURE(run.expectClean());
    const QList<ResultsSection> &sections = run.sections;
    EXPECT_EQ(sectionNames(sections).join(" | ").toStdString(),
              "HEADER | ANALYSIS DESCRIPTION | NODES AND ELEMENTS | NODAL POINT COORDINATES | ELEMENT DEFINITIONS | "
              "DEFINED MATERIALS | NODAL POINTS WITH FIXED DISPLACEMENTS | MATERIAL POINTS WITH EXTERNAL FORCES | "
              "FULL MASS MATRIX | SCHEDULED CUSTOM TASKS | ARCHIVED ANALYSIS RESULTS | TarvekMPM RUN COMPLETED");
    EXPECT_EQ(findSection(sections, "ANALYSIS DESCRIPTION").lines().value(2), "Title: Disk striking a cracked plate");
    // The 40 by 30 grid of 1 mm cells.
    EXPECT_EQ(words(findSection(sections, "NODES AND ELEMENTS"), 2).value(1), "1271");
    EXPECT_EQ(words(findSection(sections, "NODES AND ELEMENTS"), 2).value(3), "1200");
    const QStringList materials = findSection(sections, "DEFINED MATERIALS").lines();
    EXPECT_TRUE(materials.contains("Material 1: Polymer")) << qPrintable(materials.join('\n'));
    EXPECT_TRUE(materials.contains("Material 2: Steel")) << qPrintable(materials.join('\n'));

    // The plate holds 300 cells of 4 points; the disk adds some more.
    const qint64 particles = words(findSection(sections, "FULL MASS MATRIX"), 2).value(4).toLongLong();
    EXPECT_GT(particles, 1200);

    // Velocity (16), stress and strain (32 each) and strain energy (8) follow the 64-byte base
    // block: 152 bytes. A crack record is 88 bytes with J (16) and K (16): 120. Every record
    // takes the larger, after a 64-byte header; the crack has its start and 8 more points.
    const ResultsSection list = findSection(sections, "ARCHIVED ANALYSIS RESULTS");
    EXPECT_EQ(words(list, 3).value(2), QStringLiteral("iYYYYNNNNNNNYNNNNNNNNNNNN"));
    EXPECT_EQ(words(list, 4).value(3), QStringLiteral("iYYYNNN"));
    const QString root = words(list, 2).value(3);
    EXPECT_EQ(root, "MPMExample/impact.");
    const qint64 expectedSize = 64 + (particles + 9) * 152;
    int archives = 0;
    for (const QString &row : list.rows(8)) {
        const QStringList w = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() != 3)
            continue;
        ++archives;
        const QString path = run.folder + QStringLiteral("/MPMExample/") + w[2];
        EXPECT_EQ(QFileInfo(path).size(), expectedSize) << qPrintable(path);
    }
    // Every 0.1 ms from 0 to 0.6 ms.
    EXPECT_EQ(archives, 7);
}

TEST(ExampleRuns, FEAExampleCutsIntoSections)
{
    const ExampleRun run(QStringLiteral("TarvekFEA"), QStringLiteral("FEAExample"));
    ASSERT_NO_FATAL_FAILURE(run.expectClean());
    const QList<ResultsSection> &sections = run.sections;
    EXPECT_EQ(sectionNames(sections).join(" | ").toStdString(),
              "HEADER | ANALYSIS DESCRIPTION | NODES AND ELEMENTS | NODAL POINT COORDINATES | ELEMENT DEFINITIONS | "
              "DEFINED MATERIALS | NODAL POINTS WITH FIXED DISPLACEMENTS | NODAL POINTS WITH APPLIED LOADS | "
              "NODAL DISPLACEMENTS | NODAL FORCES | AVERAGE NODAL STRESSES | STRAIN ENERGIES | TarvekFEA RUN COMPLETED");
    EXPECT_EQ(findSection(sections, "ANALYSIS DESCRIPTION").lines().value(2), "Title: Plate in tension");
    // An 8 by 4 mesh of 8-node quadrilaterals: 9 by 5 corner nodes and one on every side.
    const QStringList counts = words(findSection(sections, "NODES AND ELEMENTS"), 2);
    EXPECT_EQ(counts.value(1), "121");
    EXPECT_EQ(counts.value(3), "32");
    EXPECT_EQ(findSection(sections, "ELEMENT DEFINITIONS").rows().size(), 32);
}
