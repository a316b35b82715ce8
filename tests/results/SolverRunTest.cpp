// Runs of the solver stand-ins from a results window, as the commands window hands them over:
// the input file beside the results, the end of a run, saving and parsing, and the failures.
#include "ResultsWindowFixture.h"

#include "standins/SolverFixtures.h"
#include "standins/StandinProcess.h"
#include "support/TestEnvironment.h"

#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/TestAlertResponder.h"
#include "results/window/ResOutlineSource.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

// Gives an empty string when the file cannot be opened, so a wait can call it again and again
// before the file exists.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Finds the first recorded alert with this message, or null. The pointer leads into the recorded
// alerts, so use it before they are cleared.
const TestAlertResponder::Record *findAlert(const QString &message)
{
    for (const TestAlertResponder::Record &record : TestEnvironment::alerts().records())
        if (record.alert.message == message)
            return &record;
    return nullptr;
}

/// A shell script standing in for the solver; its path.
QString writeSolverScript(const QString &path, const QString &body)
{
    EXPECT_TRUE(writeTextFile(path, "#!/bin/sh\n" + body));
    // The owner's execute bit is needed for the file to be started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

} // namespace

// Adds one way to start a run. Tests call launch and then let the event loop run until
// window->lastline() is no longer null, which marks the end of a foreground run. Background runs
// are followed by the document's status and the results file instead.
class SolverRunTest : public ResultsWindowTest
{
protected:
    /// A saved MPM results document whose window launches the 2D stand-in run.
    ResultsDocument *launch(FakeInterpretController &commands, const QString &mode, int bgFlag = 0,
                            const QString &sourceFile = QString())
    {
        // The solver process inherits this variable, so it must be set before the launch; TearDown
        // removes it.
        qputenv("CORVANTA_STANDIN_MODE", mode.toUtf8());
        ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
        if (!document)
            return nullptr;
        document->setNp(10);
        // A foreground run writes its results through the document, which therefore needs a file
        // first. A background run leaves the document unsaved and names its results file by
        // sourceFile.
        if (bgFlag == 0) {
            EXPECT_TRUE(document->saveAs(folder + "/run.mpm").isNull());
        }
        // The document is marked as analyzing before the launch, so the status seen at the end of
        // a run was set by that run.
        document->setAnalysisStatus(ResultsDocument::StatusAnalyzing);
        document->docLaunchAnalysis(mpm2DInput(), bgFlag == 0 ? folder + "/run.kvcmd" : sourceFile, &commands, 10,
                                    bgFlag, 0);
        return document;
    }
};

