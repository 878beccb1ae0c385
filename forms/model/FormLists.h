#pragma once
// The return's values as a three-level tree: the form list (CForm2Dlist) holds form instances
// (CFormInstance), an instance the pages of its form (CPageValues), a page one value per field
// control (CFieldValue). A new instance takes its pages and fields from the page definition files
// ("<page id>.ctl") in the program folder. Each list owns its items; lookups return the first
// matching item in list order, or null or 0 when nothing matches.
//
// The lookups by key (findForm, findPage, findField) go through an index that each list builds on
// its first lookup and rebuilds when its item count changes or a key it holds no longer matches;
// items whose keys are set after they were appended (as the archive reader does) are found all the
// same. Code that removes and deletes items of a public list directly, and adds others so that the
// count stays the same, calls invalidateIndex() afterwards.
//
// The form list's walks by number (firstInstance ... nextSeries) and findInSeries go through a
// second index: sorted numbers per form and per series; the instances of a form and those attached
// to a parent (instancesOfForm, attachedInstances) through a third. An instance's numbers are InstanceKeys,
// which count every change, so the index is trusted only while the list's count and that count are
// what they were when it was built; adding and removing through the list keeps it up to date. While
// no key has changed, findForm also takes a key its index lacks as missing without a scan.

#include "forms/model/FieldValue.h"
#include "kit/tools/Lists.h"
#include "kit/tools/RWCString.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Instance flag bits.
inline constexpr std::uint32_t INSTANCE_MARKED_FOR_PRINT = 0x01000000u;
inline constexpr std::uint32_t INSTANCE_MARKED_FINISHED = 0x02000000u;
inline constexpr std::uint32_t INSTANCE_MARK = 0x00020000u;

// Series of form instances.
namespace series {
inline constexpr int Taxeringsblanketter = 1;
inline constexpr int BasicData = 2;
inline constexpr int Reports = 3;
inline constexpr int Ovriga = 4;
inline constexpr int ReturnCheck = 10;
inline constexpr int ReturnCheck2 = 11;
} // namespace series

// Where a form page binds its controls: per field number the member that holds the value.
struct FieldSlot {
    double* number = nullptr;      // Double, Float, Long, Single
    RWCString* text = nullptr;     // the text-like types
    CFieldTable* table = nullptr;  // Table
    const std::uint32_t* flags = nullptr; // the value's flags (explicit zero, hidden), any type
};

// The page ids of the form's definition files "<form number>???.ctl" in the program folder, ascending.
std::vector<int> findDefinitionPageIds(int formNo);

// A page's slots by field number. The table is as long as the highest number bound, and a number
// outside kLowestFieldNo-kHighestFieldNo (forms/definitions) is never bound, so no value can make it
// larger.
class CFieldStorage {
public:
    int getFieldCount() const { return fieldCount_; }
    void setFieldCount(int n) { fieldCount_ = n; }
    // The slot of a field number; null beyond the table.
    const FieldSlot* get(int fieldNo) const;
    // Grows the table to hold the field number; null for a number a page cannot have.
    FieldSlot* slot(int fieldNo);
    int size() const { return static_cast<int>(slots_.size()); }

private:
    int fieldCount_ = 0;
    std::vector<FieldSlot> slots_;
};

class CPageValues {
public:
    // Page id 0, no fields: the target of a read.
    CPageValues() = default;
    // Loads the fields from "<page id>.ctl".
    CPageValues(int pageId, int reserved);
    ~CPageValues();
    CPageValues(const CPageValues&) = delete;
    CPageValues& operator=(const CPageValues&) = delete;

    // One value per control of the page's definition file, with the control's default. A file that
    // cannot be opened gives the error box "Kan inte hitta fil med fältinformation." and no fields.
    void loadFields();
    // Back to the definition's defaults: number, text and flags of every value that has a control.
    void resetToDefaults();
    CFieldValue* findField(int fieldNo) const;
    // Binds the values whose numbers a page can have; any other value stays in the list (and in the
    // file) unbound.
    void bindFieldStorage(CFieldStorage& storage) const;

