/*
 * Checks text objects on a plot: axis titles with their markup, fonts and typing, and free labels
 * with their file text, dragging and transforms. Titles are the ones the fixture's plot already
 * has, looked up by kind, while free labels are added at a data point. Commands, script setters
 * and direct calls change the same object, and the tests read it back through its getters, its
 * text form or its attributed runs. Undo is checked by emptying the stack, making a change as one
 * group and undoing once.
 */
#include "XyPlotFixture.h"

#include "xyplot/PlotLabels.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotText.h"

#include <QMimeData>

namespace {

class TextObjectsTest : public XyPlotTest
{
protected:
    // The cast relies on the kind being one of the title kinds, and on the base set-up having
    // added the basic objects.
    PlotLabels &title(int kind) { return *static_cast<PlotLabels *>(plot->findPlotElement(kind)); }
};

// One stretch of text with its level: 1 is raised, -1 lowered and 0 on the baseline.
struct ExpectedRun
{
    const char *text;
    int superscript;
};

} // namespace

// A mark shifts one character, or a whole group in braces. A doubled mark stands for itself, a
// mark at the end vanishes, and an unclosed brace runs to the end of the text. Marks inside braces
// stay as text, so e^{x_1}+1 raises "x_1" unchanged.
TEST_F(TextObjectsTest, MarkupBecomesAttributedRuns)
{
    struct Case
    {
        const char *label;
        std::vector<ExpectedRun> runs;
    };
    const Case cases[] = {
        {"x^2_i", {{"x", 0}, {"2", 1}, {"i", -1}}},
        {"m^2", {{"m", 0}, {"2", 1}}},
        {"x_{max}", {{"x", 0}, {"max", -1}}},
        {"a^^b", {{"a^b", 0}}},
        {"a__b", {{"a_b", 0}}},
        {"end^", {{"end", 0}}},
        {"^{abc", {{"abc", 1}}},
        {"e^{x_1}+1", {{"e", 0}, {"x_1", 1}, {"+1", 0}}},
        {"plain", {{"plain", 0}}},
    };
    PlotLabels &x = title(PlotObject::XAxisTitleKind);
    const QFont base = x.getFont();
    const QFont script = x.getScriptFont();
    for (const Case &c : cases) {
        const AttributedText text = x.attributedForm(QString::fromLatin1(c.label));
        std::vector<const AttributedText::Run *> runs;
        for (const AttributedText::Run &r : text.runs()) {
            // Empty runs draw nothing, so they are left out and the parser may produce them
            // freely.
            if (!r.text.isEmpty())
                runs.push_back(&r);
        }
        // Stops before the loop when the counts differ, because the loop indexes both lists by the
        // same number.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.label;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i]->text, QString::fromLatin1(c.runs[i].text)) << c.label;
            EXPECT_EQ(runs[i]->superscript, c.runs[i].superscript) << c.label;
            // Raised and lowered runs share the smaller script font.
            EXPECT_EQ(runs[i]->font.pointSizeF(), (c.runs[i].superscript ? script : base).pointSizeF()) << c.label;
        }
    }
}

TEST_F(TextObjectsTest, FontSizeFollowsTheViewDiagonal)
{
    canvas.viewBounds = QRectF(0, 0, 210, 280); // diagonal 350
    // The fixture set the plot up for a 600 x 450 view, so it is set up again for the new size.
    plot->setUpPlot();
    PlotLabels &x = title(PlotObject::XAxisTitleKind);
    // The nominal size stays 18 while the drawn size follows the view: 9 points at this diagonal,
    // and 0.7 of that, 6.3, for scripts.
    EXPECT_EQ(x.fontSize(), 18);
    EXPECT_NEAR(x.getFont().pointSizeF(), 9, 1e-4);
    EXPECT_NEAR(x.getScriptFont().pointSizeF(), 6.3, 1e-4);
    // Kept as requested, whatever the system substitutes for it.
    EXPECT_EQ(x.fontName(), "Helvetica");
}

TEST_F(TextObjectsTest, FontCommandsAndUndo)
{
    struct Case
    {
        const char *argument;
        const char *family;
        int style;
        float size;
    };
    // The rows build on each other, so their order matters. With two fields the second is the size
    // and the style stays; a family alone keeps both. In the last row style 1 joins the 2 already
    // set and gives 3.
    const Case cases[] = {
        {"Times,2,24", "Times", 2, 24},
        {"Courier,20", "Courier", 2, 20},
        {"Palatino", "Palatino", 2, 20},
        {"Nimbus Sans,1,12", "Nimbus Sans", 3, 12},
    };
    PlotLabels &y = title(PlotObject::YAxisTitleKind);
    for (const Case &c : cases) {
        y.setCommand(QStringLiteral("#setFont"), QString::fromLatin1(c.argument));
        EXPECT_EQ(y.fontName(), QString::fromLatin1(c.family)) << c.argument;
        EXPECT_EQ(y.fontStyle(), c.style) << c.argument;
        EXPECT_EQ(y.fontSize(), c.size) << c.argument;
    }
    canvas.undo.removeAllActions();
    NotificationRecorder recorder;
    step([&] { y.setFontSize(30); });
    EXPECT_EQ(recorder.namesFor(&y), QStringList({Wz::PlotFontChanged}));
    // The undo returns to the last row of the table, not to the default font.
    canvas.undo.undo();
    EXPECT_EQ(y.fontSize(), 12);
    EXPECT_EQ(y.fontName(), "Nimbus Sans");
    // Passing no font goes back to the default family and size.
    y.setFont(std::nullopt);
    EXPECT_EQ(y.fontName(), "Helvetica");
    EXPECT_EQ(y.fontSize(), 18);
}

