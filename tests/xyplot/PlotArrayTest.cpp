/*
 * Checks the data set class of the plot: its defaults, extents, error bars, setters, undo and text
 * output. Some tests build a bare PlotArray, which belongs to no plot. Those that need undo or
 * drawing scale take a set from the fixture's plot through added(). Changes wrapped in step() each
 * become one undo step, so the tests walk back and forth through canvas.undo and compare the data
 * and range at every stop.
 */
#include "XyPlotFixture.h"

#include "xyplot/PlotArray.h"
#include "xyplot/PlotNotifications.h"

namespace {

class PlotArrayTest : public XyPlotTest
{
protected:
    std::shared_ptr<PlotArray> added(int capacity = 10)
    {
        auto set = plot->beginArray(capacity);
        // Drops what creating the set recorded, so the first undo in a test reverts the test's own
        // change and not the set's creation.
        canvas.undo.removeAllActions();
        return set;
    }
};

// Copies the list out, so that it can be compared with a plain vector literal.
std::vector<double> values(const PlotValueList &list)
{
    return list.values();
}

} // namespace

TEST_F(PlotArrayTest, NewDataSetDefaultsAndItsName)
{
    PlotArray set;
    EXPECT_EQ(set.lineType(), 1);
    EXPECT_EQ(set.symbolType(), FourCharCode("symA"));
    EXPECT_EQ(set.patternType(), 0);
    EXPECT_EQ(set.errorBarType(), 1);
    EXPECT_EQ(set.statsTolerance(), 0);
    EXPECT_EQ(set.transparency(), 0);
    EXPECT_EQ(set.boxTransparency(), 0);
    EXPECT_FLOAT_EQ(set.symbolSize(), 1.25f);
    EXPECT_FLOAT_EQ(set.objLineWidth(), 0.2f);
    EXPECT_EQ(set.symbolFillColor(), QColor(Qt::white));
    EXPECT_TRUE(set.plotName().isEmpty());
    EXPECT_EQ(set.shapeType(), -1);
    // The first id gives an unnamed set the name "id 4". From then on the name is no longer empty,
    // so id 9 leaves it alone.
    set.setObjId(4);
    EXPECT_EQ(set.plotName(), "id 4");
    set.setObjId(9);
    EXPECT_EQ(set.plotName(), "id 4");
}

TEST_F(PlotArrayTest, PointsLabelsAndExtent)
{
    PlotArray set;
    // The first point sets both ends of the range, so xmin and xmax are both 2; the next one, at x
    // 1, only moves xmin.
    set.addPtX(2, 3);
    EXPECT_EQ(set.range().xmin, 2);
    EXPECT_EQ(set.range().xmax, 2);
    EXPECT_EQ(set.range().ymin, 3);
    set.addPtX(1, 5);
    EXPECT_EQ(set.range().xmin, 1);
    EXPECT_EQ(set.range().xmax, 2);
    EXPECT_EQ(set.range().ymax, 5);
    EXPECT_EQ(set.range().symmax, 0);

    PlotArray bars;
    // Labelled values take their slot number, counted from 1, as x. The x range is therefore 1 to
    // 2, while y runs from 2 to 4.
    bars.addLabelX(QStringLiteral("a"), 4);
    bars.addLabelX(QStringLiteral("b"), 2);
    EXPECT_EQ(values(bars.xData()), std::vector<double>({1, 2}));
    EXPECT_EQ(bars.range().xmin, 1);
    EXPECT_EQ(bars.range().xmax, 2);
    EXPECT_EQ(bars.range().ymin, 2);
    EXPECT_EQ(bars.range().ymax, 4);

    // A copy is numeric, with the slot positions as x.
    std::shared_ptr<PlotArray> copy = bars.copy();
    EXPECT_FALSE(copy->xLabels());
    EXPECT_EQ(values(copy->xData()), std::vector<double>({1, 2}));

    // Both sorted views ignore the order of adding: "a" comes before "b" by label, and below, the
    // point (1, 5) comes before (2, 3) by x.
    const std::vector<std::pair<QString, double>> sorted = [] {
        PlotArray s;
        s.addLabelX(QStringLiteral("b"), 1);
        s.addLabelX(QStringLiteral("a"), 2);
        return s.sortedLabelData();
    }();
    EXPECT_EQ(sorted.front().first, "a");
    EXPECT_EQ(set.sortedNumericData().front(), std::make_pair(1.0, 5.0));
}

