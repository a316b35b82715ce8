// The application's menus: File, Edit, Window and Help, the same in every window.
#pragma once

#include <QObject>

class QMainWindow;
class QMenu;

class MainMenu : public QObject
{
    Q_OBJECT
public:
    /// Gives `window` the application's menu bar.
    static void install(QMainWindow *window);

    /// Asks for files with an open panel and opens them.
    static void openWithPanel();
    /// Opens one file by its extension; a file that cannot be opened gets an alert naming it.
    static void openFile(const QString &path);

private:
    explicit MainMenu(QMainWindow *window);
    void fillRecentMenu();
    void fillWindowMenu();

    QMainWindow *m_window;
    QMenu *m_recent = nullptr;
    QMenu *m_windowMenu = nullptr;
};
