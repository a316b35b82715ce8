/*
 * Turns the stress on an element face into two arrows, one per half of the face, and paints them.
 * makePath reads the stored stresses to pick each arrow's direction, so they must be set before it
 * runs; stroke only paints the paths it left behind. The size of an arrow does not follow the
 * stress.
 */
#include "mesh/ElementStressBC.h"

#include "inputmodel/geometry/Tolerance.h"
#include "mesh/PlotDrawingContext2D.h"

#include <QPainter>

#include <cmath>
#include <numbers>

ElementStressBC::ElementStressBC(int element, int face, int direction)
    : m_elemNum(element - 1)
    , m_faceNum(face - 1)
    , m_dir(direction)
{
}

void ElementStressBC::setMidStress(double mid, double end)
{
    m_midStress = mid;
    m_endStress = end;
}

void ElementStressBC::makePath(const ElementList &elements, const NodeList &nodes, const QRectF &bounds)
{
    if (m_elemNum < 0 || size_t(m_elemNum) >= elements.size())
        return;
    const Element &element = *elements[size_t(m_elemNum)];
    if (m_faceNum < 0 || m_faceNum >= element.numFaces())
        return;
    constexpr double pi = std::numbers::pi;
    for (int half = 1; half <= 2; ++half) {
        float a = 0.8f;
        const QPainterPath arrow = makeArrow(bounds, a);
        Point3 start, e;
        element.faceStart(start, e, m_faceNum, half, nodes);
        const double length = std::hypot(e.x, e.y);
        // Written as a negation so that a NaN length is skipped as well.
        if (!(length > 0.0))
            continue;
        // atan only covers directions with positive x, so leftward edges are turned by half a
        // circle: e = (-1, 1) gives -45 - 180 = -225 degrees, the same as 135. Near-vertical edges
        // avoid the division.
        double phi;
        if (NearlyEqual(e.x, 0.0))
            phi = e.y < 0.0 ? -pi / 2.0 : pi / 2.0;
        else
            phi = std::atan(e.y / e.x) - (e.x <= 0.0 ? pi : 0.0);
        // Mean of the stresses at the two ends of this half, of which only the sign is used: 10,
        // 20 and 40 give 15 and 30.
        const double sigma = half == 1 ? (value() + m_midStress) / 2.0 : (m_midStress + m_endStress) / 2.0;

        double rotation, k;
        if (m_dir == Normal) {
            // Pulling away from the face, or pushing on it with the tip just off the face.
            rotation = sigma > 0.0 ? phi - pi / 2.0 : phi + pi / 2.0;
            k = sigma > 0.0 ? 0.1 : 1.1;
        } else {
            rotation = sigma > 0.0 ? phi : phi + pi;
            k = sigma > 0.0 ? -0.5 : 0.5;
        }
        // The outward normal of a counter-clockwise edge, and the edge direction.
        const double nx = e.y / length, ny = -e.x / length;
        const double tx = e.x / length, ty = e.y / length;
        double x = start.x + e.x / 2.0, y = start.y + e.y / 2.0;
        if (m_dir == Normal) {
            x += k * a * nx;
            y += k * a * ny;
        } else {
            x += k * a * tx + 0.5 * a * nx;
            y += k * a * ty + 0.5 * a * ny;
        }
        const QPainterPath placed = turnedAndMoved(arrow, rotation * 180.0 / pi, x, y);
        if (half == 1)
            setBCPath(placed);
        else
            setAltBCPath(placed);
    }
}

void ElementStressBC::stroke(PlotDrawingContext2D &context, const MaterialPointList *, double, const MeshPlotDocument *)
{
    // With only one half built, neither arrow is drawn.
    if (!BCPath() || !altBCPath())
        return;
    QPainter *painter = context.painter();
    painter->setPen(QPen(Element::color(), double(Element::lineWidth() * context.pixel())));
    painter->setBrush(Element::color());
    painter->drawPath(*BCPath());
    painter->drawPath(*altBCPath());
    painter->setBrush(Qt::NoBrush);
}
