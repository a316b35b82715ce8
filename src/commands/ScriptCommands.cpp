// Script mode: the Script command that switches a run into it, the script-mode forms of the
// statements, the script commands, the "@" words of script objects and the lookups of named
// objects. The object commands are in ObjectCommands.cpp.
#include "commands/RunServer.h"

#include "commands/InterpretController.h"
#include "commands/ScriptApplication.h"
#include "language/CommandDocument.h"
#include "language/ISDictType.h"
#include "language/ISListType.h"
#include "language/LocalizedMessage.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/MainThread.h"

#include <QFileInfo>

#include <chrono>
#include <limits>
#include <thread>

namespace {

// The pause between two looks at a state that the main thread changes. It also sets the limit of
// Open, since 50 polls of 200 ms make the 10 seconds named in that command's error text, so the
// step, the poll count and the message must change together.
constexpr auto pollStep = std::chrono::milliseconds(200);
/// Open waits 10 s for the document it asked for.
constexpr int openPolls = 50;

} // namespace

// Switches the run to style 2, in which evaluateAtString hands "@" words to
// scriptEvaluateAtString. All the checks come before the first write to the run state, so a
// refused command leaves the style and the settings as they were.
void RunServer::doScript(QStringList &command)
{
    int option = 0;
    QString path;
    onController([&](InterpretController &window) {
        option = window.postInterpretOption();
        // The document belongs to the main thread; its path is read there.
        if (Document *document = m_scriptCommands.data())
            path = document->filePath();
    });
    if (option != 0) {
        outputError(LocalizedMessage("'Script' document must be run using the interpret command."), &command);
        return;
    }
    // initRunSettings starts a run with style 0, so any other value means that a command has
    // already chosen a style. A second Script command fails here too, because the first one left
    // 2.
    if (m_runStyle.load() != 0) {
        outputError(LocalizedMessage("'Script' command must be first command in a script."), &command);
        return;
    }
    // The path is also empty when the document has gone, since the lambda above then never fills
    // it.
    if (path.isEmpty()) {
        outputError(LocalizedMessage("Script documents must be saved before interpretaion."), &command);
        return;
    }
    // Keeps the last slash, because scriptPath puts a relative path directly behind this text:
    // "/jobs/a/run.cmd" gives "/jobs/a/". A path without a slash gives an empty root (-1 + 1 = 0
    // characters).
    m_run.scriptRoot = path.left(path.lastIndexOf(u'/') + 1);
    m_run.cmdFormat = QStringLiteral("script%c%@:");
    m_runStyle.store(2);
}

// IfDef and IfNDef of script mode always ask the script's objects too.
void RunServer::scriptIfdef(QStringList &command)
{
    ifDefined(command, true, true, "End of conditional block not found.");
}

// Shares ifDefined with scriptIfdef and differs only in the first flag, which turns the test
// round.
void RunServer::scriptIfndef(QStringList &command)
{
    ifDefined(command, false, true, "End of conditional block not found.");
}

// The other statements work in script mode as they do in an analysis.
void RunServer::scriptIf(QStringList &command) { doIf(command); }
void RunServer::scriptIfstr(QStringList &command) { doIfstr(command); }
void RunServer::scriptIfnum(QStringList &command) { doIfnum(command); }
void RunServer::scriptRepeat(QStringList &command) { doRepeat(command); }
void RunServer::scriptEndrepeat(QStringList &command) { doEndrepeat(command); }
void RunServer::scriptContinue(QStringList &command) { doContinue(command); }
void RunServer::scriptGosub(QStringList &command) { doGosub(command); }
void RunServer::scriptStop(QStringList &command) { doStop(command); }
void RunServer::scriptWrite(QStringList &command) { doWrite(command); }
void RunServer::scriptWriteline(QStringList &command) { doWriteline(command); }
void RunServer::scriptClear(QStringList &command) { doClear(command); }
void RunServer::scriptDump(QStringList &command) { doDump(command); }
void RunServer::scriptLines(QStringList &command) { doLines(command); }
void RunServer::scriptWords(QStringList &command) { doWords(command); }

// ---- named objects

bool RunServer::validObjectName(QStringView name)
{
    // ASCII letters only; QChar's own letter test would also let accented and non-Latin letters
    // through.
    auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (name.isEmpty() || !letter(name[0]))
        return false;
    // A dot must stay forbidden in names, because findExistingObject and the "@" words cut a
    // reference at its dots. "a_1" passes; "1a", "_a" and "a.b" do not.
    for (QChar c : name.mid(1)) {
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    }
    return true;
}

