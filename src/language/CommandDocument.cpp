/*
 * Holds the text of one commands file, turns its bytes into text and back, and lets scripts start
 * interpretations and follow them. The window sits behind m_controller, which may be null, so
 * methods test it or rely on a caller that did. While a window is open its editor has the current
 * text, and saving first pulls that into m_commands. A scripted start passes its checks, stores a
 * status and hands the work to the controller; scripts then poll runStatus or processing. Failures
 * on that path are left in the status, not returned.
 */
#include "language/CommandDocument.h"

#include "language/LocalizedMessage.h"
#include "language/RunServerInterface.h"
#include "language/StringHelpers.h"
#include "language/VariableTable.h"
#include "platform/Alerts.h"
#include "platform/DocumentController.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

// Failed decodings are diagnostics for whoever looks for them, not batch output.
Q_LOGGING_CATEGORY(lcCommandsFile, "corvanta.commandsfile", QtWarningMsg)

const QString CommandDocument::TypeName = QStringLiteral("VKSCommandsDocument");
const QString CommandDocument::FileExtension = QStringLiteral("kvcmd");
const QString CommandDocument::StatusNoResults = QStringLiteral("results file not found");
const QString CommandDocument::StatusInterpreting = QStringLiteral("interpreting");
const QString CommandDocument::StatusAnalyzing = QStringLiteral("analyzing");
const QString CommandDocument::StatusStopped = QStringLiteral("interpretation stopped or had an error");
const QString CommandDocument::StatusNotSaved = QStringLiteral("command file not saved");
const QString CommandDocument::StatusNoOutputPath = QStringLiteral("no output path provided");
const QString CommandDocument::StatusNoOutputFolder = QStringLiteral("parent folder for output path does not exist");
const QString CommandDocument::StatusInterpreted = QStringLiteral("done");

