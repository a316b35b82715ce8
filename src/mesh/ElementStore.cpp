#include "mesh/ElementStore.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

/// The head of a block; the elements follow it.
struct Block
{
    /// The elements in the block, plus one while a thread still fills it.
    std::atomic<std::size_t> users{1};
    std::size_t used = 0;
};

constexpr std::size_t kFirst = (sizeof(Block) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
                               * alignof(std::max_align_t);

void dropUser(Block *block) noexcept
{
    if (block->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        std::free(block);
    }
}

/// The block the thread fills; given up when the thread ends.
struct Filling
{
    Block *block = nullptr;
    ~Filling()
    {
        if (block)
            dropUser(block);
    }
};

thread_local Filling t_filling;

} // namespace

void *ElementStore::allocate(std::size_t size)
{
    size = (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    if (size > kBlockBytes - kFirst)
        throw std::bad_alloc();
    Block *block = t_filling.block;
    if (!block || block->used + size > kBlockBytes) {
        void *room = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!room)
            throw std::bad_alloc();
        Block *fresh = new (room) Block;
        fresh->used = kFirst;
        if (block)
            dropUser(block);
        t_filling.block = block = fresh;
    }
    void *element = reinterpret_cast<char *>(block) + block->used;
    block->used += size;
    block->users.fetch_add(1, std::memory_order_relaxed);
    return element;
}

void ElementStore::release(void *element) noexcept
{
    if (!element)
        return;
    // Blocks are aligned to their size: the head of an element's block is found from its address.
    auto *block = reinterpret_cast<Block *>(std::uintptr_t(element) & ~std::uintptr_t(kBlockBytes - 1));
    dropUser(block);
}
