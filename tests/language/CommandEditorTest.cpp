// The commands editor: colouring of the commands language, Return and Tab, indenting by block
// words, the context menu and its help, and the plain-text pasteboard.
#include "app/AppController.h"
#include "language/CommandDocument.h"
#include "language/window/CommandIndenter.h"
#include "language/window/SyntaxHighlighter.h"
#include "language/window/TextController.h"
#include "language/window/TextViewWithHelpMenu.h"
#include "platform/DocumentController.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// An editor coloured as the commands window colours it.
struct Editor
{
    // Starts from the setup the tests need: a colour set, Return that keeps the indent, and Tab
    // that types two blanks. A test that wants another setup changes the view after construction.
    explicit Editor(bool dark = false)
    {
        // The colour set is chosen here, before a test puts text into the view.
        view.setCommandColors(dark);
        view.setTrackIndents(true);
        view.setTabReplacement(u"  "_s);
    }
    /// The colour the text has at `position`; invalid when it has none of its own.
    QColor colorAt(int position) const
    {
        // `position` counts from the start of the document, while the ranges of a layout count
        // from the start of their block, so the block's own position is subtracted before
        // comparing. The colours are read from the layout, because the highlighting is kept there
        // and not in the character formats of the document.
        const QTextBlock block = view.document()->findBlock(position);
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            // A range is half open. One that starts at 6 with length 3 covers 6, 7 and 8, and
            // position 9 already belongs to what follows.
            if (position - block.position() >= range.start && position - block.position() < range.start + range.length)
                return range.format.foreground().color();
        }
        // An invalid colour cannot equal one of the expected colours, so uncoloured text fails a
        // comparison instead of passing as black.
        return QColor();
    }
    TextViewWithHelpMenu view;
};

// Compares the names of the components and not their colours, so the cases hold for either
// appearance.
TEST(CommandEditorTest, ColoursTheTokensOfTheLanguage)
{
    struct Case
    {
        // Printed when a case fails, since the position alone says little.
        const char *what;
        QString text;
        // Counted from the start of the whole text, line breaks included. In "If #a=1\n
        // endif\n" the first line takes 0 to 6, the break 7 and the blanks 8 to 11, so 12 is the
        // first letter of endif.
        int position;
        QString name;
    };
    // Many positions sit on a boundary, where an error of one shows. In `#x = #a-1` position 7 is
    // the minus sign just after the variable. In the text with `! note`, 15 is the last letter of
    // the comment and 17 the first letter of the next line. Text that no component claims has the
    // name "Text", and so has a string without a closing quote, although a comment can still begin
    // after that quote.
    const Case cases[] = {
        {"control word at the start of an indented line", u"If #a=1\n    endif\n"_s, 12, u"Commands"_s},
        {"control word in capitals", u"ENDIF\n"_s, 2, u"Commands"_s},
        {"control word after another word", u"x endif\n"_s, 3, u"Text"_s},
        {"control word after another letter", u"xendif\n"_s, 3, u"Text"_s},
        {"control word with one more letter at the end of the text", u"endifx"_s, 1, u"Text"_s},
        {"control word followed by a comma", u"if,#a=1"_s, 0, u"Commands"_s},
        {"two-word control word", u"else if #a>1"_s, 6, u"Commands"_s},
        {"variable ending in the end character", u"#a$ = 1"_s, 2, u"Expressions"_s},
        {"minus sign ends the variable", u"#x = #a-1"_s, 7, u"Text"_s},
        {"variable at the very end of the text", u"#x = #abc"_s, 8, u"Expressions"_s},
        {"variable inside a string", u"Title \"#a\""_s, 7, u"Strings"_s},
        {"analysis command", u"  Analysis \"Plane Strain MPM\""_s, 2, u"UserCommands"_s},
        {"deprecated command", u"LoadArc 1,2"_s, 0, u"DeprecatedCommands"_s},
        {"velocity condition", u"  Velocity x, constant, 0"_s, 3, u"UserCommands"_s},
        {"user input of a script", u"UserInput \"#a\""_s, 1, u"UserCommands"_s},
        {"object word", u"Write @key.x"_s, 10, u"UserExpressions"_s},
        {"exclamation mark inside a string", u"Title \"a!b\" x"_s, 8, u"Strings"_s},
        {"exclamation mark before an equals sign", u"If #a != 1"_s, 6, u"Text"_s},
        {"comment to the end of its line", u"Title \"x\" ! note\nStop"_s, 15, u"Comments"_s},
        {"comment stops at the line end", u"Title \"x\" ! note\nStop"_s, 17, u"UserCommands"_s},
        {"comment over a command word", u"! endif"_s, 3, u"Comments"_s},
        {"unterminated string", u"Title \"abc"_s, 8, u"Text"_s},
        {"no later string after an unterminated one", u"Title \"a\" \"b"_s, 11, u"Text"_s},
        {"a comment after an unterminated string", u"Title \"a ! b"_s, 11, u"Comments"_s},
    };
    // One editor serves all cases, so each text must also lose the colouring of the text before
    // it.
    Editor editor;
    for (const Case &c : cases) {
        editor.view.setString(c.text);
        EXPECT_EQ(editor.view.syntaxAttributeAt(c.position), c.name) << c.what;
    }
}

