// Every inspector action of the plot objects: it changes its property, posts the property's
// notification and names the undo step; undo and redo run the same setter, post again and keep
// the name, over and over.
#include "XyPlotFixture.h"

#include "xyplot/ColorStrings.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotText.h"

#include <functional>

namespace {

// Drives plot setters from a table: each row pairs a change with a function that reads the
// affected property back as text, plus the notification and action name to expect. The first test
// runs the rows in order on one shared plot, and each row goes through change, undo, redo, undo,
// redo, so it ends applied and the next row starts from there. A recorder is cleared before each
// change, undo and redo so that every check sees just that step's postings. The undo stack is
// emptied before the first row, which lets the closing loop unwind to a known plot. The second
// test covers changes that leave no undo step and post nothing.
struct SetterCase
{
    // Printed with a failed expectation; without it the shared loop could not tell which row
    // failed.
    const char *name;
    // The sender the notification must come from; the same name posted by another object does not
    // satisfy the row.
    PlotObject *object;
    // Run once per row. Undo and redo go through the undo stack instead, so a change relative to
    // the current value, such as the toggle of the inside ticks, is not evaluated again.
    std::function<void()> change;
    // Reads the property afresh on each call. A row can join two values into one string, so an
    // anchor of (4, 5) reads "45" and undo has to restore both halves to match.
    std::function<QString()> state;
    QString notification;
    // Null for setters that give their undo step no name; the loop then expects an empty name.
    const char *actionName;
};

// Also takes the integer and boolean properties, which convert to double, so true reads "1".
QString text(double v)
{
    // Twelve significant digits keep values such as 0.25 distinct while hiding binary rounding
    // noise: 0.30000000000000004 reads "0.3".
    return QString::number(v, 'g', 12);
}

QString text(const QColor &c)
{
    return ColorStrings::colorAsString(c);
}

} // namespace

