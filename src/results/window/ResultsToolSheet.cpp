/*
 * Turns Escape and the close button into dismissRequested until closeSheet sets m_closing; from
 * then on both handlers fall through to QDialog and the sheet really closes.
 */
#include "results/window/ResultsToolSheet.h"

#include <QCloseEvent>

ResultsToolSheet::ResultsToolSheet(QWidget *parent)
    : QDialog(parent)
{
}

void ResultsToolSheet::closeSheet()
{
    // Must be set before close(), which runs closeEvent at once and would otherwise be refused.
    m_closing = true;
    close();
}

void ResultsToolSheet::reject()
{
    if (m_closing)
        QDialog::reject();
    else
        emit dismissRequested();
}

void ResultsToolSheet::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    emit dismissRequested();
}
