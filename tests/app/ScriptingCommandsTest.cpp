// The system-scripting commands of the application and its documents, called in-process and
// over a private D-Bus session bus, against real documents in their windows.
#include "app/AppController.h"
#include "app/ScriptingCommands.h"
#include "app/window/PlotScripting.h"
#include "app/window/WindowScripting.h"
#include "app/window/WindowedAppController.h"
#include "language/CommandDocument.h"
#include "platform/DBusScripting.h"
#include "PrivateBus.h"
#include "platform/DocumentController.h"
#include "platform/ScriptingRegistry.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"
#include "xyplot/resultsplots/window/TimePlotDocument.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "WindowedAppFixture.h"

#include <gtest/gtest.h>

namespace {

using Result = ScriptingRegistry::Result;

// Gives each test a registry holding just the commands installed for its own application object.
// The registry is shared by the whole process, so it is cleared before installing, to drop earlier
// handlers, and again in TearDown, while the `app` whose address was passed to install still
// exists.
class ScriptingCommandsTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        WindowedAppTest::SetUp();
        ScriptingRegistry::shared().clear();
        ScriptingCommands::install(&app, WindowScripting::hooks());
    }
    void TearDown() override
    {
        WindowedAppTest::TearDown();
        ScriptingRegistry::shared().clear();
    }

    static Result call(const QString &address, const QString &command, const QVariantMap &arguments = {})
    {
        return ScriptingRegistry::shared().call(address, command, arguments);
    }
    // Reads the status through the scripting command and not from the document, so each check of
    // it also covers that route.
    static QString status() { return call("commands:1", "runStatus").value.toString(); }

    // Works on a copy, so that files written beside the document land in the test's own folder.
    CommandDocument *openExample(const QString &name)
    {
        return CommandDocument::openCommandsFile(copyExample(name));
    }
    static CommandDocument *untitledCommands()
    {
        QString error;
        // The cast gives null both when no document was made and when it has another type. The
        // error text is dropped, so callers that need the document check the pointer.
        return qobject_cast<CommandDocument *>(
            DocumentController::shared().makeUntitledDocumentOfType(CommandDocument::TypeName, true, &error));
    }

    AppController app;
};

TEST_F(ScriptingCommandsTest, TheOptionAlertShowsFirstThirdSecondAndAnswersTheClickedTitle)
{
    // The last row addresses "commands:1", which needs an open commands document.
    untitledCommands();
    struct Case
    {
        const char *name;
        QString address;
        QStringList titles;
        int click;
        QStringList shown;
        QString answer;
    };
    // The click names a position among the buttons shown, not in the script's list. For A, B, C
    // the alert shows A, C, B, so the second button answers "C" and the third "B".
    const Case cases[] = {
        {"no buttons", "application", {}, AlertFirstButtonReturn, {"OK"}, "OK"},
        {"two", "application", {"A", "B"}, AlertSecondButtonReturn, {"A", "B"}, "B"},
        {"three, second shown", "application", {"A", "B", "C"}, AlertSecondButtonReturn, {"A", "C", "B"}, "C"},
        {"three, third shown", "application", {"A", "B", "C"}, AlertThirdButtonReturn, {"A", "C", "B"}, "B"},
        {"beyond three", "application", {"A", "B", "C", "D"}, AlertFirstButtonReturn, {"A", "C", "B"}, "A"},
        // A commands document hands the dialog to the application's handler.
        {"from a commands document", "commands:1", {"A", "B"}, AlertFirstButtonReturn, {"A", "B"}, "A"},
    };
    for (const Case &c : cases) {
        // Old records and unused answers must go first, because each row expects exactly one
        // record and its own click.
        TestEnvironment::alerts().clear();
        TestEnvironment::alerts().queueAnswer(c.click);
        QVariantMap options{{"title", "Pick"}, {"message", "one of them"}};
        if (!c.titles.isEmpty())
            options.insert("buttons", c.titles);
        const Result result = call(c.address, "userOption", options);
        ASSERT_TRUE(result.ok()) << c.name << ": " << qPrintable(result.error);
        EXPECT_EQ(result.value.toString(), c.answer) << c.name;
        ASSERT_EQ(TestEnvironment::alerts().records().size(), 1) << c.name;
        const AlertRequest &alert = TestEnvironment::alerts().records().front().alert;
        EXPECT_EQ(alert.buttons, c.shown) << c.name;
        EXPECT_EQ(alert.message, "Pick") << c.name;
        EXPECT_EQ(alert.informativeText, "one of them") << c.name;
    }
}

