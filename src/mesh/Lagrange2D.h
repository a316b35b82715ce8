// The 9-node biquadratic Lagrange quadrilateral (ElementType 8): the 8-node element's nodes and a
// centre node, which never lies on the outline.
#pragma once

#include "mesh/EightNodeIso.h"

class Lagrange2D : public EightNodeIso
{
public:
    Lagrange2D(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 8; }
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    int numnds() const override { return 9; }
    void getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const override;
};
