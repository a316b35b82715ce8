// Loading archive steps into a results document: particles and cracks of a step, and every kind
// of file that cannot be loaded, after which the step loaded before stays as it was.
#include "MPMResultsFolder.h"

#include "mesh/MaterialPoint.h"
#include "mesh/MaterialPointList.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/TestAlertResponder.h"
#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "support/TestEnvironment.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

MPMResultsFolder threeSteps()
{
    MPMResultsFolder results;
    results.fixture.units = QStringLiteral("m-kg-s");
    results.steps = {MPMResultsFolder::simpleStep(0, 0.0), MPMResultsFolder::simpleStep(10, 0.5, true),
                     MPMResultsFolder::simpleStep(20, 1.0)};
    return results;
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(ArchiveStepLoad, ParticlesAndCracksOfAStep)
{
    MPMResultsFolder results = threeSteps();
    // Crack records -2 (before any start: dropped), -1, -2, -1: two cracks of 2 and 1 segments.
    standin::CrackRecord lone, start, next, other;
    lone.startFlag = -2;
    start.startFlag = -1;
    next.startFlag = -2;
    next.position[0] = 3.0;
    other.startFlag = -1;
    results.steps[1].cracks = {lone, start, next, other};
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    EXPECT_EQ(document.currentLoaded(), -1);
    EXPECT_EQ(document.currentStep(), -1);

    ASSERT_TRUE(document.readArchive(1));
    EXPECT_EQ(document.currentLoaded(), 1);
    EXPECT_EQ(document.currentStep(), 10);
    EXPECT_GE(document.readTime(), 0.0);
    const double length = document.units().lengthScale();
    const MaterialPointList &points = document.mpmPoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[1].index(), 2);
    EXPECT_DOUBLE_EQ(points[1].pt().x, 1.5 * length);
    ASSERT_TRUE(points[1].values(MaterialPoint::Vel));
    EXPECT_DOUBLE_EQ(points[1].values(MaterialPoint::Vel)[0], 0.5 * document.units().velocityScale());
    ASSERT_EQ(document.mpmCracks().size(), 2u);
    EXPECT_EQ(document.mpmCracks()[0].numSegments(), 2);
    EXPECT_DOUBLE_EQ(document.mpmCracks()[0].segments()[1].pt().x, 3.0 * length);
    EXPECT_EQ(document.mpmCracks()[1].numSegments(), 1);

    // The next step replaces the particles and the cracks; loading it again changes nothing.
    ASSERT_TRUE(document.readArchive(2));
    EXPECT_EQ(document.currentStep(), 20);
    EXPECT_TRUE(document.mpmCracks().empty());
    ASSERT_TRUE(document.readArchive(2));
    EXPECT_EQ(document.currentLoaded(), 2);
    EXPECT_EQ(document.mpmPoints().size(), 2);
    EXPECT_FALSE(document.readArchive(3));
    EXPECT_FALSE(document.readArchive(-1));

    // A parse forgets the loaded step.
    ASSERT_TRUE(document.decodeResults(false).isNull());
    EXPECT_EQ(document.currentLoaded(), -1);
    EXPECT_TRUE(document.mpmPoints().isEmpty());
}

