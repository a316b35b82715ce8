#include "mesh/MatPtLoad.h"

#include "mesh/NodalVelDispBC.h"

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
    if (type == HeatFlux || type == ConcentrationFlux)
        m_dir = FluxDirection;
}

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
        turn = faceTurn(m_face);
        if (negative) {
            turn += 180.0;
            shiftBack = true;
        }
        break;
    case 12:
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
