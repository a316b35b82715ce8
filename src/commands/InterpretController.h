// The window side of an interpretation: what the interpreter back end asks of the commands
// window (or of batch mode, which stands in for it).
#pragma once

#include <QString>

class Document;

/// The back end calls every operation on the main thread and waits until it returns, so the
/// output arrives in the order the worker wrote it and the worker never runs ahead of the
/// window. A window that closes while its run goes on detaches itself from the back end
/// (RunServer::detachController) and gets no further calls.
class InterpretController
{
public:
    virtual ~InterpretController() = default;

    /// Empties the output.
    virtual void clear() = 0;
    /// Appends the text at the end of the output in the current colour.
    virtual void appendString(const QString &text) = 0;
    /// Inserts the text at the start of the output (the solver input's prolog, sent after the
    /// document body) in the current colour.
    virtual void startString(const QString &text) = 0;
    /// An interpretation error: the message, the text form of the command (empty when there is
    /// none) and the reader's character location (16-bit units, -1 when unknown).
    virtual void handleError(const QString &message, const QString &commandText, qsizetype location) = 0;
    /// The end of an interpretation with its AnalysisType, or -1 after a stop or an error.
    virtual void doneProcessing(int analysisType) = 0;
    /// The current output colour by OutputColorName: "default", "error" or "dump" (an unknown
    /// name means "default").
    virtual void setColorByName(const QString &name) = 0;
    /// The processor count for the solver run.
    virtual void setNumProcessors(int count) = 0;
    /// Whether the current run was started by a control script.
    virtual bool runningScript() const = 0;
    /// The PostInterpretOption of the current run: 0 interpret only, 1 check run, 2 run.
    virtual int postInterpretOption() const = 0;
    /// The commands document of the window (the script document of a control script); null
    /// when there is none.
    virtual Document *scriptDocument() const = 0;
    /// Brings the window to the front (at the end of a control script).
    virtual void displayWindow() = 0;
    /// Writes the output so far to a file as UTF-8 (a control script's own Export when its
    /// document has no window); answers a message on failure, null on success.
    virtual QString writeOutput(const QString &path);

    /// Writes the text to a file as UTF-8, safely (beside the target, renamed over it, so a
    /// failed write leaves the old file whole); answers a message on failure, null on success.
    static QString writeUtf8(const QString &path, const QString &text);
};
