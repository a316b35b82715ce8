/*
 * Finds a document type by name or file extension, makes the document with that type's `make`
 * function, adds it to the open documents and hands it to the window factory set for its type.
 * Types and factories therefore have to be registered before documents are made or shown. New and
 * opened documents both join the list through addDocument; closeDocument takes them out and
 * schedules their deletion. The recent-documents list has no copy here: it is read from and
 * written to the user defaults each time.
 */
#include "platform/DocumentController.h"

#include "platform/Document.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const QString kRecentKey = QStringLiteral("Recent Documents");
}

DocumentController &DocumentController::shared()
{
    static DocumentController controller;
    return controller;
}

void DocumentController::registerDocumentType(const DocumentType &type)
{
    for (DocumentType &t : m_types) {
        // A second registration under the same name replaces the first in place, so the type keeps
        // its rank in extension lookups.
        if (t.name == type.name) {
            t = type;
            return;
        }
    }
    m_types.push_back(type);
}

void DocumentController::unregisterAllTypes()
{
    m_types.clear();
    m_factories.clear();
}

const DocumentType *DocumentController::typeNamed(const QString &name) const
{
    // The pointer returned leads into m_types, so it holds only until another type is registered
    // or the types are cleared.
    for (const DocumentType &t : m_types)
        if (t.name == name)
            return &t;
    return nullptr;
}

const DocumentType *DocumentController::typeForExtension(const QString &extension) const
{
    // Only the argument is lowered, so registered extensions must already be lower case. When two
    // types list the same extension, the earlier registration wins.
    const QString ext = extension.toLower();
    for (const DocumentType &t : m_types)
        if (t.extensions.contains(ext))
            return &t;
    return nullptr;
}

const DocumentType *DocumentController::typeForFile(const QString &path) const
{
    // The suffix is what follows the last dot: "plot.tar.gz" is looked up as "gz".
    return typeForExtension(QFileInfo(path).suffix());
}

void DocumentController::setWindowFactory(const QString &typeName, std::function<void(Document *)> factory)
{
    for (auto &f : m_factories) {
        if (f.first == typeName) {
            f.second = std::move(factory);
            return;
        }
    }
    m_factories.emplace_back(typeName, std::move(factory));
}

void DocumentController::showDocument(Document *document)
{
    for (auto &f : m_factories) {
        if (f.first == document->fileType() && f.second) {
            f.second(document);
            return;
        }
    }
}

Document *DocumentController::documentForFile(const QString &path) const
{
    // Paths are compared as text, so a relative path is made absolute first. Untitled documents
    // have an empty path and are passed over.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (Document *d : m_documents)
        if (!d->filePath().isEmpty() && d->filePath() == absolute)
            return d;
    return nullptr;
}

Document *DocumentController::currentDocument() const
{
    if (m_current)
        return m_current;
    return m_documents.empty() ? nullptr : m_documents.back();
}

void DocumentController::setCurrentDocument(Document *document)
{
    m_current = document;
}

Document *DocumentController::makeUntitledDocumentOfType(const QString &typeName, bool display, QString *error)
{
    const DocumentType *type = typeNamed(typeName);
    if (!type || !type->make) {
        *error = QCoreApplication::translate("DocumentController", "Documents of type %1 cannot be made.").arg(typeName);
        return nullptr;
    }
    Document *document = type->make();
    // Type and number are set before addDocument, since documentAdded listeners may ask for them
    // and showDocument chooses the factory by type.
    document->setFileType(typeName);
    document->setUntitledNumber(++m_untitledCount);
    addDocument(document);
    if (display)
        showDocument(document);
    return document;
}

Document *DocumentController::openDocument(const QString &path, bool display, QString *error, const QString &typeName)
{
    // An open document is answered as it stands: its file is not read again, `typeName` is ignored
    // and the recent list does not change.
    if (Document *open = documentForFile(path)) {
        if (display)
            showDocument(open);
        return open;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QCoreApplication::translate("DocumentController", "The file %1 does not exist.").arg(path);
        return nullptr;
    }
    const DocumentType *type = typeName.isEmpty() ? typeForFile(path) : typeNamed(typeName);
    if (!type || !type->make) {
        *error = QCoreApplication::translate("DocumentController",
                                             "The file %1 could not be opened, because Corvanta cannot open "
                                             "files of this type.")
                     .arg(info.fileName());
        return nullptr;
    }
    Document *document = type->make();
    document->setFileType(type->name);
    const QString message = document->readFromFile(path, type->name);
    if (!message.isNull()) {
        *error = message;
        // The document has not joined the list and no documentAdded was sent, so it is deleted at
        // once instead of through closeDocument.
        delete document;
        return nullptr;
    }
    addDocument(document);
    noteNewRecentDocument(document->filePath());
    if (display)
        showDocument(document);
    return document;
}

void DocumentController::addDocument(Document *document)
{
    m_documents.push_back(document);
    emit documentAdded(document);
}

void DocumentController::closeDocument(Document *document)
{
    auto it = std::find(m_documents.begin(), m_documents.end(), document);
    if (it == m_documents.end())
        return;
    // Removal comes before close(), so a slot that closes the same document again finds nothing
    // and returns. Deletion waits for the event loop, which keeps the pointer valid while
    // documentRemoved is delivered.
    m_documents.erase(it);
    if (m_current == document)
        m_current = nullptr;
    document->close();
    emit documentRemoved(document);
    document->deleteLater();
}

void DocumentController::closeAllDocuments()
{
    while (!m_documents.empty())
        closeDocument(m_documents.back());
}

void DocumentController::setRecentlyOpened(Document *document)
{
    m_recentlyOpened = document;
    if (!document)
        return;
    // Forgotten as soon as the document goes, so that nobody is handed a closed document.
    auto forget = [this, document] {
        Document *expected = document;
        // Clears the pointer only if it still names this document: after opening A and then B,
        // closing A leaves B in place.
        m_recentlyOpened.compare_exchange_strong(expected, nullptr);
    };
    QObject::connect(document, &Document::closing, this, forget);
    QObject::connect(document, &QObject::destroyed, this, forget);
}

QStringList DocumentController::recentDocuments() const
{
    return UserDefaults::standard().value(kRecentKey).toStringList();
}

void DocumentController::noteNewRecentDocument(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList list = recentDocuments();
    list.removeAll(path);
    list.prepend(path);
    // Ten stored paths and a new one make eleven, so the oldest drops off; a path already listed
    // has only moved to the front.
    while (list.size() > maximumRecentDocuments)
        list.removeLast();
    UserDefaults::standard().setValue(kRecentKey, list);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    UserDefaults::standard().removeValue(kRecentKey);
    emit recentDocumentsChanged();
}
