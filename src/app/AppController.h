// The application delegate: registers the user defaults before anything else runs, prepares
// the application when launching finishes and cleans up at quit, and offers the alert
// functions and document opening that the rest of the application uses, the Scripts menu, new
// documents from templates and examples, the update check and the help. The panels are made
// by the windowed subclass; here they are what batch mode has of them.
#pragma once

#include "commands/MessagePanelHost.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class Document;
class PlotExpressionHolder;
class ScriptsMenu;
struct UpdateFeedback;

class AppController : public QObject, public MessagePanelHost
{
    Q_OBJECT
public:
    /// Alert styles of simpleOKAlert.
    enum AlertStyleCode { InformationalStyle = 1, CriticalStyle = 2 };

    // Posted by the window layer with the window (a QObject) as object.
    static const QString WindowDidBecomeMainNotification;
    static const QString WindowWillCloseNotification;

    explicit AppController(QObject *parent = nullptr);
    ~AppController() override;

    // ---- Start-up and quit

    /// Registers every user default with its default (the plot defaults among them, which also
    /// makes the scratch folder), fills the spectrum settings and lets a variable name end in
    /// "$". Runs once, before launching finishes; later calls do nothing.
    static void initializeClass();
    /// The spectrum settings from the user defaults ("Color Spectrum", negated when "Invert
    /// Color Spectrum" is on, "Spectrum Brightness", "Number of Contours").
    static void loadSpectrumSettings();

    /// Records this object as SharedAppController, observes windows becoming main and closing,
    /// registers the document types, makes the scripts folder, seeds the saved expressions,
    /// settles the solver paths on the first launch, counts the processor cores and mends an old
    /// python path.
    virtual void applicationDidFinishLaunching();
    /// The document types of the application: commands files and the two kinds of results files.
    static void registerDocumentTypes();
    /// No untitled document opens at launch.
    bool applicationShouldOpenUntitledFile() const { return false; }
    /// Releases the expression panel and removes the scratch folder; child processes are left
    /// alone.
    virtual void applicationWillTerminate();
    /// A window became main: the panels follow it.
    virtual void updatePanels(QObject *window);
    /// A window will close.
    virtual void updateNoWindows(QObject *window);

    /// The user's Library folder followed by "/Scripts/" ("~/Library/Scripts/" when there is no
    /// Library folder).
    static QString scriptsRoot();
    /// Makes scripts root + `name` when it does not exist; failures are only logged.
    static void setupScriptsFolder(const QString &name);
    /// Fills an empty "Custom Expressions" from "/Corvanta/Expressions.plist" in the user's
    /// Library, else from the application's "MyExpressions.plist".
    static void seedCustomExpressions();
    /// On the first launch ("Xerces Library Path" still "update") the solver and DTD paths
    /// become "$(bundle)" when the application has its binaries folder; the step never runs
    /// again.
    static void applyFirstLaunchPaths();
    /// From system version 1200 a "Path to python" of "/usr/bin/python" becomes
    /// "/usr/bin/python3".
    static void updatePythonPath(int osVersion);

    // ---- Alerts. A window makes a sheet that returns at once; without one the alert is modal.

    static void infoAlert(const QString &msg, const QString &informative = QString(), QObject *window = nullptr);
    static void criticalAlert(const QString &msg, const QString &informative = QString(), QObject *window = nullptr);
    /// One "OK" button; `target`, when given, gets the AlertButtonCode once the alert is gone.
    static void simpleOKAlert(const QString &msg, const QString &informative, QObject *window, int style,
                              std::function<void(int)> target = {});
    /// Modal; the buttons are `def` (else "OK"), then `alt` and `other` when given. Answers the
    /// AlertButtonCode of the button pressed.
    static int runInfoAlert(const QString &msg, const QString &informative = QString(), const QString &def = QString(),
                            const QString &alt = QString(), const QString &other = QString());
    static int runCriticalAlert(const QString &msg, const QString &informative = QString(),
                                const QString &def = QString(), const QString &alt = QString(),
                                const QString &other = QString());

    // ---- Documents