// Edits go through key presses and a cursor and not through setString, so the colouring has to
// follow the change of the document by itself.
TEST(CommandEditorTest, RecoloursTheLineAnEditTouches)
{
    Editor editor;
    // The quotes stand at 6 and 8, the line break at 9, and endif begins at 10.
    editor.view.setString(u"Title \"a\"\nendif"_s);
    EXPECT_EQ(editor.view.syntaxAttributeAt(10), u"Commands"_s);
    editor.view.moveCursor(QTextCursor::End);
    // The word becomes endifx, which is no control word, so even its unchanged first letter has to
    // lose the colour.
    QTest::keyClick(&editor.view, Qt::Key_X);
    EXPECT_EQ(editor.view.syntaxAttributeAt(10), u"Text"_s);
    QTest::keyClick(&editor.view, Qt::Key_Backspace);
    EXPECT_EQ(editor.view.syntaxAttributeAt(10), u"Commands"_s);
    // Deleting the closing quote leaves a string without an end, which is plain text.
    EXPECT_EQ(editor.view.syntaxAttributeAt(6), u"Strings"_s);
    // A cursor made from the document edits it without moving the caret of the view.
    QTextCursor cursor(editor.view.document());
    cursor.setPosition(8);
    cursor.deleteChar();
    EXPECT_EQ(editor.view.syntaxAttributeAt(6), u"Text"_s);
    // With the quote gone the second line begins one position earlier, at 9. It keeps its colour,
    // because the open string does not run on into the next line.
    EXPECT_EQ(editor.view.syntaxAttributeAt(9), u"Commands"_s);
}

// Checks the real colours in both sets. In the text position 0 lies in the command word, 7 is the
// x between the quotes, and 11 is the blank after the exclamation mark, which belongs to the
// comment too.
TEST(CommandEditorTest, ColourSetFollowsTheAppearance)
{
    for (bool dark : {false, true}) {
        Editor editor(dark);
        editor.view.setString(u"Title \"x\" ! c"_s);
        const QColor string = dark ? QColor::fromRgbF(0.989f, 0.416f, 0.366f) : QColor::fromRgbF(0.77f, 0.102f, 0.086f);
        const QColor title = dark ? QColor::fromRgbF(0.991f, 0.561f, 0.246f) : QColor::fromRgbF(0.391f, 0.22f, 0.124f);
        const QColor comment = dark ? QColor::fromRgbF(0.425f, 0.475f, 0.525f) : QColor::fromRgbF(0, 0.456f, 0);
        EXPECT_EQ(editor.colorAt(7), string) << "dark " << dark;
        EXPECT_EQ(editor.colorAt(0), title) << "dark " << dark;
        EXPECT_EQ(editor.colorAt(11), comment) << "dark " << dark;
    }
    // Three components give an opaque colour; a fourth one is the alpha value.
    EXPECT_EQ(ZVColoredTextView::colorFromArray({0.5, 0.25, 1}).alphaF(), 1.0f);
    EXPECT_EQ(ZVColoredTextView::colorFromArray({0.5, 0.25, 1, 0.5}), QColor::fromRgbF(0.5f, 0.25f, 1, 0.5f));
}

