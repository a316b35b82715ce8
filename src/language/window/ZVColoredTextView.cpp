/*
 * Colouring is left to a SyntaxHighlighter attached to the editor's document; the component list
 * lives there, and the view reads it and hands back whole lists. A key press goes first to
 * handleNewLine, then, when the editor keeps no undo history itself, to the owner document's undo
 * manager, and last to QPlainTextEdit. Re-indenting passes the full plain text through
 * CommandIndenter and puts it back with replaceAllText, so it stays one undoable edit.
 */
#include "language/window/ZVColoredTextView.h"

#include "language/window/SyntaxHighlighter.h"
#include "platform/Document.h"
#include "platform/UndoManager.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

/// The control words of the commands language, coloured as "Commands".
const QStringList &controlWords()
{
    // Built on the first call and shared afterwards, since callers get a reference to this one
    // list.
    static const QStringList words = {
        u"break"_s,       u"breakall"_s,     u"clear"_s,      u"continue"_s,   u"else ifdef"_s,
        u"else ifndef"_s, u"else ifnum"_s,   u"else ifstr"_s, u"else if"_s,    u"else"_s,
        u"endif"_s,       u"endrepeat"_s,    u"endsub"_s,     u"export"_s,     u"gosub"_s,
        u"if"_s,          u"ifstr"_s,        u"ifdef"_s,      u"ifndef"_s,     u"ifnum"_s,
        u"import"_s,      u"lines"_s,        u"load"_s,       u"log"_s,        u"popvariables"_s,
        u"pushvariables"_s, u"repeat"_s,     u"return"_s,     u"sub"_s,        u"words"_s};
    return words;
}

// Letters, digits and "$" only: an underscore, a dot or a bracket is not in the set.
const QString kVariableCharacters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789$"_s;

} // namespace

ZVColoredTextView::ZVColoredTextView(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new SyntaxHighlighter(document()))
{
    QFont font(QStringLiteral("Andale Mono"), 12);
    // If the named family is not installed, the hint steers font matching towards another
    // typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    setDefaultFont(font);
}

void ZVColoredTextView::setColorComponents(const QList<SyntaxComponent> &components)
{
    m_highlighter->setComponents(components);
}

const QList<SyntaxComponent> &ZVColoredTextView::colorComponents() const
{
    return m_highlighter->components();
}

void ZVColoredTextView::insertComponent(const SyntaxComponent &component)
{
    QList<SyntaxComponent> components = colorComponents();
    // With four components the new one goes to index 3 and the old last one moves to index 4. On
    // an empty list size - 1 is -1, which the clamp turns into 0.
    components.insert(qMax<qsizetype>(0, components.size() - 1), component);
    setColorComponents(components);
}

QList<SyntaxComponent> ZVColoredTextView::defaultStrings_commands_expressions_comments(
    const QList<double> &strings, const QList<double> &commands, const QList<double> &expressions,
    const QList<double> &comments)
{
    SyntaxComponent string;
    string.type = SyntaxComponent::String;
    string.name = u"Strings"_s;
    string.color = colorFromArray(strings);
    string.start = string.end = u"\""_s;

    SyntaxComponent command;
    command.type = SyntaxComponent::Command;
    command.name = u"Commands"_s;
    command.color = colorFromArray(commands);
    command.keywords = controlWords();

    SyntaxComponent expression;
    expression.type = SyntaxComponent::Expression;
    expression.name = u"Expressions"_s;
    expression.color = colorFromArray(expressions);
    // No end string is set here, unlike for strings; the component carries a character set
    // instead.
    expression.start = u"#"_s;
    expression.charSet = kVariableCharacters;

    // "!=" is the inequality operator, not a comment.
    SyntaxComponent comment;
    comment.type = SyntaxComponent::OneLineComment;
    comment.name = u"Comments"_s;
    comment.color = colorFromArray(comments);
    comment.start = u"!"_s;
    comment.escapeChar = u"="_s;

    // The order matters: insertComponent puts additions before the last entry, so the comments
    // have to close this list.
    return {string, command, expression, comment};
}

QList<SyntaxComponent> ZVColoredTextView::defaultComponents()
{
    return defaultStrings_commands_expressions_comments({0.5, 0.5, 0.5}, {0, 0, 1}, {0.5, 0, 0}, {0, 0.5, 0});
}

