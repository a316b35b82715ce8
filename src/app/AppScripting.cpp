/*
 * Gives scripts a view of the open documents and passes their requests on to documents, dialogs
 * and result runs. Each list is filtered afresh from the document controller by Qt class, then
 * wrapped as script values that pass through valueOfDocument(), which refuses closed documents.
 * Calls about a commands document's results go through resultsOf(), so a window without a
 * controller or without results yields an empty answer instead of an error. The object property
 * reader is the one part written for a worker: it fetches the lists through RunServer::onMain and
 * then trims them for the script.
 */
#include "app/AppScripting.h"

#include "app/AppInfo.h"
#include "app/ScriptDialogs.h"
#include "commands/RunServer.h"
#include "language/CommandDocument.h"
#include "language/ISListType.h"
#include "platform/DocumentController.h"
#include "results/ResultsDocument.h"

#include <QFileInfo>

#include <algorithm>

AppScripting &AppScripting::shared()
{
    // Created on the first call and never deleted, so no destructor runs at exit while other
    // objects may still refer to it.
    static AppScripting *application = new AppScripting; // lives as long as the process
    return *application;
}

// ---- document lists

QList<Document *> AppScripting::docsOfType(const QMetaObject &kind)
{
    QList<Document *> found;
    for (Document *document : DocumentController::shared().documents()) {
        // inherits() is also true for the class itself, so both exact matches and subclasses are
        // kept.
        if (document->metaObject()->inherits(&kind))
            found << document;
    }
    return found;
}

Document *AppScripting::docOfType(const QMetaObject &kind)
{
    const QList<Document *> documents = docsOfType(kind);
    return documents.isEmpty() ? nullptr : documents.first();
}

QList<Document *> AppScripting::orderedCommands()
{
    return docsOfType(CommandDocument::staticMetaObject);
}

QList<Document *> AppScripting::orderedResults()
{
    return docsOfType(ResultsDocument::staticMetaObject);
}

namespace {

// Returns a reference to the pointer, so the setter below can assign through the same call that
// readers use. It is null until a class is named, and orderedPlots() must test it before it
// dereferences it.
const QMetaObject *&plotDocumentClass()
{
    static const QMetaObject *kind = nullptr;
    return kind;
}

} // namespace

QList<Document *> AppScripting::orderedPlots()
{
    return plotDocumentClass() ? docsOfType(*plotDocumentClass()) : QList<Document *>();
}

void AppScripting::setPlotDocumentClass(const QMetaObject *kind)
{
    plotDocumentClass() = kind;
}

CommandDocument *AppScripting::commandsForResults(const ResultsDocument *results)
{
    if (!results)
        return nullptr;
    for (Document *document : orderedCommands()) {
        // The list was filtered by CommandDocument's meta-object, so the cast needs no check of
        // its own.
        auto *commands = static_cast<CommandDocument *>(document);
        // Compares identity, not file path: two results documents of the same file are told apart.
        // The controller is tested first because a commands document may have none.
        if (commands->mainController() && commands->mainController()->resultsDocument() == results)
            return commands;
    }
    return nullptr;
}

ScriptValue AppScripting::listOf(const QList<Document *> &documents)
{
    auto list = ISListType::initWithList();
    // A document that valueOfDocument() refuses is still added, as an empty value, so the list
    // keeps one entry per document given.
    for (Document *document : documents)
        list->wqis_addObject(shared().valueOfDocument(document));
    return ScriptValue(list);
}

void AppScripting::readOrderedCommandDocuments(RunServer &server)
{
    server.setReturnValue(listOf(orderedCommands()));
}

void AppScripting::readOrderedResultsDocuments(RunServer &server)
{
    server.setReturnValue(listOf(orderedResults()));
}

ScriptValue AppScripting::applicationObject()
{
    // The value is made from this object itself, whose static instance is never deleted.
    return ScriptValue::guarded(this);
}

ScriptValue AppScripting::valueOfDocument(Document *document)
{
    // Only a document still open is handed out: the pointer may be of one that closed.
    const std::vector<Document *> &open = DocumentController::shared().documents();
    // The pointer is only compared with the open documents until it is found among them. Casting
    // first would read the object, which fails if the document has already been deleted.
    if (!document || std::find(open.begin(), open.end(), document) == open.end())
        return ScriptValue();
    if (auto *commands = qobject_cast<CommandDocument *>(document))
        return ScriptValue::guarded(commands);
    if (auto *results = qobject_cast<ResultsDocument *>(document))
        return ScriptValue::guarded(results);
    // An open document of another kind, such as a plot, has no script value here and gives the
    // same empty value as a closed one.
    return ScriptValue();
}

void AppScripting::openFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    // The suffix was lowered above, so "RUN.MPM" counts as results. Every other extension, or
    // none, is opened as commands.
    if (extension == QLatin1StringView("mpm") || extension == QLatin1StringView("fea"))
        ResultsDocument::openResultsFile(path);
    else
        CommandDocument::openCommandsFile(path);
}

void AppScripting::displayDocument(Document *document)
{
    if (auto *commands = qobject_cast<CommandDocument *>(document))
        commands->displayWindow();
    else if (auto *results = qobject_cast<ResultsDocument *>(document))
        results->displayWindow();
}

// ---- panels and the input dialog

QString AppScripting::userOpenFile(const QVariantMap &options, bool dir)
{
    return ScriptDialogs::userOpenFile(options, dir);
}

