// The read-only view of a large text over a generated multi-megabyte text: the lines it shows
// after a scroll, a mouse selection over many screens and its copy, select all, the find bar,
// live appending and printing.
#include "platform/window/LargeTextView.h"
#include "platform/window/TextFindBar.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 200'000;

/// Line n (from 0) of the generated text.
QString lineText(int n)
{
    return u"line %1: "_s.arg(n, 6, 10, QChar(u'0')) + QString(n % 50, u'x');
}

/// About 7 MB of text in two "sections", each followed by an empty line, as the results
/// window shows its sections: lines 0 to 99,999, an empty line, lines 100,000 on, an empty line.
struct LargeText
{
    LargeText()
    {
        for (int part = 0; part < 2; ++part) {
            QString section;
            for (int n = part * kLines / 2; n < (part + 1) * kLines / 2; ++n) {
                if (!section.isEmpty())
                    section += u'\n';
                section += lineText(n);
            }
            pieces << section << u"\n\n"_s;
            whole += section + u"\n\n"_s;
        }
    }
    /// The position of a column of generated line n (the empty line after the first section
    /// moves the second section's lines down by one).
    qsizetype positionOf(int n, int column) const
    {
        const int row = n < kLines / 2 ? n : n + 1;
        qsizetype at = 0;
        for (int i = 0; i < row; ++i)
            at = whole.indexOf(u'\n', at) + 1;
        return at + column;
    }
    QList<QString> pieces;
    QString whole;
};

const LargeText &largeText()
{
    static const LargeText text;
    return text;
}

class LargeTextViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFont font(u"Courier"_s, 12);
        font.setStyleHint(QFont::TypeWriter);
        view.setFont(font);
        view.resize(500, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setPieces(largeText().pieces);
        // The scroll bars settle on the next pass of the event loop.
        QCoreApplication::processEvents();
    }
    /// The viewport point of a row in view and a column.
    QPoint at(int row, int column) const
    {
        const QFontMetricsF metrics(view.font());
        return QPoint(4 + int((column + 0.3) * metrics.horizontalAdvance(u'0')),
                      4 + int((row + 0.5) * std::ceil(metrics.lineSpacing())));
    }
    /// Whether the row in view shows any text (a pixel darker than the background).
    bool rowHasInk(const QImage &image, int row) const
    {
        const int top = at(row, 0).y() - int(std::ceil(QFontMetricsF(view.font()).lineSpacing()) / 2);
        for (int y = top; y < top + int(QFontMetricsF(view.font()).lineSpacing()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    LargeTextView view;
};

TEST_F(LargeTextViewTest, ShowsTheLinesOfTheScrollPosition)
{
    EXPECT_EQ(view.text().lineCount(), kLines + 3) << "two empty lines and the one after the last line end";
    EXPECT_EQ(view.firstVisibleLine(), 0);
    ASSERT_GT(view.visibleLineCount(), 5);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), kLines + 3 - view.visibleLineCount());

    // Generated line 99,999 on the first row: the empty line between the sections is the
    // second row, and the second section starts on the third.
    view.verticalScrollBar()->setValue(kLines / 2 - 1);
    EXPECT_EQ(view.firstVisibleLine(), kLines / 2 - 1);
    EXPECT_EQ(view.positionAt(at(0, 5)), largeText().positionOf(kLines / 2 - 1, 5));
    EXPECT_EQ(view.positionAt(at(2, 7)), largeText().positionOf(kLines / 2, 7));
    const QImage image = view.viewport()->grab().toImage();
    EXPECT_TRUE(rowHasInk(image, 0));
    EXPECT_FALSE(rowHasInk(image, 1));
    EXPECT_TRUE(rowHasInk(image, 2));

    // A column past the end of a line is its end; a point below the last line is the end.
    const int shortLine = kLines / 2 + 50; // "line 100050: " and no x
    view.verticalScrollBar()->setValue(shortLine + 1);
    EXPECT_EQ(view.positionAt(at(0, 60)), largeText().positionOf(shortLine, 13));
    view.scrollToEnd();
    EXPECT_EQ(view.firstVisibleLine() + view.visibleLineCount(), view.text().lineCount());
    EXPECT_EQ(view.positionAt(at(view.visibleLineCount() - 1, 3)), largeText().whole.size());
}

