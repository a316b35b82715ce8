// The 8-node serendipity quadrilateral (ElementType 3): corners as the 4-node element, then the
// mid-side nodes of the sides 1-2, 2-3, 3-4 and 4-1.
#pragma once

#include "mesh/Element.h"

class EightNodeIso : public Element
{
public:
    EightNodeIso(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 3; }
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    int numnds() const override { return 8; }
    bool hasMidSideNodes() const override { return true; }
    void getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const override;

protected:
    /// For the 9-node subclass, which shares the outline and the first eight nodes.
    EightNodeIso(const int *nodeNumbers, int count, qint64 number);

private:
    /// Room for the 9-node subclass's centre node too.
    int m_slots[slotCount(9, 8)];
};
