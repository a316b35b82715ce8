#include "xyplot/fitlib/BSplines.h"

#include "xyplot/fitlib/LinearSolve.h"
#include "xyplot/fitlib/NumericArrays.h"
#include "xyplot/fitlib/NumericError.h"

#include <algorithm>

namespace {

constexpr int kDegree = 3;

const char *const kShortValues = "Vector sy is too small";
const char *const kTooFewPoints = "Spline interpolation requires 4 or more points";

bool fail(const char *message)
{
    SetNumericError(QString::fromLatin1(message));
    return false;
}

// Releases what a failing routine had made and empties its outputs; answers false.
bool releaseOutputs(double **first, double **second = nullptr)
{
    for (double **out : {first, second}) {
        if (out) {
            FreeVector(*out);
            *out = nullptr;
        }
    }
    return false;
}

// Writes B(s - 3, 3) to B(s, 3) at x into the columns s - 3 to s of the row: the only cubic
// basis functions that are non-zero in the knot span s.
void basisRow(double *row, const double *knots, int n, int s, double x)
{
    for (int column = s - kDegree; column <= s; ++column)
        row[column] = BSplineBasis(column, kDegree, knots, n, x);
}

// Makes the parts of a spline fit of `count` coefficients: its count + 4 knots, of which the
// four first are `first` and the four last `last`, the coefficient vector (the right side until
// solved) and the count × count system. Null, with the outputs released, when memory runs out.
double **startSystem(int count, double first, double last, double **coefficients, double **knots)
{
    double *k = *knots = NewVector(count + 4);
    *coefficients = NewVector(count);
    double **a = NewMatrix(count, count);
    if (!k || !*coefficients || !a) {
        FreeMatrix(a);
        releaseOutputs(coefficients, knots);
        return nullptr;
    }
    for (int i = 1; i <= 4; ++i) {
        k[i] = first;
        k[count + i] = last;
    }
    return a;
}

// startSystem for a spline through the points (t, v) with count = n + extra coefficients, after
// checking the points; null when they do not do.
double **startInterpolation(const double *t, const double *v, int extra, double **coefficients,
                            double **knots)
{
    *coefficients = nullptr;
    *knots = nullptr;
    const int n = VectorLength(t);
    if (VectorLength(v) < n) {
        fail(kShortValues);
        return nullptr;
    }
    // The knot vectors need four points; fewer would write past their ends.
    if (n < 4) {
        fail(kTooFewPoints);
        return nullptr;
    }
    return startSystem(n + extra, t[1], t[n], coefficients, knots);
}

// Solves the system for the coefficients in place and releases it; on failure the outputs are
// released too.
bool finishSystem(double **a, double **coefficients, double **knots)
{
    const bool solved = LUSolve(a, *coefficients);
    FreeMatrix(a);
    return solved || releaseOutputs(coefficients, knots);
}

// The two splines x(t) and y(t) of a curve over the point index, each made by
// solve(t, values, out coefficients, out knots, whether it is x(t)); the knots of y(t) are kept.
template <typename Solve>
bool curveSplines(const double *x, const double *y, double **xCoefficients, double **yCoefficients,
                  double **knots, Solve solve)
{
    *xCoefficients = nullptr;
    *yCoefficients = nullptr;
    *knots = nullptr;
    const int n = VectorLength(x);
    if (VectorLength(y) < n)
        return fail(kShortValues);
    if (n <= 3)
        return fail(kTooFewPoints);

    double *t = NewVector(n);
    if (!t)
        return false;
    for (int i = 1; i <= n; ++i)
        t[i] = i - 1;
    // Both splines have the same parameter and so the same knots.
    double *xKnots = nullptr;
    bool solved = solve(t, x, xCoefficients, &xKnots, true);
    FreeVector(xKnots);
    if (solved)
        solved = solve(t, y, yCoefficients, knots, false);
    FreeVector(t);
    return solved || releaseOutputs(xCoefficients);
}

// The order K = knots - coefficients of a spline, checked against the derivative asked for.
bool splineOrder(const double *coefficients, const double *knots, int derivative, int &n, int &order)
{
    n = VectorLength(coefficients);
    order = VectorLength(knots) - n;
    if (order <= 1)
        return fail("The vector of knots is too small");
    if (derivative >= order - 1)
        return fail("The derivative is to high for input order spline fit");
    return true;
}

// The first span s from `s` on whose right knot x does not pass (at most n).
int knotSpan(const double *knots, int n, int s, double x)
{
    while (s < n && x > knots[s + 1])
        ++s;
    return s;
}

// The derivative of the given order at x in the knot span s.
double splineSum(const double *coefficients, const double *knots, int n, int order,
                 int derivative, int s, double x)
{
    const int pieceOrder = order - derivative;
    double sum = 0.0;
    for (int j = s - pieceOrder + 1; j <= s; ++j)
        sum += BSplineBasis(j, pieceOrder - 1, knots, n, x)
               * SplineDerivativeCoefficient(j, derivative + 1, order - 1, coefficients, knots);
    return sum;
}

} // namespace

