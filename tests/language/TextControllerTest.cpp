// The commands window with a real interpreter back end on small commands texts, and results
// documents whose window only records what it is handed.
#include "support/TestEnvironment.h"
#include "support/ToolbarProbe.h"

#include "commands/RunControlState.h"
#include "commands/RunServer.h"
#include "language/CommandDocument.h"
#include "language/window/OutputTextView.h"
#include "language/window/TextController.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/TestAlertResponder.h"
#include "platform/UndoManager.h"
#include "platform/window/TextEditFinder.h"
#include "platform/window/TextFindBar.h"
#include "results/ResultsDocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the commands window through its toolbar items, editor keys and scripted calls, then
// checks editor text, run status, alerts and launches. The fixture registers the document types
// with their window factories, so opening a file builds a real TextController while results
// documents get a window that appends to g_launches. Interpretation goes on in a worker, so tests
// wait on a condition, up to this many milliseconds, before they check its outcome. Save panels
// and modal questions take answers queued beforehand, so an answer has to be queued before the
// command that asks.
constexpr int kWait = 30000;

/// Ready solver input of an analysis type, with a processor count for the run.
QString solverInput(int type)
{
    // The type goes in for %1 and comes back later as isProcessed() and as the results document's
    // np(). The processors comment supplies the 3 that the foreground launch is expected to pass
    // as procs.
    return u"<?xml version='1.0'?>\n<!--processors 3-->\n<JANFEAInput version='3'>\n<Header>\n<Analysis>%1</Analysis>\n"
           u"</Header>\n</JANFEAInput>\n"_s.arg(type);
}

/// Analysis commands that run until stopped.
const QString kEndlessLoop = u"Analysis \"Plane Strain MPM\"\nRepeat \"#i\",1,1000000000\n#x = #i\nEndRepeat\n"_s;

/// A results document that saves as an empty file; reading and parsing are not the concern here.
class TestResultsDocument : public ResultsDocument
{
protected:
    // QByteArray("") is empty but not null, unlike a default-constructed QByteArray.
    QByteArray dataOfType(const QString &, QString *) const override { return QByteArray(""); }
};

// One recorded call of launchAnalysis: its arguments, then the state of the results document at
// that moment. Strings are held by value, so a record can still be read after its document has
// closed.
struct Launch
{
    QString xml;
    QString sourceFile;
    // Kept for comparing with the window that started the run; the record does not own it.
    InterpretController *fromCtl;
    // The tests expect 0 for a foreground run, 1 for a background run from the command and 2 for a
    // scripted background run.
    int bgFlag;
    int procs;
    QString docType;
    int np;
    QString docPath;
};

// Global because the window factory creates the recording windows and the tests hold no pointer to
// them. SetUp empties it, and a test that loops over cases must empty it again before counting.
QList<Launch> g_launches;

/// The results window as the commands window sees it: records each launch and posts
/// "ResultsClosing" as it goes with its document.
class FakeResultsWindow : public QObject, public ResultsDocument::Controller
{
public:
    // Makes itself the document's controller and ties its own lifetime to the document's closing
    // signal, so whoever creates it with new does not delete it. Using this as the connection's
    // context drops the connection if the object goes first.
    explicit FakeResultsWindow(ResultsDocument *document) : m_document(document)
    {
        document->setResControl(this);
        connect(document, &Document::closing, this, [this] {
            // Detached first, so that nothing reached by the notification finds a controller that
            // is about to go.
            m_document->setResControl(nullptr);
            // The sender is this object, which has to be alive while observers run; that is why
            // the deletion comes after the post.
            NotificationCenter::defaultCenter().post(ResultsDocument::ResultsClosingNotification, windowObject());
            // Deferred because the object is still inside its own handler here. The deletion
            // happens in the event loop or when TearDown flushes pending deletions.
            deleteLater();
        });
    }
    void launchAnalysis(const QString &xml, const QString &sourceFile, InterpretController *fromCtl, int bgFlag,
                        int procs) override
    {
        // Reads type, np and path from the document now, as the launch happens; the tests use this
        // to prove that the document was already set up and saved to its path by then.
        g_launches.append({xml, sourceFile, fromCtl, bgFlag, procs, m_document->fileType(), m_document->np(),
                           m_document->filePath()});
    }
    void displayWindow() override {}
    void setWindowTitleText(const QString &) override {}
    QObject *windowObject() override { return this; }

private:
    // Not owned. It is used during a launch and while the document announces its closing, and the
    // document exists at both times.
    ResultsDocument *m_document;
};