QColor ZVColoredTextView::colorFromArray(const QList<double> &rgba)
{
    // value() yields 0 for a missing entry, so a short list is accepted: {0.5} gives a half-bright
    // opaque red and an empty list opaque black. The alpha is indexed directly and therefore needs
    // the size test.
    return QColor::fromRgbF(float(rgba.value(0)), float(rgba.value(1)), float(rgba.value(2)),
                            rgba.size() >= 4 ? float(rgba[3]) : 1.0f);
}

void ZVColoredTextView::recolorRange(int location, int length)
{
    if (length <= 0)
        return;
    QTextDocument *doc = document();
    // characterCount() includes the final paragraph separator, so the last valid position is one
    // less. The end is inclusive: in "ab\ncd" the range 0, 3 ends at 3, where the second line
    // starts, and that line is recoloured too.
    const int end = qMin(location + length, doc->characterCount() - 1);
    for (QTextBlock block = doc->findBlock(location); block.isValid() && block.position() <= end;
         block = block.next())
        m_highlighter->rehighlightBlock(block);
}

QString ZVColoredTextView::syntaxAttributeAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (block.isValid()) {
        const int offset = position - block.position();
        // Highlighting is kept as extra formats in the block's layout, not in the document's own
        // character formats, so it has to be looked up here. Ranges count from the start of the
        // block and are half-open: start 4 and length 3 cover offsets 4 to 6. The first range that
        // holds the offset decides.
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (offset >= range.start && offset < range.start + range.length)
                return range.format.property(SyntaxHighlighter::SyntaxAttributeProperty).toString();
        }
    }
    return u"Text"_s;
}

Document *ZVColoredTextView::ownerDocument() const
{
    return m_document;
}

UndoManager *ZVColoredTextView::undoManager() const
{
    // The QPointer clears itself when the document is destroyed, so this turns null then, just as
    // when no owner was set.
    return m_document ? m_document->undoManager() : nullptr;
}

void ZVColoredTextView::setDefaultFont(const QFont &font)
{
    m_defaultFont = font;
    setFont(font);
}

void ZVColoredTextView::setString(const QString &text)
{
    setPlainText(text);
}

void ZVColoredTextView::replaceAllText(const QString &text)
{
    // Editing through a cursor keeps the undo history, which setPlainText would clear. Inserting
    // over the selection removes the old text and adds the new in a single undo step.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

bool ZVColoredTextView::handleNewLine(const QKeyEvent *event)
{
    // The keypad flag is masked out because the keypad's Enter carries it. Any other modifier,
    // such as Shift, leaves the key to the base class.
    if (!m_trackIndents || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QTextCursor cursor = textCursor();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The new line starts where the text of this one starts, but never further in than
        // the insertion point.
        const int start = cursor.selectionStart();
        // The selection's start is used because the insertion replaces the selection. With four
        // leading spaces, a caret at column 7 copies all four, while one at column 2 copies two.
        // The column limit also keeps the index inside the line.
        const QTextBlock block = document()->findBlock(start);
        const QString line = block.text();
        const int column = start - block.position();
        int blanks = 0;
        while (blanks < column && (line[blanks] == u' ' || line[blanks] == u'\t'))
            ++blanks;
        cursor.insertText(u'\n' + line.left(blanks));
    } else if (event->key() == Qt::Key_Tab && !m_tabReplacement.isNull()) {
        // Reached only once a replacement has been set; while it is still the default null string,
        // Tab falls through to the base class.
        cursor.insertText(m_tabReplacement);
    } else {
        return false;
    }
    // textCursor() returned a copy, so the edited cursor is handed back as the editor's caret
    // before scrolling to it.
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

void ZVColoredTextView::keyPressEvent(QKeyEvent *event)
{
    if (handleNewLine(event)) {
        event->accept();
        return;
    }
    // An editor without a history of its own undoes through its document's.
    UndoManager *undo = undoManager();
    if (undo && !isUndoRedoEnabled() && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        if (event->matches(QKeySequence::Undo) && undo->canUndo())
            undo->undo();
        else if (event->matches(QKeySequence::Redo) && undo->canRedo())
            undo->redo();
        // Accepted even when there is nothing to undo or redo, so the shortcut goes neither to the
        // base class nor on to a parent widget.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ZVColoredTextView::indentCommands_keywords(const QString &indent, const CommandIndenter::KeywordTable &table)
{
    replaceAllText(CommandIndenter::indent(toPlainText(), indent, table));
}
