#include "mesh/NodalVelDispBC.h"

#include "mesh/NodalLoadBC.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

QColor g_tempColor = Qt::red;
QColor g_concColor = Qt::blue;

/// The fraction of the way across a mesh side; the middle for a mesh without extent there,
/// which then never counts as the nearest side.
double fraction(double value, double origin, double size)
{
    return size != 0.0 ? (value - origin) / size : 0.5;
}

} // namespace

NodalVelDispBC::NodalVelDispBC(int node, int direction)
    : m_nodeNum(node - 1)
    , m_dir(direction == 0 ? Skewed : direction)
{
}

void NodalVelDispBC::setDispFxn(const QString &function)
{
    if (function.isNull()) {
        m_dispFxn.reset();
        return;
    }
    m_dispFxn.emplace(function);
    // A function that does not parse shows up when it is evaluated, as any plot expression does.
    (void)m_dispFxn->tokenizeExpr();
}

void NodalVelDispBC::makePath(const NodeList &nodes, const QRectF &bounds)
{
    if (style() == 7 || m_nodeNum < 0 || size_t(m_nodeNum) >= nodes.size())
        return;
    const float s = float(double(bcSize()) * largerSide(bounds) * 6.0 / 7.0);
    // Drawn pointing down from the node at the origin.
    QPainterPath glyph;
    if (m_dir == Concentration) {
        glyph.addEllipse(QRectF(-s / 4.0, -s / 2.0, s / 2.0, s / 2.0));
    } else if (m_dir == Temperature) {
        glyph.moveTo(0.0, 0.0);
        glyph.lineTo(-0.3 * s, -0.3 * s);
        glyph.lineTo(0.0, -0.6 * s);
        glyph.lineTo(0.3 * s, -0.3 * s);
        glyph.lineTo(0.0, 0.0);
    } else {
        glyph.moveTo(0.0, 0.0);
        glyph.lineTo(-s / 4.0, -s);
        glyph.lineTo(s / 4.0, -s);
        glyph.lineTo(0.0, 0.0);
        glyph.addEllipse(QRectF(-s / 4.0, -s - s / 6.0, s / 6.0, s / 6.0));
        glyph.addEllipse(QRectF(s / 4.0 - s / 6.0, -s - s / 6.0, s / 6.0, s / 6.0));
    }

    m_nodePos = nodes[size_t(m_nodeNum)].pt();
    const double alpha = style() == 6 ? -ftime() : (m_dir == Skewed ? -m_angle : 0.0);
    const double turn = outwardTurn(m_nodePos, bounds, alpha);
    setBCPath(turnedAndMoved(glyph, turn + alpha, float(m_nodePos.x), float(m_nodePos.y)));
}

double NodalVelDispBC::outwardTurn(const Point3 &p, const QRectF &bounds, double alpha) const
{
    const QPointF c = bounds.center();
    const bool left = p.x < c.x(), right = p.x > c.x();
    const bool above = p.y > c.y(), below = p.y < c.y();
    const double skew = std::abs(alpha);

    if (m_dir == Temperature || m_dir == Concentration) {
        // Out of the nearest side of the mesh.
        const double u = fraction(p.x, bounds.x(), bounds.width());
        const double v = fraction(p.y, bounds.y(), bounds.height());
        const double least = std::min({u, 1.0 - u, v, 1.0 - v});
        if (u == least)
            return -90.0;
        if (1.0 - u == least)
            return 90.0;
        if (1.0 - v == least)
            return 180.0;
        return 0.0;
    }
    if (m_dir == 1 || m_dir == Skewed) {
        if (m_side != 0)
            return m_side < 0 ? -90.0 : 90.0;
        if (skew <= 45.0)
            return left ? -90.0 : 90.0;
        if (skew >= 135.0)
            return left ? 90.0 : -90.0;
        if (alpha > 0.0)
            return above ? 90.0 : -90.0;
        return above ? -90.0 : 90.0;
    }
    if (m_dir == 2) {
        if (m_side != 0)
            return m_side < 0 ? 0.0 : 180.0;
        bool up;
        if (skew <= 45.0)
            up = above;
        else if (skew >= 135.0)
            up = below;
        else
            up = alpha > 0.0 ? left : right;
        return up ? 180.0 : 0.0;
    }
    return 0.0;
}

bool NodalVelDispBC::rotates(const BoundaryCondition &other) const
{
    if (style() != 7)
        return false;
    if (typeid(other) == typeid(NodalVelDispBC))
        return static_cast<const NodalVelDispBC &>(other).nodeNum() == m_nodeNum;
    if (typeid(other) == typeid(NodalLoadBC))
        return static_cast<const NodalLoadBC &>(other).nodeNum() == m_nodeNum;
    return false;
}

float NodalVelDispBC::bcLineWidth() const
{
    return 1.5f;
}

QColor NodalVelDispBC::color() const
{
    if (m_dir == Temperature)
        return g_tempColor;
    if (m_dir == Concentration)
        return g_concColor;
    return BoundaryCondition::color();
}

QColor NodalVelDispBC::tempColor()
{
    return g_tempColor;
}

void NodalVelDispBC::setTempColor(const QColor &color)
{
    g_tempColor = color;
}

QColor NodalVelDispBC::concColor()
{
    return g_concColor;
}

void NodalVelDispBC::setConcColor(const QColor &color)
{
    g_concColor = color;
}
