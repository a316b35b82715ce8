// Fresh memory costs a page fault per page when it is first written; a block of hundreds of
// megabytes filled by one thread spends most of its time there. This has its pages made on
// several threads at once before the block is filled.
#pragma once

#include <cstddef>

namespace MemoryPrefault {

/// Makes the pages of the fresh, not yet written block [data, data + bytes) present and
/// writable, in parts on up to `threads` threads. Only a hint: contents are not changed, and
/// where the system cannot do it nothing happens.
void prefault(void *data, std::size_t bytes, int threads);

} // namespace MemoryPrefault