// Sets up the shared document controller afresh for each test and tears it down again, since it
// and the alert responder outlive a single test.
class TextControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DocumentController &documents = DocumentController::shared();
        documents.registerDocumentType(
            {CommandDocument::TypeName, {CommandDocument::FileExtension}, [] { return new CommandDocument; }});
        documents.setWindowFactory(CommandDocument::TypeName, &TextController::showWindowFor);
        // Both results types are registered without file extensions, so they are asked for by type
        // name and not found from a path.
        for (const QString &type : {ResultsDocument::MPMResultsType, ResultsDocument::FEAResultsType}) {
            documents.registerDocumentType({type, {}, [] { return new TestResultsDocument; }});
            documents.setWindowFactory(type, [](Document *d) {
                auto *results = static_cast<ResultsDocument *>(d);
                // The factory can be asked again for a document that already has its window; a
                // second one would take over as controller and post the closing notification
                // twice.
                if (!results->resControl())
                    new FakeResultsWindow(results);
            });
        }
        folder = TestEnvironment::makeTempFolder();
        TestEnvironment::alerts().clear();
        g_launches.clear();
    }
    void TearDown() override
    {
        // Documents close while their types are still registered, and the closing windows call
        // deleteLater. No event loop runs between tests, so those deletions are carried out by
        // hand before the next test starts.
        DocumentController::shared().closeAllDocuments();
        DocumentController::shared().unregisterAllTypes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnvironment::alerts().clear();
    }

    // Writes the bytes as given, with no encoding step, so a test can supply text that is not
    // UTF-8. The file is flushed and closed when the QFile goes out of scope, before the caller
    // opens the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    /// Opens a commands file in its window.
    TextController *open(const QString &name, const QString &text)
    {
        const QString path = writeFile(name, text.toUtf8());
        QString error;
        Document *document = DocumentController::shared().openDocument(path, true, &error);
        // EXPECT and not ASSERT, because ASSERT returns from the function without a value and this
        // one has to return a pointer.
        EXPECT_NE(document, nullptr) << error.toStdString();
        return TextController::windowOf(document);
    }
    /// Opens a commands file in its window, shown and active, so that its keys reach it, with
    /// the editor focused.
    TextController *openActive(const QString &name, const QString &text)
    {
        TextController *window = open(name, text);
        window->show();
        window->activateWindow();
        // Shortcuts such as Ctrl+F go to the active window, so a window that does not become
        // active in time gives null and the calling test stops at its ASSERT.
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        window->commandText()->setFocus();
        return window;
    }
    // Takes the Interpret item being enabled again as the sign that the run is over. The item is
    // disabled as soon as a run starts, so this must be called after the start; with no run going
    // it returns true at once. False means the time ran out.
    static bool waitForInterpretation(TextController *window)
    {
        return QTest::qWaitFor([window] { return window->toolbarItem(u"InterpretCommands"_s)->isEnabled(); }, kWait);
    }
    // Copies the matching records in the order they were made, so a result is a snapshot: later
    // alerts do not appear in it and clearing the responder does not empty it.
    static QList<TestAlertResponder::Record> records(TestAlertResponder::Record::Kind kind)
    {
        QList<TestAlertResponder::Record> found;
        for (const auto &r : TestEnvironment::alerts().records())
            if (r.kind == kind)
                found.append(r);
        return found;
    }

    QString folder;
};

// A file that cannot be opened fails the test and gives an empty array, so a check for empty
// content still notices a missing file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST_F(TextControllerTest, OpensWindows1252AndSavesTheEditorTextAsUtf8)
{
    // In Windows-1252 the byte E9 is é and 80 is the euro sign. Neither is valid UTF-8 in this
    // position, so the text can come out right only if it is read in the single-byte encoding.
    const QString path = writeFile(u"latin.kvcmd"_s, "Title \"caf\xe9 \x80\"\n");
    QString error;
    auto *document = static_cast<CommandDocument *>(DocumentController::shared().openDocument(path, true, &error));
    ASSERT_NE(document, nullptr);
    TextController *window = TextController::windowOf(document);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->commandText()->toPlainText(), u"Title \"café €\"\n"_s);
    // Filling the editor while opening must not count as an edit.
    EXPECT_FALSE(document->isDocumentEdited());

    window->commandText()->moveCursor(QTextCursor::End);
    window->commandText()->insertPlainText(u"! naïve\n"_s);
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_TRUE(document->save().isNull());
    // The two characters read from single bytes are now C3 A9 and E2 82 AC, and the typed ï is C3
    // AF: the whole file changes encoding on save, not just the added line.
    EXPECT_EQ(readBytes(path), QByteArray("Title \"caf\xc3\xa9 \xe2\x82\xac\"\n! na\xc3\xafve\n"));
}

