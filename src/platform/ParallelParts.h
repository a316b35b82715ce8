// Work cut into parts done on several threads at once: each thread takes the next part not yet
// taken until none is left, so a thread the system holds back leaves its share to the others.
// These are the project's hand-off points to helper threads: what the caller wrote before is
// seen by every part, and what the parts wrote is seen by the caller once they return.
#pragma once

#include <functional>
#include <vector>

namespace ParallelParts {

/// Calls `part`(k) for every k below `count`, on the calling thread and up to `threads` - 1
/// more; returns when all are done. Without threads to be had, the calling thread does them.
/// `part` must not throw.
void run(int count, int threads, const std::function<void(int)> &part);

/// Runs every task on a thread pool of at most `threads` threads and returns when all are
/// done. The tasks must not throw.
void runPooled(int threads, const std::vector<std::function<void()>> &tasks);

} // namespace ParallelParts
