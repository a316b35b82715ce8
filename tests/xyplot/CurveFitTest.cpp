/*
 * Runs curve fits on plot data sets and checks the points, name and style of the set each fit
 * adds. A test builds a source set, calls its transform with a fit option, and picks up the result
 * as the last object of the plot. Some cases have hand-computed answers, while others use
 * reference coefficients or call the fitting functions directly. Failures must add no set and
 * report their reason, and a successful fit must be undoable in one step.
 */
#include "XyPlotFixture.h"

#include "FitReference.h"
#include "platform/TestAlertResponder.h"
#include "support/TestEnvironment.h"
#include "xyplot/FitData.h"
#include "xyplot/PlotArray.h"

#include <cmath>
#include <iterator>

namespace {

using Values = std::vector<double>;

class CurveFitTest : public XyPlotTest
{
protected:
    // Adds a source set to the plot and then empties the undo stack, so that later undo checks see
    // only what the fit recorded.
    std::shared_ptr<PlotArray> added(const Values &x, const Values &y, const QString &name = QStringLiteral("s"))
    {
        auto set = plot->beginArray(int(x.size()));
        set->addPoints(PlotValueList(x), PlotValueList(y));
        set->setPlotName(name);
        canvas.undo.removeAllActions();
        return set;
    }
    /// Fits the set; the new set (the last data set of the plot), or none.
    std::shared_ptr<PlotArray> fitted(PlotArray &source, int option, const QString &k = QString(),
                                      QString *error = nullptr)
    {
        // The number of data sets is taken before the transform, because an unchanged number
        // afterwards is how a failed fit is recognised.
        const std::size_t before = plot->dataSets().size();
        const QString answer = source.transform(1, 9, k, option, false);
        // Stored before the early return, so the caller gets the message when no set was added.
        if (error)
            *error = answer;
        const auto sets = plot->dataSets();
        if (sets.size() == before)
            return nullptr;
        return std::dynamic_pointer_cast<PlotArray>(plot->objects().back());
    }
};

Values referenceX()
{
    return Values(std::begin(kFitX), std::end(kFitX));
}

Values referenceY()
{
    return Values(std::begin(kFitY), std::end(kFitY));
}

TEST_F(CurveFitTest, SimpleFitsGiveTheirPointsAndNames)
{
    auto source = added({1, 2, 3}, {2, 4, 6});
    // The points lie on y = 2x, so the line is given by its two ends, (1, 2) and (3, 6). The
    // constant is zero only to rounding and may print as a tiny number, which is why just the
    // start and end of the name are checked.
    auto line = fitted(*source, 3);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->count(), 2u);
    EXPECT_NEAR(line->yData()[0], 2, 1e-9);
    EXPECT_NEAR(line->yData()[1], 6, 1e-9);
    EXPECT_TRUE(line->plotName().startsWith(u"s: y = ")) << line->plotName().toStdString();
    EXPECT_TRUE(line->plotName().endsWith(u"+2*x")) << line->plotName().toStdString();

    // A line through the origin starts at x = 0, not at the smallest x, and runs to the largest,
    // 3.
    auto proportional = fitted(*source, 2);
    ASSERT_TRUE(proportional);
    EXPECT_EQ(proportional->xData().values(), (Values{0, 3}));
    EXPECT_NEAR(proportional->yData()[1], 6, 1e-12);
    EXPECT_EQ(proportional->plotName(), "s: y = 2*x");

    // The mean is (1 + 2 + 6) / 3 = 3. The x values are unsorted on purpose: the ends must be the
    // smallest and largest, 1 and 4, not the first and last.
    auto mean = fitted(*added({4, 1, 2}, {1, 2, 6}, QStringLiteral("m")), 1);
    ASSERT_TRUE(mean);
    EXPECT_EQ(mean->xData().values(), (Values{1, 4}));
    EXPECT_EQ(mean->yData().values(), (Values{3, 3}));
    EXPECT_EQ(mean->plotName(), "m: y = 3");

    // The first y is kept, and each later one is alpha * y + (1 - alpha) * previous result: 0.5 *
    // 2 + 0.5 * 0 = 1, then 0.5 * 2 + 0.5 * 1 = 1.5.
    auto smooth = fitted(*added({0, 1, 2}, {0, 2, 2}, QStringLiteral("e")), 9, QStringLiteral("0.5"));
    ASSERT_TRUE(smooth);
    EXPECT_EQ(smooth->xData().values(), (Values{0, 1, 2}));
    EXPECT_EQ(smooth->yData().values(), (Values{0, 1, 1.5}));
    EXPECT_EQ(smooth->plotName(), "e: exp smooth alpha=0.5");
}

