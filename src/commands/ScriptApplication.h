// What a control script asks of the application: the application object "vksapp", the open
// documents in order, opening files, the panels and the input dialog, and the few results
// operations the object commands need. The back end sits below the application and the results
// documents, so the application installs its implementation here at start-up.
#pragma once

#include "language/ScriptValue.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class CommandDocument;
class Document;
class RunServer;
class ScriptObject;

/// Every operation runs on the main thread; a script's worker reaches them only through
/// main-thread calls it waits for (RunServer::onMain).
class ScriptApplication
{
public:
    virtual ~ScriptApplication() = default;

    /// Installs the application (not owned; null removes it). Done on the main thread before
    /// any run starts.
    static void install(ScriptApplication *application);
    /// The installed application, or null (a run then has no "vksapp").
    static ScriptApplication *shared();

    /// The application object, named "vksapp" in every control script.
    virtual ScriptValue applicationObject() = 0;
    /// Sets the server's returnValue to a new list of the open commands documents, or of the
    /// open results documents, in document order.
    virtual void readOrderedCommandDocuments(RunServer &server) = 0;
    virtual void readOrderedResultsDocuments(RunServer &server) = 0;
    /// The script value of an open commands or results document; no value for any other.
    virtual ScriptValue valueOfDocument(Document *document) = 0;
    /// Starts opening a file: "mpm" and "fea" (any case) as a results document, anything else
    /// as a commands document. The document finishes opening later and then becomes the
    /// recently opened one.
    virtual void openFile(const QString &path) = 0;
    /// Brings the window of an open commands or results document to the front.
    virtual void displayDocument(Document *document) = 0;

    /// The open panel (`dir`: a folder) and the save panel; an empty text when cancelled.
    virtual QString userOpenFile(const QVariantMap &options, bool dir) = 0;
    virtual QString userSaveFile(const QVariantMap &options) = 0;
    /// The text-input dialog: [title of the clicked button, text of the field].
    virtual QVariantList doUserInputCommand(const QVariantMap &options) = 0;

    /// Whether the object is a results document.
    virtual bool isResultsDocument(ScriptObject *object) = 0;
    /// The 1-based node of a results document nearest to (x, y); 0 without nodes.
    virtual int findNode(ScriptObject *results, double x, double y) = 0;
    /// Crack closure at a node of a results document; the keys and values of its result.
    virtual QVariantMap crackClosure(ScriptObject *results, int node, double normalTraction,
                                     double shearTraction) = 0;
    /// The first column and the column titled `name` of a results document's global results
    /// file, each a list of its title and then its values as texts; fewer than two when the
    /// file or the column is missing.
    virtual QVariantList readGlobalColumn(ScriptObject *results, const QString &name) = 0;
    /// The results document the commands document's window ran last; no value when none.
    virtual ScriptValue resultsOfCommands(CommandDocument *commands) = 0;
    /// The solver's last line (lower case) of that results document's run; null when unknown.
    virtual QString lastLineOfResults(CommandDocument *commands) = 0;
    /// Stops the solver of that results document.
    virtual void stopResultsRun(CommandDocument *commands) = 0;
};
