// The object commands of control scripts: an object name, a "." and a command word act on that
// object: lists and dictionaries, commands documents (interpret, run, export) and results
// documents (crack closure, node lookup, plots).
#include "commands/RunServer.h"
#include "commands/ResultsPlotService.h"

#include "commands/ScriptApplication.h"
#include "language/CommandDocument.h"
#include "language/ISDictType.h"
#include "language/ISListType.h"
#include "language/LocalizedMessage.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

/// The line a results window ends a run with when the solver did not complete it.
const QLatin1StringView runStoppedLine("***** corvanta run stopped");

} // namespace

// Splits the text after the object name at its dots, resolves a leading list index if there is
// one, and calls the handler for the command word. The handlers read their own arguments through
// m_read and report their own errors.
void RunServer::doObjectCommand(const ScriptValue &target, const QString &rest, QStringList &command)
{
    // The table is built once, on first use. Its keys are lower case and the word is lowered
    // before lookup, so case does not matter in a script. An entry Addlist gives the key "addlist"
    // and the member doObjectAddlist, so a new command needs both a list entry and a member of the
    // matching name.
    static const QHash<QString, ObjectHandler> handlers = [] {
        QHash<QString, ObjectHandler> table;
#define RUNSERVER_OBJECT_ENTRY(name) table.insert(QStringLiteral(#name).toLower(), &RunServer::doObject##name);
        RUNSERVER_OBJECT_COMMANDS(RUNSERVER_OBJECT_ENTRY)
#undef RUNSERVER_OBJECT_ENTRY
        return table;
    }();

    if (rest.isEmpty()) {
        outputError(LocalizedMessage("Object command is empty"), &command);
        return;
    }
    const QStringList atoms = rest.trimmed().split(u'.');
    ScriptValue object = target;
    // Position of the command word: 0 normally, 1 when a list index precedes it. For "2.get" on a
    // list of three, the first atom is index 2, so the third element becomes the object and "get"
    // is looked up. An index of 3 would be out of bounds.
    qsizetype wordAt = 0;
    if (const ISListType *list = target.list()) {
        const QString first = grabAtom(atoms, 0);
        if (const std::optional<qsizetype> index = decodeIndex(first)) {
            if (*index >= list->count()) {
                outputError(LocalizedMessage("Command targeting a list has index that is out of bounds."), &command);
                return;
            }
            object = list->objectAtIndex(*index);
            // Without an index the word must be one that lists support. Testing this before the
            // table lookup gives a list its own message, even for a word that other objects
            // understand.
            wordAt = 1;
        } else if (!ISListType::supportsCommand(first)) {
            outputError(LocalizedMessage("Command targeting a list object must be followed by valid locator or list command"),
                        &command);
            return;
        }
    }
    const ObjectHandler handler = handlers.value(grabAtom(atoms, wordAt).toLower(), nullptr);
    if (!handler) {
        outputError(LocalizedMessage("Unrecognized object command"), &command);
        return;
    }
    (this->*handler)(object, command);
}

// ---- checks shared by the commands

void RunServer::doesNotRespond(const ScriptValue &target, const char *word, QStringList &command)
{
    outputError(LocalizedMessage("class %@ does not respond to %@", {classNameOf(target), QString::fromLatin1(word)}),
                &command);
}

// Returns null after reporting the error, so a caller only has to return. `word` serves the
// message alone.
ISListType *RunServer::listTarget(const ScriptValue &target, const char *word, QStringList &command)
{
    ISListType *list = target.list();
    if (!list)
        doesNotRespond(target, word, command);
    return list;
}

ISDictType *RunServer::dictTarget(const ScriptValue &target, const char *word, QStringList &command)
{
    ISDictType *dict = target.dict();
    if (!dict)
        doesNotRespond(target, word, command);
    return dict;
}

// The application is asked on the main thread, and the answer is read as soon as onMain returns,
// so this relies on onMain waiting for the lambda. A true result also means that an application
// was present, which the results commands count on when they fetch it again.
bool RunServer::targetIsResults(const ScriptValue &target)
{
    ScriptApplication *application = ScriptApplication::shared();
    bool results = false;
    if (application && target.isObject())
        onMain([&] { results = application->isResultsDocument(target.object()); });
    return results;
}

