// The application's menus: File (with New from templates and examples), Edit, the window's own
// menus, Window, Scripts and Help, the same in every window.
#pragma once

#include "app/ScriptsMenu.h"

#include <QObject>

class QMainWindow;
class QMenu;
class QWidget;

class MainMenu : public QObject
{
    Q_OBJECT
public:
    /// Gives `window` the application's menu bar.
    static void install(QMainWindow *window);

    /// Asks for files with an open panel and opens them.
    static void openWithPanel();
    /// The open panel's filters: all of Corvanta's documents, each kind, and all files.
    static QStringList openPanelFilters();
    /// Opens one file by its extension; a file that cannot be opened gets an alert naming it.
    static void openFile(const QString &path);

    /// Fills a menu with the Scripts menu's items: scripts carry their tag and the titles from
    /// the outermost submenu down, and run through the application delegate.
    static void fillScriptsMenu(QMenu *menu, const QList<ScriptsMenu::Item> &items,
                                const QStringList &submenuTitles = {});

    /// The titles Open Recent shows for its paths: the file name, followed by its folder (the
    /// home folder written "~") where two entries share a name.
    static QStringList recentTitles(const QStringList &paths);
    /// A window's title as the Window menu lists it: without the placeholder of the edited mark.
    static QString windowMenuTitle(const QWidget *window);

private:
    explicit MainMenu(QMainWindow *window);
    ~MainMenu() override;
    void fillRecentMenu();
    void fillWindowMenu();
    void updateScriptsMenu();
    void updateAbortItem();

    QMainWindow *m_window;
    QMenu *m_recent = nullptr;
    QMenu *m_windowMenu = nullptr;
    QMenu *m_scripts = nullptr;
    int m_scriptsGeneration = -1; ///< the rebuild of the Scripts menu shown here
};
