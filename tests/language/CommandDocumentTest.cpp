/*
 * Tests the commands document from file bytes to scripted runs. Bytes are decoded by trying
 * encodings in turn and saved as UTF-8; the text then passes between the document and its window
 * through the Controller interface. FakeWindow implements that interface and records the calls, so
 * no analysis is started. The document asks the window for the editor text before saving, for the
 * results status while analyzing and for the variables of the last run. Scripted commands check
 * the file and output path first and hand over to the window only when those checks pass.
 */
#include "RunServerStub.h"
#include "support/TestEnvironment.h"

#include "language/CommandDocument.h"
#include "language/VariableTable.h"
#include "platform/DocumentController.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Encoding = CommandDocument::Encoding;

// Turns the encoding into words so that a failed comparison names both encodings instead of
// printing numbers.
const char *encodingName(Encoding e)
{
    switch (e) {
    case Encoding::UTF8: return "UTF-8";
    case Encoding::Windows1252: return "Windows-1252";
    case Encoding::Latin1: return "Latin-1";
    case Encoding::Latin2: return "Latin-2";
    case Encoding::Windows1250: return "Windows-1250";
    }
    return "?";
}

// A window as the document sees it: an editor text, a results status and the last run's variables.
struct FakeWindow : CommandDocument::Controller
{
    // Attaches itself here and detaches in the destructor, so the document is not left pointing at
    // a dead window. Declare the window after its document; it is then destroyed first, while the
    // reference is still valid.
    explicit FakeWindow(CommandDocument &d) : document(d) { document.setMainController(this); }
    ~FakeWindow() override { document.setMainController(nullptr); }

    // Copies the editor text into the document; showCommands goes the opposite way. Text changed
    // in the editor does not reach the document until this is called.
    void storeData() override { document.setCommands(editor); }
    void showCommands(const QString &text) override { editor = text; }
    void displayWindow() override { ++displayed; }
    void killThread() override { ++kills; }
    QString resultsAnalysisStatus() const override { return resultsStatus; }
    // Null stands for a window that has not run anything yet.
    const VariableTable *backEndVariables() const override { return hasRun ? &variables : nullptr; }
    void interpret(int option) override { interpreted << option; }
    void setScriptPick(const QString &path) override { scriptPick = path; }
    void setBgFlag(int flag) override { bgFlag = flag; }
    void closeResultsDocument() override { ++resultsClosed; }
    QString writeXMLCommands(const QString &path) override
    {
        exportedTo = path;
        return {};
    }
    QString editorText() const override { return editor; }
    void setEditorText(const QString &text) override { editor = text; }

    CommandDocument &document;
    // Null by default, which the document treats like a results document that no longer exists.
    QString resultsStatus;
    VariableTable variables;
    bool hasRun = false;
    int displayed = 0;
    int kills = 0;
    QList<int> interpreted;
    // A start value that no test passes in, so a call with a null path can be told apart from no
    // call.
    QString scriptPick = QStringLiteral("unset");
    int bgFlag = -1;
    int resultsClosed = 0;
    QString exportedTo;
    QString editor;
};

// The file is closed when the QFile goes out of scope, so the bytes are on disk before a caller
// reads them. The open check is an EXPECT because ASSERT macros cannot be used in a function that
// returns a value.
QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Global because a Qt message handler is a plain function and cannot capture a local list.
QStringList g_logged;

void recordLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Other categories are ignored so that unrelated Qt messages do not disturb the comparison.
    if (QByteArray(context.category) == "corvanta.commandsfile")
        g_logged << message;
}

} // namespace

