/*
 * Saves and restores window geometry in the user defaults and keeps windows within their screen's
 * available area. restore applies the saved bytes and then installs an event filter that calls
 * fitOnScreen at each show, so geometry saved on a larger screen is corrected when the window
 * appears.
 */
#include "platform/window/WindowFrame.h"

#include "platform/UserDefaults.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {
QString keyFor(const QString &name)
{
    return QStringLiteral("Window Frame ") + name;
}

/// Fits its window on the screen as the window shows.
class OnScreenKeeper : public QObject
{
public:
    explicit OnScreenKeeper(QWidget *window)
        : QObject(window)
    {
        // keepOnScreen looks for this name to avoid installing a second filter.
        setObjectName(QStringLiteral("OnScreenKeeper"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            WindowFrame::fitOnScreen(static_cast<QWidget *>(watched));
        // Returning false lets the window handle the show event as usual.
        return false;
    }
};
} // namespace

void WindowFrame::restore(QWidget *window, const QString &name)
{
    const QByteArray geometry = UserDefaults::standard().value(keyFor(name)).toByteArray();
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
    // Done even when nothing was saved, so a first showing is fitted too.
    keepOnScreen(window);
}

void WindowFrame::keepOnScreen(QWidget *window)
{
    if (window->findChild<QObject *>(QStringLiteral("OnScreenKeeper"), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new OnScreenKeeper(window));
}

void WindowFrame::fitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen || !window->isWindow())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // The frame's thickness on each side: a frame at x 100 around contents at 104 gives a left
    // margin of 4.
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    // Before the window system has framed it the frame is unknown: allow for a title bar.
    if (margins.isNull())
        margins.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize most = area.size().shrunkBy(margins);
    const QSize size = window->size();
    // The minimum size is applied last and wins, so a window whose minimum exceeds the area stays
    // larger than it.
    if (size.width() > most.width() || size.height() > most.height())
        window->resize(size.boundedTo(most).expandedTo(window->minimumSize()));
    // A window the window manager places is left to it; one placed by us is kept inside.
    if (!window->testAttribute(Qt::WA_Moved))
        return;
    const QSize outer = window->size().grownBy(margins);
    const QPoint at = window->pos();
    // For an area from 0 to 1000 and an outer width of 300, x 900 becomes 700 and x -50 becomes 0.
    // The maximum comes last, so a window too wide for the area keeps its left edge visible.
    const int x = std::max(area.left(), std::min(at.x(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.top() + area.height() - outer.height()));
    if (QPoint(x, y) != at)
        window->move(x, y);
}

void WindowFrame::save(const QWidget *window, const QString &name)
{
    UserDefaults::standard().setValue(keyFor(name), window->saveGeometry());
}