// Runs the solver to its end in five ways and checks the last line, the status, the saved file,
// the index, the output pane and the alerts together, as they must agree on how the run ended.
TEST_F(SolverRunTest, ForegroundRunsEndByTheSolversLastLine)
{
    // The window keeps the last line in lower case, while the solver writes "TarvekMPM RUN
    // COMPLETED".
    const QString completed = "***** tarvekmpm run completed";
    struct Case
    {
        const char *name;
        const char *mode;
        bool script;
        QString lastline;
        QString status;
        bool errorAlert;
    };
    // Only the exact completion line counts as completed, so a full stop after it gives the
    // run-stopped line, though the status is still done. Text on standard error makes the status
    // an error and raises an alert, but not when a script started the run.
    const Case cases[] = {
        {"normal", "normal", false, completed, ResultsDocument::StatusDone, false},
        {"no completion line", "nocompletion", false, ResultsController::RunStoppedLine, ResultsDocument::StatusDone,
         false},
        {"completion line with a full stop", "fullstop", false, ResultsController::RunStoppedLine,
         ResultsDocument::StatusDone, false},
        {"standard error", "stderr", false, completed, ResultsDocument::StatusError, true},
        {"standard error of a scripted run", "stderr", true, completed, ResultsDocument::StatusDone, false},
    };
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        // The commands object is passed to the run by address, so it is declared before the launch
        // and stays in scope until the document has closed.
        FakeInterpretController commands;
        commands.script = c.script;
        QPointer<ResultsDocument> document = launch(commands, c.mode);
        ASSERT_TRUE(document) << c.name;
        ResultsController *window = windowOf(document);
        ASSERT_TRUE(window) << c.name;
        // The last line stays null while the solver runs, so this returns once the run has ended
        // and the checks below can follow.
        ASSERT_TRUE(waitFor([&] { return !window->lastline().isNull(); })) << c.name;

        EXPECT_EQ(window->lastline(), c.lastline) << c.name;
        EXPECT_EQ(document->analysisStatus(), c.status) << c.name;
        // A foreground run removes its input file when it ends.
        EXPECT_TRUE(inputFiles().isEmpty()) << c.name << ": " << qPrintable(inputFiles().join(' '));
        EXPECT_FALSE(document->isDocumentEdited()) << c.name;
        EXPECT_FALSE(document->archives().empty()) << c.name;

        // The index lists the sections of the saved results.
        const QString saved = readFile(folder + "/run.mpm");
        EXPECT_EQ(saved, document->results()) << c.name;
        // The extra row is "ALL RESULTS", which has no part; index 2 is then the first section
        // after the header.
        EXPECT_EQ(window->resultSource()->rowCount(), int(document->resultParts().size()) + 1) << c.name;
        EXPECT_EQ(window->resultSource()->index(2).data().toString(), "ANALYSIS DESCRIPTION") << c.name;

        // The pane keeps the run's output, with the run-stopped line after a run that did not
        // complete; the results end at the first line that ends a run.
        const QString output = window->outputText()->toPlainText();
        EXPECT_EQ(output.endsWith("\n\n" + ResultsController::RunStoppedLine + "\n"),
                  c.lastline == ResultsController::RunStoppedLine)
            << c.name;
        // With "nocompletion" the results end at the run-stopped line that the window added. With
        // "fullstop" they already end at the solver's own "COMPLETED." line, so the added line
        // appears in the pane but is not the last part of the results.
        EXPECT_EQ(document->resultParts().back().content().toLower(),
                  c.mode == QLatin1String("nocompletion") ? ResultsController::RunStoppedLine.toLower()
                                                          : c.mode == QLatin1String("fullstop") ? completed + "."
                                                                                                : completed)
            << c.name;
        EXPECT_EQ(output.contains("\n----- ERROR DETAILS -----\n"), c.errorAlert) << c.name;
        const TestAlertResponder::Record *alert = findAlert("MPM or FEA analysis error occurred.");
        EXPECT_EQ(alert != nullptr, c.errorAlert) << c.name;
        if (alert) {
            // The alert is a sheet on the window, not a modal one as for a submitted job.
            EXPECT_EQ(alert->kind, TestAlertResponder::Record::Sheet) << c.name;
            EXPECT_EQ(alert->alert.informativeText, "See results window for details") << c.name;
        }
        // The next case saves to the same run.mpm, so this document has to be gone before then.
        DocumentController::shared().closeDocument(document);
        ASSERT_TRUE(waitFor([&] { return document.isNull(); })) << c.name;
    }
}