TEST(CommandDocument, DecodesByTheFirstEncodingThatTakesTheBytes)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
        Encoding encoding;
    };
    // The order is UTF-8, then Windows-1252, then Latin-1, and one encoding serves the whole file.
    // In the 0x8F row the following 0x80 therefore becomes U+0080 and not the euro sign it is in
    // Windows-1252. The literal with 0x81 is split because the letter b would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {"empty file", QByteArray(), u""_s, Encoding::UTF8},
        {"ascii", "Analysis \"MPM\"\n#x=1\n", u"Analysis \"MPM\"\n#x=1\n"_s, Encoding::UTF8},
        {"utf-8 accents", "Title \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", u"Title été €"_s, Encoding::UTF8},
        {"cp1252 quotes, euro, accent", "\x93q\x94 \x80 caf\xE9", u"“q” € café"_s, Encoding::Windows1252},
        {"cp1252 lone high byte", "na\xEFve", u"naïve"_s, Encoding::Windows1252},
        {"truncated utf-8 sequence is cp1252", "a\xC3", u"aÃ"_s, Encoding::Windows1252},
        {"undefined 0x81 falls to latin-1", "a\x81" "b\xE9", u"a\u0081bé"_s, Encoding::Latin1},
        {"undefined 0x8D falls to latin-1", "\x8D", u"\u008D"_s, Encoding::Latin1},
        {"undefined 0x8F falls to latin-1", "\x8F\x80", u"\u008F\u0080"_s, Encoding::Latin1},
        {"undefined 0x90 falls to latin-1", "x\x90", u"x\u0090"_s, Encoding::Latin1},
        {"undefined 0x9D falls to latin-1", "\x9D\xFF", u"\u009D\u00FF"_s, Encoding::Latin1},
    };
    for (const Case &c : cases) {
        // Starts with an encoding that no row expects, so a decoder that leaves it unset fails the
        // check.
        Encoding used = Encoding::Windows1250;
        const QString text = CommandDocument::decodeCommands(c.bytes, &used);
        // Applies to the empty file as well: it gives an empty string, not a null one.
        EXPECT_FALSE(text.isNull()) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_STREQ(encodingName(used), encodingName(c.encoding)) << c.name;
    }
    // The later fallbacks are decoded by name through the system's converters; they must exist.
    for (const char *name : {"windows-1252", "ISO-8859-2", "windows-1250"})
        EXPECT_TRUE(QStringDecoder(name).isValid()) << name;
}

TEST(CommandDocument, LogsEachFailedEncoding)
{
    // Info messages of this category are switched on for the test; the empty rules further down
    // undo that.
    QLoggingCategory::setFilterRules(u"corvanta.commandsfile.info=true"_s);
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    CommandDocument::decodeCommands("plain ascii");
    // A copy taken before the second decode, to show that text accepted as UTF-8 logs nothing.
    const QStringList afterAscii = g_logged;
    // 0x81 is invalid in UTF-8 and undefined in Windows-1252, which makes two failures before
    // Latin-1 takes it.
    CommandDocument::decodeCommands("bad \x81 byte");
    // The old handler goes back before the checks, so their own output is not routed through the
    // recorder.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_TRUE(afterAscii.isEmpty());
    EXPECT_EQ(g_logged, (QStringList{u"NSUTF8StringEncoding failed"_s, u"NSWindowsCP1252StringEncoding failed"_s}));
}

TEST(CommandDocument, OpensWindows1252AndSavesUtf8)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString path = writeFile(folder, u"beam.kvcmd"_s, "Title \"Caf\xE9 \x80\"\n");

    CommandDocument document;
    // Reading and saving return an error text; null means success.
    ASSERT_TRUE(document.readFromFile(path, CommandDocument::TypeName).isNull());
    EXPECT_EQ(document.commands(), u"Title \"Café €\"\n"_s);
    EXPECT_EQ(document.myFileName(), path);

    // Characters Windows-1252 cannot hold must survive too: the file is written as UTF-8.
    document.setCommands(document.commands() + u"Comment \"őű\"\n"_s);
    ASSERT_TRUE(document.save().isNull());
    const QByteArray saved = readBytes(path);
    // The single bytes E9 and 80 have become C3 A9 and E2 82 AC, so the file has changed encoding
    // on its first save.
    EXPECT_EQ(saved, QByteArray("Title \"Caf\xC3\xA9 \xE2\x82\xAC\"\nComment \"\xC5\x91\xC5\xB1\"\n"));

    CommandDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, CommandDocument::TypeName).isNull());
    EXPECT_EQ(reopened.commands(), document.commands());

    // A file with two byte order marks (found by fuzzing): reading drops one, and the text
    // that starts with the other reads back the same after a save.
    const QString marked = writeFile(folder, u"marked.kvcmd"_s, "\xEF\xBB\xBF\xEF\xBB\xBFTitle \"b\"\n");
    CommandDocument first;
    ASSERT_TRUE(first.readFromFile(marked, CommandDocument::TypeName).isNull());
    EXPECT_EQ(first.commands(), u"\uFEFFTitle \"b\"\n"_s);
    // If the text's own mark were the only one written, the next read would drop it and the text
    // would come back one character shorter.
    ASSERT_TRUE(first.save().isNull());
    CommandDocument again;
    ASSERT_TRUE(again.readFromFile(marked, CommandDocument::TypeName).isNull());
    EXPECT_EQ(again.commands(), first.commands());
}

