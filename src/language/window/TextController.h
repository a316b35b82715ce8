// The window of a commands document: the editor above the interpreter's output, and the
// toolbar that interprets, checks and runs the commands. The window owns the interpreter back
// end (made on the first interpretation) and is the InterpretController it reports to; for a
// check or a run it hands the solver input to a results document of the FEA or MPM type.
#pragma once

#include "commands/InterpretController.h"
#include "language/CommandDocument.h"
#include "language/window/TextViewWithHelpMenu.h"
#include "platform/window/DocumentWindow.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class OutputTextView;
class QAction;
class QToolBar;
class ResultsDocument;
class RunServer;
class TextEditFinder;

class TextController : public DocumentWindow, public InterpretController, public CommandDocument::Controller
{
    Q_OBJECT
public:
    /// What follows an interpretation; 3 and 4 are asked by scripts and stored as 2 and 0.
    enum PostInterpretOption { InterpretOnly = 0, CheckRun = 1, FullRun = 2, ScriptedRun = 3, ScriptedInterpret = 4 };

    explicit TextController(CommandDocument *document);
    ~TextController() override;

    /// The window factory of commands documents: makes the window the first time, raises it
    /// afterwards.
    static void showWindowFor(Document *document);
    /// The window of a commands document; null when it has none.
    static TextController *windowOf(const Document *document);

    CommandDocument *commandDocument() const { return m_document; }

    // ---- InterpretController (the back end calls these on the main thread)

    void clear() override;
    void appendString(const QString &text) override;
    void startString(const QString &text) override;
    void handleError(const QString &message, const QString &commandText, qsizetype location) override;
    void doneProcessing(int analysisType) override;
    void setColorByName(const QString &name) override;
    void setNumProcessors(int count) override { m_numProcessors.store(count); }
    bool runningScript() const override { return m_runningScript.load(); }
    int postInterpretOption() const override { return m_postInterpretOption.load(); }
    Document *scriptDocument() const override;
    void displayWindow() override;
    QString writeOutput(const QString &path) override;

    // ---- CommandDocument::Controller

    void storeData() override;
    void showCommands(const QString &text) override;
    void killThread() override;
    QString resultsAnalysisStatus() const override;
    const VariableTable *backEndVariables() const override;
    void interpret(int option) override;
    void setScriptPick(const QString &path) override { m_scriptPick = path; }
    void setBgFlag(int flag) override { m_bgFlag = flag; }
    void closeResultsDocument() override;
    QString writeXMLCommands(const QString &path) override;
    QString editorText() const override;
    void setEditorText(const QString &text) override;

    // ---- User actions

    /// Interpret, and Stop while an interpretation runs.
    void interpretCmd();
    /// Check or Run from a toolbar item ("InterpretAndCheck" 1, "InterpretAndRun" 2, both
    /// interpreting afresh) or a menu item (option: its data tag less 100; tags 101 and 102
    /// interpret afresh). Without a sender, the run that follows an interpretation.
    void runAnalysisCmd(QObject *sender = nullptr);
    /// Background Analysis: reuses the last interpretation when the text has not changed.
    void runBgAnalysisCmd();
    /// Saves the output view's text (the solver input) where a save panel says.
    void exportXMLCommands();
    /// Re-indents the commands by their blocks, as one undoable change.
    void indentTheCommands();
    /// Prints the output view when it has the focus, else the commands.
    void myCustomPrint();
    /// The Commands menu: the toolbar's requests, export of the solver input and indenting.
    void addDocumentMenus(QMenuBar *bar) override;

    // ---- State

