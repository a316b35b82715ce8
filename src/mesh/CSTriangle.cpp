/*
 * Interpolates linearly over a three-node triangle. The pair (xi, eta) has two meanings: with node
 * coordinates, shape() takes it as the real x and y, and without them as the first two area
 * coordinates. getXi therefore just passes the point through for use with coordinates, while
 * findValueAtXi and findCoords expect area coordinates.
 */
#include "mesh/CSTriangle.h"

#include <cmath>

CSTriangle::CSTriangle(const int *nodeNumbers, qint64 number)
    : Element3(m_slots, 3, nodeNumbers, 3, number)
{
}

bool CSTriangle::getXi(double &xi, double &eta, const Point3 &point, const Point3 *) const
{
    xi = point.x;
    eta = point.y;
    return true;
}

double CSTriangle::findValueAtPt(const Point3 &point, const Point3 *coords, bool *ok, const double *values) const
{
    double N[3];
    shape(N, nullptr, nullptr, nullptr, ShapeOnly, point.x, point.y, coords);
    // Nodes on one line give zero area and so weights that are not finite; the result is then the
    // mean of the three values, with `ok` false. A point outside a proper triangle still passes
    // and is extrapolated.
    const bool found = std::isfinite(N[0]) && std::isfinite(N[1]) && std::isfinite(N[2]);
    if (ok)
        *ok = found;
    if (!found)
        return findValueAtXi(1.0 / 3.0, 1.0 / 3.0, values);
    const double *v = values ? values : plotValues();
    return N[0] * v[0] + N[1] * v[1] + N[2] * v[2];
}

double CSTriangle::findValueAtXi(double xi, double eta, const double *values) const
{
    const double *v = values ? values : plotValues();
    return xi * v[0] + eta * v[1] + (1.0 - xi - eta) * v[2];
}

void CSTriangle::shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
                       const Point3 *coords) const
{
    // Only N is filled on this path, whatever `type` says, so derivatives need coordinates.
    if (!coords) {
        N[0] = xi;
        N[1] = eta;
        N[2] = 1.0 - xi - eta;
        return;
    }
    const double x1 = coords[0].x, x2 = coords[1].x, x3 = coords[2].x;
    const double y1 = coords[0].y, y2 = coords[1].y, y3 = coords[2].y;
    const double a1 = x2 * y3 - x3 * y2, a2 = x3 * y1 - x1 * y3, a3 = x1 * y2 - x2 * y1;
    // Signed, but the sign cancels in the quotients, so either node order works. For (0,0), (4,0),
    // (0,2) it is 8, and the point (1,1) gets weights 0.25, 0.25 and 0.5.
    const double twiceArea = a1 + a2 + a3;
    const double x = xi, y = eta;
    N[0] = (a1 + (y2 - y3) * x + (x3 - x2) * y) / twiceArea;
    N[1] = (a2 + (y3 - y1) * x + (x1 - x3) * y) / twiceArea;
    N[2] = (a3 + (y1 - y2) * x + (x2 - x1) * y) / twiceArea;
    if (type != CartesianDerivatives)
        return;
    dNdxi[0] = (y2 - y3) / twiceArea;
    dNdxi[1] = (y3 - y1) / twiceArea;
    dNdxi[2] = (y1 - y2) / twiceArea;
    dNdeta[0] = (x3 - x2) / twiceArea;
    dNdeta[1] = (x1 - x3) / twiceArea;
    dNdeta[2] = (x2 - x1) / twiceArea;
    if (asbe) {
        // N / x has no finite value on the axis in general, so 0 is stored at x = 0.
        for (int i = 0; i < 3; ++i)
            asbe[i] = x == 0.0 ? 0.0 : N[i] / x;
    }
}

void CSTriangle::findCoords(Point3 &point, double xi, double eta, const Point3 *coords) const
{
    const double l3 = 1.0 - xi - eta;
    point.x = xi * coords[0].x + eta * coords[1].x + l3 * coords[2].x;
    point.y = xi * coords[0].y + eta * coords[1].y + l3 * coords[2].y;
}
