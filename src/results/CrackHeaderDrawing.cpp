// How a crack draws itself in the 2D view and in the OpenGL view.
#include "results/CrackHeader.h"

#include "mesh/PlotDrawingContext2D.h"
#include "mesh/PlotDrawingContextGL.h"
#include "platform/UserDefaults.h"

#include <QPainter>

#include <GL/gl.h>
#include <GL/glut.h>

namespace {

const QColor kTractionColor = QColor::fromRgbF(0.6f, 0.4f, 0.2f);

/// The colour of surface 1 ("Above Crack Color", red when it cannot be read) or 2 ("Below
/// Crack Color", black).
QColor surfaceColor(int surface)
{
    const QColor c = UserDefaults::standard().colorForKey(
        surface == 1 ? QStringLiteral("Above Crack Color") : QStringLiteral("Below Crack Color"));
    if (c.isValid())
        return c;
    return surface == 1 ? QColor(Qt::red) : QColor(Qt::black);
}

QColor crackColor()
{
    return CrackHeader::color().value_or(QColor(Qt::black));
}

// Fills a circle 4 * pixel across, centred on the point: at (10, 10) with pixel 0.5 it spans 9 to
// 11 in both directions.
void dot(QPainter &painter, const QPointF &at, double pixel)
{
    painter.drawEllipse(QRectF(at.x() - 2.0 * pixel, at.y() - 2.0 * pixel, 4.0 * pixel, 4.0 * pixel));
}

/// The crack line (surface 0) or a surface line with its dots, as `lines` and `dots` ask.
void strokeLayer(QPainter &painter, const QList<CrackSegment> &segments, int surface, bool lines, bool dots,
                 const QColor &color, double pixel)
{
    // Starting from the painter's current pen keeps the width, caps and joins that stroke set;
    // only the colour differs between layers.
    QPen pen = painter.pen();
    pen.setColor(color);
    painter.setPen(pen);
    painter.setBrush(color);
    // first() needs a non-empty list, which stroke guarantees by returning early when there are no
    // segments.
    QPointF previous = segments.first().ptNS(surface);
    if (dots)
        dot(painter, previous, pixel);
    // Each segment is joined to the one before it, so n segments give n - 1 lines and a single
    // segment gives at most a dot.
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QPointF at = segments.at(i).ptNS(surface);
        if (lines)
            painter.drawLine(previous, at);
        if (dots)
            dot(painter, at, pixel);
        previous = at;
    }
    // The brush was needed to fill the dots; without this reset, later closed shapes would be
    // filled too.
    painter.setBrush(Qt::NoBrush);
}

void glSpheres(const QList<CrackSegment> &segments, int surface, double radius, int slices)
{
    for (const CrackSegment &s : segments) {
        const Point3 &p = s.pt(surface);
        // The push and pop confine each translation to its own sphere; otherwise the offsets would
        // add up along the crack.
        glPushMatrix();
        glTranslated(p.x, p.y, p.z);
        glutSolidSphere(radius, slices, slices);
        glPopMatrix();
    }
}

void glFacetLoops(const float *corners, int count)
{
    // Lighting is off so that the loops show the current colour unshaded, as no normals are
    // passed. It is switched on again at the end whatever its state before, so callers must expect
    // it on.
    glDisable(GL_LIGHTING);
    for (int f = 0; f < count; ++f) {
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 3; ++k)
            glVertex3fv(corners + 9 * f + 3 * k);
        glEnd();
    }
    glEnable(GL_LIGHTING);
}

} // namespace

void CrackHeader::stroke(PlotDrawingContext2D &context, quint32 options) const
{
    if (m_segments.isEmpty())
        return;
    QPainter &painter = *context.painter();
    const double pixel = context.pixel();
    painter.setPen(QPen(crackColor(), double(lineWidth()) * pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (options & (CrackLines | CrackPoints))
        strokeLayer(painter, m_segments, 0, options & CrackLines, options & CrackPoints, crackColor(), pixel);
    // The points bit alone also enters here, so it brings dots on both surfaces and the traction
    // links as well as the dots on the crack.
    if (options & (CrackSurfaces | CrackPoints)) {
        for (int surface = 1; surface <= 2; ++surface)
            strokeLayer(painter, m_segments, surface, options & CrackSurfaces, options & CrackPoints,
                        surfaceColor(surface), pixel);
        // The links come after both surfaces and so lie on top of them, joining the two surface
        // positions of each segment that has a traction law.
        painter.setPen(QPen(kTractionColor, 2.0 * pixel));
        for (const CrackSegment &s : m_segments) {
            if (s.tractionMatnum() > 0)
                painter.drawLine(s.ptNS(1), s.ptNS(2));
        }
    }
    // Leaves the painter with a pen one pixel wide, in the colour last used, instead of the
    // crack's line width.
    painter.setPen(QPen(painter.pen().color(), pixel));
}

void CrackHeader::glStroke(PlotDrawingContextGL &context, quint32 options) const
{
    if (m_segments.isEmpty())
        return;
    const double r = double(context.cellMinSide());
    const bool hasFacets = m_numFacets > 0 && m_facets[0];
    float rgba[4];
    if (options & (CrackLines | CrackPoints)) {
        context.glColor(rgba, crackColor());
        glColor4fv(rgba);
        if ((options & CrackLines) && hasFacets)
            glFacetLoops(m_facets[0].get(), m_numFacets);
        // Without facets there are no loops to draw, so spheres stand in even when only lines were
        // asked for.
        if ((options & CrackPoints) || !hasFacets)
            glSpheres(m_segments, 0, r, 32);
    }
    // The same choice is made for each surface, with coarser spheres: 8 slices against 32 for the
    // crack itself.
    if (options & (CrackSurfaces | CrackPoints)) {
        for (int surface = 1; surface <= 2; ++surface) {
            context.glColor(rgba, surfaceColor(surface));
            glColor4fv(rgba);
            if ((options & CrackSurfaces) && hasFacets && m_facets[surface])
                glFacetLoops(m_facets[surface].get(), m_numFacets);
            if ((options & CrackPoints) || !hasFacets)
                glSpheres(m_segments, surface, r, 8);
        }
    }
    // Unlike in stroke, the links do not depend on the options. They are unlit, so glColor4fv
    // alone sets their colour, and lighting is restored afterwards.
    glDisable(GL_LIGHTING);
    context.glColor(rgba, kTractionColor);
    glColor4fv(rgba);
    glBegin(GL_LINES);
    for (const CrackSegment &s : m_segments) {
        if (s.tractionMatnum() > 0) {
            glVertex3d(s.pt(1).x, s.pt(1).y, s.pt(1).z);
            glVertex3d(s.pt(2).x, s.pt(2).y, s.pt(2).z);
        }
    }
    glEnd();
    glEnable(GL_LIGHTING);
}
