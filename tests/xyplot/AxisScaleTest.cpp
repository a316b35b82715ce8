/*
 * Checks how an axis scale turns a data range into limits, an interval, a number format and tick
 * labels, for linear, logarithmic and bar chart axes. Automatic limits come from setLimitsFrom,
 * manual ones from setAxis, the #setRange command, an array or an edited cell, and the tests read
 * the outcome back through axis(). Labels follow from those values: tickLabels gives the full list
 * and drawnLabels the ones that fit beside each other. The scales belong to the fixture's plot, so
 * settings made in a loop carry over to its next round.
 */
#include "XyPlotFixture.h"

#include "xyplot/PlotArray.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotNotifications.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class AxisScaleTest : public XyPlotTest
{
protected:
    // The cast relies on the plot holding a PlotAxisLabels under this kind; the y accessor makes
    // the same demand.
    PlotAxisLabels &xScale() { return *static_cast<PlotAxisLabels *>(plot->findPlotElement(PlotObject::XAxisScaleKind)); }
    PlotAxisLabels &yScale() { return *static_cast<PlotAxisLabels *>(plot->findPlotElement(PlotObject::YAxisScaleKind)); }
};

} // namespace

TEST_F(AxisScaleTest, AutomaticLinearLimits)
{
    struct Case
    {
        double from, to;
        bool includeZero;
        double dmin, dmax, dint;
        const char *format;
    };
    // Limits move outward to whole intervals: 0 to 7.3 by 1 ends at 8, and -12 to 47 by 10 becomes
    // -20 to 50. A single value is widened on both sides, so 5 gives 4.4 to 5.6. Including zero
    // makes 2 to 9 start at 0. The format carries just the decimals the interval needs, such as
    // one for 0.2 and four for 0.0005.
    const Case cases[] = {
        {0, 7.3, false, 0, 8, 1, "%.0lf"},
        {0, 2.5, false, 0, 2.5, 0.5, "%.1lf"},
        {3, 4.5, false, 3, 4.6, 0.2, "%.1lf"},
        {120, 130, false, 120, 130, 2, "%.0lf"},
        {-12, 47, false, -20, 50, 10, "%.0lf"},
        {0.001, 0.0042, false, 0.001, 0.0045, 0.0005, "%.4lf"},
        {2, 9, true, 0, 9, 1, "%.0lf"},
        {5, 5, false, 4.4, 5.6, 0.2, "%.1lf"},
        // No data: the display list's 0..10.
        {0, 10, false, 0, 10, 2, "%.0lf"},
        // Far from zero for its span: the quotients would not fit 32 bits.
        {1e12, 1e12 + 1, false, 1e12, 1e12 + 1, 0.2, "%.1lf"},
        {-3e11, -3e11 + 10, false, -3e11, -3e11 + 10, 2, "%.0lf"},
    };
    for (const Case &c : cases) {
        PlotAxisLabels &x = xScale();
        // Set in every round and before the limits, because the same scale is reused and the flag
        // changes the limits computed from the data.
        x.setIncludeZero(c.includeZero);
        x.setLimitsFrom(c.from, c.to);
        const AxisProps a = x.axis();
        // Relative for large limits and absolute below 1: a dmax of 130 allows 1.3e-10, one of
        // 0.0045 allows 1e-12.
        const double tolerance = 1e-12 * std::max(1.0, std::abs(c.dmax));
        EXPECT_NEAR(a.dmin, c.dmin, tolerance) << c.from << ".." << c.to;
        EXPECT_NEAR(a.dmax, c.dmax, tolerance) << c.from << ".." << c.to;
        EXPECT_NEAR(a.dint, c.dint, 1e-12) << c.from << ".." << c.to;
        EXPECT_EQ(a.dminor, 0);
        EXPECT_STREQ(a.format, c.format) << c.from << ".." << c.to;
    }
    yScale().setLimitsFrom(0, 7.3);
    // The y format differs from the x format by a blank on each side, which ends up in the label
    // text.
    EXPECT_STREQ(yScale().axis().format, " %.0lf ");
}

