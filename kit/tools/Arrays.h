#pragma once
// Growable indexed arrays.

#include <cstddef>
#include <vector>

namespace kit {

// Indexed pointers; owns nothing. slot(i) grows the array (the field-storage table grows on lookup);
// get(i) beyond the end is null.
template <class T>
class PtrArray {
public:
    PtrArray() = default;
    explicit PtrArray(std::size_t size) : items_(size, nullptr) {}

    std::size_t size() const { return items_.size(); }
    T* get(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    T* operator[](std::size_t i) const { return get(i); }
    T*& slot(std::size_t i)
    {
        if (i >= items_.size())
            items_.resize(i + 1, nullptr);
        return items_[i];
    }
    void set(std::size_t i, T* p) { slot(i) = p; }
    void resize(std::size_t n) { items_.resize(n, nullptr); }
    void clear() { items_.clear(); }
    // Deletes every item and empties the array.
    void clearAndDestroy()
    {
        for (T* p : items_)
            delete p;
        items_.clear();
    }

private:
    std::vector<T*> items_;
};

// Integers with default value 0. get(i) beyond the end is 0 and does not grow; set(i) grows to the
// larger of size + grow step and i + 1, but never beyond the limit fixed at construction, so an index
// read from an outside file cannot exhaust memory.
class IntArray {
public:
    static constexpr std::size_t kDefaultLimit = 1u << 20;

    explicit IntArray(std::size_t limit = kDefaultLimit, std::size_t growStep = 0)
        : limit_(limit), step_(growStep) {}

    std::size_t size() const { return items_.size(); }
    std::size_t limit() const { return limit_; }
    std::size_t growStep() const { return step_; }
    void setGrowStep(std::size_t step) { step_ = step; }

    int get(std::size_t i) const { return i < items_.size() ? items_[i] : 0; }
    int operator[](std::size_t i) const { return get(i); }
    // False (nothing stored) when i is at or beyond the limit.
    bool set(std::size_t i, int value);
    void clear() { items_.clear(); }

private:
    std::vector<int> items_;
    std::size_t limit_;
    std::size_t step_;
};

} // namespace kit