// Reads a word made of digits alone as a 0-based index: "12" gives 12, while "", "-1" and "1 "
// give nothing. A result is therefore never negative, and callers need to test only the upper
// bound.
std::optional<qsizetype> RunServer::decodeIndex(const QString &word)
{
    if (word.isEmpty())
        return std::nullopt;
    qsizetype index = 0;
    for (QChar c : word) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Stops at the largest value instead of overflowing. Up to this limit index * 10 + 9 still
        // fits; once the maximum is reached, every further digit keeps it there, so an overlong
        // number fails the callers' comparison with the list's count.
        if (index > (std::numeric_limits<qsizetype>::max() - 9) / 10)
            index = std::numeric_limits<qsizetype>::max();
        else
            index = index * 10 + (c.unicode() - u'0');
    }
    return index;
}

// Looks for the whole reference as a stored name first and only then reads it as "list.index". The
// answer is an absent value when neither works, and no error is reported here, so the caller
// decides what a miss means.
ScriptValue RunServer::findExistingObject(const QString &reference) const
{
    ScriptValue found = scriptObjectForKey(reference);
    if (!found.isAbsent())
        return found;
    const qsizetype dot = reference.indexOf(u'.');
    if (dot < 0)
        return ScriptValue();
    // Cuts at the first dot: "parts.2" becomes "parts" and "2". Any later dot stays in the index
    // word, which then is no number.
    const QString listName = reference.left(dot);
    ScriptValue listValue = scriptObjectForKey(listName);
    if (listValue.isAbsent()) {
        // A variable names the list by its value; an undefined one stands for itself.
        const QString *named = m_variables.find(listName);
        listValue = scriptObjectForKey(named ? *named : listName);
    }
    const ISListType *list = listValue.list();
    if (!list)
        return ScriptValue();
    const QString indexWord = reference.mid(dot + 1);
    std::optional<qsizetype> index = decodeIndex(indexWord);
    // Digits win over a variable. Otherwise the variable's value must itself be digits: with i set
    // to 2, "parts.i" is the third element.
    if (!index) {
        if (const QString *value = m_variables.find(indexWord))
            index = decodeIndex(*value);
    }
    if (!index || *index >= list->count())
        return ScriptValue();
    const ScriptValue &element = list->objectAtIndex(*index);
    // A text or number in the list is not an object, so a reference to one counts as not found.
    return element.isObject() ? element : ScriptValue();
}

// An existing object of the same name is replaced. The name is not checked here; readObjectName
// and storeMissing do that before they call.
void RunServer::storeObject(const QString &name, const ScriptValue &value)
{
    m_run.scriptObjects.insert(name, value);
}

// An invalid name and a name that getVariable cannot resolve both end as a null key and give the
// caller's message. The variable table is touched only after both tests, so a false result means
// nothing was stored.
bool RunServer::storeVariable(const QString &name, const QString &text, const char *message, QStringList &command)
{
    const QString key = Expression::validVarname(name) ? Expression::getVariable(name, m_variables) : QString();
    if (key.isNull()) {
        outputError(LocalizedMessage(message), &command);
        return false;
    }
    m_variables.setValue(key, text);
    return true;
}

// Records that a lookup had no result in the form that suits the name: a variable is removed, an
// object name receives the none object. The variable test comes first, so a name valid as both is
// treated as a variable. A variable that cannot be resolved needs no removal and still counts as
// success.
bool RunServer::storeMissing(const QString &name, const char *message, QStringList &command)
{
    if (Expression::validVarname(name)) {
        const QString key = Expression::getVariable(name, m_variables);
        if (!key.isNull())
            m_variables.remove(key);
        return true;
    }
    if (validObjectName(name)) {
        storeObject(name, getNoneType());
        return true;
    }
    outputError(LocalizedMessage(message), &command);
    return false;
}

// Properties are read on the main thread: documents and the application live there and may
// close at any time, and a script's own values are safe there while the worker waits.
QString RunServer::objectAttribute(const ScriptValue &value, const QStringList &atoms, qsizetype index)
{
    // Stays null when the value holds no object. Callers read null as "no such property", which
    // keeps it apart from a property whose text is empty.
    QString text;
    onMain([&] {
        if (ScriptObject *object = value.object())
            text = object->wqis_getAttribute(atoms, index, *this);
    });
    return text;
}