TEST_F(CurveFitTest, PolynomialNamesLeaveOutZeroTerms)
{
    // y = 3 + 2x^2 exactly: the x term is zero (to rounding) and must not run into the constant.
    auto source = added({-2, -1, 0, 1, 2}, {11, 5, 3, 5, 11});
    auto parabola = fitted(*source, 4);
    ASSERT_TRUE(parabola);
    EXPECT_EQ(parabola->count(), 200u);
    const QString name = parabola->plotName();
    EXPECT_TRUE(name.startsWith(u"s: y = 3")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(u"+2*x^2")) << name.toStdString();
    // "30*x" would be a zero term joined to the constant 3 without a sign, and "3-" a tiny
    // negative term following it.
    EXPECT_FALSE(name.contains(u"3-") || name.contains(u"30*x")) << name.toStdString();
}

TEST_F(CurveFitTest, PolynomialAndLogFitsMatchNumpy)
{
    auto source = added(referenceX(), referenceY());
    const double xmin = 0.5;
    const double xmax = 7.5;
    const double *coefficients[] = {kFitPoly1, kFitPoly2, kFitPoly3};
    for (int order = 1; order <= 3; ++order) {
        // Options 3, 4 and 5 are the polynomials of order 1, 2 and 3.
        auto fit = fitted(*source, order + 2);
        ASSERT_TRUE(fit) << order;
        const std::size_t last = fit->count() - 1;
        EXPECT_EQ(fit->count(), order == 1 ? 2u : 200u);
        // Checks the first, a middle and the last sample. They are evenly spaced in x: with 200
        // points, index 99 is at 0.5 + 7 * 99 / 199.
        for (std::size_t j : {std::size_t(0), last / 2, last}) {
            const double x = fit->xData()[j];
            EXPECT_NEAR(x, xmin + (xmax - xmin) * double(j) / double(last), 1e-12);
            double expected = 0;
            // Horner's scheme, from the highest power down, with coefficients stored lowest power
            // first. Order 2 gives (c2 * x + c1) * x + c0.
            for (int m = order; m >= 0; --m)
                expected = expected * x + coefficients[order - 1][m];
            EXPECT_NEAR(fit->yData()[j], expected, 1e-9) << order << " at " << j;
        }
    }
    auto power = fitted(*source, 6);
    auto exponential = fitted(*source, 7);
    ASSERT_TRUE(power && exponential);
    // Both fits sample the same x range with the same number of points, so this x serves for the
    // exponential as well.
    const double x = power->xData()[120];
    // The reference fits are straight lines through logarithms, so the first coefficient is the
    // logarithm of the factor: ln y = c0 + c1 * ln x becomes y = exp(c0) * x^c1.
    EXPECT_NEAR(power->yData()[120], std::exp(kFitPowerLaw[0]) * std::pow(x, kFitPowerLaw[1]), 1e-9);
    EXPECT_NEAR(exponential->yData()[120], std::exp(kFitExponential[0] + kFitExponential[1] * x), 1e-9);
    EXPECT_EQ(exponential->plotName(), QStringLiteral("s: y = %1*exp(%2*x)")
                                           .arg(QString::asprintf("%g", std::exp(kFitExponential[0])),
                                                QString::asprintf("%g", kFitExponential[1])));
}

TEST_F(CurveFitTest, SplinesMatchScipy)
{
    auto source = added(referenceX(), referenceY());
    source->setColor(QColor(Qt::red));
    // A source drawn without a line still gets a fit with a solid one, since the fit has no
    // symbols and would otherwise be invisible. Another line type is carried over, as the dashed
    // case below shows.
    source->setLineType(PlotArray::NoLine);
    auto interpolant = fitted(*source, 0);
    ASSERT_TRUE(interpolant);
    ASSERT_EQ(interpolant->count(), 200u);
    EXPECT_EQ(interpolant->plotName(), "s: y = spline interpolant");
    EXPECT_EQ(interpolant->color(), QColor(Qt::red));
    EXPECT_EQ(interpolant->lineType(), PlotArray::SolidLine);
    EXPECT_EQ(interpolant->symbolType(), PlotArray::SymbolNone);
    for (std::size_t i = 0; i < std::size(kFitPicked); ++i) {
        const auto j = std::size_t(kFitPicked[i]);
        EXPECT_NEAR(interpolant->xData()[j], kInterpolantX[i], 1e-10) << j;
        EXPECT_NEAR(interpolant->yData()[j], kInterpolantY[i], 1e-10) << j;
    }

    source->setLineType(PlotArray::DashedLine);
    // For smoothing, the k text carries the number of intervals.
    auto smoothing = fitted(*source, 8, QStringLiteral("%1").arg(kSmoothingIntervals));
    ASSERT_TRUE(smoothing);
    EXPECT_EQ(smoothing->plotName(), "s: y = spline smoothing");
    EXPECT_EQ(smoothing->lineType(), PlotArray::DashedLine);
    for (std::size_t i = 0; i < std::size(kFitPicked); ++i) {
        const auto j = std::size_t(kFitPicked[i]);
        EXPECT_NEAR(smoothing->yData()[j], kSmoothingY[i], 1e-9) << j;
    }
}

