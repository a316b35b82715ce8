// Work cut into parts done on several threads at once: each thread takes the next part not yet
// taken until none is left, so a thread the system holds back leaves its share to the others.
#pragma once

#include <functional>

namespace ParallelParts {

/// Calls `part`(k) for every k below `count`, on the calling thread and up to `threads` - 1
/// more; returns when all are done. Without threads to be had, the calling thread does them.
/// `part` must not throw.
void run(int count, int threads, const std::function<void(int)> &part);

} // namespace ParallelParts