TEST(CommandDocument, SavingTakesTheEditorTextAndReplacingShowsIt)
{
    const QString folder = TestEnvironment::makeTempFolder();
    CommandDocument document;
    FakeWindow window(document);
    document.replaceCommands(u"Analysis \"MPM\"\n"_s);
    EXPECT_EQ(window.editor, u"Analysis \"MPM\"\n"_s);

    // Changes the editor behind the document's back. The saved bytes can match only if saving
    // fetches the window's text first.
    window.editor = u"Analysis \"FEA\"\n"_s;
    const QString path = QDir(folder).filePath(u"edited.kvcmd"_s);
    ASSERT_TRUE(document.saveAs(path).isNull());
    EXPECT_EQ(readBytes(path), QByteArray("Analysis \"FEA\"\n"));
    EXPECT_EQ(document.commands(), window.editor);

    document.displayWindow();
    EXPECT_EQ(window.displayed, 1);
    // Closing has to stop a running thread, and do so once.
    document.close();
    EXPECT_EQ(window.kills, 1);
}

TEST(CommandDocument, RunStatusFollowsTheResultsDocumentWhileAnalyzing)
{
    CommandDocument document;
    // A new document is idle and has no results; this is the status text for that state.
    EXPECT_EQ(document.runStatus(), u"results file not found"_s);
    EXPECT_FALSE(document.processing());
    EXPECT_EQ(document.docType(), u"Commands"_s);
    EXPECT_EQ(document.fileType(), u"VKSCommandsDocument"_s);

    document.setRunStatus(CommandDocument::StatusInterpreting);
    EXPECT_TRUE(document.processing());

    // Analyzing with no window, or with a window whose results document has gone, is an error.
    document.setRunStatus(CommandDocument::StatusAnalyzing);
    EXPECT_EQ(document.runStatus(), u"error"_s);
    EXPECT_FALSE(document.processing());
    {
        // The block limits the window's life, so it is detached again before the last status is
        // set.
        FakeWindow window(document);
        EXPECT_EQ(document.runStatus(), u"error"_s);
        // While the document is in the analyzing state its status is whatever the results document
        // reports, and processing follows that text: true for "analyzing", false for "done".
        window.resultsStatus = u"analyzing"_s;
        EXPECT_TRUE(document.processing());
        window.resultsStatus = u"done"_s;
        EXPECT_EQ(document.runStatus(), u"done"_s);
        EXPECT_FALSE(document.processing());
    }
    // Outside the analyzing state the document's own status counts, with or without a window.
    document.setRunStatus(CommandDocument::StatusStopped);
    EXPECT_EQ(document.runStatus(), u"interpretation stopped or had an error"_s);
    EXPECT_FALSE(document.processing());
}