// ---- lists

void RunServer::doObjectAddlist(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "addlist", command);
    if (!list)
        return;
    QString reference;
    // Takes any number of list names. A name that is not a list is passed over without an error,
    // and the loop goes on with the next one.
    while (m_read.more() && m_read.string(&reference)) {
        // Copied first: a list may be added to itself.
        if (const ISListType *other = findExistingObject(reference).list()) {
            const ScriptList items = other->list();
            for (const ScriptValue &item : items)
                list->wqis_addObject(item);
        }
    }
}

void RunServer::doObjectAddobject(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "addobject", command);
    if (!list)
        return;
    QString reference;
    while (m_read.more() && m_read.string(&reference)) {
        const ScriptValue object = findExistingObject(reference);
        // An unknown name adds nothing and raises no error, unlike insertobject, which stops with
        // a message.
        if (!object.isAbsent())
            list->wqis_addObject(object);
    }
}

void RunServer::doObjectAddstring(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "addstring", command);
    if (!list)
        return;
    QString text;
    // Each remaining argument becomes its own element, taken as text and not looked up as an
    // object name.
    while (m_read.more() && m_read.string(&text))
        list->wqis_addObject(text);
}

void RunServer::doObjectInsertobject(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "insertobject", command);
    if (!list)
        return;
    QString reference;
    int index = 0;
    if (!m_read.string(&reference))
        return;
    // The object is looked up before the index is read, so an unknown name is reported first and
    // the index is then left unread.
    const ScriptValue object = findExistingObject(reference);
    if (object.isAbsent()) {
        outputError(LocalizedMessage("Invalid object variable"), &command);
        return;
    }
    if (!m_read.intValue(&index))
        return;
    // The list checks the range itself and answers false for an index it refuses.
    if (!list->wqis_insertObject(object, index))
        outputError(LocalizedMessage("insert index for a list is out of bounds"), &command);
}

void RunServer::doObjectInsertstring(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "insertstring", command);
    if (!list)
        return;
    QString text;
    int index = 0;
    if (!m_read.string(&text) || !m_read.intValue(&index))
        return;
    if (!list->wqis_insertObject(text, index))
        outputError(LocalizedMessage("insert index for a list is out of bounds"), &command);
}

void RunServer::doObjectRemove(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "remove", command);
    if (!list)
        return;
    int index = 0;
    if (!m_read.intValue(&index))
        return;
    if (!list->wqis_removeObjectAtIndex(index))
        outputError(LocalizedMessage("remove index for a list is out of bounds"), &command);
}

void RunServer::doObjectSort(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "sort", command);
    if (!list)
        return;
    // One argument is accepted and thrown away; it has no influence on the sort.
    if (m_read.more()) {
        QString ignored;
        m_read.string(&ignored);
    }
    list->wqis_sort();
}

void RunServer::doObjectJoin(const ScriptValue &target, QStringList &command)
{
    const ISListType *list = listTarget(target, "join", command);
    if (!list)
        return;
    QString name;
    QString separator = QStringLiteral("");
    if (!m_read.string(&name))
        return;
    if (m_read.more())
        m_read.string(&separator);
    // The joined text is built first and then stored under the first argument; storeVariable
    // receives the message to use for a name it cannot accept.
    storeVariable(name, list->wqis_join(separator), "First parameter in join command for a string must be a valid variable name",
                  command);
}

// Stores a new list with the elements from start up to, but not including, end. The source list is
// only read.
void RunServer::doObjectSublist(const ScriptValue &target, QStringList &command)
{
    const ISListType *list = listTarget(target, "subList", command);
    if (!list)
        return;
    QString name;
    int start = 0;
    if (!readObjectName(&name, "First parameter in subList command must be a valid object variable name", command))
        return;
    if (!m_read.intValue(&start))
        return;
    if (start < 0) {
        outputError(LocalizedMessage("Second parameter in subList command must be integer >= 0"), &command);
        return;
    }
    qsizetype end = list->count();
    if (m_read.more()) {
        int given = 0;
        m_read.intValue(&given);
        // The end is capped at the element count. For five elements, start 1 and end 3 copy
        // elements 1 and 2, while end 9 becomes 5 and copies elements 1 to 4. An end at or below
        // start, negative ones included, gives an empty list.
        end = std::min<qsizetype>(given, end);
    }
    auto part = ISListType::initWithList();
    for (qsizetype i = start; i < end; ++i)
        part->wqis_addObject(list->objectAtIndex(i));
    storeObject(name, ScriptValue(part));
}

