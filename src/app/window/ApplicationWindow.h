// The window that holds the application's menus while no document window is open. Linux has
// no menu bar of its own outside the windows: every document window carries the menus, so this
// one hides while any of them is shown and comes back when the last one has gone. Closing it
// quits the application.
#pragma once

#include <QMainWindow>

class ApplicationWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ApplicationWindow(QWidget *parent = nullptr);
    ~ApplicationWindow() override;

    /// Shows this window when no other main window is shown, hides it otherwise.
    void followDocumentWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_followPending = false;
};