TEST_F(TextObjectsTest, TextLabelFileTextAndCopy)
{
    auto label = plot->addPlotTextObj_at(QStringLiteral("Peak"), QPointF(1.5, 2));
    EXPECT_EQ(label->textRepresentation(4, true),
              "#beginClass::ZVPlotText\n#setPoint\t1.500000,2.000000\n#setText\tPeak\n"
              "#setFont\tHelvetica,0,18.000000\n#setObjColor\tblack\n");
    EXPECT_EQ(title(PlotObject::XAxisTitleKind).textRepresentation(4, true).section(u'\n', 0, 1),
              "#beginClass::ZVPlotLabelX\n#setText\tX Axis");

    // One number is not a point, so the command leaves the label where it was.
    label->setCommand(QStringLiteral("#setPoint"), QStringLiteral("3"));
    EXPECT_EQ(label->pt(), QPointF(1.5, 2));
    label->setCommand(QStringLiteral("#setPoint"), QStringLiteral("3,4"));
    EXPECT_EQ(label->pt(), QPointF(3, 4));
    EXPECT_EQ(label->plotRange().xmin, 3);
    EXPECT_EQ(label->plotRange().ymax, 4);

    QMimeData data;
    // The press is (2, 1) short of the label's point, and that difference is kept as the drag
    // offset so that a drop can put the point back under the same grip.
    EXPECT_EQ(label->beginDrag(plot->ptToPix(QPointF(3, 4)) - QPointF(2, 1), data), 0);
    EXPECT_EQ(label->dragOffset(), QPointF(2, 1));
    EXPECT_TRUE(data.text().startsWith(u"#setPoint\t3.000000,4.000000\n"));
    EXPECT_TRUE(data.hasFormat(PlotText::PasteboardType));
    EXPECT_EQ(label->copy()->label(), "Peak");

    // Scripts set one coordinate or both.
    label->setCenterPt({7});
    EXPECT_EQ(label->centerPt(), QList<double>({7, 4}));
    label->setCenterPt({0.1, 0.2});
    EXPECT_EQ(label->centerPt(), QList<double>({0.1f, 0.2f}));
    EXPECT_FALSE(canvas.refreshed);
}

// A label moves only with a transform of all plots; the second row repeats the first without that
// and stays put.
TEST_F(TextObjectsTest, TextLabelsFollowTransformsOfAllPlots)
{
    auto label = plot->addPlotTextObj_at(QStringLiteral("t"), QPointF(1, 1));
    struct Case
    {
        QPointF start;
        int axis, code;
        const char *k;
        bool all;
        QPointF end;
    };
    // The constant may be an expression in the label's own coordinates: "x+2" at x = 1 is 3. Code
    // 5 takes the logarithm to the given base and code 4 raises to a power, so 2 becomes 8. A zero
    // constant with code 3 leaves the 4 alone, and code 6 turns -3 into 0.
    const Case cases[] = {
        {{1, 1}, 0, 0, "2", true, {3, 1}},
        {{1, 1}, 0, 0, "2", false, {1, 1}},
        {{1, 1}, 1, 2, "x+2", true, {1, 3}},
        {{4, 1}, 0, 3, "0", true, {4, 1}},
        {{-3, 1}, 0, 6, "2", true, {0, 1}},
        {{8, 1}, 0, 5, "10.", true, {std::log10(8.0), 1}},
        {{2, 1}, 0, 4, "3", true, {8, 1}},
        {{2, 5}, 0, 101, "3", true, {2, 5}},
    };
    for (const Case &c : cases) {
        label->setPt(c.start);
        // A null string means success; a failure answers with its message.
        EXPECT_TRUE(label->transform(c.axis, c.code, QString::fromLatin1(c.k), 0, c.all).isNull()) << c.code;
        EXPECT_NEAR(label->pt().x(), c.end.x(), 1e-12) << c.code;
        EXPECT_NEAR(label->pt().y(), c.end.y(), 1e-12) << c.code;
    }
    EXPECT_EQ(label->transform(0, 0, QStringLiteral("2+*"), 0, true), "The k(x,y) expression is not valid");

    // Undo of a transform of all plots puts the label back with the data.
    label->setPt(QPointF(1, 1));
    canvas.undo.removeAllActions();
    step([&] { plot->transform(0, -1, 0, 0, QStringLiteral("2")); });
    EXPECT_EQ(label->pt(), QPointF(3, 1));
    canvas.undo.undo();
    EXPECT_EQ(label->pt(), QPointF(1, 1));
}

TEST_F(TextObjectsTest, TitlesSwapRolesAndShowTypingAtOnce)
{
    PlotLabels &x = title(PlotObject::XAxisTitleKind);
    x.swapXandY();
    EXPECT_EQ(x.ptag(), PlotObject::YAxisTitleKind);
    EXPECT_EQ(x.tabIndex(), 1);
    x.swapXandY();
    EXPECT_EQ(x.tabIndex(), 0);

    const int redraws = canvas.redraws;
    // Typing shows at once but is kept apart from the stored label, so it redraws without
    // recording an undo step. Committing stores the text, clears the typed copy and records the
    // change.
    x.controlTextDidChange(PlotObject::TextField::XAxisTitle, QStringLiteral("Typing"));
    EXPECT_EQ(x.currentLabel(), "Typing");
    EXPECT_EQ(x.label(), "X Axis");
    EXPECT_GT(canvas.redraws, redraws);
    EXPECT_FALSE(canvas.undo.canUndo());
    step([&] { x.changeAxisTitleText(QStringLiteral("Time")); });
    EXPECT_EQ(x.label(), "Time");
    EXPECT_TRUE(x.newLabel().isNull());
    EXPECT_EQ(canvas.undo.undoActionName(), "Plot Text Change");
}
