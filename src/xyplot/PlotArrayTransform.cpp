// The data transforms of a data set: arithmetic with a k(x,y) per point, logarithms and powers
// (carrying the error bars along), swapping x and y, point numbers and cross plots.
#include "xyplot/PlotArray.h"

#include "language/Expression.h"
#include "language/StringHelpers.h"
#include "language/VariableTable.h"
#include "xyplot/PlotCanvas.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/RaisePower.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

/// The window a k(x,y) alert shows on: the plot's, or a modal alert without a view.
std::optional<QObject *> alertWindowOf(const PlotHeader *header)
{
    return (header && header->plotView()) ? header->plotView()->window() : nullptr;
}

/// One operation of codes 2 to 7 on a value.
double applyCode(int code, double v, double k)
{
    switch (code) {
    case 2:
        return v * k;
    case 3:
        return v / k;
    case 4:
        return RaisePower(v, k);
    case 7:
        return RaisePower(k, v);
    default: // 5 and 6, the caller has checked that v is above 0
        return std::log10(v) / std::log10(std::fabs(k));
    }
}

} // namespace

QString PlotArray::evaluateK(Expression &expression, VariableTable &variables, double x, double y, double *k)
{
    variables.setValue(QStringLiteral("#x"), zvq_DbleToString(x));
    variables.setValue(QStringLiteral("#y"), zvq_DbleToString(y));
    const QString error = expression.evaluateWith(variables);
    if (!error.isNull())
        return PlotHeader::localized(QStringLiteral("The k(x,y) expression could not be evaluated:")) + u' ' + error;
    *k = 0;
    // A result that is not a number counts as 0, as a typed constant that is not one does; a
    // number that is not finite would be stored as infinities.
    if (expression.numericValue(k) && !std::isfinite(*k))
        return PlotHeader::localized(QStringLiteral("The k(x,y) expression does not give a number at x = %1, y = %2."))
            .arg(zvq_DbleToString(x), zvq_DbleToString(y));
    return QString();
}

QString PlotArray::transform(int axis, int code, const QString &constant, int otherId, bool)
{
    clearStats();
    if (code == 8 && axis == 0) {
        swapXandYData();
        return QString();
    }
    if (code >= 100) {
        replotVs(otherId, code);
        return QString();
    }
    if (code == 9 && axis == 1)
        return fitData(otherId, constant);
    if (code < 0 || code > 9 || code == 8)
        return QString();
    // The common logarithm is the logarithm to the base 10, whatever the constant field holds.
    const QString kText = code == 5 ? QStringLiteral("10.") : constant;

    const bool onX = axis == 0;
    const PlotValueList &values = onX ? m_x : m_y;
    const std::optional<PlotValueList> &upper = onX ? m_xplus : m_yplus;
    const std::optional<PlotValueList> &lower = onX ? m_xminus : m_yminus;
    const std::size_t n = values.size();

    if (code == 9) {
        std::vector<double> numbers(n);
        std::iota(numbers.begin(), numbers.end(), 1.0);
        setXErrors({});
        setXData(PlotValueList(std::move(numbers)));
        return QString();
    }

    const bool makeUpper = code >= 2 && upper.has_value();
    const bool makeLower = (code == 2 || code == 3) ? lower.has_value() : makeUpper;

    VariableTable variables;
    std::optional<Expression> expression = PlotHeader::prepareFunction(kText, &variables, std::nullopt,
                                                                       alertWindowOf(header()));
    if (!expression)
        return PlotHeader::localized(QStringLiteral("The k(x,y) expression is not valid"));

    std::vector<double> newValues;
    std::vector<double> newUpper;
    std::vector<double> newLower;
    newValues.reserve(n);
    VariableTable point;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        double k = 0;
        const QString error = evaluateK(*expression, point, m_x[i], m_y[i], &k);
        if (!error.isNull())
            return error;
        const bool logarithm = code == 5 || code == 6;
        // The base 1 (or -1) would divide by a zero logarithm and store infinities.
        if (logarithm && std::fabs(k) == 1)
            return PlotHeader::localized(QStringLiteral("A logarithm to the base 1 or -1 is not defined."));

        double nv = v;
        double up = 0;
        double down = 0;
        const auto [p, m] = getRange(i, upper, lower);
        if (code == 0) {
            nv = v + k;
        } else if (code == 1) {
            nv = v - k;
        } else if (code == 3 && k == 0) {
            up = p;
            down = m;
        } else if (logarithm && !(v > 0)) {
            nv = 0;
        } else {
            nv = applyCode(code, v, k);
            if (makeUpper) {
                const double u = applyCode(code, v + p, k);
                double l;
                if (logarithm)
                    l = applyCode(code, v - m > 0 ? v - m : v, k);
                else
                    l = applyCode(code, v - m, k);
                if (makeLower) {
                    up = std::fabs(std::max(u, l) - nv);
                    down = std::fabs(nv - std::min(u, l));
                } else {
                    up = std::fabs(u - nv);
                }
            }
        }
        newValues.push_back(nv);
        if (makeUpper)
            newUpper.push_back(up);
        if (makeLower)
            newLower.push_back(down);
    }

    QList<PlotValueList> errors;
    if (makeUpper)
        errors.append(PlotValueList(std::move(newUpper)));
    if (makeLower)
        errors.append(PlotValueList(std::move(newLower)));
    if (onX) {
        setXData(PlotValueList(std::move(newValues)));
        if (makeUpper)
            setXErrors(errors);
    } else {
        setYData(PlotValueList(std::move(newValues)));
        if (makeUpper)
            setYErrors(errors);
    }
    return QString();
}

