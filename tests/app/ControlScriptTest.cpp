// Control scripts in the windows of the application: a script opens a commands document, runs
// its analysis with the solver stand-in into a results document and reads that document; and
// the script commands that reach documents, panels and dialogs.
#include "app/AppController.h"
#include "app/AppScripting.h"
#include "app/ScriptDialogs.h"
#include "app/window/WindowedAppController.h"
#include "commands/RunControlState.h"
#include "commands/RunServer.h"
#include "commands/ScriptApplication.h"
#include "language/CommandDocument.h"
#include "language/window/OutputTextView.h"
#include "language/window/TextController.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "WindowedAppFixture.h"

#include <gtest/gtest.h>

namespace {

// Gives each test the windowed application with its scripting object installed, and the helpers to
// run a script in a real commands window. A test passes script text to runScript, then reads what
// was printed through output and what was alerted through alertMessages.
class ControlScriptTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and the scripting object is installed on top of it; TearDown
        // undoes things in the opposite order.
        WindowedAppTest::SetUp();
        ScriptApplication::install(&AppScripting::shared());
    }
    void TearDown() override
    {
        // The runner is static and may hold references to locals of a test body that has already
        // returned, so it is cleared before the rest is torn down.
        ScriptDialogs::setPanelRunner(nullptr);
        WindowedAppTest::TearDown();
    }

    /// Saves the script in the folder, opens it in its window and interprets it to its end.
    TextController *runScript(const QString &text)
    {
        const QString path = folder + "/script.kvcmd";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script text is preceded by a Script line, so the texts in the tests start at their
        // first real command.
        file.write(("Script\n" + text).toUtf8());
        // Closed explicitly because the same path is opened as a document while this QFile is
        // still in scope.
        file.close();
        CommandDocument *document = CommandDocument::openCommandsFile(path);
        TextController *window = document ? TextController::windowOf(document) : nullptr;
        // Null means that the file did not open or got no window; callers assert on it before they
        // use the result.
        if (!window)
            return nullptr;
        EXPECT_TRUE(interpretToEnd(window));
        return window;
    }
    /// Interprets the script in its window and waits until its worker has let go.
    static bool interpretToEnd(TextController *window)
    {
        window->interpretCmd();
        // Waits with the event loop running, for up to two minutes. Idle alone is not enough: the
        // worker may still hold its share of the run server, and a use count of 1 shows that the
        // window's is the last one. Reading variables or closing the document before that could
        // overlap with the worker.
        return QTest::qWaitFor(
            [&] { return window->runServe() && window->runServe()->control() == RunIdle && window->runServe().use_count() == 1; },
            120000);
    }
    static QString output(TextController *window) { return window->outputText()->toPlainText(); }
    // Joins the alerts into one string, so that comparing with a single message also proves that
    // no second alert appeared, and comparing with an empty one that there was none.
    static QString alertMessages() { return TestEnvironment::alerts().messages().join(" | "); }

};

