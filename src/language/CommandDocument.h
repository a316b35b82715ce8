// The document of one commands file: its text, the run status scripts poll and the variables that
// seed the next scripted interpretation. The commands window edits the text and runs the
// interpreter; the document reaches it only through CommandDocument::Controller, so that this model
// code needs no widgets.
#pragma once

#include "language/ScriptObject.h"
#include "platform/Document.h"

#include <QMap>
#include <QString>
#include <QVariant>

class VariableTable;

class CommandDocument : public Document, public ScriptObject
{
    Q_OBJECT
public:
    /// What the document asks of its one window; the window registers itself with
    /// setMainController and unregisters before it goes.
    class Controller
    {
    public:
        virtual ~Controller() = default;
        /// Copies the editor's text into the document's commands.
        virtual void storeData() = 0;
        /// Shows the document's commands in the editor with the insertion point at the start.
        virtual void showCommands(const QString &text) = 0;
        /// Brings the window to the front and makes it key.
        virtual void displayWindow() = 0;
        /// Asks a running interpretation to stop.
        virtual void killThread() = 0;
        /// The analysis status of the results document the window handed its run to; a null text
        /// when it has none (any more).
        virtual QString resultsAnalysisStatus() const = 0;
        /// The variables of the last interpretation; null when there was none.
        virtual const VariableTable *backEndVariables() const = 0;
    };

    /// The encodings a commands file is read in, tried in this order.
    enum class Encoding { UTF8, Windows1252, Latin1, Latin2, Windows1250 };

    static const QString TypeName;      // "VKSCommandsDocument"
    static const QString FileExtension; // "kvcmd"
    static const QString StatusNoResults;
    static const QString StatusInterpreting;
    static const QString StatusAnalyzing;
    static const QString StatusStopped;
    static const QString StatusNotSaved;

    explicit CommandDocument(QObject *parent = nullptr);
    ~CommandDocument() override;

    /// Decodes a commands file by the first encoding that takes its bytes, logging each that did
    /// not; a null text when none does. `used` (optional) receives the encoding.
    static QString decodeCommands(const QByteArray &data, Encoding *used = nullptr);

    QString commands() const { return m_commands; }
    void setCommands(const QString &text) { m_commands = text; }
    /// Replaces the text and shows it in the window (new documents from templates and examples).
    void replaceCommands(const QString &text);

    /// The stored status, except while analyzing: then the results document's status, or "error"
    /// when the window no longer has one.
    QString runStatus() const;
    void setRunStatus(const QString &status) { m_runStatus = status; }
    /// Whether a script should keep waiting: the status is "analyzing" or "interpreting".
    bool processing() const;

    const QMap<QString, QString> &scriptVariables() const { return m_scriptVariables; }
    void setScriptVariables(const QMap<QString, QString> &variables) { m_scriptVariables = variables; }

    /// The document's file, a null text when it was never saved.
    QString myFileName() const { return filePath().isEmpty() ? QString() : filePath(); }
    QString docType() const { return QStringLiteral("Commands"); }

    Controller *mainController() const { return m_controller; }
    void setMainController(Controller *controller) { m_controller = controller; }
    void displayWindow();

    // Scripting operations of a commands document.
    /// Stores "varValue" under "#" and "varName": a text as it is, a number as its decimal text.
    void scriptSetVariable(const QVariantMap &arguments);
    /// The value of "#" and "varName" among the last interpretation's variables; empty when none.
    QString scriptGetVariable(const QVariantMap &arguments) const;
    /// Closes the document, dropping unsaved changes.
    void scriptCloseDocNoSave();

    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;

    void close() override;

protected:
    QByteArray dataOfType(const QString &type, QString *error) const override;
    bool readFromData(const QByteArray &data, const QString &type, QString *error) override;

private:
    QString backEndValue(const QString &key) const;

    QString m_commands;
    QString m_runStatus;
    QMap<QString, QString> m_scriptVariables;
    Controller *m_controller = nullptr;
};
