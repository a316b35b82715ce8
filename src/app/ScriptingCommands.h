// The commands that system scripting offers: those of the application (the message panel, the
// log and the script dialogs), of commands documents (interpret, run, export the solver input,
// the script variables, closing) and of results documents (sections, global results, nodes,
// crack closure, variables of the run's commands). The dialog and message commands answer the
// same on every object, so a script may address whichever it holds.
#pragma once

#include "language/LocalizedMessage.h"
#include "platform/ScriptingRegistry.h"

#include <QString>

#include <functional>

class AppController;
class Document;

class ScriptingCommands
{
public:
    static const QString CommandsKind; // "commands"
    static const QString ResultsKind;  // "results"

    /// What only the window layer can answer.
    struct WindowHooks
    {
        /// Asks whether a document's unsaved changes are to be saved: an AlertButtonCode of the
        /// buttons Save, Cancel and Don't Save.
        std::function<int(Document *)> askToSave;
    };

    /// Registers the object kinds and every command with the shared registry; `application` is
    /// the object of the application's commands.
    static void install(AppController *application, WindowHooks hooks = {});

    /// Closing a document by script: "saving" is "no" (drop the changes), "yes" (save first,
    /// into "savingIn" when given) or "ask" (the default: ask only when there are unsaved
    /// changes). A failed save or a cancel keeps the document open and answers why.
    static ScriptingRegistry::Result handleCloseScriptCommand(Document &document, const QVariantMap &arguments);

    /// A handler of a document kind: the target cast to the document's class.
    template <class T, class F>
    static ScriptingRegistry::Handler on(F command)
    {
        return [command](QObject *target, const QVariantMap &arguments) -> ScriptingRegistry::Result {
            auto *document = qobject_cast<T *>(target);
            if (!document)
                return ScriptingRegistry::Result::failure(LocalizedMessage("The scripted object cannot take this command."));
            return command(*document, arguments);
        };
    }

    /// The application's commands (message panel, log, dialogs) on the objects of a kind.
    static void installApplicationCommands(const QString &kind);

private:
    static void installCommandsDocumentCommands();
    static void installResultsDocumentCommands();
};