// Follows one document from refused starts through a real run to its results, two plots, closing
// and reopening. The stages depend on each other: the variables, the results address and the plots
// all come from the run in the middle.
TEST_F(ScriptingCommandsTest, AScriptedRunWithSavingRunsTheSolverAndItsResultsAnswerScripts)
{
    CommandDocument *commands = openExample("MPMExample.kvcmd");
    ASSERT_TRUE(commands);

    // Bad output paths start nothing and say why in the status.
    struct Case
    {
        QVariantMap arguments;
        QString status;
    };
    // The first two rows give no path at all; the other two name a folder that does not exist,
    // once relative and once absolute.
    const Case refused[] = {
        {{}, CommandDocument::StatusNoOutputPath},
        {{{"outPath", ""}}, CommandDocument::StatusNoOutputPath},
        {{{"outPath", "missing/run.mpm"}}, CommandDocument::StatusNoOutputFolder},
        {{{"outPath", folder + "/missing/run.mpm"}}, CommandDocument::StatusNoOutputFolder},
    };
    for (const Case &c : refused) {
        // The call itself succeeds even when the run is refused; the reason is found in the status
        // alone.
        ASSERT_TRUE(call("commands:1", "runAnalysisSaving", c.arguments).ok());
        EXPECT_EQ(status(), c.status) << qPrintable(c.arguments.value("outPath").toString());
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A script variable seeds the run; the relative path lands beside the commands file.
    ASSERT_TRUE(call("commands:" + commands->filePath(), "setVariable", {{"varName", "extra"}, {"varValue", 7.5}}).ok());
    ASSERT_TRUE(call("commands:1", "runAnalysisSaving", {{"outPath", "run.mpm"}}).ok());
    // The run may already have moved past interpreting when the status is read, so a document that
    // is still processing is accepted too.
    EXPECT_TRUE(call("commands:1", "runStatus").value.toString() == CommandDocument::StatusInterpreting
                || commands->processing());
    // The run goes on after the call returns. qWaitFor keeps the event loop turning, so that its
    // progress can be delivered, and gives up after a minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands->processing(); }, 60000)) << qPrintable(status());
    EXPECT_EQ(status(), "done") << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty()) << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    EXPECT_TRUE(QFileInfo::exists(folder + "/run.mpm"));

    // The value was set as the number 7.5 and is compared as text; an unknown name, as in the next
    // check, answers an empty text.
    EXPECT_EQ(call("commands:1", "getVariable", {{"varName", "extra"}}).value.toString(), "7.5");
    EXPECT_EQ(call("commands:1", "getVariable", {{"varName", "nothing"}}).value.toString(), "");
    // The results document reaches the variables of the commands that made it.
    const QString results = "results:" + folder + "/run.mpm";
    EXPECT_EQ(call(results, "getVariable", {{"varName", "crack"}}).value.toString(), "8");
    const Result header = call(results, "findSection", {{"secName", "HEADER"}});
    EXPECT_FALSE(header.value.toString().isEmpty());
    // Coordinates that cannot be read as a list give node number 0.
    EXPECT_EQ(call("results:1", "findNode", {{"coordinates", "not a list"}}).value.toInt(), 0);

    // A time plot of these results with the request a script hands over; it answers the
    // plot's address, under which its curve is read.
    PlotScripting::install();
    const QVariantMap request{{"menutext", "Velocity"}, {"initialpoint", 1250}, {"proceed", "true"}};
    // The whole request travels as one map under "properties", and the answer is a map too, with
    // the new plot's address in it.
    const Result plot = call(results, "plotVsTime", {{"properties", request}});
    ASSERT_TRUE(plot.ok()) << qPrintable(plot.error);
    const QString address = plot.value.toMap().value("address").toString();
    QString unresolved;
    // Resolving the address gives the document itself, whose thread state and number of curves the
    // wait below needs.
    auto *timePlot = qobject_cast<TimePlotDocument *>(ScriptingRegistry::shared().resolve(address, &unresolved));
    ASSERT_TRUE(timePlot) << qPrintable(address) << qPrintable(unresolved);
    // The curve is made in a plot thread, so the test waits until the thread is finished and the
    // curve has been added.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timePlot->inPlotThread() && timePlot->plotObjects()->numDataObjects() == 1; },
                                60000));
    EXPECT_EQ(call(address, "selectedPlot").value.toMap().value("name").toString(), "Velocity x (pt 1250)");

    // A mesh x-y plot of these results, plotted at once from the request it was handed.
    const QVariantMap histogram{{"MenuText", "Velocity"}, {"variable", 6}, {"contour", "-20"}, {"proceed", "true"}};
    const Result plotted = call(results, "plotVsXY", {{"properties", histogram}});
    ASSERT_TRUE(plotted.ok()) << qPrintable(plotted.error);
    const QString meshAddress = plotted.value.toMap().value("address").toString();
    auto *meshPlot = qobject_cast<Mesh2DPlotDocument *>(ScriptingRegistry::shared().resolve(meshAddress, &unresolved));
    ASSERT_TRUE(meshPlot) << qPrintable(meshAddress) << qPrintable(unresolved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !meshPlot->inPlotThread() && meshPlot->plotObjects()->numDataObjects() == 1; },
                                20000));
    EXPECT_EQ(meshPlot->plotObjects()->dataSets()[0]->count(), 20u);

    ASSERT_TRUE(call(results, "closeNoSave").ok());
    // A deferred deletion waits for the event loop. Delivering it here makes sure the closed
    // document is gone before its address is tried again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(call(results, "findSection", {{"secName", "HEADER"}}).ok());
    // Opened again from its file, no commands window made it: there are no variables to read.
    QString error;
    // The address is built from the file path, so the same text finds the reopened document; this
    // time its variables are missing.
    ASSERT_TRUE(DocumentController::shared().openDocument(folder + "/run.mpm", false, &error)) << qPrintable(error);
    EXPECT_EQ(call(results, "getVariable", {{"varName", "crack"}}).value.toString(), "");
}