// The order of the components decides which one wins where they overlap. An inserted component
// goes in before the last one, so Comments stays at the end and still covers keywords added later.
TEST(CommandEditorTest, AddedComponentsStayUnderTheComments)
{
    ZVColoredTextView view;
    view.setColorComponents(ZVColoredTextView::defaultComponents());
    // The type stays at its default here, and the component must be kept in the list without
    // colouring anything.
    SyntaxComponent unknown;
    unknown.name = u"Unknown"_s;
    unknown.keywords = {u"title"_s};
    view.insertComponent(unknown);
    SyntaxComponent keyword;
    keyword.type = SyntaxComponent::Keyword;
    keyword.name = u"Keywords"_s;
    keyword.keywords = {u"units"_s};
    view.insertComponent(keyword);
    QStringList names;
    for (const SyntaxComponent &c : view.colorComponents())
        names << c.name;
    EXPECT_EQ(names, (QStringList{u"Strings"_s, u"Commands"_s, u"Expressions"_s, u"Unknown"_s, u"Keywords"_s,
                                  u"Comments"_s}));
    // Holds the keyword units three times: bare at 8, where the colon before it counts as a word
    // boundary, inside quotes at 15 and inside the comment at 24.
    view.setString(u"Title x:units \"units\" ! units"_s);
    EXPECT_EQ(view.syntaxAttributeAt(0), u"Text"_s) << "a component of an unknown type colours nothing";
    EXPECT_EQ(view.syntaxAttributeAt(8), u"Keywords"_s);
    EXPECT_EQ(view.syntaxAttributeAt(15), u"Strings"_s) << "no keyword inside a string";
    EXPECT_EQ(view.syntaxAttributeAt(24), u"Comments"_s);
}

// Each case presses one key at a given caret position and compares the whole text afterwards.
TEST(CommandEditorTest, ReturnKeepsTheIndentAndTabTypesBlanks)
{
    struct Case
    {
        const char *what;
        QString text;
        int cursor;
        Qt::Key key;
        bool track;
        QString expected;
    };
    // In the second case the caret stands after the tab and one blank. Return copies just those
    // two characters, and the blank that followed the caret moves down with Title, so the new line
    // again begins with a tab and two blanks.
    const Case cases[] = {
        {"return at the end of a line indented by four blanks", u"    Title"_s, 9, Qt::Key_Return, true,
         u"    Title\n    "_s},
        {"return inside the indent keeps only the blanks before it", u"\t  Title"_s, 2, Qt::Key_Return, true,
         u"\t \n\t  Title"_s},
        {"enter on an unindented line", u"Title"_s, 5, Qt::Key_Enter, true, u"Title\n"_s},
        {"tab types the replacement", u"Title"_s, 0, Qt::Key_Tab, true, u"  Title"_s},
        {"return without indent tracking", u"  Title"_s, 7, Qt::Key_Return, false, u"  Title\n"_s},
    };
    for (const Case &c : cases) {
        Editor editor;
        // Overrides the tracking that Editor switches on, so that the last case can show a bare
        // line break.
        editor.view.setTrackIndents(c.track);
        editor.view.setString(c.text);
        // textCursor gives a copy, so moving it has no effect on the view until setTextCursor
        // hands it back.
        QTextCursor cursor = editor.view.textCursor();
        cursor.setPosition(c.cursor);
        editor.view.setTextCursor(cursor);
        QTest::keyClick(&editor.view, c.key);
        EXPECT_EQ(editor.view.toPlainText(), c.expected) << c.what;
    }
}

