/*
 * Maps anonymous memory with mmap and gives it back with munmap. A block has two address ranges:
 * the mapping as the system returned it, and the usable part inside it, which starts later when it
 * is aligned for huge pages. Exactly one object holds a mapping at a time, and moving leaves the
 * source empty.
 */
#include "kit/tools/PageBlock.h"

#include <cstdint>
#include <utility>

#include <sys/mman.h>

namespace kit {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kPage = 4096;
} // namespace

PageBlock::PageBlock(std::size_t bytes)
{
    if (bytes == 0)
        return;
    const bool huge = bytes >= kHugePage;
    // Rounds up to whole pages, so size() can exceed the request: 5000 bytes become 8192, and 3
    // MiB become 4 MiB.
    const std::size_t size = huge ? (bytes + kHugePage - 1) & ~(kHugePage - 1) : (bytes + kPage - 1) & ~(kPage - 1);
    // A huge block is mapped with room to start on a huge-page boundary.
    const std::size_t mapSize = huge ? size + kHugePage : size;
    void* p = ::mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return;
    mapped_ = p;
    mappedSize_ = mapSize;
    char* start = static_cast<char*>(p);
    if (huge) {
        const auto addr = reinterpret_cast<std::uintptr_t>(start);
        // Moves up to the next 2 MiB boundary. That skips less than 2 MiB, so size bytes still fit
        // in the enlarged mapping.
        start += ((addr + kHugePage - 1) & ~(kHugePage - 1)) - addr;
#ifdef MADV_HUGEPAGE
        ::madvise(start, size, MADV_HUGEPAGE); // a hint: without it the block still works
#endif
    }
    data_ = start;
    size_ = size;
}

PageBlock::~PageBlock()
{
    release();
}

PageBlock::PageBlock(PageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, nullptr)), mappedSize_(std::exchange(other.mappedSize_, 0))
{
}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
    }
    return *this;
}

void PageBlock::release()
{
    // munmap needs the original address and length; data_ may lie further in.
    if (mapped_)
        ::munmap(mapped_, mappedSize_);
    mapped_ = data_ = nullptr;
    mappedSize_ = size_ = 0;
}

} // namespace kit
