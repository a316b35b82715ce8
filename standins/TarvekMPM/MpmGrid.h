// The regular background grid of an MPM input: its nodes, elements and cells.
#pragma once

#include "standins/common/InputElement.h"
#include "standins/writer/ResultsTextWriter.h"

#include <optional>
#include <vector>

namespace standin {

/// The grid of the input's Mesh/Grid element with Horiz, Vert and (3D) Depth cell counts.
/// Nodes are numbered with x fastest, then y, then z; 2D elements are 4-node quadrilaterals,
/// 3D elements 8-node bricks. Tartan spacing is not followed: every cell has the same size.
class MpmGrid {
public:
    static std::optional<MpmGrid> fromInput(const InputElement &root, bool threeD, QString *error);

    bool threeD() const { return m_threeD; }
    int dimensions() const { return m_threeD ? 3 : 2; }
    const double *min() const { return m_min; }
    const double *max() const { return m_max; }
    const double *cell() const { return m_cell; }
    /// The smallest cell side.
    double minCell() const;
    /// The grid's 2D thickness (1 when the input gives none).
    double thickness() const { return m_thickness; }

    qsizetype nodeCount() const;
    qsizetype elementCount() const;
    std::vector<NodeRow> nodes() const;
    std::vector<ElementRow> elements() const;
    /// The 1-based element that holds a point; points outside are taken to the nearest element.
    qint32 elementAt(const double p[3]) const;
    /// The 0-based cell index of a coordinate along an axis, clamped to the grid.
    int cellIndex(int axis, double value) const;

private:
    bool m_threeD = false;
    double m_min[3] = {};
    double m_max[3] = {};
    double m_cell[3] = {1.0, 1.0, 1.0};
    int m_count[3] = {1, 1, 1};
    double m_thickness = 1.0;
};

} // namespace standin
