/*
 * Keeps the scripting commands of each kind of object and runs them on the object an address
 * names. A call goes from the address through resolve to a target, then through callOn to the
 * handler stored under kind and command name, with both steps on the main thread. Document
 * positions are not stored but counted afresh from DocumentController's list, by the same rule in
 * resolve and addressOf. Kinds and commands sit in separate maps, so they can be registered in
 * either order.
 */
#include "platform/ScriptingRegistry.h"

#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/MainThread.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ScriptingRegistry", text);
}

} // namespace

// For the application, the kind is also the complete address.
const QString ScriptingRegistry::ApplicationKind = QStringLiteral("application");

ScriptingRegistry &ScriptingRegistry::shared()
{
    static ScriptingRegistry registry;
    return registry;
}

// A second call for a kind replaces its types. The name must hold no colon, since kindOfAddress
// cuts at the first one.
void ScriptingRegistry::registerDocumentKind(const QString &kind, const QStringList &documentTypes)
{
    m_documentTypes[kind] = documentTypes;
}

// The kind is not checked: commands of a kind without document types are stored, but resolve finds
// no target for them.
void ScriptingRegistry::registerCommand(const QString &kind, const QString &name, Handler handler)
{
    m_commands[kind][name] = std::move(handler);
}

void ScriptingRegistry::clear()
{
    m_application.clear();
    m_documentTypes.clear();
    m_commands.clear();
}

// The application comes first even when no object is set for it; the document kinds follow in name
// order.
QStringList ScriptingRegistry::kinds() const
{
    QStringList names{ApplicationKind};
    for (const auto &entry : m_documentTypes)
        names << entry.first;
    return names;
}

QStringList ScriptingRegistry::commandNames(const QString &kind) const
{
    QStringList names;
    // Uses find, because the subscript operator would add an entry and cannot be used on a const
    // map.
    if (auto found = m_commands.find(kind); found != m_commands.end()) {
        for (const auto &entry : found->second)
            names << entry.first;
    }
    return names;
}

QString ScriptingRegistry::kindOfAddress(const QString &address)
{
    // Only the first colon counts, so in "plots:C:/a" the kind is "plots" and the path keeps its
    // own colon.
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    return colon < 0 ? address : address.left(colon);
}

// Writes to error without testing it, so callers must pass a valid pointer.
QObject *ScriptingRegistry::resolve(const QString &address, QString *error) const
{
    const QString kind = kindOfAddress(address);
    // The size test refuses "application:1", whose kind matches but which has text after it.
    if (kind == ApplicationKind && kind.size() == address.size()) {
        // The QPointer turns null by itself once the application object is destroyed.
        if (!m_application)
            *error = tr("The application cannot be scripted now.");
        return m_application;
    }
    const auto types = m_documentTypes.find(kind);
    if (types == m_documentTypes.end()) {
        *error = tr("There is no scriptable object called \"%1\".").arg(address);
        return nullptr;
    }
    // For "plots" without a colon, mid starts past the end and gives an empty text, the same as
    // for "plots:".
    const QString designator = address.mid(kind.size() + 1);
    if (designator.isEmpty()) {
        *error = tr("Name the %1 document by its number or by the path of its file.").arg(kind);
        return nullptr;
    }
    // A designator made of digits only is a position; anything else is the path of a file (a
    // file named by digits alone is still reachable through "./" or its absolute path).
    bool isNumber = false;
    const int position = designator.toInt(&isNumber);
    // toInt also accepts a sign, so the first character is tested too: "-1" and "+2" are taken as
    // paths.
    const bool digitsOnly = isNumber && designator.front().isDigit();
    DocumentController &documents = DocumentController::shared();
    if (!digitsOnly) {
        // An open file of another kind's type does not match.
        Document *document = documents.documentForFile(designator);
        if (document && types->second.contains(document->fileType()))
            return document;
    } else {
        // Only documents of the kind are counted. With a plot, a table and a plot open, "plots:2"
        // is the third document; position 0 matches none, as the count is at least 1 when
        // compared.
        int seen = 0;
        for (Document *document : documents.documents()) {
            if (types->second.contains(document->fileType()) && ++seen == position)
                return document;
        }
    }
    *error = digitsOnly ? tr("There is no %1 document number %2.").arg(kind).arg(designator)
                        : tr("No open %1 document has the file \"%2\".").arg(kind, designator);
    return nullptr;
}

QString ScriptingRegistry::addressOf(const QObject *object) const
{
    // The null test keeps a null object from matching an unset application.
    if (object && object == m_application.data())
        return ApplicationKind;
    const auto *target = qobject_cast<const Document *>(object);
    if (!target)
        return QString();
    // If two kinds share a document type, the first kind by name gives the address. The position
    // holds only while the earlier documents of that kind stay open.
    for (const auto &[kind, types] : m_documentTypes) {
        if (!types.contains(target->fileType()))
            continue;
        int position = 0;
        for (const Document *document : DocumentController::shared().documents()) {
            if (types.contains(document->fileType()))
                ++position;
            if (document == target)
                return QStringLiteral("%1:%2").arg(kind).arg(position);
        }
    }
    return QString();
}

ScriptingRegistry::Result ScriptingRegistry::callOn(const QString &kind, QObject *target, const QString &command,
                                                    const QVariantMap &arguments) const
{
    Result result;
    // Capturing by reference is sound because the caller waits until the block is done. When call
    // is the caller, this already runs on the main thread, so performAndWait must run the block
    // directly there.
    MainThread::performAndWait([&] {
        const auto commands = m_commands.find(kind);
        if (commands != m_commands.end()) {
            if (auto handler = commands->second.find(command); handler != commands->second.end()) {
                result = handler->second(target, arguments);
                // Leaves only the block; the failure below serves both an unknown kind and an
                // unknown command.
                return;
            }
        }
        result = Result::failure(tr("The %1 object has no command \"%2\".").arg(kind, command));
    });
    return result;
}

ScriptingRegistry::Result ScriptingRegistry::call(const QString &address, const QString &command,
                                                  const QVariantMap &arguments) const
{
    Result result;
    // The document list belongs to the main thread: the address is looked up there too.
    MainThread::performAndWait([&] {
        QString error;
        QObject *target = resolve(address, &error);
        // Lookup and command share one block, so no other main-thread work can close the document
        // between them.
        result = target ? callOn(kindOfAddress(address), target, command, arguments) : Result::failure(error);
    });
    return result;
}