TEST(ArchiveStepLoad, AFailedLoadKeepsThePreviousStep)
{
    const standin::ArchiveLayout layout("iYY", "iY", false);
    const QByteArray good = standin::ArchiveWriter::encode(layout, MPMResultsFolder::simpleStep(0, 0.25).particles);
    standin::CrackRecord crack;
    crack.startFlag = -1;
    QByteArray versionTwo = good;
    versionTwo[2] = ' ';
    versionTwo[3] = '2';
    struct Case
    {
        const char *name;
        QByteArray bytes; // null: the file is removed
    };
    const Case cases[] = {
        {"the file is gone", QByteArray()},
        {"an empty file", QByteArray("")},
        {"three bytes", QByteArray("ve6")},
        {"a header and less than a record", good.left(64 + 40)},
        {"no archive header", QByteArray(200, 'x')},
        {"a version that does not fit the flag strings", versionTwo},
        {"a crack record first: no particles", standin::ArchiveWriter::encode(layout, {}, {crack, crack})},
    };
    QRandomGenerator random(7);
    for (const Case &c : cases) {
        MPMResultsFolder results = threeSteps();
        ResultsDocument document;
        ASSERT_TRUE(results.parse(document).isNull()) << c.name;
        ASSERT_TRUE(document.readArchive(1)) << c.name;
        if (c.bytes.isNull())
            QFile::remove(results.archivePath(20));
        else
            overwrite(results.archivePath(20), c.bytes);
        EXPECT_FALSE(document.readArchive(2)) << c.name;
        EXPECT_EQ(document.currentLoaded(), 1) << c.name;
        EXPECT_EQ(document.currentStep(), 10) << c.name;
        ASSERT_EQ(document.mpmPoints().size(), 2) << c.name;
        EXPECT_DOUBLE_EQ(document.mpmPoints()[0].values(MaterialPoint::Vel)[0], 0.5 * document.units().velocityScale())
            << c.name;
        EXPECT_EQ(document.mpmCracks().size(), 1u) << c.name;
    }

    // Trailing bytes that make no whole record are not one; random bytes after a good header
    // load as whatever records they make, or not at all, but never break the reader.
    MPMResultsFolder results = threeSteps();
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    overwrite(results.archivePath(20), good + QByteArray(40, '\0'));
    ASSERT_TRUE(document.readArchive(2));
    EXPECT_EQ(document.mpmPoints().size(), 2);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes = good.left(64);
        bytes.resize(64 + qsizetype(random.bounded(1, 2000)));
        for (qsizetype i = 64; i < bytes.size(); ++i)
            bytes[i] = char(random.bounded(256));
        overwrite(results.archivePath(20), bytes);
        if (document.readArchive(2)) {
            EXPECT_GT(document.mpmPoints().size(), 0) << round;
            for (const CrackHeader &crack : document.mpmCracks())
                EXPECT_GT(crack.numSegments(), 0) << round;
        }
    }
}

TEST(ArchiveStepLoad, CrackSurfacesOf3DSteps)
{
    MPMResultsFolder results(12);
    results.runSections = QStringLiteral("\n***** 9. FULL MASS MATRIX\n\nNumber of material points: 2\n"
                                         "\n***** 10. SCHEDULED CUSTOM TASKS\n\nArchive 3D crack surfaces\n");
    results.steps = {MPMResultsFolder::simpleStep(5, 0.0, true), MPMResultsFolder::simpleStep(6, 1.0, true)};
    results.writeSideFile("_Crack3D_surfaces_5.txt", "Surfaces\nCrackNum  Facets  Unused\n1 1 0\nVertices follow\n0 1 1\n");
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    ASSERT_TRUE(document.arch().has3DSurfaces);

    ASSERT_TRUE(document.readArchive(0));
    ASSERT_EQ(document.mpmCracks().size(), 1u);
    EXPECT_EQ(document.mpmCracks()[0].numFacets(), 1);
    EXPECT_EQ(document.mpmCracks()[0].facets(0)[3], 1.0f); // corner 2 is segment 1, at x = 1
    // The side file is listed for the export once, however often the step is loaded.
    ASSERT_TRUE(document.readArchive(0));
    ASSERT_TRUE(document.moreArchives());
    EXPECT_EQ(document.moreArchives()->count(results.rootPath("_Crack3D_surfaces_5.txt")), 1);

    // A step without its side file loads without facets.
    ASSERT_TRUE(document.readArchive(1));
    ASSERT_EQ(document.mpmCracks().size(), 1u);
    EXPECT_EQ(document.mpmCracks()[0].numFacets(), 0);
    EXPECT_EQ(document.moreArchives()->size(), 1);
}

