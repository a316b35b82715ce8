// The model the MPM stand-in makes of its input: grid, material points, crack particles,
// boundary conditions and the archive schedule.
#pragma once

#include "standins/TarvekMPM/ArchiveSchedule.h"
#include "standins/TarvekMPM/MpmGrid.h"
#include "standins/common/AnalysisHeader.h"
#include "standins/common/InputElement.h"
#include "standins/common/InputMaterial.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QList>

#include <optional>
#include <vector>

namespace standin {

/// A material point as the input's regions made it.
struct Particle {
    double origin[3] = {};
    double velocity[3] = {};
    qint16 material = 1;
    double mass = 1.0;
    double angle = 0.0;
    double thickness = 1.0;
    double size[3] = {};
};

/// A crack particle of a CrackList element; cracks do not move or grow.
struct CrackPoint {
    double origin[3] = {};
    /// Unit normal of the crack at the particle: its surfaces open along it.
    double normal[3] = {0.0, 0.0, 1.0};
    qint16 startFlag = -1;
    qint16 tractionMaterial = 0;
};

class MpmModel {
public:
    static std::optional<MpmModel> build(const InputElement &root, const AnalysisHeader &header, QString *error);

    const AnalysisHeader &header() const { return m_header; }
    const MpmGrid &grid() const { return m_grid; }
    const std::vector<Particle> &particles() const { return m_particles; }
    const std::vector<CrackPoint> &cracks() const { return m_cracks; }
    const ArchiveSchedule &schedule() const { return m_schedule; }
    const double *gravity() const { return m_gravity; }

    /// The sections from the analysis description to the global results.
    void writeModel(ResultsTextWriter &text, const InputElement &root) const;

private:
    MpmModel(const AnalysisHeader &header, const MpmGrid &grid) : m_header(header), m_grid(grid) {}
    void fillRegions(const InputElement &root);
    void readCracks(const InputElement &root);
    void readGravity(const InputElement &root);

    AnalysisHeader m_header;
    MpmGrid m_grid;
    QList<InputMaterial> m_materials;
    std::vector<Particle> m_particles;
    std::vector<CrackPoint> m_cracks;
    ArchiveSchedule m_schedule;
    double m_gravity[3] = {};
};

} // namespace standin