TEST_F(AxisScaleTest, AutomaticLogLimits)
{
    struct Case
    {
        double from, to, dmin, dmax;
    };
    // Limits are whole decades around the data: 3 to 4000 gives 1 to 10000. A single value gets a
    // further decade on each side, so 0.5, lying between 0.1 and 1, gives 0.01 to 10. Zero and
    // negative values have no logarithm: -5 to 200 takes its decades from 200 alone, and -5 to -1
    // falls back to 1 to 1000.
    const Case cases[] = {
        {3, 4000, 1, 10000}, {-5, 200, 0.1, 1000}, {-5, -1, 1, 1000}, {0.5, 0.5, 0.01, 10},
        {0.5, 2000, 0.1, 10000}, {100, 100, 10, 10000},
    };
    PlotAxisLabels &x = xScale();
    x.setIsLog(true);
    for (const Case &c : cases) {
        x.setLimitsFrom(c.from, c.to);
        const AxisProps a = x.axis();
        EXPECT_NEAR(a.dmin, c.dmin, 1e-12 * c.dmin) << c.from << ".." << c.to;
        EXPECT_NEAR(a.dmax, c.dmax, 1e-9 * c.dmax) << c.from << ".." << c.to;
        EXPECT_EQ(a.dint, 1);
        EXPECT_EQ(a.dminor, 8);
        // dLogmin is the exponent of the lower limit, so a dmin of 0.1 must give -1.
        EXPECT_NEAR(a.dLogmin, std::log10(c.dmin), 1e-12);
        // The exponent is printed straight after the 10, so a thousand reads "103" until logLabel
        // raises the 3.
        EXPECT_STREQ(a.format, "10%.0lf");
    }
}

TEST_F(AxisScaleTest, NonFiniteDataScalesAsNoData)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad end is enough to discard the range, even when the other is finite. The outcome is 0
    // to 10 by 2, the same as for a plot without data.
    for (auto [from, to] : {std::pair{nan, 5.0}, std::pair{0.0, inf}, std::pair{-inf, inf}}) {
        xScale().setLimitsFrom(from, to);
        EXPECT_EQ(xScale().axis().dmin, 0);
        EXPECT_EQ(xScale().axis().dmax, 10);
        EXPECT_EQ(xScale().axis().dint, 2);
    }
}

TEST_F(AxisScaleTest, ManualRecordIsNormalised)
{
    struct Case
    {
        bool log;
        double dmin, dmax, dint;
        int dminor;
        double expectedInt;
        int expectedMinor;
    };
    // On a linear axis an interval that is too fine is widened: 1 over 0 to 100 becomes 5, which
    // leaves 20 steps. A negative interval loses its sign, a zero one is replaced (0.5 for 0 to
    // 10), and a negative minor count becomes 0. On a log axis the interval is rounded to whole
    // decades and is at least 1: 2.6 gives 3, while 0.4 and -3 give 1.
    const Case cases[] = {
        {false, 0, 100, 1, 3, 5, 3},  {false, 0, 10, -2, -4, 2, 0}, {false, 0, 10, 0, 0, 0.5, 0},
        {true, 1, 1000, 0.4, 0, 1, 0}, {true, 1, 1000, 2.6, 0, 3, 0}, {true, 1, 1000, -3, 0, 1, 0},
    };
    for (const Case &c : cases) {
        PlotAxisLabels &x = xScale();
        x.setIsLog(c.log);
        // Starts from a copy of the current record, so the fields not assigned below keep valid
        // values.
        AxisProps record = x.axis();
        record.dmin = c.dmin;
        record.dmax = c.dmax;
        record.dint = c.dint;
        record.dminor = c.dminor;
        x.setAxis(record);
        EXPECT_DOUBLE_EQ(x.axis().dint, c.expectedInt) << c.dint;
        EXPECT_EQ(x.axis().dminor, c.expectedMinor) << c.dint;
    }
}

TEST_F(AxisScaleTest, TickLabelTexts)
{
    PlotAxisLabels &x = xScale();
    x.setAutomatic(false);
    x.setCommand(QStringLiteral("#setRange"), QStringLiteral("0,1,0.1,0"));
    x.setFormat();
    std::vector<PlotAxisLabels::TickLabel> labels = x.tickLabels();
    // From 0 to 1 by 0.1 there are eleven ticks, both ends included. Since 0.1 has no exact binary
    // form, the last tick is the one that rounding could lose.
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels.front().text, QStringLiteral("0.0"));
    EXPECT_EQ(labels.back().text, QStringLiteral("1.0"));

    x.setIsLog(true);
    x.setCommand(QStringLiteral("#setRange"), QStringLiteral("1,1000,1,8"));
    x.setFormat();
    labels = x.tickLabels();
    // One label per decade: 1, 10, 100 and 1000.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[3].text, QStringLiteral("103"));
    const AttributedText power = x.logLabel(labels[3].text);
    // The label splits into the base and a raised exponent as separate runs, which lets the plain
    // text "103" be drawn as a power.
    ASSERT_EQ(power.runs().size(), 2u);
    EXPECT_EQ(power.runs()[1].text, QStringLiteral("3"));
    EXPECT_EQ(power.runs()[1].superscript, 1);

    // Intervals a file may hold that would never reach the end of the axis.
    for (const char *range : {"1,1000,0,8", "1,1000,-2,8", "1,1000,0.3,8"}) {
        x.setCommand(QStringLiteral("#setRange"), QString::fromLatin1(range));
        x.setFormat();
        // Steps of 0, -2 and 0.3 decades all act as one decade, so the four labels of the valid
        // range come back.
        EXPECT_EQ(x.tickLabels().size(), 4u) << range;
    }
    x.setIsLog(false);
    x.setCommand(QStringLiteral("#setRange"), QStringLiteral("0,10,0,0"));
    x.setFormat();
    // A linear interval of 0 must not loop for ever either; here only an upper bound on the number
    // of labels is required.
    EXPECT_LE(x.tickLabels().size(), 53u);
}

