#include "SectionCutter.h"
#include "SolverFixtures.h"
#include "StandinProcess.h"

#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct Solver {
    const char *program;
    QString input;
};

// Pairs each solver with an input of its own kind, since TarvekFEA refuses MPM input with exit
// code 1.
QList<Solver> solvers()
{
    return {{"TarvekMPM", mpm2DInput()}, {"TarvekFEA", feaInput(1, 2)}};
}

} // namespace

TEST(StandinModes, EnvironmentChoosesHowTheRunEnds)
{
    struct Case {
        const char *mode;
        const char *lastLineEnd; // what the last line ends with; none for an empty output
        bool errorText;
        bool filesWritten;
    };
    // For "fullstop" the last line must be "***** TarvekMPM RUN COMPLETED." with the dot, while
    // "normal" must end without it. The comparison is of the whole line, so a stray dot fails the
    // normal case.
    const Case cases[] = {
        {"", " RUN COMPLETED", false, true},        {"normal", " RUN COMPLETED", false, true},
        {"nocompletion", nullptr, false, true},     {"fullstop", " RUN COMPLETED.", false, true},
        {"stderr", " RUN COMPLETED", true, true},   {"empty", nullptr, false, false},
    };
    for (const Solver &s : solvers()) {
        for (const Case &c : cases) {
            const QString name = QStringLiteral("%1 '%2'").arg(s.program, c.mode);
            const QString folder = TestEnvironment::makeTempFolder();
            ASSERT_TRUE(writeTextFile(folder + "/in-XML.kvcmd", s.input));
            // The first case passes an empty mode, which makes runStandin remove the variable, so
            // it covers the behaviour without any setting, even when the caller's environment has
            // one.
            const StandinResult run = runStandin(s.program, {folder + "/in-XML.kvcmd"}, folder, c.mode);
            EXPECT_EQ(run.exitCode, 0) << qPrintable(name);
            // Compares both ways: text on the error channel in a mode that should be quiet fails
            // just like missing text in "stderr" mode.
            EXPECT_EQ(!run.err.isEmpty(), c.errorText) << qPrintable(name) << qPrintable(run.err);
            const QString completion = QStringLiteral("***** %1 RUN COMPLETED").arg(s.program);
            if (c.lastLineEnd) {
                EXPECT_EQ(run.lastLine(), QStringLiteral("***** ") + s.program + c.lastLineEnd) << qPrintable(name);
            } else {
                // Without an expected ending the run may still print other lines, so only the
                // absence of the completion line is required here.
                EXPECT_FALSE(run.out.contains(completion)) << qPrintable(name);
            }
            // Both "nocompletion" and "empty" have no last line to match; this stricter check
            // tells them apart.
            if (QString(c.mode) == "empty") {
                EXPECT_TRUE(run.out.isEmpty()) << qPrintable(name);
            }
            // The archive is looked for only after TarvekMPM runs, so filesWritten has no effect
            // on the TarvekFEA cases.
            if (QString(s.program) == "TarvekMPM") {
                EXPECT_EQ(QFileInfo::exists(folder + "/results/data.0"), c.filesWritten) << qPrintable(name);
            }
        }
    }
}

TEST(StandinModes, HangingRunDiesPromptlyOnTerminate)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/in-XML.kvcmd", mpm2DInput()));
    // runStandin would wait for the end of the run and kill it after its timeout, so the process
    // is started by hand here.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CORVANTA_STANDIN_MODE", "hang");
    process.setProcessEnvironment(environment);
    process.start(standinPath("TarvekMPM"), {folder + "/in-XML.kvcmd"});
    ASSERT_TRUE(process.waitForStarted(30000));

    // Everything but the completion line arrives, then the run waits.
    QByteArray out;
    // One deadline of 60 s covers the whole loop. Each wait lasts at most 1 s, so the loop also
    // notices soon when the process has ended on its own.
    const QDeadlineTimer patience(60000);
    while (!out.contains("ARCHIVED ANALYSIS RESULTS") && !patience.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("ARCHIVED ANALYSIS RESULTS"));
    // Shows that the process is really waiting after its output, so the end seen below comes from
    // terminate().
    EXPECT_EQ(process.state(), QProcess::Running);

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    // On Unix terminate() sends SIGTERM, and QProcess reports a process killed by a signal as
    // CrashExit. A program that caught the signal and exited by itself would give NormalExit.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    // Adds what arrived after the loop stopped reading, so a completion line printed late is found
    // too.
    out += process.readAllStandardOutput();
    EXPECT_FALSE(out.contains("RUN COMPLETED"));
}

