/*
 * Fits curves to paired x and y lists by way of a numeric library whose vectors count from 1. Each
 * function cuts both lists to the shorter length, copies them into owned library vectors, runs the
 * library and copies the answer into standard vectors. The two curve functions clear their out
 * lists first and fill them only once nothing more can fail, so an error text comes with empty
 * lists.
 */
#include "xyplot/FitData.h"

#include "xyplot/fitlib/BSplines.h"
#include "xyplot/fitlib/LinearSolve.h"
#include "xyplot/fitlib/NumericArrays.h"
#include "xyplot/fitlib/NumericError.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

/// Owns a library vector so that every early return releases it.
struct LibraryVector
{
    double *v = nullptr;
    LibraryVector() = default;
    explicit LibraryVector(double *p) : v(p) {}
    // Copying is deleted because two owners of one pointer would free the same vector twice.
    LibraryVector(const LibraryVector &) = delete;
    LibraryVector &operator=(const LibraryVector &) = delete;
    ~LibraryVector() { FreeVector(v); }
};

/// The first `count` values of a list as a library vector (null when it cannot be made).
double *libraryVector(const PlotValueList &values, std::size_t count)
{
    // The caller owns the result and must keep count within the list's size, as there is no check
    // here.
    double *v = NewVector(int(count));
    if (v) {
        for (std::size_t i = 0; i < count; ++i)
            v[i + 1] = values[i];
    }
    return v;
}

QString libraryError()
{
    const QString text = NumericErrorMessage();
    return text.isEmpty() ? QStringLiteral("Numerical or memory error while fitting data") : text;
}

} // namespace

// Surplus values in the longer list are ignored. Order 2 gives three coefficients, read from
// c.v[1] to c.v[3].
std::optional<std::vector<double>> FitDataPolynomial(int order, const PlotValueList &x, const PlotValueList &y)
{
    const std::size_t count = std::min(x.size(), y.size());
    LibraryVector vx(libraryVector(x, count));
    LibraryVector vy(libraryVector(y, count));
    if (!vx.v || !vy.v)
        return std::nullopt;
    LibraryVector c(PolynomialFit(vx.v, vy.v, order));
    if (!c.v)
        return std::nullopt;
    std::vector<double> coefficients(std::size_t(order) + 1);
    for (int m = 0; m <= order; ++m)
        coefficients[std::size_t(m)] = c.v[m + 1];
    return coefficients;
}

QString FitDataInterpolant(int n, int derivative, const PlotValueList &x, const PlotValueList &y,
                           std::vector<double> &outX, std::vector<double> &outY)
{
    outX.clear();
    outY.clear();
    const std::size_t count = std::min(x.size(), y.size());
    if (count < 2)
        return QStringLiteral("Cannot interpolate data with less than 2 points.");
    if (count == 2) {
        outX = {x[0], x[1]};
        outY = {y[0], y[1]};
        return QString();
    }
    // x and y are each a parabola in the same u, so the x values need not increase. With a = 0, b
    // = 1, c = 4 the formula is u * u + 2u + 1, which gives 0, 1 and 4 at u = -1, 0 and 1.
    if (count == 3) {
        // The parabola through the three points in a parameter u from -1 (first) to 1 (last).
        auto parabola = [](double a, double b, double c, double u) {
            return ((a + c) / 2 - b) * u * u + ((c - a) / 2) * u + b;
        };
        outX.resize(std::size_t(n));
        outY.resize(std::size_t(n));
        for (int j = 0; j < n; ++j) {
            // A single sample takes the first point, which avoids dividing by n - 1 = 0.
            const double u = n > 1 ? -1 + 2.0 * j / (n - 1) : -1;
            outX[std::size_t(j)] = parabola(x[0], x[1], x[2], u);
            outY[std::size_t(j)] = parabola(y[0], y[1], y[2], u);
        }
        return QString();
    }
    LibraryVector vx(libraryVector(x, count));
    LibraryVector vy(libraryVector(y, count));
    if (!vx.v || !vy.v)
        return libraryError();
    // The two coordinates get their own coefficients over shared knots, so the curve follows the
    // stored order and may turn back in x.
    LibraryVector xc, yc, knots;
    // Clears any earlier message, so that libraryError reports on this fit.
    ClearNumericError();
    if (!SplineInterpolate(vx.v, vy.v, &xc.v, &yc.v, &knots.v))
        return libraryError();
    // The evaluation call takes no count; n reaches it only through the vectors made here.
    LibraryVector sx(NewVector(n));
    LibraryVector sy(NewVector(n));
    if (!sx.v || !sy.v || !SplineEvaluatePoints(xc.v, knots.v, sx.v, derivative)
        || !SplineEvaluatePoints(yc.v, knots.v, sy.v, derivative))
        return libraryError();
    outX.assign(sx.v + 1, sx.v + 1 + n);
    outY.assign(sy.v + 1, sy.v + 1 + n);
    return QString();
}

QString FitDataSmoothing(int n, int intervals, const PlotValueList &x, const PlotValueList &y,
                         std::vector<double> &outX, std::vector<double> &outY)
{
    outX.clear();
    outY.clear();
    const std::size_t count = std::min(x.size(), y.size());
    // Testing for values below 1 first keeps a negative number from turning into a huge one in the
    // cast.
    if (intervals < 1 || std::size_t(intervals) >= count)
        return QStringLiteral(
            "Number of intervals for smoothing must be less than the number of points and greater than zero.");
    if (count < 2)
        return QStringLiteral("Cannot smooth data with less than 2 points.");

    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Sorts positions instead of values, so each y stays with its x and the input stays untouched:
    // x of 3, 1, 2 gives the order 1, 2, 0. Points with equal x keep their stored order.
    std::stable_sort(order.begin(), order.end(), [&x](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    LibraryVector vx(NewVector(int(count)));
    LibraryVector vy(NewVector(int(count)));
    if (!vx.v || !vy.v)
        return libraryError();
    for (std::size_t i = 0; i < count; ++i) {
        vx.v[i + 1] = x[order[i]];
        vy.v[i + 1] = y[order[i]];
    }
    LibraryVector coefficients, knots;
    ClearNumericError();
    if (!SplineSmooth(vx.v, vy.v, intervals, &coefficients.v, &knots.v))
        return libraryError();
    LibraryVector samples(NewVector(n));
    if (!samples.v || !SplineEvaluatePoints(coefficients.v, knots.v, samples.v, 0))
        return libraryError();
    // The sort above puts the extremes at the two ends of vx.
    const double smallest = vx.v[1];
    const double largest = vx.v[count];
    outX.resize(std::size_t(n));
    // From 0 to 10 with n = 5 the step is 2.5.
    for (int i = 0; i < n; ++i)
        outX[std::size_t(i)] = n > 1 ? smallest + i * (largest - smallest) / (n - 1) : smallest;
    outY.assign(samples.v + 1, samples.v + 1 + n);
    return QString();
}