TEST_F(XyPlotTest, EveryInspectorActionRoundTripsThroughUndoAndRedo)
{
    auto set = plot->beginArray(2);
    // One point gives the rows an element 0 to read, and matches the length of the one-value lists
    // that the data rows set.
    set->addPtX(1, 2);
    auto label = plot->addPlotTextObj_at(QStringLiteral("note"), QPointF(1, 1));
    // static_cast checks nothing at run time, so the kind asked for has to belong to the class
    // named in the cast; the two lookups below follow the same rule.
    auto *frame = static_cast<PlotFrame *>(plot->findPlotElement(PlotObject::FrameKind));
    auto *xScale = static_cast<PlotAxisLabels *>(plot->findPlotElement(PlotObject::XAxisScaleKind));
    auto *yTitle = static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::YAxisTitleKind));
    // Drops any steps left by the setup. Otherwise the closing loop could undo past this point and
    // take back the array or label that the last checks read.
    canvas.undo.removeAllActions();
    PlotArray *a = set.get();
    // Marks a text property as edited. Rows that hand typed text to a change method call it first,
    // apart from the one using changeFromPopupField, and each does so itself rather than relying
    // on an earlier row.
    auto edited = [](PlotObject *o) { o->setTextPropertyChanged(true); };
    // Shared by the colour rows, so none of those properties may already be red when its row
    // starts; the before and after states would be equal.
    const QColor red(Qt::red);

    // Order matters because changes accumulate. The fill transparency row leaves 0.25, and the
    // later opacity row reads the same property and has to move it with 0.1. The lambdas capture
    // the locals above by reference, so the table must not outlive this function.
    const SetterCase cases[] = {
        {"curve colour", a, [&] { a->changeColor(red); }, [&] { return text(a->color()); }, Wz::PlotColorChanged, "Color Change"},
        {"curve width", a, [&] { edited(a); a->changeLineWidth("0.7"); }, [&] { return text(a->objLineWidth()); }, Wz::PlotLineWidthChanged, "Line Width Change"},
        {"symbol line colour", a, [&] { a->changeSymLineColor(red); }, [&] { return text(a->symbolLineColor()); }, Wz::SymLineColorChanged, "Color Change"},
        {"error bar colour", a, [&] { a->changeErrBarLineColor(red); }, [&] { return text(a->errorBarLineColor()); }, Wz::ErrBarLineColorChanged, "Color Change"},
        {"symbol fill", a, [&] { a->changeSymFillColor(red); }, [&] { return text(a->symbolFillColor()); }, Wz::SymFillColorChanged, "Color Change"},
        {"box fill", a, [&] { a->changeBoxFillColor(red); }, [&] { return text(a->boxFillColor()); }, Wz::BoxFillColorChanged, "Color Change"},
        {"symbol", a, [&] { a->changeSymbol(2); }, [&] { return text(a->symbolType()); }, Wz::SymbolChanged, "Symbol Type Change"},
        {"pattern", a, [&] { a->changePattern(3); }, [&] { return text(a->patternType()); }, Wz::PatternChanged, "Pattern Type Change"},
        {"line", a, [&] { a->changeLine(1); }, [&] { return text(a->lineType()); }, Wz::LineTypeChanged, "Line Type Change"},
        {"bar type", a, [&] { a->changeBarType(2); }, [&] { return text(a->errorBarType()); }, Wz::ErrorBarTypeChanged, "Error Bar Type Change"},
        {"name", a, [&] { edited(a); a->changePlotName("\"curve\""); }, [&] { return a->plotName(); }, Wz::PlotNameChanged, "Plot Name Change"},
        {"symbol size", a, [&] { edited(a); a->changeSymSize("3"); }, [&] { return text(a->symbolSize()); }, Wz::SymSizeChanged, "Symbol Size Change"},
        {"error bar size", a, [&] { edited(a); a->changeErrBarSize("-2"); }, [&] { return text(a->errorBarSize()); }, Wz::ErrorBarSizeChanged, "Error Bar Size Change"},
        {"tolerance", a, [&] { edited(a); a->changeStatsTolerance("0.5"); }, [&] { return text(a->statsTolerance()); }, Wz::StatsToleranceChanged, "Stats Tolerance Change"},
        {"symbol line width", a, [&] { edited(a); a->changeSymLineWidth("0.4"); }, [&] { return text(a->symbolLineWidth()); }, Wz::SymLineWidthChanged, "Line Width Change"},
        {"error bar width", a, [&] { edited(a); a->changeErrBarLineWidth("0.4"); }, [&] { return text(a->errorBarLineWidth()); }, Wz::ErrBarLineWidthChanged, "Error Bar Line Width Change"},
        {"hide error bars", a, [&] { a->changeHideErrorBars(1); }, [&] { return text(a->hideErrorBars()); }, Wz::HideErrorBarsChanged, "Hide Error Bars Change"},
        {"fill transparency", a, [&] { a->changeFillTransparency(0.25); }, [&] { return text(a->transparency()); }, Wz::SymFillTransparencyChanged, "Fill Transparency Change"},
        {"box transparency", a, [&] { a->changeBoxTransparency(0.25); }, [&] { return text(a->boxTransparency()); }, Wz::BoxFillTransparencyChanged, "Box Transparency Change"},

        {"frame colour", frame, [&] { frame->changeColor(red); }, [&] { return text(frame->color()); }, Wz::FrameColorChanged, "Color Change"},
        {"frame width", frame, [&] { edited(frame); frame->changeLineWidth("1"); }, [&] { return text(frame->objLineWidth()); }, Wz::FrameLineWidth, "Line Width Change"},
        {"axis style", frame, [&] { frame->changeAxisStyle(0); }, [&] { return text(frame->frameWithBox()); }, Wz::AxisStyleChanged, "Axis Style Change"},
        {"axes labels", frame, [&] { frame->changeAxesLabels(true); }, [&] { return text(frame->labelsOnAxes()); }, Wz::AxesLabelsChanged, "Axes Labels Change"},
        {"major grid", frame, [&] { frame->changeMajorTicks(1); }, [&] { return text(frame->majorGrid()); }, Wz::MajorTicksChanged, "Major Ticks Change"},
        {"minor grid", frame, [&] { frame->changeMinorTicks(1); }, [&] { return text(frame->minorGrid()); }, Wz::MinorTicksChanged, "Minor Ticks Change"},
        {"edge colour on", frame, [&] { frame->changeSepEdgeColor(1); }, [&] { return text(frame->useSeparateEdgeColor()); }, Wz::SepEdgeColorChanged, "Use Separate Edge Color"},
        {"x origin", frame, [&] { edited(frame); frame->changeXOrigin("2"); }, [&] { return text(frame->origin().x()); }, Wz::OriginChanged, "Axes Origin Change"},
        {"y origin", frame, [&] { edited(frame); frame->changeYOrigin("3"); }, [&] { return text(frame->origin().y()); }, Wz::OriginChanged, "Axes Origin Change"},
        {"tick length", frame, [&] { edited(frame); frame->changeTickSize("-2"); }, [&] { return text(frame->tickSize()); }, Wz::FrameTickSize, "Tick Length Change"},
        {"pattern spacing", frame, [&] { edited(frame); frame->changePatternSpacing("1.5"); }, [&] { return text(frame->patternSpacing()); }, Wz::PatternSpacing, "Pattern Spacing Change"},
        {"background", frame, [&] { frame->changeBackgroundColor(red); }, [&] { return text(frame->backgroundColor()); }, Wz::BackgroundColorChanged, "Background Color Change"},
        {"tick colour", frame, [&] { frame->changeTickColor(red); }, [&] { return text(frame->tickColor()); }, Wz::TickColorChanged, "Tick Color Change"},
        {"background transparency", frame, [&] { frame->changeTransparency(0.5); }, [&] { return text(frame->transparency()); }, Wz::BackgroundTransparencyChanged, "Background Transparency Change"},
        {"edge colour", frame, [&] { frame->changeEdgeColor(red); }, [&] { return text(frame->edgeColor()); }, Wz::EdgeBackgroundColorChanged, "Edge Background Color Change"},
        {"edge transparency", frame, [&] { frame->changeEdgeTransparency(0.5); }, [&] { return text(frame->edgeTransparency()); }, Wz::EdgeBackgroundTransparencyChanged, "Edge Background Transparency Change"},

        {"axis colour", xScale, [&] { xScale->changeColor(red); }, [&] { return text(xScale->color()); }, Wz::AxisColorChanged, "Color Change"},
        {"automatic", xScale, [&] { xScale->changeAutomatic(0); }, [&] { return text(xScale->automatic()); }, Wz::AutomaticChanged, "Automatic Setting"},
        {"log", xScale, [&] { xScale->changeIsLog(1); }, [&] { return text(xScale->isLog()); }, Wz::IsLogChanged, "Log Axis Setting"},
        {"with zero", xScale, [&] { xScale->changeWithZero(1); }, [&] { return text(xScale->includeZero()); }, Wz::WithZeroChanged, "Include Zero Setting"},
        {"ticks inside", xScale, [&] { xScale->changeTicksInside(0); }, [&] { return text(xScale->ticksInside()); }, Wz::TicksInsideChanged, "Ticks Inside Setting"},
        {"ticks outside", xScale, [&] { xScale->changeTicksOutside(0); }, [&] { return text(xScale->ticksOutside()); }, Wz::TicksOutsideChanged, "Ticks Outside Setting"},
        {"axis limit", xScale, [&] { edited(xScale); xScale->changeRangeCell(1, "20"); }, [&] { return text(xScale->axis().dmax); }, Wz::ChangeAxisRange, "Axis Limits Change"},

        {"title colour", yTitle, [&] { yTitle->changeColor(red); }, [&] { return text(yTitle->color()); }, Wz::AxisTitleColorChanged, "Color Change"},
        {"title text", yTitle, [&] { edited(yTitle); yTitle->changeAxisTitleText("Stress"); }, [&] { return yTitle->label(); }, Wz::AxisTitleChanged, "Plot Text Change"},
        {"label colour", label.get(), [&] { label->changeColor(red); }, [&] { return text(label->color()); }, Wz::TextColorChanged, "Color Change"},
        {"label text", label.get(), [&] { label->changeFromPopupField("edited"); }, [&] { return label->label(); }, Wz::LabelTextChanged, "Plot Text Change"},

        // Setters that the view, the data editor or scripts call, without a name of their own.
        {"label anchor", label.get(), [&] { label->setPt(QPointF(4, 5)); }, [&] { return text(label->pt().x()) + text(label->pt().y()); }, Wz::PlotTextDragged, nullptr},
        {"font size", label.get(), [&] { label->setFontSize(30); }, [&] { return text(label->fontSize()) + label->getFont().family(); }, Wz::PlotFontChanged, nullptr},
        {"font family", label.get(), [&] { label->setFontName("Courier"); }, [&] { return label->fontName(); }, Wz::PlotFontChanged, nullptr},
        {"x data", a, [&] { a->setXData(PlotValueList({7})); }, [&] { return text(a->xData()[0]) + text(a->range().xmax); }, Wz::ArrayDataChanged, nullptr},
        {"y data", a, [&] { a->setYData(PlotValueList({8})); }, [&] { return text(a->yData()[0]) + text(a->range().ymax); }, Wz::ArrayDataChanged, nullptr},
        {"x error bars", a, [&] { a->setXErrorBars(PlotValueList({0.5})); }, [&] { return text(a->XErrors().size()) + text(a->range().xmax); }, Wz::ArrayDataChanged, nullptr},
        {"opacity", a, [&] { a->setOpacity(0.1); }, [&] { return text(a->transparency()); }, Wz::SymFillTransparencyChanged, nullptr},
        {"frame inside ticks", xScale, [&] { xScale->setFrameInside(!xScale->frameInside()); }, [&] { return text(xScale->frameInside()); }, Wz::TicksInsideChanged, nullptr},
        {"whole axis record", xScale, [&] { xScale->setAxisArray({-5, 5, 1, 4}); }, [&] { return text(xScale->axis().dmin) + text(xScale->axis().dminor); }, Wz::ChangeAxisRange, nullptr},
        {"edge opacity", frame, [&] { frame->setEdgeOpacity(0.3); }, [&] { return text(frame->edgeTransparency()); }, Wz::EdgeBackgroundTransparencyChanged, nullptr},
    };

    NotificationRecorder recorder;
    for (const SetterCase &c : cases) {
        // Taken per row, since earlier rows may already have moved the same property.
        const QString before = c.state();
        // Neighbouring rows can expect the same name from the same object, as the two origin rows
        // do, so a leftover posting would satisfy the next row by mistake.
        recorder.clear();
        step(c.change);
        const QString after = c.state();
        // Guards the checks below: if the change did nothing, before and after would match and the
        // undo and redo comparisons would prove nothing.
        EXPECT_NE(after, before) << c.name;
        // Tests for presence only, so a setter may post further notifications as well.
        EXPECT_TRUE(recorder.namesFor(c.object).contains(c.notification)) << c.name;
        // A null action name becomes a null QString, which compares equal to an empty one.
        const QString name = c.actionName ? QString::fromLatin1(c.actionName) : QString();
        EXPECT_EQ(canvas.undo.undoActionName(), name) << c.name;
        // The first undo uses the step made by the change, the second the step left by redo. A
        // setter that failed to register its reverse while being redone would pass one round and
        // fail the next.
        for (int round = 0; round < 2; ++round) {
            recorder.clear();
            canvas.undo.undo();
            EXPECT_EQ(c.state(), before) << c.name;
            EXPECT_TRUE(recorder.namesFor(c.object).contains(c.notification)) << c.name;
            // After undo the name has to be found on the redo side.
            EXPECT_EQ(canvas.undo.redoActionName(), name) << c.name;
            // The undo just posted the same notification, which would otherwise hide a redo that
            // posts nothing.
            recorder.clear();
            canvas.undo.redo();
            EXPECT_EQ(c.state(), after) << c.name;
            EXPECT_TRUE(recorder.namesFor(c.object).contains(c.notification)) << c.name;
            // The name is back on the undo side, ready for the second round or, after it, for the
            // closing loop.
            EXPECT_EQ(canvas.undo.undoActionName(), name) << c.name;
        }
    }
    // The whole chain unwinds to the plot as it was.
    while (canvas.undo.canUndo())
        canvas.undo.undo();
    // From here on the expected values are literals, not saved states, so an error carried along
    // from row to row still shows. The curve went black to red and must be black again.
    EXPECT_EQ(a->color(), QColor(Qt::black));
    EXPECT_TRUE(frame->frameWithBox());
    EXPECT_TRUE(xScale->automatic());
    // The title's text before its row changed it to "Stress".
    EXPECT_EQ(yTitle->label(), "Y Axis");
    EXPECT_EQ(label->label(), "note");
    EXPECT_EQ(label->fontName(), "Helvetica");
    // The x value of the point added at the top, which a later row replaced with 7.
    EXPECT_EQ(a->xData()[0], 1);
}

// Uses a fresh title and changes its width and colour directly, then tries a typed width. The undo
// stack and the recorder must stay empty after the direct changes, although both values do change.
TEST_F(XyPlotTest, WithoutANotificationNameChangesAreNeitherUndoableNorPosted)
{
    auto *title = static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::XAxisTitleKind));
    NotificationRecorder recorder;
    // A negative width is stored as its magnitude, so -3 reads back as 3.
    title->setObjLineWidth(-3);
    EXPECT_EQ(title->objLineWidth(), 3);
    // An empty name turns off both posting and undo registration for the colour; it has to be set
    // before the colour changes.
    title->setColorChangeNotification(QString());
    title->setColor(QStringLiteral("red"));
    EXPECT_EQ(title->color(), QColor(Qt::red));
    // Covers the width and the colour change together, as nothing clears the stack in between.
    EXPECT_FALSE(canvas.undo.canUndo());
    EXPECT_TRUE(recorder.namesFor(title).isEmpty());
    // Unlike the width rows of the first test, no setTextPropertyChanged(true) comes first, and
    // the typed 5 is ignored: the width stays 3.
    title->changeLineWidth(QStringLiteral("5"));
    EXPECT_EQ(title->objLineWidth(), 3);
}
