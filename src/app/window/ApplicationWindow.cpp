#include "app/window/ApplicationWindow.h"

#include "app/window/MainMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace {

bool isOtherMainWindow(const QObject *object, const QWidget *self)
{
    auto *widget = qobject_cast<const QMainWindow *>(object);
    return widget && widget != self && widget->isWindow();
}

} // namespace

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
    // This window comes and goes with the document windows, so their closing must not end the
    // application while it is hidden; closing this window does.
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
}

ApplicationWindow::~ApplicationWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void ApplicationWindow::followDocumentWindows()
{
    m_followPending = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (isOtherMainWindow(w, this) && w->isVisible()) {
            hide();
            return;
        }
    }
    if (!isVisible())
        show();
}

bool ApplicationWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Any plain window counts here: a main window being destroyed no longer says what it was.
    auto *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    if ((type == QEvent::Show || type == QEvent::Hide) && !m_followPending && widget && widget != this
        && widget->isWindow() && widget->windowType() == Qt::Window) {
        // Once the event is through: a closing window is hidden only after its close was
        // accepted, and a window being shown is not visible yet.
        m_followPending = true;
        QTimer::singleShot(0, this, &ApplicationWindow::followDocumentWindows);
    }
    return QMainWindow::eventFilter(watched, event);
}

void ApplicationWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    QApplication::quit();
}
