/*
 * Builds the commands window, an editor above an output view, and takes its text through
 * interpretation to analysis. interpret() hands the text to the back end, and doneProcessing()
 * records the outcome in m_isProcessed. If more than interpretation was asked for, the way leads
 * on through runAnalysisCmd(), runAnalysis() and feaMpmAnalysis() to launchAnalysis(), which
 * passes the output view's text on as solver input. m_recentChange decides whether an earlier
 * interpretation may be used again. Edits are registered with the document's undo manager, as the
 * editor's own undo is off.
 */
#include "language/window/TextController.h"

#include "app/AppController.h"
#include "app/BatchInterpretController.h"
#include "commands/RunControlState.h"
#include "commands/RunServer.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "language/VariableTable.h"
#include "language/window/CommandIndenter.h"
#include "language/window/LineFinder.h"
#include "language/window/OutputTextView.h"
#include "language/window/TextViewWithHelpMenu.h"
#include "platform/Alerts.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/window/TextEditFinder.h"
#include "platform/window/TextFindBar.h"
#include "platform/window/ToolbarCustomizeDialog.h"
#include "results/ResultsDocument.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QString kSaveBeforeAnalysis = QStringLiteral("Save commands before analysis");

// These identifiers are keys of the toolbar and menu maps and also the object names of the
// actions. runAnalysisCmd() reads the object name to tell which analysis was asked for, so the two
// uses must stay the same.
const QString kInterpret = QStringLiteral("InterpretCommands");
const QString kStop = QStringLiteral("StopInterpret");
const QString kRun = QStringLiteral("InterpretAndRun");
const QString kSubmit = QStringLiteral("InterpretAndSubmit");
const QString kCheck = QStringLiteral("InterpretAndCheck");
const QString kProcessInfo = QStringLiteral("ShowProcessInfo");
const QString kHelp = QStringLiteral("ToolBarHelpItem");
const QString &kPrint = ToolbarItemSet::printId;

/// The window's own toolbar items; the platform's items are added to them as the user chooses.
struct ToolbarItem
{
    // A reference, so building the table copies no string and does not depend on the platform's
    // print identifier being constructed already.
    const QString &identifier;
    const char *label;
    const char *toolTip;
    QStyle::StandardPixmap icon;
};

const ToolbarItem kToolbarItems[] = {
    {kInterpret, "Interpret", "Interpret the commands", QStyle::SP_MediaPlay},
    {kCheck, "Interpret and Check", "Interpret and build problem to check mesh and/or material points",
     QStyle::SP_FileDialogContentsView},
    {kRun, "FEA/MPM Analysis", "Interpret and do FEA or MPM analysis", QStyle::SP_MediaSeekForward},
    {kSubmit, "Background Analysis", "Interpret and submit background FEA or MPM analysis", QStyle::SP_ArrowUp},
    {kStop, "Stop", "Stop command interpretation", QStyle::SP_MediaStop},
    {kProcessInfo, "Process Info", "Show process info window", QStyle::SP_MessageBoxInformation},
    {kPrint, "Print", "Print commands or XML data", QStyle::SP_FileIcon},
    {kHelp, "Help", "Help", QStyle::SP_DialogHelpButton},
};

/// A path with its last extension (if any) replaced by `extension`.
QString withExtension(const QString &path, const QString &extension)
{
    return zvq_pathWithoutExtension(path) + u'.' + extension;
}

/// Asks the application delegate for one of its panels; the windowed delegate offers them as
/// slots, and batch mode and tests have none.
void callApplication(const char *member)
{
    AppController *app = SharedAppController();
    // The method table lists signatures, hence the added parentheses, while invokeMethod takes the
    // bare name. Asking first makes a delegate without the slot a quiet no-op.
    if (app && app->metaObject()->indexOfMethod(QByteArray(member) + "()") >= 0)
        QMetaObject::invokeMethod(app, member);
}

} // namespace

