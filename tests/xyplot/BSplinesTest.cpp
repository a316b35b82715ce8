// Cubic B-spline basis, interpolation, smoothing and evaluation, against scipy.interpolate.
#include "xyplot/fitlib/BSplines.h"
#include "xyplot/fitlib/NumericError.h"

#include "FitLibReference.h"
#include "FitLibTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

using namespace fitlibtest;

namespace {

// Compares a library vector with a C array, element by element. Library vectors start at index 1
// and the reference arrays at 0, hence v[i] against expected[i - 1]. The tolerance grows with the
// expected value: at 1e-12, an expected 0 may be off by 1e-12 and an expected 99 by 1e-10. A
// tolerance of 0 demands equality.
void expectVector(const double *v, const double *expected, int n, double tolerance, const std::string &name)
{
    // A fatal assertion leaves only this helper, and the calling test carries on. Both assertions
    // must come before the loop, which would otherwise index a null or short vector.
    ASSERT_NE(v, nullptr) << name;
    ASSERT_EQ(VectorLength(v), n) << name;
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(v[i], expected[i - 1], tolerance * (1.0 + std::fabs(expected[i - 1])))
            << name << " element " << i;
}

// Out-parameters of the spline routines, released when the test ends.
struct SplineOut
{
    // The routines take the address of the raw pointer inside each Vector, as in
    // &out.coefficients.v, and store their result there.
    Vector coefficients;
    // Holds the y coefficients when a curve is fitted as x(t) and y(t). It stays null for the
    // routines that return a single set of coefficients.
    Vector second;
    Vector knots;
};

} // namespace

TEST(FitLibSplines, basisMatchesScipy)
{
    Vector knots(vectorOf(kBasisKnots, int(std::size(kBasisKnots))));
    // The reference table is stored row by row, one row per x and one column per basis function.
    // Function i at point p is therefore at p * kBasisCount + i - 1, with i counted from 1.
    for (int p = 0; p < kBasisPoints; ++p) {
        double sum = 0.0;
        for (int i = 1; i <= kBasisCount; ++i) {
            const double value = BSplineBasis(i, 3, knots, kBasisCount, kBasisX[p]);
            EXPECT_NEAR(value, kBasisValues[p * kBasisCount + i - 1], 1e-14)
                << "B(" << i << ", 3) at " << kBasisX[p];
            sum += value;
        }
        // A partition of unity, including the closed right end.
        EXPECT_NEAR(sum, 1.0, 1e-14) << "at " << kBasisX[p];
    }

    // The derivative term is the derivative over the degree: compare with a central difference.
    const double x = 1.7, h = 1e-6;
    // With h = 1e-6 the central difference has a truncation error of the order of h squared,
    // 1e-12, and a rounding error near 1e-16 / 1e-6 = 1e-10. The tolerance of 1e-7 leaves room for
    // both, and a smaller h would make the rounding part worse.
    for (int i = 1; i <= kBasisCount; ++i) {
        const double numeric = (BSplineBasis(i, 3, knots, kBasisCount, x + h)
                                - BSplineBasis(i, 3, knots, kBasisCount, x - h)) / (2 * h);
        EXPECT_NEAR(3.0 * BSplineBasisDerivative(i, 3, knots, kBasisCount, x), numeric, 1e-7) << i;
    }
}