TEST(StandinModes, UnknownModeIsBadUsage)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/in-XML.kvcmd", mpm2DInput()));
    for (const char *program : {"TarvekMPM", "TarvekFEA", "Pelliscan"}) {
        // The mode is wrong while the solver input exists, so exit code 2 and the variable's name
        // in the error text point to the mode and not to the file.
        const StandinResult run = runStandin(program, {folder + "/in-XML.kvcmd"}, folder, "sideways");
        EXPECT_EQ(run.exitCode, 2) << program;
        EXPECT_TRUE(run.err.contains("CORVANTA_STANDIN_MODE")) << program;
        EXPECT_TRUE(run.out.isEmpty()) << program;
    }
}

TEST(StandinCommandLine, UsageVersionsAndErrors)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(writeTextFile(folder + "/mpm-XML.kvcmd", mpm2DInput()));
    for (const char *program : {"TarvekMPM", "TarvekFEA", "Pelliscan"}) {
        const StandinResult usage = runStandin(program, {"-h"}, folder);
        EXPECT_EQ(usage.exitCode, 0) << program;
        EXPECT_TRUE(usage.out.contains("stand-in")) << program;
        EXPECT_TRUE(usage.out.contains("computes no mechanics")) << program;
    }
    for (const char *program : {"TarvekMPM", "TarvekFEA"}) {
        // Without arguments: two version lines at once, the second naming the XML parser.
        const StandinResult versions = runStandin(program, {}, folder);
        EXPECT_EQ(versions.exitCode, 0) << program;
        // Trimming first matters: a final line end would otherwise give split() a third, empty
        // entry and the count of 2 would fail.
        const QStringList lines = versions.out.trimmed().split('\n');
        // Has to stop the test on failure, because lines[0] is indexed next.
        ASSERT_EQ(lines.size(), 2) << program;
        EXPECT_TRUE(lines[0].startsWith(program)) << program;
        EXPECT_TRUE(lines[0].contains("stand-in")) << program;

        struct Case {
            QStringList arguments;
            int exitCode;
        };
        // Code 2 stands for a malformed command line, code 1 for a well-formed one whose file is
        // missing. The file x.xml is never created either, yet its cases expect 2, so the options
        // must be judged before the file is opened.
        const QList<Case> cases{{{"-np"}, 2},
                                {{"-np", "0", "x.xml"}, 2},
                                {{"-x", "x.xml"}, 2},
                                {{"-v"}, 2},
                                {{folder + "/missing-XML.kvcmd"}, 1}};
        for (const Case &c : cases) {
            const StandinResult run = runStandin(program, c.arguments, folder);
            EXPECT_EQ(run.exitCode, c.exitCode) << program << " " << qPrintable(c.arguments.join(' '));
            EXPECT_TRUE(run.out.isEmpty()) << program << " " << qPrintable(c.arguments.join(' '));
            EXPECT_FALSE(run.err.isEmpty()) << program << " " << qPrintable(c.arguments.join(' '));
        }
    }
    // Each solver refuses the other's input.
    const StandinResult wrong = runStandin("TarvekFEA", {folder + "/mpm-XML.kvcmd"}, folder);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("MPM")) << qPrintable(wrong.err);
    // The XML is cut off with both elements still open, so it is a file that can be read but not
    // parsed. That counts as an input error, 1, not as bad usage.
    ASSERT_TRUE(writeTextFile(folder + "/broken-XML.kvcmd", "<?xml version='1.0'?>\n<ZVQFEAInput><Header>"));
    EXPECT_EQ(runStandin("TarvekMPM", {folder + "/broken-XML.kvcmd"}, folder).exitCode, 1);
}