void RunServer::doObjectPop(const ScriptValue &target, QStringList &command)
{
    ISListType *list = listTarget(target, "pop", command);
    if (!list)
        return;
    QString name;
    if (!m_read.string(&name))
        return;
    // Removing and fetching are one step here. An absent result means there was no element to
    // take, and the name is then handled by storeMissing; otherwise the kind of element decides
    // whether the name must be a variable or an object name.
    const ScriptValue element = list->getRemoveLastObject();
    if (element.isAbsent()) {
        storeMissing(name, "First parameter to pop command must be valid variable or object name", command);
    } else if (!element.isObject()) {
        // A number goes into a variable as its text, as get and valueforkey store one.
        storeVariable(name, element.textForm(), "Popped element is a string but first parameter is not a valid variable name",
                      command);
    } else if (!validObjectName(name)) {
        outputError(LocalizedMessage("Popped element is an object but first parameter is not a valid object variable name"),
                    &command);
    } else {
        storeObject(name, element);
    }
}

// ---- any object

void RunServer::doObjectGet(const ScriptValue &target, QStringList &command)
{
    QString name;
    if (!m_read.string(&name))
        return;
    // Text and numbers get here when, for example, an index has picked a plain element out of a
    // list. They are stored as variables, so the second argument, a property name, is read for
    // objects only.
    if (target.isText()) {
        storeVariable(name, target.text(), "First parameter in get command for a string must be a valid variable name", command);
        return;
    }
    if (target.isNumber()) {
        storeVariable(name, target.textForm(), "First parameter in get command for a number must be a valid variable name",
                      command);
        return;
    }
    if (!validObjectName(name)) {
        outputError(LocalizedMessage("First parameter in get command for an object must be a valid object variable name"),
                    &command);
        return;
    }
    // With the name alone, the target itself is stored under it. With a second argument, that
    // property of the target is stored instead.
    if (!m_read.more()) {
        storeObject(name, target);
        return;
    }
    QString property;
    m_read.string(&property);
    const ScriptValue value = objectObjectAttribute(target, property);
    if (value.isAbsent()) {
        outputError(LocalizedMessage("class %@ does not have requested object property", {classNameOf(target)}), &command);
        return;
    }
    storeObject(name, value);
}

void RunServer::doObjectRunremote(const ScriptValue &, QStringList &command)
{
    // Having a handler for this word gives the user this message instead of the one for an
    // unrecognized command.
    outputError(LocalizedMessage("The 'runremote' command is only available in CorvantaViz."), &command);
}

// ---- dictionaries

void RunServer::doObjectValueforkey(const ScriptValue &target, QStringList &command)
{
    const ISDictType *dict = dictTarget(target, "valueforkey", command);
    QString name;
    QString key;
    // A null dict has already been reported by dictTarget. Testing it first also keeps the
    // arguments from being read for a target that cannot use them.
    if (!dict || !m_read.string(&name) || !m_read.string(&key))
        return;
    const ScriptValue value = dict->wqis_objectForKey(key);
    if (value.isText()) {
        storeVariable(name, value.text(), "First parameter in valueForKey command for a string must be a valid variable name",
                      command);
    } else if (value.isNumber()) {
        // Numbers are stored in their text form, so text and number values both need a variable
        // name, while an object needs an object name.
        storeVariable(name, value.textForm(),
                      "First parameter in valueForKey command for a number must be a valid variable name", command);
    } else if (value.isObject()) {
        if (validObjectName(name))
            storeObject(name, value);
        else
            outputError(LocalizedMessage("First parameter in valueForKey command for an object must be a valid object name"),
                        &command);
    } else {
        storeMissing(name, "First parameter in valueForKey command must be valid variable or object name", command);
    }
}

