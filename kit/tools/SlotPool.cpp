#include "kit/tools/SlotPool.h"

#include <new>

#include <sys/mman.h>

namespace kit {

namespace {

constexpr std::size_t blockBytes = std::size_t{1} << 20;

} // namespace

void SlotPool::grow()
{
    // The block's pages are all made at once: a block is filled soon after it is made, and a page
    // fault per page costs more than the pages themselves.
    void* block = ::mmap(nullptr, blockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    next_ = static_cast<std::byte*>(block);
    end_ = next_ + blockBytes / slotSize_ * slotSize_;
}

} // namespace kit
