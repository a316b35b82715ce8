/*
 * Checks how lines of a process listing become dictionaries, how a command line becomes an
 * arguments text and then a results path, and how the monitor window selects, opens and stops
 * processes. The ProcessListing tests work on literal text. The ProcessInfo tests drive the
 * controller, one of them against a running child process: its number leads to a row, the selected
 * row to the arguments text, and that text to the path given to the results opener. Opening is put
 * off to the event loop, so the tests process events before they look at the outcome.
 */
#include "app/ProcessListing.h"
#include "app/TaskWrapper.h"
#include "app/window/ProcessInfoController.h"
#include "app/window/WindowedAppController.h"

#include "standins/SolverFixtures.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {


// Gives the TaskWrapper of the kill test a controller to report to; the empty bodies drop whatever
// it reports.
struct Silent : TaskWrapperController
{
    void appendOutput(const QString &) override {}
    void appendError(const QString &) override {}
    void processStarted() override {}
    void processFinished(int) override {}
};

// Compares the number as text, because the dictionaries hold the PID as a string. Answers the
// first matching row, or -1 when no row has that number.
int rowOf(const ProcessInfoController &monitor, qint64 pid)
{
    for (int row = 0; row < int(monitor.processes().size()); ++row)
        if (monitor.processes()[row].value("PID").toString() == QString::number(pid))
            return row;
    return -1;
}

} // namespace

TEST(ProcessListing, ListingLinesBecomeDictionariesInNumericOrder)
{
    // The lines stand in descending order so that the parser has to sort them, and the last one
    // stops after its fourth word.
    const QString listing = "tester    1200  97.5  1.0 204800 10240 ?  R  10:15   0:42 TarvekFEA\n"
                            "tester     900   3.0  0.1   3072  1536 ?  S  Dec20  12:01 TarvekMPM\n"
                            "tester      77  1.5\n";
    const QList<QVariantMap> p = ProcessListing::parseListing(listing);
    ASSERT_EQ(p.size(), 3);
    // Numeric order: 77, 900, 1200 (text order would put 1200 first).
    EXPECT_EQ(p[0].value("PID").toString(), "77");
    EXPECT_EQ(p[1].value("PID").toString(), "900");
    EXPECT_EQ(p[2].value("PID").toString(), "1200");

    // Sizes are divided by 1024 and shown with two decimals: 3072 gives 3.00 MB and 1536 gives
    // 1.50 MB. Because the whole map is compared, a key for a column left out here, such as the
    // user or the state, would fail the test.
    const QVariantMap expected{{"PID", "900"},       {"%CPU", "3.0"},   {"VSZ", "3.00 MB"},      {"RSS", "1.50 MB"},
                               {"STARTED", "Dec20"}, {"TIME", "12:01"}, {"COMMAND", "TarvekMPM"}};
    EXPECT_EQ(p[1], expected);
    EXPECT_EQ(p[2].value("VSZ").toString(), "200.00 MB");
    // A short line has only the keys of the words it has.
    EXPECT_EQ(p[0], (QVariantMap{{"PID", "77"}, {"%CPU", "1.5"}}));

    EXPECT_TRUE(ProcessListing::parseListing(QString()).isEmpty());
}

