// The window that holds the application's menus while no document window is in front.
#pragma once

#include <QMainWindow>

class ApplicationWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ApplicationWindow(QWidget *parent = nullptr);
};