TEST_F(PlotArrayTest, ReplacingDataIsUndoableAndSharesBuffers)
{
    auto set = added();
    set->addPtX(1, 1);
    set->addPtX(2, 4);
    // Held to show later that undo brings back this very buffer, and that nothing writes into it.
    const PlotValueList before = set->xData();
    PlotValueList replacement({10, 20});
    // Created after the points are added, so it hears only the replacement, which must post a
    // single notification.
    NotificationRecorder recorder;
    step([&] { set->setXData(replacement); });
    EXPECT_TRUE(set->xData().sharesBufferWith(replacement));
    // The range is worked out afresh from the new values; the old 1 and 2 do not linger in it.
    EXPECT_EQ(set->range().xmin, 10);
    EXPECT_EQ(set->range().xmax, 20);
    EXPECT_EQ(recorder.namesFor(set.get()), QStringList({Wz::ArrayDataChanged}));

    canvas.undo.undo();
    EXPECT_TRUE(set->xData().sharesBufferWith(before));
    EXPECT_EQ(set->range().xmax, 2);
    // Appending after the undo must not change the list the redo step holds.
    set->addPtX(3, 9);
    canvas.undo.redo();
    EXPECT_EQ(values(set->xData()), std::vector<double>({10, 20}));
    // After the undo the set shared this buffer again, so appending 3 had to detach first.
    // Otherwise the 3 would show up here.
    EXPECT_EQ(values(before), std::vector<double>({1, 2}));
}

TEST_F(PlotArrayTest, ErrorBarStackStepsUndoSeparately)
{
    auto set = added();
    set->addPtX(1, 10);
    set->addPtX(2, 20);
    set->setYData(PlotValueList({10, 20}));
    // Clears the setup's actions, leaving exactly the four steps below to undo.
    canvas.undo.removeAllActions();
    // A lone list reaches both ways, so the first point spans 9 to 11. The -5 counts as no error,
    // which keeps the top at 20.
    step([&] { set->setYErrorBars(PlotValueList({1, -5})); });
    EXPECT_EQ(set->range().ymin, 9);
    EXPECT_EQ(set->range().ymax, 20);
    // A second list goes on top of the first and takes over the downward side: 10 - 3 = 7. It is
    // shorter than the data, and the point without an entry gets no error.
    step([&] { set->setYErrorBars(PlotValueList({3})); });
    EXPECT_EQ(set->range().ymin, 7);
    EXPECT_EQ(set->range().ymax, 20);
    // No value means "remove the last list": first the downward one goes, then the upward one, and
    // ymin returns to the bare 10.
    step([&] { set->setYErrorBars(std::nullopt); });
    EXPECT_TRUE(set->yplus());
    EXPECT_FALSE(set->yminus());
    step([&] { set->setYErrorBars(std::nullopt); });
    EXPECT_FALSE(set->yplus());
    EXPECT_EQ(set->range().ymin, 10);

    // Going back through the four steps, the number of lists runs 1, 2, 1, 0.
    canvas.undo.undo();
    EXPECT_EQ(set->YErrors().size(), 1);
    canvas.undo.undo();
    ASSERT_EQ(set->YErrors().size(), 2);
    EXPECT_EQ(values(set->YErrors()[1]), std::vector<double>({3}));
    canvas.undo.undo();
    EXPECT_EQ(set->YErrors().size(), 1);
    canvas.undo.undo();
    EXPECT_TRUE(set->YErrors().isEmpty());
    canvas.undo.redo();
    canvas.undo.redo();
    EXPECT_EQ(set->YErrors().size(), 2);

    // Index 1 holds -5, which gives no extent either way; index 7, past the end of both lists,
    // gives zero as well.
    auto [up, down] = PlotArray::getRange(1, PlotValueList({1, -5}), std::nullopt);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(down, 0);
    EXPECT_EQ(PlotArray::getRange(7, PlotValueList({1}), PlotValueList({2})), std::make_pair(0.0, 0.0));
}