namespace {

struct Attempt
{
    CommandDocument::Encoding encoding;
    const char *decoderName;
    const char *failure;
};

// The order matters: Latin 1 takes every byte, so the two after it only serve should it ever
// refuse a file.
constexpr Attempt kAttempts[] = {
    {CommandDocument::Encoding::UTF8, "UTF-8", "NSUTF8StringEncoding failed"},
    {CommandDocument::Encoding::Windows1252, "windows-1252", "NSWindowsCP1252StringEncoding failed"},
    {CommandDocument::Encoding::Latin1, "ISO-8859-1", "NSISOLatin1StringEncoding failed"},
    {CommandDocument::Encoding::Latin2, "ISO-8859-2", "NSISOLatin2StringEncoding failed"},
    {CommandDocument::Encoding::Windows1250, "windows-1250", "NSWindowsCP1250StringEncoding failed"},
};

// The five bytes Windows-1252 leaves undefined; a file holding one is not in that encoding,
// whatever a lenient decoder would make of it.
bool hasUndefinedCP1252Byte(const QByteArray &data)
{
    for (const char c : data) {
        // Where char is signed, 0x81 would arrive as a negative number and match none of the
        // values below without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            return true;
    }
    return false;
}

// A null text means refused, and an empty one means success with nothing to read; decodeCommands
// depends on that difference.
QString tryDecode(const QByteArray &data, const Attempt &attempt)
{
    if (attempt.encoding == CommandDocument::Encoding::Windows1252 && hasUndefinedCP1252Byte(data))
        return {};
    // Stateless makes a multi-byte sequence cut off at the end of the data an error instead of a
    // remainder kept for a later call.
    QStringDecoder decoder(attempt.decoderName, QStringDecoder::Flag::Stateless);
    // Which decoders Qt offers depends on how it was built; a missing one counts as a refusal and
    // the next encoding gets its turn.
    if (!decoder.isValid())
        return {};
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return {};
    // An empty file is an empty text, not a failure.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

CommandDocument::CommandDocument(QObject *parent)
    : Document(parent)
    , m_commands(QStringLiteral(""))
    , m_runStatus(StatusNoResults)
{
    setFileType(TypeName);
}

CommandDocument::~CommandDocument()
{
    // Normally done by close(); a document deleted without closing must not leave its
    // interpretation running into a window that is going.
    if (m_controller)
        m_controller->killThread();
}

void CommandDocument::close()
{
    if (m_controller)
        m_controller->killThread();
    Document::close();
}

QString CommandDocument::decodeCommands(const QByteArray &data, Encoding *used)
{
    // The first encoding to accept the bytes wins. For the four bytes 63 61 66 E9, UTF-8 refuses
    // because E9 opens a sequence that never continues, and Windows-1252 then reads them as café.
    for (const Attempt &attempt : kAttempts) {
        QString text = tryDecode(data, attempt);
        if (!text.isNull()) {
            if (used)
                *used = attempt.encoding;
            return text;
        }
        qCInfo(lcCommandsFile, "%s", attempt.failure);
    }
    return {};
}

bool CommandDocument::readFromData(const QByteArray &data, const QString &, QString *error)
{
    QString text = decodeCommands(data);
    // Tests for null, not empty, so that a file of zero bytes opens as an empty document. On
    // failure m_commands keeps its earlier text.
    if (text.isNull()) {
        *error = LocalizedMessage("The commands file is not in a known text encoding.");
        return false;
    }
    m_commands = std::move(text);
    return true;
}

// Whatever encoding the file was read in, it is written as UTF-8: an é that came from the single
// byte E9 goes out as C3 A9.
QByteArray CommandDocument::encodeCommands(const QString &text)
{
    // Reading drops one byte order mark, so a text that starts with that character keeps it
    // only behind a mark of its own.
    if (text.startsWith(QChar(0xFEFF)))
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    return text.toUtf8();
}

QByteArray CommandDocument::dataOfType(const QString &, QString *) const
{
    // The editor's text is the truth while the window is open; the document's copy follows it.
    if (m_controller)
        m_controller->storeData();
    // With a window open, m_commands is current only after storeData, so the encoding has to come
    // last. The method can be const because the change goes through the controller pointer.
    return encodeCommands(m_commands);
}

void CommandDocument::replaceCommands(const QString &text)
{
    // Both copies have to change: with a window open, text put only into m_commands would be
    // overwritten by the editor's text at the next save.
    m_commands = text;
    if (m_controller)
        m_controller->showCommands(m_commands);
}

QString CommandDocument::runStatus() const
{
    if (m_runStatus != StatusAnalyzing)
        return m_runStatus;
    // A null status, whether from a missing window or a missing results document, becomes "error",
    // which processing does not count as busy; a polling script therefore stops waiting.
    const QString status = m_controller ? m_controller->resultsAnalysisStatus() : QString();
    return status.isNull() ? QStringLiteral("error") : status;
}

bool CommandDocument::processing() const
{
    const QString status = runStatus();
    return status == StatusAnalyzing || status == StatusInterpreting;
}

void CommandDocument::displayWindow()
{
    if (m_controller)
        m_controller->displayWindow();
}

void CommandDocument::scriptSetVariable(const QVariantMap &arguments)
{
    // The # is added here, so a script passes the bare name: varName x with varValue 2.5 is stored
    // as #x with the text 2.5. Setting the same name again replaces the value.
    const QString key = QLatin1Char('#') + arguments.value(QStringLiteral("varName")).toString();
    const QVariant value = arguments.value(QStringLiteral("varValue"));
    QString text;
    switch (value.typeId()) {
    case QMetaType::QString:
        text = value.toString();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Eight significant digits: a third becomes 0.33333333, and 1234567890.0 becomes
        // 1.2345679e+09.
        text = QString::asprintf("%.8g", value.toDouble());
        break;
    default:
        // Integers, booleans and anything else: their own description.
        text = value.toString();
        break;
    }
    m_scriptVariables.insert(key, text);
}

QString CommandDocument::backEndValue(const QString &key) const
{
    // Three misses give the same empty text: no window, no interpretation yet, and an unknown
    // name. The key must already carry its #.
    const VariableTable *variables = m_controller ? m_controller->backEndVariables() : nullptr;
    const QString *value = variables ? variables->find(key) : nullptr;
    return value ? *value : QStringLiteral("");
}

QString CommandDocument::scriptGetVariable(const QVariantMap &arguments) const
{
    // Looks in the last interpretation's variables and not in m_scriptVariables, so a value just
    // given to scriptSetVariable does not come back from here by that alone.
    return backEndValue(QLatin1Char('#') + arguments.value(QStringLiteral("varName")).toString());
}

void CommandDocument::scriptCloseDocNoSave()
{
    DocumentController::shared().closeDocument(this);
}

QString CommandDocument::wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender)
{
    const QString name = sender.grabAtom(atoms, index);
    if (name == QLatin1String("get")) {
        if (index + 1 >= atoms.size()) {
            sender.outputError(LocalizedMessage("get property missing variable name."),
                               nullptr);
            return {};
        }
        // The key is used as written: "#x" names the variable x, not x's value.
        return backEndValue(atoms.at(index + 1));
    }
    // An unsaved document answers name, path and folder with a non-null text, while an unknown
    // attribute gets a null one.
    const QString path = filePath();
    if (name == QLatin1String("name"))
        return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
    if (name == QLatin1String("path"))
        return path.isEmpty() ? QStringLiteral("") : path;
    if (name == QLatin1String("folder"))
        return path.isEmpty() ? QStringLiteral("") : QFileInfo(path).absolutePath();
    if (name == QLatin1String("class"))
        return QStringLiteral("CommandsDocument");
    return {};
}

CommandDocument *CommandDocument::openCommandsFile(const QString &path)
{
    DocumentController &documents = DocumentController::shared();
    if (Document *open = documents.documentForFile(path)) {
        // Replacing the open copy drops its edits; that is the user's call, not ours.
        if (open->isDocumentEdited()) {
            AlertRequest question;
            question.message = LocalizedMessage("The commands file “%@” is open with unsaved changes.",
                                                {open->displayName()});
            question.informativeText = LocalizedMessage("Replacing it with the file on disk loses those changes.");
            question.buttons = {LocalizedMessage("Replace"), LocalizedMessage("Cancel")};
            question.style = AlertStyle::Warning;
            if (Alerts::runModal(question) != AlertFirstButtonReturn)
                return nullptr;
        }
        documents.closeDocument(open);
    }
    QString error;
    // The cast gives null both for a failed opening and for a document of another class, so both
    // end in the alert.
    auto *document = qobject_cast<CommandDocument *>(documents.openDocument(path, true, &error, TypeName));
    if (!document) {
        AlertRequest alert;
        alert.message = LocalizedMessage("The commands file could not be opened.");
        alert.informativeText = error;
        alert.buttons = {LocalizedMessage("OK")};
        alert.style = AlertStyle::Critical;
        Alerts::runModal(alert);
        return nullptr;
    }
    documents.setRecentlyOpened(document);
    return document;
}

QString CommandDocument::cmdTextStorage() const
{
    return m_controller ? m_controller->editorText() : m_commands;
}

void CommandDocument::setCmdTextStorage(const QString &text)
{
    if (m_controller)
        m_controller->setEditorText(text);
    else
        m_commands = text;
}

bool CommandDocument::readyForScriptedRun()
{
    // The file is tested first, so a document with neither file nor window reports that it is not
    // saved.
    if (filePath().isEmpty()) {
        m_runStatus = StatusNotSaved;
        return false;
    }
    if (!m_controller) {
        // Nothing can interpret without the window; a script waiting on the status must not
        // wait for ever.
        m_runStatus = StatusStopped;
        return false;
    }
    return true;
}

void CommandDocument::startScripted(int option, const QString &outputPath, int bgFlag)
{
    // Set before interpret is called, so that a status the interpretation stores itself is not
    // overwritten here.
    m_runStatus = StatusInterpreting;
    // Only a run with results replaces the last results document and takes an output path; option
    // 4 leaves both as they were.
    if (option == 3) {
        m_controller->closeResultsDocument();
        m_controller->setScriptPick(outputPath);
    }
    // Set on each start, since a value of 2 from an earlier background run would otherwise still
    // stand.
    m_controller->setBgFlag(bgFlag);
    m_controller->interpret(option);
}

void CommandDocument::objectRunCommand(const QString &outputPath)
{
    if (!m_controller) {
        m_runStatus = StatusStopped;
        return;
    }
    startScripted(3, outputPath, 0);
}

void CommandDocument::scriptRunAnalysis()
{
    if (readyForScriptedRun())
        startScripted(3, QString(), 0);
}

void CommandDocument::scriptRunAnalysisSaving(const QVariantMap &arguments)
{
    if (!readyForScriptedRun())
        return;
    QString output = arguments.value(QStringLiteral("outPath")).toString();
    if (output.isEmpty()) {
        m_runStatus = StatusNoOutputPath;
        return;
    }
    // For a commands file in /a/b, the path out/r.txt becomes /a/b/out/r.txt.
    if (!output.startsWith(u'/'))
        output = QFileInfo(filePath()).absolutePath() + u'/' + output;
    // The parent folder is tested, not the file, which need not exist yet: for /a/b/out/r.txt,
    // /a/b/out must be a directory.
    if (!QFileInfo(QFileInfo(output).absolutePath()).isDir()) {
        m_runStatus = StatusNoOutputFolder;
        return;
    }
    const bool background = arguments.value(QStringLiteral("background")).toBool();
    startScripted(3, output, background ? 2 : 0);
}

void CommandDocument::scriptInterpret()
{
    if (readyForScriptedRun())
        startScripted(4, QString(), 0);
}

QString CommandDocument::scriptExportXML(const QVariantMap &arguments)
{
    const QString path = zvq_macPathToUnix(arguments.value(QStringLiteral("filename")).toString());
    if (!m_controller)
        return LocalizedMessage("The commands document has no window.");
    // The answer goes straight back to the script; the run status is not touched.
    return m_controller->writeXMLCommands(path);
}