TEST_F(TextControllerTest, InterpretAndStopEnablingAndAStoppedRunStartsNothing)
{
    TextController *window = open(u"loop.kvcmd"_s, kEndlessLoop);
    QAction *interpret = window->toolbarItem(u"InterpretCommands"_s);
    QAction *stop = window->toolbarItem(u"StopInterpret"_s);
    EXPECT_TRUE(interpret->isEnabled());
    EXPECT_FALSE(stop->isEnabled());

    // Started as a Run: the stop must still start nothing afterwards.
    window->toolbarItem(u"InterpretAndRun"_s)->trigger();
    // No wait comes before these checks, so the items have to switch within trigger() itself.
    EXPECT_FALSE(interpret->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    // A weak pointer lets the test look at the server without keeping it alive.
    std::weak_ptr<RunServer> server = window->runServe();
    // Lets the run get as far as style 1 before stopping it, so that the stop meets a run in
    // progress and not one still being set up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.lock()->runStyle() == 1; }, kWait));

    stop->trigger();
    // Interpret again while the stopped run is still finishing: no second run beside it.
    window->interpretCmd();
    ASSERT_TRUE(waitForInterpretation(window));
    EXPECT_EQ(window->isProcessed(), -1);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(server.lock()->control(), RunIdle);
    EXPECT_TRUE(window->outputText()->toPlainText().endsWith(u"\nInterpretation Stopped"_s));
    EXPECT_EQ(window->commandDocument()->runStatus(), CommandDocument::StatusStopped);
    // Gives a launch or save panel left in the event queue its chance to show up; without this the
    // checks for nothing having started could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->resultsDoc(), nullptr);
    EXPECT_TRUE(g_launches.isEmpty());
    EXPECT_TRUE(records(TestAlertResponder::Record::SavePanel).isEmpty());
}

TEST_F(TextControllerTest, ClosingTheWindowMidRunLeavesTheWorkerNothingToCall)
{
    TextController *window = open(u"closing.kvcmd"_s, kEndlessLoop);
    window->interpretCmd();
    std::weak_ptr<RunServer> server = window->runServe();
    // Makes sure there was a server to begin with, as an empty weak pointer would satisfy the wait
    // below straight away.
    ASSERT_FALSE(server.expired());
    window->close();
    // The weak pointer expires when the last owner lets go, so this shows that the endless run
    // ended and that neither window nor worker still holds the server. The window is not touched
    // after close().
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.expired(); }, kWait));
}

TEST_F(TextControllerTest, AnErrorSelectsItsLine)
{
    struct Case
    {
        const char *name;
        QString text;
        // Block number counted from zero, so "third line" has 2.
        int line;
    };
    const Case cases[] = {
        {"first command", u"Bogus 1\nTitle \"x\"\n"_s, 0},
        {"third line", u"Title \"a\"\nTitle \"b\"\nBogus\nTitle \"c\"\n"_s, 2},
    };
    for (const Case &c : cases) {
        // The responder keeps records across cases, and the count of one sheet below holds only
        // from a cleared list.
        TestEnvironment::alerts().clear();
        TextController *window = open(QString::fromLatin1(c.name) + u".kvcmd"_s, c.text);
        window->interpretCmd();
        ASSERT_TRUE(waitForInterpretation(window)) << c.name;
        const QTextBlock block = window->commandText()->document()->findBlockByNumber(c.line);
        // The selection takes in the line's end, which Qt returns from selectedText() as a
        // paragraph separator and not as a newline. For the third line this is Bogus followed by
        // that character.
        EXPECT_EQ(window->commandText()->textCursor().selectedText(), block.text() + QChar::ParagraphSeparator)
            << c.name;
        const auto sheets = records(TestAlertResponder::Record::Sheet);
        ASSERT_EQ(sheets.size(), 1) << c.name;
        EXPECT_EQ(sheets[0].alert.message, u"Unknown command encountered:"_s) << c.name;
        EXPECT_TRUE(sheets[0].alert.informativeText.contains(u"Bogus"_s)) << c.name;
        EXPECT_EQ(sheets[0].window, window) << c.name;
        EXPECT_EQ(window->isProcessed(), -1) << c.name;
        EXPECT_EQ(window->commandDocument()->runStatus(), CommandDocument::StatusStopped) << c.name;
    }

    // Locations that name no character select the first line.
    TextController *window = open(u"locations.kvcmd"_s, u"Title \"a\"\nTitle \"b\"\n"_s);
    for (const qsizetype location : {0, -1}) {
        // Moves the cursor off the first line and drops the selection left by the previous pass,
        // so the selection checked below has to come from handleError.
        window->commandText()->moveCursor(QTextCursor::End);
        window->handleError(u"Message"_s, u"Title b"_s, location);
        EXPECT_EQ(window->commandText()->textCursor().selectedText(), u"Title \"a\""_s + QChar::ParagraphSeparator)
            << location;
        EXPECT_EQ(window->commandDocument()->runStatus(), u"Message"_s);
    }
}