namespace {

/// A step of `count` particles with values of their own, followed by two cracks.
MPMResultsFolder::Step numberedStep(int step, int count)
{
    MPMResultsFolder::Step s = MPMResultsFolder::simpleStep(step, 0.25 * step, true);
    s.particles.clear();
    for (int i = 0; i < count; ++i) {
        standin::ParticleRecord p;
        p.element = 1 + i % 2;
        p.position[0] = 0.001 * i;
        p.position[1] = 0.5 + 1e-6 * i;
        p.velocity[0] = i;
        p.velocity[1] = -0.5 * i;
        s.particles.append(p);
    }
    standin::CrackRecord third;
    third.startFlag = -1;
    third.position[1] = 2.0;
    s.cracks.append(third);
    return s;
}

/// Everything a load of the archives as they are on disk leaves: whether it worked, the
/// particles and the crack sizes, in order.
std::vector<double> loadedValues(const ResultsDocument &document, bool loadedIt)
{
    std::vector<double> values{double(loadedIt)};
    for (const MaterialPoint &p : document.mpmPoints()) {
        const double *v = p.values(MaterialPoint::Vel);
        values.insert(values.end(), {double(p.index()), double(p.inElem()), p.pt().x, p.pt().y, v ? v[0] : -1.0,
                                     v ? v[1] : -1.0});
    }
    for (const CrackHeader &crack : document.mpmCracks())
        values.push_back(crack.numSegments());
    return values;
}

std::vector<double> loaded(const MPMResultsFolder &results, int index)
{
    ResultsDocument document;
    document.setFilePath(results.resultsPath());
    document.setResults(results.text());
    EXPECT_TRUE(document.decodeResults(false).isNull());
    const bool ok = document.readArchive(index);
    return loadedValues(document, ok);
}

/// Waits until a released list's memory is kept (or, with `kept` false, given back).
bool waitForSpare(bool kept, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (MaterialPointList::hasSpareMemory() == kept)
            return true;
        QThread::msleep(10);
    }
    return MaterialPointList::hasSpareMemory() == kept;
}

} // namespace

TEST(ArchiveStepLoad, AnArchiveCutShortSaysSoOnceWithHowManyParticlesItHolds)
{
    MPMResultsFolder results = threeSteps();
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    QFile file(results.archivePath(20));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const standin::ArchiveLayout layout("iYY", "iY", false);
    const qsizetype record = standin::ArchiveWriter::encode(layout, MPMResultsFolder::simpleStep(0, 0.0).particles).size() / 2 - 32;
    TestEnvironment::alerts().clear();
    // Whole: nothing to say.
    ASSERT_TRUE(document.readArchive(2));
    document.showArchiveNote(nullptr);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());

    // Written part way through its second particle.
    overwrite(results.archivePath(20), good.left(64 + record + record / 2));
    ASSERT_TRUE(document.readArchive(2));
    EXPECT_EQ(document.mpmPoints().size(), 1);
    document.showArchiveNote(nullptr);
    ASSERT_EQ(TestEnvironment::alerts().messages(), QStringList{"An archive file is cut short."});
    EXPECT_EQ(TestEnvironment::alerts().records().back().alert.informativeText,
              "The archive file \"run.20\" ends part way and holds 1 of the 2 particles; its plots and exports "
              "show only those.");
    // Once: stepping away and back says nothing more.
    ASSERT_TRUE(document.readArchive(0));
    ASSERT_TRUE(document.readArchive(2));
    document.showArchiveNote(nullptr);
    EXPECT_EQ(TestEnvironment::alerts().messages().size(), 1);
    TestEnvironment::alerts().clear();
}

