/*
 * Counts changes to values and instances in process-wide atomic counters, and lets one journal per
 * thread remember what the changed items held before. noteValue raises the total, the form's count
 * and the page's slot, noteInstance only the first two; both then hand the old state to the
 * thread's open journal. The outermost Journal owns that record from construction to destruction.
 * changedAny compares it with the live objects through their addresses, which is why an object
 * that goes must be forgotten first.
 */
#include "forms/model/ValueChanges.h"

#include "forms/model/FormLists.h"

#include <array>
#include <atomic>
#include <bit>
#include <unordered_map>

namespace valuechanges {

struct Journal::Kept {
    struct Value {
        double number;
        RWCString text;
        std::uint32_t flags;
    };
    std::unordered_map<const CFieldValue*, Value> values;
    std::unordered_map<const CFormInstance*, std::uint32_t> instances;
    bool gone = false;
};

namespace {

// Form numbers are below 1000; any other counts in the total alone.
constexpr int kForms = 1000;
std::atomic<std::uint64_t> all{0};
std::array<std::atomic<std::uint64_t>, kForms> byForm{};
// Pages share a count by a hash of their id.
constexpr std::size_t kPageCounts = 4096;
std::array<std::atomic<std::uint64_t>, kPageCounts> byPage{};

std::size_t pageSlot(int pageId) noexcept
{
    // The shift keeps the top 12 bits of the 32-bit product, 0 to 4095, so it must change together
    // with kPageCounts. Page id 1 gives slot 2531.
    return (static_cast<unsigned>(pageId) * 2654435761u) >> 20;
}

thread_local Journal::Kept* openJournal = nullptr;

void count(int formNo) noexcept
{
    all.fetch_add(1, std::memory_order_relaxed);
    if (formNo >= 0 && formNo < kForms)
        byForm[static_cast<std::size_t>(formNo)].fetch_add(1, std::memory_order_relaxed);
}

bool same(double a, double b)
{
    // Compared by bits: a NaN equals itself, which == would deny, while 0.0 and -0.0 differ.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

void noteValue(int pageId, const CFieldValue& value, double number, const RWCString& text, std::uint32_t flags)
{
    count(pageId / 1000);
    byPage[pageSlot(pageId)].fetch_add(1, std::memory_order_relaxed);
    // try_emplace leaves an existing entry alone, so after 10 to 20 to 30 the journal still holds
    // 10.
    if (openJournal)
        openJournal->values.try_emplace(&value, Journal::Kept::Value{number, text, flags});
}

void noteInstance(const CFormInstance& instance, std::uint32_t flags)
{
    count(instance.formNo);
    if (openJournal)
        openJournal->instances.try_emplace(&instance, flags);
}

namespace detail {

thread_local bool journalOpen = false;

void forget(const void* item)
{
    if (!openJournal)
        return;
    const bool kept = openJournal->values.erase(static_cast<const CFieldValue*>(item)) != 0 ||
                      openJournal->instances.erase(static_cast<const CFormInstance*>(item)) != 0;
    openJournal->gone = openJournal->gone || kept;
}

} // namespace detail

std::uint64_t total() noexcept
{
    return all.load(std::memory_order_relaxed);
}

std::uint64_t ofForm(int formNo) noexcept
{
    return formNo >= 0 && formNo < kForms ? byForm[static_cast<std::size_t>(formNo)].load(std::memory_order_relaxed)
                                          : 0;
}

std::uint64_t ofPage(int pageId) noexcept
{
    return byPage[pageSlot(pageId)].load(std::memory_order_relaxed);
}

Journal::Journal()
{
    if (!openJournal) {
        kept_ = std::make_unique<Kept>();
        openJournal = kept_.get();
        detail::journalOpen = true;
    }
}

Journal::~Journal()
{
    // A nested journal has no record of its own and must leave the outer one open.
    if (kept_) {
        openJournal = nullptr;
        detail::journalOpen = false;
    }
}

bool Journal::changedAny(std::uint32_t ignoredInstanceBits) const
{
    if (!kept_ || kept_->gone)
        return true;
    for (const auto& [value, before] : kept_->values)
        if (!same(value->number, before.number) || value->text != before.text || value->flags != before.flags)
            return true;
    // XOR gives the bits that differ: 5 against 7 gives 2, which is no change when that bit is
    // ignored.
    for (const auto& [instance, flags] : kept_->instances)
        if ((instance->flags ^ flags) & ~ignoredInstanceBits)
            return true;
    return false;
}

} // namespace valuechanges
