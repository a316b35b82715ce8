// The 6-node quadratic triangle (ElementType 4): corners 1, 2, 3 at area coordinates (1, 0),
// (0, 1), (0, 0), then the mid-side nodes of the sides 1-2, 2-3 and 3-1.
#pragma once

#include "mesh/Element3.h"

class SixNodeIso : public Element3
{
public:
    SixNodeIso(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 4; }
    void getCentroidXi(double &xi, double &eta) const override;
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    int numnds() const override { return 6; }
    bool hasMidSideNodes() const override { return true; }
    void getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const override;

private:
    int m_slots[slotCount(6, 6)];
};