TEST(FitLibSplines, interpolationMatchesScipy)
{
    Vector t(vectorOf(kInterpT, kInterpPoints));
    Vector v(vectorOf(kInterpV, kInterpPoints));
    SplineOut out;
    ASSERT_TRUE(SplineInterpolateSolve(t, v, &out.coefficients.v, &out.knots.v));
    expectVector(out.knots, kInterpKnots, int(std::size(kInterpKnots)), 0.0, "knots");
    expectVector(out.coefficients, kInterpCoefficients, kInterpPoints, 1e-12, "coefficients");

    // The spline reproduces every point.
    for (int j = 1; j <= kInterpPoints; ++j) {
        // Starts as true so that the check below proves that a successful evaluation resets the
        // flag.
        bool error = true;
        EXPECT_NEAR(SplineValueAt(out.coefficients, out.knots, 0, error, t[j]), v[j], 1e-12) << j;
        EXPECT_FALSE(error);
    }

    // With slopes given at the ends instead of not-a-knot conditions.
    SplineOut slopes;
    // The last two arguments are the slopes dv/dt at the first and the last parameter. The
    // expected lengths below come from the reference arrays themselves, not from kInterpPoints.
    ASSERT_TRUE(SplineInterpolateSlopesSolve(t, v, &slopes.coefficients.v, &slopes.knots.v,
                                             kSlopesEnds[0], kSlopesEnds[1]));
    expectVector(slopes.knots, kSlopesKnots, int(std::size(kSlopesKnots)), 0.0, "slope knots");
    expectVector(slopes.coefficients, kSlopesCoefficients, int(std::size(kSlopesCoefficients)), 1e-12,
                 "slope coefficients");
    bool error = false;
    // Derivative order 1 gives the slope itself, so it is compared without the factor of 3 that
    // BSplineBasisDerivative needs.
    EXPECT_NEAR(SplineValueAt(slopes.coefficients, slopes.knots, 1, error, t[1]), kSlopesEnds[0], 1e-12);
    EXPECT_NEAR(SplineValueAt(slopes.coefficients, slopes.knots, 1, error, t[kInterpPoints]),
                kSlopesEnds[1], 1e-12);
}

TEST(FitLibSplines, curveInterpolationAndEvaluation)
{
    Vector x(vectorOf(kCurveX, kCurvePoints));
    Vector y(vectorOf(kCurveY, kCurvePoints));
    SplineOut out;
    // The curve is parametric: x and y are each a spline in t, and both use the one knot vector
    // returned here. Point j, counted from 1, lies at t = j - 1.
    ASSERT_TRUE(SplineInterpolate(x, y, &out.coefficients.v, &out.second.v, &out.knots.v));
    expectVector(out.knots, kCurveKnots, int(std::size(kCurveKnots)), 0.0, "knots");
    expectVector(out.coefficients, kCurveXCoefficients, kCurvePoints, 1e-12, "x coefficients");
    expectVector(out.second, kCurveYCoefficients, kCurvePoints, 1e-12, "y coefficients");

    // The caller allocates the result, and its length tells SplineEvaluatePoints how many equally
    // spaced parameters to evaluate. The same vector is filled again for the derivative below.
    Vector samples(NewVector(int(std::size(kCurveSampleY))));
    ASSERT_TRUE(SplineEvaluatePoints(out.second, out.knots, samples, 0));
    expectVector(samples, kCurveSampleY, int(std::size(kCurveSampleY)), 1e-12, "y(t)");
    ASSERT_TRUE(SplineEvaluatePoints(out.second, out.knots, samples, 1));
    expectVector(samples, kCurveSampleDY, int(std::size(kCurveSampleDY)), 1e-11, "dy/dt");

    // The evaluated points start at the first point and end at the last (the end is included).
    Vector ends(NewVector(kCurvePoints));
    ASSERT_TRUE(SplineEvaluatePoints(out.coefficients, out.knots, ends, 0));
    EXPECT_NEAR(ends[1], kCurveX[0], 1e-12);
    EXPECT_NEAR(ends[kCurvePoints], kCurveX[kCurvePoints - 1], 1e-12);
    // n equally spaced parameters over t = 0 .. n-1 are the points themselves.
    for (int j = 1; j <= kCurvePoints; ++j)
        EXPECT_NEAR(ends[j], kCurveX[j - 1], 1e-12) << j;

    // With end slopes dy/dx: dy/dt at the first point is that slope times x2 - x1.
    SplineOut sloped;
    // The slopes 2 and -1 are dy/dx, while both splines are functions of t. The chain rule gives
    // dy/dt = dy/dx * dx/dt, with dx/dt at each end taken as the x distance between the two
    // outermost points.
    ASSERT_TRUE(SplineInterpolateSlopes(x, y, &sloped.coefficients.v, &sloped.second.v,
                                        &sloped.knots.v, 2.0, -1.0));
    bool error = false;
    EXPECT_NEAR(SplineValueAt(sloped.coefficients, sloped.knots, 1, error, 0.0), x[2] - x[1], 1e-12);
    EXPECT_NEAR(SplineValueAt(sloped.second, sloped.knots, 1, error, 0.0), 2.0 * (x[2] - x[1]), 1e-12);
    EXPECT_NEAR(SplineValueAt(sloped.second, sloped.knots, 1, error, kCurvePoints - 1.0),
                -1.0 * (x[kCurvePoints] - x[kCurvePoints - 1]), 1e-12);
    // Parameters count from 0 and vector elements from 1, so t = 3 is the fourth point, y[4]. The
    // end slopes must not move the curve off its points.
    EXPECT_NEAR(SplineValueAt(sloped.second, sloped.knots, 0, error, 3.0), y[4], 1e-12);
}