TEST(CommandDocument, ScriptVariablesAndTheLastRunsVariables)
{
    CommandDocument document;
    EXPECT_TRUE(document.scriptVariables().isEmpty());
    // Names are stored with a leading # and values as text, so the number 12 becomes "12" and the
    // boolean becomes "true".
    document.scriptSetVariable({{u"varName"_s, u"title"_s}, {u"varValue"_s, u"Beam 2"_s}});
    document.scriptSetVariable({{u"varName"_s, u"n"_s}, {u"varValue"_s, 12}});
    document.scriptSetVariable({{u"varName"_s, u"dt"_s}, {u"varValue"_s, 0.25}});
    document.scriptSetVariable({{u"varName"_s, u"on"_s}, {u"varValue"_s, true}});
    const QMap<QString, QString> expected{
        {u"#title"_s, u"Beam 2"_s}, {u"#n"_s, u"12"_s}, {u"#dt"_s, u"0.25"_s}, {u"#on"_s, u"true"_s}};
    EXPECT_EQ(document.scriptVariables(), expected);

    // The name is asked for without the #, which is added for the lookup. With no window, no run
    // or an unknown name the answer is an empty string.
    const QVariantMap askX{{u"varName"_s, u"x"_s}};
    EXPECT_EQ(document.scriptGetVariable(askX), u""_s);
    FakeWindow window(document);
    EXPECT_EQ(document.scriptGetVariable(askX), u""_s);
    window.hasRun = true;
    window.variables.setValue(u"#x"_s, u"7"_s);
    EXPECT_EQ(document.scriptGetVariable(askX), u"7"_s);
    EXPECT_EQ(document.scriptGetVariable({{u"varName"_s, u"y"_s}}), u""_s);
    // Script variables seed the next run; they are not the last run's variables.
    EXPECT_EQ(document.scriptGetVariable({{u"varName"_s, u"title"_s}}), u""_s);
}

TEST(CommandDocument, AttributesForControlScripts)
{
    CommandDocument document;
    FakeWindow window(document);
    window.hasRun = true;
    window.variables.setValue(u"#x"_s, u"7"_s);
    RunServerStub sender;
    struct Case
    {
        QStringList atoms;
        QString value;
    };
    // An unknown attribute gives null, whereas a known one with nothing to report, such as the
    // path of an untitled document, gives an empty string.
    const Case untitled[] = {
        {{u"name"_s}, u"Untitled"_s},
        {{u"path"_s}, u""_s},
        {{u"folder"_s}, u""_s},
        {{u"class"_s}, u"CommandsDocument"_s},
        {{u"get"_s, u"#x"_s}, u"7"_s},
        {{u"get"_s, u"#missing"_s}, u""_s},
        {{u"colour"_s}, QString()},
    };
    for (const Case &c : untitled) {
        const QString value = document.wqis_getAttribute(c.atoms, 0, sender);
        EXPECT_EQ(value, c.value) << c.atoms.join(u'.').toStdString();
        // Equality alone would let null pass for empty, so nullness is compared separately.
        EXPECT_EQ(value.isNull(), c.value.isNull()) << c.atoms.join(u'.').toStdString();
    }
    EXPECT_TRUE(sender.messages.isEmpty());

    // Asking for a variable without naming it is the one request here that also sends a message
    // back to the caller.
    EXPECT_TRUE(document.wqis_getAttribute({u"get"_s}, 0, sender).isNull());
    EXPECT_EQ(sender.messages, QStringList{u"get property missing variable name."_s});

    const QString folder = TestEnvironment::makeTempFolder();
    const QString path = writeFile(folder, u"plate.kvcmd"_s, "Analysis \"FEA\"\n");
    ASSERT_TRUE(document.readFromFile(path, CommandDocument::TypeName).isNull());
    EXPECT_EQ(document.wqis_getAttribute({u"name"_s}, 0, sender), u"plate.kvcmd"_s);
    EXPECT_EQ(document.wqis_getAttribute({u"path"_s}, 0, sender), path);
    EXPECT_EQ(document.wqis_getAttribute({u"folder"_s}, 0, sender), QFileInfo(path).absolutePath());
}

