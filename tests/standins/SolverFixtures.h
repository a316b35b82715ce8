// Small solver input files written the way the interpreter assembles them (prolog, DOCTYPE,
// ZVQFEAInput version 3, Header, then the sections in their order).
#pragma once

#include <QString>

/// 2D plane strain MPM in legacy units: a 10 by 10 grid of 1 mm cells, a hole, a block of
/// material 1 moving at 100 mm/s and a disk of the rigid material 2, a three-segment crack,
/// a fixed grid line, a particle load, gravity, archives every 1 ms up to a maximum time
/// given by an entity (4 ms).
QString mpm2DInput(const QString &mpmOrder = QStringLiteral("iY"), const QString &crackOrder = QStringLiteral("iY"));

/// 3D MPM in consistent units (mm, g, s): a 4 by 4 by 4 grid of 1 mm cells, a box and a
/// sphere, velocity archived, two archive groups, a unique archive root.
QString mpm3DInput();

/// 3D MPM in consistent units (mm, g, s) of one box of material 1 in a grid from the origin:
/// the grid's extent and cells per axis, material points per element, the body's box (x, y, z
/// minimum then maximum) moving along x, archives every `archiveTime` up to `maxTime`.
struct Mpm3DBoxRun
{
    double size[3];
    int cells[3];
    int pointsPerElement;
    double box[6];
    double vx;
    double maxTime;
    double archiveTime;
};
QString mpm3DBoxInput(const Mpm3DBoxRun &run);

/// FEA: a 4 by 2 mm plate of four paths (4 and 2 intervals) meshed with one element type,
/// fixed along its left path, loaded at its top right keypoint; output flags when given.
QString feaInput(int analysisType, int elementType, const QString &outputFlags = {});
