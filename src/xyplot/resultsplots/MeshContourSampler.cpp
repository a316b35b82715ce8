/*
 * Samples nodal values along a contour through the mesh, given by a constant or an expression, and
 * returns them against the length travelled. sample takes the parameter range from the bounds,
 * turns each parameter into a point and asks a MeshProbe for the value there, or averages ten
 * probes across the contour. The values come from copyValues and must belong to the same element
 * list in the same order, since the probe matches them by place. The probe carries its last
 * element from point to point, so the order of the samples helps the search.
 */
#include "xyplot/resultsplots/MeshContourSampler.h"

#include "language/LocalizedMessage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 10-point Gauss-Legendre abscissae and weights, as the band has always used them.
constexpr double GaussX[10] = {-0.1488743389, 0.1488743389, -0.4333953941, 0.4333953941, -0.6794095682,
                               0.6794095682,  -0.8650633666, 0.8650633666, -0.97390652,   0.97390652};
// Entry i belongs to abscissa i. The weights add up to 2, the length of the interval from -1 to 1,
// which is why a plain average halves the weighted sum.
constexpr double GaussW[10] = {0.2955242247, 0.2955242247, 0.2692667193, 0.2692667193, 0.2190863625,
                               0.2190863625, 0.1494513491, 0.1494513491, 0.06667134,   0.06667134};

/// Finds values of points in the mesh, starting each search from the element found last and
/// loading node coordinates only when the element changes.
class MeshProbe
{
public:
    // The tolerance is a millionth of the larger side of the bounds, so a mesh of 200 by 50 allows
    // 0.0002. It scales with the mesh and suits very small ones too.
    MeshProbe(const ElementList &elements, const std::vector<MeshContourSampler::NodeValues> &values,
              const NodeList &nodes, const Rect3 &bounds)
        : m_elements(elements), m_values(values), m_nodes(nodes),
          m_tolerance(1e-6 * std::max(std::fabs(Rect3Width(bounds)), std::fabs(Rect3Height(bounds))))
    {
    }

    /// False when no element holds the point or its value is no number there.
    bool valueAt(const Point3 &point, double &value)
    {
        const QPointF rounded = FloatRoundedPoint(point);
        Element *element = Element::findPt(Point3FromXY(rounded.x(), rounded.y()), m_hint, m_elements);
        if (!element)
            element = elementOnOutline(rounded);
        if (!element)
            return false;
        // Consecutive points often share an element, and its coordinates then stay valid in
        // m_coords.
        if (element != m_loaded) {
            element->getCoordinates(m_coords, m_nodes);
            m_loaded = element;
        }
        m_hint = element;
        // Elements are numbered by their place in the list; looked for otherwise.
        size_t place = size_t(element->index() - 1);
        if (place >= m_elements.size() || m_elements[place].get() != element) {
            const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                            [element](const auto &e) { return e.get() == element; });
            // An element that is not in the list leaves the place at the list's size, which the
            // next test turns down when the values match the list.
            place = size_t(found - m_elements.begin());
        }
        if (place >= m_values.size())
            return false;
        // Bit i of the mask stands for node i. An element of four nodes is tested against binary
        // 1111, so a single node without a value rejects the whole element.
        const MeshContourSampler::NodeValues &nodeValues = m_values[place];
        // A node the particle extrapolation left without a value would give a made-up one.
        if (nodeValues.missing & ((1u << element->numnds()) - 1))
            return false;
        bool ok = true;
        value = element->findValueAtPt(point, m_coords, &ok, nodeValues.values);
        return ok && std::isfinite(value);
    }

private:
    /// The crossing rule gives a point on the top or right boundary of the mesh to no element,
    /// so a contour running from edge to edge would lose its ends: such a point belongs to the
    /// first element whose outline passes within the tolerance.
    Element *elementOnOutline(const QPointF &point) const
    {
        // This walks the whole list, so it runs only after the normal search has failed. On an
        // edge shared by two elements the earlier one in the list wins.
        for (const std::unique_ptr<Element> &element : m_elements) {
            const std::optional<ElementOutline> outline = element->elemPath();
            if (!outline || outline->count() < 2)
                continue;
            const Rect3 &extent = element->extent();
            // The extent, grown by the tolerance, rejects distant elements cheaply before any
            // segment is measured. The minimum and maximum are taken so that the order of its
            // corners does not matter.
            const double x1 = std::min(Rect3MinX(extent), Rect3MaxX(extent)) - m_tolerance;
            const double x2 = std::max(Rect3MinX(extent), Rect3MaxX(extent)) + m_tolerance;
            const double y1 = std::min(Rect3MinY(extent), Rect3MaxY(extent)) - m_tolerance;
            const double y2 = std::max(Rect3MinY(extent), Rect3MaxY(extent)) + m_tolerance;
            if (point.x() < x1 || point.x() > x2 || point.y() < y1 || point.y() > y2)
                continue;
            for (int i = 1; i < outline->count(); ++i) {
                if (segmentDistance(point, outline->point(i - 1), outline->point(i)) <= m_tolerance)
                    return element.get();
            }
        }
        return nullptr;
    }

    static double segmentDistance(const QPointF &p, const QPointF &a, const QPointF &b)
    {
        // The point is projected on the segment and the projection is held between its ends. For p
        // = (5, 3), a = (0, 0) and b = (4, 0), t is 1.25 and becomes 1, so the distance is
        // measured to b. A segment of zero length is measured to a.
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + t * ab);
        return std::hypot(d.x(), d.y());
    }

    // The lists are held by reference and must outlive the probe.
    const ElementList &m_elements;
    const std::vector<MeshContourSampler::NodeValues> &m_values;
    const NodeList &m_nodes;
    double m_tolerance;
    Element *m_hint = nullptr;
    const Element *m_loaded = nullptr;
    // Belongs to m_loaded; the two change together.
    Point3 m_coords[Element::MaxNodes];
};

