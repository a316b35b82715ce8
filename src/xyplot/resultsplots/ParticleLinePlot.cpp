/*
 * Collects the particles lying near a straight line and returns their values against the distance
 * along it. Each particle's position is projected onto the line, its distance from the line is
 * compared with a tolerance, and the accepted pairs are sorted at the end, since particles come in
 * storage order. The direction must be a unit vector, because the projection is used directly as a
 * distance. The curve name describes the same line and band in text.
 */
#include "xyplot/resultsplots/ParticleLinePlot.h"

#include <algorithm>
#include <cmath>

int ParticleLinePlot::CompareByDistance(const QPointF &a, const QPointF &b)
{
    if (a.x() < b.x())
        return -1;
    return a.x() > b.x() ? 1 : 0;
}

std::vector<QPointF> ParticleLinePlot::compute(const MaterialPointList &points, ParticlePlotValue &value,
                                               const Point3 &p0, const Point3 &e, double halfWidth, bool initial,
                                               const std::function<void()> &progress,
                                               const std::function<bool()> &stopped)
{
    const qsizetype step = std::max<qsizetype>(1, points.size() / 100);
    qsizetype sinceProgress = 0;
    std::vector<QPointF> pairs;
    for (const MaterialPoint &point : points) {
        if (++sinceProgress == step) {
            sinceProgress = 0;
            if (progress)
                progress();
            if (stopped && stopped())
                return {};
        }
        if (!value.counts(point))
            continue;
        const Point3 &q = initial ? point.origpos() : point.pt();
        // The signed distance from p0, negative behind it. With p0 at the origin and e =
        // (0.6,0.8), the particle (5,0) gives sigma 3, foot (1.8,2.4) and delta 4.
        const double sigma = (q.x - p0.x) * e.x + (q.y - p0.y) * e.y + (q.z - p0.z) * e.z;
        const Point3 foot = Point3FromXYZ(p0.x + sigma * e.x, p0.y + sigma * e.y, p0.z + sigma * e.z);
        const double delta = Distance3D(q, foot);
        const double radius = point.particleRadius(value.document()).x;
        // With a zero half-width a particle is still taken when its own x radius reaches the line.
        // A NaN radius leaves the half-width alone to decide.
        const double tolerance = std::isnan(radius) ? halfWidth : std::max(halfWidth, radius);
        if (delta <= tolerance)
            pairs.emplace_back(sigma, value(point));
    }
    // std::sort is not stable, so points at equal distance may come out in any order.
    std::sort(pairs.begin(), pairs.end(),
              [](const QPointF &a, const QPointF &b) { return CompareByDistance(a, b) < 0; });
    return pairs;
}

QString ParticleLinePlot::curveName(const QString &label, const Point3 &p0, const Point3 &e, double halfWidth,
                                    bool initial, bool is3D)
{
    // The name p0 marks initial positions and p current ones.
    const QString point = initial ? QStringLiteral("p0") : QStringLiteral("p");
    QString name;
    if (is3D)
        name = QString::asprintf(" (%s=(%g,%g,%g)+d(%g,%g,%g)", qPrintable(point), p0.x, p0.y, p0.z, e.x, e.y, e.z);
    else
        name = QString::asprintf(" (%s=(%g,%g)+d(%g,%g)", qPrintable(point), p0.x, p0.y, e.x, e.y);
    // The bracket opened by the format is closed below, after the optional band: "sxx
    // (p=(0,1)+d(1,0)+/-0.5)".
    name.prepend(label);
    if (halfWidth > 0)
        name += QString::asprintf("+/-%g)", halfWidth);
    else
        name += QLatin1Char(')');
    return name;
}
