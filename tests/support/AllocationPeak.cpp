/*
 * Keeps a running total of heap bytes and its highest value, fed by the sanitizer's malloc and
 * free hooks. Both totals are shared by the whole process, and each AllocationPeak remembers the
 * total at its start and reports the peak relative to it.
 */
#include "AllocationPeak.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
#define CORVANTA_COUNTS_ALLOCATIONS 1
// The sanitizer run-time's allocation interface (its header does not come with every compiler).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                              void (*free_hook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#endif

namespace {

std::atomic<qint64> held = 0;
std::atomic<qint64> peak = 0;

#ifdef CORVANTA_COUNTS_ALLOCATIONS
void onMalloc(const volatile void *, size_t size)
{
    const qint64 now = held.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
    qint64 seen = peak.load(std::memory_order_relaxed);
    // A failed exchange loads the current peak into seen, so the loop ends once this thread has
    // stored its value or another has stored one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void onFree(const volatile void *pointer)
{
    if (pointer)
        held.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)), std::memory_order_relaxed);
}

bool installHooks()
{
    // The static local installs the hooks once, however often it is asked.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
}
#endif

} // namespace

bool AllocationPeak::available()
{
#ifdef CORVANTA_COUNTS_ALLOCATIONS
    return installHooks();
#else
    return false;
#endif
}

AllocationPeak::AllocationPeak()
{
    available();
    m_base = held.load(std::memory_order_relaxed);
    // Resets the shared peak, so a second object created during a measurement disturbs the first.
    peak.store(m_base, std::memory_order_relaxed);
}

qint64 AllocationPeak::peakAbove() const
{
    // Without the hooks both totals stay 0, and so does this result; check available() first.
    return peak.load(std::memory_order_relaxed) - m_base;
}