void PlotArray::swapXandYData()
{
    std::swap(m_x, m_y);
    std::swap(m_xplus, m_yplus);
    std::swap(m_xminus, m_yminus);
    std::swap(m_range.xmin, m_range.ymin);
    std::swap(m_range.xmax, m_range.ymax);
}

void PlotArray::replotVs(int otherId, int style)
{
    PlotValueList otherX;
    PlotValueList otherY;
    PlotRange extent{};
    if (PlotHeader *plot = header()) {
        if (auto *other = dynamic_cast<PlotArray *>(plot->findPlotElementID(otherId))) {
            otherX = other->xData();
            otherY = other->yData();
            extent = other->plotRange();
        }
    }
    const std::size_t otherCount = std::min(otherX.size(), otherY.size());

    // The other set's points by x, equal x in their stored order, so that of several points at
    // the same distance the first one stored is taken. Points without a number never count.
    std::vector<std::size_t> byX;
    byX.reserve(otherCount);
    for (std::size_t j = 0; j < otherCount; ++j) {
        if (!std::isnan(otherX[j]))
            byX.push_back(j);
    }
    std::stable_sort(byX.begin(), byX.end(), [&otherX](std::size_t a, std::size_t b) { return otherX[a] < otherX[b]; });
    auto firstNotBelow = [&](double x) {
        return std::lower_bound(byX.begin(), byX.end(), x, [&otherX](std::size_t j, double v) { return otherX[j] < v; });
    };

    const std::size_t n = count();
    std::vector<double> results(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = m_x[i];
        const double yi = m_y[i];
        // Only points inside the other set's extent (widened by 1) are near enough.
        double dl = xi - (extent.xmin - 1);
        double dh = (extent.xmax + 1) - xi;
        std::optional<std::size_t> below;
        std::optional<std::size_t> above;
        const auto split = firstNotBelow(xi);
        if (split != byX.end() && otherX[*split] - xi < dh) {
            above = *split;
            dh = otherX[*split] - xi;
        }
        if (split != byX.begin()) {
            // The first stored of the points that share the largest x below xi.
            const auto same = firstNotBelow(otherX[*(split - 1)]);
            if (xi - otherX[*same] < dl) {
                below = *same;
                dl = xi - otherX[*same];
            }
        }
        double w = 0;
        if (below && above) {
            const double f = (dl + dh) == 0 ? 0.5 : dl / (dl + dh);
            w = otherY[*below] + (otherY[*above] - otherY[*below]) * f;
        } else if (above) {
            w = otherY[*above];
        } else if (below) {
            w = otherY[*below];
        }
        switch (style) {
        case 100:
            results[i] = w;
            break;
        case 101:
            results[i] = yi + w;
            break;
        case 102:
            results[i] = yi - w;
            break;
        case 103:
            results[i] = yi * w;
            break;
        default:
            results[i] = w == 0 ? yi : yi / w;
            break;
        }
    }
    if (style == 100)
        setXData(PlotValueList(std::move(results)));
    else
        setYData(PlotValueList(std::move(results)));
    setXErrors({});
}
