// One material point of an archive file, as the solver writes it (file units, file numbering).
#pragma once

#include <QtGlobal>

namespace standin {

/// Every quantity a particle record can hold. The flag strings of the archive decide which of
/// them are written; the others are ignored by the writer and left as they are by the reader.
/// Tensors are ordered xx, yy, zz, xy, xz, yz (2D records hold the first four). The 2D records
/// of rotational strain, angular momentum and angular velocity hold only the z component,
/// which is element [2] here.
struct ParticleRecord {
    /// 1-based number of the background element that holds the particle.
    qint32 element = 1;
    double mass = 1.0;
    /// 1-based material number; the reader tells particle records from crack records by its sign.
    qint16 material = 1;
    /// Material angles in degrees; the angles about y and x exist in 3D files of version 6 and later.
    double angleZ = 0.0;
    double angleY = 0.0;
    double angleX = 0.0;
    /// 2D thickness (also written in 3D files before version 6, where the angle about y is not).
    double thickness = 1.0;
    double position[3] = {};
    /// Original position of the current layout (flag position 1 'Y').
    double origPosition[3] = {};
    double velocity[3] = {};
    double stress[6] = {};
    double strain[6] = {};
    double plasticStrain[6] = {};
    /// Original position of the old layout (flag position 6).
    double oldOrigPosition[3] = {};
    double workEnergy = 0.0;
    double deltaTemp = 0.0;
    double plasticEnergy = 0.0;
    /// Flag position 10: a value readers step over.
    double unusedValue = 0.0;
    double dudy = 0.0;
    double dvdx = 0.0;
    double strainEnergy = 0.0;
    /// Material histories by their 1-based number (1 to 19); element 0 is not used.
    double history[20] = {};
    double concentration = 0.0;
    double concentrationGradient[3] = {};
    double heatEnergy = 0.0;
    qint32 elementCrossings = 0;
    double rotStrain[3] = {};
    double damageNormal[3] = {};
    double spinMomentum[3] = {};
    double spinVelocity[3] = {};
    /// Particle size along each axis (flag position 24).
    double size[3] = {};
};

} // namespace standin