TEST(ProcessListing, ArgumentsFollowTheProgramPath)
{
    struct Case
    {
        const char *name;
        QString commandLine;
        QString command;
        QString expected;
    };
    // The name counts as the program when a slash stands before it and a blank after it. In the
    // first row "/TarvekMPM " matches, and the rest of the line without its newline becomes the
    // text.
    const Case cases[] = {
        {"found", "/opt/bin/TarvekMPM -np 4 /data/run-XML.kvcmd\n", "TarvekMPM",
         "Arguments: -np 4 /data/run-XML.kvcmd"},
        {"no slash before", "TarvekMPM /data/run-XML.kvcmd", "TarvekMPM", "Command arguments not found"},
        {"no blank after", "/opt/bin/TarvekMPM", "TarvekMPM", "Command arguments not found"},
        {"other program", "/opt/bin/TarvekFEA /data/run-XML.kvcmd", "TarvekMPM", "Command arguments not found"},
        {"no command name", "/opt/bin/TarvekMPM /x", "", "Command arguments not found"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProcessListing::argumentsText(c.commandLine, c.command), c.expected) << c.name;
}

TEST(ProcessListing, ResultsPathComesFromTheInputPath)
{
    struct Case
    {
        const char *name;
        QString field;
        QString expected; ///< null: nothing to open
    };
    // In these rows the path runs from the first slash to the end, blanks included. A closing
    // "-XML.kvcmd" gives way to ".mpm"; without "-XML" the last four characters go, so
    // "/data/beam.xml" becomes "/data/beam" and then "/data/beam.mpm". Taking four characters from
    // "/abc" would leave no name, hence the null answer.
    const Case cases[] = {
        {"input before -XML", "Arguments: -np 4 /data/run-XML.kvcmd", "/data/run.mpm"},
        {"path with blanks", "Arguments: /my data/beam test-XML.kvcmd", "/my data/beam test.mpm"},
        {"no -XML: last four characters go", "Arguments: /data/beam.xml", "/data/beam.mpm"},
        {"no path", "Arguments: -np 4", QString()},
        {"not found text", "Command arguments not found", QString()},
        {"path too short", "Arguments: /abc", QString()},
        {"empty field", "", QString()},
    };
    for (const Case &c : cases) {
        const QString path = ProcessListing::resultsPathForArguments(c.field);
        EXPECT_EQ(path, c.expected) << c.name;
        // QString's == treats a null and an empty text as equal, so the difference needs a check
        // of its own.
        EXPECT_EQ(path.isNull(), c.expected.isNull()) << c.name;
    }
}

TEST(ProcessListing, OnlyPlainProcessNumbersReachKill)
{
    struct Case
    {
        QString pid;
        bool valid;
    };
    // "0" and negative numbers name process groups, or every process of the user, to kill.
    const Case cases[] = {{"4711", true}, {"1", true},   {"0", false},   {"-1", false},
                          {"", false},    {"12a", false}, {" 12", false}, {"+5", false},
                          {"12;rm", false}};
    Silent silent;
    TaskWrapper runner(&silent);
    for (const Case &c : cases) {
        EXPECT_EQ(ProcessListing::isProcessNumber(c.pid), c.valid) << c.pid.toStdString();
        // Only the refused texts are passed on to killProcess: 1 and 4711 may belong to live
        // processes on the machine that runs the test.
        if (!c.valid) {
            EXPECT_FALSE(ProcessListing::killProcess(runner, c.pid)) << c.pid.toStdString();
        }
    }
}

TEST(ProcessInfo, ListsShowsOpensAndStopsARunningSolver)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString input = folder + "/beam-XML.kvcmd";
    {
        // The inner scope closes the file, and so flushes it, before the solver is started on it.
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mpm2DInput().toUtf8());
    }
    QProcess solver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CORVANTA_STANDIN_MODE", "hang");
    solver.setProcessEnvironment(environment);
    solver.setWorkingDirectory(folder);
    solver.start(TestEnvironment::applicationFolder() + "/binaries/TarvekMPM", {input});
    ASSERT_TRUE(solver.waitForStarted(30000));
    // Once its results are written the stand-in waits to be stopped.
    QByteArray out;
    const QDeadlineTimer patience(60000);
    // The output is collected over several reads because the marker may arrive in pieces. Waiting
    // at most a second at a time lets the loop notice the deadline or an early end of the solver;
    // an early end then fails the state check below, which prints what was collected.
    while (!out.contains("ARCHIVED ANALYSIS RESULTS") && !patience.hasExpired() && solver.state() == QProcess::Running) {
        solver.waitForReadyRead(1000);
        out += solver.readAllStandardOutput();
    }
    ASSERT_EQ(solver.state(), QProcess::Running) << out.toStdString();

    // Created after the solver is running and not refreshed before rowOf looks, so the list the
    // monitor starts with must already hold the solver.
    ProcessInfoController monitor;
    QStringList opened;
    monitor.setResultsOpener([&opened](const QString &path) { opened << path; });
    const int row = rowOf(monitor, solver.processId());
    ASSERT_GE(row, 0) << "the solver is listed by the real process listing";
    EXPECT_EQ(monitor.processes()[row].value("COMMAND").toString(), "TarvekMPM");
    EXPECT_TRUE(monitor.processes()[row].value("VSZ").toString().endsWith(" MB"));
    EXPECT_EQ(monitor.processTable()->rowCount(), int(monitor.processes().size()));
    EXPECT_EQ(monitor.inputPathText()->text(), "");
    EXPECT_EQ(monitor.currentRow(), -1);

    monitor.processTable()->selectRow(row);
    EXPECT_EQ(monitor.currentRow(), row);
    EXPECT_EQ(monitor.inputPathText()->text(), "Arguments: " + input);

    monitor.openProcess();
    EXPECT_TRUE(opened.isEmpty()) << "the results open on the next pass of the event loop";
    QCoreApplication::processEvents();
    // The selected row's text "Arguments: <folder>/beam-XML.kvcmd" has become "<folder>/beam.mpm".
    EXPECT_EQ(opened, QStringList{folder + "/beam.mpm"});

    monitor.killProcess();
    ASSERT_TRUE(solver.waitForFinished(30000));
    // CrashExit tells that the solver was ended from outside and did not return by itself.
    EXPECT_EQ(solver.exitStatus(), QProcess::CrashExit);
    monitor.updateProcesses();
    EXPECT_EQ(rowOf(monitor, solver.processId()), -1);
}