// The counterpart of objectAttribute for properties that are values themselves; the result stays
// absent when there is no object to ask.
ScriptValue RunServer::objectObjectAttribute(const ScriptValue &value, const QString &name)
{
    ScriptValue property;
    onMain([&] {
        if (ScriptObject *object = value.object())
            property = object->wqis_getObjectAttribute(name, *this);
    });
    return property;
}

// Names a value's class for scripts and error texts. The plain values and lists are settled first,
// because only the remaining objects are asked for their "class" property, which costs a wait for
// the main thread.
QString RunServer::classNameOf(const ScriptValue &value)
{
    if (!value.isObject())
        return QStringLiteral("string-number");
    // A list answers no "@" words of its own; they are the back end's.
    if (value.list())
        return QStringLiteral("list");
    static const QStringList classAtom{QStringLiteral("class")};
    const QString name = objectAttribute(value, classAtom, 0);
    return name.isNull() ? QStringLiteral("object") : name;
}

// Returns only when the work has finished on the main thread. The lambdas passed in depend on
// this: they write to the caller's local variables by reference.
void RunServer::onMain(const std::function<void()> &work)
{
    MainThread::performAndWait(work);
}

// A null result has already been reported, so a command that gets one just returns. openForFile,
// saveForFile and openDocumentFile take the shared pointer directly and report nothing about it.
ScriptApplication *RunServer::scriptApplication(QStringList &command)
{
    ScriptApplication *application = ScriptApplication::shared();
    if (!application)
        outputError(LocalizedMessage("Control scripts need the application's documents and panels."), &command);
    return application;
}

// Builds a separate map of names and texts, so variables set later in the run do not show up in
// it.
QMap<QString, QString> RunServer::scriptVariableMap() const
{
    QMap<QString, QString> variables;
    for (const auto &entry : m_variables)
        variables.insert(entry.first, entry.second.text());
    return variables;
}

CommandDocument *RunServer::commandsDocumentOf(const ScriptValue &target)
{
    return target.objectAs<CommandDocument>();
}

// False means the document finished or closed; true means the run left RunRunning while the
// document was still busy. The sleep comes before the first look, so the wait takes at least one
// step, and a run that is no longer running at entry gets true without the document being asked.
bool RunServer::waitWhileProcessing(const QPointer<CommandDocument> &document)
{
    bool processing = true;
    while (m_control.load() == RunRunning) {
        std::this_thread::sleep_for(pollStep);
        // The guarded pointer is read on the main thread, where documents live. A closed document
        // leaves it null, which counts as not processing and ends the loop.
        onMain([&] { processing = document && document->processing(); });
        if (!processing)
            return false;
    }
    return processing;
}

// ---- paths and panels

QString RunServer::scriptPath(const QString &path, bool folder, const QStringList *args)
{
    // Every failure returns a null text after reporting its error, so callers test isNull and add
    // no message. A path that does not exist passes, because an export names a file that is yet to
    // be written; Open tests existence itself.
    if (path.isEmpty()) {
        outputError(LocalizedMessage("Empty path name in open command."), args);
        return QString();
    }
    QString full;
    if (path.startsWith(u'/')) {
        if (path.size() == 1) {
            outputError(LocalizedMessage("Incomplete full path name in open command."), args);
            return QString();
        }
        full = path;
    } else {
        // The root ends in a slash: "out/a.txt" in a script from "/jobs/" becomes
        // "/jobs/out/a.txt".
        full = m_run.scriptRoot + path;
    }
    const QFileInfo info(full);
    if (info.exists()) {
        if (folder && !info.isDir()) {
            outputError(LocalizedMessage("A specified folder name exists but is not a folder."), args);
            return QString();
        }
        if (!folder && info.isDir()) {
            outputError(LocalizedMessage("A specified file name exists but is a folder."), args);
            return QString();
        }
    }
    return full;
}

// The options serve as both question and answer: the chosen path goes back into them as
// "filename". It is empty when the panel was cancelled and also when no application is installed,
// so callers cannot tell the two apart.
void RunServer::openForFile(QVariantMap &options)
{
    ScriptApplication *application = ScriptApplication::shared();
    QString chosen = QStringLiteral("");
    if (application)
        onMain([&] { chosen = application->userOpenFile(options, false); });
    options.insert(QStringLiteral("filename"), chosen);
}

void RunServer::saveForFile(QVariantMap &options)
{
    ScriptApplication *application = ScriptApplication::shared();
    QString chosen = QStringLiteral("");
    if (application)
        onMain([&] { chosen = application->userSaveFile(options); });
    options.insert(QStringLiteral("filename"), chosen);
}

