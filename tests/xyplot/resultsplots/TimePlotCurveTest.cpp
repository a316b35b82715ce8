// Time plot curves computed from archive files on disk, against what the loaded steps give.
#include "MPMResultsFolder.h"

#include "mesh/MaterialPoint.h"
#include "mesh/PhysicalCoreCount.h"
#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/TimePlotCurve.h"

#include <QFile>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

/// Three steps of two particles (materials 1 and 2) with velocity and stress, and two cracks:
/// one of three segments, one of a single segment.
MPMResultsFolder threeSteps()
{
    MPMResultsFolder results;
    results.mpmOrder = "iYYYNNNNNNNNNNNNNNNNNNNNN";
    results.crackOrder = "iYYYY";
    for (int s = 0; s < 3; ++s) {
        // Steps 10, 20 and 30 at times 0.5, 1.0 and 1.5. Later tests reach the second archive on
        // disk as archivePath(20).
        MPMResultsFolder::Step step = MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1));
        for (int i = 0; i < 2; ++i) {
            standin::ParticleRecord &p = step.particles[i];
            p.material = qint16(i + 1);
            // Element 1 holds the reservoir, which totals skip.
            p.element = 2;
            // Stored x velocities are 1, 2, 3 for the first particle and 11, 12, 13 for the
            // second, so a value taken from the wrong particle or step shows at once.
            p.velocity[0] = 1.0 + s + 10.0 * i;
            p.stress[0] = 1.0e6 * (i + 1) * (s + 1);
            p.mass = 1.0 + i;
        }
        for (int k = 0; k < 3; ++k) {
            standin::CrackRecord c;
            // One -1 followed by two -2 makes these three records a single crack. The record
            // appended after the loop keeps its default flag and is read as a crack of its own.
            c.startFlag = k == 0 ? -1 : -2;
            c.position[0] = k;
            c.surfacePosition[0][0] = k;
            c.surfacePosition[1][0] = k;
            // The surfaces lie at +0.1 and -0.1 in the first step, an opening of 0.2, and move
            // apart by the same amount again in each later step. Both keep the x of the crack
            // position, so there is no sliding between them.
            c.surfacePosition[0][1] = 0.1 * (s + 1);
            c.surfacePosition[1][1] = -0.1 * (s + 1);
            c.jIntegral[0] = 100.0 * (k + 1);
            c.tractionMaterial = k == 2 ? 0 : 1;
            step.cracks.append(c);
        }
        standin::CrackRecord single;
        // Only the J value is set. The traction material keeps its default, which the debond cases
        // further down count on as having no law.
        single.jIntegral[0] = 7.0;
        step.cracks.append(single);
        results.steps.append(step);
    }
    return results;
}

/// What the whole-file loader gives for particle `k` (1-based) of every step.
std::vector<double> loadedValues(ResultsDocument &doc, int code, int k)
{
    std::vector<double> values;
    for (size_t i = 0; i < doc.archives().size(); ++i) {
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // nothing. The value has to be taken before the next pass loads another step.
        EXPECT_TRUE(doc.readArchive(int(i)));
        double v = 0.0;
        // The index k - 1 is not checked here, so k must be the number of a particle that every
        // loaded step holds.
        doc.plotPoints()[k - 1].loadForPlot(code, 0.0, doc.arch(), doc.np(), doc.loadedTime(), &v, doc);
        values.push_back(v);
    }
    return values;
}

// Results copied out of a TimePlotCurve, which itself lives only as long as the helper below runs.
struct Computed
{
    std::vector<QPointF> points;
    QString message;
    int progress = 0;
};

// Runs one curve and returns its results. It fails the test when the archives lack the quantity,
// so settings that should be refused have to ask unavailableMessage directly instead. The count
// returned by compute must also agree with the stored points.
Computed compute(const ResultsDocument &doc, const TimePlotSettings &settings)
{
    TimePlotCurve curve(doc, settings);
    Computed out;
    // Counts the progress calls. The tests expect one for each archive, even for an archive that
    // yields no point.
    curve.setProgress([&out] { ++out.progress; });
    EXPECT_TRUE(curve.unavailableMessage().isNull()) << curve.unavailableMessage().toStdString();
    const int added = curve.compute();
    EXPECT_EQ(added, int(curve.points().size()));
    out.points = curve.points();
    out.message = curve.message();
    return out;
}

} // namespace

