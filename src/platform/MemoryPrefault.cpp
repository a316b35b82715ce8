/*
 * Asks the kernel to populate the whole pages inside a block, cut into contiguous page-aligned
 * ranges that ParallelParts spreads over several threads.
 */
#include "platform/MemoryPrefault.h"

#include "platform/ParallelParts.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

/// Below this the threads cost more than they save.
constexpr std::size_t kSmallest = std::size_t(16) << 20;

} // namespace

void MemoryPrefault::prefault(void *data, std::size_t bytes, int threads)
{
    if (!data || bytes < kSmallest || threads < 2)
        return;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so only pages wholly inside the block are named:
    // with 4096-byte pages, a start of 5000 becomes 8192.
    const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (end <= begin)
        return;
    const std::uintptr_t pages = (end - begin) / page;
    const int parts = int(std::min<std::uintptr_t>(std::uintptr_t(threads), pages));
    const auto populate = [&](int part) {
        // Multiplying before dividing spreads the remainder: 10 pages in 3 parts split at 3 and 6,
        // without gap or overlap.
        const std::uintptr_t from = begin + pages * std::uintptr_t(part) / std::uintptr_t(parts) * page;
        const std::uintptr_t to = begin + pages * std::uintptr_t(part + 1) / std::uintptr_t(parts) * page;
        // An older system refuses the advice: the pages then come when written, as usual.
        (void)madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
    };
    ParallelParts::run(parts, parts, populate);
}