TextController::TextController(CommandDocument *document)
    : DocumentWindow(document)
    , m_document(document)
    , m_cmdFont(QStringLiteral("Courier"), 12)
{
    m_cmdFont.setStyleHint(QFont::TypeWriter);
    m_cmdFont.setFixedPitch(true);
    m_colorTable.insert(QStringLiteral("default"), palette().color(QPalette::Text));
    m_colorTable.insert(QStringLiteral("error"), QColor(Qt::red));
    m_colorTable.insert(QStringLiteral("dump"), QColor(Qt::blue));
    m_color = m_colorTable.value(QStringLiteral("default"));

    // The views take m_cmdFont as it is now, so its style hint and fixed pitch have to be set
    // before this.
    buildViews();
    buildToolBar();
    resize(820, 760);
    setFrameAutosaveName(QStringLiteral("Command"));

    if (m_document) {
        m_document->setMainController(this);
        showCommands(m_document->commands());
    }
    m_commandText->setFocus();
    // Closing cuts the links at once instead of waiting for the destructor, which calls the same
    // method, so detachFromRun() has to bear being run twice.
    connect(this, &DocumentWindow::windowWillClose, this, &TextController::detachFromRun);
    validateToolbarItems();
}

TextController::~TextController()
{
    detachFromRun();
}

// Brings the document's present window forward, or makes one when it has none. A document that is
// not a CommandDocument is ignored.
void TextController::showWindowFor(Document *document)
{
    auto *commands = qobject_cast<CommandDocument *>(document);
    if (!commands)
        return;
    TextController *window = windowOf(commands);
    if (!window)
        window = new TextController(commands);
    window->displayWindow();
}

TextController *TextController::windowOf(const Document *document)
{
    return dynamic_cast<TextController *>(DocumentWindow::mainWindowOf(document));
}

void TextController::buildViews()
{
    m_commandText = new TextViewWithHelpMenu;
    m_commandText->setObjectName(QStringLiteral("commandText"));
    m_commandText->setParentController(this);
    m_commandText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The colours are chosen once: a later change of the appearance leaves them.
    m_commandText->setCommandColors(AppController::isDarkMode());
    m_commandText->setDefaultFont(m_cmdFont);
    m_commandText->setOwnerDocument(m_document);
    m_commandText->setTrackIndents(true);
    m_commandText->setTabReplacement(QStringLiteral("  "));
    // noteEdit() registers typing with the document's undo manager instead; with the editor's own
    // history on as well, one edit would be held in two places.
    m_commandText->setUndoRedoEnabled(false);
    connect(m_commandText, &QPlainTextEdit::textChanged, this, &TextController::noteEdit);

    m_outputText = new OutputTextView;
    m_outputText->setObjectName(QStringLiteral("outputText"));
    m_outputText->setLineWrapMode(QTextEdit::NoWrap);
    m_outputText->setFont(m_cmdFont);
    // Tables in the output line up on 40 tab stops, one inch apart.
    QTextOption option = m_outputText->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int i = 1; i <= 40; ++i)
        tabs.append(QTextOption::Tab(96.0 * i, QTextOption::LeftTab));
    // The option was read from the document first, so only its tab stops change and its other
    // settings stay.
    option.setTabs(tabs);
    m_outputText->document()->setDefaultTextOption(option);

    // The find bar stands under the editor it searches, hidden until asked for.
    auto *editorPane = new QWidget;
    auto *editorLayout = new QVBoxLayout(editorPane);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    editorLayout->addWidget(m_commandText, 1);
    auto *findBar = new TextFindBar(editorPane);
    findBar->hide();
    editorLayout->addWidget(findBar);
    m_finder = new TextEditFinder(m_commandText, findBar);
    // Needs m_finder, which the actions are connected to, so the finder is made first.
    buildFindActions();

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(editorPane);
    splitter->addWidget(m_outputText);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
}

