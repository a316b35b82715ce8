// The run data of MPM results: grid and point count, custom-task flags, the global results
// file, the archive list with its flag strings and files, and the point-size side files.
#include "MPMResultsFolder.h"

#include "results/ResultsDocument.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Four points and cell sides of 2 and 1 are the numbers behind the grid and point-size values
// expected below. No z side is given, and the reader then takes the same value as the smallest
// side.
const QString kMassMatrix = QStringLiteral(
    "\n***** 9. FULL MASS MATRIX\n\nNumber of material points: 4\nOrthogonal grid with cell sides x: 2 y: 1\n");
const QString kTasks = QStringLiteral(
    "\n***** 10. SCHEDULED CUSTOM TASKS\n\nCoupled pore pressure calculations\nArchive 3D crack surfaces\n");
const QString kGlobal = QStringLiteral("\n***** 11. ARCHIVED GLOBAL RESULTS\n\nGlobal results file: data/run.global.txt\n");

// The common starting point of these tests: three run-data sections and two archived steps.
// Nothing is written to disk for the steps yet, so a test can still change units, sections or
// steps before it parses or calls writeArchives.
MPMResultsFolder twoSteps()
{
    MPMResultsFolder results;
    results.fixture.units = QStringLiteral("m-kg-s");
    results.runSections = kMassMatrix + kTasks + kGlobal;
    results.steps = {MPMResultsFolder::simpleStep(0, 0.0), MPMResultsFolder::simpleStep(100, 0.5)};
    return results;
}

} // namespace

TEST(ResultsMPMRunData, GridTasksGlobalFileAndArchives)
{
    MPMResultsFolder results = twoSteps();
    // A listed file that is not there is skipped.
    results.steps.append(MPMResultsFolder::simpleStep(200, 1.0));
    // The step stays listed in the text, but no file is written for it. This is why three steps
    // lead to two archives below.
    results.steps.back().written = false;
    results.writeSideFile(".kvcmd", "commands");
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    const double length = document.units().lengthScale();

    // The first value is the smallest cell side in scaled length, followed by the side ratios to
    // it: sides 2 and 1 give 1, then 2, 1 and a z ratio of 1.
    EXPECT_EQ(document.grid(), (std::array<double, 4>{1.0 * length, 2.0, 1.0, 1.0}));
    ASSERT_TRUE(document.axisRatios());
    EXPECT_EQ(*document.axisRatios(), document.grid());
    // The range runs from the smallest side to the largest, here 1 and 2 times the length scale.
    EXPECT_EQ(document.findSideRange(), SideRange(float(length), float(2.0 * length)));
    EXPECT_TRUE(document.hasPorePressure());
    EXPECT_TRUE(document.arch().has3DSurfaces);
    EXPECT_EQ(document.globalPath(), results.folder() + "/data/run.global.txt");
    EXPECT_EQ(document.archPath(), results.rootPath(""));

    ASSERT_EQ(document.archives().size(), 2u);
    EXPECT_EQ(document.archives()[1]->step(), 100);
    EXPECT_DOUBLE_EQ(document.archives()[1]->time(), 0.5 * document.units().altTimeScale());
    EXPECT_EQ(document.archives()[1]->filename(), results.archivePath(100));
    // The flag strings are completed and the byte order put as this host reads it.
    EXPECT_EQ(document.arch().mpmOrderText(), QByteArray("mYYNNNNNNNNNNNNNNNNNNNNNN"));
    EXPECT_EQ(document.arch().crackOrderText(), QByteArray("mYNNNNN"));
    EXPECT_EQ(document.arch().recSize, 88);

    ASSERT_TRUE(document.moreArchives());
    // The global results file comes first and the side files found beside the archives follow. The
    // export packs this list along with the archives.
    EXPECT_EQ(*document.moreArchives(), QStringList({document.globalPath(), results.rootPath(".kvcmd")}));
    // Without size files every point gets a quarter of the cell sides.
    ASSERT_EQ(document.pointDims().size(), 4);
    const std::span<const double> dims = document.pointDimsOf(4);
    // Quarters of the sides 2, 1 and 1 are half sizes, so each point takes up half a cell in each
    // direction.
    EXPECT_EQ(std::vector<double>(dims.begin(), dims.end()), (std::vector<double>{0.5 * length, 0.25 * length, 0.25 * length}));
    // Points count from 1, so 5 is the first number past the four points. It gives an empty list
    // rather than an error.
    EXPECT_TRUE(document.pointDimsOf(5).empty());
}