TEST_F(ControlScriptTest, AScriptRunsAnAnalysisAndReadsItsResults)
{
    copyExample("FEAExample.kvcmd");
    // List items are counted from 0, so @L.1.class asks for the class of vksapp, the second item,
    // and prints "application". The output path lies in a folder that does not exist yet, which
    // makes the first attempt stop at cmds.run.
    TextController *window = runScript("Open cmds, \"FEAExample.kvcmd\"\n"
                                       "WriteLine @cmds.class, @cmds.name\n"
                                       "cmds.run res, \"out/FEAExample.fea\"\n"
                                       "WriteLine @res.class, @res.name\n"
                                       "#nodes = @res.section.NODAL\n"
                                       "res.findnode \"#n\", 0, 0\n"
                                       "WriteLine node, #n\n"
                                       "vksapp.get fr, frontResultsDocument\n"
                                       "vksapp.get all, commandDocuments\n"
                                       "CreateList L, text, vksapp\n"
                                       "WriteLine @fr.name, @all.count, @all.0.name, @L.1.class, @vksapp.name\n"
                                       "res.crackclosure cc, 1, 2\n"
                                       "WriteLine @cc.class\n");
    ASSERT_TRUE(window);
    // Without its output folder the run is refused.
    EXPECT_EQ(alertMessages(), "Parent folder for output path does not exist.");
    // Only the WriteLine before the refused run has printed.
    EXPECT_EQ(output(window), "CommandsDocument\tFEAExample.kvcmd\n");

    // Again with the folder; the commands document is open already and is taken as it is.
    ASSERT_TRUE(QDir(folder).mkpath("out"));
    // Alerts pile up in a shared responder, so the refusal is cleared before the second attempt is
    // checked.
    TestEnvironment::alerts().clear();
    ASSERT_TRUE(interpretToEnd(window));
    ASSERT_EQ(alertMessages(), "");

    const QString resultsPath = folder + "/out/FEAExample.fea";
    // Looked up by path among the open documents, which shows that the run both wrote the file and
    // opened it.
    auto *results = qobject_cast<ResultsDocument *>(DocumentController::shared().documentForFile(resultsPath));
    ASSERT_TRUE(results);
    EXPECT_TRUE(QFile::exists(resultsPath));
    // The document is asked directly for the node nearest the origin, so the script's answer is
    // compared with a computed number and not a fixed one.
    const int node = results->LocateNodeNearX(0, 0);
    EXPECT_GT(node, 0);
    const QStringList lines = output(window).split('\n');
    // The lines are indexed below, so too short an output must end the test here.
    ASSERT_GE(lines.size(), 5) << qPrintable(output(window));
    EXPECT_EQ(lines[0], "CommandsDocument\tFEAExample.kvcmd");
    EXPECT_EQ(lines[1], "ResultsDocument\tFEAExample.fea");
    EXPECT_EQ(lines[2], "node\t" + QString::number(node));
    // The script's own document is not among the commands documents it is given.
    EXPECT_EQ(lines[3], "FEAExample.fea\t1\tFEAExample.kvcmd\tapplication\tCorvanta");
    EXPECT_EQ(lines[4], "dictionary");
    // "@" words of the results document reach its sections.
    const VariableTable &variables = window->runServe()->variables();
    // The variables stay readable after the script has ended because the window still holds the
    // run server. The emptiness check that follows matters, since two missing sections would also
    // compare equal.
    EXPECT_EQ(variables.value(u"#nodes"), results->resultsSection(u"NODAL"));
    EXPECT_FALSE(variables.value(u"#nodes").isEmpty());
    // The commands window knows the results document of its run.
    CommandDocument *commands = AppScripting::commandsForResults(results);
    ASSERT_TRUE(commands);
    EXPECT_EQ(commands->filePath(), folder + "/FEAExample.kvcmd");
}

TEST_F(ControlScriptTest, ARunThatDoesNotCompleteStopsTheScriptWithoutAnError)
{
    copyExample("FEAExample.kvcmd");
    // Set in this process's environment before the script starts the analysis.
    qputenv("CORVANTA_STANDIN_MODE", "nocompletion");
    TextController *window = runScript("Open cmds, \"FEAExample.kvcmd\"\n"
                                       "cmds.run res, \"FEAExample.fea\"\n"
                                       "WriteLine after\n");
    // Unset before the first ASSERT, which would return from the test on failure and leave the
    // mode set for later tests.
    qunsetenv("CORVANTA_STANDIN_MODE");
    ASSERT_TRUE(window);
    // The stop is told in the output and not as an alert, and the command after the run is never
    // reached.
    EXPECT_EQ(alertMessages(), "");
    EXPECT_TRUE(output(window).contains("A scripting process task was stopped.")) << qPrintable(output(window));
    EXPECT_FALSE(output(window).contains("after")) << qPrintable(output(window));
}

