/*
 * Checks the plot header, which holds a plot's objects: their ids and order, the data range, the
 * mapping between values and pixels, the layout, the sampling of expressions, comments and menus.
 * The tests change the fixture's plot and read the outcome from the objects, the undo stack, the
 * beep count, or the recorded notifications and alerts. Undo stack and alerts gather what earlier
 * steps did, so several tests clear them before a change whose effect they examine. A change run
 * inside step is taken back by one undo.
 */
#include "XyPlotFixture.h"

#include "support/TestEnvironment.h"
#include "platform/TestAlertResponder.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotText.h"

#include <cmath>

namespace {

class PlotHeaderTest : public XyPlotTest
{
protected:
    PlotAxisLabels &scale(int kind) { return *static_cast<PlotAxisLabels *>(plot->findPlotElement(kind)); }
    PlotFrame &frame() { return *static_cast<PlotFrame *>(plot->findPlotElement(PlotObject::FrameKind)); }

    // removeRestorePlotElement adds an object the plot lacks and removes one it has, so the same
    // call serves here to add. The returned pointer keeps the set alive while an undo has it out
    // of the plot.
    std::shared_ptr<PlotArray> addSet(std::initializer_list<std::pair<double, double>> points)
    {
        auto set = std::make_shared<PlotArray>();
        for (auto [x, y] : points)
            set->addPtX(x, y);
        step([&] { plot->removeRestorePlotElement(set); });
        return set;
    }
    // Ids in the order of the linked chain from first to last object; moving an object does not
    // change its id, so the list shows moves.
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (PlotObject *o = plot->firstObject(); o; o = o->nextObject())
            ids.push_back(o->objId());
        return ids;
    }
};

} // namespace

TEST_F(PlotHeaderTest, BasicObjectsIdsAndUndoableAdding)
{
    const int kinds[] = {PlotObject::FrameKind, PlotObject::XAxisTitleKind, PlotObject::YAxisTitleKind,
                         PlotObject::XAxisScaleKind, PlotObject::YAxisScaleKind};
    ASSERT_EQ(plot->numObjects(), 5);
    int i = 0;
    for (PlotObject *o = plot->firstObject(); o; o = o->nextObject(), ++i) {
        EXPECT_EQ(o->ptag(), kinds[i]);
        EXPECT_EQ(o->objId(), i);
    }
    EXPECT_FALSE(plot->beyondBasic());
    EXPECT_EQ(static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::XAxisTitleKind))->label(), "X Axis");

    NotificationRecorder recorder;
    std::shared_ptr<PlotArray> set = addSet({{1, 2}});
    EXPECT_EQ(set->objId(), 5);
    EXPECT_EQ(set->plotName(), QStringLiteral("id 5"));
    EXPECT_EQ(recorder.namesFor(set.get()).count(Wz::ElementAddOrDelete), 1);

    canvas.undo.undo();
    EXPECT_FALSE(plot->contains(set.get()));
    EXPECT_EQ(plot->numObjects(), 5);
    canvas.undo.redo();
    ASSERT_TRUE(plot->contains(set.get()));
    EXPECT_EQ(plot->lastObject(), set.get());
    // Putting the object back takes a new id, 6 and then 7; an undo does not free the old one.
    EXPECT_EQ(set->objId(), 6);
    canvas.undo.undo();
    canvas.undo.redo();
    EXPECT_EQ(set->objId(), 7);
    EXPECT_EQ(plot->numDataObjects(), 1);
}

// The set's point leaves a recompute due. Taking out an extra frame, which has no data, must not
// clear that mark, or the range would miss the set's 50.
TEST_F(PlotHeaderTest, RemovingAnObjectThatNeverCountedKeepsARecomputeDue)
{
    auto label = std::make_shared<PlotFrame>();
    plot->addPlotElement(label);
    auto set = plot->beginArray(2);
    set->addPtX(50, 60);
    EXPECT_TRUE(plot->needsRange());
    step([&] { plot->removeRestorePlotElement(label); });
    EXPECT_TRUE(plot->needsRange());
    plot->getRange();
    EXPECT_EQ(plot->dataRange().xmax, 50);
}

