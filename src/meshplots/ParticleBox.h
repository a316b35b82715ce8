// The box a particle's cached outline covers, scaled about the particle's position: what the
// loader merges into the clip and what the view culls and fills tiny particles by.
#pragma once

#include <QRectF>

class MaterialPoint;
struct ParticleOutline;

/// The box of the outline at `factor` times its size; a particle without an outline gives the
/// empty box at its position.
QRectF particleBox(const MaterialPoint &point, double factor = 1.0);
/// The same for an outline `outline` of a particle at (cx, cy).
QRectF particleBox(const ParticleOutline &outline, double cx, double cy, double factor = 1.0);