TEST_F(ControlScriptTest, OpenAndInterpretCommandsDocuments)
{
    copyExample("FEAExample.kvcmd");
    // Both names end up on the same document: "_commands_" finds the one commands document open
    // besides the script. An export on an object writes that document's solver input, while a bare
    // Export writes what the script itself has printed.
    TextController *window = runScript("Open first, \"FEAExample.kvcmd\"\n"
                                       "Open again, \"_commands_\"\n"
                                       "first.interpret\n"
                                       "WriteLine @again.name\n"
                                       "first.export \"solver.xml\"\n"
                                       "Export \"printed.txt\"\n");
    ASSERT_TRUE(window);
    EXPECT_EQ(alertMessages(), "");
    EXPECT_EQ(output(window), "FEAExample.kvcmd\n");
    auto *commands = qobject_cast<CommandDocument *>(DocumentController::shared().documentForFile(folder + "/FEAExample.kvcmd"));
    ASSERT_TRUE(commands);
    // The interpret command acts on the opened document, so its own status must have changed and
    // not just the script's.
    EXPECT_EQ(commands->runStatus(), CommandDocument::StatusInterpreted);
    QFile solver(folder + "/solver.xml");
    ASSERT_TRUE(solver.open(QIODevice::ReadOnly));
    EXPECT_TRUE(solver.readAll().startsWith("<?xml"));
    QFile printed(folder + "/printed.txt");
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), "FEAExample.kvcmd\n");
}