TEST_F(PlotHeaderTest, DataRangeOfEmptyPlotsBarChartsAndLabels)
{
    plot->setNeedsRange(true);
    // No data at all gives the range 0 to 10 instead of an empty one.
    plot->getRange();
    EXPECT_EQ(plot->dataRange().xmin, 0);
    EXPECT_EQ(plot->dataRange().xmax, 10);
    EXPECT_EQ(plot->dataRange().ymax, 10);

    auto first = plot->beginArray(2);
    first->addLabelX(QStringLiteral("a"), 4);
    first->addLabelX(QStringLiteral("b"), 2);
    auto second = plot->beginArray(2);
    second->addLabelX(QStringLiteral("b"), 1);
    second->addLabelX(QStringLiteral("c"), 7);
    plot->getRange();
    ASSERT_TRUE(plot->barValues());
    // Labels get whole numbers in the order they are first met: a 1, b 2, c 3, with b shared by
    // both sets.
    EXPECT_EQ(plot->barValues()->value(QStringLiteral("c")), 3);
    // Two sets share each slot, the first 0.25 to the left and the second 0.25 to the right, so b
    // stands at 1.75 and 2.25.
    EXPECT_DOUBLE_EQ(first->xData()[0], 0.75);
    EXPECT_DOUBLE_EQ(first->xData()[1], 1.75);
    EXPECT_DOUBLE_EQ(second->xData()[0], 2.25);
    EXPECT_DOUBLE_EQ(second->xData()[1], 3.25);
    EXPECT_EQ(plot->dataRange().xmin, 0);
    // The range reaches from 0 to 4, one beyond the labels 1 to 3 on either side, so the outer
    // bars fit.
    EXPECT_EQ(plot->dataRange().xmax, 4);
    EXPECT_EQ(plot->dataRange().ymax, 7);
    EXPECT_EQ(plot->plotXType(), 2);

    // A numeric set ends the bar chart; a free label keeps its anchor inside the range.
    auto numeric = plot->beginArray(1);
    numeric->addPtX(1, 1);
    plot->addPlotTextObj_at(QStringLiteral("far"), QPointF(-30, 90));
    plot->setNeedsRange(true);
    plot->getRange();
    EXPECT_FALSE(plot->barValues());
    EXPECT_EQ(plot->dataRange().xmin, -30);
    EXPECT_EQ(plot->dataRange().ymax, 90);
}

TEST_F(PlotHeaderTest, MappingRoundTripsOnLinearAndLogAxes)
{
    plot->setPlotRect(QRectF(50, 40, 500, 300));
    const QPointF points[] = {{0.5, 3}, {7, 0.02}, {123, 456}};
    for (bool log : {false, true}) {
        scale(PlotObject::XAxisScaleKind).setIsLog(log);
        scale(PlotObject::YAxisScaleKind).setIsLog(log);
        scale(PlotObject::XAxisScaleKind).setLimitsFrom(0.1, 1000);
        scale(PlotObject::YAxisScaleKind).setLimitsFrom(0.01, 500);
        for (const QPointF &p : points) {
            const QPointF back = plot->pixToPt(plot->ptToPix(p));
            // The tolerance grows with the value, as the coordinates range from 0.02 to 456.
            EXPECT_NEAR(back.x(), p.x(), 1e-9 * p.x()) << log;
            EXPECT_NEAR(back.y(), p.y(), 1e-9 * p.y()) << log;
        }
    }
    // The axes are still log here, where 0 and -4 have no logarithm; they are placed on the left
    // edge, 50, and not at infinity.
    EXPECT_EQ(plot->xfToPix(0, 1).x(), 50);
    EXPECT_EQ(plot->xfToPix(-4, 1).x(), 50);
}

