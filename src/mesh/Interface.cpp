/*
 * Gives elements made of two faces their outline, extent, interpolation and edge tables. The
 * undeformed makeElemPath call stores the box that extent() and sideRange() later read, so it has
 * to run before them. Values and positions are interpolated over the first half of the nodes only,
 * using the shape functions of the derived element.
 */
#include "mesh/Interface.h"

#include <QtDebug>

#include <algorithm>

Interface::Interface(int *storage, const int *nodeNumbers, int count, qint64 number)
    : Element(storage, 0, nodeNumbers, count, number)
{
}

Rect3 Interface::extent() const
{
    return m_extent;
}

std::optional<ElementOutline> Interface::makeElemPath(const NodeList &nodes, bool displaced)
{
    const int n = numnds();
    // The displaced branch leaves m_extent alone, so the extent keeps describing the undeformed
    // mesh.
    if (!displaced) {
        Point3 low = node_nodes(0, nodes).pt(), high = low;
        for (int i = 1; i < n; ++i) {
            const Point3 &p = node_nodes(i, nodes).pt();
            low.x = std::min(low.x, p.x);
            low.y = std::min(low.y, p.y);
            high.x = std::max(high.x, p.x);
            high.y = std::max(high.y, p.y);
        }
        m_extent = Rect3Make(low.x, low.y, 0.0, high.x - low.x, high.y - low.y, 0.0);
        return std::nullopt;
    }
    ElementOutline path;
    for (int i = 0; i <= n; ++i) {
        const Point3 p = node_nodes(i, nodes).ptDisplaced(true);
        path.append(p.x, p.y);
    }
    return path;
}

SideRange Interface::sideRange() const
{
    const float side = float(std::max(m_extent.size.x, m_extent.size.y));
    return {side, side};
}

double Interface::findValueAtXi(double xi, double eta, const double *values) const
{
    double N[MaxNodes] = {};
    shapeFunction(N, xi, eta);
    if (!values)
        values = plotValues();
    double value = 0.0;
    // Only the first face is summed. LinearInt at xi = 0 gives it N = 0.5 and 0.5, so values 10
    // and 20 yield 15; adding the second face's negative functions would yield the jump across the
    // faces instead.
    for (int i = 0, half = numnds() / 2; i < half; ++i)
        value += N[i] * values[i];
    return value;
}

void Interface::stroke(PlotDrawingContext2D &) const {}

void Interface::strokeDisplaced(PlotDrawingContext2D &) const {}

void Interface::findCoords(Point3 &point, double xi, double eta, const Point3 *coords) const
{
    double N[MaxNodes] = {};
    shapeFunction(N, xi, eta);
    double x = 0.0, y = 0.0;
    for (int i = 0, half = numnds() / 2; i < half; ++i) {
        x += N[i] * coords[i].x;
        y += N[i] * coords[i].y;
    }
    // Only x and y are written; point.z keeps what the caller had in it.
    point.x = x;
    point.y = y;
}

double Interface::area(const NodeList &) const
{
    return 0.0;
}

void Interface::refuseDerivatives(int type, const char *message) const
{
    if (type != ShapeOnly)
        qWarning("%s", message);
}

void Interface::edgeNodes(int edge, bool forward, int &startNode, int &middleNode, int &endNode) const
{
    // Linear: 1-2, 2-3, 3-4, 4-1. Quadratic: the faces 1-2-3 and 4-5-6 with the joins 3-4 and 6-1.
    static constexpr int linear[4][3] = {{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 0}};
    static constexpr int quadratic[4][3] = {{0, 1, 2}, {2, -1, 3}, {3, 4, 5}, {5, -1, 0}};
    // Edges count from 1 and wrap both ways: 5 gives row 0, and 0 gives row 3, because adding 4
    // repairs the negative remainder.
    const int k = ((edge - 1) % 4 + 4) % 4;
    const int *row = numnds() == 6 ? quadratic[k] : linear[k];
    startNode = forward ? row[0] : row[2];
    // A middle node of -1 marks a straight edge, so callers have to test it before using it as an
    // index.
    middleNode = row[1];
    endNode = forward ? row[2] : row[0];
}
