// Particle expression contexts: one per computation, copied for other threads.
#include "mesh/ParticleExpressionContext.h"

#include "MaterialPointTestDocument.h"
#include "mesh/MaterialPoint.h"
#include "mesh/MaterialPointList.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Evaluates a user expression for many particles at once and checks that each thread's copy of the
// context works alone. The expression is parsed once into setUp; every thread copies it and passes
// its copy to loadForPlot, which stores the result in the particle. The threads share the particle
// list but write to separate ranges of 1000.
TEST(ParticleExpression, copiesOnSeveralThreadsKeepTheirOwnValues)
{
    MaterialPointTestDocument doc;
    const ArchiveFormat format = particleFormat(kAllArrays);
    MaterialPointList points(4000, format);
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i].setPt(Point3FromXY(double(i), 1.0));
    const ParticleExpressionContext setUp(QStringLiteral("#x * 2 + #y"));
    EXPECT_EQ(setUp.keys(), (QStringList{QStringLiteral("#x"), QStringLiteral("#y")}));
    EXPECT_EQ(setUp.codes(), (std::vector<int>{32, 33}));

    // Four slices, each with its own copy, evaluated at once.
    std::vector<std::thread> threads;
    for (int slice = 0; slice < 4; ++slice) {
        // The slice number is captured by value because the loop variable changes while threads
        // run.
        threads.emplace_back([&, slice] {
            ParticleExpressionContext own = setUp;
            for (qsizetype i = slice * 1000; i < (slice + 1) * 1000; ++i)
                points[i].loadForPlot(35, 0.0, format, 11, 0.0, nullptr, doc, &own);
        });
    }
    // Joining comes before the checks, since the results and the captured locals are still in use
    // until then.
    for (std::thread &t : threads)
        t.join();
    for (qsizetype i = 0; i < points.size(); ++i)
        ASSERT_EQ(points[i].plotValue(), 2.0 * double(i) + 1.0) << i;

    // Without a context the expression component has no value.
    double value = -1.0;
    points[5].loadForPlot(35, 0.0, format, 11, 0.0, &value, doc);
    EXPECT_EQ(value, 0.0);
}

TEST(ParticleExpression, everyParticleVariableCanBeUsedAtOnce)
{
    QStringList names;
    for (const ParticleExpressionContext::Variable &v : ParticleExpressionContext::variables())
        names << QString::fromLatin1(v.name);
    ASSERT_EQ(names.size(), 105);
    const ParticleExpressionContext all(names.join(u'+'));
    // The keys must equal the table in order, so a name cut short to a shorter variable's name
    // would show up here.
    EXPECT_EQ(all.keys(), names);
    EXPECT_EQ(all.codes().size(), 105u);
}