void TextController::buildFindActions()
{
    // The actions belong to the window, so their keys work before any menu is made and from
    // the output view and the find bar as well.
    auto add = [this](const QString &name, const char *label, const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(tr(label), this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        // m_finder is the receiver of the member functions and the context of the lambdas, so both
        // kinds of connection end with it.
        connect(action, &QAction::triggered, m_finder, slot);
        addAction(action);
        m_findActions.append(action);
    };
    QList<QKeySequence> replaceKeys = QKeySequence::keyBindings(QKeySequence::Replace);
    // Desktops without a binding of their own get the usual one.
    if (replaceKeys.isEmpty())
        replaceKeys = {QKeySequence(Qt::CTRL | Qt::Key_H)};
    add(QStringLiteral("Find"), "Find…", QKeySequence::keyBindings(QKeySequence::Find), [this] { m_finder->openBar(false); });
    add(QStringLiteral("Find Next"), "Find Next", QKeySequence::keyBindings(QKeySequence::FindNext),
        &TextEditFinder::findNext);
    add(QStringLiteral("Find Previous"), "Find Previous", QKeySequence::keyBindings(QKeySequence::FindPrevious),
        &TextEditFinder::findPrevious);
    add(QStringLiteral("Replace"), "Replace…", replaceKeys, [this] { m_finder->openBar(true); });
}

void TextController::buildToolBar()
{
    m_toolBar = addToolBar(tr("Commands"));
    m_toolBar->setObjectName(QStringLiteral("commandsToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);

    const QStringList allowed{ToolbarItemSet::separatorId, ToolbarItemSet::spaceId, ToolbarItemSet::flexibleSpaceId,
                              ToolbarItemSet::customizeId, kPrint, kInterpret, kRun, kSubmit, kStop, kHelp, kCheck,
                              kProcessInfo};
    // Background Analysis and Process Info are allowed above but are not part of this default row.
    const QStringList defaults{kInterpret, kCheck, kRun, kStop, ToolbarItemSet::flexibleSpaceId, kPrint,
                               ToolbarItemSet::customizeId, kHelp};
    m_toolBarItems = new ToolbarItemSet(m_toolBar, {allowed, defaults, {}, {}});
    for (const ToolbarItem &item : kToolbarItems) {
        QAction *action = m_toolBar->addAction(style()->standardIcon(item.icon), tr(item.label));
        action->setObjectName(item.identifier);
        action->setToolTip(tr(item.toolTip));
        // runAnalysisCmd() compares its sender with this map to tell a toolbar item from a menu
        // item, and validateToolbarItems() uses the Interpret and Stop entries without testing
        // them for null.
        m_items.insert(item.identifier, action);
        m_toolBarItems->add(item.identifier, action);
    }
    m_toolBarItems->addCustomizeItem();

    connect(m_items.value(kInterpret), &QAction::triggered, this, &TextController::interpretCmd);
    // Stop shares the slot of Interpret, because interpret() takes a request made during a run as
    // a stop request.
    connect(m_items.value(kStop), &QAction::triggered, this, &TextController::interpretCmd);
    // Each action passes itself on, as runAnalysisCmd() works out the option from its sender.
    for (const QString &id : {kRun, kCheck}) {
        QAction *action = m_items.value(id);
        connect(action, &QAction::triggered, this, [this, action] { runAnalysisCmd(action); });
    }
    connect(m_items.value(kSubmit), &QAction::triggered, this, &TextController::runBgAnalysisCmd);
    connect(m_items.value(kPrint), &QAction::triggered, this, &TextController::myCustomPrint);
    connect(m_items.value(kProcessInfo), &QAction::triggered, this, [] { callApplication("showProcessInfo"); });
    connect(m_items.value(kHelp), &QAction::triggered, this, [] { callApplication("showHelp"); });
    // The user's choice of items, the same for every commands window.
    m_toolBarItems->showSavedAndInstall();
}

void TextController::addDocumentMenus(QMenuBar *bar)
{
    QMenu *menu = bar->addMenu(tr("&Commands"));
    menu->setObjectName(QStringLiteral("Commands"));
    auto add = [this, menu](const QString &id, const char *label) {
        QAction *action = menu->addAction(tr(label));
        action->setObjectName(id);
        // Menu actions have the same object names as the toolbar's but a map of their own. Keeping
        // them out of m_items is what sends them to the tag branch of runAnalysisCmd().
        m_menuItems.insert(id, action);
        return action;
    };
    connect(add(kInterpret, "Interpret"), &QAction::triggered, this, &TextController::interpretCmd);
    // Menu items ask for their option by tag: the tag less 100, 101 and 102 interpreting afresh.
    QAction *check = add(kCheck, "Interpret and Check");
    check->setData(101);
    connect(check, &QAction::triggered, this, [this, check] { runAnalysisCmd(check); });
    QAction *run = add(kRun, "FEA/MPM Analysis");
    run->setData(102);
    connect(run, &QAction::triggered, this, [this, run] { runAnalysisCmd(run); });
    connect(add(kSubmit, "Background Analysis"), &QAction::triggered, this, &TextController::runBgAnalysisCmd);
    connect(add(kStop, "Stop"), &QAction::triggered, this, &TextController::interpretCmd);
    menu->addSeparator();
    menu->addAction(tr("Export Solver Input…"), this, &TextController::exportXMLCommands)
        ->setObjectName(QStringLiteral("Export Solver Input"));
    menu->addAction(tr("Indent Commands"), this, &TextController::indentTheCommands)
        ->setObjectName(QStringLiteral("Indent Commands"));
    menu->addAction(tr("Print…"), this, &TextController::myCustomPrint);
    menu->addSeparator();
    menu->addActions(m_findActions);
    QAction *goToLine = menu->addAction(tr("Go to Line…"), this, [] { LineFinder::sharedInstance()->orderFrontLinePanel(); });
    goToLine->setObjectName(QStringLiteral("Go to Line"));
    // Which text view has the focus can change between two openings of the menu, so the item is
    // judged anew each time it is about to show.
    connect(menu, &QMenu::aboutToShow, goToLine,
            [goToLine] { goToLine->setEnabled(LineFinder::sharedInstance()->validateMenuItem()); });
    // The new items start enabled, so they are matched at once to a run that may already be going
    // on.
    validateToolbarItems();
}

QAction *TextController::toolbarItem(const QString &identifier) const
{
    return m_items.value(identifier);
}

// Before the first run there is no back end, so Interpret is enabled and Stop is not. After a stop
// request the control no longer reads RunRunning, but m_interpreting stays true until
// doneProcessing(), so both are disabled in between. The toolbar must have been built before this
// is called; the menu items may still be absent.
void TextController::validateToolbarItems()
{
    const int state = m_runServe ? m_runServe->control() : RunIdle;
    const bool canInterpret = !m_runServe || (state != RunRunning && !m_interpreting);
    const bool canStop = m_runServe && state == RunRunning;
    m_items.value(kInterpret)->setEnabled(canInterpret);
    m_items.value(kStop)->setEnabled(canStop);
    if (QAction *item = m_menuItems.value(kInterpret))
        item->setEnabled(canInterpret);
    if (QAction *item = m_menuItems.value(kStop))
        item->setEnabled(canStop);
}

// ---- the output view

void TextController::insertOutput(const QString &text, bool atStart)
{
    // A cursor of its own leaves the user's selection in the view out of the insertion; inserting
    // through the view's cursor would replace the selected text.
    QTextCursor cursor(m_outputText->document());
    cursor.movePosition(atStart ? QTextCursor::Start : QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(m_color);
    cursor.insertText(text, format);
    // The view goes to the bottom even when the text was put at the start.
    m_outputText->verticalScrollBar()->setValue(m_outputText->verticalScrollBar()->maximum());
}

void TextController::clear()
{
    m_outputText->clear();
}

void TextController::appendString(const QString &text)
{
    insertOutput(text, false);
}

void TextController::startString(const QString &text)
{
    insertOutput(text, true);
}

// Affects only text inserted afterwards. A name that is not in the table selects the default
// colour.
void TextController::setColorByName(const QString &name)
{
    m_color = m_colorTable.value(name, m_colorTable.value(QStringLiteral("default")));
}

void TextController::scrollToTop()
{
    m_outputText->moveCursor(QTextCursor::Start);
    m_outputText->verticalScrollBar()->setValue(0);
}

// ---- the editor

void TextController::setCmdFont(const QFont &font)
{
    m_cmdFont = font;
    m_commandText->setDefaultFont(font);
    m_outputText->setFont(font);
}

void TextController::noteEdit()
{
    const QString now = m_commandText->toPlainText();
    // The signal also comes when only formatting changes, as when the text is recoloured, and that
    // is no edit.
    if (now == m_shownText)
        return;
    // The shown text is brought up to date even while m_settingText is on. Otherwise the next
    // typed character would be compared with the text from before the replacement, and its undo
    // step would cover far too much.
    const QString before = std::exchange(m_shownText, now);
    if (m_settingText)
        return;
    m_recentChange = true;
    if (!m_document)
        return;
    // The edit is what lies between the common start and the common end of the two texts.
    const qsizetype shorter = std::min(before.size(), now.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == now[start])
        ++start;
    // Going from "abcd" to "abXcd" gives start 2 and end 2, so nothing was removed and 1 character
    // was added at 2. The limit shorter - start keeps both ends from counting a character twice:
    // from "aa" to "aaa", start is 2 and end must stay 0, or the removed length would turn
    // negative.
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    const QString removed = before.mid(start, before.size() - start - end);
    const int added = int(now.size() - start - end);
    // Registering counts the change in the document; the inverse registers the redo.
    QPointer<TextController> self(this);
    // The undo step is held by the document's undo manager and may outlast this window; the
    // guarded pointer then turns it into a no-op. Only the differing piece is stored, not the
    // whole text.
    m_document->undoManager()->registerUndo([self, position = int(start), added, removed] {
        if (self)
            self->replaceRange(position, added, removed);
    });
}

// Puts text in place of the given range, as one step of undo or redo. m_settingText is left off on
// purpose: the insertion comes back through noteEdit(), which registers the opposite change.
// Position and length must fit the text as it stands, which holds as long as each change to it is
// undone in order.
void TextController::replaceRange(int position, int length, const QString &text)
{
    QTextCursor cursor(m_commandText->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    m_commandText->setTextCursor(cursor);
}

void TextController::storeData()
{
    if (m_document)
        m_document->setCommands(m_commandText->toPlainText());
}

// Loads text without an undo step and without setting m_recentChange. The flag has to be on during
// setString(), because noteEdit() is called from within it.
void TextController::showCommands(const QString &text)
{
    m_settingText = true;
    m_commandText->setString(text);
    m_settingText = false;
    m_commandText->moveCursor(QTextCursor::Start);
}

QString TextController::editorText() const
{
    return m_commandText->toPlainText();
}

// Leaves m_settingText alone, so a direct call is registered by noteEdit() like typing, while
// replaceTextUndoably() turns the flag on around it and registers the step itself.
void TextController::setEditorText(const QString &text)
{
    m_commandText->replaceAllText(text);
}

// Swaps the whole text as a single step. The earlier text must be read before the swap, since it
// is what the undo puts back.
void TextController::replaceTextUndoably(const QString &text)
{
    const QString previous = m_commandText->toPlainText();
    m_settingText = true;
    setEditorText(text);
    m_settingText = false;
    registerTextUndo(previous);
}

void TextController::registerTextUndo(const QString &previous)
{
    m_recentChange = true;
    if (!m_document)
        return;
    // The inverse registers its own inverse, which is the redo.
    QPointer<TextController> self(this);
    m_document->undoManager()->registerUndo([self, previous] {
        if (self)
            self->replaceTextUndoably(previous);
    });
}

void TextController::indentTheCommands()
{
    const QString previous = m_commandText->toPlainText();
    // The flag keeps noteEdit() from registering the changes of the indenter one by one; the whole
    // command becomes one step below.
    m_settingText = true;
    m_commandText->indentCommands_keywords(QStringLiteral("  "), CommandIndenter::blockKeywords());
    m_settingText = false;
    registerTextUndo(previous);
    // Comes after the registration so that the name goes to the step just made.
    if (m_document)
        m_document->undoManager()->setActionName(tr("Indent Commands"));
}

void TextController::myCustomPrint()
{
    // A headless run has nobody to answer the print dialog.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Read before the dialog opens, because the dialog takes the keyboard focus and the choice
    // between output and commands would be lost.
    const bool output = m_outputText->hasFocus();
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (output)
        m_outputText->print(&printer);
    else
        m_commandText->print(&printer);
}

// ---- interpreting

void TextController::setPostInterpretOption(int option)
{
    // The scripted options are stored as their plain counterparts, so doneProcessing() need only
    // compare with InterpretOnly. That a script asked is kept apart, in m_runningScript.
    m_postInterpretOption.store(option == ScriptedRun ? FullRun : option == ScriptedInterpret ? InterpretOnly : option);
}

void TextController::interpret(int option)
{
    m_numProcessors.store(0);
    setPostInterpretOption(option);
    // The back end is made at the first request and kept for later runs, so its control can be
    // tested below.
    if (!m_runServe)
        m_runServe = RunServer::initWithController(this);
    // A request while a run goes on (or is still finishing after a stop) is a stop request; the
    // stored option stays, so the stopped run starts nothing afterwards.
    if (m_interpreting || m_runServe->control() != RunIdle) {
        m_runServe->setControl(RunIdle);
        validateToolbarItems();
        return;
    }
    // The value -1 says there is no usable interpretation. It stays so until doneProcessing()
    // reports another type, and runAnalysis() interprets first whenever it finds it.
    m_isProcessed = -1;
    const bool scripted = option == ScriptedRun || option == ScriptedInterpret;
    m_runningScript.store(scripted);
    // Only a scripted run receives the document's script variables; any other run is given a null
    // seed.
    VariableTable seed;
    if (scripted && m_document) {
        const QMap<QString, QString> &variables = m_document->scriptVariables();
        for (auto it = variables.begin(); it != variables.end(); ++it)
            seed.setValue(it.key(), it.value());
    }
    // Set before the run is started: a request arriving from then on counts as a stop, and a
    // doneProcessing() that comes early is not overwritten by this line.
    m_interpreting = true;
    m_runServe->doAnalysisThread(m_commandText->toPlainText(), scripted ? &seed : nullptr);
    validateToolbarItems();
}

// Only asks the run to stop. m_interpreting is left as it is, since doneProcessing() clears it
// when the run has really ended. Unlike interpret(), this does nothing when the control is already
// idle.
void TextController::killThread()
{
    if (m_runServe && m_runServe->control() != RunIdle)
        m_runServe->setControl(RunIdle);
}

void TextController::detachFromRun()
{
    // The document's link is cleared only while it still names this window, so a controller set
    // later is not cut off.
    if (m_document && m_document->mainController() == this)
        m_document->setMainController(nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_runServe) {
        // The worker keeps the back end alive and finishes on its own; it must not reach a window
        // that is gone.
        m_runServe->setControl(RunIdle);
        m_runServe->detachController();
    }
}

void TextController::interpretCmd()
{
    interpret(InterpretOnly);
}

// Handles three kinds of sender. A toolbar action is known by its object name, another action by
// its tag, and null means doneProcessing() is carrying on. In the null case the stored option and
// m_bgFlag are kept, which is how a background request survives the interpretation in front of it.
void TextController::runAnalysisCmd(QObject *sender)
{
    int option = m_postInterpretOption.load();
    if (sender) {
        auto *action = qobject_cast<QAction *>(sender);
        if (action && m_items.value(action->objectName()) == action) {
            option = action->objectName() == kRun ? FullRun : action->objectName() == kCheck ? CheckRun : InterpretOnly;
            // Marking the text as changed makes runAnalysis() interpret again even when a finished
            // interpretation is at hand.
            if (option != InterpretOnly)
                m_recentChange = true;
        } else {
            const int tag = action ? action->data().toInt() : 0;
            option = tag - 100;
            if (tag == 101 || tag == 102)
                m_recentChange = true;
        }
        m_bgFlag = 0;
    }
    runAnalysis(option);
}

// Does not set m_recentChange, so when the last interpretation still holds, the analysis starts
// from it without another run. The flag is set first because runAnalysis() may reach
// feaMpmAnalysis() at once.
void TextController::runBgAnalysisCmd()
{
    m_bgFlag = 1;
    runAnalysis(FullRun);
}

// Chooses between three cases: nothing interpreted yet starts an interpretation, an unchanged text
// goes straight to the analysis, and a changed text drops the old result and tries again.
void TextController::runAnalysis(int option)
{
    setPostInterpretOption(option);
    if (m_isProcessed == -1) {
        interpret(option);
        return;
    }
    if (!m_recentChange) {
        feaMpmAnalysis(QString());
        return;
    }
    // With -1 stored, the call below takes the first branch, so the recursion is one level deep.
    m_isProcessed = -1;
    runAnalysis(m_postInterpretOption.load());
}

void TextController::handleError(const QString &message, const QString &commandText, qsizetype location)
{
    m_commandText->setFocus();
    // The same line rule as batch mode's FILE:LINE reports.
    const int line = BatchInterpretController::lineOfLocation(m_commandText->toPlainText(), location);
    const QTextBlock block = m_commandText->document()->findBlockByNumber(line - 1);
    if (block.isValid()) {
        QTextCursor cursor(block);
        // A block's length includes its line end, and for the last block that would lie one past
        // the last cursor position. In "ab" and "cd" on two lines, the second block starts at 3
        // with length 3, which gives 6, while the character count of 6 allows 5 at most.
        const int end = qMin(block.position() + block.length(), m_commandText->document()->characterCount() - 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        m_commandText->setTextCursor(cursor);
        m_commandText->ensureCursorVisible();
    }
    if (m_document)
        m_document->setRunStatus(message);
    AppController::infoAlert(message, commandText, this);
    validateToolbarItems();
}

// Ends a run. A type of -1 means there is no result to analyse; any other type is kept as the kind
// of analysis. When an analysis was asked for, control goes on to runAnalysisCmd(), and the
// closing steps at the end are left out, so m_runningScript is still set when feaMpmAnalysis()
// reads it.
void TextController::doneProcessing(int analysisType)
{
    m_interpreting = false;
    scrollToTop();
    m_isProcessed = analysisType;
    validateToolbarItems();

    if (m_postInterpretOption.load() != InterpretOnly && analysisType != -1) {
        // Without this, runAnalysis() would take the text as changed and interpret it again, and
        // each finished run would start another. The timer has this window as context, so it does
        // not fire once the window is gone.
        m_recentChange = false;
        // After the back end's waiting call has returned.
        QTimer::singleShot(0, this, [this] { runAnalysisCmd(nullptr); });
        return;
    }
    if (analysisType == -1 && m_runServe && m_runServe->runStyle() == 1)
        appendString(QStringLiteral("\nInterpretation Stopped"));
    if (m_document)
        m_document->setRunStatus(analysisType == -1 ? CommandDocument::StatusStopped
                                                    : CommandDocument::StatusInterpreted);
    // After a scripted run the result is not used again: the next analysis interprets the text
    // afresh. After any other run it may be used until the text is edited. The script flag must be
    // read before it is cleared.
    m_recentChange = m_runningScript.load();
    m_runningScript.store(false);
}

Document *TextController::scriptDocument() const
{
    return m_document;
}

void TextController::displayWindow()
{
    show();
    raise();
    activateWindow();
}

const VariableTable *TextController::backEndVariables() const
{
    // The worker writes the run's variables while it runs; they are read between runs only.
    if (!m_runServe || m_interpreting)
        return nullptr;
    // Points into the back end's own table, which the next run writes to, so the pointer should be
    // used at once and not kept.
    return &m_runServe->variables();
}

// ---- results documents and the hand-over

ResultsDocument *TextController::resultsDoc() const
{
    return m_resultsDoc;
}

Document *TextController::resultsDocument() const
{
    return m_resultsDoc.data();
}

QString TextController::resultsAnalysisStatus() const
{
    return m_resultsDoc ? m_resultsDoc->analysisStatus() : QString();
}

// Drops the link without closing the document. The observer was added for this one window, so it
// has to be removed before m_resultsWindow is cleared.
void TextController::forgetResults()
{
    if (m_resultsWindow)
        NotificationCenter::defaultCenter().removeObserver(this, ResultsDocument::ResultsClosingNotification,
                                                           m_resultsWindow);
    m_resultsWindow = nullptr;
    m_resultsDoc = nullptr;
}

// Called when the results window announces its closing; the next analysis then makes a new results
// document.
void TextController::resultsClosing()
{
    forgetResults();
}

void TextController::closeResultsDocument()
{
    ResultsDocument *results = m_resultsDoc;
    if (!results)
        return;
    // The link goes first: the results window's closing notice then finds nothing to drop.
    forgetResults();
    DocumentController::shared().closeDocument(results);
}

// Finds or makes the results document and then launches, calling itself again after each
// preparation. A null path means that no file has been chosen yet. In a first foreground run the
// document is made, saved and marked with np -1; the second call finds that mark, stores the real
// type and launches. An interpretation must have finished, since m_isProcessed supplies the type:
// 10 and above is MPM, so 9 gives "fea" and 10 gives "mpm".
void TextController::feaMpmAnalysis(const QString &path)
{
    if (!m_document)
        return;
    const bool mpm = m_isProcessed >= 10;
    const QString extension = mpm ? QStringLiteral("mpm") : QStringLiteral("fea");
    QString resultsPath = path;
    const bool scripted = m_runningScript.load();

    if (m_bgFlag != 0 && resultsPath.isNull()) {
        if (!scripted) {
            // Proposed as the foreground run's panel does: beside the last results file, else
            // beside the commands file.
            const QString chosen = Alerts::runSavePanel(
                ResultsDocument::savePanelBeside(m_lastURL.isEmpty() ? m_document->myFileName() : m_lastURL, mpm));
            // The chosen path comes back as the argument, so the second call skips this block and
            // the panel is not shown again. Cancelling launches nothing.
            if (!chosen.isEmpty())
                feaMpmAnalysis(chosen);
            return;
        }
        // A script is not asked for a file name: the name comes from m_scriptPick or else the
        // commands file, so "/a/plate.txt" becomes "/a/plate.fea" for an FEA run.
        resultsPath = withExtension(m_scriptPick.isNull() ? m_document->myFileName() : m_scriptPick, extension);
    }

    if (m_resultsDoc) {
        // A results document is used again if it is marked as not yet run or if the results go to
        // a path of their own. Otherwise it is closed first, so that the repeated call finds none
        // and makes a new one.
        if (m_resultsDoc->np() == -1 || !resultsPath.isNull()) {
            m_resultsDoc->setNp(m_isProcessed);
            launchAnalysis(resultsPath);
            return;
        }
        // It holds an earlier run.
        closeResultsDocument();
        feaMpmAnalysis(QString());
        return;
    }

    auto *results = qobject_cast<ResultsDocument *>(AppController::openMyDocumentOfType(
        mpm ? ResultsDocument::MPMResultsType : ResultsDocument::FEAResultsType, true));
    if (!results) {
        AppController::criticalAlert(tr("The results document could not be made."), QString(), this);
        return;
    }
    m_resultsDoc = results;
    results->setNp(m_isProcessed);
    // The window's closing notice is what clears the link when the user closes the results. With
    // no window there is nothing to observe, and m_resultsWindow keeps its value.
    if (ResultsDocument::Controller *window = results->resControl()) {
        m_resultsWindow = window->windowObject();
        NotificationCenter::defaultCenter().addObserver(this, ResultsDocument::ResultsClosingNotification,
                                                        m_resultsWindow,
                                                        [this](const Notification &) { resultsClosing(); });
    }

    // A background run already has its path, so the new results document is not saved under a name
    // here.
    if (!resultsPath.isNull()) {
        launchAnalysis(resultsPath);
        return;
    }

    QString saveAt;
    if (scripted) {
        saveAt = withExtension(m_scriptPick.isNull() ? m_document->myFileName() : m_scriptPick, extension);
        results->setInputURL(m_lastURL);
    } else {
        results->setInputURL(m_lastURL.isEmpty() ? m_document->myFileName() : m_lastURL);
        saveAt = Alerts::runSavePanel(results->prepareSavePanel());
        if (saveAt.isEmpty()) {
            // Cancelled: the interpretation stays in the output view.
            closeResultsDocument();
            return;
        }
    }
    const QString error = results->saveAs(saveAt);
    // A null string stands for success, so the test is for null and not for empty.
    if (!error.isNull()) {
        // Without its file the run would have nowhere to put its input and results.
        closeResultsDocument();
        m_document->setRunStatus(error);
        if (!scripted)
            AppController::criticalAlert(tr("The results file could not be saved."), error, this);
        return;
    }
    // Replaces the type stored above with the mark for a document that is ready but not yet run.
    // Without it the call below would take the document for an earlier run, close it and start
    // over.
    results->setNp(-1);
    if (!scripted)
        m_lastURL = results->filePath();
    feaMpmAnalysis(QString());
    // The script's request is used up: its file name is dropped, and the next analysis has to
    // interpret again.
    if (scripted) {
        m_runningScript.store(false);
        m_recentChange = true;
        m_scriptPick = QString();
    }
}

// Needs both the commands document and the results document, which feaMpmAnalysis() has made sure
// of. A null path stands for the commands file's own name.
void TextController::launchAnalysis(const QString &path)
{
    m_document->setRunStatus(CommandDocument::StatusAnalyzing);
    m_resultsDoc->setAnalysisStatus(ResultsDocument::StatusAnalyzing);
    // Saves only when the user's setting asks for it, the document already has a file and there
    // are unsaved edits. A failed save is reported, but the analysis still goes on.
    if (UserDefaults::standard().boolForKey(kSaveBeforeAnalysis) && !m_document->filePath().isEmpty()
        && m_document->isDocumentEdited()) {
        const QString error = m_document->save();
        if (!error.isNull())
            AppController::criticalAlert(tr("The commands could not be saved before the analysis."), error, this);
    }
    // The solver input is whatever the output view holds at this moment, so text appended to it
    // before the launch goes along.
    m_resultsDoc->docLaunchAnalysis(m_outputText->toPlainText(), path.isNull() ? m_document->myFileName() : path,
                                    this, m_isProcessed, m_bgFlag, m_numProcessors.load());
}

// ---- export of the solver input

QString TextController::writeXMLCommands(const QString &path)
{
    // Returns a null string on success and the error text otherwise, which is what
    // exportXMLCommands() tests.
    return writeUtf8(path, m_outputText->toPlainText());
}

QString TextController::writeOutput(const QString &path)
{
    return writeXMLCommands(path);
}

void TextController::exportXMLCommands()
{
    PanelRequest request;
    request.title = tr("Export Solver Input");
    request.extensions = {QStringLiteral("kvcmd"), QStringLiteral("xml")};
    if (m_document && !m_document->filePath().isEmpty()) {
        const QFileInfo commands(m_document->filePath());
        request.directory = commands.absolutePath();
        // Only the last extension is replaced, so "plate.v2.txt" is offered as "plate.v2.xml". A
        // document without a file gets no proposal.
        request.fileName = commands.completeBaseName() + QStringLiteral(".xml");
    }
    const QString path = Alerts::runSavePanel(request);
    if (path.isEmpty())
        return;
    const QString error = writeXMLCommands(path);
    if (!error.isNull())
        AppController::criticalAlert(tr("The XML input commands could not be saved to a file"), error);
}