QString AppScripting::userSaveFile(const QVariantMap &options)
{
    return ScriptDialogs::userSaveFile(options);
}

QVariantList AppScripting::doUserInputCommand(const QVariantMap &options)
{
    return ScriptDialogs::doUserInputCommand(options);
}

// ---- results documents

bool AppScripting::isResultsDocument(ScriptObject *object)
{
    return dynamic_cast<ResultsDocument *>(object) != nullptr;
}

int AppScripting::findNode(ScriptObject *results, double x, double y)
{
    const auto *document = dynamic_cast<ResultsDocument *>(results);
    // Answers 0 when the object is not a results document, so a caller gets no separate sign of
    // the wrong kind.
    return document ? document->LocateNodeNearX(x, y) : 0;
}

QVariantMap AppScripting::crackClosure(ScriptObject *results, int node, double normalTraction, double shearTraction)
{
    const auto *document = dynamic_cast<ResultsDocument *>(results);
    if (!document)
        return {};
    // The arguments arrive normal first, but the traction vector takes shear as its x component
    // and normal as its y: normal 5 and shear 2 become (2, 5, 0). Swapping them would still
    // compile and give wrong closures.
    return document->crackClosureNode_traction(node, Point3{shearTraction, normalTraction, 0.0});
}

QVariantList AppScripting::readGlobalColumn(ScriptObject *results, const QString &name)
{
    const auto *document = dynamic_cast<ResultsDocument *>(results);
    return document ? document->readGlobalColumn(name, true) : QVariantList();
}

ResultsDocument *AppScripting::resultsOf(CommandDocument *commands)
{
    // Both the document and its controller may be null; the cast below then also turns a null or
    // differently typed results document into null, so callers have one test to make.
    if (!commands || !commands->mainController())
        return nullptr;
    return qobject_cast<ResultsDocument *>(commands->mainController()->resultsDocument());
}

ScriptValue AppScripting::resultsOfCommands(CommandDocument *commands)
{
    // A null result needs no test here, as valueOfDocument() answers it with an empty value.
    return valueOfDocument(resultsOf(commands));
}

QString AppScripting::lastLineOfResults(CommandDocument *commands)
{
    const ResultsDocument *results = resultsOf(commands);
    // A results document may exist without its control object, so both are tested; otherwise the
    // line is a null string.
    return results && results->resControl() ? results->resControl()->lastline() : QString();
}

void AppScripting::stopResultsRun(CommandDocument *commands)
{
    ResultsDocument *results = resultsOf(commands);
    // Does nothing when no results are linked to the commands document or they have no control
    // object.
    if (results && results->resControl())
        results->resControl()->stopAnalysis(true);
}

// ---- the application object

QString AppScripting::wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender)
{
    const QString name = sender.grabAtom(atoms, index);
    if (name == QLatin1StringView("version"))
        return AppInfo::value(QStringLiteral("CFBundleShortVersionString")).toString();
    if (name == QLatin1StringView("class"))
        return QStringLiteral("application");
    if (name == QLatin1StringView("name"))
        return QStringLiteral("Corvanta");
    // An unknown name gives a null string, which differs from the texts returned above.
    return QString();
}

ScriptValue AppScripting::wqis_getObjectAttribute(const QString &name, RunServerInterface &sender)
{
    // The lists are passed through the server's return value, which the plain interface lacks, so
    // any other sender gets an empty value.
    auto *server = dynamic_cast<RunServer *>(&sender);
    if (!server)
        return ScriptValue();
    const bool commandsList = name == QLatin1StringView("commandDocuments");
    const bool frontCommands = name == QLatin1StringView("frontCommandDocument");
    const bool resultsList = name == QLatin1StringView("resultsDocuments");
    const bool frontResults = name == QLatin1StringView("frontResultsDocument");
    if (commandsList || frontCommands) {
        // The document controller belongs to the main thread, so the list is built there. The
        // lambda captures by reference, which relies on the call finishing before the next line
        // reads the list.
        RunServer::onMain([&] { readOrderedCommandDocuments(*server); });
        ISListType *list = server->returnValue().list();
        // The script's own document is not one it works on.
        const ScriptObject *script = nullptr;
        RunServer::onMain([&] { script = qobject_cast<CommandDocument *>(server->scriptCommands()); });
        for (qsizetype i = 0; script && list && i < list->count(); ++i) {
            // Compares object identity and stops after one removal, since a document is listed
            // once. The list is the one the server's return value holds, so both answers below see
            // it shortened. With the script's document A in front of B and C, the list becomes B,
            // C and the front document is B.
            if (list->objectAtIndex(i).object() == script) {
                list->removeObjectAtIndex(i);
                break;
            }
        }
        if (commandsList)
            return server->returnValue();
        // With only the script's own document open, the list is now empty and the answer is the
        // none value rather than an empty one.
        return list && list->count() > 0 ? list->objectAtIndex(0) : server->getNoneType();
    }
    if (resultsList || frontResults) {
        // Results need no removal step, because the running script belongs to a commands document.
        RunServer::onMain([&] { readOrderedResultsDocuments(*server); });
        if (resultsList)
            return server->returnValue();
        const ISListType *list = server->returnValue().list();
        return list && list->count() > 0 ? list->objectAtIndex(0) : server->getNoneType();
    }
    return ScriptValue();
}
