// The base of every document: a file of one type, its change count and its undo manager.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class UndoManager;

class Document : public QObject
{
    Q_OBJECT
public:
    enum ChangeKind { ChangeDone, ChangeUndone, ChangeRedone, ChangeCleared };

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    /// The document type name (one of the registered types).
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    /// The absolute path of the document's file; empty while untitled.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path);
    /// The file name, or "Untitled" (with a number) for a new document.
    QString displayName() const;
    void setUntitledNumber(int n) { m_untitledNumber = n; }

    /// Reads the document from its file; answers a message on failure, null on success.
    QString readFromFile(const QString &path, const QString &type);
    /// Writes the document safely (a temporary file renamed over the old one) to `path`.
    QString writeToFile(const QString &path, const QString &type);

    /// Saves to the document's own file; fails with a message when untitled.
    QString save();
    /// Saves to a new path and makes it the document's file.
    QString saveAs(const QString &path);
    /// Writes a copy to `path`, leaving the document's file as it was.
    QString saveTo(const QString &path, const QString &type);
    /// Re-reads the file, dropping every unsaved change and the undo history.
    QString revert();

    int changeCount() const { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount != 0; }
    void updateChangeCount(ChangeKind kind);

    UndoManager *undoManager() const { return m_undo; }

    /// Called by the document controller as it lets the document go; subclasses release what
    /// they hold (child processes, windows) and call the base, which emits closing().
    virtual void close();

signals:
    void filePathChanged();
    void editedChanged(bool edited);
    void closing();

protected:
    /// The document's contents for writing; a null array with `error` set when it cannot.
    virtual QByteArray dataOfType(const QString &type, QString *error) const;
    /// Reads the contents of a file; false with `error` set when it cannot.
    virtual bool readFromData(const QByteArray &data, const QString &type, QString *error);
    /// Reads a file that is not one block of data (a package); by default reads it whole and
    /// calls readFromData.
    virtual bool readFromPath(const QString &path, const QString &type, QString *error);

private:
    QString m_fileType;
    QString m_filePath;
    int m_untitledNumber = 0;
    int m_changeCount = 0;
    UndoManager *m_undo;
};