TEST_F(TextControllerTest, BackgroundAnalysisReusesAnUnchangedInterpretation)
{
    TextController *window = open(u"bg.kvcmd"_s, solverInput(10));
    // The first interpretation leaves a result for the background command to reuse; isProcessed()
    // then gives the analysis type, 10.
    window->interpretCmd();
    ASSERT_TRUE(waitForInterpretation(window));
    ASSERT_EQ(window->isProcessed(), 10);
    // A fresh interpretation would clear this away.
    window->appendString(u"<!-- kept -->"_s);
    const QString output = window->outputText()->toPlainText();

    const QString resultsPath = QDir(folder).filePath(u"bg.mpm"_s);
    // Answers the save panel that the next command opens. With nothing queued the panel counts as
    // cancelled and there would be no launch.
    TestEnvironment::alerts().queueSavePath(resultsPath);
    window->runBgAnalysisCmd();
    // Checked without waiting: reusing the finished interpretation launches inside the call, while
    // a fresh one would still be in the worker.
    ASSERT_EQ(g_launches.size(), 1);
    EXPECT_EQ(g_launches[0].xml, output);
    // A background run is handed the results path as its source file, where a foreground run is
    // handed the path of the commands file.
    EXPECT_EQ(g_launches[0].sourceFile, resultsPath);
    EXPECT_EQ(g_launches[0].bgFlag, 1);
    EXPECT_EQ(g_launches[0].docType, ResultsDocument::MPMResultsType);
    const auto panels = records(TestAlertResponder::Record::SavePanel);
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0].panel.extensions, QStringList{u"mpm"_s});
    // It proposes what the foreground run's panel proposes.
    EXPECT_EQ(panels[0].panel.directory, QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(panels[0].panel.fileName, u"bg.mpm"_s);
    EXPECT_EQ(panels[0].panel.title, u"Select save location for MPM results file"_s);

    // An edit in between interprets afresh.
    window->commandText()->moveCursor(QTextCursor::End);
    // Changing the editor makes the finished interpretation stale. The worker has to run again, so
    // this time the launch is waited for, and the line appended to the old output has to be gone.
    window->commandText()->insertPlainText(u"<!-- edited -->\n"_s);
    TestEnvironment::alerts().queueSavePath(resultsPath);
    window->runBgAnalysisCmd();
    ASSERT_TRUE(QTest::qWaitFor([] { return g_launches.size() == 2; }, kWait));
    EXPECT_FALSE(g_launches[1].xml.contains(u"<!-- kept -->"_s));
    EXPECT_TRUE(g_launches[1].xml.contains(u"<!-- edited -->"_s));
    EXPECT_EQ(g_launches[1].bgFlag, 1);
}

TEST_F(TextControllerTest, RunHandsTheInterpretationToANewResultsDocument)
{
    struct Case
    {
        int type;
        QString docType;
        QString extension;
    };
    // The analysis type decides the kind of results: 1 gives an FEA document saved as .fea, 10 an
    // MPM document saved as .mpm.
    const Case cases[] = {
        {1, ResultsDocument::FEAResultsType, u"fea"_s},
        {10, ResultsDocument::MPMResultsType, u"mpm"_s},
    };
    for (const Case &c : cases) {
        // The checks below count panels and launches from zero in each case.
        TestEnvironment::alerts().clear();
        g_launches.clear();
        const QString name = u"run%1"_s.arg(c.type);
        TextController *window = open(name + u".kvcmd"_s, solverInput(c.type));
        CommandDocument *document = window->commandDocument();
        const QString first = QDir(folder).filePath(name + u"-a."_s + c.extension);
        TestEnvironment::alerts().queueSavePath(first);
        window->toolbarItem(u"InterpretAndRun"_s)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([] { return g_launches.size() == 1; }, kWait)) << c.type;

        // A reference into the list, which may move its elements when the next launch is appended,
        // so everything read through it comes before the second Run.
        const Launch &launch = g_launches[0];
        EXPECT_EQ(launch.docType, c.docType) << c.type;
        EXPECT_EQ(launch.np, c.type) << c.type;
        EXPECT_EQ(launch.xml, window->outputText()->toPlainText()) << c.type;
        EXPECT_EQ(launch.sourceFile, document->filePath()) << c.type;
        EXPECT_EQ(launch.fromCtl, static_cast<InterpretController *>(window)) << c.type;
        EXPECT_EQ(launch.bgFlag, 0) << c.type;
        EXPECT_EQ(launch.procs, 3) << c.type;
        EXPECT_EQ(launch.docPath, first) << c.type;
        EXPECT_EQ(window->lastURL(), first) << c.type;
        EXPECT_EQ(window->postInterpretOption(), 2) << c.type;
        auto panels = records(TestAlertResponder::Record::SavePanel);
        ASSERT_EQ(panels.size(), 1) << c.type;
        EXPECT_EQ(panels[0].panel.directory, folder) << c.type;
        // With no earlier results the proposal is the commands file's own name with the results
        // extension, such as run1.fea.
        EXPECT_EQ(panels[0].panel.fileName, name + u'.' + c.extension) << c.type;
        EXPECT_EQ(document->runStatus(), ResultsDocument::StatusAnalyzing) << c.type;

        // A second Run closes the first results document and proposes the last results file.
        QPointer<ResultsDocument> firstResults = window->resultsDoc();
        const QString second = QDir(folder).filePath(name + u"-b."_s + c.extension);
        TestEnvironment::alerts().queueSavePath(second);
        window->toolbarItem(u"InterpretAndRun"_s)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([] { return g_launches.size() == 2; }, kWait)) << c.type;
        // Carries out any deletion still pending, so that the QPointer can tell whether the first
        // document is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(firstResults.isNull()) << c.type;
        EXPECT_EQ(g_launches[1].docPath, second) << c.type;
        panels = records(TestAlertResponder::Record::SavePanel);
        ASSERT_EQ(panels.size(), 2) << c.type;
        // The name now comes from the last results file and not from the commands file: run1-a.fea
        // for the first case.
        EXPECT_EQ(panels[1].panel.fileName, name + u"-a."_s + c.extension) << c.type;

        // Once the results are closed, the run's status is an error.
        DocumentController::shared().closeDocument(window->resultsDoc());
        EXPECT_EQ(window->resultsDoc(), nullptr) << c.type;
        EXPECT_EQ(document->runStatus(), u"error"_s) << c.type;
    }
}

