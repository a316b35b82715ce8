/*
 * Finds the points a zone covers and returns their positions in the list, in ascending order. A
 * point zone is settled by a nearest-point search; the other supported zones become a RegionShapes
 * object that each point is tested against.
 */
#include "standins/common/ZoneSelection.h"

#include "standins/common/RegionShapes.h"

#include <limits>

namespace standin {

bool ZoneSelection::isZone(const InputElement &e)
{
    const QString &n = e.name();
    return n == QLatin1String("BCLine") || n == QLatin1String("BCPt") || n == QLatin1String("BCBox")
        || n == QLatin1String("LdRect") || n == QLatin1String("BCShape") || n == QLatin1String("BCArc");
}

QList<qsizetype> ZoneSelection::select(const InputElement &zone, const std::vector<NodeRow> &points, double tolerance)
{
    QList<qsizetype> chosen;
    const QString &n = zone.name();
    // This comes before the name is looked at, so even a BCPt with a keypt attribute selects
    // nothing.
    if (zone.hasAttribute(u"path") || zone.hasAttribute(u"keypt") || n == QLatin1String("BCArc"))
        return chosen;

    if (n == QLatin1String("BCPt")) {
        const double x = zone.number(u"x"), y = zone.number(u"y"), z = zone.number(u"z");
        // Squared distances are enough for comparing. The strict test below keeps the earlier of
        // two equally near points, and an empty list selects nothing.
        double best = std::numeric_limits<double>::max();
        for (size_t i = 0; i < points.size(); ++i) {
            const NodeRow &p = points[i];
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z);
            if (d < best) {
                best = d;
                chosen = {qsizetype(i)};
            }
        }
        return chosen;
    }

    // The other zones test each point against a shape: the zone element itself read as a
    // line or a box, or the shapes it holds.
    const RegionShapes shapes = n == QLatin1String("BCShape") ? RegionShapes::of(zone, tolerance)
                              : n == QLatin1String("BCLine")  ? RegionShapes::as(zone, RegionShapes::Kind::Line, tolerance)
                              : RegionShapes::as(zone, RegionShapes::Kind::Box);
    // The tolerance affects only BCShape and BCLine. A name that isZone() refuses would be read as
    // a box here, so callers need to check it first.
    for (size_t i = 0; i < points.size(); ++i) {
        const double p[3] = {points[i].x, points[i].y, points[i].z};
        if (shapes.contains(p))
            chosen.append(qsizetype(i));
    }
    return chosen;
}

} // namespace standin