// ---- the script commands

void RunServer::scriptCreatedictionary(QStringList &command)
{
    QString name;
    if (!readObjectName(&name, "First parameter in CreateDictionary must be a valid object variable name", command))
        return;
    storeObject(name, ScriptValue(ISDictType::initDict()));
}

void RunServer::scriptCreatelist(QStringList &command)
{
    QString name;
    if (!readObjectName(&name, "First parameter in CreateList must be a valid object variable name", command))
        return;
    // The list is filled before it is stored, so an item with the same name as the new list still
    // finds the older object and puts that in.
    auto list = ISListType::initWithList();
    QString item;
    while (m_read.more() && m_read.string(&item)) {
        // An item that names a stored object enters as the object, anything else as text: with
        // only d1 stored, the items "d1 5" give an object and the text "5".
        const ScriptValue object = scriptObjectForKey(item);
        list->wqis_addObject(object.isAbsent() ? ScriptValue(item) : object);
    }
    storeObject(name, ScriptValue(list));
}

void RunServer::scriptGetobject(QStringList &command)
{
    QString name;
    QString reference;
    if (!readObjectName(&name, "First parameter in GetObject command must be a valid object variable name", command))
        return;
    if (!m_read.string(&reference))
        return;
    const ScriptValue found = findExistingObject(reference);
    // A miss stores the none object, so the name exists afterwards and no longer refers to what it
    // held before.
    storeObject(name, found.isAbsent() ? getNoneType() : found);
}

// Chooses the file in one of three ways: by a panel without an argument, by the words "_commands_"
// and "_results_" from the open documents, or by a path. An open document found by word or path is
// only brought to the front; otherwise openDocumentFile opens the file, waits and stores the name
// itself.
void RunServer::scriptOpen(QStringList &command)
{
    QString name;
    if (!readObjectName(&name, "The first argument in an 'open' command must be a valid object name.", command))
        return;
    ScriptApplication *application = scriptApplication(command);
    if (!application)
        return;

    if (!m_read.more()) {
        QVariantMap options{{QStringLiteral("start"), m_run.scriptRoot},
                            {QStringLiteral("extensions"), QStringList{QStringLiteral("kvcmd"), QStringLiteral("mpm"),
                                                                       QStringLiteral("fea")}}};
        openForFile(options);
        const QString path = options.value(QStringLiteral("filename")).toString();
        // Cancelling takes the run out of RunRunning without an error message, unlike a path that
        // cannot be used.
        if (path.isEmpty()) {
            m_control.store(RunIdle);
            return;
        }
        openDocumentFile(name, path);
        return;
    }

    QString argument;
    m_read.string(&argument);
    // The lower-case copy serves only to recognize the two words; a path is taken from the
    // unchanged argument.
    const QString special = argument.toLower();
    ScriptValue found;
    if (special == QLatin1StringView("_commands_")) {
        // Filling m_returnValue and picking from it happen in one main-thread call, so no document
        // can close in between. The running script is itself an open commands document and is
        // passed over, or it could open itself. The list remains in m_returnValue afterwards.
        onMain([&] {
            application->readOrderedCommandDocuments(*this);
            const ISListType *list = m_returnValue.list();
            const ScriptObject *self = qobject_cast<CommandDocument *>(m_scriptCommands.data());
            for (qsizetype i = 0; list && i < list->count() && found.isAbsent(); ++i) {
                if (list->objectAtIndex(i).object() != self)
                    found = list->objectAtIndex(i);
            }
        });
        if (found.isAbsent()) {
            outputError(LocalizedMessage("No commands document available to be opened."), &command);
            return;
        }
    } else if (special == QLatin1StringView("_results_")) {
        onMain([&] {
            application->readOrderedResultsDocuments(*this);
            const ISListType *list = m_returnValue.list();
            if (list && list->count() > 0)
                found = list->objectAtIndex(0);
        });
        if (found.isAbsent()) {
            outputError(LocalizedMessage("No results document available to be opened."), &command);
            return;
        }
    } else {
        const QString path = scriptPath(argument, false, &command);
        if (path.isNull())
            return;
        onMain([&] { found = application->valueOfDocument(DocumentController::shared().documentForFile(path)); });
        // The disk is looked at only when the document is not open, so an open document is found
        // even if its file has since been moved.
        if (found.isAbsent()) {
            if (!QFileInfo::exists(path)) {
                outputError(LocalizedMessage("The requested file does not exist."), &command);
                return;
            }
            openDocumentFile(name, path);
            return;
        }
    }
    onMain([&] { application->displayDocument(dynamic_cast<Document *>(found.object())); });
    storeObject(name, found);
}

