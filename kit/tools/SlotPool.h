#pragma once
// Fixed-size slots for objects made and deleted by the hundred thousand (a large return's values and
// the list nodes that hold them). Slots come from large blocks that are never given back: a deleted
// object's slot serves the next one of its size, and deleting a whole return costs no trip to the
// heap per object. A sanitizer build takes every slot from the heap, so a use after deletion or a
// leak is still caught there.

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

namespace kit {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool slotPoolsOn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool slotPoolsOn = false;
#else
inline constexpr bool slotPoolsOn = true;
#endif
#else
inline constexpr bool slotPoolsOn = true;
#endif

class SlotPool {
public:
    // Slots of at least `size` bytes, aligned to `align` (a power of two).
    constexpr SlotPool(std::size_t size, std::size_t align) : slotSize_(slotBytes(size, align)) {}
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    void* take()
    {
        Lock lock(busy_);
        if (Slot* s = free_) {
            free_ = s->next;
            return s;
        }
        if (next_ == end_)
            grow();
        void* p = next_;
        next_ += slotSize_;
        return p;
    }

    void give(void* p) noexcept
    {
        Lock lock(busy_);
        Slot* s = static_cast<Slot*>(p);
        s->next = free_;
        free_ = s;
    }

    std::size_t slotSize() const { return slotSize_; }

private:
    struct Slot {
        Slot* next;
    };

    // A few instructions are held under the lock: a thread that finds it taken waits its turn
    // without going to sleep.
    class Lock {
    public:
        explicit Lock(std::atomic_flag& flag) : flag_(flag)
        {
            while (flag_.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~Lock() { flag_.clear(std::memory_order_release); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::atomic_flag& flag_;
    };

    // A free slot holds the link to the next one.
    static constexpr std::size_t slotBytes(std::size_t size, std::size_t align)
    {
        if (align < alignof(Slot))
            align = alignof(Slot);
        if (size < sizeof(Slot))
            size = sizeof(Slot);
        return (size + align - 1) / align * align;
    }

    void grow();

    std::atomic_flag busy_;
    const std::size_t slotSize_;
    Slot* free_ = nullptr;
    // The part of the newest block never handed out yet, and the size of the next block.
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t blockBytes_ = 0;
};

// The pool for objects of type T. It is made before anything runs and never destroyed: objects
// deleted by other statics at exit still find it.
template <class T>
inline constinit SlotPool slotPoolOf{sizeof(T), alignof(T)};

template <class T>
SlotPool& slotPoolFor()
{
    return slotPoolOf<T>;
}

// An allocator for node containers (std::list): single nodes come from the node type's pool, anything
// else from the heap. Stateless, so lists that swap or move their nodes stay compatible.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (slotPoolsOn && n == 1)
            return static_cast<T*>(slotPoolFor<T>().take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (slotPoolsOn && n == 1)
            slotPoolFor<T>().give(p);
        else
            ::operator delete(p);
    }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept
    {
        return true;
    }
};

} // namespace kit