double distanceToOrigin(double x, double y) { return std::hypot(x, y); }

} // namespace

std::vector<MeshContourSampler::NodeValues> MeshContourSampler::copyValues(const ElementList &elements)
{
    // Record k describes element k, the pairing that the probe relies on.
    std::vector<NodeValues> copies(elements.size());
    for (size_t k = 0; k < elements.size(); ++k) {
        const Element &element = *elements[k];
        NodeValues &copy = copies[k];
        const int n = element.numnds();
        std::copy_n(element.plotValues(), n, copy.values);
        for (int i = 0; i < n; ++i) {
            if (!element.hasPlotValue(i))
                copy.missing |= 1u << i;
        }
    }
    return copies;
}

QString MeshContourSampler::missedMessage()
{
    return LocalizedMessage("The selected plot contour did not pass through the mesh.");
}

// Answers the lowest and highest parameter at which a contour of this kind can meet the bounds: y,
// x, the distance from the origin or the angle in radians.
std::pair<double, double> MeshContourSampler::parameterRange(int kind, const Rect3 &bounds)
{
    const double x1 = std::min(Rect3MinX(bounds), Rect3MaxX(bounds));
    const double x2 = std::max(Rect3MinX(bounds), Rect3MaxX(bounds));
    const double y1 = std::min(Rect3MinY(bounds), Rect3MaxY(bounds));
    const double y2 = std::max(Rect3MinY(bounds), Rect3MaxY(bounds));
    switch (kind) {
    case MeshPlotRequest::XOfY:
        return {y1, y2};
    case MeshPlotRequest::YOfX:
        return {x1, x2};
    case MeshPlotRequest::AngleOfDistance: {
        const double far = std::max({distanceToOrigin(x1, y1), distanceToOrigin(x1, y2), distanceToOrigin(x2, y1),
                                     distanceToOrigin(x2, y2)});
        // The nearest point takes 0 in each direction where the rectangle spans the axis. For x
        // from 3 to 6 and y from -1 to 4 it is (3, 0) at distance 3, while the farthest corner (6,
        // 4) is at about 7.21.
        const double nx = x1 > 0 ? x1 : (x2 < 0 ? x2 : 0.0);
        const double ny = y1 > 0 ? y1 : (y2 < 0 ? y2 : 0.0);
        return {distanceToOrigin(nx, ny), far};
    }
    default: {
        const bool inX = x1 < 0 && 0 < x2;
        // With the origin strictly inside, every direction meets the rectangle and the corners say
        // nothing about the range.
        if (inX && y1 < 0 && 0 < y2)
            return {0.0, 2 * std::numbers::pi};
        // Corner angles measured in a window that holds the whole rectangle without a jump.
        double low = 0.0;
        // The window starts in a direction the rectangle does not cross. For x from -2 to -1 and y
        // from -1 to 1, atan2 gives the corner (-1, -1) as -3/4 pi; counted from pi/2 it becomes
        // 5/4 pi, so the range runs from 3/4 pi to 5/4 pi instead of almost all the way round.
        if (x1 >= 0)
            low = -std::numbers::pi / 2;
        else if (x2 <= 0)
            low = std::numbers::pi / 2;
        else if (y1 >= 0)
            low = 0.0;
        else
            low = -std::numbers::pi;
        double start = INFINITY;
        double end = -INFINITY;
        const double corners[4][2] = {{x1, y1}, {x1, y2}, {x2, y1}, {x2, y2}};
        for (const auto &corner : corners) {
            // A corner on the origin has no direction, and the 0 that atan2 answers could widen
            // the range.
            if (corner[0] == 0 && corner[1] == 0)
                continue;
            double angle = std::atan2(corner[1], corner[0]);
            while (angle < low)
                angle += 2 * std::numbers::pi;
            while (angle > low + 2 * std::numbers::pi)
                angle -= 2 * std::numbers::pi;
            // Below the axis with a corner on its negative side: that corner ends the lower
            // half at -pi, where atan2 of a y of +0 answers +pi.
            if (low == -std::numbers::pi && angle == std::numbers::pi)
                angle = -std::numbers::pi;
            start = std::min(start, angle);
            end = std::max(end, angle);
        }
        // Still infinite only when all four corners lie on the origin.
        if (!std::isfinite(start))
            return {0.0, 0.0};
        return {start, end};
    }
    }
}