TEST_F(ControlScriptTest, OpenAndExportFailuresAndCancels)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *error; ///< the alert, or null when none is shown
        // What the script printed before it stopped. Where "WriteLine after" follows the failing
        // command, an empty text shows that the line was not reached.
        const char *output;
    };
    // Relative names are resolved against the folder of the script. The bad name is one that
    // starts with a digit. In the last case nothing fails: the script's own document is left out
    // of the list, so the count is 0, and a missing front results document has the class "none".
    const Case cases[] = {
        {"only the script is open", "Open c, \"_commands_\"\nWriteLine after\n", "No commands document available to be opened.", ""},
        {"no results document", "Open r, \"_results_\"\nWriteLine after\n", "No results document available to be opened.", ""},
        {"missing file", "Open c, \"missing.kvcmd\"\nWriteLine after\n", "The requested file does not exist.", ""},
        {"bad name", "Open 1c, \"missing.kvcmd\"\n", "The first argument in an 'open' command must be a valid object name.", ""},
        // A cancelled panel stops the script without a word.
        {"open panel cancelled", "Open c\nWriteLine after\n", nullptr, ""},
        {"save panel cancelled", "Export\nWriteLine after\n", nullptr, ""},
        {"no other commands documents", "vksapp.get all, commandDocuments\nvksapp.get r, frontResultsDocument\n"
                                        "WriteLine @all.count, @r.class\n",
         nullptr, "0\tnone\n"},
    };
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        TextController *window = runScript(QString::fromUtf8(c.text));
        ASSERT_TRUE(window) << c.name;
        EXPECT_EQ(alertMessages(), c.error ? QString::fromUtf8(c.error) : QString()) << c.name;
        EXPECT_EQ(output(window), QString::fromUtf8(c.output)) << c.name;
        // Each case expects no documents but its script, so everything is closed in between.
        DocumentController::shared().closeAllDocuments();
        // Objects given to deleteLater() go away only when their event is handled, so those events
        // are sent now and the old windows do not linger into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ControlScriptTest, PlotCommandsOfAResultsDocument)
{
    // A results document with a global results file, open without a window.
    const QString globalPath = folder + "/global.txt";
    QFile global(globalPath);
    ASSERT_TRUE(global.open(QIODevice::WriteOnly));
    // The header line names the value columns, and each row starts with the time: Energy is 1.5 at
    // time 0 and 2.5 at time 0.5.
    global.write("#setName\t\"Energy\"\t\"Work\"\n0\t1.5\t3\n0.5\t2.5\t4\n");
    global.close();
    auto *results = new ResultsDocument;
    results->setGlobalPath(globalPath);
    // Adding it to the controller is what lets the scripts find it as "_results_".
    DocumentController::shared().addDocument(results);
    // No commands window made it.
    EXPECT_EQ(AppScripting::commandsForResults(results), nullptr);

    struct Case
    {
        const char *name;
        const char *text;
        const char *error;
        const char *output;
    };
    // Each text continues a common beginning that has opened the document as r and filled the
    // dictionary s with the menu text "Global Results"; a case that needs another plot overwrites
    // or removes that key. In the first case the curve holds two lists, x and y. Item 0 of each is
    // its heading, so item 2 is the second row: 0.5 in x and 2.5 in y.
    const Case cases[] = {
        {"global results", "s.setstringforkey Energy, quantity\nr.timeplot c, s\nGetObject x, \"c.0\"\n"
                           "GetObject y, \"c.1\"\nWriteLine @c.count, @x.0, @x.2, @y.0, @y.2\n",
         nullptr, "2\t#setName\t0.5\tEnergy\t2.5\n"},
        {"a quantity the file lacks", "s.setstringforkey Power, quantity\nr.timeplot c, s\nWriteLine @c.class\n", nullptr,
         "none\n"},
        {"global results without a quantity", "r.timeplot c, s\n", "When plotting 'Global Results' must provide a 'quantity'",
         ""},
        {"no menu text", "s.removevalueforkey menutext\nr.timeplot c, s\n", "Plot settings dictionary must specify 'menutext'.",
         ""},
        {"settings that are no dictionary", "r.timeplot c, r\n",
         "The second argument in an 'timeplot' must be a settings dictionary.", ""},
        {"bad curve name", "r.timeplot 1c, s\n", "The first argument in an 'timeplot' command must be a valid object name.", ""},
        // Results without archives give no curve; the script goes on.
        {"time plot of a quantity", "s.setstringforkey Velocity, menutext\nr.timeplot c, s\nWriteLine @c.class\n",
         "The archived results do not hold \"Velocity\", so it cannot be plotted against time.", "none\n"},
        {"x-y plot of a quantity", "s.setstringforkey Stress, menutext\nr.xyplot c, s\nWriteLine @c.class\n",
         "The archived results do not hold \"Stress\", so it cannot be plotted.", "none\n"},
        {"x-y plot settings", "r.xyplot c, r\n", "The second argument in an 'XYPlot' must be a settings dictionary.", ""},
        {"plot table", "r.plottable\n", "The 'plottable' command not implemented yet.", ""},
    };
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        // The second half is the case's own text, so an error in this common part would show in
        // all cases at once.
        TextController *window = runScript("Open r, \"_results_\"\nCreateDictionary s\n"
                                           "s.setstringforkey \"Global Results\", menutext\n"
                                           + QString::fromUtf8(c.text));
        ASSERT_TRUE(window) << c.name;
        EXPECT_EQ(alertMessages().toStdString(), c.error ? c.error : "") << c.name;
        EXPECT_EQ(output(window).toStdString(), c.output) << c.name;
        // Only the script's document is closed here. The results document has to stay open, as the
        // next case opens it again.
        DocumentController::shared().closeDocument(window->commandDocument());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ControlScriptTest, UserInputShowsTheDialogAndStoresItsAnswer)
{
    // Keeps the parameters of the latest dialog for the checks.
    QVariantList shown;
    // Takes the place of the modal dialog, which would otherwise wait for a user. The parameters
    // are title, prompt, initial text and button titles; the answer is the title of the chosen
    // button followed by the typed text. It picks the second button, and value() yields an empty
    // title if there is none.
    ScriptDialogs::setPanelRunner([&](const QVariantList &params, bool list) {
        shown = params;
        return QVariantList{params.value(3).toStringList().value(1), QStringLiteral("typed")};
    });
    TextController *window = runScript("UserInput \"#answer\", Title, Prompt, start, Yes, No, Maybe, Never\n"
                                       "WriteLine #answer[0], #answer[1], #answer[2]\n");
    ASSERT_TRUE(window);
    EXPECT_EQ(alertMessages(), "");
    // The entries are indexed below, so the test ends here if the dialog was not shown.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].toString(), "Title");
    EXPECT_EQ(shown[1].toString(), "Prompt");
    EXPECT_EQ(shown[2].toString(), "start");
    // At most three buttons; the fourth title is left unread and warned about.
    EXPECT_EQ(shown[3].toStringList(), QStringList({"Yes", "No", "Maybe"}));
    EXPECT_TRUE(output(window).contains("Warning:")) << qPrintable(output(window));
    // The answer has three items: the button's number counted from 1, its title and the text. The
    // second button therefore gives 2, No and typed.
    EXPECT_TRUE(output(window).endsWith("2\tNo\ttyped\n")) << qPrintable(output(window));

    // Without buttons the dialog offers OK and Cancel.
    runScript("UserInput \"#answer\"\n");
    // The earlier call left three titles in shown, so this passes only if the second script has
    // really shown its own dialog.
    EXPECT_EQ(shown[3].toStringList(), QStringList({"OK", "Cancel"}));
}

} // namespace
