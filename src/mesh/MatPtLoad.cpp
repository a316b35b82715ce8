/*
 * Draws the load on one particle, as a 2D path or directly in OpenGL. In 2D, makePath builds the
 * glyph around the origin, movePath later finds the offset to the particle's face, and fillPath
 * fills arrows only. glStroke does not use that path: it works out a start point, an axis and a
 * sign, and draws a line with a cone or sphere at its end. Both routes check the particle index
 * against the current list before reading it.
 */
#include "mesh/MatPtLoad.h"

#include "mesh/MaterialPointList.h"
#include "mesh/MeshPlotDocument.h"
#include "mesh/NodalVelDispBC.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/PlotDrawingContextGL.h"

#include <GL/gl.h>
#include <GL/glut.h>

namespace {

/// The turn that makes a glyph along +x cross the bottom (1), top (3) or left (4) face
/// outwards; none for the others.
double faceTurn(int face)
{
    switch (face) {
    case 1: return -90.0;
    case 3: return 90.0;
    case 4: return 180.0;
    default: return 0.0;
    }
}

} // namespace

MatPtLoad::MatPtLoad(int particle, int direction)
    : m_particleNum(particle - 1)
    , m_dir(direction)
{
}

void MatPtLoad::setBCType(int type)
{
    m_BCType = type;
    // Only the fluxes overwrite the direction; a later change back to ForceOrTraction leaves it at
    // FluxDirection.
    if (type == HeatFlux || type == ConcentrationFlux)
        m_dir = FluxDirection;
}

// The value, kind, direction and face must be set before this call, since the setters do not
// rebuild the path.
void MatPtLoad::makePath(const QRectF &bounds)
{
    if (m_BCType == HeatFlux || m_BCType == ConcentrationFlux) {
        const double s = 0.6 * double(bcSize()) * largerSide(bounds);
        QPainterPath zigzag;
        zigzag.moveTo(0.0, 0.0);
        zigzag.lineTo(0.111 * s, s / 6.0);
        zigzag.lineTo(0.333 * s, -s / 6.0);
        zigzag.lineTo(0.556 * s, s / 6.0);
        zigzag.lineTo(0.778 * s, -s / 6.0);
        zigzag.lineTo(s, s / 6.0);
        setBCPath(turnedAndMoved(zigzag, faceTurn(m_face), 0.0, 0.0));
        return;
    }

    float a = 0.6f;
    const QPainterPath arrow = makeArrow(bounds, a);
    const bool negative = value() < 0.0;
    double turn = 0.0;
    // Shifted back by its length, the arrow ends at the particle and pushes on the face.
    bool shiftBack = false;
    switch (m_dir) {
    case 1:
        turn = negative ? 180.0 : 0.0;
        shiftBack = (!negative && m_face == 4) || (negative && m_face == 2);
        break;
    case 2:
        turn = negative ? -90.0 : 90.0;
        shiftBack = negative ? m_face == 3 : m_face == 1;
        break;
    case FluxDirection:
        // A positive normal load points out of its face; a negative one is turned round and
        // shifted so that it ends at the particle.
        turn = faceTurn(m_face);
        if (negative) {
            turn += 180.0;
            shiftBack = true;
        }
        break;
    case 12:
        // Direction 12 runs along the face, counter-clockwise round the particle: +x on the bottom
        // (no turn), +y on the right, -x on the top and -y on the left.
        if (m_face == 2)
            turn = 90.0;
        else if (m_face == 3)
            turn = 180.0;
        else if (m_face == 4)
            turn = -90.0;
        if (negative)
            turn += 180.0;
        break;
    default:
        break;
    }
    // The shift is applied before the turn, so it acts along the arrow's own axis. A negative x
    // load on face 2 is first moved to end at the origin, and the half turn then leaves its tail
    // on the right, pointing left at the face.
    setBCPath(turnedAndMoved(arrow.translated(shiftBack ? -a : 0.0, 0.0), turn, 0.0, 0.0));
}

bool MatPtLoad::bcOnPoints() const
{
    return true;
}

float MatPtLoad::bcLineWidth() const
{
    return 4.0f;
}

QColor MatPtLoad::color() const
{
    if (m_BCType == HeatFlux)
        return NodalVelDispBC::tempColor();
    if (m_BCType == ConcentrationFlux)
        return NodalVelDispBC::concColor();
    return BoundaryCondition::color();
}

