#include "mesh/NodalLoadBC.h"

#include <cmath>

NodalLoadBC::NodalLoadBC(int node, int direction)
    : m_nodeNum(node - 1)
    , m_dir(direction)
{
}

void NodalLoadBC::makePath(const NodeList &nodes, const QRectF &bounds)
{
    if (m_nodeNum < 0 || size_t(m_nodeNum) >= nodes.size())
        return;
    float a = 1.0f;
    const QPainterPath arrow = makeArrow(bounds, a);
    const Point3 p = nodes[size_t(m_nodeNum)].pt();
    const double theta = ftime();
    const bool negative = value() < 0.0;

    double turn = 0.0;
    if (m_dir == 2)
        turn = negative ? -90.0 : 90.0;
    else if (m_dir == 1 && negative)
        turn = 180.0;

    // An arrow starting at the node must not point into the mesh: then it ends at the node. The
    // side is judged on the load axis for small skews, reversed for skews near a half turn, and
    // on the other axis in between.
    const QPointF c = bounds.center();
    auto plain = [negative](double coordinate, double centre) {
        return negative ? coordinate > centre : coordinate < centre;
    };
    auto reversed = [negative](double coordinate, double centre) {
        return negative ? coordinate < centre : coordinate > centre;
    };
    const double along = m_dir == 2 ? p.y : p.x;
    const double alongCentre = m_dir == 2 ? c.y() : c.x();
    const double skew = std::abs(theta);
    bool shift;
    if (skew <= 45.0)
        shift = plain(along, alongCentre);
    else if (skew >= 135.0)
        shift = reversed(along, alongCentre);
    else if (m_dir == 2)
        shift = theta > 0.0 ? plain(p.x, c.x()) : reversed(p.x, c.x());
    else
        shift = theta > 0.0 ? reversed(p.y, c.y()) : plain(p.y, c.y());

    // Turned on its axis, shifted back along itself when needed, then skewed and moved to the
    // node.
    const QPainterPath onAxis = turnedAndMoved(arrow.translated(shift ? -a : 0.0, 0.0), turn, 0.0, 0.0);
    setBCPath(turnedAndMoved(onAxis, -theta, float(p.x), float(p.y)));
}

void NodalLoadBC::fillPath(PlotDrawingContext2D &context, const QPainterPath &placed)
{
    fillGlyph(context, placed, color());
}
