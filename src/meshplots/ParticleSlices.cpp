#include "meshplots/ParticleSlices.h"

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
