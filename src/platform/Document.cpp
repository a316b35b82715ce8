/*
 * Keeps a document's file path, type and edited state in step with reading, saving and undoing.
 * Reading runs from readFromFile through readFromPath to readFromData, and saving from saveAs
 * through writeToFile to dataOfType. The QString results are error messages, with a null string
 * for success. The undo manager's signals drive the change count, which a successful read or save
 * resets.
 */
#include "platform/Document.h"

#include "platform/UndoManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

Document::Document(QObject *parent)
    : QObject(parent)
    , m_undo(new UndoManager(this))
{
    connect(m_undo, &UndoManager::changeDone, this, [this] { updateChangeCount(ChangeDone); });
    connect(m_undo, &UndoManager::changeUndone, this, [this] { updateChangeCount(ChangeUndone); });
    connect(m_undo, &UndoManager::changeRedone, this, [this] { updateChangeCount(ChangeRedone); });
}

Document::~Document() = default;

void Document::setFilePath(const QString &path)
{
    // Stored as an absolute path, so a later change of working directory does not redirect save or
    // revert.
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (absolute == m_filePath)
        return;
    m_filePath = absolute;
    emit filePathChanged();
}

QString Document::displayName() const
{
    if (!m_filePath.isEmpty())
        return QFileInfo(m_filePath).fileName();
    const QString untitled = QCoreApplication::translate("Document", "Untitled");
    // The number shows only from 2 on: 1 gives "Untitled", 2 gives "Untitled 2".
    return m_untitledNumber > 1 ? untitled + QLatin1Char(' ') + QString::number(m_untitledNumber) : untitled;
}

QString Document::readFromFile(const QString &path, const QString &type)
{
    QString error;
    if (!readFromPath(path, type, &error))
        return error.isEmpty() ? QCoreApplication::translate("Document", "The file %1 could not be read.").arg(path)
                               : error;
    // Type, path and change count are touched only after the read has succeeded, so a failed one
    // leaves them as they were.
    m_fileType = type;
    setFilePath(path);
    updateChangeCount(ChangeCleared);
    return {};
}

bool Document::readFromPath(const QString &path, const QString &type, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("Document", "The file %1 could not be opened: %2")
                     .arg(path, file.errorString());
        return false;
    }
    return readFromData(file.readAll(), type, error);
}

QString Document::writeToFile(const QString &path, const QString &type)
{
    QString error;
    const QByteArray data = dataOfType(type, &error);
    // The error text decides, not the size of the data, since a document may properly be saved as
    // zero bytes.
    if (!error.isEmpty())
        return error;
    // Written beside the target and renamed over it, so a failed save leaves the old file whole.
    QSaveFile file(path);
    // A short write counts as failure. Without commit, QSaveFile discards its temporary file and
    // the target stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return QCoreApplication::translate("Document", "The file %1 could not be saved: %2")
            .arg(path, file.errorString());
    return {};
}

QString Document::save()
{
    if (m_filePath.isEmpty())
        return QCoreApplication::translate("Document", "The document has no file yet.");
    return saveAs(m_filePath);
}

QString Document::saveAs(const QString &path)
{
    const QString error = writeToFile(path, m_fileType);
    if (!error.isNull())
        return error;
    setFilePath(path);
    updateChangeCount(ChangeCleared);
    return {};
}

// Writes a copy: path, type and change count stay as they are, so unsaved edits still count as
// unsaved.
QString Document::saveTo(const QString &path, const QString &type)
{
    return writeToFile(path, type);
}

QString Document::revert()
{
    if (m_filePath.isEmpty())
        return QCoreApplication::translate("Document", "The document has no file yet.");
    // Changes made while reading must not be recorded as undoable edits. Registration is switched
    // back on before the result is looked at, so a failed read does not leave it off.
    m_undo->disableUndoRegistration();
    const QString error = readFromFile(m_filePath, m_fileType);
    m_undo->enableUndoRegistration();
    // After a successful reload the old actions refer to content that is gone; after a failure the
    // history is kept.
    if (error.isNull())
        m_undo->removeAllActions();
    return error;
}

// Counts steps away from the last saved or loaded state. Two edits give 2 and two undos bring it
// back to 0; undoing past a save gives -1, and a redo returns to 0. The signal goes out only when
// the edited state flips, not on each step.
void Document::updateChangeCount(ChangeKind kind)
{
    const bool wasEdited = isDocumentEdited();
    switch (kind) {
    case ChangeDone:
    case ChangeRedone:
        ++m_changeCount;
        break;
    case ChangeUndone:
        --m_changeCount;
        break;
    case ChangeCleared:
        m_changeCount = 0;
        break;
    }
    if (wasEdited != isDocumentEdited())
        emit editedChanged(isDocumentEdited());
}

// Setting the error makes writeToFile stop before it opens the target.
QByteArray Document::dataOfType(const QString &, QString *error) const
{
    *error = QCoreApplication::translate("Document", "Documents of this type cannot be saved.");
    return {};
}

bool Document::readFromData(const QByteArray &, const QString &, QString *error)
{
    *error = QCoreApplication::translate("Document", "Documents of this type cannot be read.");
    return false;
}

void Document::close()
{
    emit closing();
}