void RunServer::doObjectRemovevalueforkey(const ScriptValue &target, QStringList &command)
{
    ISDictType *dict = dictTarget(target, "removevalueforkey", command);
    QString key;
    // The key is handed on without a check that it exists, and no message is given from here if it
    // does not.
    if (dict && m_read.string(&key))
        dict->wqis_removeValueForKey(key);
}

void RunServer::doObjectSetnumberforkey(const ScriptValue &target, QStringList &command)
{
    ISDictType *dict = dictTarget(target, "setnumberforkey", command);
    if (!dict)
        return;
    // A line without arguments gets its own message here, before the number is read. The value
    // comes first and the key second, as in the other commands that set a key.
    if (!m_read.more()) {
        outputError(LocalizedMessage("First parameter for setNumberForKey must be a numeric expression"), &command);
        return;
    }
    double number = 0;
    QString key;
    if (m_read.doubleValue(&number) && m_read.string(&key))
        dict->wqis_setObject(number, key);
}

void RunServer::doObjectSetobjectforkey(const ScriptValue &target, QStringList &command)
{
    ISDictType *dict = dictTarget(target, "setobjectforkey", command);
    QString reference;
    QString key;
    if (!dict || !m_read.string(&reference))
        return;
    // The object is resolved before the key is read, so the dictionary is left untouched when the
    // name is unknown.
    const ScriptValue object = findExistingObject(reference);
    if (object.isAbsent()) {
        outputError(LocalizedMessage("First parameter to setObjectForKey command must ba valid object."), &command);
        return;
    }
    if (m_read.string(&key))
        dict->wqis_setObject(object, key);
}

void RunServer::doObjectSetstringforkey(const ScriptValue &target, QStringList &command)
{
    ISDictType *dict = dictTarget(target, "setstringforkey", command);
    QString text;
    QString key;
    if (dict && m_read.string(&text) && m_read.string(&key))
        dict->wqis_setObject(text, key);
}

// ---- commands documents

void RunServer::doObjectInterpret(const ScriptValue &target, QStringList &command)
{
    // The pointer clears itself if the document is destroyed, which can happen while this command
    // waits. That is why it is tested again after each step that gives the main thread a turn.
    QPointer<CommandDocument> document;
    // The variables are copied before the switch to the main thread, so the document gets the
    // values that the script has at this line.
    const QMap<QString, QString> variables = scriptVariableMap();
    onMain([&] {
        document = commandsDocumentOf(target);
        if (document) {
            document->setScriptVariables(variables);
            document->scriptInterpret();
        }
    });
    if (!document) {
        outputError(LocalizedMessage("The 'interpret' command can only be used on command documents."), &command);
        return;
    }
    // A true result means that the wait ended because the script was stopped, not because the
    // document finished.
    if (waitWhileProcessing(document))
        outputError(LocalizedMessage("The scripting process was stopped."), nullptr);
}