TEST(ResultsMPMRunData, VariationsAndMessages)
{
    struct Case
    {
        const char *name;
        QString from, to; // one replacement in the text
        QString message;  // null: parses
        // A value of -1 means that no cell size is known. It is a marker and not a length, so the
        // comparison below does not scale it.
        double cell;      // grid[0] afterwards
        size_t archives;
        const char *mpmOrder;
    };
    const QString unsupported = "Archive format includes data not supported by this version of Corvanta";
    // Where the parse succeeds, the flags are filled up and the first letter is changed. Where it
    // is refused, they show the state at that moment: with a bad crack word the particle flags are
    // still the plain "iYY". The cell is 1 even in the refused cases, because the grid is read
    // before the archive list. The structured grid gives 0.5, the smallest of 4, 2 and 0.5.
    const Case cases[] = {
        {"no mass matrix", kMassMatrix, "", QString(), -1.0, 2, "mYYNNNNNNNNNNNNNNNNNNNNNN"},
        {"a grid side of 0 gives no cell size", "x: 2 y: 1", "x: 0 y: 1", QString(), -1.0, 2, "mYYNNNNNNNNNNNNNNNNNNNNNN"},
        {"three sides of a structured grid", "Orthogonal grid with cell sides x: 2 y: 1",
         "Structured grid x: 4 y: 2 z: 0.5", QString(), 0.5, 2, "mYYNNNNNNNNNNNNNNNNNNNNNN"},
        {"another kind of grid line", "Orthogonal grid", "Tartan grid", QString(), -1.0, 2, "mYYNNNNNNNNNNNNNNNNNNNNNN"},
        {"no flag lines: the default flags", "Archive format: iYY\nCrack archive format: iY\n", "", QString(), 1.0, 2,
         "mOYYYYYYYYYNNNNNNNNNNNNNN"},
        {"a flag word longer than its field", "Archive format: iYY", "Archive format: iYY" + QString(48, 'N'), unsupported,
         1.0, 0, "nOYYYYYYYYY"},
        {"a crack flag word longer than its field", "Crack archive format: iY", "Crack archive format: " + QString(20, 'N'),
         unsupported, 1.0, 0, "iYY"},
        {"a flag beyond the known positions", "Archive format: iYY", "Archive format: iYYNNNNNNNNNNNNNNNNNNNNNNNNNNNY",
         unsupported, 1.0, 0, "iYYNNNNNNNNNNNNNNNNNNNNNNNNNNNY"},
        {"a missing file is skipped", "run.0\n", "run.7\n", QString(), 1.0, 1, "mYYNNNNNNNNNNNNNNNNNNNNNN"},
        {"rows of remarks are skipped", "\n----------------------\n",
         "\n----------------------\nNote: remark\n  another remark\n\n", QString(), 1.0, 2, "mYYNNNNNNNNNNNNNNNNNNNNNN"},
    };
    for (const Case &c : cases) {
        MPMResultsFolder results = twoSteps();
        results.writeArchives();
        const QString text = results.text();
        // Exactly one match is required: with none the case would test the unchanged text, and
        // with several it would change more than it names.
        EXPECT_EQ(text.count(c.from), 1) << c.name;
        ResultsDocument document;
        // The path must be set before decoding, because the archives are looked for relative to
        // the results file.
        document.setFilePath(results.resultsPath());
        document.setResults(QString(text).replace(c.from, c.to));
        EXPECT_EQ(document.decodeResults(false).toStdString(), c.message.toStdString()) << c.name;
        EXPECT_DOUBLE_EQ(document.grid()[0], c.cell > 0 ? c.cell * document.units().lengthScale() : c.cell) << c.name;
        EXPECT_EQ(document.archives().size(), c.archives) << c.name;
        EXPECT_EQ(document.arch().mpmOrderText(), QByteArray(c.mpmOrder)) << c.name;
    }

    // When no listed file is there, the parse stops.
    MPMResultsFolder missing = twoSteps();
    // One missing file is skipped, but here none is left, which is an error and not an empty list.
    for (MPMResultsFolder::Step &step : missing.steps)
        step.written = false;
    ResultsDocument document;
    EXPECT_EQ(missing.parse(document), "None of the archived MPM files could be found.");
    EXPECT_TRUE(document.archives().empty());
}

