// The 4-node interface (ElementType 5): nodes 1 (xi = -1) and 2 (xi = 1) on the first face, node 3
// opposite node 2 and node 4 opposite node 1 on the second.
#pragma once

#include "mesh/Interface.h"

class LinearInt : public Interface
{
public:
    LinearInt(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 5; }
    /// Shape functions only; the second face's are negative, so that the sum over the nodes of
    /// N times displacement is the opening of the interface.
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    int numnds() const override { return 4; }

private:
    int m_slots[slotCount(4, 0)];
};
