// The 8-node brick of 3D MPM background grids (ElementType 7): bottom face 1 to 4, top face 5 to
// 8 with node 5 above node 1. It has no 2D outline and no shape functions (nothing asks for
// them); it draws as a wire box in the OpenGL view.
#pragma once

#include "mesh/Element.h"

class EightNodeIsoBrick : public Element
{
public:
    EightNodeIsoBrick(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 7; }
    /// No outline; the undeformed call sets the extent to the 3D box of the eight nodes.
    /// The undeformed call sets the extent: the box of the nodes, without an outline.
    std::optional<ElementOutline> makeElemPath(const NodeList &nodes, bool displaced) override;
    Rect3 extent() const override;
    /// (smallest, largest) of width, height and depth.
    SideRange sideRange() const override;
    /// The two faces as closed loops and the four edges between them, undeformed, in the colour
    /// the view set, with lighting off.
    void glStroke(PlotDrawingContextGL &context, const NodeList &nodes) const override;
    int numnds() const override { return 8; }
    bool solidElement() const override { return true; }

private:
    Rect3 m_extent;
    int m_slots[slotCount(8, 0)];
};
