#include "app/window/ApplicationWindow.h"

#include "app/window/MainMenu.h"

#include <QLabel>

ApplicationWindow::ApplicationWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Corvanta"));
    setObjectName(QStringLiteral("ApplicationWindow"));
    MainMenu::install(this);
    auto *label = new QLabel(tr("Open a commands, results or plot file from the File menu."), this);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    setCentralWidget(label);
    resize(560, 200);
}