// Compares the complete output with what the solver wrote, once as many small writes and once as
// one big one. It guards against text that is lost, reordered or still in the pipe when the end of
// the run is handled.
TEST_F(SolverRunTest, TheWholeOutputArrivesInOrderBeforeTheRunEnds)
{
    const QString completion = "***** TarvekMPM RUN COMPLETED\n";
    // Written by the shell one short line at a time.
    QString small;
    for (int i = 1; i <= 20000; ++i)
        small += QString("line %1\n").arg(i);
    small += completion;
    // Written in one piece larger than the pipe, with two-byte characters across its reads.
    QString large;
    for (int i = 1; i <= 200000; ++i)
        large += QString::fromUtf8("line %1 \xc2\xb5m\n").arg(i);
    large += completion;
    ASSERT_TRUE(writeTextFile(folder + "/large.txt", large));
    struct Case
    {
        const char *name;
        QString script;
        QString output;
    };
    // The first script prints the completion line with echo, which puts back the newline that
    // trimmed() took off. In the second, the text is about 3 MB and fits in one 16M block;
    // fullblock makes dd fill that block before its single write.
    const Case cases[] = {
        {"many small pieces", "i=1\nwhile [ $i -le 20000 ]; do echo \"line $i\"; i=$((i+1)); done\necho '" +
                                  completion.trimmed() + "'\n",
         small},
        {"one large piece", "exec dd if='" + folder + "/large.txt' bs=16M count=1 iflag=fullblock status=none\n", large},
    };
    for (const Case &c : cases) {
        // Both scripts go to the same file, which is free to be rewritten once the run before has
        // ended.
        setDefault("MPM Code Path", writeSolverScript(folder + "/solver.sh", c.script));
        FakeInterpretController commands;
        QPointer<ResultsDocument> document = launch(commands, "normal");
        ASSERT_TRUE(document) << c.name;
        ResultsController *window = windowOf(document);
        ASSERT_TRUE(window) << c.name;
        ASSERT_TRUE(waitFor([&] { return !window->lastline().isNull(); })) << c.name;
        // The completion check read the solver's own last line, so all of it was in.
        EXPECT_EQ(window->lastline(), "***** tarvekmpm run completed") << c.name;
        const QString shown = window->outputText()->toPlainText();
        // The sizes are compared by value, but the texts only by true or false, so a failure does
        // not print hundreds of thousands of lines.
        EXPECT_EQ(shown.size(), c.output.size()) << c.name;
        EXPECT_TRUE(shown == c.output) << c.name;
        // The saved results hold every line the solver wrote before its last.
        const QString saved = readFile(folder + "/run.mpm");
        EXPECT_TRUE(saved == document->results()) << c.name;
        // The completion line is cut off here because it is checked through lastline() above; it
        // is plain ASCII, so its size is the same in characters and bytes.
        EXPECT_TRUE(saved.startsWith(QStringView(c.output).chopped(completion.size()))) << c.name;
        DocumentController::shared().closeDocument(document);
        ASSERT_TRUE(waitFor([&] { return document.isNull(); })) << c.name;
        // The file is removed only after its document has gone, and the next case then starts
        // without results.
        QFile::remove(folder + "/run.mpm");
    }
}

// Shows that output reaches the pane during the run and not only at its end. The solver is held
// open by a file that the test creates when it has seen enough.
TEST_F(SolverRunTest, OutputShowsWhileTheSolverRunsScrolledToTheEnd)
{
    // The solver writes, then waits for the test's word before it ends.
    const QString go = folder + "/go";
    QString lines;
    for (int i = 1; i <= 300; ++i)
        lines += QString("step %1\n").arg(i);
    // After 300 lines the script looks for the "go" file every 0.05 seconds and prints its
    // completion line only when the file is there. The path is in single quotes so that the shell
    // takes it as one word.
    setDefault("MPM Code Path",
               writeSolverScript(folder + "/solver.sh", "i=1\nwhile [ $i -le 300 ]; do echo \"step $i\"; i=$((i+1)); done\n"
                                                        "while [ ! -e '" + go + "' ]; do sleep 0.05; done\n"
                                                        "echo '***** TarvekMPM RUN COMPLETED'\n"));
    FakeInterpretController commands;
    ResultsDocument *document = launch(commands, "normal");
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    LargeTextView *view = window->outputText();
    // Waiting for the exact text, not just for some text, makes sure that all 300 lines have
    // arrived before the scroll position is checked.
    ASSERT_TRUE(waitFor([&] { return view->toPlainText() == lines; }));
    // The scroll follows the new text on the next pass.
    ASSERT_TRUE(waitFor([&] { return view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum(); }));
    // If the lines all fitted in the view, the maximum would be 0 and the scroll check above would
    // pass without any scrolling.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    // The run has not ended yet, which proves that the text above was shown while it was going on.
    EXPECT_TRUE(window->lastline().isNull());
    // An empty file is enough, as the script only tests that it exists.
    EXPECT_TRUE(writeTextFile(go, ""));
    ASSERT_TRUE(waitFor([&] { return !window->lastline().isNull(); }));
    EXPECT_EQ(window->lastline(), "***** tarvekmpm run completed");
    EXPECT_EQ(view->toPlainText(), lines + "***** TarvekMPM RUN COMPLETED\n");
}