TEST_F(CurveFitTest, InterpolantOfTwoAndThreePoints)
{
    std::vector<double> x, y;
    // A null string means success. Two points come back as they are, not as 200 samples.
    EXPECT_TRUE(FitDataInterpolant(200, 0, PlotValueList{1, 3}, PlotValueList{2, 5}, x, y).isNull());
    EXPECT_EQ(x, (Values{1, 3}));
    ASSERT_TRUE(FitDataInterpolant(200, 0, PlotValueList{0, 1, 4}, PlotValueList{0, 3, 0}, x, y).isNull());
    ASSERT_EQ(x.size(), 200u);
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), 4);
    EXPECT_EQ(y.back(), 0);
    // Samples are even in the curve parameter, not in x. The middle point is at parameter 1 of 0
    // to 2, between index 99 (198/199) and index 100 (200/199), so those two x values average
    // about 1. Even steps in x would put x[99] near 1.99.
    EXPECT_NEAR(y[99], 3, 1e-3);
    EXPECT_NEAR((x[99] + x[100]) / 2, 1, 1e-3);
}

TEST_F(CurveFitTest, SmoothingIntervalsRoundHalfUp)
{
    std::vector<double> x, y;
    const PlotValueList px{0, 1, 2, 3, 4, 5};
    const PlotValueList py{0, 1, 0, 1, 0, 1};
    auto source = added(px.values(), py.values());
    // 2.4 gives 2 intervals and 2.5 gives 3: compare with the bridge called directly.
    for (const auto &[k, intervals] : {std::pair{"2.4", 2}, std::pair{"2.5", 3}}) {
        auto fit = fitted(*source, 8, QString::fromLatin1(k));
        ASSERT_TRUE(fit) << k;
        ASSERT_TRUE(FitDataSmoothing(200, intervals, px, py, x, y).isNull());
        // Exact equality is intended: the same function with the same interval count must give
        // identical values.
        EXPECT_EQ(fit->yData().values(), y) << k;
    }
}

TEST_F(CurveFitTest, FailuresAddNothingAndSayWhy)
{
    auto source = added({0, 2, 1}, {0, 1, 2});
    auto empty = added({}, {});
    auto withZero = added({-1, 1}, {0, 2});
    struct Case
    {
        // A raw pointer that relies on the plot keeping the set, because several rows drop the
        // shared_ptr returned by added at once.
        PlotArray *set;
        int option;
        const char *k;
        const char *message;
    };
    // Some rows break two rules and so fix the order of the checks. With k = 1 the unsorted x of
    // source is not what gets reported, and withZero has both an x and a y that are not positive,
    // yet the message is about y.
    const Case cases[] = {
        {source.get(), 12, "", "Unknown fitting option encoutered"},
        {source.get(), 9, "0.5", "Exponential smoothing requires monotonically increaasing x values"},
        {source.get(), 9, "1", "Exponential smoothing requires 0 < k < 1"},
        {source.get(), 8, "3", "Number of intervals for smoothing must be less than the number of points and greater than zero."},
        {source.get(), 8, "0", "Number of intervals for smoothing must be less than the number of points and greater than zero."},
        {withZero.get(), 6, "", "Cannot get log-log or semi-log fits when any y data are less then or equal to zero."},
        {withZero.get(), 7, "", "Cannot get log-log or semi-log fits when any y data are less then or equal to zero."},
        {added({-1, 1}, {1, 2}).get(), 6, "", "Cannot get log-log fits when any x data are less then or equal to zero."},
        {added({5}, {1}).get(), 0, "", "Cannot interpolate data with less than 2 points."},
        {empty.get(), 1, "", "Cannot fit a data set that has no points."},
        {empty.get(), 2, "", "Cannot fit a data set that has no points."},
        {added({0, 0}, {1, 2}).get(), 2, "", "Cannot fit a line through the origin when every x is zero."},
        {empty.get(), 3, "", "Numerical or memory error while fitting data"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(fitted(*c.set, c.option, QString::fromLatin1(c.k), &error)) << c.message;
        EXPECT_EQ(error, QString::fromLatin1(c.message));
    }

    // A k that is not valid shows its alert and adds nothing, without a second message.
    TestEnvironment::alerts().clear();
    // Starts with text, so that a null string afterwards proves the transform's answer was stored.
    QString error = QStringLiteral("unset");
    EXPECT_FALSE(fitted(*source, 9, QStringLiteral("0.5+*"), &error));
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(TestEnvironment::alerts().records().size(), 1u);
    // No failed fit, in the table or here, may leave an undo action behind.
    EXPECT_EQ(canvas.undo.undoActionName(), QString());
}

TEST_F(CurveFitTest, TheNewSetIsOneUndoStep)
{
    auto source = added({1, 2, 3}, {2, 4, 6});
    step([&] { plot->transform(1, source->objId(), 3, 9, QString()); });
    EXPECT_EQ(plot->dataSets().size(), 2u);
    EXPECT_EQ(canvas.undo.undoActionName(), "Transform Data");
    // One undo must take away the fitted set and leave the source values as they were.
    canvas.undo.undo();
    EXPECT_EQ(plot->dataSets().size(), 1u);
    EXPECT_EQ(source->yData().values(), (Values{2, 4, 6}));
}

} // namespace
