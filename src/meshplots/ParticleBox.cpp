/*
 * Gives a particle's box by passing its cached outline and position to the inline overload.
 */
#include "meshplots/ParticleBox.h"

#include "mesh/MaterialPoint.h"

#include <algorithm>

QRectF particleBox(const MaterialPoint &point, double factor)
{
    return particleBox(point.baseParticlePath(), point.pt().x, point.pt().y, factor);
}
