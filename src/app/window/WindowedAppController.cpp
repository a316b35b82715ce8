/*
 * Runs the application's windowed side: at launch it connects document types, scripts and plots to
 * their windows, and afterwards it tracks the main window and owns the panels. An event filter on
 * the application turns activation and closing of main-capable windows into notifications.
 * updatePanels() and updateNoWindows() keep m_mainWindow, which the expression panel uses to find
 * what it acts on. Panels are made on first use and kept in plain pointers, so code that may run
 * earlier checks for null.
 */
#include "app/window/WindowedAppController.h"

#include "app/ExternalOpener.h"
#include "app/window/AboutPanel.h"
#include "app/window/ExpressionController.h"
#include "app/window/HelpViewer.h"
#include "app/window/MainMenu.h"
#include "app/window/MessageController.h"
#include "app/window/PreferencesWindow.h"
#include "app/ScriptDialogs.h"
#include "app/window/ProcessInfoController.h"
#include "app/window/UserInputPanel.h"
#include "app/window/WindowScripting.h"

#include "language/CommandDocument.h"
#include "language/window/LineFinder.h"
#include "language/window/TextController.h"
#include "mesh/PlotExpressionHolder.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "platform/DocumentController.h"
#include "platform/window/DocumentWindow.h"
#include "results/ResultsDocument.h"
#include "results/window/ResultsController.h"
#include "xyplot/resultsplots/window/AddWzPlotPanel.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"
#include "xyplot/resultsplots/window/ResultsPlotWindows.h"
#include "xyplot/resultsplots/window/TimePlotDocument.h"
#include "xyplot/window/PlotDocument.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

#include <QApplication>
#include <QEvent>

namespace {

// Document and plot windows become main; panels, dialogs and menus never do.
bool canBecomeMain(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Qt passes a window's activation on to its child widgets too, so the isWindow() test keeps
    // one activation from being reported again for each child. The type test leaves out dialogs,
    // tools and popups, which have window types of their own.
    return widget && widget->isWindow() && widget->windowType() == Qt::Window;
}

void showPanel(QWidget *panel)
{
    // show() alone does not bring forward a panel that is already open behind other windows, hence
    // the raise and the activation.
    panel->show();
    panel->raise();
    panel->activateWindow();
}

} // namespace

WindowedAppController::WindowedAppController(QObject *parent)
    : AppController(parent)
{
}

WindowedAppController::~WindowedAppController()
{
    // The application object may already be gone at this point. The filter comes off before the
    // panels are deleted, so events from their destruction no longer pass through this object.
    if (qApp)
        qApp->removeEventFilter(this);
    // The panels are made without a parent, so they are deleted here; one that was never opened is
    // null, which delete accepts.
    delete m_preferences;
    delete m_expression;
    delete m_messages;
    delete m_processInfo;
    delete m_about;
    delete m_help;
}

void WindowedAppController::applicationDidFinishLaunching()
{
    // The base class's launch work comes first, then the window factories, so that document types
    // have their windows before the scripting commands are installed and published.
    AppController::applicationDidFinishLaunching();
    registerWindowFactories();
    qApp->installEventFilter(this);
    // Scripts ask the user through the real dialogs once there are windows.
    ScriptDialogs::setPanelRunner(&UserInputPanel::runForScript);
    WindowScripting::install(this);
    installPlotWindows();
    ExternalOpener::setBeeper(&QApplication::beep);
    if (UserDefaults::standard().boolForKey(QStringLiteral("Check for Updates")))
        checkForUpdate(nullptr);
}

void WindowedAppController::openLaunchArguments(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--new")) {
            // The title is consumed together with the option: "--new", "A", "b" makes a new
            // document from A and then opens b. A "--new" at the end of the line has no title and
            // does nothing.
            if (++i < arguments.size())
                newDocument(arguments[i]);
            continue;
        }
        MainMenu::openFile(arguments[i]);
    }
}

