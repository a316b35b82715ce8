// The plot values of every particle of the loaded step, computed in parallel slices on a
// private thread pool as wide as the physical cores, merged into one range and one clip, and
// handed to the window's value source.
#pragma once

#include "mesh/MaterialPoint.h"

#include <QPainterPath>

class PlotValueSource;
class ResultsDocument;

struct ParticleLoadResult
{
    double minimum = 0.0;
    double maximum = 1.0;
    /// The extent of the loaded particles' outlines (what the 2D view skips particles by).
    QPainterPath clip;
    /// The number of slices the load ran as.
    int tasks = 0;
};

/// Loads the values, merges them, applies the window's range rules (user limits, a carried-over
/// range), stores the range in `source` and colours the particles. `cores` 0 takes the physical
/// core count. A step without particles loads nothing and reports the range 0 to 1 and an empty
/// clip. The caller waits for the whole load, so the document must not change meanwhile. The
/// outlines take `shape` (read on the main thread: the loader may run on a worker).
ParticleLoadResult loadMPMDataParallel(ResultsDocument &document, PlotValueSource &source,
                                       const ParticleShapeOptions &shape, int cores = 0);