TEST(FitLibSplines, smoothingMatchesScipy)
{
    Vector x(vectorOf(kSmoothX, kSmoothPoints));
    Vector y(vectorOf(kSmoothY, kSmoothPoints));
    SplineOut out;
    ASSERT_TRUE(SplineSmooth(x, y, kSmoothIntervals, &out.coefficients.v, &out.knots.v));
    // A cubic over n intervals has n + 1 distinct knots with each end repeated three more times,
    // which makes n + 7 knots and n + 3 coefficients. Four intervals would give 11 and 7.
    expectVector(out.knots, kSmoothKnots, kSmoothIntervals + 7, 1e-15, "knots");
    expectVector(out.coefficients, kSmoothCoefficients, kSmoothIntervals + 3, 1e-11, "coefficients");

    const double *derivatives[] = {kSmoothSamplesD0, kSmoothSamplesD1, kSmoothSamplesD2};
    // The derivative order r also selects the reference table. All three tables are read with the
    // length of the first, so they must stay equally long.
    for (int r = 0; r <= 2; ++r) {
        Vector samples(NewVector(int(std::size(kSmoothSamplesD0))));
        ASSERT_TRUE(SplineEvaluatePoints(out.coefficients, out.knots, samples, r)) << r;
        expectVector(samples, derivatives[r], int(std::size(kSmoothSamplesD0)), 1e-10,
                     "derivative " + std::to_string(r));
    }

    // One interval: a single cubic of 4 coefficients over 8 knots.
    SplineOut single;
    ASSERT_TRUE(SplineSmooth(x, y, 1, &single.coefficients.v, &single.knots.v));
    EXPECT_EQ(VectorLength(single.coefficients), 4);
    EXPECT_EQ(VectorLength(single.knots), 8);
}

TEST(FitLibSplines, evaluationOutsideAndAtTheEdges)
{
    Vector x(vectorOf(kCurveX, kCurvePoints));
    Vector y(vectorOf(kCurveY, kCurvePoints));
    SplineOut out;
    ASSERT_TRUE(SplineInterpolate(x, y, &out.coefficients.v, &out.second.v, &out.knots.v));

    bool error = true;
    // The curve exists for t from 0 to kCurvePoints - 1. Beyond either end the value is exactly 0,
    // and that does not count as an error.
    EXPECT_EQ(SplineValueAt(out.second, out.knots, 0, error, -0.5), 0.0);
    EXPECT_FALSE(error);
    EXPECT_EQ(SplineValueAt(out.second, out.knots, 0, error, kCurvePoints), 0.0);
    EXPECT_FALSE(error);

    // A single sample has no spacing to derive from a count less one, which would be zero. It is
    // expected at the start of the curve.
    Vector one(NewVector(1));
    ASSERT_TRUE(SplineEvaluatePoints(out.second, out.knots, one, 0));
    EXPECT_NEAR(one[1], kCurveY[0], 1e-12);
    // An empty result vector is valid input: there is nothing to fill, and the call still
    // succeeds.
    Vector none(NewVector(0));
    EXPECT_TRUE(SplineEvaluatePoints(out.second, out.knots, none, 0));
}