void WindowedAppController::registerWindowFactories()
{
    DocumentController &documents = DocumentController::shared();
    // Each window gets the application's menus the first time it is made.
    auto withMenus = [](void (*show)(Document *)) {
        // The function pointer is captured by value, because the returned factory outlives this
        // call.
        return [show](Document *document) {
            // Asked before show() runs, since afterwards a new window could not be told from one
            // that was already there, and the menus would be installed again each time the
            // document is shown.
            const bool isNew = DocumentWindow::mainWindowOf(document) == nullptr;
            show(document);
            if (!isNew)
                return;
            // Looked up again, because the window did not exist before show(); if none was made,
            // no menus are installed.
            if (DocumentWindow *window = DocumentWindow::mainWindowOf(document))
                MainMenu::install(window);
        };
    };
    documents.setWindowFactory(CommandDocument::TypeName, withMenus(&TextController::showWindowFor));
    documents.setWindowFactory(ResultsDocument::MPMResultsType, withMenus(&ResultsController::showResultsDocument));
    documents.setWindowFactory(ResultsDocument::FEAResultsType, withMenus(&ResultsController::showResultsDocument));
    // Plots live in windows only until their file format arrives: the type is known where windows are.
    if (!documents.typeNamed(PlotDocument::TypeName)) {
        // Registered only when the name is still unknown, so calling this function again does not
        // register the type twice. The results plot types below follow the same rule.
        documents.registerDocumentType({PlotDocument::TypeName,
                                        {PlotDocument::FileExtension, QStringLiteral("wzplt")},
                                        [] { return new PlotDocument; }});
    }
    documents.setWindowFactory(PlotDocument::TypeName, withMenus(&PlotDocument::showWindowFor));
    // Results plots have no file of their own: they are made from a results document.
    if (!documents.typeNamed(TimePlotDocument::TypeName))
        documents.registerDocumentType({TimePlotDocument::TypeName, {}, [] { return new TimePlotDocument; }});
    documents.setWindowFactory(TimePlotDocument::TypeName, withMenus(&PlotDocument::showWindowFor));
    if (!documents.typeNamed(Mesh2DPlotDocument::TypeName))
        documents.registerDocumentType({Mesh2DPlotDocument::TypeName, {}, [] { return new Mesh2DPlotDocument; }});
    documents.setWindowFactory(Mesh2DPlotDocument::TypeName, withMenus(&PlotDocument::showWindowFor));
    ResultsPlotWindows::install();
}

void WindowedAppController::installPlotWindows()
{
    // These callbacks hold this controller's address, so they may be called only while it lives.
    // They look up the expression panel at the time of the call, so none has to exist yet.
    MovieController::Services services;
    services.showHelp = [this] { showHelp(); };
    services.showExpressionPanel = [this] { showExpressionPanel(); };
    AddWzPlotPanel::setExpressionPanel([this] { showExpressionPanel(); });
    services.setPlotExprEnabled = [this](bool enabled) { setPlotExprEnabled(enabled); };
    services.installMenus = &MainMenu::install;
    MeshPlotWindows::install(std::move(services));
}

void WindowedAppController::applicationWillTerminate()
{
    // Deleted ahead of the base class's shutdown work. The pointer is cleared because the
    // destructor deletes it again and loadExpression() tests it.
    delete m_expression;
    m_expression = nullptr;
    AppController::applicationWillTerminate();
}

bool WindowedAppController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::Close) && canBecomeMain(watched)) {
        NotificationCenter::defaultCenter().post(
            type == QEvent::WindowActivate ? WindowDidBecomeMainNotification : WindowWillCloseNotification, watched);
    }
    // The event is only observed here; whether it goes on to its target is left to the base class.
    return AppController::eventFilter(watched, event);
}

