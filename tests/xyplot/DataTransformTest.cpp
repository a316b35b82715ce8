/*
 * Checks the arithmetic that rewrites a data set's coordinates: a raw power function first, then
 * transforms called on a data set directly or through its plot. A direct call names the axis (0
 * for x, 1 for y), the operation code, the text of k and the other set's id, and returns a null
 * string on success or the error text. Calls through the plot are the ones whose undo behaviour is
 * tested. Values, error bars and the cached range have to change together, so the tests look at
 * the bars and the range as well as the points.
 */
#include "XyPlotFixture.h"

#include "platform/TestAlertResponder.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/RaisePower.h"

#include <cmath>
#include <optional>

namespace {

using Values = std::vector<double>;
using Bars = std::optional<Values>;

class DataTransformTest : public XyPlotTest
{
protected:
    // Clears the undo stack after the set is filled, so a later check of the undo action name sees
    // only what the test did afterwards.
    std::shared_ptr<PlotArray> added(const Values &x, const Values &y)
    {
        auto set = plot->beginArray(int(x.size()));
        set->addPoints(PlotValueList(x), PlotValueList(y));
        canvas.undo.removeAllActions();
        return set;
    }
};

// Keeps a missing bar list (nullopt) distinct from a list that is present but empty.
Bars bars(const std::optional<PlotValueList> &list)
{
    return list ? Bars(list->values()) : std::nullopt;
}

// The size check comes first because a fatal failure leaves this helper before the loop can index
// past the end. It doesn't stop the calling test, which goes on to its next expectation.
void expectValues(const Values &actual, const Values &expected, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " at " << i;
}

// A negative base with a fractional exponent gives 0 rather than NaN, and a base of 0 gives 0 even
// for exponents 0 and -1. The last line compares exactly, so the result has to equal the repeated
// product to the last bit.
TEST(RaisePowerTest, WholeExponentsKeepTheSignOfTheBase)
{
    EXPECT_EQ(RaisePower(-3, 2), 9);
    EXPECT_EQ(RaisePower(-2, 3), -8);
    EXPECT_EQ(RaisePower(-4, 0.5), 0);
    EXPECT_EQ(RaisePower(4, 0.5), 2);
    EXPECT_EQ(RaisePower(0, -1), 0);
    EXPECT_EQ(RaisePower(4, -1), 0.25);
    EXPECT_EQ(RaisePower(0, 0), 0);
    EXPECT_EQ(RaisePower(5, 0), 1);
    EXPECT_EQ(RaisePower(1.1, 3), 1.1 * 1.1 * 1.1);
}

TEST_F(DataTransformTest, HugeWholeExponentsAnswerAtOnce)
{
    // k = 1e9 once multiplied a billion times a point; the smallest int overflowed.
    auto set = added({1, 2, 3}, {-1, 1.0000001, 2});
    step([&] { plot->transform(1, set->objId(), 0, 4, QStringLiteral("1000000000")); });
    EXPECT_EQ(set->yData()[0], 1);
    const double expected = std::pow(1.0000001, 1e9);
    // The expected value is near e^100, about 2.7e43, so the tolerance has to be relative.
    EXPECT_NEAR(set->yData()[1], expected, 1e-6 * expected);
    EXPECT_TRUE(std::isinf(set->yData()[2]));
    // Works on the results of the first transform: 1 stays 1, and the infinity raised to a
    // negative power becomes 0.
    step([&] { plot->transform(1, set->objId(), 0, 4, QStringLiteral("-2147483648")); });
    EXPECT_EQ(set->yData()[0], 1);
    EXPECT_EQ(set->yData()[2], 0);
}

TEST_F(DataTransformTest, ArithmeticLogarithmsAndPowersWithTheirErrorBars)
{
    // An empty pair of braces for a bar field means no list at all. A lone upper list stands for
    // symmetric bars.
    struct Case
    {
        const char *name;
        int code;
        const char *k;
        Values x, y;
        Bars upper, lower;
        Values expected;
        Bars expectedUpper, expectedLower;
    };
    // Bars follow the transformed ends of the interval. For "power makes two lists", 3 with a bar
    // of 1 spans 2 to 4, which squares to 4 and 16 around 9, hence 7 up and 5 down. Negating 5
    // with bars 1 up and 2 down swaps them. In "divide except by 0", k is 2, 0 and 4: the middle
    // point keeps both its value and its bar, while the last becomes 6/4 with a bar of 1/4.
    const Case cases[] = {
        {"log10", 5, "", {1, 2, 3}, {1, 10, 100}, {}, {}, {0, 1, 2}, {}, {}},
        {"log base 2", 6, "2", {1}, {8}, {}, {}, {3}, {}, {}},
        {"log base -10 as 10", 6, "-10", {1, 2}, {10, 1000}, {}, {}, {1, 3}, {}, {}},
        {"log of values not above 0", 6, "10", {1, 2}, {0, -5}, Values{1, 1}, {}, {0, 0}, Values{0, 0}, Values{0, 0}},
        {"power 2", 4, "2", {1}, {-3}, {}, {}, {9}, {}, {}},
        {"power 0.5", 4, "0.5", {1, 2}, {-4, 4}, {}, {}, {0, 2}, {}, {}},
        {"power -1", 4, "-1", {1, 2}, {0, 4}, {}, {}, {0, 0.25}, {}, {}},
        {"k to the power", 7, "2", {1}, {3}, {}, {}, {8}, {}, {}},
        {"plus x", 0, "x", {1, 2, 3}, {10, 20, 30}, Values{1, 1, 1}, {}, {11, 22, 33}, Values{1, 1, 1}, {}},
        {"minus", 1, "0.5", {1}, {2}, {}, {}, {1.5}, {}, {}},
        {"negate flips the bars", 2, "-1", {1}, {5}, Values{1}, Values{2}, {-5}, Values{2}, Values{1}},
        {"symmetric bars stay one list", 2, "2", {1}, {5}, Values{1}, {}, {10}, Values{2}, {}},
        {"power makes two lists", 4, "2", {1}, {3}, Values{1}, {}, {9}, Values{7}, Values{5}},
        {"divide except by 0", 3, "y - 2", {1, 2, 3}, {4, 2, 6}, Values{1, 3, 1}, {}, {2, 2, 1.5}, Values{0.5, 3, 0.25}, {}},
    };
    for (const Case &c : cases) {
        auto set = added(c.x, c.y);
        // The position in the list gives the side, upper first and lower second.
        QList<PlotValueList> errors;
        if (c.upper)
            errors.append(PlotValueList(*c.upper));
        if (c.lower)
            errors.append(PlotValueList(*c.lower));
        set->setYErrors(errors);
        EXPECT_TRUE(set->transform(1, c.code, QString::fromLatin1(c.k), 0, false).isNull()) << c.name;
        expectValues(set->yData().values(), c.expected, c.name);
        EXPECT_EQ(set->xData().values(), c.x) << c.name;
        EXPECT_EQ(bars(set->yplus()).has_value(), c.expectedUpper.has_value()) << c.name;
        EXPECT_EQ(bars(set->yminus()).has_value(), c.expectedLower.has_value()) << c.name;
        // The presence checks above don't end the test on failure, so the list is tested again
        // before it is dereferenced.
        if (c.expectedUpper && set->yplus())
            expectValues(set->yplus()->values(), *c.expectedUpper, c.name);
        if (c.expectedLower && set->yminus())
            expectValues(set->yminus()->values(), *c.expectedLower, c.name);
    }
}

TEST_F(DataTransformTest, KSeesEightSignificantDigits)
{
    // With y at 0 the sum is k itself, which shows x reaching the expression rounded to 1.2345679.
    auto set = added({1.234567891}, {0});
    ASSERT_TRUE(set->transform(1, 0, QStringLiteral("x"), 0, false).isNull());
    EXPECT_DOUBLE_EQ(set->yData()[0], 1.2345679);
}

TEST_F(DataTransformTest, PointNumbersReplaceXAndDropItsBars)
{
    auto set = added({5, 7, 9}, {1, 2, 3});
    set->setXErrors({PlotValueList{0.5, 0.5, 0.5}});
    ASSERT_TRUE(set->transform(0, 9, QString(), 0, false).isNull());
    EXPECT_EQ(set->xData().values(), (Values{1, 2, 3}));
    EXPECT_FALSE(set->xplus());
    // The range must be recomputed without the dropped bars; a bar of 0.5 still counted would give
    // 0.5 here.
    EXPECT_EQ(set->range().xmin, 1);
}

TEST_F(DataTransformTest, ABadKOrALogarithmBaseOfOneIsReportedAndChangesNothing)
{
    auto set = added({1, 2}, {10, 100});
    // The alert records are shared between tests, so they are emptied before counting.
    TestEnvironment::alerts().clear();
    EXPECT_EQ(set->transform(1, 2, QStringLiteral("x+*"), 0, false), "The k(x,y) expression is not valid");
    EXPECT_EQ(TestEnvironment::alerts().records().size(), 1u);

    // The last base depends on the point: it is 1 at x = 1 and -1 at x = 2.
    for (const char *base : {"1", "-1", "3 - 2*x"}) {
        const QString error = set->transform(1, 6, QString::fromLatin1(base), 0, false);
        EXPECT_EQ(error, "A logarithm to the base 1 or -1 is not defined.") << base;
    }
    // A k that fails at one point (here the root of a negative number) is named, and no point
    // is changed, not even those before it.
    QString error = set->transform(1, 0, QStringLiteral("sqrt(1.5 - x)"), 0, false);
    EXPECT_EQ(error, "The k(x,y) expression does not give a number at x = 2, y = 100.");
    EXPECT_EQ(set->yData().values(), (Values{10, 100}));
    // A division by zero inside k is not stored as an infinity either.
    error = set->transform(1, 2, QStringLiteral("1/(x-1)"), 0, false);
    EXPECT_EQ(error, "The k(x,y) expression does not give a number at x = 1, y = 10.");
    EXPECT_EQ(set->yData().values(), (Values{10, 100}));
    // A refused transform leaves no undo step behind.
    EXPECT_EQ(canvas.undo.undoActionName(), QString());
}

TEST_F(DataTransformTest, CrossPlotsInterpolateTheOtherSet)
{
    auto other = added({0, 10}, {0, 10});
    struct Case
    {
        int style;
        Values x, y;
        Values expectedX, expectedY;
    };
    // The other set is the line y = x from 0 to 10, so w equals x inside that span and holds the
    // end value outside it. Style 102 subtracts: x = 20 gives 7 - 10 = -3, and x = -4 gives 7 - 0
    // = 7. Style 104 divides, leaving y alone where w is 0 and giving 3 / 5 = 0.6 at x = 5.
    const Case cases[] = {
        {102, {5, 20, -4}, {7, 7, 7}, {5, 20, -4}, {2, -3, 7}},
        {100, {2.5}, {1}, {2.5}, {1}},
        {101, {4}, {1}, {4}, {5}},
        {103, {4}, {2}, {4}, {8}},
        {104, {0, 5}, {3, 3}, {0, 5}, {3, 0.6}},
    };
    for (const Case &c : cases) {
        auto set = added(c.x, c.y);
        set->setXErrors({PlotValueList(std::vector<double>(c.x.size(), 0.1))});
        ASSERT_TRUE(set->transform(1, c.style, QString(), other->objId(), false).isNull());
        expectValues(set->xData().values(), c.expectedX, "x");
        expectValues(set->yData().values(), c.expectedY, "y");
        EXPECT_FALSE(set->xplus()) << c.style;
    }

    // Against an id that names no object every w is 0.
    auto set = added({1}, {4});
    ASSERT_TRUE(set->transform(1, 101, QString(), 9999, false).isNull());
    EXPECT_EQ(set->yData()[0], 4);
}

TEST_F(DataTransformTest, CrossPlotTiesTakeTheFirstStoredPoint)
{
    // Two points at x = 2 and two at x = 4: the first stored of each pair is used.
    auto other = added({4, 2, 2, 4, 8}, {40, 20, 99, 77, 80});
    // The y values are 0 so that style 101, which adds, shows w directly. At x = 3 it is halfway
    // between 20 and 40; x = 1 lies before the first point and takes that point's 20.
    auto set = added({3, 2, 1}, {0, 0, 0});
    ASSERT_TRUE(set->transform(1, 101, QString(), other->objId(), false).isNull());
    EXPECT_EQ(set->yData().values(), (Values{30, 20, 20}));
}

TEST_F(DataTransformTest, SwapOfTheWholePlotUndoes)
{
    auto set = added({1, 2}, {10, 20});
    set->setYErrors({PlotValueList{1, 2}});
    // Setting the bars came after the helper cleared the stack, so it is cleared again.
    canvas.undo.removeAllActions();
    // An id of -1 addresses the whole plot, and code 8 swaps x with y, bars included.
    step([&] { plot->transform(0, -1, 0, 8, QString()); });
    EXPECT_EQ(set->xData().values(), (Values{10, 20}));
    EXPECT_EQ(set->yData().values(), (Values{1, 2}));
    EXPECT_TRUE(set->xplus());
    EXPECT_FALSE(set->yplus());
    // The largest x is now 20 plus its bar of 2, so the range has followed the swap.
    EXPECT_EQ(set->range().xmax, 22);
    EXPECT_EQ(canvas.undo.undoActionName(), "Transform Data");
    canvas.undo.undo();
    EXPECT_EQ(set->xData().values(), (Values{1, 2}));
    EXPECT_EQ(set->yData().values(), (Values{10, 20}));
    EXPECT_TRUE(set->yplus());
    EXPECT_EQ(set->range().ymax, 22);
}

TEST_F(DataTransformTest, ATransformIsOneUndoStep)
{
    auto set = added({1, 2}, {3, 4});
    set->setYErrors({PlotValueList{1, 1}});
    canvas.undo.removeAllActions();
    step([&] { plot->transform(1, set->objId(), 0, 4, QStringLiteral("2")); });
    EXPECT_EQ(set->yData().values(), (Values{9, 16}));
    EXPECT_EQ(canvas.undo.undoActionName(), "Transform Data");
    canvas.undo.undo();
    EXPECT_EQ(set->yData().values(), (Values{3, 4}));
    // Squaring turns the symmetric bars into separate upper and lower lists, so undo has to bring
    // back the single list as well as the values.
    EXPECT_EQ(set->YErrors().size(), 1);
}

} // namespace
