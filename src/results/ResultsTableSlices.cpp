#include "results/ResultsTableSlices.h"

#include "mesh/PhysicalCoreCount.h"
#include "results/ResultsByteCursor.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

namespace {

std::atomic<qsizetype> g_sliceBytes = 1 << 20;

} // namespace

qsizetype ResultsTableSlices::sliceBytes()
{
    return g_sliceBytes.load();
}

void ResultsTableSlices::setSliceBytes(qsizetype bytes)
{
    g_sliceBytes = std::max<qsizetype>(bytes, 1);
}

std::vector<qsizetype> ResultsTableSlices::boundaries(QByteArrayView data, bool utf8)
{
    const qsizetype length = data.size();
    const qsizetype count =
        std::clamp<qsizetype>(length / sliceBytes(), 1, std::max(PhysicalCoreCount.load(), 1));
    std::vector<qsizetype> starts{0};
    for (qsizetype k = 1; k < count; ++k) {
        const qsizetype start = ResultsByteCursor::lineStartFrom(data, length / count * k, utf8);
        if (start > starts.back() && start < length)
            starts.push_back(start);
    }
    starts.push_back(length);
    return starts;
}

void ResultsTableSlices::run(int count, const std::function<void(int)> &read)
{
    std::atomic<bool> outOfMemory = false;
    const auto guarded = [&](int k) {
        try {
            read(k);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(count - 1, 0)));
    for (int k = 1; k < count; ++k) {
        try {
            threads.emplace_back(guarded, k);
        } catch (const std::system_error &) {
            // No thread to be had: this slice is read here instead.
            guarded(k);
        }
    }
    if (count > 0)
        guarded(0);
    for (std::thread &thread : threads)
        thread.join();
    if (outOfMemory)
        throw std::bad_alloc();
}
