/*
 * Decides whether a point lies in the regions an input element describes. of() and as() read
 * elements into trees of shapes, each with its extent and the shapes nested in it as cuts.
 * contains() takes the union of the top shapes; for each, inside() tests the shape itself and then
 * its cuts. Extents may be infinite, which is how a rectangle without z limits accepts any z.
 */
#include "standins/common/RegionShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standin {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double sq(double v)
{
    return v * v;
}

/// Inside the ellipse (or ellipsoid) inscribed in the extent, over the given axes.
bool inEllipse(const double p[3], const double min[3], const double max[3], std::initializer_list<int> axes)
{
    double sum = 0.0;
    for (int a : axes) {
        const double half = 0.5 * (max[a] - min[a]);
        // A flat extent holds no points, and returning here also avoids a division by zero below.
        if (half <= 0.0)
            return false;
        // Distances are scaled so that the edge lies at a sum of 1. With an extent of 0 to 10 on
        // two axes, (8, 8) gives 0.36 + 0.36 = 0.72 and is inside, while (9, 9) gives 1.28 and is
        // not.
        sum += sq((p[a] - 0.5 * (max[a] + min[a])) / half);
    }
    return sum <= 1.0;
}

bool inBox(const double p[3], const double min[3], const double max[3])
{
    for (int a = 0; a < 3; ++a) {
        if (p[a] < min[a] || p[a] > max[a])
            return false;
    }
    return true;
}

} // namespace

RegionShapes::Kind RegionShapes::kindOf(const InputElement &e)
{
    const QString &n = e.name();
    if (n == QLatin1String("Rect")) return Kind::Rect;
    if (n == QLatin1String("Oval")) return Kind::Oval;
    if (n == QLatin1String("Polygon")) return Kind::Polygon;
    if (n == QLatin1String("Box")) return Kind::Box;
    if (n == QLatin1String("Sphere")) return Kind::Sphere;
    if (n == QLatin1String("Cylinder")) return Kind::Cylinder;
    if (n == QLatin1String("Line")) return Kind::Line;
    return Kind::Other;
}

RegionShapes::Shape RegionShapes::read(const InputElement &e, Kind kind, double lineTolerance)
{
    Shape s;
    s.kind = kind;
    switch (kind) {
    case Kind::Line: {
        s.line[0] = e.number(u"x1");
        s.line[1] = e.number(u"y1");
        s.line[2] = e.number(u"x2");
        s.line[3] = e.number(u"y2");
        const double given = e.number(u"tolerance", -1.0);
        // A missing, zero or negative tolerance falls back to the caller's.
        s.tolerance = given > 0.0 ? given : lineTolerance;
        // The extent is widened by the tolerance because insideItself() first rejects what lies
        // outside it; otherwise points just beside a horizontal line would be lost.
        s.min[0] = std::min(s.line[0], s.line[2]) - s.tolerance;
        s.max[0] = std::max(s.line[0], s.line[2]) + s.tolerance;
        s.min[1] = std::min(s.line[1], s.line[3]) - s.tolerance;
        s.max[1] = std::max(s.line[1], s.line[3]) + s.tolerance;
        s.min[2] = -kInfinity;
        s.max[2] = kInfinity;
        break;
    }
    case Kind::Polygon:
        // Reversed limits let the first point set both ends. A polygon without points keeps them,
        // so it holds nothing.
        s.min[0] = s.min[1] = kInfinity;
        s.max[0] = s.max[1] = -kInfinity;
        s.min[2] = -kInfinity;
        s.max[2] = kInfinity;
        for (const InputElement *pt : e.childrenNamed(u"pt")) {
            const double x = pt->number(u"x"), y = pt->number(u"y");
            s.polygon.emplace_back(x, y);
            s.min[0] = std::min(s.min[0], x);
            s.max[0] = std::max(s.max[0], x);
            s.min[1] = std::min(s.min[1], y);
            s.max[1] = std::max(s.max[1], y);
        }
        break;
    default: {
        // Rectangles and ovals (and boxes without z) leave z open.
        const bool hasZ = e.hasAttribute(u"zmin");
        s.min[0] = e.number(u"xmin");
        s.max[0] = e.number(u"xmax");
        s.min[1] = e.number(u"ymin");
        s.max[1] = e.number(u"ymax");
        // The presence of zmin decides for both limits: without it a zmax is ignored.
        s.min[2] = hasZ ? e.number(u"zmin") : -kInfinity;
        s.max[2] = hasZ ? e.number(u"zmax") : kInfinity;
        // The input counts axes from 1, the code from 0. A missing axis gives 2, which is z, and
        // values out of range are clamped, so 7 gives 2 as well.
        s.axis = std::clamp(int(e.number(u"axis", 3)), 1, 3) - 1;
    }
    }
    for (const InputElement &child : e.children()) {
        // Nested shapes are cut out of this one; other children, such as a polygon's points, are
        // skipped.
        const Kind k = kindOf(child);
        if (k != Kind::Other)
            s.cuts.push_back(read(child, k, lineTolerance));
    }
    return s;
}