void WindowedAppController::updatePanels(QObject *window)
{
    // Set before the base class runs, so that whatever it calls already sees the new main window.
    // An object that is not a widget leaves it null.
    m_mainWindow = qobject_cast<QWidget *>(window);
    AppController::updatePanels(window);
}

// Closing a window other than the main one leaves m_mainWindow as it is.
void WindowedAppController::updateNoWindows(QObject *window)
{
    // Until another window becomes main there is none: the panel's plot button then reaches
    // no window.
    if (window == m_mainWindow)
        m_mainWindow = nullptr;
    AppController::updateNoWindows(window);
}

void WindowedAppController::showPreferencePanel()
{
    if (!m_preferences)
        m_preferences = new PreferencesWindow;
    showPanel(m_preferences);
}

void WindowedAppController::showExpressionPanel()
{
    // The lambda reads m_mainWindow each time the panel asks, so the panel follows the window in
    // front instead of keeping the one it was opened with.
    if (!m_expression)
        m_expression = new ExpressionController([this] { return objectForExpression(m_mainWindow); });
    showPanel(m_expression);
    // Needed after the panel is made, because loadExpression() does nothing without one. It fills
    // the panel from the current window, or empties both fields when that window offers no
    // expression.
    loadExpression(m_mainWindow);
}

void WindowedAppController::loadExpression(QObject *window)
{
    if (!m_expression)
        return;
    PlotExpressionHolder *holder = objectForExpression(window);
    if (holder)
        m_expression->setExpression(holder->expression(), holder->expressionTitle());
    else
        m_expression->setExpression(QString(), QString());
}

void WindowedAppController::setPlotExprEnabled(bool enabled)
{
    if (m_expression)
        m_expression->enableButton(enabled);
}

void WindowedAppController::showMessagePanel()
{
    if (!m_messages)
        m_messages = new MessageController;
    showPanel(m_messages);
}

void WindowedAppController::setMsgPanelText(const QString &text, bool asAppend)
{
    // Makes the panel if necessary, so m_messages is not null on the next line.
    showMessagePanel();
    m_messages->setMessage(text, asAppend);
}

QString WindowedAppController::saveMessagePanel(const QString &path)
{
    // Without a message panel there is nothing to write, and the answer is a null string.
    return m_messages ? m_messages->writeMessage(path) : QString();
}

void WindowedAppController::showProcessInfo()
{
    if (!m_processInfo)
        m_processInfo = new ProcessInfoController;
    m_processInfo->startMonitoring();
}

void WindowedAppController::orderFrontLinePanel()
{
    LineFinder::sharedInstance()->orderFrontLinePanel();
}

bool WindowedAppController::canGoToLine() const
{
    // Asks the same shared finder that orderFrontLinePanel() opens, so the menu state and the
    // action agree.
    return LineFinder::sharedInstance()->validateMenuItem();
}

void WindowedAppController::showAboutPanel()
{
    if (!m_about)
        m_about = new AboutPanel(AboutInfo::read());
    showPanel(m_about);
}

void WindowedAppController::showHelpViewer(const QString &path, const QString &anchor)
{
    if (!m_help)
        m_help = new HelpViewer;
    // The viewer is given the page even when it already exists, so one viewer serves every
    // request.
    m_help->showPage(path, anchor);
}

QString WindowedAppController::scriptsFolderOfWindow(QObject *window) const
{
    auto *documentWindow = qobject_cast<DocumentWindow *>(window);
    Document *document = documentWindow ? documentWindow->document() : nullptr;
    // A null document fails both casts, so this test also covers windows that are not document
    // windows and protects the filePath() calls below.
    if (!qobject_cast<CommandDocument *>(document) && !qobject_cast<ResultsDocument *>(document))
        return {};
    // A document never saved has no folder, so the answer is empty; one at /a/b/run.txt answers
    // /a/b.
    if (document->filePath().isEmpty())
        return {};
    return QFileInfo(document->filePath()).absolutePath();
}
