#include "platform/window/WindowFrame.h"

#include "platform/UserDefaults.h"

#include <QWidget>

namespace {
QString keyFor(const QString &name)
{
    return QStringLiteral("Window Frame ") + name;
}
} // namespace

void WindowFrame::restore(QWidget *window, const QString &name)
{
    const QByteArray geometry = UserDefaults::standard().value(keyFor(name)).toByteArray();
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
}

void WindowFrame::save(const QWidget *window, const QString &name)
{
    UserDefaults::standard().setValue(keyFor(name), window->saveGeometry());
}
