// What a user sees of a customisable toolbar: the named items it shows in order, and the dialog
// its context menu opens.
#pragma once

#include "platform/UserDefaults.h"
#include "platform/window/ToolbarCustomizeDialog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace ToolbarProbe {

/// The identifiers of the items shown, in order; spaces and separators have none.
inline QStringList shownIds(const QToolBar *toolBar)
{
    QStringList ids;
    for (QAction *item : toolBar->actions())
        if (!item->objectName().isEmpty())
            ids << item->objectName();
    return ids;
}

inline void save(const QString &toolBarName, const QStringList &ids)
{
    UserDefaults::standard().setValue(QStringLiteral("Toolbar Items ") + toolBarName, ids);
}

inline void forget(const QString &toolBarName)
{
    UserDefaults::standard().removeValue(QStringLiteral("Toolbar Items ") + toolBarName);
}

/// Right-clicks the toolbar and chooses "Customize Toolbar…"; the dialog that opens, or null.
inline ToolbarCustomizeDialog *openFromContextMenu(QToolBar *toolBar)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), toolBar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(toolBar, &click);
    auto *menu = toolBar->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
    if (!menu || menu->actions().size() != 1 || menu->actions().front()->text() != QStringLiteral("Customize Toolbar…"))
        return nullptr;
    menu->actions().front()->trigger();
    menu->close();
    auto *dialog = toolBar->findChild<ToolbarCustomizeDialog *>();
    return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
}

} // namespace ToolbarProbe
