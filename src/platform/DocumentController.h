// The open documents of the application: types by name and extension, the documents in the
// order they opened, opening by file, untitled documents and the recent-documents list.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class Document;

/// One document type: its name, the file extensions it reads (without the dot, lower case; the
/// first is the one it writes) and how a document of the type is made.
struct DocumentType
{
    QString name;
    QStringList extensions;
    std::function<Document *()> make;
};

class DocumentController : public QObject
{
    Q_OBJECT
public:
    static DocumentController &shared();

    void registerDocumentType(const DocumentType &type);
    /// Forgets every type and window factory (tests start from nothing).
    void unregisterAllTypes();
    const DocumentType *typeNamed(const QString &name) const;
    /// The registered types, in the order of registration.
    const std::vector<DocumentType> &documentTypes() const { return m_types; }
    /// The type that reads files of this extension (case-insensitive); null when none does.
    const DocumentType *typeForExtension(const QString &extension) const;
    const DocumentType *typeForFile(const QString &path) const;

    /// Makes the windows of a new or opened document of a type; installed by the window layer,
    /// absent in batch mode.
    void setWindowFactory(const QString &typeName, std::function<void(Document *)> factory);
    void showDocument(Document *document);

    /// The open documents, in the order they were added.
    const std::vector<Document *> &documents() const { return m_documents; }
    Document *documentForFile(const QString &path) const;
    /// The document whose window is in front (set by the window layer), else the last opened.
    Document *currentDocument() const;
    void setCurrentDocument(Document *document);

    /// A new untitled document of a type, added to the list; null with `error` set on failure.
    Document *makeUntitledDocumentOfType(const QString &typeName, bool display, QString *error);
    /// Opens a file, or answers the document that already has it open. The type comes from
    /// `typeName` or, when that is empty, from the file's extension.
    Document *openDocument(const QString &path, bool display, QString *error, const QString &typeName = {});

    void addDocument(Document *document);
    /// Removes the document from the list and deletes it later.
    void closeDocument(Document *document);
    void closeAllDocuments();

    /// The last document whose opening from a file succeeded for a script's Open command; null at
    /// start-up and once that document has closed. Written on the main thread; a script's worker
    /// only compares it.
    Document *recentlyOpened() const { return m_recentlyOpened.load(); }
    void setRecentlyOpened(Document *document);

    QStringList recentDocuments() const;
    void noteNewRecentDocument(const QString &path);
    void clearRecentDocuments();
    static constexpr int maximumRecentDocuments = 10;

signals:
    void documentAdded(Document *document);
    void documentRemoved(Document *document);
    void recentDocumentsChanged();

private:
    DocumentController() = default;

    std::vector<DocumentType> m_types;
    std::vector<std::pair<QString, std::function<void(Document *)>>> m_factories;
    std::vector<Document *> m_documents;
    Document *m_current = nullptr;
    std::atomic<Document *> m_recentlyOpened{nullptr};
    int m_untitledCount = 0;
};
