// Curve fits and smoothing of a data set: the fitted curve becomes a new data set, named after
// the source and its formula, drawn in the source's colour and added as one undoable step.
#include "xyplot/PlotArray.h"

#include "language/Expression.h"
#include "language/StringHelpers.h"
#include "language/VariableTable.h"
#include "xyplot/FitData.h"
#include "xyplot/PlotCanvas.h"
#include "xyplot/PlotHeader.h"

#include <cmath>

namespace {

// Both the length of a sampled curve and the capacity reserved for the new set; 200 points make
// 199 steps.
constexpr int kFitPoints = 200;

// Six significant digits at most, so a name shows rounded coefficients while the curve is computed
// from the full ones.
QString g(double value)
{
    return QString::asprintf("%g", value);
}

/// "name: y = c0+c1*x+c2*x^2..."; terms whose coefficient is 0 are left out, so that no term
/// runs into the one before it.
QString polynomialName(const QString &source, const std::vector<double> &c)
{
    // The constant term is printed even when it is 0, so c must hold at least one value. Passing
    // both texts to one arg call keeps a "%2" inside the source's name from being replaced.
    QString name = QStringLiteral("%1: y = %2").arg(source, g(c[0]));
    for (std::size_t m = 1; m < c.size(); ++m) {
        if (c[m] == 0)
            continue;
        // A negative coefficient brings its own minus sign: {1, -2, 0, 3} gives "y = 1-2*x+3*x^3".
        if (c[m] > 0)
            name += u'+';
        name += g(c[m]) + QStringLiteral("*x");
        if (m > 1)
            name += QStringLiteral("^%1").arg(m);
    }
    return name;
}

/// `kFitPoints` equally spaced x from `from` to `to`.
std::vector<double> samplesBetween(double from, double to)
{
    std::vector<double> x(kFitPoints);
    // The product with j is a double before the division, so no step is lost to integer division;
    // j = 0 gives from and j = 199 gives to.
    for (int j = 0; j < kFitPoints; ++j)
        x[std::size_t(j)] = from + (to - from) * j / (kFitPoints - 1);
    return x;
}

} // namespace

