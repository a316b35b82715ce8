/*
 * Runs small shell commands through TaskWrapper and checks what comes back: output, errors and
 * exit status in order, stopping, failed launches, environment, folder and shell quoting. There
 * are two ways to run. startProcess reports to an owner through callbacks, here a Recorder that
 * logs them, and needs the event loop; runAndGetTaskData waits and returns the output as a string,
 * so those tasks have no owner. Either way the command is set beforehand with setArguments or
 * setShellArguments. Marker files tell a test how far a child has got while no events are handled.
 */
#include "app/TaskWrapper.h"
#include "app/TaskWrapperController.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Records the owner's callbacks in the order they came.
struct Recorder : TaskWrapperController
{
    // One entry for each callback, so a stream read in three pieces leaves three entries;
    // comparisons after a longer output use condensed() instead.
    QStringList events;
    QString output;
    QString error;
    // waitForFinish watches this flag, so a test that uses the same Recorder for another run has
    // to clear it first.
    bool finished = false;
    int status = 0;

    void appendOutput(const QString &text) override
    {
        events << QStringLiteral("out");
        output += text;
    }
    void appendError(const QString &text) override
    {
        events << QStringLiteral("err");
        error += text;
    }
    void processStarted() override { events << QStringLiteral("started"); }
    void processFinished(int s) override
    {
        events << QStringLiteral("finished");
        finished = true;
        status = s;
    }
    // Consecutive pieces of one stream count as one: how the pipe splits them is the system's.
    QStringList condensed() const
    {
        QStringList out;
        // A repeated finish is kept, so that reporting twice shows: out, out, finished, finished
        // becomes out, finished, finished.
        for (const QString &e : events)
            if (out.isEmpty() || out.last() != e || e == QLatin1String("finished"))
                out << e;
        return out;
    }
};

// Handles events while it waits, because the callbacks come from the event loop. Returns false if
// no finish has come after 30 seconds.
bool waitForFinish(Recorder &r)
{
    return QTest::qWaitFor([&] { return r.finished; }, 30000);
}

// The script is a single argument after -c, so the shell itself reads the semicolons and
// redirections in it.
QStringList sh(const QString &script)
{
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script};
}

} // namespace

TEST(TaskWrapper, ReportsOutputErrorAndExitStatusInOrder)
{
    struct Case
    {
        const char *name;
        QString script;
        QStringList events;
        QString output;
        QString error;
        int status;
    };
    // In the last case octal 302 and 265 are the bytes C2 B5, one character in UTF-8. The pause
    // sends them in separate reads; decoding each read by itself would give replacement
    // characters.
    const Case cases[] = {
        {"silent exit 3", "exit 3", {"started", "finished"}, "", "", 3},
        {"standard error only", "echo one >&2; echo two >&2", {"started", "err", "finished"}, "", "one\ntwo\n", 0},
        {"two lines", "echo one; echo two", {"started", "out", "finished"}, "one\ntwo\n", "", 0},
        // A character split between two reads still arrives whole.
        {"split character", "printf '\\302'; sleep 0.2; printf '\\265\\n'", {"started", "out", "finished"},
         QString::fromUtf8("\xc2\xb5\n"), "", 0},
    };
    for (const Case &c : cases) {
        // Declared before the task, so that it is still there for callbacks when the task is
        // destroyed.
        Recorder r;
        TaskWrapper task(&r);
        task.setArguments(sh(c.script));
        task.startProcess();
        ASSERT_TRUE(waitForFinish(r)) << c.name;
        EXPECT_EQ(r.condensed(), c.events) << c.name << ": " << r.events.join(',').toStdString();
        EXPECT_EQ(r.output, c.output) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_FALSE(task.findRunning()) << c.name;
    }
}

TEST(TaskWrapper, StopDeliversWhatThePipesHoldThenReports)
{
    struct Case
    {
        const char *name;
        bool ignoreTerminate;
        bool report;
        int status;
    };
    // A stopped child reports the number of the signal that ended it: 15 is SIGTERM, 9 is SIGKILL.
    // Without a report the status is not compared, so the last 0 is a filler.
    const Case cases[] = {
        {"terminated", false, true, 15},
        // Ignores the request to terminate: killed once the half second is over.
        {"killed", true, true, 9},
        {"without report", false, false, 0},
    };
    for (const Case &c : cases) {
        const QString marker = TestEnvironment::makeTempFolder() + "/written";
        // exec puts sleep in place of the shell, so the signal goes straight to the process that
        // holds the pipes. A signal ignored with an empty trap stays ignored across exec, which is
        // what forces the kill in the second case.
        const QString script = QString("%1echo first; echo second; echo problem >&2; touch '%2'; exec sleep 30")
                                   .arg(c.ignoreTerminate ? "trap '' TERM; " : "", marker);
        Recorder r;
        TaskWrapper task(&r);
        task.setArguments(sh(script));
        task.startProcess();
        // The child has written once the marker exists; no events are handled meanwhile, so
        // everything it wrote is still waiting in its pipes.
        for (int i = 0; i < 3000 && !QFileInfo::exists(marker); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(marker)) << c.name;
        ASSERT_TRUE(task.findRunning()) << c.name;
        // Nothing has been read yet. Both pipes have to be emptied and delivered, and the finish
        // reported after them, before this returns: the checks that follow handle no events.
        task.stopProcess(c.report);
        EXPECT_FALSE(task.findRunning()) << c.name;
        const QStringList expected = c.report ? QStringList{"started", "out", "err", "finished"}
                                              : QStringList{"started", "out", "err"};
        EXPECT_EQ(r.condensed(), expected) << c.name << ": " << r.events.join(',').toStdString();
        EXPECT_EQ(r.output, "first\nsecond\n") << c.name;
        EXPECT_EQ(r.error, "problem\n") << c.name;
        if (c.report) {
            EXPECT_EQ(r.status, c.status) << c.name;
        }
        // Nothing more arrives afterwards.
        QTest::qWait(50);
        EXPECT_EQ(r.condensed(), expected) << c.name;
    }
}

