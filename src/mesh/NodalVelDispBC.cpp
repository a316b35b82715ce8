/*
 * Draws the mark of a fixed nodal value, as a 2D path and as a GL solid. For 2D, makePath must run
 * first: it shapes a glyph at the origin, asks outwardTurn which way leads out of the mesh, and
 * stores the node position. movePath then evaluates the function at that stored position to shift
 * the finished path, and fillPath tints the glyph of a rigid surface. glStroke needs no path and
 * reads the node from the list it is given. The two mark colours are shared by all objects.
 */
#include "mesh/NodalVelDispBC.h"

#include "mesh/MeshPlotDocument.h"
#include "mesh/NodalLoadBC.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/PlotDrawingContextGL.h"

#include <QtDebug>

#include <GL/gl.h>
#include <GL/glut.h>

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

// A node number of 0 becomes -1, which makePath and glStroke reject, so no mark is made for it.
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
    // The roller is a triangle of height s on wheels of s/6, together 7s/6, so the factor 6/7
    // makes its full height bcSize() times the larger side. With a size of 0.07 and a side of 100,
    // s is 6 and the wheels add 1, giving 7.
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
    // The skew is negated here once; outwardTurn receives this signed value, and the same value is
    // added to its result, so the two must stay in step.
    const double alpha = style() == 6 ? -ftime() : (m_dir == Skewed ? -m_angle : 0.0);
    const double turn = outwardTurn(m_nodePos, bounds, alpha);
    setBCPath(turnedAndMoved(glyph, turn + alpha, float(m_nodePos.x), float(m_nodePos.y)));
}

// The result leaves out alpha, which makePath adds afterwards. A final angle of 0 leaves the glyph
// below the node, -90 puts it to the left, 90 to the right and 180 above.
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
        // `least` is one of the four distances, so an exact comparison finds its side. At a corner
        // the left or right side wins over top and bottom. In a box from 0 to 100, the node (10,
        // 50) has u = 0.1 and v = 0.5 and gets -90.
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
        // The choice allows for the skew still to be added. A left node with alpha 180 gets 90,
        // and 90 + 180 = 270 is again the left. Between 45 and 135 degrees the glyph lies nearer
        // the vertical, so the node's height decides: above the centre with alpha 90, 90 + 90 =
        // 180 points up.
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
        // `up` means a turn of 180 before the skew is added. With alpha 90 a node on the left gets
        // 180 + 90 = 270, which points left; with alpha 180 a node below gets 360, which points
        // down.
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
    // typeid matches the exact class only, so objects of derived classes are not rotated, and the
    // static_cast that follows is valid.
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

// Callers must check that m_dispFxn is set, because it is dereferenced without a test.
// `displacement` is written only on success. Without a document both scales are 1.
bool NodalVelDispBC::functionDisplacement(double time, const Point3 &at, const MeshPlotDocument *doc,
                                          double &displacement)
{
    const double lengthScale = doc ? doc->lengthScale() : 1.0;
    const double timeScale = doc ? doc->altTimeScale() : 1.0;
    // The function is written in the units of the solver input.
    VariableTable variables;
    // Display values are divided by their scale on the way in and the result is multiplied on the
    // way out. With a length scale of 1000, x = 250 is seen as 0.25 and a result of 0.002 becomes
    // 2.
    variables.setNumber(u"#t", time / timeScale);
    variables.setNumber(u"#x", at.x / lengthScale);
    variables.setNumber(u"#y", at.y / lengthScale);
    variables.setNumber(u"#z", at.z / lengthScale);
    const QString message = m_dispFxn->evaluateWith(variables);
    if (!message.isNull()) {
        qWarning().noquote() << QStringLiteral("Displacement expression error: ") + message;
        return false;
    }
    double value = 0.0;
    if (!m_dispFxn->numericValue(&value)) {
        qWarning("Displacement expression not a number");
        return false;
    }
    displacement = value * lengthScale;
    return true;
}

bool NodalVelDispBC::movePath(QPointF &offset, const MaterialPointList *, double time, const PlotDrawingContext2D &,
                              const MeshPlotDocument *doc)
{
    offset = QPointF();
    double d = 0.0;
    // A glyph whose function fails stays where it was built.
    if (m_side == 0 || !m_dispFxn || !functionDisplacement(time, m_nodePos, doc, d))
        return true;
    // Only direction 2 moves the glyph along y; every other code moves it along x.
    offset = m_dir == 2 ? QPointF(0.0, d) : QPointF(d, 0.0);
    return true;
}

