/*
 * Fills the shared scripting registry with named handlers for the application, commands documents
 * and results documents. A handler receives the addressed object and an argument dictionary, calls
 * the matching method of the controller, dialogs or document, and wraps the outcome as a Result
 * holding either a value or a failure message. Document handlers go through the on() template,
 * which casts the target first and refuses an object of another class. The install method also
 * stores the application object and window hooks that the message and close handlers look up when
 * they run, so it has to come before any script is served.
 */
#include "app/ScriptingCommands.h"

#include "app/AppController.h"
#include "app/AppScripting.h"
#include "app/ScriptDialogs.h"
#include "language/CommandDocument.h"
#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"
#include "platform/DocumentController.h"
#include "results/ResultsDocument.h"

#include <QFileInfo>
#include <QPointer>

using Result = ScriptingRegistry::Result;

// The same constants name a kind when its document types are registered and when its commands are,
// which is what joins the two.
const QString ScriptingCommands::CommandsKind = QStringLiteral("commands");
const QString ScriptingCommands::ResultsKind = QStringLiteral("results");

namespace {

// Until install fills it, askToSave is an empty function. The close command tests for that and
// refuses to drop unsaved changes.
ScriptingCommands::WindowHooks &hooks()
{
    static ScriptingCommands::WindowHooks installed;
    return installed;
}

// A QPointer turns null when the controller is destroyed, so a command arriving during shutdown
// finds null instead of a dangling pointer.
QPointer<AppController> &application()
{
    static QPointer<AppController> object;
    return object;
}

/// A handler that answers nothing unless `message` tells why it failed.
Result fromMessage(const QString &message)
{
    // Null is the sign of success, not emptiness: a method that returns a non-null empty text is
    // reported as a failure with no words.
    return message.isNull() ? Result{} : Result::failure(message);
}

/// The plot document a plot command opened, by its name and scripting address.
Result plotResult(QObject *opened, const char *failure)
{
    // The cast gives null both for a null pointer and for an object that is no Document, so either
    // case ends in the caller's failure message.
    auto *plot = qobject_cast<Document *>(opened);
    if (!plot)
        return Result::failure(LocalizedMessage(failure));
    // A plot saved as /data/run.plt is named run.plt; one without a file goes by its display name.
    const QString name = plot->filePath().isEmpty() ? plot->displayName() : QFileInfo(plot->filePath()).fileName();
    return Result{QVariantMap{{QStringLiteral("name"), name},
                              {QStringLiteral("address"), ScriptingRegistry::shared().addressOf(plot)}},
                  {}};
}

} // namespace

// Calling this again replaces the stored application and hooks, since both are plain assignments.
// Handlers read them at call time, so the new ones take effect for commands registered earlier
// too.
void ScriptingCommands::install(AppController *app, WindowHooks windowHooks)
{
    ScriptingRegistry &registry = ScriptingRegistry::shared();
    application() = app;
    hooks() = std::move(windowHooks);
    registry.setApplicationObject(app);
    registry.registerDocumentKind(CommandsKind, {CommandDocument::TypeName});
    // Both results types share one kind, so a command registered for it serves either of them.
    registry.registerDocumentKind(ResultsKind, {ResultsDocument::MPMResultsType, ResultsDocument::FEAResultsType});
    // The application's commands are registered once for each of the three kinds, which is why a
    // script can send them to a document as well.
    for (const QString &kind : {ScriptingRegistry::ApplicationKind, CommandsKind, ResultsKind})
        installApplicationCommands(kind);
    installCommandsDocumentCommands();
    installResultsDocumentCommands();
}

