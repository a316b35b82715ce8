/*
 * Runs searches and replacements for either kind of text editor, reaching the document and cursor
 * through a few accessors so that the search itself is written once. The bar's signals call find,
 * replace and replaceAll, which answer by moving the view's cursor and setting the bar's status.
 * No separate search position is kept: find goes on from the view's current selection, so replace
 * has to put the cursor behind its insertion before it searches again.
 */
#include "platform/window/TextEditFinder.h"

#include "platform/window/TextFindBar.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

// The view is the parent, so the finder is deleted with it. The bar is held by a plain pointer and
// has to exist whenever a method uses it.
TextEditFinder::TextEditFinder(QWidget *view, TextFindBar *bar)
    : QObject(view)
    , m_view(view)
    , m_bar(bar)
{
    connect(bar, &TextFindBar::findRequested, this, [this](const QString &needle, bool backward) { find(needle, backward); });
    connect(bar, &TextFindBar::replaceRequested, this, &TextEditFinder::replace);
    connect(bar, &TextFindBar::replaceAllRequested, this, &TextEditFinder::replaceAll);
    connect(bar, &TextFindBar::closed, this, [this] {
        if (m_view)
            m_view->setFocus();
    });
}

// The cast picks the private constructor that makes the connections; without it the call would
// resolve to this same constructor. Only one of the two editor pointers is ever set.
TextEditFinder::TextEditFinder(QTextEdit *view, TextFindBar *bar)
    : TextEditFinder(static_cast<QWidget *>(view), bar)
{
    m_textEdit = view;
}

TextEditFinder::TextEditFinder(QPlainTextEdit *view, TextFindBar *bar)
    : TextEditFinder(static_cast<QWidget *>(view), bar)
{
    m_plainEdit = view;
}

QTextDocument *TextEditFinder::document() const
{
    // The guarded pointers turn null when the view is destroyed, so callers have to allow for a
    // null document.
    if (m_textEdit)
        return m_textEdit->document();
    return m_plainEdit ? m_plainEdit->document() : nullptr;
}

QTextCursor TextEditFinder::cursor() const
{
    if (m_textEdit)
        return m_textEdit->textCursor();
    return m_plainEdit ? m_plainEdit->textCursor() : QTextCursor();
}

void TextEditFinder::setCursor(const QTextCursor &cursor)
{
    if (m_textEdit)
        m_textEdit->setTextCursor(cursor);
    else if (m_plainEdit)
        m_plainEdit->setTextCursor(cursor);
}

bool TextEditFinder::editable() const
{
    if (m_textEdit)
        return !m_textEdit->isReadOnly();
    return m_plainEdit && !m_plainEdit->isReadOnly();
}

void TextEditFinder::openBar(bool replace)
{
    const QString selected = cursor().selectedText();
    // A selection across lines holds paragraph separators; only a short piece of a line is
    // what the user means to look for.
    if (!selected.isEmpty() && selected.size() <= 200 && !selected.contains(QChar::ParagraphSeparator))
        m_bar->field()->setText(selected);
    m_bar->setStatus(QString());
    m_bar->setReplaceShown(replace && editable());
    m_bar->open();
}

void TextEditFinder::findNext()
{
    // Opening a hidden bar may take the selection as its text, so the field is tested again
    // afterwards. With "foo" selected, one call opens the bar and moves on to the next "foo".
    if (m_bar->field()->text().isEmpty() || m_bar->isHidden())
        openBar(m_bar->replaceShown());
    if (!m_bar->field()->text().isEmpty())
        find(m_bar->field()->text(), false);
}

void TextEditFinder::findPrevious()
{
    if (m_bar->field()->text().isEmpty() || m_bar->isHidden())
        openBar(m_bar->replaceShown());
    if (!m_bar->field()->text().isEmpty())
        find(m_bar->field()->text(), true);
}

bool TextEditFinder::find(const QString &needle, bool backward)
{
    QTextDocument *text = document();
    if (!text || needle.isEmpty())
        return false;
    // Leaving out the case flag makes QTextDocument ignore case. It searches from the end of the
    // cursor's selection, or from its start when going backward.
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = text->find(needle, cursor(), flags);
    if (found.isNull()) {
        QTextCursor from(text);
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = text->find(needle, from, flags);
    }
    m_bar->setStatus(found.isNull() ? tr("Not found") : QString());
    if (found.isNull())
        return false;
    setCursor(found);
    return true;
}

void TextEditFinder::replace(const QString &needle, const QString &replacement)
{
    if (!editable() || needle.isEmpty())
        return;
    // Without a selected match nothing is replaced and the call only finds one. The cursor is a
    // copy, so it is handed back to the view after the insertion; replacing "a" by "aa" then
    // continues behind both letters.
    QTextCursor selection = cursor();
    if (selection.selectedText().compare(needle, Qt::CaseInsensitive) == 0) {
        selection.insertText(replacement);
        setCursor(selection);
    }
    find(needle, false);
}

int TextEditFinder::replaceAll(const QString &needle, const QString &replacement)
{
    QTextDocument *text = document();
    if (!text || !editable() || needle.isEmpty())
        return 0;
    int count = 0;
    QTextCursor edit(text);
    QTextCursor last;
    // Starts at the top of the document whatever is selected, and does not go round. The edit
    // block opens at the first match, so a search without matches adds no undo step; insertions
    // made through `at` belong to the block because it covers the whole document.
    for (QTextCursor at = text->find(needle, QTextCursor(text)); !at.isNull(); at = text->find(needle, at)) {
        if (count++ == 0)
            edit.beginEditBlock();
        // The cursor stays after the inserted text, so a replacement holding the needle is
        // never matched again.
        at.insertText(replacement);
        last = at;
    }
    if (count > 0) {
        edit.endEditBlock();
        setCursor(last);
    }
    m_bar->setStatus(count == 0 ? tr("Not found") : tr("%n replaced", nullptr, count));
    return count;
}