    int getFieldCount() const { return fieldCount; }
    void appendField(CFieldValue* value);
    // Forgets the lookup index (see the top of this file).
    void invalidateIndex() const { indexedCount_ = kNoIndex; }

    int pageId = 0;
    int reserved = 0;
    int fieldCount = 0;
    zPlist<CFieldValue> fields;

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    void buildIndex() const;
    CFieldValue* scanField(int fieldNo) const;
    CFieldValue* findFieldSlowly(int fieldNo) const;

    // Field number -> the first value with it; built from `fields` when it held indexedCount_ items.
    mutable std::vector<CFieldValue*> index_;
    mutable std::size_t indexedCount_ = kNoIndex;
};

// A number that places a form instance in its list: its form, instance, attachment or series number.
// It reads as an int; every change of any of them is counted (changes()), so that a list's index of
// them can tell whether it may be stale.
class InstanceKey {
public:
    explicit InstanceKey(int value = 0) noexcept : value_(value) { changed(); }
    // A copy stands in no list (an instance cannot be copied): making one changes nothing.
    InstanceKey(const InstanceKey& other) noexcept : value_(other.value_) {}
    InstanceKey& operator=(const InstanceKey& other) noexcept { return *this = other.value_; }
    InstanceKey& operator=(int value) noexcept
    {
        value_ = value;
        changed();
        return *this;
    }
    operator int() const noexcept { return value_; }
    InstanceKey& operator+=(int d) noexcept { return *this = value_ + d; }
    InstanceKey& operator-=(int d) noexcept { return *this = value_ - d; }
    InstanceKey& operator++() noexcept { return *this += 1; }
    InstanceKey& operator--() noexcept { return *this -= 1; }
    int operator++(int) noexcept
    {
        const int old = value_;
        *this += 1;
        return old;
    }
    int operator--(int) noexcept
    {
        const int old = value_;
        *this -= 1;
        return old;
    }

    // Keys made or changed since the start, in any list or none.
    static std::uint64_t changes() noexcept { return changes_.load(std::memory_order_relaxed); }

private:
    static void changed() noexcept { changes_.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> changes_{0};
    int value_;
};

class CFormInstance {
public:
    // All numbers 0, series 1, no pages: the target of a read.
    CFormInstance() = default;
    // Stores the values, then loads the form's pages.
    CFormInstance(int formNo, int instance, int attachmentNo, int parentAttachmentNo, int series,
                  std::uint32_t flags);
    ~CFormInstance();
    CFormInstance(const CFormInstance&) = delete;
    CFormInstance& operator=(const CFormInstance&) = delete;

    // One page per definition file "<form number>???.ctl" of the program folder, in page-id order.
    void loadPages();
    CPageValues* findPage(int pageId) const;
    // Page ids in numeric order; 0 for none.
    int firstPageId() const;
    int lastPageId() const;
    int previousPageId(int pageId) const;
    int nextPageId(int pageId) const;

    void appendPage(CPageValues* page);
    // Forgets the lookup index (see the top of this file).
    void invalidateIndex() const { indexedCount_ = kNoIndex; }

    std::uint32_t flags = 0;
    InstanceKey formNo{0};
    InstanceKey instance{0};
    InstanceKey attachmentNo{0};
    InstanceKey parentAttachmentNo{0};
    InstanceKey series{1};
    int pageCount = 0;
    zPlist<CPageValues> pages;

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    void buildIndex() const;
    CPageValues* scanPage(int pageId) const;

