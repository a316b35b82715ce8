// The base of the triangles: three sides, natural coordinates that are two area coordinates
// (xi = L1, eta = L2, L3 = 1 - xi - eta).
#pragma once

#include "mesh/Element.h"

class Element3 : public Element
{
public:
    /// The number goes to the centroid, area coordinates (0.33333, 0.33333).
    void strokeNumber(PlotDrawingContext2D &context, bool displaced, const NodeList &nodes) const override;
    int numFaces() const override { return 3; }
    /// n rows of upright and inverted triangles, always rebuilt.
    void allocateSubElements(const NodeList &nodes, int density, bool displaced, bool nowDisplaced) override;
    void setPlotValues() override;

protected:
    Element3(int *storage, int outlinePoints, const int *nodeNumbers, int count, qint64 number);
};
