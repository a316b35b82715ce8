/*
 * Computes where to cut a table and runs a reader over the slices in parallel. Callers get the
 * offsets from boundaries, where slice k spans entries k to k+1, and pass the slice count to run.
 */
#include "results/ResultsTableSlices.h"

#include "mesh/PhysicalCoreCount.h"
#include "platform/ParallelParts.h"
#include "results/ResultsByteCursor.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {

std::atomic<qsizetype> g_sliceBytes = 1 << 20;
constexpr qsizetype kSlicesPerThread = 4;

} // namespace

qsizetype ResultsTableSlices::sliceBytes()
{
    return g_sliceBytes.load();
}

void ResultsTableSlices::setSliceBytes(qsizetype bytes)
{
    // At least 1, because boundaries divides by this value.
    g_sliceBytes = std::max<qsizetype>(bytes, 1);
}

std::vector<qsizetype> ResultsTableSlices::boundaries(QByteArrayView data, bool utf8)
{
    // With 10 MiB of data, 1 MiB slices and 2 cores, the count is 10 clamped to 8.
    const qsizetype length = data.size();
    // A few slices a thread, so that a thread the system holds back leaves its share to others.
    const qsizetype count =
        std::clamp<qsizetype>(length / sliceBytes(), 1, kSlicesPerThread * std::max(PhysicalCoreCount.load(), 1));
    std::vector<qsizetype> starts{0};
    for (qsizetype k = 1; k < count; ++k) {
        const qsizetype start = ResultsByteCursor::lineStartFrom(data, length / count * k, utf8);
        // Cuts that fall on the same line start, or on the end, are dropped, so non-empty data
        // gives no empty slice.
        if (start > starts.back() && start < length)
            starts.push_back(start);
    }
    starts.push_back(length);
    return starts;
}

void ResultsTableSlices::run(int count, const std::function<void(int)> &read)
{
    // Carries a failed allocation from the worker back to the calling thread.
    std::atomic<bool> outOfMemory = false;
    ParallelParts::run(count, PhysicalCoreCount.load(), [&](int k) {
        try {
            read(k);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
    });
    if (outOfMemory)
        throw std::bad_alloc();
}