TEST_F(AxisScaleTest, TickLabelsTellTheTicksApartAtEveryMagnitude)
{
    // Data spans of every size from 1e-12 to 1e12: near zero, straddling it, and narrow far from it.
    struct Shape
    {
        double from, to;
    };
    // Each shape is multiplied by the power of ten, so 2.08 to 2.09 at exponent -6 tests 2.08e-06
    // to 2.09e-06. The narrow shapes are the hard ones, as their labels differ only in late
    // digits.
    const Shape shapes[] = {{0, 7.3}, {-3, 5}, {2.08, 2.09}, {1, 1.0001}, {-4.5, -4.4}, {0.1, 0.42}};
    for (int exponent = -12; exponent <= 12; ++exponent) {
        const double m = std::pow(10.0, exponent);
        for (const Shape &shape : shapes) {
            for (PlotAxisLabels *scale : {&xScale(), &yScale()}) {
                scale->setLimitsFrom(shape.from * m, shape.to * m);
                const AxisProps a = scale->axis();
                const std::vector<PlotAxisLabels::TickLabel> labels = scale->tickLabels();
                ASSERT_GE(labels.size(), 2u) << shape.from * m << ".." << shape.to * m;
                QStringList seen;
                for (const PlotAxisLabels::TickLabel &label : labels) {
                    // The y labels carry blanks around the number, which have to go before the
                    // text is compared and converted.
                    const QString text = label.text.trimmed();
                    EXPECT_FALSE(seen.contains(text)) << text.toStdString() << " twice on " << a.format;
                    // The printed number may be off by rounding, but by no more than half an
                    // interval. With ticks 0.2 apart a label may miss its value by 0.1, so it
                    // cannot read as a neighbouring tick.
                    EXPECT_NEAR(text.toDouble(), label.value, 0.5 * a.dint) << text.toStdString() << " for "
                                                                            << label.value << " by " << a.format;
                    // A tiny negative value left by rounding at the zero tick would otherwise
                    // print as "-0" or "-0.0".
                    EXPECT_FALSE(text.startsWith(u"-0") && text.toDouble() == 0) << text.toStdString();
                    seen.append(text);
                }
            }
        }
    }
    // A stress of a few micro units reads as a mantissa and a power of ten; the y labels keep
    // their blanks.
    yScale().setLimitsFrom(2.08e-06, 2.09e-06);
    // The ticks lie within 0.01e-06 of each other, so two decimals in the mantissa could not tell
    // them apart and three are used.
    EXPECT_STREQ(yScale().axis().format, " %.3e ");
    EXPECT_EQ(yScale().tickLabels().front().text, QStringLiteral(" 2.080e-06 "));
    // An interval printed as an exponent but with few decimals needed gets those decimals.
    xScale().setLimitsFrom(0, 2.1e-4);
    // Ticks are 0.00005 apart, which takes five decimals; with four, neighbouring labels would
    // round to the same text or to a wrong value.
    EXPECT_STREQ(xScale().axis().format, "%.5lf");
    EXPECT_EQ(xScale().tickLabels()[1].text, QStringLiteral("0.00005"));
}

TEST_F(AxisScaleTest, LabelsTooWideForTheirTicksAreThinnedNotRunTogether)
{
    // Label sizes follow the view's size, so it is the labels' length against the number of
    // ticks that decides.
    struct Case
    {
        double from, to;
        bool thinned;
    };
    std::shared_ptr<PlotArray> previous;
    for (const Case c : {Case{0, 7.3, false}, Case{0.00003, 0.00088, true}, Case{-2.5e6, 4.1e6, true}}) {
        // The earlier set has to go first, or its range would be merged into the limits of the
        // next case.
        if (previous)
            plot->removeRestorePlotElement(previous);
        auto set = plot->beginArray(2);
        set->addPtX(c.from, 1);
        set->addPtX(c.to, 2);
        previous = set;
        // Scales the axes to the new data; labels and pixel positions read before this would
        // belong to the previous case.
        plot->setUpPlot();
        const PlotAxisLabels &x = xScale();
        const std::vector<PlotAxisLabels::TickLabel> all = x.tickLabels();
        const std::vector<PlotAxisLabels::TickLabel> drawn = x.drawnLabels();
        // Thinning shows as fewer drawn labels than ticks. The short numbers of 0 to 7.3 must all
        // be kept, and the long ones of the other two ranges must not.
        EXPECT_EQ(drawn.size() < all.size(), c.thinned) << c.to;
        ASSERT_GE(drawn.size(), 2u) << c.to;
        // Neighbouring labels drawn leave room between them; 0 stays labelled.
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const auto &l) { return l.value == 0; })) << c.to;
        for (std::size_t i = 1; i < drawn.size(); ++i) {
            const double apart = plot->xfToPix(drawn[i].value, 0).x() - plot->xfToPix(drawn[i - 1].value, 0).x();
            // Half of each neighbour's width is the least distance between their centres without
            // touching: labels 40 and 30 pixels wide need more than 35.
            const double widths = 0.5 * (AttributedText(drawn[i].text, x.getFont(), x.color()).size().width()
                                         + AttributedText(drawn[i - 1].text, x.getFont(), x.color()).size().width());
            EXPECT_GT(apart, widths) << c.to << " at " << drawn[i].text.toStdString();
        }
    }
}