TEST_F(TextControllerTest, ACancelledSavePanelClosesTheNewResultsDocument)
{
    TextController *window = open(u"cancel.kvcmd"_s, solverInput(10));
    // No save path is queued, so the panel is answered as cancelled. It appears only after the
    // interpretation, which is why the test waits for its record.
    window->toolbarItem(u"InterpretAndCheck"_s)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return !records(TestAlertResponder::Record::SavePanel).isEmpty(); }, kWait));
    EXPECT_EQ(window->resultsDoc(), nullptr);
    EXPECT_TRUE(g_launches.isEmpty());
    // Looks through all open documents, because a results document left behind would no longer be
    // reachable from the window.
    for (Document *d : DocumentController::shared().documents())
        EXPECT_EQ(d->fileType(), CommandDocument::TypeName);
    // Cancelling gives up the results document but keeps the interpreted output.
    EXPECT_TRUE(window->outputText()->toPlainText().contains(u"<Analysis>10</Analysis>"_s));
}

TEST_F(TextControllerTest, ScriptedRunsAndInterpretations)
{
    TextController *window = open(u"scripted.kvcmd"_s, solverInput(1));
    CommandDocument *document = window->commandDocument();

    // A run given a results path with another extension saves the results there as ".fea".
    document->objectRunCommand(QDir(folder).filePath(u"out.txt"_s));
    // Read before any events are processed, so the status and the processing flag must be set by
    // the call itself.
    EXPECT_EQ(document->runStatus(), CommandDocument::StatusInterpreting);
    EXPECT_TRUE(document->processing());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_launches.size() == 1; }, kWait));
    // The extension follows the analysis type and not the path given: type 1 turns out.txt into
    // out.fea.
    EXPECT_EQ(g_launches[0].docPath, QDir(folder).filePath(u"out.fea"_s));
    EXPECT_EQ(g_launches[0].sourceFile, document->filePath());
    EXPECT_EQ(g_launches[0].docType, ResultsDocument::FEAResultsType);
    EXPECT_TRUE(records(TestAlertResponder::Record::SavePanel).isEmpty());
    EXPECT_EQ(document->runStatus(), ResultsDocument::StatusAnalyzing);
    // The path and the script flag served that one run and are cleared once it has launched.
    EXPECT_TRUE(window->scriptPick().isNull());
    EXPECT_FALSE(window->runningScript());
    EXPECT_TRUE(window->recentChange());

    // A scripted background run goes to its path without a panel either.
    document->scriptRunAnalysisSaving({{u"outPath"_s, u"bg.out"_s}, {u"background"_s, true}});
    ASSERT_TRUE(QTest::qWaitFor([] { return g_launches.size() == 2; }, kWait));
    EXPECT_EQ(g_launches[1].sourceFile, QDir(folder).filePath(u"bg.fea"_s));
    EXPECT_EQ(g_launches[1].bgFlag, 2);
    EXPECT_TRUE(records(TestAlertResponder::Record::SavePanel).isEmpty());

    // A scripted interpretation ends as done, not as stopped; a failing one as stopped.
    document->scriptInterpret();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->processing(); }, kWait));
    EXPECT_EQ(document->runStatus(), CommandDocument::StatusInterpreted);
    EXPECT_TRUE(window->recentChange());
    // Still the two earlier launches: interpreting by script starts no analysis.
    EXPECT_EQ(g_launches.size(), 2);

    window->setEditorText(u"Bogus\n"_s);
    document->scriptInterpret();
    ASSERT_TRUE(waitForInterpretation(window));
    EXPECT_EQ(document->runStatus(), CommandDocument::StatusStopped);
}