// The selection from 7 to 11 is the blank and the quoted x. It is removed, then a line break and
// the two blanks of the indent go in, which puts the caret at 7 + 1 + 2 = 10.
TEST(CommandEditorTest, ReturnReplacesTheSelection)
{
    Editor editor;
    editor.view.setString(u"  Title \"x\""_s);
    QTextCursor cursor = editor.view.textCursor();
    cursor.setPosition(7);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor.view.setTextCursor(cursor);
    QTest::keyClick(&editor.view, Qt::Key_Return);
    EXPECT_EQ(editor.view.toPlainText(), u"  Title\n  "_s);
    EXPECT_EQ(editor.view.textCursor().position(), 10);
}

// A word marked NextWordDecides has no effect of its own. `begin, repeat 3` opens a block because
// of repeat, `begin endrepeat` closes it, and a lone begin leaves the line after it flat.
TEST(CommandEditorTest, IndentingLetsATableEntryDeferToTheNextWord)
{
    CommandIndenter::KeywordTable table = CommandIndenter::blockKeywords();
    table.insert(u"begin"_s, CommandIndenter::NextWordDecides);
    const QString text = u"begin, repeat 3\nTitle\nbegin endrepeat\nbegin\nTitle\n"_s;
    EXPECT_EQ(CommandIndenter::indent(text, u"  "_s, table),
              u"begin, repeat 3\n  Title\nbegin endrepeat\nbegin\nTitle\n"_s);
    Editor editor;
    editor.view.setString(u"If #a\nTitle\nEndIf"_s);
    // The same table through the view, with a tab as the unit, and with the result written back
    // into the editor.
    editor.view.indentCommands_keywords(u"\t"_s, table);
    EXPECT_EQ(editor.view.toPlainText(), u"If #a\n\tTitle\nEndIf"_s);
}

// The editor takes and gives nothing but plain text, so styles from other programs cannot get into
// a command file.
TEST(CommandEditorTest, PastesAndCopiesPlainTextOnly)
{
    // Offers both forms, as a copy from a styled source does; the plain one must be used.
    QMimeData styled;
    styled.setHtml(u"<b>Title</b>"_s);
    styled.setText(u"Title"_s);
    // Through the editor's own paste path, as the clipboard and a drop would hand it over.
    struct Paster : TextViewWithHelpMenu
    {
        using TextViewWithHelpMenu::canInsertFromMimeData;
        using TextViewWithHelpMenu::createMimeDataFromSelection;
        using TextViewWithHelpMenu::insertFromMimeData;
    } paster;
    paster.insertFromMimeData(&styled);
    EXPECT_EQ(paster.toPlainText(), u"Title"_s);
    EXPECT_FALSE(paster.document()->firstBlock().charFormat().font().bold());
    QMimeData htmlOnly;
    htmlOnly.setHtml(u"<b>Stop</b>"_s);
    // Asking and inserting are checked separately, because an insertion can be called without the
    // question before it. The text must then stay as it was.
    EXPECT_FALSE(paster.canInsertFromMimeData(&htmlOnly));
    paster.insertFromMimeData(&htmlOnly);
    EXPECT_EQ(paster.toPlainText(), u"Title"_s);
    paster.selectAll();
    // The caller owns the created data, hence the unique_ptr.
    std::unique_ptr<QMimeData> copied(paster.createMimeDataFromSelection());
    EXPECT_EQ(copied->formats(), QStringList{u"text/plain"_s});
    EXPECT_EQ(copied->text(), u"Title"_s);
}