TEST(TaskWrapper, AWriterRunsOnWhileTheOwnerIsBusy)
{
    // Half a megabyte in one write, then a marker: the writer gets there while no events are
    // handled, so a solver is not held up by a window that is drawing.
    const QString folder = TestEnvironment::makeTempFolder();
    QByteArray data;
    // Numbered lines make the data differ all the way through, so a lost or swapped piece shows in
    // the comparison.
    for (int i = 0; data.size() < 512 * 1024; ++i)
        data += "output line " + QByteArray::number(i) + '\n';
    QFile file(folder + "/data");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    file.close();
    const QString marker = folder + "/written";
    Recorder r;
    TaskWrapper task(&r);
    // fullblock makes dd gather its input up to the block size or the end of the file. The block
    // is larger than the data, so it all goes out in one write, far more than a Linux pipe holds
    // by default.
    task.setArguments(sh(QString("dd if='%1/data' bs=1M count=1 iflag=fullblock status=none; touch '%2'")
                             .arg(folder, marker)));
    task.startProcess();
    // Up to 1000 waits of 10 ms, ten seconds in all. msleep handles no events, unlike qWait, so
    // the marker cannot appear thanks to callbacks run here.
    for (int i = 0; i < 1000 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(marker));
    ASSERT_TRUE(waitForFinish(r));
    EXPECT_EQ(r.condensed(), QStringList({"started", "out", "finished"})) << r.events.join(',').toStdString();
    // A plain truth check keeps half a megabyte of text out of a failure message.
    EXPECT_TRUE(r.output == QString::fromLatin1(data));
    EXPECT_EQ(r.status, 0);
}

TEST(TaskWrapper, IdleStopDoesNothingAndARunnerRunsAgain)
{
    Recorder r;
    TaskWrapper task(&r);
    // Nothing has been started, so even a stop that asks for a report calls nobody.
    task.stopProcess(true);
    EXPECT_TRUE(r.events.isEmpty());

    task.setArguments(sh("echo again"));
    for (int run = 0; run < 2; ++run) {
        // Without this the second wait would end at once on the flag left by the first run.
        r.finished = false;
        task.startProcess();
        ASSERT_TRUE(waitForFinish(r)) << run;
    }
    EXPECT_EQ(r.output, "again\nagain\n");
    EXPECT_EQ(r.events.count("finished"), 2);
}

TEST(TaskWrapper, FailedLaunchStillEndsWithAFinish)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        QString errorPart;
    };
    const Case cases[] = {
        {"no such program", {"/nonexistent/TarvekMPM", "-a"}, "/nonexistent/TarvekMPM"},
        {"no arguments", {}, "No launch path or arguments provided."},
    };
    for (const Case &c : cases) {
        Recorder r;
        TaskWrapper task(&r);
        task.setArguments(c.arguments);
        task.startProcess();
        // The error and the finish wait for the event loop, so an owner is not told of the end
        // while it is still inside its own call to startProcess.
        EXPECT_EQ(r.events, QStringList{"started"}) << c.name << ": reported before startProcess returned";
        ASSERT_TRUE(waitForFinish(r)) << c.name;
        EXPECT_EQ(r.events, QStringList({"started", "err", "finished"})) << c.name;
        EXPECT_TRUE(r.error.contains(c.errorPart)) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.status, TaskWrapper::launchFailedStatus) << c.name;

        TaskWrapper sync(nullptr);
        sync.setArguments(c.arguments);
        // Null means that the program did not start. A program that ran and wrote nothing gives an
        // empty string that is not null, so callers can tell the two apart.
        EXPECT_TRUE(sync.runAndGetTaskData().isNull()) << c.name;
    }
}

