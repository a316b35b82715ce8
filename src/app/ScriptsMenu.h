// The contents of the Scripts menu and the running of its scripts. The menu lists the scripts
// of the front document's folder and of the user's general scripts folder; the window layer
// shows these items in every window's menu bar.
#pragma once

#include "app/TaskWrapperController.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TaskWrapper;

class ScriptsMenu : public TaskWrapperController
{
public:
    /// One item of the menu.
    struct Item
    {
        enum Kind { Title, Separator, Script, Submenu, AbortScript, RevealScripts, RefreshScripts };
        Kind kind = Separator;
        QString title;
        int tag = -1;      ///< a script's (and submenu's) index into basePaths()
        QList<Item> items; ///< a submenu's items
    };

    /// Posted (without object) when a python or ruby script starts or ends, so that every
    /// window's "Abort Script" follows at once, not only when its menu opens next.
    static const QString ScriptRunningChangedNotification;

    /// The script kinds by extension, in the order they are listed.
    static const QStringList &scriptKinds();
    /// The user's general scripts folder: the scripts root followed by "Corvanta Scripts".
    static QString generalScriptsFolder();

    /// `output` receives what running scripts print and the error results of scripts that
    /// cannot run (the application's message panel).
    explicit ScriptsMenu(std::function<void(const QString &)> output);
    ~ScriptsMenu() override;

    const QList<Item> &items() const { return m_items; }
    /// The folders the menu was built from, in order; a script's tag indexes this list.
    const QStringList &basePaths() const { return m_basePaths; }
    /// Bumped by every rebuild, so that shown copies of the menu know when to refill.
    int generation() const { return m_generation; }

    /// The rebuild decision. A sender that is a window passes the folder of its commands or
    /// results document's file (null when it has none); any other sender rebuilds without a
    /// document folder. Answers whether the menu was rebuilt.
    bool refresh(bool senderIsWindow, const QString &documentFolder);
    /// Rebuilds the whole menu, with the document folder's scripts first when one is given.
    void rebuild(const QString &documentFolder);
    /// Adds a folder to basePaths() and its scripts to the menu; false when it added no item.
    bool appendScriptsBasePath(const QString &folder, const QString &groupName, const QStringList &fileTypes);
    /// Inserts the scripts of `path` (and submenus of its subfolders that hold scripts) at the
    /// end of `menu`, tagged `tag`; a pending group title goes before the first of them.
    static void appendFolderScriptsToMenu(QList<Item> &menu, const QString &path, QString groupName,
                                          const QStringList &fileTypes, int tag);

    /// The script's path without extension: its folder, the submenu titles above it and its
    /// title (`titles`, outermost first, the item's own last); null for an unknown tag.
    QString scriptPathFrom(int tag, const QStringList &titles) const;
    /// Runs the chosen script.
    void runScript(int tag, const QStringList &titles);
    /// Stops a running python or ruby script; its end is reported.
    void abortScript();
    /// True while a python or ruby script runs ("Abort Script" is enabled only then).
    bool isScriptRunning() const;
    TaskWrapper &scriptTask() { return *m_task; }

    // The script's output and errors go to the message panel; its end only changes what the
    // menu enables.
    void appendOutput(const QString &text) override;
    void appendError(const QString &text) override;
    void processStarted() override {}
    void processFinished(int) override;

private:
    std::function<void(const QString &)> m_output;
    std::unique_ptr<TaskWrapper> m_task;
    QList<Item> m_items;
    QStringList m_basePaths;
    int m_generation = 0;

    static bool appendFolder(QList<Item> &menu, const QString &path, QString &groupName,
                             const QStringList &fileTypes, int tag, QStringList &chain);
};
