/*
 * Builds a regular grid from the input and answers questions about its nodes and elements.
 * fromInput() checks the extents and derives the cell sizes that the other methods compute from;
 * nothing changes the grid afterwards. nodes(), elements() and elementAt() share one numbering, x
 * fastest, then y, then z, and have to be changed together.
 */
#include "standins/TarvekMPM/MpmGrid.h"

#include <algorithm>
#include <cmath>

namespace standin {

std::optional<MpmGrid> MpmGrid::fromInput(const InputElement &root, bool threeD, QString *error)
{
    const InputElement *mesh = root.child(u"Mesh");
    const InputElement *grid = mesh ? mesh->child(u"Grid") : nullptr;
    if (!grid) {
        *error = QStringLiteral("The input has no background grid (a Grid element in Mesh).");
        return std::nullopt;
    }
    MpmGrid g;
    g.m_threeD = threeD;
    const char16_t *names[3][3] = {{u"xmin", u"xmax", u"Horiz"}, {u"ymin", u"ymax", u"Vert"}, {u"zmin", u"zmax", u"Depth"}};
    for (int a = 0; a < g.dimensions(); ++a) {
        g.m_min[a] = grid->number(names[a][0]);
        g.m_max[a] = grid->number(names[a][1]);
        const InputElement *axis = grid->child(names[a][2]);
        const char16_t *countName = a == 0 ? u"nx" : a == 1 ? u"ny" : u"nz";
        // A missing axis element or a count below 1 gives a single cell, so the division for the
        // cell size is by at least 1.
        g.m_count[a] = axis ? std::max(1, int(axis->number(countName, 1))) : 1;
        // Written as a negated comparison so that a NaN extent is refused too.
        if (!(g.m_max[a] > g.m_min[a])) {
            *error = QStringLiteral("The background grid has no extent along %1.").arg(QChar(u'x' + a));
            return std::nullopt;
        }
        g.m_cell[a] = (g.m_max[a] - g.m_min[a]) / g.m_count[a];
    }
    if (!threeD) {
        g.m_thickness = grid->number(u"thickness", 1.0);
        // In 2D the third cell side carries the thickness; minCell() leaves it out because it is
        // not a grid spacing.
        g.m_cell[2] = g.m_thickness;
    }
    return g;
}

double MpmGrid::minCell() const
{
    return m_threeD ? std::min({m_cell[0], m_cell[1], m_cell[2]}) : std::min(m_cell[0], m_cell[1]);
}

qsizetype MpmGrid::nodeCount() const
{
    // The cast comes first so that the product is formed in the wide type. A 2D grid of 4 by 3
    // cells has 5 * 4 = 20 nodes.
    return qsizetype(m_count[0] + 1) * (m_count[1] + 1) * (m_threeD ? m_count[2] + 1 : 1);
}

qsizetype MpmGrid::elementCount() const
{
    return qsizetype(m_count[0]) * m_count[1] * (m_threeD ? m_count[2] : 1);
}

std::vector<NodeRow> MpmGrid::nodes() const
{
    std::vector<NodeRow> rows;
    rows.reserve(size_t(nodeCount()));
    const int layers = m_threeD ? m_count[2] + 1 : 1;
    for (int k = 0; k < layers; ++k) {
        for (int j = 0; j <= m_count[1]; ++j) {
            for (int i = 0; i <= m_count[0]; ++i) {
                rows.push_back({m_min[0] + i * m_cell[0], m_min[1] + j * m_cell[1],
                                m_threeD ? m_min[2] + k * m_cell[2] : 0.0});
            }
        }
    }
    return rows;
}

std::vector<ElementRow> MpmGrid::elements() const
{
    std::vector<ElementRow> rows;
    rows.reserve(size_t(elementCount()));
    const qint32 row = m_count[0] + 1;
    const qint32 layer = row * (m_count[1] + 1);
    const int layers = m_threeD ? m_count[2] : 1;
    for (int k = 0; k < layers; ++k) {
        for (int j = 0; j < m_count[1]; ++j) {
            for (int i = 0; i < m_count[0]; ++i) {
                ElementRow e;
                // Node numbers are 1-based and follow the order of nodes(). With 4 by 3 cells a
                // row has 5 nodes, so cell i = 1, j = 2 starts at 1 + 1 + 2 * 5 = 12 and has
                // corners 12, 13, 18 and 17, counter-clockwise.
                const qint32 n1 = 1 + i + j * row + k * layer;
                const qint32 bottom[4] = {n1, n1 + 1, n1 + 1 + row, n1 + row};
                e.type = m_threeD ? 7 : 2;
                e.nodeCount = m_threeD ? 8 : 4;
                for (int c = 0; c < 4; ++c) {
                    e.nodes[c] = bottom[c];
                    if (m_threeD)
                        e.nodes[c + 4] = bottom[c] + layer;
                }
                rows.push_back(e);
            }
        }
    }
    return rows;
}

int MpmGrid::cellIndex(int axis, double value) const
{
    // A value on the upper edge falls one past the end: with 4 cells of 2.5 from 0, the value 10
    // gives 4 and is clamped to cell 3.
    const int i = int(std::floor((value - m_min[axis]) / m_cell[axis]));
    return std::clamp(i, 0, m_count[axis] - 1);
}

qint32 MpmGrid::elementAt(const double p[3]) const
{
    const int i = cellIndex(0, p[0]);
    const int j = cellIndex(1, p[1]);
    const int k = m_threeD ? cellIndex(2, p[2]) : 0;
    // Matches the order of elements(): in a grid 4 cells wide, i = 1 and j = 2 give element 1 + 1
    // + 4 * 2 = 10.
    return 1 + i + m_count[0] * (j + m_count[1] * k);
}

} // namespace standin
