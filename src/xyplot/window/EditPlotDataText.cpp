/*
 * Restricts paste, drop and copy in a text editor to plain text, with one type test deciding both
 * whether data is accepted and whether it is inserted.
 */
#include "xyplot/window/EditPlotDataText.h"

#include <QMimeData>

namespace {
const QString PlainText = QStringLiteral("text/plain");
}

EditPlotDataText::EditPlotDataText(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString EditPlotDataText::preferredPasteboardTypeFromArray(const QStringList &offered)
{
    return offered.contains(PlainText) ? PlainText : QString();
}

QStringList EditPlotDataText::writablePasteboardTypes()
{
    return {PlainText};
}

bool EditPlotDataText::canInsertFromMimeData(const QMimeData *source) const
{
    return source && !preferredPasteboardTypeFromArray(source->formats()).isNull();
}

void EditPlotDataText::insertFromMimeData(const QMimeData *source)
{
    if (canInsertFromMimeData(source))
        insertPlainText(source->text());
}

QMimeData *EditPlotDataText::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    // Qt separates the lines of selectedText with U+2029; other programs expect newlines between
    // table rows. The caller owns the returned object.
    data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    return data;
}
