// The results tables of the FEA stand-in: a synthetic displacement field and what follows from it.
#pragma once

#include "standins/TarvekFEA/FeaMesh.h"
#include "standins/common/AnalysisHeader.h"
#include "standins/common/InputMaterial.h"
#include "standins/writer/ResultsTextWriter.h"

#include <vector>

namespace standin {

/// The stand-in computes no mechanics. Over the mesh box (width L, height H, corner (x0, y0))
/// with a = (x - x0) / L and b = (y - y0) / H the displacements are
///   u = 0.001 L a (1 + b),  v = -0.0003 H b (1 + a),
/// their strains exx = 0.001 (1 + b), eyy = -0.0003 (1 + a), gxy = 0.001 a L / H - 0.0003 b H / L,
/// and the stresses follow the plane-stress law with the element material's E and nu (or 1000
/// and 0.3); szz is nu (sxx + syy) except in plane stress, where it is 0. Element nodal forces
/// are (sxx, syy) times the thickness times the square root of the element area divided by its
/// node count; element energies are half the stresses times the strains at the element centre,
/// times its area and thickness. Average nodal stresses average the element values at a node.
/// Interface elements carry no forces, stresses or energy.
class FeaSolution {
public:
    FeaSolution(const FeaMesh &mesh, const QList<InputMaterial> &materials, const AnalysisHeader &header);

    /// The tables the input's Output flags ask for ("YYYYNY" when it has none): displacements,
    /// forces and element stresses, nodal stresses, energies.
    void write(ResultsTextWriter &text, const QString &outputFlags) const;

private:
    struct State {
        double u[2];
        double strain[3];
    };
    State at(double x, double y) const;
    void stress(const State &s, int material, double out[4]) const;

    const FeaMesh &m_mesh;
    const QList<InputMaterial> &m_materials;
    const AnalysisHeader &m_header;
    double m_origin[2] = {};
    double m_size[2] = {1.0, 1.0};
};

} // namespace standin