double BSplineBasis(int i, int k, const double *knots, int n, double x)
{
    if (k == 0) {
        if (knots[i] <= x && x < knots[i + 1])
            return 1.0;
        // The last function is closed on the right, so the spline reaches its last knot.
        return i == n && x == knots[i + 1] ? 1.0 : 0.0;
    }
    double value = 0.0;
    if (knots[i + k] > knots[i])
        value += (x - knots[i]) / (knots[i + k] - knots[i]) * BSplineBasis(i, k - 1, knots, n, x);
    if (knots[i + k + 1] > knots[i + 1])
        value += (knots[i + k + 1] - x) / (knots[i + k + 1] - knots[i + 1])
                 * BSplineBasis(i + 1, k - 1, knots, n, x);
    return value;
}

double BSplineBasisDerivative(int i, int k, const double *knots, int n, double x)
{
    if (knots[i] == knots[i + k + 1])
        return 0.0;
    double value = 0.0;
    if (knots[i + k] > knots[i])
        value += BSplineBasis(i, k - 1, knots, n, x) / (knots[i + k] - knots[i]);
    if (knots[i + k + 1] > knots[i + 1])
        value -= BSplineBasis(i + 1, k - 1, knots, n, x) / (knots[i + k + 1] - knots[i + 1]);
    return value;
}

bool SplineInterpolateSolve(const double *t, const double *v, double **coefficients,
                            double **knots)
{
    double **a = startInterpolation(t, v, 0, coefficients, knots);
    if (!a)
        return false;
    // Not-a-knot ends: t2 and t(n-1) are no knots, so the end pieces continue their neighbours.
    const int n = VectorLength(t);
    double *k = *knots;
    double *c = *coefficients;
    for (int j = 3; j <= n - 2; ++j)
        k[j + 2] = t[j];
    for (int j = 1; j <= n; ++j) {
        const int s = j <= 2 ? 4 : (j <= n - 2 ? j + 2 : n);
        basisRow(a[j], k, n, s, t[j]);
        c[j] = v[j];
    }
    return finishSystem(a, coefficients, knots);
}

bool SplineInterpolate(const double *x, const double *y, double **xCoefficients,
                       double **yCoefficients, double **knots)
{
    return curveSplines(x, y, xCoefficients, yCoefficients, knots,
                        [](const double *t, const double *v, double **c, double **k, bool) {
                            return SplineInterpolateSolve(t, v, c, k);
                        });
}

bool SplineInterpolateSlopesSolve(const double *t, const double *v, double **coefficients,
                                  double **knots, double startSlope, double endSlope)
{
    // Every point is a knot; the two extra coefficients are fixed by the end slopes.
    double **a = startInterpolation(t, v, 2, coefficients, knots);
    if (!a)
        return false;
    const int n = VectorLength(t);
    const int count = n + 2;
    double *k = *knots;
    double *c = *coefficients;
    for (int j = 2; j <= n - 1; ++j)
        k[j + 3] = t[j];

    // BSplineBasisDerivative is the derivative over the degree; the rows take the derivative
    // itself, so that the spline's slope is the one asked for.
    a[1][1] = kDegree * BSplineBasisDerivative(1, kDegree, k, count, t[1]);
    a[1][2] = kDegree * BSplineBasisDerivative(2, kDegree, k, count, t[1]);
    c[1] = startSlope;
    for (int j = 1; j <= n; ++j) {
        basisRow(a[j + 1], k, count, j < n ? j + 3 : count, t[j]);
        c[j + 1] = v[j];
    }
    a[count][count - 1] = kDegree * BSplineBasisDerivative(count - 1, kDegree, k, count, t[n]);
    a[count][count] = kDegree * BSplineBasisDerivative(count, kDegree, k, count, t[n]);
    c[count] = endSlope;
    return finishSystem(a, coefficients, knots);
}

