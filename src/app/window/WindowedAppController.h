// The application delegate of a windowed run: it makes the preferences window, the two panels,
// the about panel and the help viewer on first use, tells the panels which window is in front
// and checks for updates at launch.
#pragma once

#include "app/AppController.h"

#include <QPointer>
#include <QWidget>

class AboutPanel;
class ExpressionController;
class HelpViewer;
class MessageController;
class PreferencesWindow;
class ProcessInfoController;

class WindowedAppController : public AppController
{
    Q_OBJECT
public:
    explicit WindowedAppController(QObject *parent = nullptr);
    ~WindowedAppController() override;

    /// Also gives the document types their windows.
    void applicationDidFinishLaunching() override;
    /// The commands window for commands documents, the results window for results documents.
    static void registerWindowFactories();
    /// The results documents' plot windows, with what they ask of the application.
    void installPlotWindows();
    void applicationWillTerminate() override;
    void updatePanels(QObject *window) override;
    void updateNoWindows(QObject *window) override;

    void showPreferencePanel() override;
    void showExpressionPanel() override;
    void loadExpression(QObject *window) override;
    void setPlotExprEnabled(bool enabled) override;
    void showMessagePanel() override;
    void setMsgPanelText(const QString &text, bool asAppend) override;
    bool hasMessagePanel() const override { return m_messages != nullptr; }
    QString saveMessagePanel(const QString &path) override;
    /// Built once, with the solver versions read then; later calls only show it.
    void showAboutPanel() override;

    /// Opens what the command line asks for, in order: each file, and for "--new TITLE" the
    /// untitled document the New menu's item of that title makes (so a shipped example opens
    /// as a copy that the user saves where they choose).
    void openLaunchArguments(const QStringList &arguments);

    /// Makes the running-solver monitor on first use and starts its monitoring.
    Q_INVOKABLE void showProcessInfo();
    ProcessInfoController *processInfo() const { return m_processInfo; }
    /// The go-to-line panel, for windows whose folders cannot reach it themselves (the results
    /// window), and whether it has a text view to act on.
    Q_INVOKABLE void orderFrontLinePanel();
    Q_INVOKABLE bool canGoToLine() const;

    /// The window that became main last (document and plot windows, not panels); null once it
    /// closed.
    QWidget *mainWindow() const { return m_mainWindow; }
    PreferencesWindow *preferencesWindow() const { return m_preferences; }
    AboutPanel *aboutPanel() const { return m_about; }
    HelpViewer *helpViewer() const { return m_help; }
    ExpressionController *expressionPanel() const { return m_expression; }
    MessageController *messagePanel() const { return m_messages; }

protected:
    /// Turns window activation and closing into the two window notifications.
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString scriptsFolderOfWindow(QObject *window) const override;
    void showHelpViewer(const QString &path, const QString &anchor) override;

private:
    QPointer<QWidget> m_mainWindow;
    PreferencesWindow *m_preferences = nullptr;
    ExpressionController *m_expression = nullptr;
    MessageController *m_messages = nullptr;
    AboutPanel *m_about = nullptr;
    HelpViewer *m_help = nullptr;
    ProcessInfoController *m_processInfo = nullptr;
};