// Answers (length, value) pairs for the samples that have a value, or nothing when stopped or when
// fewer than two were found. With an expression, the request's variables are overwritten along the
// way.
std::vector<QPointF> MeshContourSampler::sample(MeshPlotRequest &request, const Rect3 &bounds,
                                                const ElementList &elements, const std::vector<NodeValues> &values,
                                                const NodeList &nodes, bool axisymmetric,
                                                const std::function<void()> &progress,
                                                const std::function<bool()> &stopped)
{
    const auto [start, end] = parameterRange(request.kind, bounds);
    // Samples points have one interval fewer between them, so the first and last land on the ends
    // of the range.
    const double step = (end - start) / (Samples - 1);

    const auto contourPoint = [&request](double p, Point3 &point) {
        double v = request.constant;
        if (request.expression) {
            // "%.8g" through the table, so that the parameters of micro-scale meshes are not
            // written as 0.
            if (request.kind == MeshPlotRequest::XOfY) {
                // Both names receive the same parameter, so the expression may use either.
                request.variables.setNumber(u"#y", p);
                request.variables.setNumber(u"#Z", p);
            } else if (request.kind == MeshPlotRequest::YOfX) {
                request.variables.setNumber(u"#x", p);
                request.variables.setNumber(u"#R", p);
            } else if (request.kind == MeshPlotRequest::DistanceOfAngle) {
                request.variables.setNumber(u"#T", p);
            } else {
                request.variables.setNumber(u"#D", p);
            }
            // Anything but a null answer from the evaluation counts as a failure, and the sample
            // is then left out.
            if (!request.expression->evaluateWith(request.variables).isNull()
                || !request.expression->numericValue(&v))
                return false;
        }
        switch (request.kind) {
        case MeshPlotRequest::XOfY:
            point = Point3FromXY(v, p);
            break;
        case MeshPlotRequest::YOfX:
            point = Point3FromXY(p, v);
            break;
        case MeshPlotRequest::DistanceOfAngle:
            // Here the parameter is the angle and v the distance; in the default case the roles
            // are exchanged.
            point = Point3FromXY(v * std::cos(p), v * std::sin(p));
            break;
        default:
            point = Point3FromXY(p * std::cos(v), p * std::sin(v));
            break;
        }
        return std::isfinite(point.x) && std::isfinite(point.y);
    };

    MeshProbe probe(elements, values, nodes, bounds);
    std::vector<QPointF> points;
    points.reserve(Samples);
    Point3 previous;
    // The point one step before the range only gives the first sample a direction for its normal.
    // It adds no length, since s starts growing at the second sample.
    bool havePrevious = contourPoint(start - step, previous);
    double s = 0.0;
    for (int l = 0; l < Samples; ++l) {
        if (stopped && stopped())
            return {};
        if (progress)
            progress();
        Point3 point;
        if (!contourPoint(start + l * step, point)) {
            // After a gap the next point has no predecessor: it adds no length and is probed
            // singly, because no normal can be formed.
            havePrevious = false;
            continue;
        }
        const double length = havePrevious ? Distance2D(previous, point) : 0.0;
        if (l > 0)
            s += length;

        bool inMesh = false;
        double value = 0.0;
        if (request.lines == 1 || !(length > 0.0)) {
            inMesh = probe.valueAt(point, value);
        } else {
            // The unit normal is the step turned 90 degrees clockwise: a step along +x gives (0,
            // -1). The side does not matter, as the abscissae are symmetric.
            const Point3 n = Point3FromXY((point.y - previous.y) / length, (previous.x - point.x) / length);
            double sum = 0.0;
            double weightR = 0.0;
            for (int i = 0; i < 10; ++i) {
                // The abscissae are stretched to the half width: with 2, the outermost probes lie
                // about 1.95 from the contour on either side.
                const Point3 q = Point3FromXY(point.x + request.halfWidth * GaussX[i] * n.x,
                                              point.y + request.halfWidth * GaussX[i] * n.y);
                double v = 0.0;
                if (!probe.valueAt(q, v))
                    continue;
                inMesh = true;
                // In an axisymmetric mesh x is the radius, and a ring's share of the average grows
                // with it.
                const double w = axisymmetric ? GaussW[i] * q.x : GaussW[i];
                sum += w * v;
                weightR += w;
            }
            // The radial weights vary from sample to sample, so their own sum divides the result.
            // In the plane case a value of 5 at all ten probes sums to 10 and averages to 5.
            if (axisymmetric)
                value = weightR > 0.0 ? sum / weightR : sum;
            else
                value = sum / 2.0;
        }
        // A sample without a value is dropped, but its step is already in s, so later points keep
        // their true distance along the contour.
        if (inMesh && std::isfinite(value))
            points.emplace_back(s, value);
        previous = point;
        havePrevious = true;
    }
    // A single point makes no curve and is treated like a contour that missed the mesh.
    if (points.size() < 2)
        points.clear();
    return points;
}