// Loads each step whole to get reference values, then compares curves for one particle, for all
// particles and for one material with them. The loading goes through the document, while the
// curves are computed from the archives.
TEST(TimePlotCurve, particleAndTotalsMatchTheLoadedSteps)
{
    const MPMResultsFolder results = threeSteps();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    ASSERT_EQ(doc.archives().size(), 3u);

    const std::vector<double> first = loadedValues(doc, 19, 1);
    const std::vector<double> second = loadedValues(doc, 19, 2);
    TimePlotSettings one;
    one.code = 19;
    const Computed particle = compute(doc, one);
    ASSERT_EQ(particle.points.size(), 3u);
    EXPECT_EQ(particle.progress, 3);
    EXPECT_TRUE(particle.message.isNull());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(particle.points[i].x(), doc.archives()[i]->time());
        EXPECT_DOUBLE_EQ(particle.points[i].y(), first[i]);
    }

    // Particle 3 would be the first crack record: no particle, no point.
    one.ptNum = 3;
    EXPECT_TRUE(compute(doc, one).points.empty());

    // The copy still has ptNum 3, which no particle has. Totals must therefore pay no attention to
    // the particle number.
    TimePlotSettings totals = one;
    totals.matNumOption = 1;
    totals.sumOnly = true;
    // Three shares of the six records: the later two are crack records only.
    const int cores = PhysicalCoreCount.load();
    for (const int shares : {1, 3}) {
        // The core count sets how many shares the records are split into. Three shares of six
        // records hold two each, so only the first share has particles and the other two must add
        // nothing to the sum.
        PhysicalCoreCount = shares;
        const Computed summed = compute(doc, totals);
        ASSERT_EQ(summed.points.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(summed.points[i].y(), first[i] + second[i]) << shares;
    }
    // The count is shared by the whole process, so the tests that follow need the former value
    // back.
    PhysicalCoreCount = cores;

    // Averaged by deformed volume; both particles have the same volume here.
    totals.sumOnly = false;
    // The stored masses are 1 and 2, so weighting by mass would give (1 + 22) / 3, about 7.67 in
    // stored units for the first step, where the plain mean is 6.
    const Computed averaged = compute(doc, totals);
    ASSERT_EQ(averaged.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(averaged.points[i].y(), (first[i] + second[i]) / 2.0, 1e-12);

    // Option 2 picks one material by matNum. Only the second particle is of material 2, so the sum
    // is just its own value.
    totals.matNumOption = 2;
    totals.matNum = 2;
    totals.sumOnly = true;
    const Computed material = compute(doc, totals);
    ASSERT_EQ(material.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(material.points[i].y(), second[i]);
}

// Asks for the message without computing a curve, since a missing quantity has to be known before
// any archive is summed.
TEST(TimePlotCurve, quantityTheArchivesLackIsReported)
{
    const MPMResultsFolder results = threeSteps();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    TimePlotSettings settings;
    settings.code = 7; // elastic strain: not archived
    const QString message = TimePlotCurve(doc, settings).unavailableMessage();
    EXPECT_TRUE(message.contains(doc.plotLabel(7))) << message.toStdString();
    settings.code = 35;
    // One name that cannot be served is enough to refuse the whole expression. The stress name
    // alone is accepted below, so #exx is what causes the refusal here.
    settings.expression = QStringLiteral("#sxx + #exx");
    EXPECT_FALSE(TimePlotCurve(doc, settings).unavailableMessage().isNull());
    settings.expression = QStringLiteral("#sxx * 2");
    EXPECT_TRUE(TimePlotCurve(doc, settings).unavailableMessage().isNull());
}

// Spoils the second archive in three ways, after the document has parsed the folder and so still
// lists three archives. Each time the curve keeps the other two points and gives no message.
TEST(TimePlotCurve, anArchiveThatCannotBeOpenedOrIsCutShortOnlyLeavesItsPointOut)
{
    MPMResultsFolder results = threeSteps();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    // The second archive goes away after the results were read, as while a run is cleaned up;
    // then it comes back shorter than its version.
    ASSERT_TRUE(QFile::remove(results.archivePath(20)));
    // The removed case has to come first, because the second pass creates the file anew when it
    // opens it for writing.
    for (const bool removed : {true, false}) {
        if (!removed) {
            QFile cut(results.archivePath(20));
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
            // The file object goes out of scope at the end of this block, which closes it and puts
            // the two bytes on disk before a curve reads them.
            cut.write("ve");
        }
        for (const bool totals : {false, true}) {
            // Code 19 is a particle quantity and 45 a crack quantity, so both kinds of reading
            // meet the bad file.
            for (const int code : {19, 45}) {
                TimePlotSettings settings;
                settings.code = code;
                settings.matNumOption = totals ? 1 : 0;
                const Computed computed = compute(doc, settings);
                ASSERT_EQ(computed.points.size(), 2u) << code;
                // The second point carries the time of the third archive, 1.5, which shows that
                // the gap is in the middle and that reading went on after it.
                EXPECT_DOUBLE_EQ(computed.points[1].x(), doc.archives()[2]->time());
                EXPECT_EQ(computed.progress, 3);
                EXPECT_TRUE(computed.message.isNull()) << computed.message.toStdString();
            }
        }
    }

    // An archive of another format (its flags do not fit the version) only leaves its point out.
    QFile wrong(results.archivePath(20));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write(QByteArray("ve02") + QByteArray(400, '\0'));
    // Closed by hand because this object stays in scope while the curve is computed; the bytes
    // might otherwise still sit in its buffer.
    wrong.close();
    TimePlotSettings settings;
    settings.code = 19;
    const Computed skipped = compute(doc, settings);
    EXPECT_EQ(skipped.points.size(), 2u);
    EXPECT_TRUE(skipped.message.isNull());
}

// Checks that the values at a crack's tips come from its own segments, and that a crack too short
// for a quantity, or one that does not exist, gives no points instead of borrowing a neighbour's
// records.
TEST(TimePlotCurve, crackQuantitiesStayInsideTheirCrack)
{
    const MPMResultsFolder results = threeSteps();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    ASSERT_TRUE(doc.readArchive(0));
    // The third segment was stored with J = 300, so this quotient is the factor from stored to
    // loaded units. The expected values can then be written in stored numbers. It needs an archive
    // loaded first.
    const double jScale = doc.mpmCracks()[0].segments()[2].Jintegral().x / 300.0;

    struct Case
    {
        // Cracks are numbered from 1. Tip 0 is the start of the crack and tip 1 its end.
        int code, crack, tip;
        /// Points expected (0 or 3) and the value of the first.
        size_t points;
        double first;
    };
    // The same trick for lengths: the third segment was stored at x = 2.
    const double lengthUnit = doc.mpmCracks()[0].segments()[2].pt().x / 2.0;
    // For code 45 on the first crack, tip 0 reads the first segment, 100, and tip 1 the third,
    // 300. The second crack has only its 7, and there is no third crack. Code 49 is the length
    // from x = 0 to x = 2.
    const Case cases[] = {
        {45, 1, 0, 3, 100.0 * jScale},
        {45, 1, 1, 3, 300.0 * jScale},
        {45, 2, 0, 3, 7.0 * jScale},
        {45, 3, 0, 0, 0.0},
        {49, 1, 0, 3, 2.0 * lengthUnit},
        // Only the last of the three segments has no traction law.
        {76, 1, 0, 3, 2.0 * lengthUnit - 1.0 * lengthUnit},
        // Tip openings: surface 2 lies below surface 1 by 0.2 (first step).
        {59, 1, 0, 3, 0.2 * lengthUnit},
        {59, 1, 1, 3, 0.2 * lengthUnit},
        {60, 1, 0, 3, 0.0},
        // The single-segment crack has no neighbour for the direction.
        {59, 2, 0, 0, 0.0},
        {60, 2, 1, 0, 0.0},
        // Debond tip: the last bonded segment is the second, its step back the first.
        {77, 1, 0, 3, 0.2 * lengthUnit},
        {78, 1, 0, 3, 0.0},
        // Every segment of the single crack lacks a traction law: as 59.
        {77, 2, 0, 0, 0.0},
    };
    for (const Case &c : cases) {
        TimePlotSettings settings;
        settings.code = c.code;
        settings.crackNum = c.crack;
        settings.tipNum = c.tip;
        const Computed computed = compute(doc, settings);
        // Stops here on a wrong count, because the next check reads the first point.
        ASSERT_EQ(computed.points.size(), c.points) << c.code << " crack " << c.crack << " tip " << c.tip;
        if (c.points) {
            // The tolerance grows with the expected value but is not less than 1e-9, so the cases
            // that expect 0 do not demand an exact match.
            EXPECT_NEAR(computed.points[0].y(), c.first, 1e-9 * std::max(1.0, std::abs(c.first))) << c.code;
        }
    }
}

// The suffix depends on the settings alone, so no document or archive is needed.
TEST(TimePlotCurve, curveNamesBySettings)
{
    struct Case
    {
        int code, option, number;
        bool sum;
        int tip;
        const char *suffix;
    };
    // Particle quantities name the particle or the material, and sumOnly adds the word total. Code
    // 25 with option 0 gets no suffix, as it has no single particle to name. Codes 45 and 47 tell
    // which end of the crack is meant, while 49 belongs to the whole crack and leaves the tip out.
    const Case cases[] = {
        {19, 0, 4, false, 0, " (pt 4)"},
        {19, 1, 4, true, 0, " (total all pts)"},
        {19, 1, 4, false, 0, " (all pts)"},
        {25, 2, 3, true, 0, " (total material 3)"},
        {25, 2, 3, false, 0, " (material 3)"},
        {25, 0, 3, true, 0, ""},
        {45, 0, 2, false, 0, " (start of crack 2)"},
        {47, 0, 2, false, 1, " (end of crack 2)"},
        {49, 0, 2, false, 1, " (crack 2)"},
    };
    for (const Case &c : cases) {
        TimePlotSettings s;
        s.code = c.code;
        s.matNumOption = c.option;
        s.ptNum = s.matNum = s.crackNum = c.number;
        s.sumOnly = c.sum;
        s.tipNum = c.tip;
        EXPECT_EQ(TimePlotCurve::nameSuffix(s), QString::fromLatin1(c.suffix)) << c.code;
    }
}

// With material 2 declared rigid, the sum over all particles must be the first particle alone, 1,
// 2, 3 in stored units instead of 12, 14, 16. Asking for material 2 by number still gives 11, 12,
// 13.
TEST(TimePlotCurve, totalsLeaveRigidMaterialsOutUnlessAskedForByNumber)
{
    MPMResultsFolder results = threeSteps();
    // Added before parse, since the document learns from this text which materials are rigid.
    results.fixture.materials += QStringLiteral("\nMaterial 2: wall\n     Rigid material\n");
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    ASSERT_EQ(doc.materialNames().size(), 2);
    const std::vector<double> first = loadedValues(doc, 19, 1);
    const std::vector<double> second = loadedValues(doc, 19, 2);

    TimePlotSettings settings;
    settings.code = 19;
    settings.matNumOption = 1;
    settings.sumOnly = true;
    const Computed all = compute(doc, settings);
    ASSERT_EQ(all.points.size(), 3u);
    settings.matNumOption = 2;
    settings.matNum = 2;
    const Computed wall = compute(doc, settings);
    ASSERT_EQ(wall.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(all.points[i].y(), first[i]);
        EXPECT_DOUBLE_EQ(wall.points[i].y(), second[i]);
    }
}

// A record with material number 0 closes the particle list, for totals as well as for a single
// particle looked up by number.
TEST(TimePlotCurve, aRecordOfMaterialNumberZeroEndsTheParticles)
{
    MPMResultsFolder results = threeSteps();
    // Makes the second particle rigid, so that the expected total is the first particle alone.
    results.fixture.materials += QStringLiteral("\nMaterial 2: wall\n     Rigid material\n");
    for (MPMResultsFolder::Step &step : results.steps) {
        // A record stored with material number 0, then one that would count if read on.
        standin::ParticleRecord none = step.particles[0];
        none.material = 0;
        standin::ParticleRecord after = step.particles[0];
        // This copy keeps material 1, which is not rigid. Were it read, the first step's total
        // would be at least 1001 in stored units instead of 1.
        after.velocity[0] = 1000.0;
        step.particles.append(none);
        // The order matters: the record with number 0 is the third and this one the fourth, so
        // only reading past the end could reach it.
        step.particles.append(after);
    }
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    const std::vector<double> first = loadedValues(doc, 19, 1);

    TimePlotSettings settings;
    settings.code = 19;
    settings.matNumOption = 1;
    settings.sumOnly = true;
    const Computed all = compute(doc, settings);
    ASSERT_EQ(all.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(all.points[i].y(), first[i]);
    // Nor is that record a particle of its own.
    TimePlotSettings third;
    third.code = 19;
    third.ptNum = 3;
    EXPECT_TRUE(compute(doc, third).points.empty());
}

namespace {

/// Four steps of five particles of two materials, one in the reservoir, with every particle
/// block archived and every value its own, so that a field a quantity reads but was not
/// decoded shows. The third archive is cut short inside its last particle record.
MPMResultsFolder everyBlock()
{
    MPMResultsFolder results;
    results.fixture.materials += QStringLiteral("\nMaterial 2: soft\n     Isotropic\nE= 1000 nu= 0.25\nalpha= 10\nrho= 1.5\n");
    results.mpmOrder = "iYYYYYNYYYYYY/YYYYYYY???N";
    for (int s = 0; s < 4; ++s) {
        MPMResultsFolder::Step step;
        step.step = 10 * (s + 1);
        step.time = 0.25 * (s + 1);
        for (int i = 0; i < 5; ++i) {
            standin::ParticleRecord p;
            // The factor differs for each pair of particle and step: 1.00 and 1.37 for the first
            // two particles of step one, 1.11 for the first particle of step two. Values built
            // from it seldom agree by accident.
            const double k = 1.0 + 0.37 * i + 0.11 * s;
            // The fifth particle sits in element 1, the reservoir, and so has to stay out of the
            // totals.
            p.element = i == 4 ? 1 : 2;
            // Materials alternate 1, 2, 1, 2, 1, which leaves two particles for a total over
            // material 2.
            p.material = qint16(1 + i % 2);
            p.mass = 0.5 * k;
            p.angleZ = 3.0 * k;
            p.thickness = 0.9 + 0.1 * k;
            for (int a = 0; a < 3; ++a) {
                p.position[a] = 0.2 * k + 0.05 * a;
                p.origPosition[a] = 0.15 * k - 0.02 * a;
                p.velocity[a] = k * (a + 1) - 1.7;
                p.rotStrain[a] = 0.01 * k * (a + 2);
                p.damageNormal[a] = 0.3 * a + k;
                p.spinMomentum[a] = 2.0 * k + a;
                p.spinVelocity[a] = 5.0 * k - a;
                p.concentrationGradient[a] = 0.4 * k * (a + 1);
            }
            for (int c = 0; c < 6; ++c) {
                p.stress[c] = 1.0e3 * k * (c + 1);
                p.strain[c] = 1.0e-3 * k * (c + 2);
                p.plasticStrain[c] = 2.0e-4 * k * (c + 1);
            }
            p.workEnergy = 7.0 * k;
            p.deltaTemp = 0.6 * k;
            p.plasticEnergy = 1.3 * k;
            p.dudy = 0.02 * k;
            p.dvdx = -0.03 * k;
            p.strainEnergy = 4.5 * k;
            for (int h = 1; h < 20; ++h)
                p.history[h] = h * k;
            p.concentration = 0.8 * k;
            p.heatEnergy = 2.2 * k;
            p.elementCrossings = 3 + i + s;
            step.particles.append(p);
        }
        results.steps.append(step);
    }
    return results;
}

/// The curve's points bit for bit, with its message.
std::vector<quint64> pointBits(const TimePlotCurve &curve)
{
    // Comparing bit patterns is stricter than the == of QPointF, which lets small differences
    // pass. It also tells 0.0 from -0.0, and accepts a NaN that both curves give with the same
    // bits.
    std::vector<quint64> bits;
    for (const QPointF &p : curve.points()) {
        bits.push_back(std::bit_cast<quint64>(p.x()));
        bits.push_back(std::bit_cast<quint64>(p.y()));
    }
    return bits;
}

} // namespace

// Computes each total twice, once from only the fields the quantity needs and once from whole
// particles, and demands identical results. A field missing from fieldsOfQuantity would show up as
// a difference. To cover a new quantity, the range of codes in the loop must reach it.
TEST(TimePlotCurve, totalsFromTheReadFieldsEqualThoseFromWholeParticles)
{
    MPMResultsFolder results = everyBlock();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    ASSERT_EQ(doc.archives().size(), 4u);
    QFile cut(results.archivePath(30));
    // Takes 9 bytes off the archive of step 30. These steps have no cracks, so the cut falls in
    // the last particle record, and the archive is still expected to give a point.
    ASSERT_TRUE(cut.resize(cut.size() - 9));

    // Whole particles as the reference, over every particle quantity, both averages and sums,
    // one material, a rotation, and shares that split the records differently.
    const auto compare = [&doc](int expectedPoints, const char *what, std::initializer_list<int> shareCounts) {
        const int cores = PhysicalCoreCount.load();
        int plotted = 0;
        for (const int shares : shareCounts) {
            PhysicalCoreCount = shares;
            for (int code = 1; code <= 144; ++code) {
                // The quantities that take the whole particle anyway are left out.
                if ((TimePlotCurve::group(code) != TimePlotCurve::Particle && TimePlotCurve::group(code) != TimePlotCurve::Totals)
                    || MaterialPoint::fieldsOfQuantity(code) == MaterialPoint::AllFields)
                    continue;
                // All particles and one material, each summed and averaged, turned or not.
                const struct { int option; bool sumOnly; double angle; } ways[] = {
                    {1, false, 0.0}, {1, true, 30.0}, {2, false, 30.0}, {2, true, 0.0}};
                // Each quantity is tried for both options, summed and averaged, with the angle at
                // 0 and at 30. The pairs are mixed so that four runs do instead of eight.
                for (const auto &way : ways) {
                    TimePlotSettings settings;
                    settings.code = code;
                    settings.matNumOption = way.option;
                    settings.matNum = 2;
                    settings.sumOnly = way.sumOnly;
                    settings.angle = way.angle;
                    // The same settings and the same number of shares serve both curves, so
                    // setWholeParticles is the only difference between them.
                    TimePlotCurve fields(doc, settings), whole(doc, settings);
                    whole.setWholeParticles(true);
                    fields.compute();
                    whole.compute();
                    const std::string where = std::string(what) + " code " + std::to_string(code) + " option "
                                              + std::to_string(way.option) + (way.sumOnly ? " sum" : " average")
                                              + " shares " + std::to_string(shares);
                    ASSERT_EQ(pointBits(fields), pointBits(whole)) << where;
                    ASSERT_EQ(fields.message(), whole.message()) << where;
                    // Both curves could agree by being equally empty, so the number of points is
                    // checked as well. This also makes the call of back() below valid.
                    ASSERT_EQ(int(fields.points().size()), expectedPoints) << where;
                    // Counts curves that do not end in zero. The check after the loops then fails
                    // if every quantity was skipped or gave zero, in which case the comparison
                    // would prove nothing.
                    plotted += fields.points().back().y() != 0.0 ? 1 : 0;
                }
            }
        }
        PhysicalCoreCount = cores;
        EXPECT_GT(plotted, 0);
    };
    compare(4, "cut short", {1, 3});

    // An archive that went away leaves its point out, in both ways alike.
    ASSERT_TRUE(QFile::remove(results.archivePath(30)));
    // One point fewer, as the third archive is gone now. One share count is enough here because
    // the split was covered by the call above.
    compare(3, "missing", {3});
}

// Uses enough particles for the work to be shared between threads, then checks the sums against a
// plain loop, a second run and the sums from whole particles.
TEST(TimePlotCurve, largeArchivesAreSummedOnSeveralThreadsAlikeEveryTime)
{
    MPMResultsFolder results;
    results.mpmOrder = "iYYNNNNNNNNNNNNNNNNNNNNNN";
    constexpr int particles = 10'000;
    for (int s = 0; s < 2; ++s) {
        MPMResultsFolder::Step step = MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1), true);
        // Drops the particles that simpleStep supplies, which would otherwise be added to the sum.
        step.particles.clear();
        for (int i = 0; i < particles; ++i) {
            standin::ParticleRecord p;
            p.element = 2;
            // The expected sums are 0.001 * (0 + ... + 9999) = 49995 for the first step and 10000
            // more, 59995, for the second.
            p.velocity[0] = 0.001 * i + s;
            step.particles.append(p);
        }
        results.steps.append(step);
    }
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    double expected[2] = {};
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < particles; ++i)
            expected[s] += 0.001 * i + s;
    }

    const int cores = PhysicalCoreCount.load();
    PhysicalCoreCount = 4;
    TimePlotSettings settings;
    settings.code = 19;
    settings.matNumOption = 1;
    settings.sumOnly = true;
    const Computed first = compute(doc, settings);
    const Computed again = compute(doc, settings);
    TimePlotCurve whole(doc, settings);
    whole.setWholeParticles(true);
    whole.compute();
    // Put back before the first ASSERT, which would leave the test on failure with the count still
    // changed.
    PhysicalCoreCount = cores;
    ASSERT_EQ(first.points.size(), 2u);
    // The tolerance is relative because shares add the numbers in another order than the plain
    // loop, and rounding depends on that order.
    for (size_t s = 0; s < 2; ++s)
        EXPECT_NEAR(first.points[s].y(), expected[s], 1e-9 * expected[s]);
    // A second run with the same core count must not depend on which thread finishes first.
    EXPECT_EQ(first.points, again.points);
    EXPECT_EQ(first.points, whole.points());
}
