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
        /// Starts an interpretation with a PostInterpretOption; 3 and 4 are the scripted forms.
        virtual void interpret(int option) = 0;
        /// The results path a script gave for its run; null for none.
        virtual void setScriptPick(const QString &path) = 0;
        /// 0 foreground run, 1 background run asked from the window, 2 asked by a script.
        virtual void setBgFlag(int flag) = 0;
        /// Closes the results document of the window's last run, when there is one.
        virtual void closeResultsDocument() = 0;
        /// Writes the output view's text as UTF-8 to `path`; a null text on success, else why not.
        virtual QString writeXMLCommands(const QString &path) = 0;
        /// The editor's whole text, and replacing it.
        virtual QString editorText() const = 0;
        virtual void setEditorText(const QString &text) = 0;
        /// The results document the window handed its last run to; null when it has none.
        virtual Document *resultsDocument() const { return nullptr; }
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
    static const QString StatusNoOutputPath;
    static const QString StatusNoOutputFolder;
    /// A successful interpretation that started no run; "done", as a finished run reports.
    static const QString StatusInterpreted;

    explicit CommandDocument(QObject *parent = nullptr);
    ~CommandDocument() override;

    /// Decodes a commands file by the first encoding that takes its bytes, logging each that did
    /// not; a null text when none does. `used` (optional) receives the encoding.
    static QString decodeCommands(const QByteArray &data, Encoding *used = nullptr);
    /// The bytes a commands text is saved as: UTF-8, which decodeCommands reads back as the
    /// same text.
    static QByteArray encodeCommands(const QString &text);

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

    /// Opens a commands file in its window. A document already open for the file is replaced by
    /// a fresh copy from disk, after asking when it has unsaved edits (Cancel keeps it and opens
    /// nothing). On success the new document becomes the recently opened one; on failure a
    /// critical alert says why. Answers the opened document, or null.
    static CommandDocument *openCommandsFile(const QString &path);

    /// The editor's text (the document's commands while it has no window), and replacing it:
    /// the text property of a commands document for scripts.
    QString cmdTextStorage() const;
    void setCmdTextStorage(const QString &text);

    // Control-script operations.
    /// A control script runs this document with the results saved at `outputPath` (null: beside
    /// the commands file).
    void objectRunCommand(const QString &outputPath);

    // Scripting operations of a commands document. Those that start something need a saved
    // document and the window; what went wrong is left in the run status.
    /// Interprets and runs, the results beside the commands file.
    void scriptRunAnalysis();
    /// Interprets and runs, the results at "outPath" (relative to the commands file's folder
    /// unless it begins with "/"), in the background when "background" is true.
    void scriptRunAnalysisSaving(const QVariantMap &arguments);
    /// Interprets only, with the script variables.
    void scriptInterpret();
    /// Writes the window's output to "filename" (a ":"-separated path is converted); a null text
    /// on success, else why not.
    QString scriptExportXML(const QVariantMap &arguments);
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
    /// The first check of every scripted start: a file and a window. False, with the status
    /// set, when one is missing.
    bool readyForScriptedRun();
    /// Starts a scripted run (option 3) or interpretation (option 4).
    void startScripted(int option, const QString &outputPath, int bgFlag);

    QString m_commands;
    QString m_runStatus;
    QMap<QString, QString> m_scriptVariables;
    Controller *m_controller = nullptr;
};