    /// A new untitled document of a DocumentTypeNames type, listed by the document controller
    /// and shown when `display`; null when the type cannot be made.
    static Document *openMyDocumentOfType(const QString &typeName, bool display);
    /// The last document whose opening from a file succeeded; null at start-up and once that
    /// document has closed. Written on the main thread; a script's worker only compares it.
    static Document *RecentlyOpened();
    static void setRecentlyOpened(Document *document);
    /// True when the system appearance is dark.
    static bool isDarkMode();

    // ---- Panels

    virtual void showPreferencePanel() {}
    virtual void showExpressionPanel() {}
    /// Loads the expression of the window's holder into the expression panel, when it exists.
    virtual void loadExpression(QObject *window) { Q_UNUSED(window) }
    /// Enables or disables the expression panel's plot button, when the panel exists.
    virtual void setPlotExprEnabled(bool enabled) { Q_UNUSED(enabled) }
    /// The expression holder of a window: the window itself, else the document it names.
    static PlotExpressionHolder *objectForExpression(QObject *window);
    virtual void showMessagePanel() {}
    /// Shows the message panel and puts the text into it. Without windows the text goes to
    /// standard output.
    void setMsgPanelText(const QString &text, bool asAppend) override;
    virtual bool hasMessagePanel() const { return false; }
    /// Saves the message panel's text; answers a message on failure, null on success.
    virtual QString saveMessagePanel(const QString &path);

    /// The scripting command of the message panel, with the arguments "setText", "appendText"
    /// and "saveText" (a ":"-separated path); answers a message when the save failed.
    QString scriptMessage(const QVariantMap &arguments);
    /// Writes "logText" to the log.
    static void scriptNSLog(const QVariantMap &arguments);

    // ---- Scripts menu, templates and examples (the menu's contents live in ScriptsMenu)

    /// Makes the Scripts menu's contents and its script runner; later calls do nothing.
    void insertScriptsMenu();
    /// The Scripts menu's contents; null before insertScriptsMenu.
    ScriptsMenu *theScriptsMenu() const { return m_scriptsMenu.get(); }
    /// Rebuilds the menu when needed for `sender`: a window (the folder of its document's
    /// file), the Refresh item or none.
    void refreshScriptsMenu(QObject *sender);
    /// Runs the script of a menu item: its tag and the titles from the outermost submenu down
    /// to the item's own.
    void ZVHandleScriptsMenuCmd(int tag, const QStringList &titles);
    QString scriptPathFrom(int tag, const QStringList &titles) const;
    void abortScript();
    /// Shows the general scripts folder in the file browser.
    void revealScriptsFolder();
    /// "Abort Script" only while a script runs; every other item is enabled.
    bool validateMenuItem(int itemKind) const;
    /// A displayed commands document made from the template or example the New item names
    /// (empty when it names none); null when no document could be made.
    Document *newDocument(const QString &title);
    /// The example titles the New submenu lists after the templates.
    static QStringList insertExamples();

    // ---- Update check, about panel, web site and help

    /// Starts the update check on its own thread. On request (`sender` given) it always
    /// answers; without a sender it speaks only of a newer official version.
    void checkForUpdate(QObject *sender);
    /// Shows the check's answer; "Download" opens the product's web site.
    void updateFeedback(const UpdateFeedback &feedback);
    virtual void showAboutPanel() {}
    void showCorvantaWebSite();
    void showTarvekWebSite();
    void sendTarvekEmail();
    /// The help page of a command word (the editor's help for its line).
    void gotoCommandHelp(const QString &word);

public slots:
    /// The help book's front page, in the browser or the application's help viewer.
    void showHelp();
    /// Called by name from the editor: the same as gotoCommandHelp.
    void showHelpForCommand(const QString &word) { gotoCommandHelp(word); }

protected:
    /// The folder of the file of the commands or results document a window shows; null when
    /// the window shows none or its document has no file. Batch mode has no windows.
    virtual QString scriptsFolderOfWindow(QObject *window) const;
    /// Shows a help page (at an anchor, when given) in the help viewer; batch mode has none
    /// and hands the page to the browser.
    virtual void showHelpViewer(const QString &path, const QString &anchor);

private:
    std::unique_ptr<ScriptsMenu> m_scriptsMenu;
};

/// The one application delegate, set first when launching finishes; null before.
AppController *SharedAppController();
