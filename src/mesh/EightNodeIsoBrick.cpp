/*
 * Keeps the 3D box of an eight-node brick and draws the brick as OpenGL lines. makeElemPath
 * computes the box that extent and sideRange then report, so its undeformed call has to come
 * before either is used.
 */
#include "mesh/EightNodeIsoBrick.h"

#include <GL/gl.h>

#include <algorithm>

EightNodeIsoBrick::EightNodeIsoBrick(const int *nodeNumbers, qint64 number)
    : Element(m_slots, 0, nodeNumbers, 8, number)
{
}

Rect3 EightNodeIsoBrick::extent() const
{
    return m_extent;
}

std::optional<ElementOutline> EightNodeIsoBrick::makeElemPath(const NodeList &nodes, bool displaced)
{
    // Returning here keeps m_extent at the undeformed box when setDispPath asks for a displaced
    // outline.
    if (displaced)
        return std::nullopt;
    Point3 low = node_nodes(0, nodes).pt(), high = low;
    for (int i = 1; i < 8; ++i) {
        const Point3 &p = node_nodes(i, nodes).pt();
        low = Point3FromXYZ(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Point3FromXYZ(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    m_extent = Rect3Make(low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z);
    return std::nullopt;
}

SideRange EightNodeIsoBrick::sideRange() const
{
    const double w = m_extent.size.x, h = m_extent.size.y, d = m_extent.size.z;
    return {float(std::min({w, h, d})), float(std::max({w, h, d}))};
}

void EightNodeIsoBrick::glStroke(PlotDrawingContextGL &, const NodeList &nodes) const
{
    auto vertex = [&](int local) {
        const Point3 &p = node_nodes(local, nodes).pt();
        glVertex3d(p.x, p.y, p.z);
    };
    glDisable(GL_LIGHTING);
    for (int face = 0; face < 2; ++face) {
        glBegin(GL_LINE_LOOP);
        // Local nodes 0 to 3 form the first loop and 4 to 7 the second; the lines below join i to
        // i + 4.
        for (int i = 0; i < 4; ++i)
            vertex(4 * face + i);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        vertex(i);
        vertex(i + 4);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}