RegionShapes RegionShapes::of(const InputElement &holder, double lineTolerance)
{
    RegionShapes shapes;
    for (const InputElement &child : holder.children()) {
        const Kind k = kindOf(child);
        if (k != Kind::Other)
            shapes.m_shapes.push_back(read(child, k, lineTolerance));
    }
    return shapes;
}

// The caller chooses the kind, so the element's own name plays no part.
RegionShapes RegionShapes::as(const InputElement &element, Kind kind, double lineTolerance)
{
    RegionShapes shapes;
    shapes.m_shapes.push_back(read(element, kind, lineTolerance));
    return shapes;
}

bool RegionShapes::insideItself(const Shape &s, const double p[3])
{
    if (!inBox(p, s.min, s.max))
        return false;
    switch (s.kind) {
    case Kind::Rect:
    case Kind::Box: return true;
    case Kind::Oval: return inEllipse(p, s.min, s.max, {0, 1});
    case Kind::Sphere: return inEllipse(p, s.min, s.max, {0, 1, 2});
    // The extent test above has already limited the point along the axis, which leaves the ellipse
    // across it.
    case Kind::Cylinder:
        return s.axis == 0 ? inEllipse(p, s.min, s.max, {1, 2})
                           : s.axis == 1 ? inEllipse(p, s.min, s.max, {0, 2}) : inEllipse(p, s.min, s.max, {0, 1});
    case Kind::Polygon: {
        bool in = false;
        const auto &pts = s.polygon;
        // Counts the edges that a ray towards +x crosses; an odd count means inside. j trails i
        // and starts at the last point, which closes the outline.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            // Testing both ends with > keeps the parity right where the ray meets a vertex and
            // skips horizontal edges, so the divisor is never zero.
            if ((pts[i].second > p[1]) != (pts[j].second > p[1])
                && p[0] < (pts[j].first - pts[i].first) * (p[1] - pts[i].second) / (pts[j].second - pts[i].second)
                              + pts[i].first)
                in = !in;
        }
        return in;
    }
    case Kind::Line: {
        const double dx = s.line[2] - s.line[0], dy = s.line[3] - s.line[1];
        const double length2 = dx * dx + dy * dy;
        // t marks the nearest place on the segment. For a line from (0, 0) to (10, 0), the point
        // (12, 1) gives 1.2, clamped to 1, and a squared distance of 4 + 1 = 5, which is outside a
        // tolerance of 2. A line of zero length acts as a disc around its point.
        const double t =
            length2 > 0.0 ? std::clamp(((p[0] - s.line[0]) * dx + (p[1] - s.line[1]) * dy) / length2, 0.0, 1.0) : 0.0;
        return sq(p[0] - s.line[0] - t * dx) + sq(p[1] - s.line[1] - t * dy) <= s.tolerance * s.tolerance;
    }
    case Kind::Other: break;
    }
    return false;
}

// The recursion gives cuts their own cuts: a shape nested in a cut restores the points it holds.
bool RegionShapes::inside(const Shape &s, const double p[3])
{
    if (!insideItself(s, p))
        return false;
    for (const Shape &cut : s.cuts) {
        if (inside(cut, p))
            return false;
    }
    return true;
}

bool RegionShapes::contains(const double p[3]) const
{
    for (const Shape &s : m_shapes) {
        if (inside(s, p))
            return true;
    }
    return false;
}

// Without shapes, min and max are left untouched and the result is false. Cuts do not shrink the
// extent, and limits can be infinite, so a caller must bound them before stepping through them.
bool RegionShapes::bounds(double min[3], double max[3]) const
{
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        for (int a = 0; a < 3; ++a) {
            min[a] = i == 0 ? m_shapes[i].min[a] : std::min(min[a], m_shapes[i].min[a]);
            max[a] = i == 0 ? m_shapes[i].max[a] : std::max(max[a], m_shapes[i].max[a]);
        }
    }
    return !m_shapes.empty();
}

} // namespace standin
