/*
 * Checks where a plot frame puts its ticks and grid lines, and how it reads and writes its file
 * commands. The tests set ranges on the two scale objects, then ask the frame for tick values and
 * for the lines drawn at a value, so scales, frame and plot rectangle work together. The rectangle
 * has to be set before lines are compared, because values are mapped onto it.
 */
#include "XyPlotFixture.h"

#include "xyplot/ColorStrings.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"

namespace {

class PlotFrameTest : public XyPlotTest
{
protected:
    PlotFrame &frame() { return *static_cast<PlotFrame *>(plot->findPlotElement(PlotObject::FrameKind)); }
    PlotAxisLabels &scale(int kind) { return *static_cast<PlotAxisLabels *>(plot->findPlotElement(kind)); }

    // The range goes in as a file command, so limits and interval are taken as they stand, even an
    // interval of 0. The default number format keeps six significant digits, enough for the values
    // used here.
    void setAxis(int kind, bool log, double dmin, double dmax, double dint, int dminor)
    {
        PlotAxisLabels &s = scale(kind);
        s.setIsLog(log);
        s.setCommand(QStringLiteral("#setRange"), QStringLiteral("%1,%2,%3,%4").arg(dmin).arg(dmax).arg(dint).arg(dminor));
        s.setFormat();
    }
    std::vector<double> values(bool alongX, bool minor)
    {
        std::vector<double> found;
        for (const PlotFrame::TickMark &t : frame().tickMarks(alongX)) {
            if (t.minor == minor)
                found.push_back(t.value);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(PlotFrameTest, TicksAlongAnAxis)
{
    plot->setPlotRect(QRectF(100, 100, 400, 300));
    setAxis(PlotObject::XAxisScaleKind, false, 0, 10, 2, 0);
    setAxis(PlotObject::YAxisScaleKind, false, 0, 10, 2, 0);
    EXPECT_EQ(values(true, false), std::vector<double>({2, 4, 6, 8}));

    // Inside ticks stand on the bottom edge and are mirrored on the top edge.
    const std::vector<QLineF> lines = frame().tickLines({2, false}, true);
    ASSERT_EQ(lines.size(), 2u);
    const double length = plot->tickLength();
    // The value 2 of 0 to 10 lies at 100 + 0.2 * 400 = 180; y grows upwards, from 100 to 400.
    EXPECT_EQ(lines[0], QLineF(QPointF(180, 100), QPointF(180, 100 + length)));
    EXPECT_EQ(lines[1], QLineF(QPointF(180, 400), QPointF(180, 400 - length)));

    // With inside and outside both on, the tick keeps its length and lies half on each side of the
    // edge, and the ticks at the limits 0 and 10, left out before, appear.
    scale(PlotObject::XAxisScaleKind).setFrameOutside(true);
    EXPECT_EQ(values(true, false), std::vector<double>({0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(frame().tickLines({2, false}, true)[0], QLineF(QPointF(180, 100 - length / 2), QPointF(180, 100 + length / 2)));

    // Axes style: the ticks stand on the axis through the origin, the end ticks included.
    frame().setFrameWithBox(false);
    frame().setOrigin(QPointF(5, 5));
    scale(PlotObject::XAxisScaleKind).setAxesInside(true);
    scale(PlotObject::XAxisScaleKind).setAxesOutside(false);
    EXPECT_EQ(values(true, false), std::vector<double>({0, 2, 4, 6, 8, 10}));
    const std::vector<QLineF> axesLines = frame().tickLines({10, false}, true);
    ASSERT_EQ(axesLines.size(), 1u);
    // The value 10 is the right end, at 500, and the origin's y of 5 lies at 100 + 0.5 * 300 =
    // 250.
    EXPECT_EQ(axesLines[0], QLineF(QPointF(500, 250), QPointF(500, 250 + length)));

    frame().setFrameWithBox(true);
    setAxis(PlotObject::YAxisScaleKind, false, 0, 2, 1, 4);
    const std::vector<double> minor = values(false, true);
    // Four minor ticks cut each interval of 1 into steps of 0.2; two intervals give 8, from 0.2 to
    // 1.8.
    ASSERT_EQ(minor.size(), 8u);
    EXPECT_NEAR(minor[0], 0.2, 1e-12);
    EXPECT_NEAR(minor[7], 1.8, 1e-12);
    EXPECT_NEAR(QLineF(frame().tickLines({0.2, true}, false)[0]).length(), 0.7 * length, 1e-6);
    frame().setMinorGrid(true);
    const std::vector<QLineF> grid = frame().tickLines({0.2, true}, false);
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid[0].p1().x(), 100);
    EXPECT_EQ(grid[0].p2().x(), 500);
}

TEST_F(PlotFrameTest, LogTicksAndRecordsThatWouldNeverEnd)
{
    plot->setPlotRect(QRectF(0, 0, 400, 300));
    setAxis(PlotObject::XAxisScaleKind, true, 1, 1000, 1, 8);
    EXPECT_EQ(values(true, false), std::vector<double>({10, 100}));
    const std::vector<double> minor = values(true, true);
    // Eight minor ticks in each of three decades, at 2 to 9 times its start: 24 in all, from 2 to
    // 900.
    ASSERT_EQ(minor.size(), 24u);
    EXPECT_EQ(minor.front(), 2);
    EXPECT_EQ(minor.back(), 900);

    // Raw records from a file: no interval, a non-positive log limit.
    setAxis(PlotObject::YAxisScaleKind, false, 0, 10, 0, 3);
    // Steps of 0 would never reach the upper limit, so the count is bounded: at most 60 steps of
    // one major and three minor ticks.
    EXPECT_LE(frame().tickMarks(false).size(), 60u * 4);
    scale(PlotObject::XAxisScaleKind).setCommand(QStringLiteral("#setRange"), QStringLiteral("0,0,1,8"));
    EXPECT_TRUE(frame().tickMarks(true).empty());
}

TEST_F(PlotFrameTest, FileCommandsAndText)
{
    PlotFrame &f = frame();
    f.setCommand(QStringLiteral("#setTicks"), QStringLiteral("0.3,2"));
    EXPECT_FLOAT_EQ(f.objLineWidth(), 0.3f);
    EXPECT_EQ(f.tickSize(), 2);
    EXPECT_FALSE(f.majorGrid());
    f.setMinorGrid(true);
    // A grid flag missing from the record reads as false, so the minor grid just switched on goes
    // off again.
    f.setCommand(QStringLiteral("#setTicks"), QStringLiteral("0.3,2,true"));
    EXPECT_TRUE(f.majorGrid());
    EXPECT_FALSE(f.minorGrid());

    f.setCommand(QStringLiteral("#setBGColor"), QStringLiteral("\"(1 0 0 0.5)\""));
    EXPECT_EQ(f.backgroundColor(), QColor(Qt::red));
    EXPECT_NEAR(f.transparency(), 0.5, 1e-4);
    f.setCommand(QStringLiteral("#setStyle"), QStringLiteral("false,1.5,2.5,true"));
    // A size with one number is not taken: the text below still has 600 by 450.
    f.setCommand(QStringLiteral("#setPlotSize"), QStringLiteral("640"));
    f.setCommand(QStringLiteral("#setEdgeBGColor"), QStringLiteral("blue"));
    EXPECT_TRUE(f.useSeparateEdgeColor());
    EXPECT_EQ(plot->edgeBackground(), QColor(Qt::blue));

    const QString text = f.textRepresentation(4, true);
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "#beginClass::ZVPlotFrame");
    EXPECT_EQ(lines[1], "#setStyle\tfalse,1.500000,2.500000,true");
    EXPECT_EQ(lines[3], "#setBGColor\t\"(1.0000 0.0000 0.0000 0.5000)\"");
    EXPECT_EQ(lines[4], "#setEdgeBGColor\tblue");
    EXPECT_EQ(lines[5], "#setTicks\t0.300000,2.000000,true,false");
    EXPECT_EQ(lines[7], "#setPlotSize\t600.000000,450.000000");
    EXPECT_EQ(lines[8], "#setObjColor\tblack");

    f.setCommand(QStringLiteral("#setTickColor"), QStringLiteral("green"));
    canvas.undo.removeAllActions();
    step([&] { f.setTickColor(QStringLiteral("red")); });
    canvas.undo.undo();
    EXPECT_EQ(f.tickColor(), QColor(Qt::green));
}

TEST_F(PlotFrameTest, AHugeMinorCountFromAFileDrawsABoundedNumberOfTicks)
{
    plot->setPlotRect(QRectF(0, 0, 400, 300));
    const QString text = QStringLiteral("#BrixholtJ Document\n#version\t4\n#beginClass::ZVXAxisLabels\n"
                                        "#setRange\t0,10,2,1000000000\n#setOptions\tfalse,false,false\n");
    plot->loadTextRepresentation(text);
    EXPECT_EQ(values(true, false).size(), 4u);
    // Majors at 2, 4, 6 and 8 leave five intervals, and each holds no more than maxMinorTicks,
    // whatever the file asks.
    EXPECT_EQ(values(true, true).size(), 5u * AxisProps::maxMinorTicks);
}