TEST_F(TextControllerTest, OpeningAnOpenFileAsksBeforeDroppingEdits)
{
    const QString path = writeFile(u"again.kvcmd"_s, "Title \"disk\"\n");
    CommandDocument *first = CommandDocument::openCommandsFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DocumentController::shared().recentlyOpened(), first);
    TextController::windowOf(first)->setEditorText(u"Title \"edited\"\n"_s);
    ASSERT_TRUE(first->isDocumentEdited());

    // The second button is Cancel, as the button list below shows. Refusing gives null and leaves
    // the first document open with its edited text.
    TestEnvironment::alerts().queueAnswer(AlertSecondButtonReturn);
    EXPECT_EQ(CommandDocument::openCommandsFile(path), nullptr);
    EXPECT_EQ(DocumentController::shared().documentForFile(path), first);
    EXPECT_EQ(first->cmdTextStorage(), u"Title \"edited\"\n"_s);
    ASSERT_EQ(records(TestAlertResponder::Record::Modal).size(), 1);
    EXPECT_EQ(records(TestAlertResponder::Record::Modal)[0].alert.buttons, (QStringList{u"Replace"_s, u"Cancel"_s}));

    TestEnvironment::alerts().queueAnswer(AlertFirstButtonReturn);
    CommandDocument *second = CommandDocument::openCommandsFile(path);
    ASSERT_NE(second, nullptr);
    // From here on first serves just for comparing addresses, since its document has been
    // replaced.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->cmdTextStorage(), u"Title \"disk\"\n"_s);
    EXPECT_EQ(DocumentController::shared().recentlyOpened(), second);

    // An unedited copy is replaced without asking; a missing file is refused with an alert.
    EXPECT_NE(CommandDocument::openCommandsFile(path), nullptr);
    // The two questions are the cancelled one and the accepted one; replacing the unedited copy
    // added none.
    EXPECT_EQ(records(TestAlertResponder::Record::Modal).size(), 2);
    // Remembered so that the failed open can be shown to leave the recently opened document as it
    // was.
    Document *recent = DocumentController::shared().recentlyOpened();
    EXPECT_EQ(CommandDocument::openCommandsFile(QDir(folder).filePath(u"none.kvcmd"_s)), nullptr);
    EXPECT_EQ(TestEnvironment::alerts().messages().last(), u"The commands file could not be opened."_s);
    EXPECT_EQ(DocumentController::shared().recentlyOpened(), recent);
}

TEST_F(TextControllerTest, IndentCommandsIsOneUndoableChange)
{
    // Each block indents its content by two spaces, whatever spaces were there before: the Title
    // inside If and Repeat goes from three to four, and Else returns to the level of its If. Lines
    // between XMLData and EndXMLData stay as they are, the surplus EndIf does not push the level
    // below zero, and Material opens a level that Done closes.
    const QString text = u"If #a=1\nRepeat \"#i\",1,2\n   Title \"x\"\nEndRepeat\n  Else\nTitle \"y\"\nEndIf\n"
                         u"XMLData\n     <kept/>\nEndXMLData\nEndIf\nMaterial \"m\",\"M\",\"Isotropic\"\nE 1\nDone\n"_s;
    const QString indented = u"If #a=1\n  Repeat \"#i\",1,2\n    Title \"x\"\n  EndRepeat\nElse\n  Title \"y\"\nEndIf\n"
                             u"XMLData\n     <kept/>\nEndXMLData\nEndIf\nMaterial \"m\",\"M\",\"Isotropic\"\n  E 1\nDone\n"_s;
    TextController *window = open(u"indent.kvcmd"_s, text);
    UndoManager *undo = window->commandDocument()->undoManager();
    window->indentTheCommands();
    EXPECT_EQ(window->editorText(), indented);
    EXPECT_EQ(undo->undoActionName(), u"Indent Commands"_s);
    // A single undo brings back every line, including the odd spacing that indenting had replaced.
    undo->undo();
    EXPECT_EQ(window->editorText(), text);
    undo->redo();
    EXPECT_EQ(window->editorText(), indented);
}

