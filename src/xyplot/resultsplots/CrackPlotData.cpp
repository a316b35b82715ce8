/*
 * Turns the two surfaces of one crack into points to plot: the surfaces themselves, or a quantity
 * against the distance along the line midway between them. compute fetches both surfaces, pairs
 * their points by index and then branches on the code: the profile returns early, tractions and
 * released energies are read from the crack by index, and openings and mode fractions are
 * projected on the direction of each segment. The other functions supply the matching titles,
 * names and message as text.
 */
#include "xyplot/resultsplots/CrackPlotData.h"

#include "language/LocalizedMessage.h"

#include <cmath>

namespace {

struct Vec
{
    double x;
    double y;
};

double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

/// The opening's share of one direction; a closed crack (zero opening) has no mode and gives 0.
double fraction(Vec opening, Vec n, Vec t, bool normal)
{
    // The shares keep their sign and their squares add up to 1: an opening of (3, 4) with n = (1,
    // 0) and t = (0, 1) gives 0.6 normal and 0.8 along the crack.
    const double a = dot(opening, n);
    const double b = dot(opening, t);
    const double length = std::sqrt(a * a + b * b);
    if (!(length > 0.0))
        return 0.0;
    return (normal ? a : b) / length;
}

} // namespace

QString CrackPlotData::yAxisTitle(int code, const QString &lengthUnits, const QString &forceUnits)
{
    switch (code) {
    case 63:
        return QStringLiteral("Position (%1)").arg(lengthUnits);
    case 59:
    case 60:
        return QStringLiteral("Crack Opening (%1)").arg(lengthUnits);
    case 64:
    case 65:
        return QStringLiteral("Mode Fraction");
    case 141:
    case 142:
        return QStringLiteral("Energy Released (%1/%2)").arg(forceUnits, lengthUnits);
    default:
        return QStringLiteral("Traction Data");
    }
}

QString CrackPlotData::profileName(int crackNumber, bool top)
{
    return top ? QString::asprintf("Crack %d Top", crackNumber) : QString::asprintf("Crack %d Bottom", crackNumber);
}

QString CrackPlotData::curveName(const QString &label, int crackNumber)
{
    return QStringLiteral("%1 crack %2").arg(label).arg(crackNumber);
}

QString CrackPlotData::missingCrackMessage() { return LocalizedMessage("The selected crack number does not exist."); }

std::optional<CrackPlotData> CrackPlotData::compute(const CrackList &cracks, int crackNumber, int code)
{
    if (crackNumber < 1 || size_t(crackNumber) > cracks.size())
        return std::nullopt;
    const CrackHeader &crack = cracks[size_t(crackNumber - 1)];
    QList<double> topX, topY, bottomX, bottomY;
    crack.crackSurface(1, topX, topY);
    crack.crackSurface(2, bottomX, bottomY);
    // Surfaces of unequal length are paired up to the end of the shorter one; the profile below
    // still draws each at its full length.
    const qsizetype count = std::min(topX.size(), bottomX.size());

    CrackPlotData data;
    if (code == 63) {
        for (qsizetype i = 0; i < topX.size(); ++i)
            data.first.emplace_back(topX[i], topY[i]);
        for (qsizetype i = 0; i < bottomX.size(); ++i)
            data.second.emplace_back(bottomX[i], bottomY[i]);
        return data;
    }

    std::vector<Vec> median(static_cast<size_t>(count));
    std::vector<Vec> opening(static_cast<size_t>(count));
    std::vector<double> distance(size_t(count), 0.0);
    for (qsizetype i = 0; i < count; ++i) {
        median[size_t(i)] = {(topX[i] + bottomX[i]) / 2, (topY[i] + bottomY[i]) / 2};
        opening[size_t(i)] = {topX[i] - bottomX[i], topY[i] - bottomY[i]};
        // The distance accumulates along the median: points (0, 0), (3, 4) and (3, 6) lie at 0, 5
        // and 7.
        if (i > 0)
            distance[size_t(i)] = distance[size_t(i - 1)] + std::hypot(median[size_t(i)].x - median[size_t(i - 1)].x,
                                                                       median[size_t(i)].y - median[size_t(i - 1)].y);
    }

    if (code >= 131) {
        QList<double> values;
        // Codes 131 to 140 reach the crack as 1 to 10, larger ones unchanged; points beyond the
        // end of the answered values are plotted as 0.
        if (code <= 140)
            crack.crackTraction(code - 130, values);
        else
            crack.crackZoneERR(code, values);
        for (qsizetype i = 0; i < count; ++i)
            data.first.emplace_back(distance[size_t(i)], i < values.size() ? values[i] : 0.0);
        return data;
    }

    for (size_t i = 1; i < size_t(count); ++i) {
        const double length = distance[i] - distance[i - 1];
        // Two segments at one place give no direction: their pair adds nothing rather than NaN.
        if (!(length > 0.0))
            continue;
        const Vec t{(median[i].x - median[i - 1].x) / length, (median[i].y - median[i - 1].y) / length};
        // The normal is the tangent turned 90 degrees counterclockwise: t = (1, 0) gives n = (0,
        // 1), so a top surface lying above the bottom one counts as a positive normal opening.
        const Vec n{-t.y, t.x};
        const auto valueOf = [&](Vec c) {
            switch (code) {
            case 59:
                return dot(c, n);
            case 60:
                return dot(c, t);
            default:
                return fraction(c, n, t, code == 64);
            }
        };
        // Both ends of a segment are projected on its own direction, so an inner point appears
        // twice at one distance and a bend in the crack shows as a step. Three points in a row
        // give four plotted ones.
        data.first.emplace_back(distance[i - 1], valueOf(opening[i - 1]));
        data.first.emplace_back(distance[i], valueOf(opening[i]));
    }
    return data;
}