// A check run reads the model without analysing it and then asks the plot layer for a plot, which
// the hooks from SetUp record.
TEST_F(SolverRunTest, CheckRunAsksForTheModelPlot)
{
    FakeInterpretController commands;
    commands.option = 1;
    // SetUp turns validation off. With it on, the solver has to accept "-v" together with "-a".
    setDefault("DTD Validation", true);
    ResultsDocument *document = launch(commands, "normal");
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    ASSERT_TRUE(waitFor([&] { return !window->lastline().isNull(); }));
    EXPECT_EQ(document->analysisStatus(), ResultsDocument::StatusDone);
    // "-a" reached the solver: the model only, no archives.
    EXPECT_TRUE(document->archives().empty());
    // The count is asserted first because the lines below read element 0.
    ASSERT_EQ(plotRequests.size(), 1u);
    EXPECT_EQ(plotRequests[0].kind, ResultsDocument::PlotRequest::MovieWindow);
    EXPECT_EQ(plotRequests[0].plotType, 0);
}

// The same check run with nothing to show the plot: the run must still end normally, and the
// message goes to the output pane instead of an alert.
TEST_F(SolverRunTest, WithoutPlotWindowsACheckRunSaysSoInItsOutput)
{
    // This takes out the recorders that SetUp put in, and must come before the launch.
    ResultsDocument::setPlotHooks({});
    FakeInterpretController commands;
    commands.option = 1;
    ResultsDocument *document = launch(commands, "normal");
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    ASSERT_TRUE(waitFor([&] { return !window->lastline().isNull(); }));
    // Nobody asked for the plot: no alert interrupts the user.
    EXPECT_TRUE(TestEnvironment::alerts().records().isEmpty()) << TestEnvironment::alerts().messages().join('\n').toStdString();
    // The message comes after the solver's own output, so it is looked for at the end of the pane.
    EXPECT_TRUE(window->outputText()->toPlainText().endsWith("The check plot is not available yet.\n"));
}

// Stops a run that would not end by itself, and checks the toolbar items during the run and after
// it.
TEST_F(SolverRunTest, StopFromTheToolbarEndsTheRunAsStopped)
{
    FakeInterpretController commands;
    ResultsDocument *document = launch(commands, "hang");
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    QAction *stop = window->toolbarItem("StopAnalysis");
    ASSERT_TRUE(stop);
    // The archive section must have arrived before the stop, so that there are results to keep.
    ASSERT_TRUE(waitFor([&] { return window->outputText()->toPlainText().contains("ARCHIVED ANALYSIS RESULTS"); }));
    // The items are brought up to date by hand, so the checks do not depend on when the window
    // next does it.
    window->validateToolbarItems();
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(window->toolbarItem("ResultsIndex")->isEnabled());
    // During the run a click in the index leaves the live output alone.
    const QString live = window->outputText()->toPlainText();
    window->resultOutline()->setCurrentIndex(window->resultSource()->index(0));
    // The handler is also called directly, so the check holds even if the change of current row
    // did not reach it.
    window->outlineViewSelectionDidChange();
    EXPECT_EQ(window->outputText()->toPlainText(), live);

    stop->trigger();
    // There is no wait between the click and this check: stopping is finished when trigger()
    // returns, with the results saved and the input file removed.
    EXPECT_EQ(window->lastline(), ResultsController::RunStoppedLine);
    EXPECT_TRUE(window->outputText()->toPlainText().endsWith("\n\n" + ResultsController::RunStoppedLine + "\n"));
    EXPECT_TRUE(readFile(folder + "/run.mpm").contains(ResultsController::RunStoppedLine));
    EXPECT_TRUE(inputFiles().isEmpty());
    // The two items have changed places without another call to validateToolbarItems.
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(window->toolbarItem("ResultsIndex")->isEnabled());
}

