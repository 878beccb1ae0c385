#pragma once
// An array of plain records for readers of big files: it grows by chunks that never move (no copy
// and no doubled peak when it grows). Chunk k holds 2^(Bits + k) records, so a small array takes
// little and a large one few chunks; the chunks are whole pages from the system (huge pages once
// large), touched only as they fill.

#include "kit/tools/PageBlock.h"

#include <bit>
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace exchange {

template <typename T, unsigned Bits = 8>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return at(i); }
    const T& operator[](std::size_t i) const { return const_cast<ChunkedArray*>(this)->at(i); }
    T& back() { return at(size_ - 1); }
    const T& back() const { return (*this)[size_ - 1]; }

    // False (nothing added) when the system has no memory left.
    bool push_back(const T& v)
    {
        if (next_ == chunkEnd_ && !grow())
            return false;
        *next_++ = v;
        ++size_;
        return true;
    }
    // Makes room for n more records in the chunk of the next one; the index of the first, or
    // npos when n exceed a fresh chunk. The records between are left unused (zero).
    std::size_t appendContiguous(std::size_t n)
    {
        if (n <= static_cast<std::size_t>(chunkEnd_ - next_)) {
            // In the chunk of the next record.
            next_ += n;
            size_ += n;
            return size_ - n;
        }
        if (size_ < capacity_ && chunkOf(size_) != chunkOf(size_ + n - 1))
            size_ = capacity_, next_ = chunkEnd_; // skip the rest of this chunk
        while (size_ + n > capacity_)
            if (chunkLength(chunks_.size()) < n || !grow())
                return npos;
        std::size_t first = size_;
        size_ += n;
        next_ = &at(first) + n; // in the chunk of the first
        return first;
    }
    void clear()
    {
        chunks_.clear();
        size_ = capacity_ = 0;
        next_ = chunkEnd_ = nullptr;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    static std::size_t chunkLength(std::size_t k) { return std::size_t(1) << (Bits + k); }
    static std::size_t chunkOf(std::size_t i) { return std::bit_width((i >> Bits) + 1) - 1; }
    T& at(std::size_t i)
    {
        const std::size_t k = chunkOf(i);
        return static_cast<T*>(chunks_[k].data())[i - ((chunkLength(k) - chunkLength(0)))];
    }
    bool grow()
    {
        kit::PageBlock block(chunkLength(chunks_.size()) * sizeof(T));
        if (!block)
            return false;
        next_ = static_cast<T*>(block.data());
        chunkEnd_ = next_ + chunkLength(chunks_.size());
        chunks_.push_back(std::move(block));
        capacity_ += chunkLength(chunks_.size() - 1);
        return true;
    }

    std::vector<kit::PageBlock> chunks_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // Where the next record goes and the end of its chunk (both null before the first chunk).
    T* next_ = nullptr;
    T* chunkEnd_ = nullptr;
};

} // namespace exchange