// Runs a commands document and stores its results under an object name. The target, the name, the
// output path, the saved file and the application are all checked before the run starts, so a bad
// argument never launches it.
void RunServer::doObjectRun(const ScriptValue &target, QStringList &command)
{
    QPointer<CommandDocument> document;
    QString documentPath;
    onMain([&] {
        document = commandsDocumentOf(target);
        if (document)
            documentPath = document->filePath();
    });
    if (!document) {
        outputError(LocalizedMessage("The 'run' command can only be used on command documents."), &command);
        return;
    }
    QString name;
    QString output;
    if (!readObjectName(&name, "The first argument in an 'obj.run' command must be a valid object name.", command))
        return;
    if (!m_read.string(&output))
        return;
    const QString path = scriptPath(output, false, &command);
    if (path.isNull())
        return;
    // The inner call drops the last part of the path and the outer one tests what remains. For
    // "/work/out/run1" the folder "/work/out" must exist; "run1" itself need not.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        outputError(LocalizedMessage("Parent folder for output path does not exist."), &command);
        return;
    }
    if (documentPath.isEmpty()) {
        outputError(LocalizedMessage("The command file is not saved."), &command);
        return;
    }
    ScriptApplication *application = scriptApplication(command);
    if (!application)
        return;

    const QMap<QString, QString> variables = scriptVariableMap();
    // The variables have to be set before the command starts, since the run is meant to see them.
    // The document is tested again because it may have closed since the first look.
    onMain([&] {
        if (document) {
            document->setScriptVariables(variables);
            document->objectRunCommand(path);
        }
    });
    // Stopping the script does not by itself end the run that the document started, so that run is
    // stopped on the main thread before the message is given.
    if (waitWhileProcessing(document)) {
        onMain([&] {
            if (document)
                application->stopResultsRun(document);
        });
        outputError(LocalizedMessage("The scripting process was stopped."), nullptr);
        return;
    }
    QString lastLine;
    ScriptValue results;
    // The last line and the results are fetched in one visit to the main thread, so both describe
    // the same moment. If the document has gone, lastLine stays null and the test below treats the
    // run as not completed.
    onMain([&] {
        if (document) {
            lastLine = application->lastLineOfResults(document);
            results = application->resultsOfCommands(document);
        }
    });
    if (lastLine.isNull() || lastLine.compare(runStoppedLine, Qt::CaseInsensitive) == 0 || results.isAbsent()) {
        // A solver run that did not complete ends the script as a stop does, not as an error:
        // the message goes to the output.
        appendString(LocalizedMessage("A scripting process task was stopped.") + u'\n', QStringLiteral("error"));
        // This store is what ends the script; appending the message only writes to the output.
        m_control.store(RunIdle);
        return;
    }
    storeObject(name, results);
}

void RunServer::doObjectExport(const ScriptValue &target, QStringList &command)
{
    QPointer<CommandDocument> document;
    // Folder of the saved document, handed to exportPath. It stays null for a document without a
    // file, which may still be exported.
    QString folder;
    onMain([&] {
        document = commandsDocumentOf(target);
        if (document && !document->filePath().isEmpty())
            folder = QFileInfo(document->filePath()).absolutePath();
    });
    if (!document) {
        outputError(LocalizedMessage("The 'export' command can be only used on command documents."), &command);
        return;
    }
    const QString path = exportPath(folder, QStringLiteral("xml"), "Save compiled commands to an XML file", command);
    // A null path ends the command with nothing written.
    if (!path.isNull())
        writeOutputOf(document, path, command);
}

// ---- results documents

void RunServer::doObjectCrackclosure(const ScriptValue &target, QStringList &command)
{
    if (!targetIsResults(target)) {
        outputError(LocalizedMessage("The 'CrackClosure' command can only be used on results documents."), &command);
        return;
    }
    QString name;
    int node = 0;
    if (!readObjectName(&name, "First parameter in CrackClusre command must be a valid object variable name", command))
        return;
    if (!m_read.intValue(&node))
        return;
    double tractions[2] = {0, 0}; // normal, then shear
    // Both tractions are optional. The loop ends at the first missing one and the rest keep their
    // 0, so a single argument of 2.5 gives a normal traction of 2.5 and a shear traction of 0.
    for (double &traction : tractions) {
        if (!m_read.more())
            break;
        bool valid = false;
        m_read.doubleValue_isValid(&traction, &valid);
        if (!valid) {
            outputError(LocalizedMessage("Normal or shear traction not a valid numeric expression"), &command);
            return;
        }
    }
    QVariantMap result;
    ScriptApplication *application = ScriptApplication::shared();
    onMain([&] { result = application->crackClosure(target.object(), node, tractions[0], tractions[1]); });
    auto dict = ISDictType::initDict();
    // Double, Int and LongLong entries become numbers and any other type becomes text. An Int of 3
    // is stored as the number 3.0, a bool of true as the text "true".
    for (auto it = result.constBegin(); it != result.constEnd(); ++it) {
        bool isNumber = it.value().typeId() == QMetaType::Double || it.value().typeId() == QMetaType::Int
                     || it.value().typeId() == QMetaType::LongLong;
        dict->wqis_setObject(isNumber ? ScriptValue(it.value().toDouble()) : ScriptValue(it.value().toString()), it.key());
    }
    storeObject(name, ScriptValue(dict));
}