void NodalVelDispBC::fillPath(PlotDrawingContext2D &context, const QPainterPath &placed)
{
    // A rigid surface: the glyph is filled at half opacity.
    if (m_side == 0)
        return;
    QColor c = color();
    c.setAlphaF(0.5f);
    fillGlyph(context, placed, c);
}

void NodalVelDispBC::glStroke(PlotDrawingContextGL &context, const MaterialPointList *, const NodeList *nodes,
                              double time, const Rect3 &bounds, const MeshPlotDocument *doc)
{
    if (!nodes || m_nodeNum < 0 || size_t(m_nodeNum) >= nodes->size() || notStarted(time))
        return;
    Point3 p = (*nodes)[size_t(m_nodeNum)].pt();
    // Unlike movePath, a failing function here leaves the mark undrawn. The moved position also
    // decides below which face or side the solid is placed on.
    if (m_side != 0 && m_dispFxn) {
        double d = 0.0;
        if (!functionDisplacement(time, p, doc, d))
            return;
        (m_dir == 3 ? p.z : m_dir == 2 ? p.y : p.x) += d;
    }
    context.setMeshColor(color());
    const double s = 0.3 * double(context.cellMeanSide());
    // No return may be added before glPopMatrix, or the matrix stack would stay one level too
    // deep.
    glPushMatrix();
    if (m_dir == Temperature || m_dir == Concentration) {
        // Out of the nearest face of the mesh box.
        const double u = fraction(p.x, bounds.origin.x, bounds.size.x);
        const double v = fraction(p.y, bounds.origin.y, bounds.size.y);
        const double w = fraction(p.z, bounds.origin.z, bounds.size.z);
        const double least = std::min({u, 1.0 - u, v, 1.0 - v, w, 1.0 - w});
        double dx = 0.0, dy = 0.0, dz = 0.0;
        // Ties go to x, then y, then z, with the low face first. Once x and y are ruled out, only
        // the two z faces remain, and w is the nearer one exactly when it does not exceed the
        // other four distances.
        if (u == least)
            dx = -1.0;
        else if (1.0 - u == least)
            dx = 1.0;
        else if (v == least)
            dy = -1.0;
        else if (1.0 - v == least)
            dy = 1.0;
        else if (w <= std::min({1.0 - v, u, 1.0 - u, v}))
            dz = -1.0;
        else
            dz = 1.0;
        // Moving the centre out by one radius makes the sphere touch the node instead of covering
        // it.
        const double r = 0.75 * s;
        glTranslated(p.x + dx * r, p.y + dy * r, p.z + dz * r);
        glutSolidSphere(r, 16, 16);
    } else {
        const int axis = m_dir == 1 ? 0 : m_dir == 2 ? 1 : 2;
        const double at[3] = {p.x, p.y, p.z};
        const double centre[3] = {bounds.origin.x + bounds.size.x / 2.0, bounds.origin.y + bounds.size.y / 2.0,
                                  bounds.origin.z + bounds.size.z / 2.0};
        const bool beyond = at[axis] > centre[axis];
        double moved[3] = {p.x, p.y, p.z};
        // Pushes the solid away from the box centre along its axis, by about 0.87 s. With a mean
        // cell side of 10, s is 3 and the shift is about 2.6. A node exactly at the centre goes to
        // the negative side.
        moved[axis] += (beyond ? 1.0 : -1.0) * s * std::sqrt(3.0) / 2.0;
        glTranslated(moved[0], moved[1], moved[2]);
        const double second = beyond ? -45.0 : 135.0;
        if (axis == 0)
            glRotated(second, 0.0, 1.0, 0.0);
        else
            glRotated(second, 1.0, 0.0, 0.0);
        const double first = beyond ? -35.2654 : 35.2654;
        if (axis == 2)
            glRotated(first, 0.0, 1.0, 0.0);
        else
            glRotated(first, 0.0, 0.0, 1.0);
        // GL applies the latest call first: the solid is scaled, turned by `first`, turned by
        // `second`, and then moved to its place. Reordering these calls would change the pose.
        glScaled(s, s, s);
        glutSolidTetrahedron();
    }
    glPopMatrix();
}