// Asks for the file and then watches recentlyOpened for a change, because openFile returns before
// the document is ready. The name is stored only once a document has appeared; after a timeout it
// keeps its former value.
void RunServer::openDocumentFile(const QString &name, const QString &path)
{
    ScriptApplication *application = ScriptApplication::shared();
    DocumentController &documents = DocumentController::shared();
    // Must be noted before the request, or a document that opens at once would look like the old
    // one and the wait would run out.
    Document *before = documents.recentlyOpened();
    onMain([&] { application->openFile(path); });
    for (int poll = 0; poll < openPolls; ++poll) {
        std::this_thread::sleep_for(pollStep);
        if (documents.recentlyOpened() == before)
            continue;
        ScriptValue opened;
        // Read again on the main thread: the document may have closed since.
        onMain([&] { opened = application->valueOfDocument(documents.recentlyOpened()); });
        storeObject(name, opened.isAbsent() ? getNoneType() : opened);
        return;
    }
    outputError(LocalizedMessage("Requested file did not open within 10 seconds."), &m_origCmd);
}

// Arguments come in a fixed order: the variable, then title, prompt and initial text, then up to
// three buttons. The answer goes both into m_returnValue as a list and into the variable's
// numbered entries.
void RunServer::scriptUserinput(QStringList &command)
{
    QString name;
    if (!m_read.string(&name))
        return;
    // Tested before the dialog appears, so nobody is asked for an answer that has nowhere to go.
    if (!Expression::validVarname(name) || Expression::getVariable(name, m_variables).isNull()) {
        outputError(LocalizedMessage("First parameter in UserInput command must be a variable name."), &command);
        return;
    }
    QString texts[3] = {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    for (QString &text : texts) {
        if (m_read.more())
            m_read.string(&text);
    }
    QStringList buttons;
    QString button;
    // Stops at three buttons and leaves further arguments unread.
    while (buttons.size() < 3 && m_read.more() && m_read.string(&button))
        buttons << button;
    ScriptApplication *application = scriptApplication(command);
    if (!application)
        return;
    QVariantMap options{{QStringLiteral("title"), texts[0]},
                        {QStringLiteral("prompt"), texts[1]},
                        {QStringLiteral("initialText"), texts[2]}};
    if (!buttons.isEmpty())
        options.insert(QStringLiteral("buttons"), buttons);
    QVariantList answer;
    onMain([&] {
        answer = application->doUserInputCommand(options);
        auto list = ISListType::initWithList();
        for (const QVariant &item : answer)
            list->wqis_addObject(item.toString());
        m_returnValue = ScriptValue(list);
    });
    // Stores the answer like an array whose entry 0 is its length: for the key k, "k[0]" is "2",
    // "k[1]" the clicked button's title and "k[2]" the field's text. An answer with fewer items
    // gives empty texts, because value() accepts an index past the end.
    const QString key = Expression::getVariable(name, m_variables);
    m_variables.setValue(key + QStringLiteral("[0]"), QStringLiteral("2"));
    m_variables.setValue(key + QStringLiteral("[1]"), answer.value(0).toString());
    m_variables.setValue(key + QStringLiteral("[2]"), answer.value(1).toString());
}

void RunServer::scriptExport(QStringList &command)
{
    const QString path = exportPath(m_run.scriptRoot, QStringLiteral("txt"), "Save script output to a text file", command);
    if (path.isNull())
        return;
    QPointer<CommandDocument> script;
    onMain([&] { script = qobject_cast<CommandDocument *>(m_scriptCommands.data()); });
    writeOutputOf(script, path, command, true);
}

// An argument takes precedence over the panel. A null result has two causes, a path that
// scriptPath refused with an error or a cancelled panel that set the run to RunIdle; in both the
// caller only has to return.
QString RunServer::exportPath(const QString &start, const QString &extension, const char *title, QStringList &command)
{
    if (m_read.more()) {
        QString argument;
        m_read.string(&argument);
        return scriptPath(argument, false, &command);
    }
    QVariantMap options{{QStringLiteral("start"), start},
                        {QStringLiteral("extensions"), QStringList{extension}},
                        {QStringLiteral("title"), LocalizedMessage(title)}};
    saveForFile(options);
    const QString path = options.value(QStringLiteral("filename")).toString();
    if (!path.isEmpty())
        return path;
    m_control.store(RunIdle);
    return QString();
}

// Tries the document's own window first. Only the running script may fall back on m_controller, so
// another document without a window gives an error rather than this run's output.
void RunServer::writeOutputOf(const QPointer<CommandDocument> &document, const QString &path, QStringList &command,
                              bool ownScript)
{
    QString message;
    onMain([&] {
        if (document && document->mainController())
            message = document->mainController()->writeXMLCommands(path);
        else if (ownScript && m_controller)
            message = m_controller->writeOutput(path);
        else
            message = LocalizedMessage("The commands document has no window.");
    });
    // A file that was not written must not pass for one that was.
    if (!message.isNull())
        outputError(message, &command);
}

// On an invalid name the caller's message is reported; a failed read returns false with no message
// added here. In both cases the command should end without storing anything.
bool RunServer::readObjectName(QString *name, const char *message, QStringList &command)
{
    if (!m_read.string(name))
        return false;
    if (validObjectName(*name))
        return true;
    outputError(LocalizedMessage(message), &command);
    return false;
}

// ---- "@" words

QString RunServer::scriptEvaluateAtString(const QString &word)
{
    // Returned after each error in place of a value. An example of the path through this method:
    // "@parts.1.name" splits into "@parts", "1" and "name"; the list parts gives its second
    // element, and that object is asked for the atom at index 2.
    const QString failed = QStringLiteral("Expression error");
    const QStringList atoms = word.trimmed().split(u'.');
    if (atoms.size() < 2) {
        outputError(LocalizedMessage("An incomplete @ expression."), nullptr);
        return failed;
    }
    QString name = atoms[0];
    if (name.size() > 1 && name.startsWith(u'@'))
        name.remove(0, 1);
    // The two prefixes differ: "^v" looks up the variable v without its sign, while "#v" is looked
    // up with the sign as part of the name. An undefined variable leaves the name as written.
    if (name.size() > 1 && name.startsWith(u'^')) {
        if (const QString *value = m_variables.find(QStringView(name).mid(1)))
            name = *value;
    } else if (name.startsWith(u'#')) {
        if (const QString *value = m_variables.find(name))
            name = *value;
    }
    const auto stored = m_run.scriptObjects.constFind(name);
    if (stored == m_run.scriptObjects.constEnd()) {
        outputError(LocalizedMessage("Script object in @ expression invalid."), nullptr);
        return failed;
    }
    ScriptValue object = stored.value();
    // The position of the atom where the object's own property begins: 1 in "obj.name", 2 in
    // "list.0.name".
    qsizetype property = 1;
    if (const ISListType *list = object.list()) {
        // grabAtom replaces a "#" variable by its value, so "@parts.#i.name" works in a loop. A
        // variable without the sign is not looked up here, although findExistingObject would
        // accept it as an index.
        const QString locator = grabAtom(atoms, 1);
        if (locator == QLatin1StringView("count") || locator == QLatin1StringView("length"))
            return QString::number(list->count());
        if (locator == QLatin1StringView("class"))
            return QStringLiteral("list");
        const std::optional<qsizetype> index = decodeIndex(locator);
        if (!index) {
            outputError(LocalizedMessage("list objects must be followed by a valid locator or by list property."), nullptr);
            return failed;
        }
        if (*index >= list->count()) {
            outputError(LocalizedMessage("list index is out of bounds."), nullptr);
            return failed;
        }
        const ScriptValue element = list->objectAtIndex(*index);
        // A plain element knows only "class"; any other word after the index is ignored and the
        // element's text is returned.
        if (!element.isObject()) {
            if (grabAtom(atoms, 2) == QLatin1StringView("class"))
                return QStringLiteral("string-number");
            return element.textForm();
        }
        if (atoms.size() < 3) {
            outputError(LocalizedMessage("object expression is lacking a property"), nullptr);
            return failed;
        }
        object = element;
        property = 2;
    }
    const QString value = objectAttribute(object, atoms, property);
    if (!value.isNull())
        return value;
    // The property lookup receives this server and may have stopped the run with an error of its
    // own; a second message would then hide the more exact one.
    if (m_control.load() != RunStoppedByError)
        outputError(LocalizedMessage("class %@ does not have requested property", {classNameOf(object)}), nullptr);
    return failed;
}
