/*
 * Evaluates the quadratic triangle's shape functions and local derivatives from area coordinates,
 * with the node tables giving the points where each function is 1. The derivatives are completed
 * by finishCartesian only when Cartesian ones are requested.
 */
#include "mesh/SixNodeIso.h"

namespace {
constexpr double NodeXi[6] = {1.0, 0.0, 0.0, 0.5, 0.0, 0.5};
constexpr double NodeEta[6] = {0.0, 1.0, 0.0, 0.5, 0.5, 0.0};
} // namespace

SixNodeIso::SixNodeIso(const int *nodeNumbers, qint64 number)
    : Element3(m_slots, 6, nodeNumbers, 6, number)
{
}

void SixNodeIso::getCentroidXi(double &xi, double &eta) const
{
    xi = 0.3333;
    eta = 0.3333;
}

void SixNodeIso::shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
                       const Point3 *coords) const
{
    const double l3 = 1.0 - xi - eta;
    N[0] = (2.0 * xi - 1.0) * xi;
    N[1] = (2.0 * eta - 1.0) * eta;
    N[2] = (2.0 * l3 - 1.0) * l3;
    N[3] = 4.0 * xi * eta;
    N[4] = 4.0 * eta * l3;
    N[5] = 4.0 * xi * l3;
    // The derivative arrays stay untouched for this type.
    if (type == ShapeOnly)
        return;
    dNdxi[0] = 4.0 * xi - 1.0;
    dNdxi[1] = 0.0;
    // l3 falls as xi or eta grows, so the chain rule flips the sign of 4 * l3 - 1.
    dNdxi[2] = 1.0 - 4.0 * l3;
    dNdxi[3] = 4.0 * eta;
    dNdxi[4] = -4.0 * eta;
    dNdxi[5] = 4.0 * (l3 - xi);
    dNdeta[0] = 0.0;
    dNdeta[1] = 4.0 * eta - 1.0;
    dNdeta[2] = 1.0 - 4.0 * l3;
    dNdeta[3] = 4.0 * xi;
    dNdeta[4] = 4.0 * (l3 - eta);
    dNdeta[5] = -4.0 * xi;
    if (type == CartesianDerivatives)
        finishCartesian(N, dNdxi, dNdeta, asbe, coords);
}

void SixNodeIso::getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *) const
{
    // An index out of range leaves xi and eta as the caller set them.
    if (local < 0 || local >= 6)
        return;
    xi = NodeXi[local];
    eta = NodeEta[local];
}
