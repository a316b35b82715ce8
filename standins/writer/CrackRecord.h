// One crack particle of an archive file, as the solver writes it (file units, file numbering).
#pragma once

#include <QtGlobal>

namespace standin {

/// Every quantity a crack record can hold; the crack flag string decides which are written.
struct CrackRecord {
    /// Element that holds the crack particle.
    qint32 element = 1;
    /// -1 on the first particle of a crack, -2 on the others. Always negative: readers find the
    /// first crack record by it.
    qint16 startFlag = -1;
    /// Traction-law material number of the segment; 0 or less for none.
    qint16 tractionMaterial = 0;
    double position[3] = {};
    double origPosition[3] = {};
    /// Surface 0 lies above the crack, surface 1 below it.
    qint32 surfaceElement[2] = {1, 1};
    double surfacePosition[2][3] = {};
    /// J integral (J1, J2) and stress intensity factors (KI, KII).
    double jIntegral[2] = {};
    double stressIntensity[2] = {};
    /// Cohesive-zone count and the released energies of mode I and mode II.
    qint32 czmCount = 0;
    double czmEnergy[2] = {};
    /// Traction histories by their 1-based number (1 to 10); element 0 is not used.
    double traction[11] = {};
};

} // namespace standin
