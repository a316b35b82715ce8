// A commands window for the interpreter tests: records every call the back end makes, in order,
// with the output colour in force, and notes any call that arrives off the main thread.
#pragma once

#include "commands/InterpretController.h"
#include "commands/MessagePanelHost.h"
#include "commands/RunServer.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class RecordingController : public InterpretController
{
public:
    struct Error
    {
        QString message;
        QString command;
        qsizetype location;
    };

    void clear() override;
    void appendString(const QString &text) override;
    void startString(const QString &text) override;
    void handleError(const QString &message, const QString &commandText, qsizetype location) override;
    void doneProcessing(int analysisType) override;
    void setColorByName(const QString &name) override;
    void setNumProcessors(int count) override;
    bool runningScript() const override;
    int postInterpretOption() const override;
    Document *scriptDocument() const override { return document; }
    void displayWindow() override;

    /// What the output view shows.
    QString output;
    /// The solver input of a successful analysis, as it arrived: the prolog put at the start of
    /// the output and the document appended after it; both empty when none was written.
    QString prolog;
    QString solverDocument;
    /// The output without the solver input around it: what the run printed.
    QString printed() const;
    /// Every call by name ("clear", "append", "start", "error", "done", "display"), in order.
    QStringList calls;
    /// Each appended text with the colour it was shown in, as "colour:text".
    QStringList coloured;
    QList<Error> errors;
    QList<int> done;
    bool offMainThread = false;

    // What the window answers.
    int option = 0;
    bool scripted = false;
    Document *document = nullptr;
    /// Called on the main thread after each append, while the worker waits.
    std::function<void()> onAppend;

private:
    void note(const QString &call);
    QString m_color = QStringLiteral("default");
    bool m_afterStart = false; ///< the next append is the solver input's document
};

/// A message panel that records what it was given.
class RecordingMessagePanel : public MessagePanelHost
{
public:
    void setMsgPanelText(const QString &text, bool asAppend) override;

    QStringList texts; ///< "append:text" or "set:text"
    bool offMainThread = false;
};

/// Interprets a text on a worker thread as the window would, and waits until the window is told
/// the run is done.
struct Interpretation
{
    RecordingController window;
    std::shared_ptr<RunServer> server;

    Interpretation() : server(RunServer::initWithController(&window)) {}
    /// Runs `text` (seeded with `variables` when given) and waits until the worker is done.
    void run(const QString &text, const VariableTable *variables = nullptr);
    /// The first error message, or none.
    QString firstError() const { return window.errors.isEmpty() ? QString() : window.errors.first().message; }
};

/// Why `xml` is not a well-formed XML document (with its line), or none when it is.
QString xmlWellFormednessError(const QString &xml);

/// Processes main-thread events until `condition` holds.
void waitUntil(const std::function<bool()> &condition);

/// One commands text and what its interpretation must end with.
struct InterpretCase
{
    const char *name;
    const char *text;
    const char *output;  ///< what the output view shows at the end
    const char *error;   ///< the one error reported, or null for a run that succeeds
    const char *command; ///< the command text of that error, or null to leave it unchecked
};

/// One commands text that must run through, and a piece of text its solver input must hold.
struct WrittenCase
{
    const char *name;
    const char *text;
    const char *written;
};

/// Interprets `prefix` followed by the text of each case and checks that the run succeeds and
/// that its output holds the case's piece.
void runWrittenCases(const std::vector<WrittenCase> &cases, const QString &prefix = QString());

/// Interprets each case and checks what it printed, its error, the end reported and that every
/// window call came on the main thread; the output of a run that succeeds must be well-formed
/// XML, the solver input.
void runInterpretCases(const std::vector<InterpretCase> &cases);
