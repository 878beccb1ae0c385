#include "kit/tools/SlotPool.h"

#include <new>

#include <sys/mman.h>

namespace kit {

namespace {

constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

} // namespace

void SlotPool::grow()
{
    // Blocks double from 64 KiB to 1 MiB: a small program holds little, a large return many blocks.
    // A block's pages are all made at once: it is filled soon after it is made, and a page fault per
    // page costs more than the page itself.
    const std::size_t bytes = blockBytes_ ? blockBytes_ : kFirstBlock;
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    blockBytes_ = bytes < kLargestBlock ? bytes * 2 : bytes;
    next_ = static_cast<std::byte*>(block);
    end_ = next_ + bytes / slotSize_ * slotSize_;
}

} // namespace kit