void RunServer::doObjectFindnode(const ScriptValue &target, QStringList &command)
{
    if (!targetIsResults(target)) {
        outputError(LocalizedMessage("The 'FindNode' command can only be used on results documents."), &command);
        return;
    }
    QString name;
    if (!m_read.string(&name))
        return;
    // The name is checked before the coordinates are read and the search is made, so a bad name
    // costs no lookup.
    if (!Expression::validVarname(name)) {
        outputError(LocalizedMessage("First parameter in FindNode command for a number must be a valid variable name"),
                    &command);
        return;
    }
    double x = 0;
    double y = 0;
    bool xValid = false;
    bool yValid = false;
    if (!m_read.doubleValue_isValid(&x, &xValid) || !m_read.doubleValue_isValid(&y, &yValid))
        return;
    // The reads can succeed for an argument that is no numeric expression, so the two flags have
    // to be tested separately from the return values.
    if (!xValid || !yValid) {
        outputError(LocalizedMessage("x and y parameters in FindNode must be numeric expressions"), &command);
        return;
    }
    int node = 0;
    ScriptApplication *application = ScriptApplication::shared();
    onMain([&] { node = application->findNode(target.object(), x, y); });
    // The node number is stored as decimal text, the form in which the other commands here store
    // numbers in variables.
    storeVariable(name, QString::number(node), "First parameter in FindNode command for a number must be a valid variable name",
                  command);
}

void RunServer::doObjectPlottable(const ScriptValue &target, QStringList &command)
{
    if (targetIsResults(target))
        outputError(LocalizedMessage("The 'plottable' command not implemented yet."), &command);
    else
        outputError(LocalizedMessage("The 'plottable' command can only be used on results documents."), &command);
}

// Shared by timeplot and xyplot. The flag chooses the messages, makes 'menutext' a required
// setting for time plots, and selects the plot command at the end.
void RunServer::plotCommand(const ScriptValue &target, QStringList &command, bool timePlot)
{
    const char *notResults = timePlot ? "The 'timeplot' command can only be used on results documents."
                                      : "The 'XYPlot' command can only be used on results documents.";
    const char *badName = timePlot ? "The first argument in an 'timeplot' command must be a valid object name."
                                   : "The first argument in an 'XYPlot' command must be a valid object name.";
    const char *notSettings = timePlot ? "The second argument in an 'timeplot' must be a settings dictionary."
                                       : "The second argument in an 'XYPlot' must be a settings dictionary.";
    if (!targetIsResults(target)) {
        outputError(LocalizedMessage(notResults), &command);
        return;
    }
    QString name;
    QString settingsName;
    if (!readObjectName(&name, badName, command) || !m_read.string(&settingsName))
        return;
    // The settings must be a dictionary that the script has already stored under this name. It is
    // used in place, not copied, so later changes to it are seen by the script.
    ISDictType *settings = scriptObjectForKey(settingsName).dict();
    if (!settings) {
        outputError(LocalizedMessage(notSettings), &command);
        return;
    }
    if (timePlot) {
        const ScriptValue menuText = settings->wqis_objectForKey(u"menutext");
        if (menuText.isAbsent()) {
            outputError(LocalizedMessage("Plot settings dictionary must specify 'menutext'."), &command);
            return;
        }
        // Global results are read straight from the results document, so no plot is opened and
        // settings such as "close" play no part. The text must match exactly, including case.
        if (menuText.textForm() == QLatin1StringView("Global Results")) {
            const ScriptValue quantity = settings->wqis_objectForKey(u"quantity");
            if (quantity.isAbsent()) {
                outputError(LocalizedMessage("When plotting 'Global Results' must provide a 'quantity'"), &command);
                return;
            }
            QVariantList columns;
            ScriptApplication *application = ScriptApplication::shared();
            onMain([&] { columns = application->readGlobalColumn(target.object(), quantity.textForm()); });
            // Too few columns is not an error: the script receives the none object and can test
            // for it.
            if (columns.size() < 2) {
                storeObject(name, getNoneType());
                return;
            }
            // The result is a list of two lists, the first two columns in order. Their items are
            // stored as text here, whereas runResultsPlot stores numbers.
            auto curve = ISListType::initWithList();
            for (qsizetype i = 0; i < 2; ++i) {
                auto column = ISListType::initWithList();
                for (const QVariant &item : columns[i].toList())
                    column->wqis_addObject(item.toString());
                curve->wqis_addObject(ScriptValue(column));
            }
            storeObject(name, ScriptValue(curve));
            return;
        }
    }
    if (timePlot)
        doTimePlotCommand(target, name, *settings);
    else
        doXYPlotCommand(target, name, *settings);
}

