#include "meshplots/ParticleSlices.h"

#include "mesh/PhysicalCoreCount.h"
#include "platform/ParallelParts.h"

#include <algorithm>

std::vector<ParticleSlice> particleSlices(qsizetype count, int cores)
{
    std::vector<ParticleSlice> slices;
    if (count <= 0)
        return slices;
    cores = std::max(cores, 1);
    qsizetype chunk = count / cores;
    if (chunk < 51)
        chunk = 50;
    qsizetype start = 0;
    for (int k = 1;; ++k) {
        qsizetype end = start + chunk;
        if (k == cores || end > count)
            end = count;
        slices.push_back({start, end});
        if (end >= count)
            break;
        start = end;
    }
    return slices;
}

void runParticleSlices(qsizetype count, int cores, const std::function<void(qsizetype, qsizetype)> &work)
{
    if (cores <= 0)
        cores = std::max(1, PhysicalCoreCount.load());
    const std::vector<ParticleSlice> slices = particleSlices(count, cores);
    if (slices.size() <= 1) {
        if (!slices.empty())
            work(slices.front().start, slices.front().end);
        return;
    }
    // The threads take runs of particles in turn rather than one slice each, so that a core
    // the system lends to someone else for a while leaves its share to the others.
    constexpr qsizetype kRun = 16384;
    const qsizetype runs = (count + kRun - 1) / kRun;
    ParallelParts::run(int(runs), int(slices.size()), [&work, count](int r) {
        work(qsizetype(r) * kRun, std::min(count, qsizetype(r + 1) * kRun));
    });
}
