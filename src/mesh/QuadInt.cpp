/*
 * Interpolates quadratically in xi along one face and negates it for the opposite nodes, so at xi
 * = 1 only N[2] = 1 and N[3] = -1 remain.
 */
#include "mesh/QuadInt.h"

QuadInt::QuadInt(const int *nodeNumbers, qint64 number)
    : Interface(m_slots, nodeNumbers, 6, number)
{
}

void QuadInt::shape(double *N, double *, double *, double *, int type, double xi, double, const Point3 *) const
{
    N[0] = (xi * xi - xi) / 2.0;
    N[1] = 1.0 - xi * xi;
    N[2] = (xi * xi + xi) / 2.0;
    N[3] = -N[2];
    N[4] = -N[1];
    N[5] = -N[0];
    refuseDerivatives(type, "Quadratic Interface can only get shape functions and not derivatives");
}