TEST_F(PlotArrayTest, SetterRules)
{
    auto set = added();
    struct SymbolCase
    {
        int given;
        int stored;
    };
    // A small number is an index counted from 0, so 3 becomes symD, while a known code is kept as
    // it is. An index out of range or an unknown code falls back to symA.
    for (const SymbolCase &c : {SymbolCase{3, FourCharCode("symD")}, SymbolCase{99, FourCharCode("symA")},
                                SymbolCase{FourCharCode("symL"), FourCharCode("symL")},
                                SymbolCase{FourCharCode("symM"), FourCharCode("symA")}, SymbolCase{-1, FourCharCode("symA")}}) {
        set->setSymbolType(c.given);
        EXPECT_EQ(set->symbolType(), c.stored) << c.given;
    }
    // The sign of a size is dropped, whereas a negative tolerance reads back as 0. Names lose
    // outer blanks and the quotes around them.
    set->setSymbolSize(-2);
    EXPECT_EQ(set->symbolSize(), 2);
    set->setStatsTolerance(-1);
    EXPECT_EQ(set->statsTolerance(), 0);
    set->setPlotName(QStringLiteral("  'quoted name' "));
    EXPECT_EQ(set->plotName(), "quoted name");

    // Even empty statistics count as present. Setting the tolerance to the 0 it already has keeps
    // them, but choosing another error bar type discards them.
    set->setStatistics(PlotArray::Statistics{});
    set->setStatsTolerance(0);
    EXPECT_TRUE(set->hasStats());
    set->setErrorBarType(3);
    EXPECT_FALSE(set->hasStats());

    QColor quarter(Qt::red);
    quarter.setAlphaF(0.25f);
    // The alpha is split off: the colour is stored opaque and the transparency as 1 - 0.25 = 0.75.
    // Both belong to one step, so a single undo restores the two together.
    step([&] { set->setSymbolFillColor(quarter); });
    EXPECT_NEAR(set->transparency(), 0.75, 1e-4);
    EXPECT_EQ(set->symbolFillColor(), QColor(Qt::red));
    EXPECT_NEAR(set->symbolFillColorWithTrans().alphaF(), 0.25, 1e-4);
    canvas.undo.undo();
    EXPECT_EQ(set->transparency(), 0);
    EXPECT_EQ(set->symbolFillColor(), QColor(Qt::white));
    // The text form holds red, green, blue and alpha from 0 to 1, separated by underscores.
    set->setBoxFillColor(QStringLiteral("(0_0_1_0.5)"));
    EXPECT_EQ(set->boxFillColor(), QColor(Qt::blue));
    EXPECT_NEAR(set->boxTransparency(), 0.5, 1e-4);

    // The number and the four-character code are two views of one setting: 2 is Dotd and Fill is
    // 5. An unknown code gives type 1.
    set->setLineType(2);
    EXPECT_EQ(set->sLineType(), FourCharCode("Dotd"));
    set->setSLineType(FourCharCode("Fill"));
    EXPECT_EQ(set->lineType(), 5);
    set->setSLineType(FourCharCode("Zzzz"));
    EXPECT_EQ(set->lineType(), 1);

    // Pop-ups with nothing selected change nothing.
    set->changeLine(-1);
    set->changeSymbol(-1);
    set->changeBarType(-1);
    EXPECT_EQ(set->lineType(), 1);
    EXPECT_EQ(set->errorBarType(), 3);
    set->changeSymbol(11);
    EXPECT_EQ(set->symbolType(), FourCharCode("symA"));
    // A pop-up position is not a line type: position 5 selects type 0, although type 5 is Fill.
    set->changeLine(5);
    EXPECT_EQ(set->lineType(), 0);
    // Text fields act only after an edit.
    set->changeSymSize(QStringLiteral("9"));
    EXPECT_EQ(set->symbolSize(), 2);
}