    TextViewWithHelpMenu *commandText() const { return m_commandText; }
    OutputTextView *outputText() const { return m_outputText; }
    /// Find, Find Next, Find Previous and Replace in the editor, through the bar under it.
    TextEditFinder *finder() const { return m_finder; }
    QToolBar *toolBar() const { return m_toolBar; }
    /// The toolbar item of an identifier ("InterpretCommands", "StopInterpret", ...); null for
    /// an unknown one.
    QAction *toolbarItem(const QString &identifier) const;
    const std::shared_ptr<RunServer> &runServe() const { return m_runServe; }
    ResultsDocument *resultsDoc() const;
    Document *resultsDocument() const override;
    const QString &lastURL() const { return m_lastURL; }
    void setLastURL(const QString &path) { m_lastURL = path; }
    int isProcessed() const { return m_isProcessed; }
    void setIsProcessed(int type) { m_isProcessed = type; }
    bool recentChange() const { return m_recentChange; }
    int bgFlag() const { return m_bgFlag; }
    const QString &scriptPick() const { return m_scriptPick; }
    int numProcessors() const { return m_numProcessors.load(); }
    /// Stores 3 as 2 and 4 as 0, every other value as it is.
    void setPostInterpretOption(int option);
    const QFont &cmdFont() const { return m_cmdFont; }
    void setCmdFont(const QFont &font);
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    /// Scrolls the output view to its first character.
    void scrollToTop();
    /// The results window of the last run closed: the link goes.
    void resultsClosing();

private:
    void buildViews();
    void buildToolBar();
    void buildFindActions();
    /// Interpret enabled when no interpretation runs, Stop only while one does.
    void validateToolbarItems();
    void runAnalysis(int option);
    /// Makes or reuses the results document and hands the run over; `path` is the results
    /// path of a background run (null when none is known yet).
    void feaMpmAnalysis(const QString &path);
    void launchAnalysis(const QString &path);
    /// Drops the results link and stops observing its window.
    void forgetResults();
    /// Inserts text in the current colour at the end (or the start) of the output view.
    void insertOutput(const QString &text, bool atStart);
    /// Every change of the editor text: the user's edits go to the document's undo manager
    /// (the editor keeps no history of its own, so the window has one history in one order).
    void noteEdit();
    /// Replaces `length` characters at `position` by `text`, as an edit of the user's.
    void replaceRange(int position, int length, const QString &text);
    /// Replaces the editor text as one change the document's undo manager can undo.
    void replaceTextUndoably(const QString &text);
    /// Registers the return to `previous` after the window replaced the whole text.
    void registerTextUndo(const QString &previous);
    /// The window is going: stop the interpretation and make sure the worker never calls back.
    void detachFromRun();

    QPointer<CommandDocument> m_document;
    TextViewWithHelpMenu *m_commandText = nullptr;
    OutputTextView *m_outputText = nullptr;
    QToolBar *m_toolBar = nullptr;
    TextEditFinder *m_finder = nullptr;
    QList<QAction *> m_findActions;
    QHash<QString, QAction *> m_items;
    /// The toolbar's items, made once, and the user's choice of them.
    class ToolbarItemSet *m_toolBarItems = nullptr;
    /// The Commands menu's items of the same identifiers.
    QHash<QString, QAction *> m_menuItems;
    std::shared_ptr<RunServer> m_runServe;
    QPointer<ResultsDocument> m_resultsDoc;
    /// The results window observed for "ResultsClosing".
    const void *m_resultsWindow = nullptr;
    QString m_lastURL;
    QHash<QString, QColor> m_colorTable;
    QColor m_color;
    QFont m_cmdFont;
    bool m_recentChange = true;
    int m_isProcessed = -1;
    std::atomic<int> m_postInterpretOption{0};
    std::atomic<bool> m_runningScript{false};
    int m_bgFlag = 0;
    QString m_scriptPick;
    std::atomic<int> m_numProcessors{0};
    /// From the start of an interpretation until the back end reports its end: a stopped run
    /// is still finishing until then, and no second one may start beside it.
    bool m_interpreting = false;
    /// While the window itself sets the editor text: that is no edit of the user's.
    bool m_settingText = false;
    /// The editor text after the last change, to tell what the next one replaced.
    QString m_shownText;
};
