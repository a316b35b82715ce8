/*
 * The second face repeats the first face's linear functions negated and in reverse order, because
 * its nodes run back along xi.
 */
#include "mesh/LinearInt.h"

LinearInt::LinearInt(const int *nodeNumbers, qint64 number)
    : Interface(m_slots, nodeNumbers, 4, number)
{
}

void LinearInt::shape(double *N, double *, double *, double *, int type, double xi, double, const Point3 *) const
{
    N[0] = (1.0 - xi) / 2.0;
    N[1] = (1.0 + xi) / 2.0;
    N[2] = -N[1];
    N[3] = -N[0];
    refuseDerivatives(type, "Linear Interface can only get shape functions and not derivatives");
}
