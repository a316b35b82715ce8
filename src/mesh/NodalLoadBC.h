// A load on a node of FEA results: an arrow outside the mesh whose tip or tail is at the node.
#pragma once

#include "mesh/BoundaryCondition.h"
#include "mesh/NodalPoint.h"

class NodalLoadBC : public BoundaryCondition
{
public:
    /// `node` is 1-based; direction 1 x or 2 y.
    NodalLoadBC(int node, int direction);

    /// 0-based node.
    int nodeNum() const { return m_nodeNum; }
    int dir() const { return m_dir; }

    /// Builds the arrow at its node, skewed by the start-time value; nothing for a node that is
    /// not in `nodes`.
    void makePath(const NodeList &nodes, const QRectF &bounds);

    // ---- drawing
    void fillPath(PlotDrawingContext2D &context, const QPainterPath &placed) override;

private:
    int m_nodeNum;
    int m_dir;
};