TEST_F(ScriptingCommandsTest, ScriptedStartsOfAnUnsavedDocumentOnlySetTheStatus)
{
    CommandDocument *commands = untitledCommands();
    ASSERT_TRUE(commands);
    for (const char *command : {"runAnalysis", "runAnalysisSaving", "interpret"}) {
        // Sets a different status before each command, so that StatusNotSaved left by the previous
        // round cannot pass for a new one.
        commands->setRunStatus(CommandDocument::StatusNoResults);
        // The output path lies in an existing folder, so the refusal must come from the commands
        // document having no file.
        ASSERT_TRUE(call("commands:1", command, {{"outPath", folder + "/run.mpm"}}).ok()) << command;
        EXPECT_EQ(status(), CommandDocument::StatusNotSaved) << command;
        EXPECT_FALSE(commands->processing()) << command;
    }
    EXPECT_FALSE(QFileInfo::exists(folder + "/run.mpm"));
    // Before any run there are no back-end variables.
    EXPECT_EQ(call("commands:1", "getVariable", {{"varName", "speed"}}).value.toString(), "");
}

TEST_F(ScriptingCommandsTest, ClosingByScriptSavesDropsOrAsksAsTold)
{
    struct Case
    {
        const char *name;
        QVariantMap arguments;
        QList<int> answers;
        bool closes;
        bool saved;
    };
    const QString savePath = folder + "/saved.kvcmd";
    // Leaving "saving" out asks the user, just as "ask" does. Saving without a file name fails for
    // an untitled document, and so does an unknown word; in both cases the document stays open and
    // no question is shown.
    const Case cases[] = {
        {"no", {{"saving", "no"}}, {}, true, false},
        {"yes into a file", {{"saving", "yes"}, {"savingIn", savePath}}, {}, true, true},
        {"yes without a file", {{"saving", "yes"}}, {}, false, false},
        {"ask, cancelled", {}, {AlertSecondButtonReturn}, false, false},
        {"ask, don't save", {{"saving", "ask"}}, {AlertThirdButtonReturn}, true, false},
        {"an unknown answer", {{"saving", "maybe"}}, {}, false, false},
    };
    for (const Case &c : cases) {
        // Removes the file of an earlier row, which would otherwise look like a save made by this
        // one.
        QFile::remove(savePath);
        TestEnvironment::alerts().clear();
        CommandDocument *document = untitledCommands();
        ASSERT_TRUE(document) << c.name;
        call("commands:1", "setText", {{"text", "Title \"changed\""}});
        // Marks the document as changed, so that closing it has something to save, drop or ask
        // about.
        document->updateChangeCount(Document::ChangeDone);
        for (int answer : c.answers)
            TestEnvironment::alerts().queueAnswer(answer);

        const Result result = call("commands:1", "close", c.arguments);
        EXPECT_EQ(result.ok(), c.closes) << c.name << ": " << qPrintable(result.error);
        // One alert is expected for each queued answer, so the rows without answers also prove
        // that nothing was asked.
        EXPECT_EQ(TestEnvironment::alerts().records().size(), c.answers.size()) << c.name;
        const auto &open = DocumentController::shared().documents();
        // Compares the pointer without following it, because a closed document may already be
        // deleted.
        EXPECT_EQ(std::find(open.begin(), open.end(), document) == open.end(), c.closes) << c.name;
        QFile saved(savePath);
        // Opening for reading fails when the file does not exist, so this also tells whether
        // anything was saved.
        EXPECT_EQ(saved.open(QIODevice::ReadOnly), c.saved) << c.name;
        if (c.saved) {
            EXPECT_EQ(saved.readAll(), "Title \"changed\"") << c.name;
        }
        // Some rows leave their document open. Closing it and delivering the deferred deletions
        // makes "commands:1" mean the new document in the next row.
        DocumentController::shared().closeAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ScriptingCommandsTest, TheDBusFaceCallsTheRegisteredCommandsWithPlainValues)
{
    PrivateBus bus;
    // The private bus needs a dbus-daemon; an empty address means that none could be used, and the
    // test is skipped rather than failed.
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    DBusScripting scripting;
    QString error;
    ASSERT_TRUE(bus.serve(scripting, &error)) << qPrintable(error);
    auto send = [&](const QString &object, const QString &command, const QVariantMap &arguments) {
        return bus.call(object, command, arguments);
    };

    // A list argument arrives as a list, and the nested lists of the answer come back whole.
    QDBusMessage reply = send("application", "userChoice", {{"listItems", QStringList{"x", ";y"}}, {"title", "Which"}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    // The reply carries D-Bus types, which fromDBus turns back into plain values before the nested
    // lists are read.
    const QVariantList choice = DBusScripting::fromDBus(reply.arguments().value(0)).toList();
    ASSERT_EQ(choice.size(), 3);
    EXPECT_EQ(choice[0].toString(), "OK");
    // The mark in ";y" makes it the initial selection, which is answered at once with the first
    // button. The text comes back without its mark, and its number is 2 because items count from
    // 1.
    EXPECT_EQ(choice[1].toStringList(), QStringList{"y"});
    ASSERT_EQ(choice[2].toList().size(), 1);
    EXPECT_EQ(choice[2].toList()[0].toInt(), 2);

    TestEnvironment::alerts().queueAnswer(AlertSecondButtonReturn);
    reply = send("application", "userOption", {{"buttons", QVariantList{"A", "B"}}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    EXPECT_EQ(DBusScripting::fromDBus(reply.arguments().value(0)).toString(), "B");

    // A command that answers nothing gives an empty text; failures are D-Bus errors.
    reply = send("application", "log", {{"logText", "from the bus"}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    EXPECT_EQ(DBusScripting::fromDBus(reply.arguments().value(0)).toString(), "");
    // The first pair addresses a commands document although none was opened here, and the second
    // asks for a command the application does not offer. Both must come back as D-Bus errors with
    // a name and a text, not as empty replies.
    for (const auto &[object, command] : {std::pair{"commands:1", "runAnalysis"}, {"application", "format disk"}}) {
        reply = send(object, command, {});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << object;
        EXPECT_EQ(reply.errorName(), DBusScripting::ErrorName) << object;
        EXPECT_FALSE(reply.errorMessage().isEmpty()) << object;
    }
}

} // namespace