// Closing during a run must end it without alerts or a run-stopped line, take the input file away,
// close the plot windows and tell observers.
TEST_F(SolverRunTest, ClosingTheWindowStopsTheRunQuietly)
{
    FakeInterpretController commands;
    QPointer<ResultsDocument> document = launch(commands, "hang");
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    // Some output in the pane proves that the solver has started, so the close really meets a
    // running process.
    ASSERT_TRUE(waitFor([&] { return !window->outputText()->toPlainText().isEmpty(); }));
    // Only closes caused by closing the window may count.
    plotWindowCloses = 0;
    bool closingPosted = false;
    // The observer listens to this window's object only. Its callback refers to a local variable,
    // so it is removed again before the test ends.
    NotificationCenter::defaultCenter().addObserver(this, ResultsDocument::ResultsClosingNotification,
                                                    window->windowObject(),
                                                    [&](const Notification &) { closingPosted = true; });
    window->closeWithoutAsking();
    NotificationCenter::defaultCenter().removeObserver(this);
    // These checks come before the event loop runs again, so closing has to do its work at once.
    // Only the deletion of the document is left for later.
    EXPECT_TRUE(closingPosted);
    EXPECT_EQ(plotWindowCloses, 1);
    // The last line stays null, which sets a closed run apart from one stopped by the toolbar.
    EXPECT_TRUE(window->lastline().isNull());
    EXPECT_TRUE(inputFiles().isEmpty());
    EXPECT_TRUE(waitFor([&] { return document.isNull(); }));
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());
}

// With a solver path that does not exist, the run gives an alert and the document closes, leaving
// neither the input file nor the empty results file behind.
TEST_F(SolverRunTest, MissingSolverClosesTheDocument)
{
    // The path has spaces in it and must appear in the alert unchanged.
    const QString missing = folder + "/no such folder/TarvekMPM";
    setDefault("MPM Code Path", missing);
    FakeInterpretController commands;
    // launch still returns a document, since the failure closes it only when the event loop runs;
    // hence the QPointer and the wait.
    QPointer<ResultsDocument> document = launch(commands, "normal");
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitFor([&] { return document.isNull(); }));
    const TestAlertResponder::Record *alert = findAlert("The FEA or MPM analysis code engine could not be found.");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alert.informativeText, "The path '" + missing + "' in the preferences is not valid.");
    EXPECT_TRUE(inputFiles().isEmpty());
    // The results file saved empty for the run is gone with it.
    EXPECT_FALSE(QFileInfo::exists(folder + "/run.mpm"));
}

// Starts a run whose input file cannot be written, without launch(), and expects an alert and a
// closed document instead of a solver process.
TEST_F(SolverRunTest, UnwritableInputFileClosesTheDocument)
{
    FakeInterpretController commands;
    QPointer<ResultsDocument> document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    // A background run whose results folder does not exist has nowhere to put its input.
    document->docLaunchAnalysis(mpm2DInput(), folder + "/missing/run.mpm", &commands, 10, 1, 0);
    // A null pointer here means that the document was closed and deleted, not just its window
    // hidden.
    ASSERT_TRUE(waitFor([&] { return document.isNull(); }));
    const TestAlertResponder::Record *alert = findAlert("The FEA or MPM analysis could not be started.");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alert.informativeText, "A temporary file for input data failed to get written.");
}