TEST(TaskWrapper, EnvironmentReplacesTheInheritedOneAndDirectoryIsUsed)
{
    // pwd prints the path with links resolved, so the expected path has to be resolved as well.
    const QString folder = QDir(TestEnvironment::makeTempFolder()).canonicalPath();
    Recorder r;
    TaskWrapper task(&r);
    task.setArguments({"/usr/bin/env"});
    task.startProcess(folder, QMap<QString, QString>{{"PYTHONPATH", "/scripts/modules"}});
    ASSERT_TRUE(waitForFinish(r));
    // env without arguments lists its whole environment; one line means that nothing of the
    // application's own was added.
    EXPECT_EQ(r.output, "PYTHONPATH=/scripts/modules\n");

    TaskWrapper sync(nullptr);
    sync.setArguments({"/bin/pwd"});
    EXPECT_EQ(sync.runAndGetTaskData(folder), folder + "\n");
    // Without an environment the child inherits the application's.
    qputenv("CORVANTA_TASK_TEST", "inherited");
    sync.setArguments(sh("echo $CORVANTA_TASK_TEST"));
    EXPECT_EQ(sync.runAndGetTaskData(), "inherited\n");
}

TEST(TaskWrapper, SynchronousRunReturnsTheWholeOutput)
{
    TaskWrapper task(nullptr);
    task.setArguments(sh("echo one; echo two"));
    EXPECT_EQ(task.runAndGetTaskData(), "one\ntwo\n");
    task.setArguments(sh("true"));
    const QString nothing = task.runAndGetTaskData();
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_FALSE(nothing.isNull());
    // Nothing can block on standard input: it reads as empty.
    task.setArguments(sh("cat; echo done"));
    EXPECT_EQ(task.runAndGetTaskData(), "done\n");
}

TEST(TaskWrapper, ShellLineQuotesEachWordAsTheShellNeedsIt)
{
    struct Case
    {
        const char *name;
        QString word;
        QString quoted;
    };
    // The rules are those of csh. it's becomes 'it', an escaped quote outside the quotes, then
    // 's'. An exclamation mark and a line end keep their meaning inside single quotes there, so
    // both get a backslash. >& and | stay bare to work as operators, and an empty word needs its
    // quotes or it would vanish.
    const Case cases[] = {
        {"plain path", "/data/run-1/in.kvcmd", "/data/run-1/in.kvcmd"},
        {"plain option", "-np", "-np"},
        {"redirection", ">&", ">&"},
        {"pipe", "|", "|"},
        {"blank", "My Solver", "'My Solver'"},
        {"single quote", "it's", "'it'\\''s'"},
        {"history character", "a!b", "'a\\!b'"},
        {"line end", "x\ny", "'x\\\ny'"},
        {"empty", "", "''"},
        {"dollar", "$HOME", "'$HOME'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TaskWrapper::shellQuoted(c.word), c.quoted) << c.name;

    TaskWrapper task(nullptr);
    // The first flag adds the closing & and is what submitTaskAndExit answers; the second asks for
    // the words to be quoted.
    task.setShellArguments({"/opt/My Solvers/TarvekMPM", "-np", "4", "/data/in-1.kvcmd", ">&", "/data/out.mpm"}, true,
                           true);
    EXPECT_EQ(task.arguments(), QStringList({"/bin/csh", "-c",
                                             "'/opt/My Solvers/TarvekMPM' -np 4 /data/in-1.kvcmd >& /data/out.mpm &"}));
    EXPECT_TRUE(task.submitTaskAndExit());
    // With quoting off the string reaches the shell as it stands. Quoted, the pipeline would be
    // one long word and no command.
    task.setShellArguments({"ps uxc | grep 'Tarvek[MF][PE][MA]$'"}, false, false);
    EXPECT_EQ(task.arguments().last(), "ps uxc | grep 'Tarvek[MF][PE][MA]$'");
    EXPECT_FALSE(task.submitTaskAndExit());
}

TEST(TaskWrapper, ShellPassesEveryQuotedWordUnchanged)
{
    // Blanks, quotes, history, variables, commands, home folders, wildcards and line ends, some
    // behind a backslash. No word may hold a bar, which separates them in the output.
    const QStringList words = {"a b",   "it's",       "a!b",     "!!",   "x\ny",      "$HOME", "`date`",
                               "a;b",   "",           "back\\slash", "tab\tx", "\\!", QString::fromUtf8("\xc2\xb5\xc2\xb2"),
                               "~user", "*", "a\\\nb"};
    TaskWrapper task(nullptr);
    // printf uses its format again for each further argument, so a b and it's come out as a
    // b|it's| and the empty word as two bars in a row.
    task.setShellArguments(QStringList{"/usr/bin/printf", "%s|"} + words, false, true);
    EXPECT_EQ(task.runAndGetTaskData(), words.join('|') + "|");
}

TEST(TaskWrapper, BackgroundShellRunFinishesWhenTheShellEnds)
{
    const QString out = TestEnvironment::makeTempFolder() + "/results.mpm";
    Recorder r;
    TaskWrapper task(&r);
    task.setShellArguments({"/bin/echo", "run completed", ">&", out}, true, true);
    EXPECT_TRUE(task.arguments().last().endsWith(" &"));
    task.startProcess();
    ASSERT_TRUE(waitForFinish(r));
    EXPECT_EQ(r.status, 0);
    // The shell announces the job ("[1] pid"); the program's own output goes to the file.
    EXPECT_FALSE(r.output.contains("run completed")) << r.output.toStdString();
    // The finish belongs to the shell, which can end while the job is still writing. A file that
    // is absent or incomplete makes the condition false, and it is tried again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "run completed\n";
    }, 30000));
}
