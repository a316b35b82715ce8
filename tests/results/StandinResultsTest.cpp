// What the solver stand-ins write parses completely: every section they write is one the reader
// reads, and every archive they list loads.
#include "standins/SolverFixtures.h"
#include "standins/StandinProcess.h"

#include "results/ResultsDocument.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

/// Every section the reader looks at, and the text outside the tables.
const QStringList kReadSections = {
    "HEADER", "ANALYSIS DESCRIPTION", "NODES AND ELEMENTS", "NODAL POINT COORDINATES", "ELEMENT DEFINITIONS",
    "DEFINED MATERIALS", "NODAL POINTS WITH FIXED DISPLACEMENTS", "NODAL POINTS WITH APPLIED LOADS",
    "MATERIAL POINTS WITH EXTERNAL FORCES", "MATERIAL POINTS WITH TRACTIONS", "NODAL POINTS WITH FIXED CONCENTRATIONS",
    "NODAL POINTS WITH FIXED PORE PRESSURE", "MATERIAL POINTS WITH CONCENTRATION FLUX", "NODAL POINTS WITH PORE PRESSURE FLUX",
    "NODAL POINTS WITH FIXED TEMPERATURES", "MATERIAL POINTS WITH HEAT FLUX", "FACES WITH APPLIED STRESS",
    "NODAL DISPLACEMENTS", "NODAL FORCES", "AVERAGE NODAL STRESSES", "STRAIN ENERGIES", "FULL MASS MATRIX",
    "SCHEDULED CUSTOM TASKS", "ARCHIVED GLOBAL RESULTS", "ARCHIVED ANALYSIS RESULTS"};

/// Runs a stand-in on `input` in a fresh folder, saves its output as the results file and
/// parses it as the results window does (again while the display unit switches).
void runAndParse(const QString &program, const QString &input, const QString &extension, ResultsDocument &document)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", input));
    const StandinResult run = runStandin(program, {folder + "/run-XML.kvcmd"}, folder);
    ASSERT_TRUE(run.started) << qPrintable(standinPath(program));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QString path = folder + "/run." + extension;
    ASSERT_TRUE(writeTextFile(path, run.out));
    const QString type = extension == "mpm" ? ResultsDocument::MPMResultsType : ResultsDocument::FEAResultsType;
    ASSERT_TRUE(document.readFromFile(path, type).isNull());
    QString result = document.decodeResults(true);
    for (int again = 0; result == "rescale" && again < 3; ++again)
        result = document.decodeResults(true);
    ASSERT_TRUE(result.isNull()) << qPrintable(result);
    for (const ResultSection &section : document.resultParts()) {
        EXPECT_TRUE(kReadSections.contains(section.name()) || section.name().endsWith("RUN COMPLETED"))
            << qPrintable(section.name());
    }
}

} // namespace

TEST(StandinResults, MPMRunsParseAndEveryArchiveLoads)
{
    struct Case
    {
        const char *name;
        QString input;
        size_t archives;
    };
    const Case cases[] = {
        {"2D with a crack, a fixed line and a particle load", mpm2DInput(), 5},
        {"2D with the default flag strings", mpm2DInput("iYYYYYNYYYNNY", "iYYY"), 5},
        {"3D with global results", mpm3DInput(), 0},
    };
    for (const Case &c : cases) {
        ResultsDocument document;
        ASSERT_NO_FATAL_FAILURE(runAndParse("TarvekMPM", c.input, "mpm", document)) << c.name;
        EXPECT_FALSE(document.materials().empty()) << c.name;
        EXPECT_GT(document.grid()[0], 0.0) << c.name;
        ASSERT_FALSE(document.archives().empty()) << c.name;
        if (c.archives > 0) {
            EXPECT_EQ(document.archives().size(), c.archives) << c.name;
        }
        const qint64 points = document.pointDims().size();
        EXPECT_GT(points, 0) << c.name;
        for (size_t i = 0; i < document.archives().size(); ++i) {
            ASSERT_TRUE(document.readArchive(int(i))) << c.name << ", archive " << i;
            EXPECT_EQ(document.mpmPoints().size(), points) << c.name << ", archive " << i;
        }
        if (document.is3D()) {
            EXPECT_FALSE(document.globalPath().isEmpty()) << c.name;
        } else {
            // The fixed grid line, the particle load, the crack and the rigid disk.
            EXPECT_FALSE(document.bcList().empty()) << c.name;
            EXPECT_EQ(document.mpmCracks().size(), 1u) << c.name;
            EXPECT_TRUE(document.materials()[1]->isRigid()) << c.name;
        }
    }
}

TEST(StandinResults, MPMRunPastAMillionNodesParses)
{
    // A strip of 250,000 cells in 3D has 1,000,004 nodes: the first node numbers of seven digits
    // stand beside others on the last element lines, where a large run's table must still read.
    const QString input = mpm3DBoxInput({{250000, 1, 1}, {250000, 1, 1}, 1, {0, 0, 0, 2, 1, 1}, 0, 0.02, 0.01});
    ResultsDocument document;
    ASSERT_NO_FATAL_FAILURE(runAndParse("TarvekMPM", input, "mpm", document));
    ASSERT_EQ(document.nnodes(), 1000004);
    ASSERT_EQ(document.elements().size(), 250000u);
    // The last cell's corners as the file numbers them; the element keeps list positions.
    const Element &last = *document.elements().back();
    const int corners[8] = {250000, 250001, 500002, 500001, 750002, 750003, 1000004, 1000003};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(last.node(c), corners[c] - 1) << "corner " << c;
    ASSERT_FALSE(document.archives().empty());
    ASSERT_TRUE(document.readArchive(int(document.archives().size()) - 1));
    EXPECT_EQ(document.mpmPoints().size(), 2);
}

TEST(StandinResults, FEARunsReadEveryTable)
{
    struct Case
    {
        int analysis;
        int elementType;
        const char *flags;
    };
    const Case cases[] = {{1, 2, "YYYYY"}, {0, 1, "YYYYY"}, {1, 8, "YYYYY"}, {2, 2, "YYYYY"}};
    for (const Case &c : cases) {
        const std::string name = "analysis " + std::to_string(c.analysis) + ", type " + std::to_string(c.elementType);
        ResultsDocument document;
        ASSERT_NO_FATAL_FAILURE(runAndParse("TarvekFEA", feaInput(c.analysis, c.elementType), "fea", document)) << name;
        EXPECT_EQ(QByteArray(document.arch().feaResults, 5), c.flags) << name;
        EXPECT_GT(document.totalEnergy(), 0.0) << name;
        EXPECT_TRUE(document.hasNodalDisplacements()) << name;
        // The fixed left path, rotations first, and the load at the top right keypoint.
        EXPECT_FALSE(document.bcList().empty()) << name;
        for (const auto &bc : document.bcList())
            EXPECT_TRUE(bc->BCPath() || bc->style() == 7) << name;
    }
}
