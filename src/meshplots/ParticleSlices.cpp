#include "meshplots/ParticleSlices.h"

#include "mesh/PhysicalCoreCount.h"

#include <QThreadPool>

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
    if (slices.size() == 1) {
        work(slices.front().start, slices.front().end);
        return;
    }
    if (slices.empty())
        return;
    QThreadPool pool;
    pool.setMaxThreadCount(cores);
    for (const ParticleSlice &slice : slices)
        pool.start([&work, slice] { work(slice.start, slice.end); });
    pool.waitForDone();
}
