// The base of the interface elements: two faces that start together, natural coordinate xi
// along the faces only. An interface has no undeformed outline (its faces coincide), so it is
// never found by a point search and strokes nothing.
#pragma once

#include "mesh/Element.h"

class Interface : public Element
{
public:
    /// No undeformed outline (the extent is the box over all nodes); the displaced one runs
    /// through every node in local order and back.
    /// The undeformed call sets the extent: the box of the nodes, without an outline.
    std::optional<ElementOutline> makeElemPath(const NodeList &nodes, bool displaced) override;
    Rect3 extent() const override;
    /// Both sides are the larger of the extent's width and height.
    SideRange sideRange() const override;
    /// Interpolated over the first face.
    double findValueAtXi(double xi, double eta, const double *values = nullptr) const override;
    void stroke(PlotDrawingContext2D &context) const override;
    void strokeDisplaced(PlotDrawingContext2D &context) const override;
    /// The point on the first face.
    void findCoords(Point3 &point, double xi, double eta, const Point3 *coords) const override;
    int numFaces() const override { return 2; }
    /// The outline runs around both faces: four edges, two of them joining the faces' ends.
    int outlineEdgeCount() const override { return 4; }
    void edgeNodes(int edge, bool forward, int &startNode, int &middleNode, int &endNode) const override;
    double area(const NodeList &nodes) const override;

    /// Clears plottingTraction: only the traction components are loaded through getPlotValues.
    void getPlotValuesFromNodes(const NodeList &nodes) override;
    /// Sets plottingTraction for components 1025 and 1026 and then loads as the base does; the
    /// plot values of other components are left alone.
    void getPlotValues(int component, double angle, const MeshPlotDocument &doc,
                       MeshExpressionContext *expression = nullptr) override;
    /// (1, 0) unless plotting a traction, so that the loaders skip the element.
    Point3 plotLimits() const override;
    /// n strips along the faces when plotting a traction; otherwise the lists are dropped.
    void allocateSubElements(const NodeList &nodes, int density, bool displaced, bool nowDisplaced) override;
    void setPlotValues() override;
    /// Whether the plot being loaded is an interface traction.
    bool plottingTraction() const { return m_plottingTraction; }
    void setPlottingTraction(bool traction) { m_plottingTraction = traction; }

protected:
    Interface(int *storage, const int *nodeNumbers, int count, qint64 number);
    /// Logged when asked for derivatives, which interfaces do not have.
    void refuseDerivatives(int type, const char *message) const;

private:
    Rect3 m_extent;
    bool m_plottingTraction = false;
};