    // The pages with their ids, in list order.
    mutable std::vector<std::pair<int, CPageValues*>> index_;
    mutable std::size_t indexedCount_ = kNoIndex;
    // By a page id's distance from the form's first id (at the build): 1 + the position in index_
    // of the first page with that id, 0 for none. Empty when an id lies outside the form's
    // thousand ids (index_ is searched then).
    mutable std::vector<std::uint8_t> byOffset_;
    mutable unsigned firstId_ = 0;
    CPageValues* findPageSlowly(int pageId) const;
};

// Instances looked at by the form list's scans (findForm's, findInSeries' and the number walks', the
// searches of the instance to remove, and the building of their indexes) since the start: the large-return tests check that an operation
// looks at each instance a bounded number of times.
std::uint64_t formListScanVisits();

class CForm2Dlist {
public:
    CForm2Dlist() = default;
    ~CForm2Dlist();
    CForm2Dlist(const CForm2Dlist&) = delete;
    CForm2Dlist& operator=(const CForm2Dlist&) = delete;

    void deleteAll();
    // The existing instance with that form and instance number unchanged, else a new one appended.
    CFormInstance* addForm(int formNo, int instance, int attachmentNo, int parentAttachmentNo, int series,
                           std::uint32_t flags);
    void removeForm(int formNo, int instance);
    // Removes what removeForm would for each number a walk of the form's instances meets (of each
    // number the first in list order), in one pass over the list.
    void removeInstancesOf(int formNo);
    CFormInstance* findForm(int formNo, int instance) const;
    // The first instance of series 1 with the attachment number.
    CFormInstance* findByAttachmentNumber(int attachmentNo) const;
    CFormInstance* findInSeries(int attachmentNo, int series) const;

    // Walks in numeric order; 0 for none.
    int firstInstance(int formNo) const;
    int lastInstance(int formNo) const;
    int previousInstance(int formNo, int n) const;
    int nextInstance(int formNo, int n) const;
    int firstAttachmentNumber(int series) const;
    int lastAttachmentNumber(int series) const;
    int previousAttachmentNumber(int n, int series) const;
    int nextAttachmentNumber(int n, int series) const;
    int firstSeries() const;
    int lastSeries() const;
    int nextSeries(int series) const;
    // What a walk from firstInstance by nextInstance meets: each number once, rising, ending before
    // a 0 (which ends such a walk at once).
    std::vector<int> instanceNumbersInWalkOrder(int formNo) const;
    // What a walk from firstAttachmentNumber by nextAttachmentNumber meets, as findInSeries finds
    // each number: the first instance of it in list order.
    std::vector<CFormInstance*> seriesInWalkOrder(int series) const;
    // The instances of a form in instance order, of a number held twice the first in list order.
    const std::vector<CFormInstance*>& instancesOfForm(int formNo) const;
    // Those of them whose parent has the attachment number (none for 0), in instance order.
    const std::vector<CFormInstance*>& attachedInstances(int formNo, int parentAttachmentNo) const;

    int getCount() const { return count; }
    void appendInstance(CFormInstance* instance);
    // Exchanges the contents of two lists (a list read aside replaces the open one whole).
    void swap(CForm2Dlist& other);
    // Forgets the lookup indexes (see the top of this file).
    void invalidateIndex() const
    {
        indexedCount_ = kNoIndex;
        walkCount_ = kNoIndex;
        familyCount_ = kNoIndex;
    }

    int reservedA = 0;
    int reservedB = 0;
    int count = 0;
    zPlist<CFormInstance> instances;

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    void buildIndex() const;
    CFormInstance* scanForm(int formNo, int instance) const;