TEST_F(PlotHeaderTest, PlotRectangleLayout)
{
    auto *xScale = &scale(PlotObject::XAxisScaleKind);
    auto *yScale = &scale(PlotObject::YAxisScaleKind);
    auto *yTitle = static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::YAxisTitleKind));
    auto *xTitle = static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::XAxisTitleKind));
    // The title font follows the diagonal: 600 by 450 has one of 750, so 18 points become 18 * 750
    // / 700, about 19.3.
    for (QRectF bounds : {QRectF(0, 0, 600, 450), QRectF(10, 20, 300, 200), QRectF(0, 0, 1400, 900)}) {
        canvas.viewBounds = bounds;
        plot->setUpPlot();
        plot->setUpPlot(); // tick lengths follow the rectangle of the previous layout
        const QRectF r = plot->plotRect();
        // An end label is centred on its tick, so half of it sticks out past the plot and needs
        // room on the right and at the upper end of y.
        const double hx = xScale->width() / 2;
        const double hy = yScale->height() / 2;
        EXPECT_NEAR(r.left(), bounds.left() + yTitle->height() + yScale->width(), 1e-9);
        EXPECT_NEAR(r.top(), bounds.top() + xTitle->height() + 5 + xScale->height(), 1e-9);
        EXPECT_NEAR(r.right(), bounds.right() - hx - 5, 1e-9);
        EXPECT_NEAR(r.bottom(), bounds.bottom() - hy - 5, 1e-9);
        EXPECT_GT(r.width(), 0);
        // Text scales with the view: the title keeps its share of the diagonal.
        EXPECT_NEAR(xTitle->getFont().pointSizeF(), 18 * std::hypot(bounds.width(), bounds.height()) / 700, 1e-3);
    }

    // Axes through an origin inside the limits need less room below and left of the plot.
    canvas.viewBounds = QRectF(0, 0, 600, 450);
    plot->setUpPlot();
    const QRectF boxed = plot->plotRect();
    frame().setFrameWithBox(false);
    frame().setLabelsOnAxes(true);
    frame().setOrigin(QPointF(5, 5));
    plot->setUpPlot();
    EXPECT_LT(plot->plotRect().left(), boxed.left());
    EXPECT_LT(plot->plotRect().top(), boxed.top());
}

