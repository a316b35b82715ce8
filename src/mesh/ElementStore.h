// Where elements live: a mesh of a million elements is made on several threads at once, and one
// heap allocation per element makes the threads queue for the system as their heaps grow page
// by page. Elements are instead placed one after the other in blocks of a megabyte, each
// thread filling a block of its own; a block is given back when its last element goes.
#pragma once

#include <cstddef>

namespace ElementStore {

/// Room for an element of `size` bytes (at most a few hundred); throws std::bad_alloc.
void *allocate(std::size_t size);
/// Gives back the room of an element made by allocate, from any thread.
void release(void *element) noexcept;

} // namespace ElementStore
