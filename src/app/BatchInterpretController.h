// Batch mode's stand-in for the commands window: interprets a commands file without windows,
// sending what the output view would show to standard output and errors to standard error.
#pragma once

#include "commands/InterpretController.h"
#include "commands/MessagePanelHost.h"

#include <QString>

class QTextStream;

class BatchInterpretController : public InterpretController, public MessagePanelHost
{
public:
    /// Whether batch mode interprets the file (a ".kvcmd" file, in any case).
    static bool isCommandsFile(const QString &path);
    /// Interprets the file as the Interpret command does (a control script runs its script, with
    /// the documents it opens; they close when it ends). The output goes to `out` when the run
    /// ends; an error goes to `err` as "FILE:LINE: message" followed by the command text.
    /// Answers BatchMode::Success, BatchMode::Failed after an error, or BatchMode::Unreadable
    /// when the file cannot be read.
    static int interpretFile(const QString &path, QTextStream &out, QTextStream &err);
    /// The line (from 1) that the window would select for an error at `location`: the line
    /// holding the character before it, the first line for a location below 1.
    static int lineOfLocation(const QString &text, qsizetype location);

    BatchInterpretController(const QString &path, const QString &text, QTextStream &err);

    void clear() override;
    void appendString(const QString &text) override;
    void startString(const QString &text) override;
    void handleError(const QString &message, const QString &commandText, qsizetype location) override;
    void doneProcessing(int analysisType) override;
    void setColorByName(const QString &) override {}
    void setNumProcessors(int) override {}
    bool runningScript() const override { return false; }
    int postInterpretOption() const override { return 0; }
    /// The commands document of the file, so that a control script has its script document.
    Document *scriptDocument() const override { return m_document; }
    void setScriptDocument(Document *document) { m_document = document; }
    void displayWindow() override {}
    /// The output so far, which batch mode prints when the run ends.
    QString writeOutput(const QString &path) override { return writeUtf8(path, m_output); }

    /// The message panel of batch mode is the application's.
    void setMsgPanelText(const QString &text, bool asAppend) override;

    const QString &output() const { return m_output; }
    bool failed() const { return m_failed; }
    bool isDone() const { return m_done; }

private:
    /// Closes the documents a control script opened, with their windows.
    static void closeScriptDocuments();

    QString m_path;
    QString m_text;
    QTextStream &m_err;
    QString m_output;
    bool m_failed = false;
    bool m_done = false;
    Document *m_document = nullptr;
};
