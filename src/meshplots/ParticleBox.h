// The box a particle's cached outline covers, scaled about the particle's position: what the
// loader merges into the clip and what the view culls and fills tiny particles by.
#pragma once

#include "mesh/MaterialPoint.h"

#include <QRectF>

#include <algorithm>

/// The box of the outline at `factor` times its size; a particle without an outline gives the
/// empty box at its position.
QRectF particleBox(const MaterialPoint &point, double factor = 1.0);
/// The same for an outline `o` of a particle at (cx, cy); inline, for passes over millions.
inline QRectF particleBox(const ParticleOutline &o, double cx, double cy, double factor = 1.0)
{
    if (o.shape == ParticleOutline::None)
        return QRectF(cx, cy, 0.0, 0.0);
    // Ovals and rectangles keep their lower left in corner 0 and upper right in corner 2.
    float x0 = o.x[0], x1 = o.x[2], y0 = o.y[0], y1 = o.y[2];
    if (o.shape == ParticleOutline::Quadrilateral) {
        x0 = std::min({o.x[0], o.x[1], o.x[2], o.x[3]});
        x1 = std::max({o.x[0], o.x[1], o.x[2], o.x[3]});
        y0 = std::min({o.y[0], o.y[1], o.y[2], o.y[3]});
        y1 = std::max({o.y[0], o.y[1], o.y[2], o.y[3]});
    }
    if (factor == 1.0)
        return QRectF(x0, y0, x1 - x0, y1 - y0);
    return QRectF(cx + (x0 - cx) * factor, cy + (y0 - cy) * factor, (x1 - x0) * factor, (y1 - y0) * factor);
}