// A table pairs command names with captureless lambdas, which convert to plain function pointers
// of one type although the dialogs return texts or lists. A new dialog needs just a row here. The
// message and log commands stay outside the table because they do not answer with a dialog's
// value.
void ScriptingCommands::installApplicationCommands(const QString &kind)
{
    using Dialog = QVariant (*)(const QVariantMap &);
    // The dialogs answer the same whichever object was addressed, so their target is ignored.
    const std::pair<const char *, Dialog> dialogs[] = {
        {"userOption", [](const QVariantMap &o) -> QVariant { return ScriptDialogs::userOption(o); }},
        {"userOpenFile", [](const QVariantMap &o) -> QVariant { return ScriptDialogs::userOpenFile(o, false); }},
        {"userOpenFolder", [](const QVariantMap &o) -> QVariant { return ScriptDialogs::userOpenFile(o, true); }},
        {"userSaveFile", [](const QVariantMap &o) -> QVariant { return ScriptDialogs::userSaveFile(o); }},
        {"userInput", [](const QVariantMap &o) -> QVariant { return ScriptDialogs::doUserInputCommand(o); }},
        {"userChoice", [](const QVariantMap &o) -> QVariant { return ScriptDialogs::userChoice(o); }},
    };
    ScriptingRegistry &registry = ScriptingRegistry::shared();
    for (const auto &entry : dialogs) {
        // Copied out so that the handler captures the function pointer by value. The table is
        // local and is gone by the time a script calls the handler.
        const Dialog dialog = entry.second;
        registry.registerCommand(kind, QString::fromLatin1(entry.first),
                                 [dialog](QObject *, const QVariantMap &options) { return Result{dialog(options), {}}; });
    }
    registry.registerCommand(kind, QStringLiteral("message"), [](QObject *, const QVariantMap &arguments) {
        // Tested on each call, since the controller may have gone after the command was
        // registered.
        if (!application())
            return Result::failure(LocalizedMessage("The application cannot be scripted now."));
        return fromMessage(application()->scriptMessage(arguments));
    });
    // The log function is static, so this command needs no live controller and has no failure
    // answer.
    registry.registerCommand(kind, QStringLiteral("log"), [](QObject *, const QVariantMap &arguments) {
        AppController::scriptNSLog(arguments);
        return Result{};
    });
}

// Most handlers here forward to one document method. Those whose method reports nothing return an
// empty Result, which tells the script that the command was accepted and not how it ended.
void ScriptingCommands::installCommandsDocumentCommands()
{
    ScriptingRegistry &registry = ScriptingRegistry::shared();
    const QString &kind = CommandsKind;
    // The answer says nothing about the run's outcome; a script follows it through runStatus.
    registry.registerCommand(kind, QStringLiteral("runAnalysis"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &) {
        d.scriptRunAnalysis();
        return Result{};
    }));
    registry.registerCommand(kind, QStringLiteral("runAnalysisSaving"),
                             on<CommandDocument>([](CommandDocument &d, const QVariantMap &arguments) {
                                 d.scriptRunAnalysisSaving(arguments);
                                 return Result{};
                             }));
    registry.registerCommand(kind, QStringLiteral("interpret"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &) {
        d.scriptInterpret();
        return Result{};
    }));
    registry.registerCommand(kind, QStringLiteral("exportXML"),
                             on<CommandDocument>([](CommandDocument &d, const QVariantMap &arguments) {
                                 // The method answers null on success, or the reason for the
                                 // failure, which becomes the script's error.
                                 return fromMessage(d.scriptExportXML(arguments));
                             }));
    registry.registerCommand(kind, QStringLiteral("setVariable"),
                             on<CommandDocument>([](CommandDocument &d, const QVariantMap &arguments) {
                                 d.scriptSetVariable(arguments);
                                 return Result{};
                             }));
    registry.registerCommand(kind, QStringLiteral("getVariable"),
                             on<CommandDocument>([](CommandDocument &d, const QVariantMap &arguments) {
                                 return Result{d.scriptGetVariable(arguments), {}};
                             }));
    // The properties a script reads while it waits for a run, and the text.
    registry.registerCommand(kind, QStringLiteral("runStatus"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &) {
        return Result{d.runStatus(), {}};
    }));
    registry.registerCommand(kind, QStringLiteral("getText"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &) {
        return Result{d.cmdTextStorage(), {}};
    }));
    registry.registerCommand(kind, QStringLiteral("setText"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &arguments) {
        // A missing "text" is not refused: the document receives an empty text in place of its
        // present one.
        d.setCmdTextStorage(arguments.value(QStringLiteral("text")).toString());
        return Result{};
    }));
    // The saving options are handled by the shared close method, while closeNoSave below takes no
    // arguments and leaves the work to the document.
    registry.registerCommand(kind, QStringLiteral("close"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &arguments) {
        return handleCloseScriptCommand(d, arguments);
    }));
    registry.registerCommand(kind, QStringLiteral("closeNoSave"), on<CommandDocument>([](CommandDocument &d, const QVariantMap &) {
        d.scriptCloseDocNoSave();
        return Result{};
    }));
}

