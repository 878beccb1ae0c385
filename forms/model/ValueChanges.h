#pragma once
// The changes made to values through the field API (CUxForm) in this process, counted by form number
// and by page: a
// value's number, text or flags, or an instance's flags, set to something other than it held (table
// cells are not counted). Code that keeps what a computation over the values gave compares the counts
// of the forms the computation reads before and after. A journal tells whether a computation that
// writes through the field API left any value other than it found it, whatever it wrote meanwhile.

#include "kit/tools/RWCString.h"

#include <cstdint>
#include <memory>

class CFieldValue;
class CFormInstance;

namespace valuechanges {

// Called by the field API for a change of a value of that page, with what the value or instance held
// before it.
void noteValue(int pageId, const CFieldValue& value, double number, const RWCString& text, std::uint32_t flags);
void noteInstance(const CFormInstance& instance, std::uint32_t flags);

namespace detail {
extern thread_local bool journalOpen;
void forget(const void* item);
} // namespace detail
// Called as a value or an instance goes: a journal that kept it forgets it and answers that values
// changed (what it kept is gone from the return).
inline void forgetValue(const CFieldValue& value)
{
    if (detail::journalOpen)
        detail::forget(&value);
}
inline void forgetInstance(const CFormInstance& instance)
{
    if (detail::journalOpen)
        detail::forget(&instance);
}

// Every change counted so far.
std::uint64_t total() noexcept;
// The changes counted so far of one form.
std::uint64_t ofForm(int formNo) noexcept;
// A count that has moved with every change of the page's values so far (and may move with others').
std::uint64_t ofPage(int pageId) noexcept;

// While one lives, the first change of each value and instance by this thread keeps what it held.
// Journals do not nest: one opened inside another keeps nothing and answers that values changed.
// A value or instance it kept that goes meanwhile makes it answer that values changed.
class Journal {
public:
    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Whether a value or instance changed meanwhile holds something other than it held before; the
    // instance flags named are not looked at.
    bool changedAny(std::uint32_t ignoredInstanceBits = 0) const;

    // What the journal keeps.
    struct Kept;

private:
    std::unique_ptr<Kept> kept_;
};

} // namespace valuechanges
