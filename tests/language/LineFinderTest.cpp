// The go-to-line panel acting on the focused text view of the main window.
#include "language/window/LineFinder.h"
#include "platform/window/LargeTextView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A main window with a commands-like editor, an output-like view and a button.
struct MainWindow
{
    // The member initialisers have already made the widgets when this body runs. Adding them to
    // the layout makes them children of the central widget, which the window owns, so the raw
    // pointers stay valid as long as the window and need no delete.
    MainWindow()
    {
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->addWidget(editor);
        layout->addWidget(output);
        layout->addWidget(large);
        layout->addWidget(button);
        window.setCentralWidget(central);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The line panel is a window of its own and may have become the active one, so the main window
    // is activated again and waited for before the widget takes the focus.
    void focus(QWidget *widget)
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        widget->setFocus();
    }
    QMainWindow window;
    QPlainTextEdit *editor = new QPlainTextEdit;
    QTextEdit *output = new QTextEdit;
    LargeTextView *large = new LargeTextView;
    QPushButton *button = new QPushButton(u"OK"_s);
};

TEST(LineFinderTest, SelectsTheLineOfTheFocusedTextView)
{
    // The finder is one object for the whole process: its number and status carry over from case
    // to case and from test to test.
    LineFinder *finder = LineFinder::sharedInstance();
    EXPECT_EQ(LineFinder::sharedInstance(), finder);
    MainWindow main;
    // In the editor CR LF counts as one position, so the lines cover 0 to 0, 1 to 7 and 8 to 13.
    main.editor->setPlainText(u"\nsecond\r\nthird"_s);
    main.output->setPlainText(u"one\ntwo"_s);
    // The large view's lines run over its pieces, and its final line end ends no line.
    main.large->setPieces({u"first\r"_s, u"\nsec"_s, u"ond\n\n"_s});

    // The order must match the views array in the loop, which is indexed by this value.
    enum View { Editor, Output, Large };
    struct Case
    {
        const char *what;
        View view;
        QString number;
        int start;
        int end;
        QString status;
    };
    const Case cases[] = {
        {"an empty first line", Editor, u"1"_s, 0, 0, QString()},
        {"a middle line without its line end", Editor, u"2"_s, 1, 7, QString()},
        {"the last line", Editor, u"3"_s, 8, 13, QString()},
        {"past the last line", Editor, u"9"_s, 8, 13, u"Exceeds line count"_s},
        {"line 0", Editor, u"0"_s, 8, 13, u"Exceeds line count"_s},
        {"a number followed by other text", Editor, u"2x"_s, 1, 7, QString()},
        {"the output view", Output, u"2"_s, 4, 7, QString()},
        {"a large view's line across pieces", Large, u"2"_s, 7, 13, QString()},
        {"a large view's empty last line", Large, u"3"_s, 14, 14, QString()},
        {"past a large view's last line", Large, u"4"_s, 14, 14, u"Exceeds line count"_s},
    };
    // The cases share one window and run in order. In the three-line editor, 9 and 0 both end with
    // the last line selected and a status text, and the following valid number must clear that
    // status again.
    for (const Case &c : cases) {
        QWidget *views[] = {main.editor, main.output, main.large};
        // The view gets the focus before the panel is brought to the front, because the finder
        // works on the text view focused in the main window.
        main.focus(views[c.view]);
        finder->orderFrontLinePanel();
        EXPECT_TRUE(finder->findLineButton()->isEnabled()) << c.what;
        EXPECT_TRUE(finder->validateMenuItem()) << c.what;
        finder->findLineField()->setText(c.number);
        QTest::mouseClick(finder->findLineButton(), Qt::LeftButton);
        // The large view reports plain offsets that count CR and LF separately: "first" takes 0 to
        // 5, its line end 5 and 6, and "second" 7 to 13 although it is split over two pieces.
        if (c.view == Large) {
            EXPECT_EQ(main.large->selectionStart(), c.start) << c.what;
            EXPECT_EQ(main.large->selectionEnd(), c.end) << c.what;
        } else {
            const QTextCursor cursor = c.view == Output ? main.output->textCursor() : main.editor->textCursor();
            EXPECT_EQ(cursor.selectionStart(), c.start) << c.what;
            EXPECT_EQ(cursor.selectionEnd(), c.end) << c.what;
        }
        EXPECT_EQ(finder->statusField()->text(), c.status) << c.what;
        EXPECT_EQ(finder->lineString(), c.number) << c.what;
    }
    // The panel outlives this test's window, so it is hidden to leave nothing in front for the
    // next test.
    finder->linePanel()->hide();
}

TEST(LineFinderTest, WithoutAFocusedTextViewNothingIsSelected)
{
    LineFinder *finder = LineFinder::sharedInstance();
    MainWindow main;
    main.editor->setPlainText(u"one\ntwo"_s);
    main.focus(main.button);
    finder->orderFrontLinePanel();
    EXPECT_FALSE(finder->findLineButton()->isEnabled());
    EXPECT_FALSE(finder->validateMenuItem());
    finder->findLineField()->setText(u"2"_s);
    // Called directly, since a disabled button would ignore a mouse click.
    finder->findLine();
    EXPECT_EQ(finder->statusField()->text(), u"No text field"_s);
    EXPECT_FALSE(main.editor->textCursor().hasSelection());

    // An empty text view: nothing to go to, and the status stays as it was.
    main.editor->clear();
    main.focus(main.editor);
    finder->orderFrontLinePanel();
    EXPECT_TRUE(finder->findLineButton()->isEnabled());
    finder->findLine();
    EXPECT_EQ(finder->statusField()->text(), u"No text field"_s);
    EXPECT_EQ(finder->lineString(), u"2"_s) << "the number stays for the next use";
    finder->linePanel()->hide();
}

} // namespace