// Queries return their value directly. The two plot commands go through plotResult, so the script
// gets a name and an address with which it can send further commands to the plot.
void ScriptingCommands::installResultsDocumentCommands()
{
    ScriptingRegistry &registry = ScriptingRegistry::shared();
    const QString &kind = ResultsKind;
    registry.registerCommand(kind, QStringLiteral("findSection"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 return Result{d.scriptFindSection(arguments), {}};
                             }));
    registry.registerCommand(kind, QStringLiteral("readGlobal"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 return Result{d.scriptReadGlobal(arguments), {}};
                             }));
    registry.registerCommand(kind, QStringLiteral("plotVsTime"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 return plotResult(d.handlePlotVsTimeScriptCommand(arguments),
                                                   "A time plot cannot be opened now.");
                             }));
    registry.registerCommand(kind, QStringLiteral("plotVsXY"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 return plotResult(d.handlePlotVsXYScriptCommand(arguments),
                                                   "A mesh x-y plot cannot be opened now.");
                             }));
    registry.registerCommand(kind, QStringLiteral("findNode"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 return Result{d.scriptFindNode(arguments), {}};
                             }));
    registry.registerCommand(kind, QStringLiteral("crackClosure"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 return Result{d.scriptCrackClosure(arguments), {}};
                             }));
    registry.registerCommand(kind, QStringLiteral("getVariable"),
                             on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &arguments) {
                                 // Results hold no script variables of their own here: the lookup
                                 // goes to the commands document linked to them. When there is
                                 // none the script gets an empty text, not a failure.
                                 const CommandDocument *commands = AppScripting::commandsForResults(&d);
                                 return Result{commands ? commands->scriptGetVariable(arguments) : QStringLiteral(""), {}};
                             }));
    registry.registerCommand(kind, QStringLiteral("closeNoSave"), on<ResultsDocument>([](ResultsDocument &d, const QVariantMap &) {
        d.scriptCloseDocNoSave();
        return Result{};
    }));
}

// Works in three stages: check the option, decide whether to save, then save and close. Each
// refusal returns before the close, so the document stays open.
Result ScriptingCommands::handleCloseScriptCommand(Document &document, const QVariantMap &arguments)
{
    // The default applies when the key is missing. A value that is present but has no text becomes
    // empty and is refused below. Case does not matter, so "YES" passes.
    const QString saving = arguments.value(QStringLiteral("saving"), QStringLiteral("ask")).toString().toLower();
    const QString savingIn = arguments.value(QStringLiteral("savingIn")).toString();
    if (saving != QLatin1String("yes") && saving != QLatin1String("no") && saving != QLatin1String("ask"))
        return Result::failure(LocalizedMessage("The \"saving\" option of close must be yes, no or ask."));

    bool save = saving == QLatin1String("yes");
    // With "ask" and no edits this block is skipped and save stays false, so the document closes
    // without a question.
    if (saving == QLatin1String("ask") && document.isDocumentEdited()) {
        // Without a window nobody can be asked, and closing would silently lose the changes.
        if (!hooks().askToSave)
            return Result::failure(LocalizedMessage("The document has unsaved changes."));
        const int answer = hooks().askToSave(&document);
        // The first button saves and the third drops the changes. The second, and any unexpected
        // code, counts as a cancel, so an unclear answer cannot lose work.
        if (answer != AlertFirstButtonReturn && answer != AlertThirdButtonReturn)
            return Result::failure(LocalizedMessage("The close was cancelled."));
        save = answer == AlertFirstButtonReturn;
    }
    if (save) {
        // Checked before saving, because a document that was never saved has no path to write to
        // unless "savingIn" gives one.
        if (savingIn.isEmpty() && document.filePath().isEmpty())
            return Result::failure(LocalizedMessage("The document has no file: give the path to save it in."));
        // A given path takes precedence even when the document already has a file. Both calls
        // answer null on success.
        const QString error = savingIn.isEmpty() ? document.save() : document.saveAs(savingIn);
        if (!error.isNull())
            return Result::failure(error);
    }
    // Comes last, after a needed save has succeeded, and the document is not touched again
    // afterwards.
    DocumentController::shared().closeDocument(&document);
    return Result{};
}