TEST(ResultsMPMRunData, PointSizeSideFiles)
{
    // Three heading lines come before the first numbers, and the reader passes over them.
    const QByteArray header = "Particle sizes\nfrom the run\nn a b c\n";
    struct Case
    {
        const char *name;
        QByteArray dims;  // null: no file
        QByteArray sizes; // null: no file
        std::vector<std::vector<double>> expected; // half sizes in file lengths, one list per point
        QStringList listed; // side files in the export list
    };
    // In the first case "1 2 4 6" gives half sizes 1, 2, 3 for point 1, and the line beginning
    // with 7 still becomes point 2, since line order counts. "-3" opens group 3, where "1 8 8 8"
    // appends 3, 4, 4, 4 to point 1, while 5 and 0 name no point. In the sizes case point 2 gets
    // fraction times side over two: 0.5 * 2 / 2 = 0.5, then 0.5 and 1. The ten-character file sets
    // no sizes but is still exported.
    const Case cases[] = {
        {"dimension entries in line order, then groups", header + "1 2 4 6\n7 1 1 1\n-3 0 0 0\n1 8 8 8\n5 9 9 9\n0 1 1 1\n"
                                                                  "-6\n2 10 10 10\n",
         QByteArray(), {{1, 2, 3, 3, 4, 4, 4}, {0.5, 0.5, 0.5, 6, 5, 5, 5}}, {"_PtDims.txt"}},
        {"with both files the sizes file is not read", header + "1 2 2 2\n", header + "1 0.5 0.5 0.5\n",
         {{1, 1, 1}}, {"_PtDims.txt"}},
        {"sizes as fractions of the cell, for the points named", QByteArray(), header + "2 0.5 1 2\n0 1 1 1\n5 1 1 1\n",
         {{0.5, 0.25, 0.25}, {0.5, 0.5, 1.0}, {0.5, 0.25, 0.25}, {0.5, 0.25, 0.25}}, {"_PtSizes.txt"}},
        {"a dimension file of ten characters is ignored", "0123456789", QByteArray(),
         {{0.5, 0.25, 0.25}, {0.5, 0.25, 0.25}, {0.5, 0.25, 0.25}, {0.5, 0.25, 0.25}}, {"_PtDims.txt"}},
        {"lines that are no numbers are skipped", header + "one two\n1 2 2\n1 2 2 2\r\n", QByteArray(), {{1, 1, 1}},
         {"_PtDims.txt"}},
    };
    for (const Case &c : cases) {
        MPMResultsFolder results = twoSteps();
        // These units let the expected half sizes be written just as they follow from the file's
        // numbers.
        results.fixture.units = QStringLiteral("mm-g-ms");
        if (!c.dims.isNull())
            results.writeSideFile("_PtDims.txt", c.dims);
        if (!c.sizes.isNull())
            results.writeSideFile("_PtSizes.txt", c.sizes);
        ResultsDocument document;
        ASSERT_TRUE(results.parse(document).isNull()) << c.name;
        ASSERT_EQ(document.pointDims().size(), qint64(c.expected.size())) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The loop index starts at 0 and the point numbers at 1.
            const std::span<const double> list = document.pointDimsOf(qint64(i) + 1);
            EXPECT_EQ(std::vector<double>(list.begin(), list.end()), c.expected[i]) << c.name << ", point " << i + 1;
        }
        QStringList listed;
        for (const QString &suffix : c.listed)
            listed.append(results.rootPath(suffix));
        listed.prepend(document.globalPath());
        EXPECT_EQ(*document.moreArchives(), listed) << c.name;
    }
}

TEST(ResultsMPMRunData, ListsBeyondTheArchivedParticlesAreSkipped)
{
    // A text claiming far more particles than its archives hold (two records each): a sizes
    // line for one of the claimed particles would otherwise list every particle before it.
    MPMResultsFolder results = twoSteps();
    // Only the claimed count is raised; the archives keep two records each. The document still
    // reports the claimed count below, but stores no separate list for points that no archive
    // holds.
    results.runSections.replace(QStringLiteral("points: 4"), QStringLiteral("points: 20000000"));
    results.writeSideFile("_PtSizes.txt", "Particle sizes\nfrom the run\nn a b c\n20000000 1 1 1\n2 0.5 1 2\n");
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    EXPECT_EQ(document.pointDims().size(), 20000000);
    const auto list = [&](qint64 n) {
        const std::span<const double> entry = document.pointDimsOf(n);
        return std::vector<double>(entry.begin(), entry.end());
    };
    // The line for particle 20000000 is dropped, so that particle has the default sizes of point
    // 1. The line for particle 2 lies within the archived ones and still takes effect.
    EXPECT_EQ(list(20000000), list(1));
    EXPECT_NE(list(2), list(1));

    // A dimensions file has no count at all: its entries end with the particles archived, and
    // its groups still reach those.
    MPMResultsFolder dims = twoSteps();
    dims.fixture.units = QStringLiteral("mm-g-ms");
    dims.writeSideFile("_PtDims.txt", "a\nb\nc\n1 2 2 2\n2 4 4 4\n3 6 6 6\n4 8 8 8\n-5\n2 2 2 2\n3 2 2 2\n");
    ResultsDocument listed;
    ASSERT_TRUE(dims.parse(listed).isNull());
    // Four entries are cut to the two archived particles. Group 5 then adds 5, 1, 1, 1 to particle
    // 2, after its own half sizes 2, 2, 2, and its line for particle 3 is ignored.
    ASSERT_EQ(listed.pointDims().size(), 2);
    const std::span<const double> second = listed.pointDimsOf(2);
    EXPECT_EQ(std::vector<double>(second.begin(), second.end()), (std::vector<double>{2, 2, 2, 5, 1, 1, 1}));
}