    static std::uint64_t hitKey(int formNo, int instance)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(formNo)) << 32) |
               static_cast<std::uint32_t>(instance);
    }
    static std::size_t hitSlot(int formNo, int instance)
    {
        return (static_cast<unsigned>(formNo) * 2654435761u + static_cast<unsigned>(instance) * 40503u) >> 27;
    }
    // What findForm found in index_ lately, by a hash of the key: an entry stands while the index
    // is the one it came from, which every change of index_ marks by counting indexVersion_.
    struct Hit {
        std::uint64_t key = 0;
        CFormInstance* form = nullptr;
        std::uint64_t version = 0;
    };
    mutable std::array<Hit, 32> hits_{};
    mutable std::uint64_t indexVersion_ = 1;
    CFormInstance* findFormInIndex(int formNo, int instance) const;

    // (form number, instance) -> the first instance with them.
    mutable std::unordered_map<std::uint64_t, CFormInstance*> index_;
    mutable std::size_t indexedCount_ = kNoIndex;
    // The key changes counted when the index last held every instance: while they stand, a key
    // the index lacks is in no instance. The instances left out as a key's second or later.
    mutable std::uint64_t indexedChanges_ = ~std::uint64_t{0};
    mutable std::size_t duplicates_ = 0;
    // The key changes at the last miss that needed a scan: a second miss with none between rebuilds.
    mutable std::uint64_t missChanges_ = ~std::uint64_t{0};

    // The walks' index: per form its instance numbers, per series its attachment numbers, both
    // ascending with repeats; the series ascending without; per (series, attachment number) how
    // many instances have it and the first of them in list order.
    struct Walks {
        std::unordered_map<int, std::vector<int>> instances;
        std::unordered_map<int, std::vector<int>> attachments;
        std::vector<int> series;
        std::unordered_map<std::uint64_t, std::pair<std::size_t, CFormInstance*>> bySeriesNumber;
    };
    // The index when it can be trusted or is worth building (always with `build`); null when the
    // caller is to scan.
    const Walks* walks(bool build = false) const;
    bool walksCurrent() const { return walkCount_ == instances.count() && walkChanges_ == InstanceKey::changes(); }
    // Keeps the lookup indexes up to date as an instance joins or leaves the list.
    void indexAdded(CFormInstance* f, std::uint64_t changesBefore);
    void indexRemoved(CFormInstance* f);

    // The family index: per form its instances as instancesOfForm gives them, per (form, parent's
    // attachment number) the attached ones; trusted while the count and the key changes stand.
    struct Family {
        std::unordered_map<int, std::vector<CFormInstance*>> instances;
        std::unordered_map<std::uint64_t, std::vector<CFormInstance*>> attached;
    };
    const Family& family() const;
    void familyAdded(CFormInstance* f, std::uint64_t changesBefore);
    void familyRemoved(CFormInstance* f);
    mutable Family family_;
    mutable std::size_t familyCount_ = kNoIndex;
    mutable std::uint64_t familyChanges_ = 0;
    mutable std::size_t familyDuplicates_ = 0; // instances left out as a number's second or later

    mutable Walks walks_;
    mutable std::size_t walkCount_ = kNoIndex;
    mutable std::uint64_t walkChanges_ = 0;
    // The list as the last call that found the index stale saw it: a walk that sees it unchanged
    // builds the index, one that follows a change scans.
    mutable std::size_t staleCount_ = kNoIndex;
    mutable std::uint64_t staleChanges_ = 0;
};

// The lookups' common case inline: an index that stands and holds the key.

inline CFieldValue* CPageValues::findField(int fieldNo) const
{
    const auto no = static_cast<std::size_t>(fieldNo);
    if (indexedCount_ == fields.count() && no < index_.size()) {
        CFieldValue* v = index_[no];
        if (v && v->fieldNo == fieldNo)
            return v;
    }
    return findFieldSlowly(fieldNo);
}

inline CPageValues* CFormInstance::findPage(int pageId) const
{
    const auto offset = static_cast<std::size_t>(static_cast<unsigned>(pageId) - firstId_);
    if (indexedCount_ == pages.count() && offset < byOffset_.size() && byOffset_[offset]) {
        CPageValues* p = index_[byOffset_[offset] - 1u].second;
        if (p->pageId == pageId)
            return p;
    }
    return findPageSlowly(pageId);
}

inline CFormInstance* CForm2Dlist::findForm(int formNo, int instance) const
{
    // The index unchanged since it gave this key's instance: it would give the same one.
    const Hit& hit = hits_[hitSlot(formNo, instance)];
    if (hit.version == indexVersion_ && indexedCount_ == instances.count() && hit.key == hitKey(formNo, instance) &&
        hit.form->formNo == formNo && hit.form->instance == instance)
        return hit.form;
    return findFormInIndex(formNo, instance);
}