// Each option fills fx, fy and name, and the shared tail turns them into the new set. The plot is
// touched only there, so an early return leaves it as it was.
QString PlotArray::fitData(int option, const QString &constant)
{
    auto fit = std::make_shared<PlotArray>(kFitPoints);
    if (option < 0 || option > 9)
        return PlotHeader::localized(QStringLiteral("Unknown fitting option encoutered"));

    const QString numericError = PlotHeader::localized(QStringLiteral("Numerical or memory error while fitting data"));
    const std::size_t n = count();
    const double xmin = m_range.xmin;
    const double xmax = m_range.xmax;
    std::vector<double> fx;
    std::vector<double> fy;
    QString name;

    double k = 0;
    // Only the two smoothing options read the constant, and it must be known before the switch
    // uses k.
    if (option == 8 || option == 9) {
        VariableTable variables;
        PlotCanvas *view = header() ? header()->plotView() : nullptr;
        std::optional<Expression> expression =
            PlotHeader::prepareFunction(constant, &variables, std::nullopt, view ? view->window() : nullptr);
        // The null string also means success, so the caller shows no second message.
        if (!expression)
            return QString(); // its alert has been shown
        VariableTable point;
        // The constant is evaluated once, with "#x" and "#y" both 0, not per point. A result that
        // is not a number arrives as k = 0, which option 9 refuses below.
        const QString error = evaluateK(*expression, point, 0, 0, &k);
        if (!error.isNull())
            return error;
    }

    switch (option) {
    case 0: {
        const QString error = FitDataInterpolant(kFitPoints, 0, m_x, m_y, fx, fy);
        if (!error.isNull())
            return error;
        name = QStringLiteral("%1: y = %2").arg(m_plotName, PlotHeader::localized(QStringLiteral("spline interpolant")));
        break;
    }
    case 1:
    case 2: {
        if (n == 0)
            return PlotHeader::localized(QStringLiteral("Cannot fit a data set that has no points."));
        double sumY = 0;
        double sumXY = 0;
        double sumXX = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sumY += m_y[i];
            sumXY += m_x[i] * m_y[i];
            sumXX += m_x[i] * m_x[i];
        }
        if (option == 1) {
            // The least-squares constant is the mean, and two end points are enough to draw it.
            const double mean = sumY / double(n);
            fx = {xmin, xmax};
            fy = {mean, mean};
            name = QStringLiteral("%1: y = %2").arg(m_plotName, g(mean));
        } else {
            if (sumXX == 0)
                return PlotHeader::localized(QStringLiteral("Cannot fit a line through the origin when every x is zero."));
            // Least-squares slope without an intercept: the points (1, 2) and (2, 3) give 8 / 5 =
            // 1.6.
            const double a = sumXY / sumXX;
            // Starts at 0 instead of xmin, so the drawn line includes the origin it is forced
            // through.
            fx = {0, xmax};
            fy = {0, a * xmax};
            name = QStringLiteral("%1: y = %2*x").arg(m_plotName, g(a));
        }
        break;
    }
    case 3:
    case 4:
    case 5: {
        // Options 3, 4 and 5 are orders 1, 2 and 3; order 1 needs only its two end points, the
        // others are sampled.
        const int order = option - 2;
        const std::optional<std::vector<double>> c = FitDataPolynomial(order, m_x, m_y);
        if (!c)
            return numericError;
        fx = order == 1 ? std::vector<double>{xmin, xmax} : samplesBetween(xmin, xmax);
        fy.resize(fx.size());
        for (std::size_t j = 0; j < fx.size(); ++j) {
            double power = 1;
            double y = (*c)[0];
            for (int m = 1; m <= order; ++m) {
                // power holds fx[j] to the m-th, built up by one multiplication per term.
                power *= fx[j];
                y += (*c)[std::size_t(m)] * power;
            }
            fy[j] = y;
        }
        name = polynomialName(m_plotName, *c);
        break;
    }
    case 6:
    case 7: {
        std::vector<double> lx(n);
        std::vector<double> ly(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Written as a negation so that NaN is refused along with zero and negative values.
            if (!(m_y[i] > 0))
                return QStringLiteral(
                    "Cannot get log-log or semi-log fits when any y data are less then or equal to zero.");
            ly[i] = std::log(m_y[i]);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (option == 6 && !(m_x[i] > 0))
                return QStringLiteral("Cannot get log-log fits when any x data are less then or equal to zero.");
            lx[i] = option == 6 ? std::log(m_x[i]) : m_x[i];
        }
        // A straight line through the logarithms: ln y = a + b ln x for option 6, ln y = a + b x
        // for option 7.
        const std::optional<std::vector<double>> c =
            FitDataPolynomial(1, PlotValueList(std::move(lx)), PlotValueList(std::move(ly)));
        if (!c)
            return numericError;
        const double a = (*c)[0];
        const double b = (*c)[1];
        fx = samplesBetween(xmin, xmax);
        fy.resize(fx.size());
        // Undoes the logarithm, giving e^a * x^b or e^a * e^(b*x); hence the name prints exp(a) as
        // the factor.
        for (std::size_t j = 0; j < fx.size(); ++j)
            fy[j] = std::exp(a + b * (option == 6 ? std::log(fx[j]) : fx[j]));
        name = QString::fromLatin1(option == 6 ? "%1: y = %2*x^%3" : "%1: y = %2*exp(%3*x)")
                   .arg(m_plotName, g(std::exp(a)), g(b));
        break;
    }
    case 8: {
        // Rounds to the nearest whole number, halves upwards: 2.4 becomes 2 and 2.5 becomes 3.
        const int intervals = int(std::floor(k + 0.5));
        const QString error = FitDataSmoothing(kFitPoints, intervals, m_x, m_y, fx, fy);
        if (!error.isNull())
            return error;
        name = QStringLiteral("%1: y = %2").arg(m_plotName, PlotHeader::localized(QStringLiteral("spline smoothing")));
        break;
    }
    default: { // 9: exponential smoothing
        if (!(k > 0) || !(k < 1))
            return PlotHeader::localized(QStringLiteral("Exponential smoothing requires 0 < k < 1"));
        if (n > 0) {
            double s = m_y[0];
            fx.push_back(m_x[0]);
            fy.push_back(s);
            for (std::size_t i = 1; i < n; ++i) {
                // Points are taken in stored order, not sorted, and equal neighbouring x values
                // are refused too.
                if (!(m_x[i - 1] < m_x[i]))
                    return PlotHeader::localized(
                        QStringLiteral("Exponential smoothing requires monotonically increaasing x values"));
                // Each value blends the new y with the previous smoothed one: with k = 0.25, y
                // values 4 and 8 give 4, then 0.25 * 8 + 0.75 * 4 = 5.
                s = k * m_y[i] + (1 - k) * s;
                fx.push_back(m_x[i]);
                fy.push_back(s);
            }
        }
        name = QStringLiteral("%1: exp smooth alpha=%2").arg(m_plotName, zvq_DbleToString(k));
        break;
    }
    }

    fit->addPoints(PlotValueList(std::move(fx)), PlotValueList(std::move(fy)));
    fit->setPlotName(name);
    fit->setColor(color());
    // A source drawn without a line leaves the fit its initial line type; copying NoLine would
    // hide the curve.
    if (m_lineType != NoLine)
        fit->setLineType(m_lineType);
    fit->setObjLineWidth(objLineWidth());
    // Comes last, so the set joins the plot with its points, name and style complete. Without a
    // header the new set is dropped on return.
    if (PlotHeader *plot = header())
        plot->removeRestorePlotElement(fit);
    return QString();
}