bool MatPtLoad::movePath(QPointF &offset, const MaterialPointList *points, double, const PlotDrawingContext2D &context,
                         const MeshPlotDocument *doc)
{
    // The particle number comes from the results text; the step may hold fewer particles.
    if (!points || m_particleNum < 0 || m_particleNum >= points->size())
        return false;
    const MaterialPoint &p = (*points)[m_particleNum];
    const Point3 half = doc ? p.particleRadius(*doc) : Point3FromXYZ(1.0, 1.0, 1.0);
    // The diameter is a percentage: at 50 the particle is drawn at half size, and the glyph moves
    // in to its drawn edge.
    const double f = context.diameter() / 100.0;
    QPointF o;
    switch (m_face) {
    case 1: o = QPointF(0.0, -half.y * f); break;
    case 2: o = QPointF(half.x * f, 0.0); break;
    case 3: o = QPointF(0.0, half.y * f); break;
    case 4: o = QPointF(-half.x * f, 0.0); break;
    default: break;
    }
    offset = QPointF(double(float(p.pt().x)) + o.x(), double(float(p.pt().y)) + o.y());
    return true;
}

void MatPtLoad::fillPath(PlotDrawingContext2D &context, const QPainterPath &placed)
{
    // The flux zigzag is an open line; filling it would paint the areas between its turns.
    if (m_BCType == ForceOrTraction)
        fillGlyph(context, placed, color());
}

void MatPtLoad::glStroke(PlotDrawingContextGL &context, const MaterialPointList *points, const NodeList *,
                         double time, const Rect3 &, const MeshPlotDocument *)
{
    if (!points || m_particleNum < 0 || m_particleNum >= points->size() || notStarted(time))
        return;
    const bool flux = m_BCType != ForceOrTraction;
    double p[3] = {(*points)[m_particleNum].pt().x, (*points)[m_particleNum].pt().y, (*points)[m_particleNum].pt().z};
    double sign = !flux && value() < 0.0 ? -1.0 : 1.0;
    // x, y or z; a normal traction (11) and the rest have no axis of their own.
    int axis = m_dir == 1 ? 0 : m_dir == 2 ? 1 : m_dir == 3 ? 2 : -1;
    if (m_face >= 1 && m_face <= 6) {
        double radii[3];
        context.getInitialRadii(radii);
        // Faces 1 to 6: bottom, right, top, left, back, front.
        static constexpr int faceAxis[7] = {0, 1, 0, 1, 0, 2, 2};
        // Entry 0 is padding so that the 1-based face number indexes both tables directly.
        static constexpr double faceSign[7] = {0, -1, 1, 1, -1, -1, 1};
        const int fa = faceAxis[m_face];
        p[fa] += faceSign[m_face] * 0.5 * radii[fa];
        if (flux || fa == axis)
            sign = faceSign[m_face];
        // Fluxes and normal tractions act along the face's axis; a pulling (positive) normal
        // traction points out of its face, as the 2D glyph does.
        if (flux || m_dir == 11)
            axis = fa;
        // Value and face signs multiply: a negative normal traction on face 1 gives -1 times -1,
        // so it points up into the particle.
        if (!flux && m_dir == 11)
            sign *= faceSign[m_face];
    }
    // A flux or normal traction without a face is drawn along x.
    if (axis < 0)
        axis = 0;
    const double m = double(context.cellMeanSide());
    const double length = flux ? 0.375 * m : 0.75 * m;
    const double h = 0.15 * m;
    context.setMeshColor(color());
    double end[3] = {p[0], p[1], p[2]};
    end[axis] += sign * length;
    glBegin(GL_LINES);
    glVertex3dv(p);
    glVertex3dv(end);
    glEnd();
    glPushMatrix();
    glTranslated(end[0], end[1], end[2]);
    if (flux) {
        glutSolidSphere(h, 16, 16);
    } else {
        // GLUT builds the cone along +z, so it is turned to the line's direction: -90 degrees
        // about x takes +z to +y, and 90 degrees about y takes it to +x.
        if (axis == 1)
            glRotated(-90.0 * sign, 1.0, 0.0, 0.0);
        else if (axis == 0)
            glRotated(90.0 * sign, 0.0, 1.0, 0.0);
        else if (sign < 0.0)
            glRotated(180.0, 0.0, 1.0, 0.0);
        glutSolidCone(h, 2.0 * h, 16, 16);
    }
    glPopMatrix();
}