bool SplineInterpolateSlopes(const double *x, const double *y, double **xCoefficients,
                             double **yCoefficients, double **knots, double startSlope,
                             double endSlope)
{
    // dx/dt at the ends from the neighbouring points; dy/dt = dy/dx · dx/dt.
    const int n = VectorLength(x);
    const double xStart = n > 1 ? x[2] - x[1] : 0.0;
    const double xEnd = n > 1 ? x[n] - x[n - 1] : 0.0;
    return curveSplines(x, y, xCoefficients, yCoefficients, knots,
                        [&](const double *t, const double *v, double **c, double **k, bool isX) {
                            return isX ? SplineInterpolateSlopesSolve(t, v, c, k, xStart, xEnd)
                                       : SplineInterpolateSlopesSolve(t, v, c, k, startSlope * xStart,
                                                                      endSlope * xEnd);
                        });
}

bool SplineSmooth(const double *x, const double *y, int intervals, double **coefficients,
                  double **knots)
{
    *coefficients = nullptr;
    *knots = nullptr;
    const int n = VectorLength(x);
    if (VectorLength(y) < n)
        return fail(kShortValues);
    if (intervals >= n)
        return fail("Number of intervals must be less than number of points");
    // The number comes from the user; fewer than one interval has no knot vector.
    if (intervals < 1)
        return fail("Number of intervals must be 1 or more");

    const int count = intervals + 3;
    const double first = x[1];
    const double last = x[n];
    double **normal = startSystem(count, first, last, coefficients, knots);
    if (!normal)
        return false;
    double *k = *knots;
    double *c = *coefficients;
    for (int j = 1; j < intervals; ++j)
        k[4 + j] = first + j * (last - first) / intervals;

    // The normal equations DᵀD c = Dᵀy of the design matrix D, summed point by point from the
    // four non-zero entries of each design row, so D itself (n × count) is never stored.
    int s = 4;
    double basis[kDegree + 1];
    for (int p = 1; p <= n; ++p) {
        s = knotSpan(k, count, s, x[p]);
        for (int q = 0; q <= kDegree; ++q)
            basis[q] = BSplineBasis(s - kDegree + q, kDegree, k, count, x[p]);
        for (int q = 0; q <= kDegree; ++q) {
            double *row = normal[s - kDegree + q];
            for (int r = 0; r <= kDegree; ++r)
                row[s - kDegree + r] += basis[q] * basis[r];
            c[s - kDegree + q] += basis[q] * y[p];
        }
    }
    return finishSystem(normal, coefficients, knots);
}

bool SplineEvaluatePoints(const double *coefficients, const double *knots, double *out,
                          int derivative)
{
    int n = 0;
    int order = 0;
    if (!splineOrder(coefficients, knots, derivative, n, order))
        return false;
    const int points = VectorLength(out);
    if (points <= 0)
        return true;

    const double a = knots[order];
    const double b = knots[n + 1];
    const double step = points > 1 ? (b - a) / (points - 1) : 0.0;
    double x = a;
    int s = order;
    for (int i = 1; i <= points; ++i) {
        if (i > 1)
            x += step;
        const double at = std::min(x, b);
        s = knotSpan(knots, n, s, at);
        out[i] = splineSum(coefficients, knots, n, order, derivative, s, at);
    }
    return true;
}

double SplineDerivativeCoefficient(int i, int r, int k, const double *coefficients,
                                   const double *knots)
{
    if (r == 1)
        return coefficients[i];
    const double span = knots[i + k - r + 2] - knots[i];
    if (!(span > 0.0))
        return 0.0;
    return (SplineDerivativeCoefficient(i, r - 1, k, coefficients, knots)
            - SplineDerivativeCoefficient(i - 1, r - 1, k, coefficients, knots))
           * (k - r + 2) / span;
}

double SplineValueAt(const double *coefficients, const double *knots, int derivative,
                     bool &error, double x)
{
    error = false;
    int n = 0;
    int order = 0;
    if (!splineOrder(coefficients, knots, derivative, n, order)) {
        error = true;
        return 0.0;
    }
    if (x < knots[order] || x > knots[n + 1])
        return 0.0;
    return splineSum(coefficients, knots, n, order, derivative, knotSpan(knots, n, order, x), x);
}