TEST_F(PlotArrayTest, DerivedSizesLimitsAndHitDirections)
{
    canvas.viewBounds = QRectF(0, 0, 300, 400);
    plot->setUpPlot();
    auto set = added();
    // With this view, stored sizes are drawn five times as large: 1.25 becomes 6.25 and 0.2
    // becomes 1. A set without a plot gets size 0.
    set->setSymbolSize(1.25f);
    EXPECT_FLOAT_EQ(set->drawSymbolSize(), 6.25f);
    set->setObjLineWidth(0.2f);
    EXPECT_FLOAT_EQ(set->drawLineWidth(), 1.0f);
    EXPECT_EQ(PlotArray().drawSymbolSize(), 0);

    for (int i = 1; i <= 5; ++i)
        set->addPtX(i, i);
    // Bounds may come in either order: 4, 2 selects 2 to 4. The answer is two triples of middle,
    // lowest and highest value.
    EXPECT_EQ(set->handleGetLimitsScriptCommand(4, 2), QList<double>({3, 2, 4, 3, 2, 4}));
    EXPECT_EQ(set->handleGetLimitsScriptCommand(std::nullopt, std::nullopt), QList<double>({3, 1, 5, 3, 1, 5}));
    EXPECT_EQ(set->handleGetLimitsScriptCommand(0, std::nullopt), QList<double>({0, 0, 0, 0, 0, 0}));

    struct Case
    {
        QPointF to;
        QPointF step;
        int id;
    };
    // The longer axis of the move decides, and the step of 5 runs along the other one: (3, 1) is
    // mostly horizontal, so it yields (0, -5). No move at all is treated like a move to the left.
    const Case cases[] = {
        {{1, 3}, {5, 0}, 0}, {{3, 1}, {0, -5}, 3}, {{0, 0}, {0, 5}, 2}, {{1, -3}, {-5, 0}, 1},
        {{-1, 3}, {5, 0}, 0}, {{-3, 1}, {0, 5}, 2}, {{-1, -3}, {-5, 0}, 1}, {{-3, -1}, {0, 5}, 2},
    };
    for (const Case &c : cases) {
        // No case expects -1, so an id that orient() leaves unwritten fails the check.
        int id = -1;
        EXPECT_EQ(PlotArray::orient(QPointF(0, 0), c.to, &id), c.step) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(id, c.id) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(PlotArrayTest, DataTableText)
{
    PlotArray plain;
    plain.setPlotName(QStringLiteral("curve"));
    plain.addPtX(1, 0.5);
    plain.addPtX(2.25, 1e-9);
    auto [commands, rows] = plain.makeTable(QStringLiteral("\t"));
    // Settings still at their defaults write no command; only the name appears.
    EXPECT_EQ(commands, "#setName\tcurve\n");
    EXPECT_EQ(rows, "1\t0.5\n2.25\t1e-09\n");
    const QString text = plain.textRepresentation(4, true);
    EXPECT_TRUE(text.startsWith(u"#beginClass::ZVPlotArray\n#setName\tcurve\n"));
    EXPECT_FALSE(text.contains(u"#setObjColor"));

    PlotArray styled;
    styled.setPlotName(QStringLiteral("two words"));
    styled.addPtX(1, 2);
    styled.setColor(QColor(Qt::red));
    styled.setLineType(3);
    styled.setSymbolType(FourCharCode("symF"));
    styled.setPatternType(5);
    styled.setSymbolSize(2);
    styled.setHideErrorBars(true);
    styled.setErrorBarType(3);
    styled.setYErrorBars(PlotValueList({-0.5}));
    // Hidden error bars are written as a negative type, here -3, and the error of -0.5 as 0. Names
    // with blanks are quoted.
    std::tie(commands, rows) = styled.makeTable(QStringLiteral("\t"));
    EXPECT_EQ(commands, "#setColor\tred\t\n#setLineType\tdashed\t\n#setSymbolType\t\"inverted triangle\"\t\n"
                        "#setPatternType\t\"slant up\"\t\n#setSymbolSize\t2.000000\t\n#setErrorBarType\t-3\t\n"
                        "#setName\t\"two words\"\t#WzYError\n");
    EXPECT_EQ(rows, "1\t2\t0\n");

    PlotArray bars;
    bars.addLabelX(QStringLiteral("first"), 1);
    bars.addLabelX(QStringLiteral("a b"), 2);
    bars.addLabelX(QStringLiteral("say \"b\""), 3);
    // Only the first row carries the WzLabel: prefix. A label with a blank gets double quotes, and
    // one that contains double quotes gets single ones.
    EXPECT_EQ(bars.makeTable(QStringLiteral("\t\t")).second,
              "WzLabel:first\t\t1\n\"a b\"\t\t2\n'say \"b\"'\t\t3\n");
}