TEST(ResultsMPMRunData, DamagedTextsNeverBreakTheReader)
{
    // Every truncation and random damage of a text with all run-data sections, with its files
    // in place: each parse ends with success or a message, and what it lists is there.
    MPMResultsFolder results = twoSteps();
    results.writeArchives();
    results.writeSideFile("_PtDims.txt", "a\nb\nc\n1 1 1 1\n2 1 1 1\n-2\n1 3 3 3\n");
    const QString text = results.text();
    // ASSERT needs a function returning void and leaves only this lambda, so the loops go on after
    // a failure. The text in `what` names the damaged input.
    auto check = [&](ResultsDocument &document, const std::string &what) {
        for (const auto &archive : document.archives())
            ASSERT_TRUE(archive->filename().startsWith(results.folder())) << what;
        for (qint64 i = 1; i <= document.pointDims().size(); ++i)
            ASSERT_GE(document.pointDimsOf(i).size(), 3u) << what;
        // What the archive read returns does not matter here; it only has to cope with the flags
        // and sizes taken from a damaged text.
        if (!document.archives().empty())
            document.readArchive(0);
    };
    // Damage starts shortly before the first run-data heading, so the mesh sections stay whole and
    // the parse gets as far as the run data.
    const qsizetype runData = text.indexOf("FULL MASS MATRIX") - 20;
    for (qsizetype length = runData; length <= text.size(); ++length) {
        ResultsDocument document;
        document.setFilePath(results.resultsPath());
        document.setResults(text.left(length));
        // The message is ignored, since both success and refusal are allowed; the check afterwards
        // looks at what the document then holds.
        document.decodeResults(true);
        check(document, "truncated at " + std::to_string(length));
    }
    // A fixed seed produces the same 300 texts in each run, so a round number in a failure can be
    // repeated.
    QRandomGenerator random(9);
    static const char alphabet[] = " 0123456789.-+e\n:YNAi";
    for (int round = 0; round < 300; ++round) {
        QString damaged = text;
        // The upper bound is exclusive, giving one to seven changes. The count is drawn once in
        // the loop's first part; in the condition it would be drawn anew at each step.
        for (int k = 0, n = int(random.bounded(1, 8)); k < n; ++k) {
            const qsizetype at = runData + qsizetype(random.bounded(int(text.size() - runData)));
            // Characters are overwritten in place, so the text keeps its length. The 1 taken from
            // sizeof leaves out the terminating zero.
            damaged[at] = QLatin1Char(alphabet[random.bounded(int(sizeof alphabet - 1))]);
        }
        ResultsDocument document;
        document.setFilePath(results.resultsPath());
        document.setResults(damaged);
        document.decodeResults(true);
        check(document, "round " + std::to_string(round));
    }
}

TEST(ResultsMPMRunData, ReadingAResultsFileWritesNoMessages)
{
    // Batch runs read standard error as messages: the file read and the archive count are
    // diagnostics, shown only when their logging categories are switched on.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
    MPMResultsFolder results = twoSteps();
    results.writeArchives();
    {
        // The inner block closes the file, so its text is fully written before the document reads
        // it.
        QFile file(results.resultsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(results.text().toUtf8());
    }
    ResultsDocument document;
    const QString error = document.readFromFile(results.resultsPath(), ResultsDocument::MPMResultsType);
    const QString settled = document.decodeResultsSettled();
    // The old handler goes back before the ASSERT lines: a failing one leaves the test at once and
    // would keep this handler installed for the tests that follow.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(error.isNull()) << error.toStdString();
    ASSERT_TRUE(settled.isNull()) << settled.toStdString();
    // Two archives show that the file was really read, so the empty log is not just the result of
    // nothing having happened.
    EXPECT_EQ(document.archives().size(), 2u);
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
}
