// The plot along a contour through the mesh (line kinds 0 to 3): 200 samples of the contour,
// each valued from the elements' per-node plot values, against the distance along the contour.
// Runs on the plot worker; it reads the mesh's geometry and a copy of the per-node values made
// on the main thread, since a mesh window may load other values into the elements meanwhile.
#pragma once

#include "mesh/Element.h"
#include "xyplot/resultsplots/MeshPlotRequest.h"

#include <QPointF>

#include <functional>
#include <utility>
#include <vector>

class MeshContourSampler
{
public:
    static constexpr int Samples = 200;

    /// The plot values of one element's nodes in local order and the nodes without one (bits).
    struct NodeValues
    {
        double values[Element::MaxNodes] = {};
        quint32 missing = 0;
    };
    /// The elements' current plot values, in list order (main thread).
    static std::vector<NodeValues> copyValues(const ElementList &elements);

    /// The parameter range of the kind over the mesh's bounding rectangle: y or x along it, the
    /// polar angle seen from the origin without a jump, or the distance from the origin.
    static std::pair<double, double> parameterRange(int kind, const Rect3 &bounds);

    /// The points (distance along the contour, value) of `request` (a copy the caller owns, as
    /// its expression is evaluated), valued from `values` (copyValues of `elements`). `progress`
    /// runs once per sample; `stopped` answering true ends the sampling with no points. With
    /// fewer than two points the contour missed the mesh and the caller removes the curve.
    static std::vector<QPointF> sample(MeshPlotRequest &request, const Rect3 &bounds, const ElementList &elements,
                                       const std::vector<NodeValues> &values, const NodeList &nodes,
                                       bool axisymmetric, const std::function<void()> &progress = {},
                                       const std::function<bool()> &stopped = {});

    /// The answer when the contour missed the mesh.
    static QString missedMessage();
};