TEST_F(TextControllerTest, TypingAndIndentingUndoInOneHistoryBackToACleanDocument)
{
    const QString saved = u"If #a=1\nTitle \"x\"\nEndIf\n"_s;
    TextController *window = open(u"history.kvcmd"_s, saved);
    CommandDocument *document = window->commandDocument();
    UndoManager *undo = document->undoManager();
    QPlainTextEdit *editor = window->commandText();
    // Types at the end of the text as a user would, key by key. The events are processed
    // afterwards so that the history does not join this typing to the edit that follows.
    auto typeAtEnd = [&](const char *text, bool newLine = false) {
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QString::fromLatin1(text));
        if (newLine)
            QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the next edit is an event of its own
    };

    typeAtEnd("! one", true);
    const QString typed = saved + u"! one\n"_s;
    ASSERT_EQ(window->editorText(), typed);
    window->indentTheCommands();
    QCoreApplication::processEvents();
    const QString indented = window->editorText();
    // Indenting has to change something, here the Title line, or there would be no separate step
    // for the undo checks below.
    ASSERT_NE(indented, typed);
    typeAtEnd("! two");
    EXPECT_TRUE(document->isDocumentEdited());

    // Undone in reverse order, the key in the editor and the menu's call alike.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->editorText(), indented);
    EXPECT_EQ(undo->undoActionName(), u"Indent Commands"_s);
    undo->undo();
    EXPECT_EQ(window->editorText(), typed);
    // The typed characters and the Return after them go in one step, as no events were processed
    // between them.
    undo->undo();
    EXPECT_EQ(window->editorText(), saved);
    EXPECT_FALSE(document->isDocumentEdited());
    // Three edits and three undos: the editor and the indenting share one history, with no extra
    // entry left by either.
    EXPECT_FALSE(undo->canUndo());

    // Redone in order; undoing back to the saved text after a save leaves it clean again.
    undo->redo();
    EXPECT_EQ(window->editorText(), typed);
    EXPECT_TRUE(document->isDocumentEdited());
    // Saving moves the clean point from the opened text to the one with the first typed line, so
    // the next undo has to stop there to be unedited.
    ASSERT_TRUE(document->save().isNull());
    typeAtEnd("! three");
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_EQ(window->editorText(), typed);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(TextControllerTest, ExportWritesTheOutputAsUtf8)
{
    TextController *window = open(u"export.kvcmd"_s, u"Title \"x\"\n"_s);
    const QString path = QDir(folder).filePath(u"input.xml"_s);
    // Nothing has been interpreted, so the output is empty; that still writes a file and a null
    // result stands for success.
    EXPECT_TRUE(window->writeXMLCommands(path).isNull());
    EXPECT_EQ(readBytes(path), QByteArray());

    window->appendString(u"<Title>café</Title>\n"_s);
    TestEnvironment::alerts().queueSavePath(path);
    // Writes over the empty file made above, with the path queued for its panel.
    window->exportXMLCommands();
    EXPECT_EQ(readBytes(path), QByteArray("<Title>caf\xc3\xa9</Title>\n"));
    const auto panels = records(TestAlertResponder::Record::SavePanel);
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_EQ(panels.last().panel.title, u"Export Solver Input"_s);
    EXPECT_EQ(panels.last().panel.directory, QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(panels.last().panel.fileName, u"export.xml"_s);
    // The folder does not exist, so the write fails and the returned message is not null.
    EXPECT_FALSE(window->writeXMLCommands(QDir(folder).filePath(u"missing/input.xml"_s)).isNull());
}

TEST_F(TextControllerTest, FindAndFindNextGoRoundTheCommandsIgnoringCase)
{
    const QString text = u"Title \"a\"\nRegion \"r\"\n! region here\nEndRegion\n"_s;
    TextController *window = openActive(u"find.kvcmd"_s, text);
    ASSERT_TRUE(window);
    QPlainTextEdit *editor = window->commandText();

    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    TextFindBar *bar = window->finder()->bar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->field()->hasFocus());
    EXPECT_FALSE(bar->replaceShown());
    QTest::keyClicks(bar->field(), u"region"_s);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // Named after the lines they are on. The searches here mind case, so they give 10 for Region,
    // 23 for region and 38 for the match inside EndRegion, which starts at 35 with three letters
    // before it.
    const int second = int(text.indexOf(u"Region"_s));
    const int third = int(text.indexOf(u"region"_s));
    const int fourth = int(text.indexOf(u"EndRegion"_s)) + 3;
    EXPECT_EQ(editor->textCursor().selectionStart(), second);
    EXPECT_EQ(editor->textCursor().selectedText(), u"Region"_s);

    // Find Next from the editor itself, round the end, and Find Previous back.
    editor->setFocus();
    struct Step
    {
        Qt::KeyboardModifiers modifiers;
        int start;
    };
    // Starting from the match at 10, F3 goes to 23, to 38 and round the end to 10 again; Shift+F3
    // then goes back round the start to 38.
    const Step steps[] = {{{}, third}, {{}, fourth}, {{}, second}, {Qt::ShiftModifier, fourth}};
    for (const Step &step : steps) {
        QTest::keyClick(editor, Qt::Key_F3, step.modifiers);
        EXPECT_EQ(editor->textCursor().selectionStart(), step.start);
        EXPECT_EQ(editor->textCursor().selectedText().toLower(), u"region"_s);
    }
    // Going round the end leaves no message.
    EXPECT_TRUE(bar->status()->text().isEmpty());

    // setText replaces the old search text, where key clicks would add to it.
    bar->field()->setText(u"Material"_s);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(bar->status()->text(), u"Not found"_s);
    EXPECT_EQ(editor->textCursor().selectionStart(), fourth) << "the selection stays";
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(window->editorText(), text);
}

