#pragma once
// Pointer lists. A list keeps pointers in insertion order and owns nothing: whoever fills a list
// with objects created by new deletes them (clearAndDestroy() for the usual owning holders).

#include "kit/tools/RWCString.h"
#include "kit/tools/SlotPool.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>

// Untyped doubly linked list of pointers; base of the node lists and of zPlist/zSlist.
class zDblList {
public:
    using size_type = std::size_t;

    zDblList() = default;
    virtual ~zDblList() = default;
    zDblList(const zDblList&) = default;
    zDblList& operator=(const zDblList&) = default;
    zDblList(zDblList&&) noexcept = default;
    zDblList& operator=(zDblList&&) noexcept = default;

    std::size_t count() const { return items_.size(); }
    std::size_t entries() const { return items_.size(); }
    bool isEmpty() const { return items_.empty(); }

protected:
    // A large return holds a node per value: nodes come from a pool of their own.
    using Store = std::list<void*, kit::PoolAllocator<void*>>;

    void appendPtr(void* p) { items_.push_back(p); }
    void prependPtr(void* p) { items_.push_front(p); }
    // Inserts after the first occurrence of `after`; when `after` is null or not in the list, appends.
    void insertAfterPtr(void* after, void* p);
    // Inserts before position i (0 = first); beyond the end appends.
    void insertAtPtr(std::size_t i, void* p);
    // Removes the first occurrence; false when absent.
    bool removePtr(void* p);
    void* removeAtPtr(std::size_t i);
    void* getAtPtr(std::size_t i) const;
    std::size_t indexPtr(const void* p) const;
    void* firstPtr() const { return items_.empty() ? nullptr : items_.front(); }
    void* lastPtr() const { return items_.empty() ? nullptr : items_.back(); }
    void clearPtrs() { items_.clear(); }

    Store items_;
};

// Doubly linked list of T*, insertion order.
template <class T>
class zPlist : public zDblList {
public:
    class iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;
        iterator() = default;
        explicit iterator(Store::const_iterator it) : it_(it) {}
        T* operator*() const { return static_cast<T*>(*it_); }
        iterator& operator++() { ++it_; return *this; }
        iterator operator++(int) { iterator r = *this; ++it_; return r; }
        iterator& operator--() { --it_; return *this; }
        iterator operator--(int) { iterator r = *this; --it_; return r; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
    private:
        Store::const_iterator it_;
    };

    void append(T* p) { appendPtr(p); }
    void prepend(T* p) { prependPtr(p); }
    void insert(T* p) { appendPtr(p); }
    void insertAfter(T* after, T* p) { insertAfterPtr(after, p); }
    void insertAt(std::size_t i, T* p) { insertAtPtr(i, p); }
    bool remove(T* p) { return removePtr(p); }
    // Removes and returns the item at position i; null beyond the end.
    T* removeAt(std::size_t i) { return static_cast<T*>(removeAtPtr(i)); }
    T* removeFirst() { return removeAt(0); }
    T* removeLast() { return isEmpty() ? nullptr : removeAt(count() - 1); }
    // Forgets every pointer (deletes nothing).
    void removeAll() { clearPtrs(); }
    void clear() { clearPtrs(); }
    // Deletes every item, then empties the list.
    void clearAndDestroy()
    {
        Store old;
        old.swap(items_);
        for (void* p : old)
            delete static_cast<T*>(p);
    }

    // Position i from 0; null beyond the end.
    T* getAt(std::size_t i) const { return static_cast<T*>(getAtPtr(i)); }
    T* operator[](std::size_t i) const { return getAt(i); }
    T* first() const { return static_cast<T*>(firstPtr()); }
    T* last() const { return static_cast<T*>(lastPtr()); }
    bool contains(const T* p) const { return indexPtr(p) != RW_NPOS; }
    // Position of p, RW_NPOS when absent.
    std::size_t index(const T* p) const { return indexPtr(p); }
    // First item the predicate accepts, or null.
    T* find(const std::function<bool(const T*)>& pred) const
    {
        for (void* p : items_)
            if (pred(static_cast<const T*>(p)))
                return static_cast<T*>(p);
        return nullptr;
    }
    // Removes, in one pass, every item the predicate accepts; how many went.
    template <class Pred>
    std::size_t removeIf(Pred pred)
    {
        const std::size_t before = items_.size();
        items_.remove_if([&](void* p) { return pred(static_cast<T*>(p)); });
        return before - items_.size();
    }
    // Stable sort by a "less" predicate.
    void sort(const std::function<bool(const T*, const T*)>& less)
    {
        items_.sort([&](void* a, void* b) { return less(static_cast<const T*>(a), static_cast<const T*>(b)); });
    }

    iterator begin() const { return iterator(items_.cbegin()); }
    iterator end() const { return iterator(items_.cend()); }
};

// Singly linked list of T* (same operations; the kit keeps one representation).
template <class T>
class zSlist : public zPlist<T> {};

// Lists of text pointers.
class RWCStringDlist : public zPlist<RWCString> {};
class RWCStringSlist : public zSlist<RWCString> {};