TEST(ProcessInfo, TheSelectionFollowsItsProcessWhenTheListChanges)
{
    // The lists are handed to showProcesses directly, so the test decides the numbers and their
    // order without starting a process.
    auto process = [](const char *pid) { return QVariantMap{{"PID", pid}, {"COMMAND", "TarvekMPM"}}; };
    ProcessInfoController monitor;
    monitor.showProcesses({process("4000001"), process("4000002")});
    monitor.processTable()->selectRow(1);
    ASSERT_EQ(monitor.currentRow(), 1);
    // What the text says for these made-up numbers is left open; it only has to stay the same
    // while the row moves from 1 to 2.
    const QString shown = monitor.inputPathText()->text();

    // A process listed before it moves it down a row: the selection and Stop go with it.
    monitor.showProcesses({process("3999999"), process("4000001"), process("4000002")});
    EXPECT_EQ(monitor.currentRow(), 2);
    ASSERT_EQ(monitor.processTable()->selectedRanges().size(), 1);
    EXPECT_EQ(monitor.processTable()->selectedRanges().first().topRow(), 2);
    EXPECT_EQ(monitor.inputPathText()->text(), shown);

    // When it is gone, nothing is selected and nothing would be stopped.
    monitor.showProcesses({process("3999999"), process("4000001")});
    EXPECT_EQ(monitor.currentRow(), -1);
    EXPECT_TRUE(monitor.processTable()->selectedRanges().isEmpty());
    EXPECT_EQ(monitor.inputPathText()->text(), "");
}

TEST(ProcessInfo, WithoutASelectionStopAndOpenDoNothing)
{
    ProcessInfoController monitor;
    bool opened = false;
    monitor.setResultsOpener([&opened](const QString &) { opened = true; });
    monitor.processTable()->clearSelection();
    monitor.killProcess();
    monitor.openProcess();
    // openProcess defers its work, so an opening queued by mistake would show up only after this
    // pass.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(monitor.inputPathText()->text(), "");
}

TEST(ProcessInfo, OneMonitorRefreshesEveryTwoSecondsUntilClosed)
{
    WindowedAppController app;
    app.showProcessInfo();
    ProcessInfoController *monitor = app.processInfo();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->objectName(), "ProcessInfo");
    QTimer *timer = monitor->updateTimer();
    ASSERT_NE(timer, nullptr);
    // Shown again while visible: the same monitor and the same single timer.
    app.showProcessInfo();
    EXPECT_EQ(app.processInfo(), monitor);
    EXPECT_EQ(monitor->updateTimer(), timer);
    // Looks at direct children only, so that timers inside the window's widgets are not counted.
    EXPECT_EQ(monitor->findChildren<QTimer *>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);

    monitor->close();
    EXPECT_EQ(monitor->updateTimer(), nullptr);
    // Reopened, it monitors again.
    app.showProcessInfo();
    // Asks the monitor for its timer again: the pointer taken before close() must not be used,
    // since closing gave the old timer up.
    ASSERT_NE(monitor->updateTimer(), nullptr);
    EXPECT_TRUE(monitor->updateTimer()->isActive());
}