TEST(FitLibSplines, failures)
{
    Vector three(vectorOf({0, 1, 2}));
    Vector four(vectorOf({0, 1, 2, 3}));
    Vector fourY(vectorOf({1, 0, 1, 0}));
    Vector sorted(vectorOf({0, 1, 2, 3, 4}));
    Vector sortedY(vectorOf({1, 2, 1, 2, 1}));
    // Two equal parameters give the interpolation system two identical rows. The failure therefore
    // shows up in the matrix solver and carries the solver's message.
    Vector repeated(vectorOf({0, 0, 1, 2}));
    Vector c(vectorOf({1, 2, 3, 4}));
    // Knots number coefficients + degree + 1, so 8 knots with the 4 coefficients in c make a
    // cubic. The 5 knots of the next vector are too few for that.
    Vector cubicKnots(vectorOf({0, 0, 0, 0, 1, 1, 1, 1}));
    Vector tooFewKnots(vectorOf({0, 0, 0, 0, 1}));
    Vector out3(NewVector(3));

    struct Case
    {
        const char *name;
        // Receives a new SplineOut for each case, so that the null checks after the call see only
        // what that call wrote.
        std::function<bool(SplineOut &)> call;
        const char *message;
    };
    // The lambdas capture the vectors above by reference. Inputs are picked so that the intended
    // check is the one reached: the short y cases pass four x values, which meets the minimum of 4
    // points and leaves the length of y as the only fault.
    const Case cases[] = {
        {"interpolate 3 points",
         [&](SplineOut &o) { return SplineInterpolate(three, three, &o.coefficients.v, &o.second.v, &o.knots.v); },
         "Spline interpolation requires 4 or more points"},
        {"interpolate short y",
         [&](SplineOut &o) { return SplineInterpolate(four, three, &o.coefficients.v, &o.second.v, &o.knots.v); },
         "Vector sy is too small"},
        {"solve short v",
         [&](SplineOut &o) { return SplineInterpolateSolve(four, three, &o.coefficients.v, &o.knots.v); },
         "Vector sy is too small"},
        {"solve repeated parameter",
         [&](SplineOut &o) { return SplineInterpolateSolve(repeated, fourY, &o.coefficients.v, &o.knots.v); },
         "Matrix is singular in Ludcmp"},
        {"slopes 3 points",
         [&](SplineOut &o) {
             return SplineInterpolateSlopes(three, three, &o.coefficients.v, &o.second.v, &o.knots.v, 0, 0);
         },
         "Spline interpolation requires 4 or more points"},
        {"slopes short y",
         [&](SplineOut &o) {
             return SplineInterpolateSlopesSolve(four, three, &o.coefficients.v, &o.knots.v, 0, 0);
         },
         "Vector sy is too small"},
        {"smooth as many intervals as points",
         [&](SplineOut &o) { return SplineSmooth(sorted, sortedY, 5, &o.coefficients.v, &o.knots.v); },
         "Number of intervals must be less than number of points"},
        {"smooth no interval",
         [&](SplineOut &o) { return SplineSmooth(sorted, sortedY, 0, &o.coefficients.v, &o.knots.v); },
         "Number of intervals must be 1 or more"},
        {"smooth short y",
         [&](SplineOut &o) { return SplineSmooth(sorted, four, 2, &o.coefficients.v, &o.knots.v); },
         "Vector sy is too small"},
        {"evaluate third derivative of a cubic",
         [&](SplineOut &) { return SplineEvaluatePoints(c, cubicKnots, out3, 3); },
         "The derivative is to high for input order spline fit"},
        {"evaluate with too few knots",
         [&](SplineOut &) { return SplineEvaluatePoints(c, tooFewKnots, out3, 0); },
         "The vector of knots is too small"},
    };
    for (const Case &k : cases) {
        // Numeric errors are kept outside the call that raised them. Clearing first ensures that
        // the message read below belongs to this case.
        ClearNumericError();
        SplineOut o;
        EXPECT_FALSE(k.call(o)) << k.name;
        EXPECT_EQ(NumericErrorMessage(), QString::fromLatin1(k.message)) << k.name;
        // A failed call must leave every output null, so a caller has no partial result to use or
        // release.
        EXPECT_EQ(o.coefficients.v, nullptr) << k.name;
        EXPECT_EQ(o.second.v, nullptr) << k.name;
        EXPECT_EQ(o.knots.v, nullptr) << k.name;
    }

    // Starts as false, the opposite of the expected outcome. The last table case left a different
    // message behind, so the text checked here must come from this call.
    bool error = false;
    EXPECT_EQ(SplineValueAt(c, cubicKnots, 3, error, 0.5), 0.0);
    EXPECT_TRUE(error);
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("The derivative is to high for input order spline fit"));
}
