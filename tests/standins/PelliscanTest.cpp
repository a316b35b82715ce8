#include "SolverFixtures.h"
#include "StandinProcess.h"

#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Lines of a written table, without the final newline. A file that cannot be opened gives an empty
// list, so the line count check fails.
QStringList tableLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed().split('\n');
}

} // namespace

TEST(Pelliscan, WritesOneTablePerArchiveWithTheRequestedQuantities)
{
    const QString folder = TestEnvironment::makeTempFolder();
    // Velocity, stress and histories 1 and 2.
    ASSERT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", mpm2DInput("iYYYNNNNNNNNN3", "iY")));
    ASSERT_EQ(runStandin("TarvekMPM", {folder + "/run-XML.kvcmd"}, folder).exitCode, 0);

    // The command line the results window builds: options, a dash option with a value, the
    // quantities, then the archive names, run in the archive folder.
    const QString archives = folder + "/results";
    const StandinResult run = runStandin("Pelliscan",
                                         {"-VPs", "-o", "Particles", "-q", "mat", "-x", "2", "-q", "velocity", "-q", "sxx",
                                          "-q", "hist2", "-U", "data.0", "data.400"},
                                         archives);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("data.400: 72 material points to Particles_data.400.txt")) << qPrintable(run.out);
    // An option without effect is reported but does not fail the run, and its value 2 must not be
    // read as an archive name.
    EXPECT_TRUE(run.out.contains("Option -x 2 has no effect")) << qPrintable(run.out);

    for (const char *archive : {"data.0", "data.400"}) {
        const QStringList lines = tableLines(QStringLiteral("%1/Particles_%2.txt").arg(archives, archive));
        ASSERT_EQ(lines.size(), 73) << archive;
        // The particle number comes first, and velocity spreads over two columns, so four
        // quantities make six columns.
        EXPECT_EQ(lines[0], "particle\tmat\tvelx\tvely\tsxx\thist2") << archive;
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split('\t');
            ASSERT_EQ(cells.size(), 6) << archive;
            // The block moves at 100 mm/s, the disk stands; nothing has built up at time 0.
            EXPECT_EQ(cells[2].toDouble(), cells[1] == "1" ? 100.0 : 0.0) << archive;
            if (QString(archive) == "data.0") {
                EXPECT_EQ(cells[4], "0") << archive;
                EXPECT_EQ(cells[5], "0") << archive;
            }
        }
    }

    struct Case {
        const char *quantity;
        const char *problem;
    };
    // The flag string archives neither temperature nor history 3, so these known names get another
    // message than a name that does not exist.
    const Case refused[] = {{"temp", "not in these archives"}, {"hist3", "not in these archives"}, {"colour", "unknown"}};
    for (const Case &c : refused) {
        const StandinResult bad = runStandin("Pelliscan", {"-VPs", "-o", "Bad", "-q", c.quantity, "data.0"}, archives);
        EXPECT_EQ(bad.exitCode, 1) << c.quantity;
        EXPECT_TRUE(bad.err.contains(c.problem)) << c.quantity << qPrintable(bad.err);
    }
    // Naming no archive at all gives exit code 2, while an archive that cannot be found gives 1.
    EXPECT_EQ(runStandin("Pelliscan", {"-VPs", "-o", "Bad", "-q", "mat"}, archives).exitCode, 2);
    EXPECT_EQ(runStandin("Pelliscan", {"-VPs", "-o", "Bad", "-q", "mat", "nothing.7"}, archives).exitCode, 1);
}
