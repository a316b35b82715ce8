// Particle expression plots over a loaded archive step: what the check refuses for the
// quantities the archive lacks, and what the expressions give for its particles.
#include "MPMResultsFolder.h"

#include "mesh/MaterialPoint.h"
#include "mesh/ParticleExpressionContext.h"
#include "results/ResultsDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

/// Velocity and stress archived, strain not; two particles with stress and velocity.
MPMResultsFolder stressAndVelocity()
{
    MPMResultsFolder results;
    // Counting characters from zero, number 2 archives velocity and number 3 stress. Each N leaves
    // its quantity out, which is what the check test below relies on.
    results.mpmOrder = "iYYYNNNNNNNNNNNNNNNNNNNNN";
    MPMResultsFolder::Step step = MPMResultsFolder::simpleStep(10, 0.25);
    for (int i = 0; i < 2; ++i) {
        standin::ParticleRecord &p = step.particles[i];
        // Stress xx is 1.0e6 for the first particle and 2.0e6 for the second, so a value taken
        // from the wrong particle shows up.
        p.stress[0] = 1.0e6 * (i + 1);
        p.stress[1] = 2.0e6;
        p.stress[3] = 0.5e6;
        p.velocity[0] = 3.0;
        p.velocity[1] = -4.0;
    }
    results.steps = {step};
    return results;
}

} // namespace

TEST(ParticleExpressionArchive, expressionsOfTheLoadedStep)
{
    const MPMResultsFolder results = stressAndVelocity();
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    // Index 0 is the only step in the list. The parse has to come first, because it is what gives
    // the document that list.
    ASSERT_TRUE(document.readArchive(0));
    const ArchiveFormat &arch = document.arch();
    const double time = document.loadedTime();
    const int np = document.np();
    MaterialPointList &points = document.plotPoints();
    ASSERT_EQ(points.size(), 2);

    struct Case
    {
        const char *text;
        double angle;
        /// The expected value from the single quantities: constant + f1 * code1 + f2 * code2.
        double constant;
        // A code of 0 means that the term is absent, so its factor is not used.
        int code1;
        double f1;
        int code2;
        double f2;
        bool fails;
    };
    // The expected value of "#velx * 2 - #vely" is 0 + 2 * (code 19) - 1 * (code 20). Both single
    // values are read at the same 30 degrees as the expression, so whatever the angle and the
    // units do to a quantity is on both sides of the comparison.
    const Case cases[] = {
        {"#sxx + #syy", 0.0, 0.0, 1, 1.0, 2, 1.0, false},
        {"#sxx+#syy", 30.0, 0.0, 1, 1.0, 2, 1.0, false},
        {"#velx * 2 - #vely", 30.0, 0.0, 19, 2.0, 20, -1.0, false},
        {"#t", 0.0, 0.0, 51, 1.0, 0, 0.0, false},
        {"#PI", 0.0, std::numbers::pi, 0, 0.0, 0, 0.0, false},
        {"3 + 4", 0.0, 7.0, 0, 0.0, 0, 0.0, false},
        {"#sxx + #nosuch", 0.0, 0.0, 0, 0.0, 0, 0.0, true},
        {"#sxx +", 0.0, 0.0, 0, 0.0, 0, 0.0, true},
        {"(#sxx", 0.0, 0.0, 0, 0.0, 0, 0.0, true},
    };
    for (const Case &c : cases) {
        // One context serves both particles, so the second evaluation also shows that the first
        // left nothing behind in it.
        ParticleExpressionContext expression(QString::fromLatin1(c.text));
        for (MaterialPoint &p : points) {
            double value = 0.0;
            // Code 35 plots the expression handed over as the last argument; the single quantities
            // below are read without one.
            p.loadForPlot(35, c.angle, arch, np, time, &value, document, &expression);
            if (c.fails) {
                // An unknown name or broken syntax gives this marker value, which is compared
                // exactly because it is a constant and not a computed result.
                EXPECT_EQ(value, ParticleExpressionContext::FailedValue) << c.text;
                continue;
            }
            double expected = c.constant, single = 0.0;
            if (c.code1) {
                p.loadForPlot(c.code1, c.angle, arch, np, time, &single, document);
                expected += c.f1 * single;
            }
            if (c.code2) {
                p.loadForPlot(c.code2, c.angle, arch, np, time, &single, document);
                expected += c.f2 * single;
            }
            // The tolerance is relative for large values and never falls below 1e-7: an expected 7
            // allows 7e-7, an expected 0 allows 1e-7.
            EXPECT_NEAR(value, expected, 1e-7 * std::max(1.0, std::fabs(expected))) << c.text;
        }
    }
    // The step was written with 0.25 in file time units, and the loaded time is that value in
    // display units.
    EXPECT_DOUBLE_EQ(time, 0.25 * document.units().altTimeScale());
}

TEST(ParticleExpressionArchive, theCheckRefusesWhatTheArchiveLacks)
{
    const MPMResultsFolder results = stressAndVelocity();
    ResultsDocument document;
    ASSERT_TRUE(results.parse(document).isNull());
    // No step is loaded here: the check needs only the archive format, which the parse has already
    // set.
    const ArchiveFormat &arch = document.arch();
    struct Case
    {
        const char *text;
        bool accepted;
    };
    // One quantity that was not archived is enough to refuse the whole expression, as "#exyp+1"
    // shows. An unknown name such as "#nosuch" passes, since the check looks only for known
    // quantities that are missing; it fails later, when the expression is evaluated.
    const Case cases[] = {
        {"#sxx+#syy", true}, {"#velz*#x", true}, {"#exx", false}, {"#eRZe", false},
        {"#exyp+1", false},  {"#pp", false},     {"#c", false},   {"#wxy", false},
        {"#dnx", false},     {"#nosuch", true},  {"#t*#PI", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MaterialPoint::checkExpression(QString::fromLatin1(c.text), arch), c.accepted) << c.text;
    EXPECT_EQ(ParticleExpressionContext::notArchivedMessage(), QStringLiteral("MPM expression is not valid"));
    EXPECT_EQ(ParticleExpressionContext::notArchivedInformation(),
              QStringLiteral("The expression references a variable that was not archived in these results."));
}