TEST_F(LargeTextViewTest, SelectsAndCopiesARangeOverManyScreens)
{
    view.verticalScrollBar()->setValue(1000);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(0, 5));
    view.verticalScrollBar()->setValue(150'000);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1, 8));
    const qsizetype from = largeText().positionOf(1000, 5);
    const qsizetype to = largeText().positionOf(150'000, 8);
    EXPECT_EQ(view.selectionStart(), from);
    EXPECT_EQ(view.selectionEnd(), to);
    view.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), largeText().whole.mid(from, to - from));

    // A word by a double click, its line by a third click, then everything by Select All.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at(1, 1));
    EXPECT_EQ(view.selectedText(), u"line"_s);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(1, 1));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(1, 1));
    EXPECT_EQ(view.selectedText(), lineText(150'000) + u'\n');
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), largeText().whole);
}

TEST_F(LargeTextViewTest, FindBarFindsAndGoesRoundTheEnd)
{
    const int textHeight = view.viewport()->height();
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    TextFindBar *bar = view.findBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LT(view.viewport()->geometry().bottom(), bar->geometry().top()) << "the bar takes room below the text";

    // "LINE 01234" ignoring case: lines 12340 to 12349 hold it.
    QTest::keyClicks(bar->field(), u"LINE 01234"_s);
    struct Step
    {
        Qt::KeyboardModifiers modifiers;
        int line;
    };
    const Step steps[] = {{{}, 12340}, {{}, 12341}, {Qt::ShiftModifier, 12340}, {Qt::ShiftModifier, 12349}};
    for (const Step &step : steps) {
        QTest::keyClick(bar->field(), Qt::Key_Return, step.modifiers);
        EXPECT_EQ(view.selectionStart(), largeText().positionOf(step.line, 0)) << step.line;
        EXPECT_EQ(view.selectedText(), u"line 01234"_s) << step.line;
        const qsizetype line = view.text().lineOf(view.selectionStart());
        EXPECT_GE(line, view.firstVisibleLine()) << "the match is in view";
        EXPECT_LT(line, view.firstVisibleLine() + view.visibleLineCount());
        EXPECT_TRUE(bar->status()->text().isEmpty());
    }

    const qsizetype kept = view.selectionStart();
    bar->field()->setText(u"no such text"_s);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(bar->status()->text(), u"Not found"_s);
    EXPECT_EQ(view.selectionStart(), kept);

    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(view.viewport()->height(), textHeight) << "the text takes the room back";
}

TEST_F(LargeTextViewTest, AppendedOutputIsIndexedAndScrolledTo)
{
    view.clear();
    EXPECT_TRUE(view.isEmpty());
    // Output arrives in parts that cut lines and a "\r\n" apart.
    const QStringList parts{u"step 1\r"_s, u"\nstep 2\nst"_s, u"ep 3"_s, u"\n"_s};
    QString all;
    for (int round = 0; round < 200; ++round) {
        for (const QString &part : parts) {
            view.appendText(part);
            all += part;
        }
    }
    EXPECT_EQ(view.toPlainText(), all);
    EXPECT_EQ(view.text().lineCount(), 601);
    EXPECT_EQ(view.text().lastLine(), u"step 3"_s);
    view.scrollToEnd();
    EXPECT_EQ(view.firstVisibleLine() + view.visibleLineCount(), 601);

    // A selection and the scroll position stay while output comes.
    view.setSelection(7, 12);
    view.verticalScrollBar()->setValue(10);
    view.appendText(u"more\n"_s);
    EXPECT_EQ(view.firstVisibleLine(), 10);
    EXPECT_EQ(view.selectedText(), all.mid(7, 5));
}

TEST_F(LargeTextViewTest, PrintsEveryLineOnPagesOfTheFont)
{
    QTemporaryDir folder;
    auto pagesOf = [&](const QString &text) {
        const QString path = folder.path() + u"/out.pdf"_s;
        {
            QPdfWriter writer(path);
            writer.setResolution(300);
            view.setPlainText(text);
            view.print(&writer);
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(u"/Type /Page[^s]"_s)));
    };
    EXPECT_EQ(pagesOf(u"one\ntwo\n"_s), 1);

    QPdfWriter probe(folder.path() + u"/probe.pdf"_s);
    probe.setResolution(300);
    const int perPage = int(probe.height() / QFontMetricsF(view.font(), &probe).lineSpacing());
    // 1000 lines, and one line long enough to wrap onto a second.
    QString text;
    for (int n = 0; n < 999; ++n)
        text += lineText(n) + u'\n';
    text += QString(5000, u'w');
    const qsizetype perLine = qsizetype(probe.width() / QFontMetricsF(view.font(), &probe).horizontalAdvance(u'0'));
    const int rows = 999 + int((5000 + perLine - 1) / perLine);
    EXPECT_EQ(pagesOf(text), (rows + perPage - 1) / perPage);
}

} // namespace
