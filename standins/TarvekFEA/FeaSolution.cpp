/*
 * Evaluates a closed-form displacement field on the mesh and writes the tables the output flags
 * ask for. The constructor measures the mesh box, at gives displacements and strains at a point of
 * it, and stress turns the strains into stresses. write samples both at nodes and element centres,
 * collecting the element results in one pass before the tables that use them.
 */
#include "standins/TarvekFEA/FeaSolution.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

bool isInterface(int type)
{
    return type == 5 || type == 6;
}

/// Corners of an element in order (the first three or four of its nodes).
int cornerCount(int type)
{
    return type == 1 || type == 4 ? 3 : 4;
}

} // namespace

// The mesh must have a node, since the box starts from node 0. Mesh, materials and header are held
// by reference and must outlive this object.
FeaSolution::FeaSolution(const FeaMesh &mesh, const QList<InputMaterial> &materials, const AnalysisHeader &header)
    : m_mesh(mesh), m_materials(materials), m_header(header)
{
    const std::vector<NodeRow> &nodes = mesh.nodes();
    double lo[2] = {nodes[0].x, nodes[0].y}, hi[2] = {lo[0], lo[1]};
    for (const NodeRow &n : nodes) {
        lo[0] = std::min(lo[0], n.x);
        hi[0] = std::max(hi[0], n.x);
        lo[1] = std::min(lo[1], n.y);
        hi[1] = std::max(hi[1], n.y);
    }
    for (int a = 0; a < 2; ++a) {
        m_origin[a] = lo[a];
        // A box without extent in one direction gets size 1, so that at can divide by it.
        m_size[a] = hi[a] > lo[a] ? hi[a] - lo[a] : 1.0;
    }
}

FeaSolution::State FeaSolution::at(double x, double y) const
{
    const double l = m_size[0], h = m_size[1];
    const double a = (x - m_origin[0]) / l, b = (y - m_origin[1]) / h;
    // The strains are the exact derivatives of the displacements, so a change to one line needs
    // the matching change in the other; the shear is du/dy + dv/dx.
    return {{0.001 * l * a * (1 + b), -0.0003 * h * b * (1 + a)},
            {0.001 * (1 + b), -0.0003 * (1 + a), 0.001 * a * l / h - 0.0003 * b * h / l}};
}

void FeaSolution::stress(const State &s, int material, double out[4]) const
{
    // Material numbers are 1-based positions in the list; a number outside it gets the fallback
    // constants.
    const InputMaterial *m = material >= 1 && material <= m_materials.size() ? &m_materials[material - 1] : nullptr;
    const double e = m ? m->modulus : 1000.0, nu = m ? m->poisson : 0.3;
    const double c = e / (1 - nu * nu);
    // out holds xx, yy, zz and xy in that order. At the box origin with the fallback constants, c
    // is about 1098.9 and the strains are 0.001 and -0.0003, which gives xx = 1 and yy = 0.
    out[0] = c * (s.strain[0] + nu * s.strain[1]);
    out[1] = c * (s.strain[1] + nu * s.strain[0]);
    out[3] = e / (2 * (1 + nu)) * s.strain[2];
    out[2] = m_header.analysisType == 1 ? 0.0 : nu * (out[0] + out[1]);
}

void FeaSolution::write(ResultsTextWriter &text, const QString &outputFlags) const
{
    const QString flags = outputFlags.isEmpty() ? QStringLiteral("YYYYNY") : outputFlags;
    // A position past the end of the flags counts as not wanted, and a character other than N
    // counts as wanted: "YN" asks for displacements alone. Position 4 is not looked at.
    auto wanted = [&flags](int position) { return position < flags.size() && flags.at(position) != QLatin1Char('N'); };
    const std::vector<NodeRow> &nodes = m_mesh.nodes();

    if (wanted(0)) {
        std::vector<NodalDisplacementRow> rows;
        rows.reserve(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const State s = at(nodes[i].x, nodes[i].y);
            rows.push_back({qint32(i + 1), s.u[0], s.u[1]});
        }
        text.nodalDisplacements(rows);
    }

    std::vector<ElementResults> results;
    std::vector<NodalStressRow> averages(nodes.size());
    std::vector<int> counts(nodes.size(), 0);
    std::vector<double> energies;
    qint32 number = 0;
    for (const ElementRow &e : m_mesh.elements()) {
        // Interface elements use up a number and an energy of 0, so numbers and energies stay in
        // step with the mesh although they add no entry to results.
        ++number;
        if (isInterface(e.type)) {
            energies.push_back(0.0);
            continue;
        }
        // Area and centre from the corners.
        const int corners = cornerCount(e.type);
        // The corners alone give the area by the shoelace formula, and their mean gives the
        // centre. Mid-side nodes are left out, so curved edges count as straight.
        double area = 0.0, centre[2] = {0.0, 0.0};
        for (int c = 0; c < corners; ++c) {
            const NodeRow &p = nodes[size_t(e.nodes[c] - 1)], &q = nodes[size_t(e.nodes[(c + 1) % corners] - 1)];
            area += 0.5 * (p.x * q.y - q.x * p.y);
            centre[0] += p.x / corners;
            centre[1] += p.y / corners;
        }
        area = std::abs(area);
        ElementResults r;
        r.element = number;
        r.nodeCount = e.nodeCount;
        for (int k = 0; k < e.nodeCount; ++k) {
            const size_t node = size_t(e.nodes[k] - 1);
            double s[4];
            stress(at(nodes[node].x, nodes[node].y), e.material, s);
            r.force[k][0] = s[0] * e.thickness * std::sqrt(area) / e.nodeCount;
            r.force[k][1] = s[1] * e.thickness * std::sqrt(area) / e.nodeCount;
            r.stress[k][0] = s[0];
            r.stress[k][1] = s[1];
            // The shear goes third here and zz is kept apart in stressZ, whereas the nodal sums
            // below keep the order of stress().
            r.stress[k][2] = s[3];
            r.stressZ[k] = s[2];
            for (int c = 0; c < 4; ++c)
                averages[node].stress[c] += s[c];
            ++counts[node];
        }
        results.push_back(r);
        const State middle = at(centre[0], centre[1]);
        double s[4];
        stress(middle, e.material, s);
        energies.push_back(0.5 * (s[0] * middle.strain[0] + s[1] * middle.strain[1] + s[3] * middle.strain[2]) * area
                           * e.thickness);
    }

    if (wanted(1) || wanted(2))
        text.nodalForces(results, wanted(1), wanted(2), m_header.isAxisymmetric());
    if (wanted(3)) {
        std::vector<NodalStressRow> rows;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Nodes that belong to no element, or to interface elements alone, have no values to
            // average. Skipping them avoids a division by zero and leaves gaps in the node numbers
            // of the table.
            if (counts[i] == 0)
                continue;
            NodalStressRow row = averages[i];
            row.node = qint32(i + 1);
            for (double &s : row.stress)
                s /= counts[i];
            rows.push_back(row);
        }
        text.averageNodalStresses(rows);
    }
    if (wanted(5))
        text.strainEnergies(energies);
}

} // namespace standin
