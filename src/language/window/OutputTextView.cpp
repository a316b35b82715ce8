/*
 * Sets up a text view without editing or undo history and reduces its selection to bare characters
 * for copying and dragging.
 */
#include "language/window/OutputTextView.h"

#include <QMimeData>
#include <QTextDocumentFragment>

OutputTextView::OutputTextView(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
}

QMimeData *OutputTextView::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}
