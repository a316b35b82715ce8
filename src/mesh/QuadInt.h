// The 6-node interface (ElementType 6): nodes 1 (xi = -1), 2 (xi = 0), 3 (xi = 1) on the first
// face; 4 opposite 3, 5 opposite 2 and 6 opposite 1 on the second.
#pragma once

#include "mesh/Interface.h"

class QuadInt : public Interface
{
public:
    QuadInt(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 6; }
    /// Shape functions only, negative on the second face (see LinearInt).
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    int numnds() const override { return 6; }
    bool hasMidSideNodes() const override { return true; }

private:
    int m_slots[slotCount(6, 0)];
};
