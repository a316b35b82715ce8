#include "mesh/FourNodeIso.h"

#include "inputmodel/geometry/Tolerance.h"

#include <cmath>

namespace {
constexpr double NodeXi[4] = {-1.0, 1.0, 1.0, -1.0};
constexpr double NodeEta[4] = {-1.0, -1.0, 1.0, 1.0};

/// Two side components that agree, or are both too small to tell apart from rounding noise
/// (the zero x extent of a vertical side).
bool sameComponent(double a, double b)
{
    return NearlyEqual(a, b) || (std::fabs(a) <= 1e-10 && std::fabs(b) <= 1e-10);
}
} // namespace

// The element of most large meshes: a million of them fill 112 MB.
static_assert(sizeof(FourNodeIso) <= 112);

FourNodeIso::FourNodeIso(const int *nodeNumbers, qint64 number)
    : Element(m_slots, 4, nodeNumbers, 4, number)
{
}

bool FourNodeIso::getXi(double &xi, double &eta, const Point3 &point, const Point3 *coords) const
{
    const double x1 = coords[0].x, x2 = coords[1].x, x3 = coords[2].x, x4 = coords[3].x;
    const double y1 = coords[0].y, y2 = coords[1].y, y3 = coords[2].y, y4 = coords[3].y;
    // The xi-eta term of the map is (side 2-3) - (side 1-4), so it vanishes exactly when those
    // two sides are the same vector. Comparing their signed components (not only their extents)
    // keeps trapezoids, whose sides have equal heights or mirrored widths, on the Newton path.
    if (!sameComponent(x3 - x2, x4 - x1) || !sameComponent(y3 - y2, y4 - y1))
        return Element::getXi(xi, eta, point, coords);

    const double E = y3 + y4 - y1 - y2;
    const double F = x3 + x4 - x1 - x2;
    const double T = x2 + x3 - x1 - x4;
    const double B = y2 + y3 - y1 - y4;
    const double bx = 4.0 * point.x - (x1 + x2 + x3 + x4);
    const double by = 4.0 * point.y - (y1 + y2 + y3 + y4);
    const double G = T * E - F * B;
    if (G == 0.0 || !std::isfinite(G))
        return false;
    xi = (E * bx - F * by) / G;
    eta = (T * by - B * bx) / G;
    return true;
}

void FourNodeIso::shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
                        const Point3 *coords) const
{
    for (int i = 0; i < 4; ++i) {
        N[i] = (1.0 + xi * NodeXi[i]) * (1.0 + eta * NodeEta[i]) / 4.0;
        if (type != ShapeOnly) {
            dNdxi[i] = NodeXi[i] * (1.0 + eta * NodeEta[i]) / 4.0;
            dNdeta[i] = NodeEta[i] * (1.0 + xi * NodeXi[i]) / 4.0;
        }
    }
    if (type == CartesianDerivatives)
        finishCartesian(N, dNdxi, dNdeta, asbe, coords);
}

void FourNodeIso::getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *) const
{
    if (local < 0 || local >= 4)
        return;
    xi = NodeXi[local];
    eta = NodeEta[local];
}