TEST_F(AxisScaleTest, BarChartLabelsReplaceNumbers)
{
    auto set = plot->beginArray(3);
    for (const char *label : {"a", "b", "c"})
        set->addLabelX(QString::fromLatin1(label), 1);
    plot->setUpPlot();
    const std::vector<PlotAxisLabels::TickLabel> labels = xScale().tickLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, QStringLiteral("a"));
    EXPECT_EQ(labels[2].text, QStringLiteral("c"));
    // Bars sit at 1, 2 and 3, counted from one, so the third label has the value 3 and not its
    // list index 2.
    EXPECT_EQ(labels[2].value, 3);
}

TEST_F(AxisScaleTest, TextRepresentationAndCommands)
{
    PlotAxisLabels &y = yScale();
    // The flags are read without regard to case, and the first of them is the automatic one. They
    // come back in lower case when the scale is written out below.
    y.setCommand(QStringLiteral("#setOptions"), QStringLiteral("FALSE,True,true"));
    y.setCommand(QStringLiteral("#setTickSides"), QStringLiteral("false,true,false,true"));
    // Only the two limits are given here. The text written below then shows an interval of 1 and
    // no minor ticks.
    y.setCommand(QStringLiteral("#setRange"), QStringLiteral("1,100"));
    EXPECT_FALSE(y.automatic());
    EXPECT_TRUE(y.isLog());
    EXPECT_TRUE(y.includeZero());
    const QString text = y.textRepresentation(4, true);
    EXPECT_TRUE(text.startsWith(QStringLiteral("#beginClass::ZVYAxisLabels\n#setRange\t1.000000,100.000000,1.000000,0\n"
                                               "#setOptions\tfalse,true,true\n#setTickSides\tfalse,true,false,true\n#setFont\t")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("#setObjColor\tblack\n")));

    // Swapping turns this object into the x scale in place, so y refers to an x scale until the
    // second swap restores it.
    y.swapXandY();
    EXPECT_EQ(y.ptag(), PlotObject::XAxisScaleKind);
    y.swapXandY();
    EXPECT_EQ(y.ptag(), PlotObject::YAxisScaleKind);
}

TEST_F(AxisScaleTest, MinorTickCountIsBoundedWhereverItIsSet)
{
    // From a file, a script and the inspector: beyond an int, not a number, negative.
    struct Case
    {
        const char *text;
        int expected;
    };
    // The first two texts exceed what an int can hold, so the value has to be limited before it is
    // converted. 2147483647 does fit an int and is still capped. Not a number and negative counts
    // become 0, and an ordinary 4 passes unchanged.
    const Case cases[] = {
        {"11111111111", AxisProps::maxMinorTicks}, {"1e33", AxisProps::maxMinorTicks},
        {"2147483647", AxisProps::maxMinorTicks},  {"1000000000", AxisProps::maxMinorTicks},
        {"nan", 0}, {"-5", 0}, {"4", 4},
    };
    PlotAxisLabels &x = xScale();
    for (const Case &c : cases) {
        x.setCommand(QStringLiteral("#setRange"), QStringLiteral("0,10,2,%1").arg(QLatin1String(c.text)));
        EXPECT_EQ(x.axis().dminor, c.expected) << c.text;
        // Second way in: the same count as a double, in fourth place after minimum, maximum and
        // interval.
        x.setAxisArray({0, 10, 2, QString::fromLatin1(c.text).toDouble()});
        EXPECT_EQ(x.axis().dminor, c.expected) << c.text;
        x.setTextPropertyChanged(true);
        // Third way in: text typed into cell 3, which counts from zero and so is again the minor
        // tick count.
        x.changeRangeCell(3, QString::fromLatin1(c.text));
        EXPECT_EQ(x.axis().dminor, c.expected) << c.text;
    }
}