// Quotes around the first word are dropped, and a line that starts with a variable gives the topic
// "expression". A null and an empty QString compare equal, so the last two cases do not tell them
// apart.
TEST(CommandEditorTest, HelpTopicIsTheFirstWordOfTheLine)
{
    struct Case
    {
        QString line;
        QString topic;
    };
    const Case cases[] = {
        {u"  Material \"m\",\"M\",1"_s, u"Material"_s},
        {u"#x = 2"_s, u"expression"_s},
        {u"\"Title\" x"_s, u"Title"_s},
        {u" \t "_s, QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextViewWithHelpMenu::helpTopicOfLine(c.line), c.topic) << c.line.toStdString();
}

/// An application delegate that records the command help it is asked for.
class HelpRecorder : public AppController
{
    Q_OBJECT
public:
    // Kept in the order of the requests, so the test can tell the menu's help from the caret's.
    QStringList asked;
public slots:
    void showHelpForCommand(const QString &word) { asked << word; }
};

// Runs the whole path from application to view: the type is registered, its window factory set, a
// document opened, and then the menu of its text view is used.
TEST(CommandEditorTest, ContextMenuOffersHelpAndTheWindowsRequests)
{
    HelpRecorder app;
    app.applicationDidFinishLaunching();
    DocumentController &documents = DocumentController::shared();
    // Type and window factory have to be in place before a document of that type is opened.
    documents.registerDocumentType(
        {CommandDocument::TypeName, {CommandDocument::FileExtension}, [] { return new CommandDocument; }});
    documents.setWindowFactory(CommandDocument::TypeName, &TextController::showWindowFor);
    Document *document = AppController::openMyDocumentOfType(CommandDocument::TypeName, true);
    ASSERT_NE(document, nullptr);
    TextController *window = TextController::windowOf(document);
    ASSERT_NE(window, nullptr);
    window->setEditorText(u"If #a=1\nTitle \"x\"\nEndIf\n"_s);
    TextViewWithHelpMenu *view = window->commandText();
    EXPECT_EQ(view->parentController(), window);

    std::unique_ptr<QMenu> menu(view->menuForEvent(QPoint(1, 1)));
    const QList<QAction *> items = menu->actions();
    // Guards the indexing below, and also shows that more entries follow the first seven.
    ASSERT_GT(items.size(), 8);
    QStringList texts;
    for (int i = 0; i < 7; ++i)
        texts << (items[i]->isSeparator() ? u"-"_s : items[i]->text());
    EXPECT_EQ(texts, (QStringList{u"Help on Command in clicked line"_s, u"Indent Commands"_s, u"-"_s,
                                  u"Interpret Commands"_s, u"Interpret and Check Mesh"_s, u"Run FEA/MPM Analysis"_s,
                                  u"-"_s}));
    // Both analysis entries carry a number as their data, 101 for the mesh check and 102 for the
    // full run.
    EXPECT_EQ(items[4]->data().toInt(), 101);
    EXPECT_EQ(items[5]->data().toInt(), 102);

    items[1]->trigger();
    EXPECT_EQ(view->toPlainText(), u"If #a=1\n  Title \"x\"\nEndIf\n"_s);

    // The menu's help asks for the clicked line, wherever the caret stands.
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(0);
    view->setTextCursor(cursor);
    // Moves only the local copy, to get a point inside Title: after indenting, the second line
    // starts at 8 and its word at 10. The caret of the view stays on the first line.
    cursor.setPosition(12);
    std::unique_ptr<QMenu> onSecondLine(view->menuForEvent(view->cursorRect(cursor).center()));
    onSecondLine->actions()[0]->trigger();
    onSecondLine.reset();
    cursor.setPosition(0);
    view->setTextCursor(cursor);
    // Without a click the line of the caret counts: first the If line, then the empty last line.
    view->openCommandHelp();
    cursor.movePosition(QTextCursor::End);
    view->setTextCursor(cursor);
    view->openCommandHelp();
    EXPECT_EQ(app.asked, (QStringList{u"Title"_s, u"If"_s})) << "the empty last line asks for nothing";
    // The menus go before the documents are closed, while the view they were made for still
    // exists.
    menu.reset();
    documents.closeAllDocuments();
    documents.unregisterAllTypes();
    // Carries out pending deleteLater calls now, while `app` is alive, because no event loop is
    // running here that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

#include "CommandEditorTest.moc"
