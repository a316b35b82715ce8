/*
 * Walks the tree of nested layouts and sets their spacing by kind, then gives the outermost one
 * its margins and, unless it is a form or grid, wider gaps.
 */
#include "platform/window/DialogSpacing.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QWidget>

namespace {

void applyInside(QLayout *layout)
{
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        form->setHorizontalSpacing(DialogSpacing::labelSpacing);
        form->setVerticalSpacing(DialogSpacing::rowSpacing);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        grid->setHorizontalSpacing(DialogSpacing::labelSpacing);
        grid->setVerticalSpacing(DialogSpacing::rowSpacing);
    } else if (qobject_cast<QBoxLayout *>(layout)) {
        layout->setSpacing(DialogSpacing::rowSpacing);
    }
    for (int i = 0; i < layout->count(); ++i) {
        // Null for widgets and spacers, so a layout set on a child widget is not reached.
        if (QLayout *inner = layout->itemAt(i)->layout())
            applyInside(inner);
    }
}

} // namespace

void DialogSpacing::apply(QWidget *dialog)
{
    QLayout *outer = dialog ? dialog->layout() : nullptr;
    if (!outer)
        return;
    applyInside(outer);
    outer->setContentsMargins(margin, margin, margin, margin);
    // Must follow applyInside, which has just given an outer box the row spacing of 8; this raises
    // it to 12.
    if (!qobject_cast<QFormLayout *>(outer) && !qobject_cast<QGridLayout *>(outer))
        outer->setSpacing(groupSpacing);
}
