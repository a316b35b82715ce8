// How the particles of a step are cut into contiguous slices for the parallel value loader: at
// most one slice per physical core, none smaller than 50 particles (a small step runs as few
// slices), the last one taking the remainder.
#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

struct ParticleSlice
{
    /// Particle positions start (inclusive) to end (exclusive), 0-based.
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const ParticleSlice &) const = default;
};

/// The slices of `count` particles for `cores` cores (a count below 1 counts as 1); none for
/// no particles.
std::vector<ParticleSlice> particleSlices(qsizetype count, int cores);

/// Runs `work`(start, end) over all `count` particles in contiguous runs, on as many threads as
/// particleSlices gives slices for `cores` cores (0: the physical core count), each thread taking
/// the next run not yet taken; a single slice runs on the calling thread. Returns when every
/// run is done.
void runParticleSlices(qsizetype count, int cores, const std::function<void(qsizetype, qsizetype)> &work);
