// The 3-node constant-strain triangle (ElementType 1). Its shape functions take the model point
// (x, y) itself in place of natural coordinates, so its natural coordinates of a point are the
// point; findCoords and findValueAtXi read (xi, eta) as the area coordinates (L1, L2), which is
// how the triangular sub-elements and the element number address it.
#pragma once

#include "mesh/Element3.h"

class CSTriangle : public Element3
{
public:
    CSTriangle(const int *nodeNumbers, qint64 number);

    int elementType() const override { return 1; }
    /// The point's x and y, unchanged.
    bool getXi(double &xi, double &eta, const Point3 &point, const Point3 *coords) const override;
    /// The area coordinates of the point weight the three node values; false in `ok` for a
    /// triangle of no area, whose centroid value is answered.
    double findValueAtPt(const Point3 &point, const Point3 *coords, bool *ok = nullptr,
                         const double *values = nullptr) const override;
    double findValueAtXi(double xi, double eta, const double *values = nullptr) const override;
    /// With coordinates, N of the model point (xi, eta) = (x, y); CartesianDerivatives adds the
    /// constant dN/dx, dN/dy and N/x. Without coordinates (shapeFunction) N is the area
    /// coordinates (xi, eta, 1 - xi - eta).
    void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
               const Point3 *coords) const override;
    void findCoords(Point3 &point, double xi, double eta, const Point3 *coords) const override;
    int numnds() const override { return 3; }

private:
    int m_slots[slotCount(3, 3)];
};
