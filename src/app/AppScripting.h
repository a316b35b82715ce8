// The application as control scripts and system scripting see it: the open documents by kind,
// the application object "vksapp", and the panels and the input dialog scripts put to the user.
#pragma once

#include "commands/ScriptApplication.h"
#include "language/ScriptObject.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

class CommandDocument;
class Document;
class ResultsDocument;

/// Main thread only, except where the back end's worker reads its object properties through
/// main-thread calls. Keeps no state: every list is read fresh from the document controller.
class AppScripting : public QObject, public ScriptObject, public ScriptApplication
{
public:
    /// The one application object.
    static AppScripting &shared();

    /// Every open document that is of `kind` or a subclass, in document order.
    static QList<Document *> docsOfType(const QMetaObject &kind);
    /// The first of them, or null.
    static Document *docOfType(const QMetaObject &kind);
    static QList<Document *> orderedCommands();
    static QList<Document *> orderedResults();
    /// The x-y plot documents (of the class the window layer names), in document order; none
    /// before it has named one.
    static QList<Document *> orderedPlots();
    /// Names the class of x-y plot documents (the plot window's document class).
    static void setPlotDocumentClass(const QMetaObject *kind);
    /// The first commands document, in document order, whose window ran its last analysis into
    /// `results`; null when none did (a results document opened from a file).
    static CommandDocument *commandsForResults(const ResultsDocument *results);

    // ScriptApplication
    ScriptValue applicationObject() override;
    void readOrderedCommandDocuments(RunServer &server) override;
    void readOrderedResultsDocuments(RunServer &server) override;
    ScriptValue valueOfDocument(Document *document) override;
    void openFile(const QString &path) override;
    void displayDocument(Document *document) override;
    QString userOpenFile(const QVariantMap &options, bool dir) override;
    QString userSaveFile(const QVariantMap &options) override;
    QVariantList doUserInputCommand(const QVariantMap &options) override;
    bool isResultsDocument(ScriptObject *object) override;
    int findNode(ScriptObject *results, double x, double y) override;
    QVariantMap crackClosure(ScriptObject *results, int node, double normalTraction, double shearTraction) override;
    QVariantList readGlobalColumn(ScriptObject *results, const QString &name) override;
    ScriptValue resultsOfCommands(CommandDocument *commands) override;
    QString lastLineOfResults(CommandDocument *commands) override;
    void stopResultsRun(CommandDocument *commands) override;

    // ScriptObject: "version", "class" and "name"; the document lists as object properties.
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;
    ScriptValue wqis_getObjectAttribute(const QString &name, RunServerInterface &sender) override;

private:
    AppScripting() = default;
    /// A new list value of the documents.
    static ScriptValue listOf(const QList<Document *> &documents);
    static ResultsDocument *resultsOf(CommandDocument *commands);
};