TEST_F(TextControllerTest, ReplaceAndReplaceAllAreUndoableEdits)
{
    const QString text = u"Region \"r\"\n! region here\nEndRegion\n"_s;
    TextController *window = openActive(u"replace.kvcmd"_s, text);
    ASSERT_TRUE(window);
    QPlainTextEdit *editor = window->commandText();
    UndoManager *undo = window->commandDocument()->undoManager();

    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    TextFindBar *bar = window->finder()->bar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(bar->replaceShown());
    QTest::keyClicks(bar->field(), u"region"_s);
    QTest::keyClicks(bar->replaceField(), u"Zone"_s);
    // The first Replace finds the match, the second replaces it and goes on to the next.
    QTest::mouseClick(bar->replaceButton(), Qt::LeftButton);
    EXPECT_EQ(window->editorText(), text);
    QTest::mouseClick(bar->replaceButton(), Qt::LeftButton);
    const QString once = u"Zone \"r\"\n! region here\nEndRegion\n"_s;
    EXPECT_EQ(window->editorText(), once);
    EXPECT_EQ(editor->textCursor().selectedText(), u"region"_s);
    // Ends the current event step, so that the single replacement and Replace All become separate
    // entries in the history.
    QCoreApplication::processEvents();

    QTest::mouseClick(bar->replaceAllButton(), Qt::LeftButton);
    // The search ignores case but the replacement goes in as typed, so region and the Region
    // inside EndRegion both become Zone. One match was already replaced, hence the count of 2.
    EXPECT_EQ(window->editorText(), u"Zone \"r\"\n! Zone here\nEndZone\n"_s);
    EXPECT_EQ(bar->status()->text(), u"2 replaced"_s);
    EXPECT_TRUE(window->commandDocument()->isDocumentEdited());

    undo->undo();
    EXPECT_EQ(window->editorText(), once) << "Replace All is one change";
    undo->undo();
    EXPECT_EQ(window->editorText(), text);
    EXPECT_FALSE(window->commandDocument()->isDocumentEdited());

    bar->field()->setText(u"Material"_s);
    // With no match there must be no change to the text, just the message.
    QTest::mouseClick(bar->replaceAllButton(), Qt::LeftButton);
    EXPECT_EQ(bar->status()->text(), u"Not found"_s);
    EXPECT_EQ(window->editorText(), text);
}

TEST_F(TextControllerTest, TheToolbarShowsTheSavedChoiceAndIsCustomisedFromItsContextMenu)
{
    const QString name = u"commandsToolBar"_s;
    // The choice is stored under this name and outlasts a window, so one left by an earlier run
    // would hide the defaults checked next.
    ToolbarProbe::forget(name);
    TextController *window = open(u"defaults.kvcmd"_s, u"Title \"a\"\n"_s);
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()),
              (QStringList{u"InterpretCommands"_s, u"InterpretAndCheck"_s, u"InterpretAndRun"_s, u"StopInterpret"_s,
                           u"NSToolbarPrintItem"_s, u"NSToolbarCustomizeToolbarItem"_s, u"ToolBarHelpItem"_s}));
    window->closeWithoutAsking();

    // A saved choice, with an item no longer allowed, shows in its order in a window opened later.
    ToolbarProbe::save(name, {u"StopInterpret"_s, u"NSToolbarSeparatorItem"_s, u"InterpretAndSubmit"_s, u"Gone"_s,
                              u"InterpretCommands"_s});
    window = open(u"saved.kvcmd"_s, u"Title \"a\"\n"_s);
    // Gone and the separator do not appear in the expected list; the remaining three keep their
    // saved order and not the default one.
    const QStringList saved{u"StopInterpret"_s, u"InterpretAndSubmit"_s, u"InterpretCommands"_s};
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), saved);
    // The items keep their enabling: Stop only while a run goes.
    EXPECT_FALSE(window->toolbarItem(u"StopInterpret"_s)->isEnabled());
    EXPECT_TRUE(window->toolbarItem(u"InterpretCommands"_s)->isEnabled());

    // The user adds Process Info at the end through the dialog.
    ToolbarCustomizeDialog *dialog = ToolbarProbe::openFromContextMenu(window->toolBar());
    ASSERT_TRUE(dialog);
    QListWidget *available = dialog->availableList();
    const QList<QListWidgetItem *> info = available->findItems(u"Process Info"_s, Qt::MatchExactly);
    ASSERT_EQ(info.size(), 1);
    // An item already on the toolbar is not offered a second time.
    EXPECT_TRUE(available->findItems(u"Stop"_s, Qt::MatchExactly).isEmpty());
    available->setCurrentItem(info.front());
    // With no current row in the shown list, the added item goes to the end.
    dialog->shownList()->setCurrentRow(-1);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"addItem"_s), Qt::LeftButton);
    // Accepting applies the choice to the open toolbar and stores it, which the window opened
    // further down confirms.
    dialog->accept();
    const QStringList chosen = saved + QStringList{u"ShowProcessInfo"_s};
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), chosen);
    window->closeWithoutAsking();

    window = open(u"again.kvcmd"_s, u"Title \"a\"\n"_s);
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), chosen);
    // Saves a picture of the toolbar into the folder named by the environment variable; when that
    // is unset or empty the block is skipped and no check depends on it.
    if (!qEnvironmentVariableIsEmpty("CORVANTA_SCREENSHOTS")) {
        window->show();
        if (QTest::qWaitForWindowExposed(window))
            window->grab().save(qEnvironmentVariable("CORVANTA_SCREENSHOTS") + u"/commands-toolbar.png"_s);
    }
    // An item on a customised toolbar must still start its command. The wait also lets the
    // interpretation finish before the test ends.
    window->toolbarItem(u"InterpretCommands"_s)->trigger();
    EXPECT_TRUE(waitForInterpretation(window));
    // Removes the stored choice, so that windows opened by later tests show the default items.
    ToolbarProbe::forget(name);
}
