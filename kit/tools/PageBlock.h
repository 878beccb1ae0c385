#pragma once
// kit::PageBlock: zero-filled memory taken from the system by whole pages, for large arrays that
// grow by blocks (readers of big files). No heap bookkeeping, nothing to clear (the pages come zeroed
// and are touched only when used), returned to the system when destroyed, and on huge pages (2 MiB)
// where the system offers them and the block is that large, so that filling it costs far fewer page
// faults. An allocation that fails gives an empty block.

#include <cstddef>

namespace kit {

class PageBlock {
public:
    PageBlock() = default;
    explicit PageBlock(std::size_t bytes);
    ~PageBlock();
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void release();

    void* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

} // namespace kit