// A background run ends for the window as soon as the job is handed over, while the solver goes on
// by itself. The two flags differ in how this is reported and in whether the document stays open.
TEST_F(SolverRunTest, BackgroundRunsReportTheProcessAndKeepTheirInput)
{
    struct Case
    {
        const char *name;
        int bgFlag;
        bool windowStays;
    };
    // Flag 1 shows a modal alert with the process ID and closes the document. Flag 2, for scripts,
    // shows no alert; it adds a line to the output and leaves the window open. The spaces in the
    // second name also test that the shell gets the path as one word.
    const Case cases[] = {{"Submit", 1, false}, {"scripted background run", 2, true}};
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        const QString results = folder + "/" + c.name + ".mpm";
        FakeInterpretController commands;
        QPointer<ResultsDocument> document = launch(commands, "normal", c.bgFlag, results);
        ASSERT_TRUE(document) << c.name;
        // With flag 1 the window goes together with its document, so a plain pointer would be left
        // dangling.
        QPointer<ResultsController> window = windowOf(document);
        // "[*]" is the place where Qt shows the modified mark, and windowTitle() returns it as
        // written: "Submit.mpm[*]".
        EXPECT_EQ(window->windowTitle(), QFileInfo(results).fileName() + "[*]") << c.name;
        // Either outcome ends the wait, as the document may already be deleted by the time its
        // status is looked at; the null test must come first.
        ASSERT_TRUE(waitFor([&] { return document.isNull() || document->analysisStatus() == ResultsDocument::StatusDone; }))
            << c.name;
        // The shell put the solver in the background with its output in the results file.
        EXPECT_TRUE(waitFor([&] { return readFile(results).contains("***** TarvekMPM RUN COMPLETED"); })) << c.name;
        // The input file is kept, unlike after a foreground run, as the solver may still need it
        // when the window has finished.
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + c.name + "-XML.kvcmd")) << c.name;

        const TestAlertResponder::Record *alert = findAlert("MPM or FEA job submitted.");
        EXPECT_EQ(alert != nullptr, !c.windowStays) << c.name;
        if (alert) {
            EXPECT_EQ(alert->kind, TestAlertResponder::Record::Modal) << c.name;
            // The process ID differs from run to run, so only its form is checked.
            EXPECT_TRUE(QRegularExpression("^Submitted process ID: \\d+$").match(alert->alert.informativeText).hasMatch())
                << c.name << ": " << qPrintable(alert->alert.informativeText);
            EXPECT_TRUE(waitFor([&] { return document.isNull(); })) << c.name;
        } else {
            ASSERT_TRUE(window) << c.name;
            // The window outlives the hand-over, so its output can still be read, and it ends with
            // the job-submitted line.
            EXPECT_TRUE(window->outputText()->toPlainText().endsWith("\n" + ResultsController::JobSubmittedLine + "\n"))
                << c.name;
        }
    }
}

// The input file must never overwrite one that is already there, so a number is added when the
// plain name is taken.
TEST_F(SolverRunTest, InputFileTakesTheFirstFreeName)
{
    struct Case
    {
        QStringList existing;
        QString expected;
    };
    // The plain name is tried first, then -1, then -2. In the last case only the name with -1 is
    // taken, and the plain name is still used, so the search does not continue from the highest
    // number.
    const Case cases[] = {
        {{}, "run-XML.kvcmd"},
        {{"run-XML.kvcmd"}, "run-XML-1.kvcmd"},
        {{"run-XML.kvcmd", "run-XML-1.kvcmd"}, "run-XML-2.kvcmd"},
        {{"run-XML-1.kvcmd"}, "run-XML.kvcmd"},
    };
    for (const Case &c : cases) {
        // A new folder for each case keeps the files of one case from taking names in the next.
        const QString dir = TestEnvironment::makeTempFolder();
        for (const QString &name : c.existing)
            ASSERT_TRUE(writeTextFile(dir + "/" + name, "x"));
        // The base path is given without an extension; "-XML", the number if one is needed, and
        // ".kvcmd" are added to it.
        EXPECT_EQ(ResultsController::inputFileFor(dir + "/run"), dir + "/" + c.expected)
            << qPrintable(c.existing.join(' '));
    }
}

// Checks the command line alone, without a window or a process, so it needs no fixture.
TEST(SolverArguments, FollowTheRunSettings)
{
    struct Case
    {
        bool validate;
        int procs;
        bool check;
        QStringList expected;
    };
    // The options keep one order: the program, "-v", "-np" with its number, "-a", and the input
    // file last. Processor counts of 0 and -1 leave "-np" out altogether, while 2 gives "-np", "2"
    // as two separate arguments.
    const Case cases[] = {
        {true, 4, true, {"/s/TarvekMPM", "-v", "-np", "4", "-a", "/r/run-XML.kvcmd"}},
        {false, 0, false, {"/s/TarvekMPM", "/r/run-XML.kvcmd"}},
        {false, 2, false, {"/s/TarvekMPM", "-np", "2", "/r/run-XML.kvcmd"}},
        {true, -1, false, {"/s/TarvekMPM", "-v", "/r/run-XML.kvcmd"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultsController::solverArguments("/s/TarvekMPM", c.validate, c.procs, c.check, "/r/run-XML.kvcmd"),
                  c.expected)
            << qPrintable(c.expected.join(' '));
}