TEST(CommandDocument, ClosingWithoutSavingLeavesTheFileAsItWas)
{
    const QString path = writeFile(TestEnvironment::makeTempFolder(), u"kept.kvcmd"_s, "Analysis \"MPM\"\n");
    DocumentController &controller = DocumentController::shared();
    // On the heap because closing hands the document over for deferred deletion; it must not be
    // used after the events are sent below.
    auto *document = new CommandDocument;
    ASSERT_TRUE(document->readFromFile(path, CommandDocument::TypeName).isNull());
    controller.addDocument(document);
    document->setCommands(u"edited"_s);
    // Marks the edit as unsaved, so closing really has a change to throw away.
    document->updateChangeCount(Document::ChangeDone);

    document->scriptCloseDocNoSave();
    EXPECT_EQ(controller.documentForFile(path), nullptr);
    EXPECT_EQ(readBytes(path), QByteArray("Analysis \"MPM\"\n"));
    // No event loop runs in this test, so pending deletions have to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(CommandDocument, ScriptedRunsCheckTheirFileAndOutputPath)
{
    const QString folder = TestEnvironment::makeTempFolder();
    // Gives the relative path row an existing folder; the folder called missing is deliberately
    // not created.
    QDir(folder).mkdir(u"out"_s);
    const QString path = writeFile(folder, u"run.kvcmd"_s, "Analysis \"MPM\"\n");
    struct Case
    {
        const char *name;
        bool saved;
        QVariantMap arguments;
        QString status;
        QString pick; // relative to the folder; null when nothing starts
        int bgFlag;
    };
    // The checks run in order: the document needs a file, then an output path, then an existing
    // folder for it. The untitled row passes a path and still stops at the first check. Relative
    // paths start from the folder of the commands file, not the working directory. The last number
    // is the background flag, 2 for a background run and 0 otherwise.
    const Case cases[] = {
        {"untitled", false, {{u"outPath"_s, u"/tmp/x.mpm"_s}}, CommandDocument::StatusNotSaved, {}, 0},
        {"no path", true, {}, CommandDocument::StatusNoOutputPath, {}, 0},
        {"empty path", true, {{u"outPath"_s, u""_s}}, CommandDocument::StatusNoOutputPath, {}, 0},
        {"relative, missing folder", true, {{u"outPath"_s, u"missing/res.mpm"_s}},
         CommandDocument::StatusNoOutputFolder, {}, 0},
        {"relative to the commands file", true, {{u"outPath"_s, u"out/res.mpm"_s}},
         CommandDocument::StatusInterpreting, u"out/res.mpm"_s, 0},
        {"absolute, background", true,
         {{u"outPath"_s, folder + u"/res.fea"_s}, {u"background"_s, true}}, CommandDocument::StatusInterpreting,
         u"res.fea"_s, 2},
    };
    for (const Case &c : cases) {
        // A new document and window per row, so counts and recorded calls start from zero.
        CommandDocument document;
        FakeWindow window(document);
        if (c.saved) {
            ASSERT_TRUE(document.readFromFile(path, CommandDocument::TypeName).isNull());
        }
        document.scriptRunAnalysisSaving(c.arguments);
        EXPECT_EQ(document.runStatus(), c.status) << c.name;
        if (c.pick.isNull()) {
            // A refused start must not reach the window at all.
            EXPECT_TRUE(window.interpreted.isEmpty()) << c.name;
            continue;
        }
        // Option 3 is a run with analysis; a plain interpretation passes 4, as seen further down.
        EXPECT_EQ(window.interpreted, QList<int>{3}) << c.name;
        EXPECT_EQ(window.resultsClosed, 1) << c.name;
        EXPECT_EQ(window.scriptPick, folder + u'/' + c.pick) << c.name;
        EXPECT_EQ(window.bgFlag, c.bgFlag) << c.name;
    }

    // The other two scripted starts: a run with no output path, and an interpretation that
    // leaves the results document alone.
    CommandDocument document;
    FakeWindow window(document);
    document.scriptInterpret();
    EXPECT_EQ(document.runStatus(), CommandDocument::StatusNotSaved);
    ASSERT_TRUE(document.readFromFile(path, CommandDocument::TypeName).isNull());
    // Without an output path the pick is set to null, replacing the "unset" start value. The old
    // results are closed for this run, and the interpretation that follows leaves the count at 1.
    document.scriptRunAnalysis();
    document.scriptInterpret();
    EXPECT_EQ(window.interpreted, (QList<int>{3, 4}));
    EXPECT_EQ(window.resultsClosed, 1);
    EXPECT_TRUE(window.scriptPick.isNull());
    EXPECT_EQ(document.runStatus(), CommandDocument::StatusInterpreting);

    document.scriptExportXML({{u"filename"_s, u":out:input.xml"_s}});
    // Colons act as folder separators: the leading one is dropped and the other becomes a slash.
    EXPECT_EQ(window.exportedTo, u"out/input.xml"_s);
}