TEST_F(PlotHeaderTest, ReorderingMovableObjects)
{
    auto a = addSet({{0, 0}});
    auto b = addSet({{0, 0}});
    auto c = addSet({{0, 0}});
    struct Case
    {
        PlotObject *selected;
        int code;
        bool answer;
        std::vector<int> order;
    };
    // Each case starts from the order the one before it left. Code 1 moves the selected object to
    // the end, 2 one place towards the end, 3 one place back and 4 to the front of the movable
    // objects, behind the five basic ones. The third row turns 5, 6, 7 into 6, 5, 7.
    const Case cases[] = {
        {c.get(), 2, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {c.get(), 1, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {a.get(), 2, true, {0, 1, 2, 3, 4, 6, 5, 7}},
        {a.get(), 1, true, {0, 1, 2, 3, 4, 6, 7, 5}},
        {a.get(), 3, true, {0, 1, 2, 3, 4, 6, 5, 7}},
        {a.get(), 4, true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {a.get(), 4, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {a.get(), 3, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {a.get(), 9, true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {plot->firstObject(), 1, false, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    // A running total: each refused move beeps, and so does the unknown code 9, although that one
    // answers true.
    int beeps = 0;
    for (const Case &k : cases) {
        plot->selectObject(k.selected);
        EXPECT_EQ(plot->arrangeObject(k.code), k.answer) << k.code;
        EXPECT_EQ(order(), k.order) << k.code;
        if (!k.answer || k.code == 9)
            ++beeps;
        EXPECT_EQ(canvas.beeps, beeps);
    }
    EXPECT_EQ(plot->lastObject(), c.get());
}

TEST_F(PlotHeaderTest, PreparingAndSamplingExpressions)
{
    VariableTable variables;
    struct Case
    {
        const char *text;
        double x;
        double expected;
    };
    const Case cases[] = {{"x^2", 3, 9}, {"exp(x)", 0, 1}, {"2*X", 4, 8}};
    for (const Case &c : cases) {
        std::optional<Expression> f = PlotHeader::prepareFunction(QString::fromLatin1(c.text), &variables, c.x, std::nullopt);
        ASSERT_TRUE(f) << c.text;
        double value = 0;
        ASSERT_TRUE(f->numericValue(&value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
    // In the prepared text a variable carries a #, while the x in exp stays, as that is part of a
    // function name. Letters become lower case and blanks go.
    EXPECT_EQ(PlotHeader::prepareFunction(QStringLiteral("x^2"), &variables, 1.0, std::nullopt)->string(), "#x^2");
    EXPECT_EQ(PlotHeader::prepareFunction(QStringLiteral("exp(x)"), &variables, 1.0, std::nullopt)->string(), "exp(#x)");
    EXPECT_EQ(PlotHeader::prepareFunction(QStringLiteral("EXP(X) + y"), &variables, std::nullopt, std::nullopt)->string(),
              "exp(#x)+#y");

    TestEnvironment::alerts().clear();
    EXPECT_FALSE(PlotHeader::prepareFunction(QStringLiteral("x+*"), &variables, 1.0, nullptr));
    ASSERT_EQ(TestEnvironment::alerts().records().size(), 1);
    EXPECT_EQ(TestEnvironment::alerts().messages().front(), "The function to plot or the k(x,y) is not valid.");

    std::shared_ptr<PlotArray> line = plot->plot(QStringLiteral("x*x"), 0, 2, 5, false);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->count(), 5u);
    // Five points from 0 to 2 are 0.5 apart, so index 3 is x = 1.5 and y = 2.25.
    EXPECT_DOUBLE_EQ(line->yData()[3], 2.25);
    EXPECT_EQ(line->plotName(), "x*x");
    EXPECT_EQ(canvas.undo.undoActionName(), "Plot Expression");

    // Equal limits give a vertical line of two points over the height of the axis, although ten
    // are asked for. The axis is read before the call, since the new set could change its limits.
    const AxisProps y = plot->yAxisProps();
    std::shared_ptr<PlotArray> vertical = plot->plot(QStringLiteral("x"), 3, 3, 10, false);
    ASSERT_EQ(vertical->count(), 2u);
    EXPECT_EQ(vertical->xData()[1], 3);
    EXPECT_EQ(vertical->yData()[0], y.dmin);
    EXPECT_EQ(vertical->yData()[1], y.dmax);

    TestEnvironment::alerts().clear();
    EXPECT_FALSE(plot->plot(QStringLiteral("x"), -1, 10, 10, true));
    EXPECT_EQ(TestEnvironment::alerts().messages().value(0), "Use of log spacing requires postive minimum and maximum values.");
    std::shared_ptr<PlotArray> logSpaced = plot->plot(QStringLiteral("x"), 1, 100, 3, true);
    // Log spacing multiplies by a fixed factor: three points from 1 to 100 are 1, 10 and 100.
    EXPECT_NEAR(logSpaced->xData()[1], 10, 1e-12);
}

TEST_F(PlotHeaderTest, SwappingAllObjectsAndUndoingIt)
{
    auto set = addSet({{1, 10}, {2, 20}});
    auto label = plot->addPlotTextObj_at(QStringLiteral("t"), QPointF(1, 5));
    frame().setOrigin(QPointF(2, 3));
    canvas.undo.removeAllActions();
    // A swap keeps the objects and exchanges their tags, so these pointers follow the same objects
    // while a search by kind would now find the other one.
    auto *firstScale = plot->findPlotElement(PlotObject::XAxisScaleKind);
    auto *firstTitle = plot->findPlotElement(PlotObject::XAxisTitleKind);

    step([&] { plot->transform(0, -1, 0, 8, QString()); });
    EXPECT_EQ(canvas.undo.undoActionName(), "Transform Data");
    EXPECT_EQ(label->pt(), QPointF(5, 1));
    EXPECT_EQ(frame().origin(), QPointF(3, 2));
    EXPECT_EQ(firstScale->ptag(), PlotObject::YAxisScaleKind);
    EXPECT_EQ(firstTitle->ptag(), PlotObject::YAxisTitleKind);

    canvas.undo.undo();
    EXPECT_EQ(label->pt(), QPointF(1, 5));
    EXPECT_EQ(frame().origin(), QPointF(2, 3));
    EXPECT_EQ(firstScale->ptag(), PlotObject::XAxisScaleKind);
    EXPECT_EQ(firstTitle->ptag(), PlotObject::XAxisTitleKind);
    canvas.undo.redo();
    EXPECT_EQ(label->pt(), QPointF(5, 1));

    // The first object that cannot take the constant (the data set, after its own alert on the
    // expression) stops the walk with a second alert.
    TestEnvironment::alerts().clear();
    plot->transform(1, -1, 0, 0, QStringLiteral("2+*"));
    EXPECT_EQ(canvas.beeps, 1);
    ASSERT_EQ(TestEnvironment::alerts().records().size(), 2);
    EXPECT_EQ(TestEnvironment::alerts().messages().front(), "The function to plot or the k(x,y) is not valid.");
    EXPECT_EQ(TestEnvironment::alerts().messages().back(), "Plot data transformation error occurred:");
    // The label comes after the data set, so the walk ended before reaching it.
    EXPECT_EQ(label->pt(), QPointF(5, 1));
}

TEST_F(PlotHeaderTest, CommentsPlaceholdersAndColourConversion)
{
    EXPECT_EQ(plot->plotComments(), "Enter comments on this plot document");
    NotificationRecorder recorder;
    step([&] { plot->changePlotComments(QStringLiteral("first")); });
    EXPECT_EQ(canvas.undo.undoActionName(), "Save Comments");
    canvas.undo.undo();
    EXPECT_EQ(plot->plotComments(), "Enter comments on this plot document");
    EXPECT_EQ(recorder.namesFor(plot.get()), QStringList({Wz::PlotCommentsChanged, Wz::PlotCommentsChanged}));

    plot->setUpPlot();
    // No points are given, so the new set gets two guessed ones, which have to lie inside the
    // current axis limits.
    plot->addDataSet({{QStringLiteral("name"), QStringLiteral("guess")}, {QStringLiteral("symbolType"), 1}});
    auto *set = static_cast<PlotArray *>(plot->selectedObject());
    ASSERT_TRUE(set);
    EXPECT_EQ(set->plotName(), "guess");
    EXPECT_EQ(set->symbolType(), FourCharCode("symC"));
    const AxisProps x = plot->xAxisProps();
    const AxisProps y = plot->yAxisProps();
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_GE(set->xData()[i], x.dmin);
        EXPECT_LE(set->xData()[i], x.dmax);
        EXPECT_GE(set->yData()[i], y.dmin);
        EXPECT_LE(set->yData()[i], y.dmax);
    }

    frame().setBackgroundColor(QColor(Qt::black));
    EXPECT_EQ(plot->foreBWColor(), QColor(Qt::white));
    set->setColor(QColor(Qt::red));
    // Black and white takes the foreground colour, which is white against a black background; the
    // background itself is kept.
    plot->makeBandW(0);
    EXPECT_EQ(set->color(), QColor(Qt::white));
    EXPECT_EQ(set->symbolLineColor(), QColor(Qt::white));
    EXPECT_EQ(frame().backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(PlotHeader::makeGrayColor(QColor(Qt::white), 1), QColor(Qt::white));
}

TEST_F(PlotHeaderTest, DataSetPopups)
{
    auto a = addSet({{0, 0}});
    auto b = addSet({{0, 0}});
    a->setPlotName(QStringLiteral("first"));
    b->setPlotName(QStringLiteral("second"));
    auto titles = [](const PlotHeader::PopupMenu &menu) {
        QStringList list;
        for (const auto &item : menu.items)
            list.append(item.title);
        return list;
    };
    // One menu is filled again and again, so each call must replace the old items, and an index
    // left by the last one must fit the new list.
    PlotHeader::PopupMenu menu;
    plot->fillMenu(menu, typeid(PlotArray), b.get(), false, 0);
    EXPECT_EQ(titles(menu), QStringList({"Select other set", "first", "second (current selection)"}));
    EXPECT_EQ(menu.selectedIndex, 2);
    // A set's item carries its object id, and the item for all plots carries -1.
    EXPECT_EQ(menu.items[1].tag, a->objId());

    plot->fillMenu(menu, typeid(PlotArray), nullptr, true, 2);
    EXPECT_EQ(titles(menu), QStringList({"Select data set for inspection", "first", "second", "All Plots"}));
    EXPECT_EQ(menu.items.back().tag, -1);
    EXPECT_EQ(menu.selectedIndex, 2);

    plot->fillMenu(menu, typeid(PlotArray), a.get(), false, 1);
    EXPECT_EQ(titles(menu), QStringList({"first", "second", "Plot Comments"}));
    EXPECT_EQ(menu.selectedIndex, -1);
    EXPECT_EQ(plot->selectedObject(), a.get());

    // Index 9 lies past the end of the new list and falls back to 0.
    menu.selectedIndex = 9;
    plot->fillMenu(menu, typeid(PlotArray), nullptr, false, 0);
    EXPECT_EQ(menu.selectedIndex, 0);
}