void RunServer::doTimePlotCommand(const ScriptValue &target, const QString &name, ISDictType &settings)
{
    runResultsPlot(target, name, settings, QStringLiteral("VKSTimePlotDocument"), false);
}

void RunServer::doXYPlotCommand(const ScriptValue &target, const QString &name, ISDictType &settings)
{
    // The presence of the key is enough to superpose; its value is not looked at, so even "no"
    // turns it on.
    const bool superpose = !settings.wqis_objectForKey(u"superpose").isAbsent();
    runResultsPlot(target, name, settings, QStringLiteral("VKSMesh2DPlotDocument"), superpose);
}

// Opens a plot, waits until it has finished, stores its data under `name` and closes it if asked.
// The plot service is used on the main thread only, while the waiting is done between those
// visits.
void RunServer::runResultsPlot(const ScriptValue &target, const QString &name, ISDictType &settings,
                               const QString &documentType, bool superpose)
{
    // This entry goes into the script's own dictionary and remains there after the command.
    settings.wqis_setObject(ScriptValue(QStringLiteral("true")), QStringLiteral("proceed"));
    QVariantMap request;
    // Only numbers and text are passed to the plot; a list, dictionary or other object among the
    // settings is left out.
    for (const ISDictType::Entry &entry : settings.dict()) {
        const ScriptValue &value = entry.second;
        if (value.isNumber())
            request.insert(entry.first, value.number());
        else if (value.isText())
            request.insert(entry.first, value.textForm());
    }
    // Without a service no plot is opened. The loop below then ends after its first wait and the
    // none object is stored.
    ResultsPlotService *plots = ResultsPlotService::shared();
    QPointer<QObject> plot;
    onMain([&] {
        if (plots)
            plot = plots->openPlot(target.object(), documentType, request, superpose);
    });
    // The document plots by itself once its window has loaded: at least one wait, then as long
    // as its request runs. A document that goes away ends the wait.
    bool plotting = true;
    while (plotting) {
        // The sleep is outside onMain, so the main thread stays free to load the window and draw.
        // Polling is every 100 ms: a plot that takes 250 ms is noticed at about 300 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        onMain([&] { plotting = plots && plot && plots->isPlotting(plot); });
    }
    QVariantList data;
    onMain([&] {
        if (plots && plot)
            data = plots->selectedData(plot);
    });
    // A plot that has gone, or one with fewer than two columns, gives the none object instead of
    // an error. With more than two columns, only the first two are kept.
    if (data.size() < 2) {
        storeObject(name, getNoneType());
    } else {
        auto curve = ISListType::initWithList();
        for (qsizetype i = 0; i < 2; ++i) {
            auto column = ISListType::initWithList();
            for (const QVariant &value : data[i].toList())
                column->wqis_addObject(ScriptValue(value.toDouble()));
            curve->wqis_addObject(ScriptValue(column));
        }
        storeObject(name, ScriptValue(curve));
    }
    // Closing comes last because the data is read from the open plot. A missing key or exactly
    // "no" leaves it open; any other value, "No" included, closes it.
    const ScriptValue close = settings.wqis_objectForKey(u"close");
    if (!close.isAbsent() && close.textForm() != QLatin1StringView("no")) {
        onMain([&] {
            if (plots && plot)
                plots->closePlot(plot);
        });
    }
}

void RunServer::doObjectTimeplot(const ScriptValue &target, QStringList &command)
{
    // True makes plotCommand ask for 'menutext' and allows the direct path for global results.
    plotCommand(target, command, true);
}

void RunServer::doObjectXyplot(const ScriptValue &target, QStringList &command)
{
    plotCommand(target, command, false);
}
