/*
 * Interpolates over a quadrilateral whose sides each carry a middle node. shape builds the four
 * mid-side functions first, because the corner functions subtract them, and passes the natural
 * derivatives to finishCartesian when model derivatives are asked for. The node tables serve both
 * the corner formulas and getNode_xi_eta_nodes, so their order has to match the node order of the
 * element.
 */
#include "mesh/EightNodeIso.h"

namespace {
constexpr double NodeXi[8] = {-1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, -1.0};
constexpr double NodeEta[8] = {-1.0, -1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0};
} // namespace

EightNodeIso::EightNodeIso(const int *nodeNumbers, qint64 number)
    : Element(m_slots, 8, nodeNumbers, 8, number)
{
}

EightNodeIso::EightNodeIso(const int *nodeNumbers, int count, qint64 number)
    : Element(m_slots, 8, nodeNumbers, count, number)
{
}

void EightNodeIso::shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
                         const Point3 *coords) const
{
    // Mid-side functions first; each corner is the bilinear function less half of the two
    // mid-side functions beside it.
    N[4] = (1.0 - xi * xi) * (1.0 - eta) / 2.0;
    N[5] = (1.0 + xi) * (1.0 - eta * eta) / 2.0;
    N[6] = (1.0 - xi * xi) * (1.0 + eta) / 2.0;
    N[7] = (1.0 - xi) * (1.0 - eta * eta) / 2.0;
    for (int i = 0; i < 4; ++i) {
        const int before = i == 0 ? 7 : 3 + i;
        const int after = 4 + i;
        // At the centre the bilinear part is 1/4 and both neighbours are 1/2, so each corner gives
        // -1/4 and the eight functions sum to 1.
        N[i] = (1.0 + xi * NodeXi[i]) * (1.0 + eta * NodeEta[i]) / 4.0 - (N[before] + N[after]) / 2.0;
    }
    // shapeFunction passes null derivative arrays with this type, so nothing below may run for it.
    if (type == ShapeOnly)
        return;

    dNdxi[4] = -xi * (1.0 - eta);
    dNdxi[5] = (1.0 - eta * eta) / 2.0;
    dNdxi[6] = -xi * (1.0 + eta);
    dNdxi[7] = -(1.0 - eta * eta) / 2.0;
    dNdeta[4] = -(1.0 - xi * xi) / 2.0;
    dNdeta[5] = -(1.0 + xi) * eta;
    dNdeta[6] = (1.0 - xi * xi) / 2.0;
    dNdeta[7] = -(1.0 - xi) * eta;
    for (int i = 0; i < 4; ++i) {
        const int before = i == 0 ? 7 : 3 + i;
        const int after = 4 + i;
        dNdxi[i] = NodeXi[i] * (1.0 + eta * NodeEta[i]) / 4.0 - (dNdxi[before] + dNdxi[after]) / 2.0;
        dNdeta[i] = NodeEta[i] * (1.0 + xi * NodeXi[i]) / 4.0 - (dNdeta[before] + dNdeta[after]) / 2.0;
    }
    if (type == CartesianDerivatives)
        finishCartesian(N, dNdxi, dNdeta, asbe, coords);
}

void EightNodeIso::getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *) const
{
    if (local < 0 || local >= 8)
        return;
    xi = NodeXi[local];
    eta = NodeEta[local];
}