TEST(ArchiveStepLoad, StepsReadWhileDecodedLoadAsReadWhole)
{
    MPMResultsFolder results;
    // Enough particles in the second step for several decoding threads.
    results.steps = {numberedStep(0, 300), numberedStep(10, 140'003)};
    results.writeArchives();
    const int cores = PhysicalCoreCount.exchange(4);
    // Whole, then read by the decoding threads, one load after the other on the same files.
    auto bothWays = [&](int index) {
        MPMArchive::setWholeReadLimit(qint64(1) << 40);
        const std::vector<double> whole = loaded(results, index);
        MPMArchive::setWholeReadLimit(0);
        const std::vector<double> streamed = loaded(results, index);
        return std::make_pair(whole, streamed);
    };
    for (int index : {0, 1}) {
        const auto [whole, streamed] = bothWays(index);
        EXPECT_TRUE(whole == streamed) << index;
        // Loaded, with every particle, and the cracks after them.
        EXPECT_EQ(whole.size(), 1 + 6 * size_t(results.steps[index].particles.size()) + 2) << index;
        EXPECT_EQ(whole.front(), 1.0) << index;
    }

    // The small step cut short at many lengths, with no particle record, and with random
    // records after its header.
    QFile file(results.archivePath(0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    QList<QByteArray> damaged;
    for (qsizetype length = 0; length < good.size(); length += 331)
        damaged.append(good.left(length));
    standin::CrackRecord crack;
    crack.startFlag = -1;
    damaged.append(standin::ArchiveWriter::encode(standin::ArchiveLayout("iYY", "iY", false), {}, {crack, crack}));
    QRandomGenerator random(22);
    for (int round = 0; round < 6; ++round) {
        QByteArray bytes = good.left(64);
        bytes.resize(good.size());
        for (qsizetype i = 64; i < bytes.size(); ++i)
            bytes[i] = char(random.bounded(256));
        damaged.append(bytes);
    }
    for (const QByteArray &bytes : damaged) {
        overwrite(results.archivePath(0), bytes);
        const auto [whole, streamed] = bothWays(0);
        ASSERT_TRUE(whole == streamed) << bytes.size();
    }
    MPMArchive::setWholeReadLimit(qint64(16) << 20);
    PhysicalCoreCount = cores;
}

TEST(ArchiveStepLoad, AHeldStepOutlivesTheLoadOfAnotherAndTheClearingOfTheResults)
{
    MPMResultsFolder results = threeSteps();
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    ASSERT_TRUE(document.readArchive(0));
    const std::shared_ptr<const LoadedArchiveStep> held = document.loadedStep();
    const double x = held->points[1].pt().x;

    ASSERT_TRUE(document.readArchive(2));
    EXPECT_NE(document.loadedStep(), held);
    EXPECT_NE(&document.mpmPoints(), &held->points);
    ASSERT_TRUE(document.decodeResults(false).isNull());
    EXPECT_TRUE(document.mpmPoints().isEmpty());
    ASSERT_EQ(held->points.size(), 2);
    EXPECT_EQ(held->points[1].pt().x, x);
}

TEST(ArchiveStepLoad, StepsMadeInTheMemoryOfAReleasedStepLoadAsFreshOnes)
{
    MPMResultsFolder results;
    // Large enough to be released on the releasing thread; the second step differs everywhere.
    results.steps = {numberedStep(0, 140'003), numberedStep(10, 140'003)};
    for (standin::ParticleRecord &p : results.steps[1].particles) {
        p.position[0] += 3.0;
        p.velocity[0] = -p.velocity[0] - 1.0;
        p.element = 3 - p.element;
    }
    results.writeArchives();
    // Each loaded into a document of its own, in memory never used before.
    const std::vector<double> expected[2] = {loaded(results, 0), loaded(results, 1)};
    ASSERT_EQ(expected[0].size(), expected[1].size());
    ASSERT_NE(expected[0], expected[1]);

    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    ASSERT_TRUE(document.readArchive(0));
    const MaterialPoint *first[2] = {&document.mpmPoints()[0], nullptr};
    ASSERT_TRUE(document.readArchive(1));
    first[1] = &document.mpmPoints()[0];
    // Back and forth, one load right after the other, each step made where the step before
    // last was: the replaced step's memory waits for the next as soon as a load returns.
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(MaterialPointList::hasSpareMemory()) << round;
        const int index = round % 2;
        const bool ok = document.readArchive(index);
        EXPECT_EQ(&document.mpmPoints()[0], first[index]) << round;
        EXPECT_TRUE(loadedValues(document, ok) == expected[index]) << round;
    }

    // A load that fails after taking the kept memory leaves the step shown as it was, and the
    // next load that works is a fresh one again.
    QFile file(results.archivePath(0));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    QByteArray bad = good;
    bad.replace(0, 8, QByteArray(8, 'x'));
    overwrite(results.archivePath(0), bad);
    EXPECT_FALSE(document.readArchive(0));
    EXPECT_TRUE(loadedValues(document, true) == expected[1]);
    overwrite(results.archivePath(0), good);
    const bool ok = document.readArchive(0);
    EXPECT_TRUE(loadedValues(document, ok) == expected[0]);

    // Memory nothing takes goes back after a while.
    EXPECT_TRUE(waitForSpare(false, MaterialPointList::kSpareMilliseconds + 5000));
}

TEST(ArchiveStepLoad, AnArchiveReadAheadLoadsAsOneReadThenAndGoesWhenNotAskedFor)
{
    MPMResultsFolder results;
    results.steps = {numberedStep(0, 140'003), numberedStep(10, 140'003), numberedStep(20, 300)};
    for (standin::ParticleRecord &p : results.steps[1].particles) {
        p.position[0] += 3.0;
        p.velocity[0] = -p.velocity[0] - 1.0;
    }
    results.writeArchives();
    const std::vector<double> expected[3] = {loaded(results, 0), loaded(results, 1), loaded(results, 2)};
    ASSERT_NE(expected[0], expected[1]);

    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    ASSERT_TRUE(document.readArchive(0, 1));
    EXPECT_EQ(document.prefetchedArchive(), 1);
    bool ok = document.readArchive(1);
    EXPECT_EQ(document.prefetchedArchive(), -1);
    EXPECT_EQ(document.currentLoaded(), 1);
    EXPECT_EQ(document.currentStep(), 10);
    EXPECT_TRUE(loadedValues(document, ok) == expected[1]);

    // Read ahead in the memory of the step the load replaced.
    const MaterialPoint *replaced = &document.mpmPoints()[0];
    ASSERT_TRUE(document.readArchive(1, 0));
    ok = document.readArchive(0);
    EXPECT_TRUE(loadedValues(document, ok) == expected[0]);
    EXPECT_EQ(&document.mpmPoints()[0], replaced);

    // Another archive asked for, or the results cleared or gone, drop it.
    document.prefetchArchive(1);
    ok = document.readArchive(2);
    EXPECT_EQ(document.prefetchedArchive(), -1);
    EXPECT_TRUE(loadedValues(document, ok) == expected[2]);
    document.prefetchArchive(0);
    ASSERT_TRUE(results.parse(document).isNull());
    EXPECT_EQ(document.prefetchedArchive(), -1);
    EXPECT_EQ(document.currentLoaded(), -1);
    {
        ResultsDocument gone;
        ASSERT_TRUE(results.parse(gone).isNull());
        gone.prefetchArchive(1);
    }

    // An archive that cannot be read ahead fails as a load of it does, the step shown staying.
    ASSERT_TRUE(document.readArchive(2));
    QFile file(results.archivePath(10));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bad = file.readAll();
    file.close();
    bad.replace(0, 8, QByteArray(8, 'x'));
    overwrite(results.archivePath(10), bad);
    document.prefetchArchive(1);
    EXPECT_FALSE(document.readArchive(1));
    EXPECT_EQ(document.currentLoaded(), 2);
    EXPECT_TRUE(loadedValues(document, true) == expected[2]);
}
