/*
 * Evaluates the nine shape functions as products of one quadratic in xi and one in eta, chosen for
 * each node by two index tables. Natural derivatives are filled in first because finishCartesian
 * works from them, and the base class supplies the position of each node except the centre.
 */
#include "mesh/Lagrange2D.h"

namespace {
/// The one-dimensional quadratic Lagrange polynomials at -1, 0 and 1, and their derivatives.
struct Quadratic
{
    double value[3];
    double slope[3];

    explicit Quadratic(double s)
        : value{s * (s - 1.0) / 2.0, 1.0 - s * s, s * (s + 1.0) / 2.0}
        , slope{s - 0.5, -2.0 * s, s + 0.5}
    {
    }
};

/// The polynomial (0 at -1, 1 at 0, 2 at +1) of each node along xi and along eta.
constexpr int AlongXi[9] = {0, 2, 2, 0, 1, 2, 1, 0, 1};
// Read in pairs with AlongXi: index 5 has 2 along xi and 1 along eta, which places it at (1, 0).
constexpr int AlongEta[9] = {0, 0, 2, 2, 0, 1, 2, 1, 1};
} // namespace

Lagrange2D::Lagrange2D(const int *nodeNumbers, qint64 number)
    : EightNodeIso(nodeNumbers, 9, number)
{
}

void Lagrange2D::shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
                       const Point3 *coords) const
{
    const Quadratic a(xi), b(eta);
    for (int i = 0; i < 9; ++i) {
        N[i] = a.value[AlongXi[i]] * b.value[AlongEta[i]];
        // For ShapeOnly the derivative arrays are not written.
        if (type != ShapeOnly) {
            dNdxi[i] = a.slope[AlongXi[i]] * b.value[AlongEta[i]];
            dNdeta[i] = a.value[AlongXi[i]] * b.slope[AlongEta[i]];
        }
    }
    if (type == CartesianDerivatives)
        finishCartesian(N, dNdxi, dNdeta, asbe, coords);
}

void Lagrange2D::getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const
{
    if (local == 8) {
        xi = 0.0;
        eta = 0.0;
        return;
    }
    EightNodeIso::getNode_xi_eta_nodes(local, xi, eta, coords);
}
