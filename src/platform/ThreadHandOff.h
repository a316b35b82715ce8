// Hand-offs between threads that ThreadSanitizer cannot see by itself. The system's Qt is not
// built for the sanitizer: a blocking queued call, a thread pool's tasks and a QThread's end
// synchronise through futexes it does not watch, so what one thread wrote before such a
// hand-off and the other reads after it looks like a race to it. The project's hand-off
// points (MainThread's calls, ParallelParts) mark each one here; in every other build these
// are empty and cost nothing.
#pragma once

#if defined(CORVANTA_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace ThreadHandOff {

/// What the calling thread wrote so far goes to the next thread that acquires `token`.
inline void release(const void *token)
{
#if defined(CORVANTA_TSAN)
    __tsan_release(const_cast<void *>(token));
#else
    (void)token;
#endif
}

/// The calling thread takes over what the threads that released `token` wrote before.
inline void acquire(const void *token)
{
#if defined(CORVANTA_TSAN)
    __tsan_acquire(const_cast<void *>(token));
#else
    (void)token;
#endif
}

} // namespace ThreadHandOff
