// The 4-node bilinear quadrilateral (ElementType 2), nodes counter-clockwise from (-1, -1).
#pragma once

#include "mesh/Element.h"

class FourNodeIso : public Element
{
public:
    FourNodeIso(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 2; }
    /// Closed form for parallelograms, where the bilinear map has no xi-eta term; the base
    /// Newton search for every other shape.
    bool getXi(double &xi, double &eta, const Point3 &point, const Point3 *coords) const override;
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    void getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const override;

private:
    int m_slots[slotCount(4, 4)];
};
