#include "forms/model/FormLists.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/ValueChanges.h"
#include "forms/model/Identifiers.h"
#include "forms/model/MainWindowIface.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <sys/stat.h>
#include <ctime>

namespace {

RWCString definitionFilePath(int pageId)
{
    return getProgramFolder() + "\\" + intToString(pageId) + ".ctl";
}

using PageControls = std::shared_ptr<const std::vector<CControlData>>;

// A page's control records; null (after the error box) when the file cannot be opened. Every new
// instance takes its values from them, so a file read whole is kept while its size and time stand
// (looked at under the name the build gives it, in the program folder); a file changed in the last
// second is read again, as its time may not yet tell a second change from the first.
PageControls readPageControls(int pageId)
{
    struct Read {
        std::string folder;
        struct timespec stamp {};
        off_t size = 0;
        PageControls records;
    };
    static std::mutex guard;
    static std::unordered_map<int, Read> read;
    const std::filesystem::path& folder = kit::folders().programFolder();
    const std::string file = (folder / (std::to_string(pageId) + ".ctl")).string();
    struct stat st {};
    const bool settled = ::stat(file.c_str(), &st) == 0 && st.st_mtim.tv_sec + 1 < std::time(nullptr);
    if (settled) {
        std::lock_guard<std::mutex> lock(guard);
        const auto it = read.find(pageId);
        if (it != read.end() && it->second.folder == folder.native() && it->second.size == st.st_size &&
            it->second.stamp.tv_sec == st.st_mtim.tv_sec && it->second.stamp.tv_nsec == st.st_mtim.tv_nsec)
            return it->second.records;
    }
    auto records = std::make_shared<std::vector<CControlData>>();
    const DefinitionFileResult result = readControlFile(definitionFilePath(pageId), *records);
    if (result.status == DefinitionFileStatus::missing) {
        formModelErrorBox("Kan inte hitta fil med fältinformation.");
        return nullptr;
    }
    if (settled && result.status == DefinitionFileStatus::ok) {
        std::lock_guard<std::mutex> lock(guard);
        read[pageId] = Read{folder.native(), st.st_mtim, st.st_size, records};
    }
    return records;
}

bool isBareBaseName(const RWCString& text)
{
    return text.first("\\/:.") == RW_NPOS;
}

std::atomic<std::uint64_t> scanVisits{0};

// Each scanning lookup of the form list looks at every instance once.
const zPlist<CFormInstance>& scanned(const zPlist<CFormInstance>& instances)
{
    scanVisits.fetch_add(instances.count(), std::memory_order_relaxed);
    return instances;
}

// Walk helpers over a set of numbers: the extreme, then the neighbour.
template <class Items, class Key, class Pred>
int lowest(const Items& items, Key key, Pred pred)
{
    bool found = false;
    int best = 0;
    for (auto* item : items) {
        if (!pred(item))
            continue;
        const int v = key(item);
        if (!found || v < best) {
            best = v;
            found = true;
        }
    }
    return found ? best : 0;
}

template <class Items, class Key, class Pred>
int highest(const Items& items, Key key, Pred pred)
{
    bool found = false;
    int best = 0;
    for (auto* item : items) {
        if (!pred(item))
            continue;
        const int v = key(item);
        if (!found || v > best) {
            best = v;
            found = true;
        }
    }
    return found ? best : 0;
}

// The nearest number below or above n, one pass over the items; 0 when there is none. The walks
// call these once a step, so a pass saved counts over a long list.
template <class Items, class Key, class Pred>
int below(const Items& items, Key key, Pred pred, int n)
{
    return highest(items, key, [&](auto* item) { return pred(item) && key(item) < n; });
}

template <class Items, class Key, class Pred>
int above(const Items& items, Key key, Pred pred, int n)
{
    return lowest(items, key, [&](auto* item) { return pred(item) && key(item) > n; });
}

} // namespace

std::uint64_t formListScanVisits() { return scanVisits.load(std::memory_order_relaxed); }

std::vector<int> findDefinitionPageIds(int formNo)
{
    // Listing the program folder is the costly part of parsing a form label, which the form manager
    // does for every node and a calculation's reference text for every field it cannot read; the
    // answer is kept until the folder changes (a page added or removed). A folder changed in the last
    // second is listed again: its time stamp may not yet tell a second change from the first. The
    // folder is looked at by its own path: its text goes through the drive mappings, a cost paid
    // only when it is listed.
    struct Listed {
        std::filesystem::file_time_type stamp;
        std::vector<int> ids;
    };
    static std::mutex guard;
    static std::map<std::pair<std::string, int>, Listed> listed;
    const std::filesystem::path& dir = kit::folders().programFolder();
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(dir, ec);
    const auto key = std::make_pair(dir.string(), formNo);
    const bool settled = !ec && std::filesystem::file_time_type::clock::now() - stamp > std::chrono::seconds(1);
    if (settled) {
        std::lock_guard<std::mutex> lock(guard);
        const auto it = listed.find(key);
        if (it != listed.end() && it->second.stamp == stamp)
            return it->second.ids;
    }
    const RWCString pattern = getProgramFolder() + "\\" + intToString(formNo) + "???.ctl";
    std::vector<int> ids;
    kit::FindFile search;
    kit::FindData found;
    for (bool ok = findFile(pattern, found, search, 1); ok; ok = findFile(pattern, found, search, 0)) {
        RWCString base = found.name;
        const std::size_t dot = base.last('.');
        if (dot != RW_NPOS)
            base = base(0, dot);
        ids.push_back(stringToLong(base));
    }
    std::sort(ids.begin(), ids.end());
    if (settled) {
        std::lock_guard<std::mutex> lock(guard);
        listed[key] = Listed{stamp, ids};
    }
    return ids;
}

// ---- CFieldStorage ----

const FieldSlot* CFieldStorage::get(int fieldNo) const
{
    if (fieldNo < 0 || fieldNo >= static_cast<int>(slots_.size()))
        return nullptr;
    return &slots_[static_cast<std::size_t>(fieldNo)];
}

FieldSlot* CFieldStorage::slot(int fieldNo)
{
    if (fieldNo < kLowestFieldNo || fieldNo > kHighestFieldNo)
        return nullptr;
    const auto i = static_cast<std::size_t>(fieldNo);
    if (i >= slots_.size())
        slots_.resize(i + 1);
    return &slots_[i];
}

// ---- CPageValues ----

CPageValues::CPageValues(int pageId, int reserved) : pageId(pageId), reserved(reserved)
{
    loadFields();
}

CPageValues::~CPageValues()
{
    fields.clearAndDestroy();
}

void CPageValues::appendField(CFieldValue* value)
{
    fields.append(value);
    ++fieldCount;
}

void CPageValues::loadFields()
{
    const PageControls records = readPageControls(pageId);
    if (!records)
        return;
    for (const CControlData& r : *records) {
        const std::uint32_t type = r.type();
        RWCString text = r.text;
        double number = 0.0;
        if (type & NUMERIC_TYPES) {
            number = stringToDouble(text);
            if (type & LONG_FIELD)
                number = roundHalfUp(number);
        } else if (type & BITMAPBUTTON_FIELD) {
            if (!text.isNull() && isBareBaseName(text))
                text = getProgramFolder() + "\\" + text + ".bmp";
        } else if (type & DATE_FIELD) {
            if (text == "d" || text == "D")
                text = getToday();
        }
        appendField(new CFieldValue(r.controlNo, number, text, r.flags));
    }
}

void CPageValues::resetToDefaults()
{
    const PageControls records = readPageControls(pageId);
    if (!records)
        return;
    for (const CControlData& r : *records) {
        CFieldValue* value = findField(r.controlNo);
        if (!value)
            continue;
        value->flags = r.flags;
        value->text = r.text;
        value->number = 0.0;
        if (r.type() & NUMERIC_TYPES)
            setFieldValueNumber(*value, stringToDouble(r.text));
    }
}

CFieldValue* CPageValues::scanField(int fieldNo) const
{
    for (CFieldValue* v : fields)
        if (v->fieldNo == fieldNo)
            return v;
    return nullptr;
}

void CPageValues::buildIndex() const
{
    index_.clear();
    for (CFieldValue* v : fields) {
        if (v->fieldNo < kLowestFieldNo || v->fieldNo > kHighestFieldNo)
            continue;
        const auto no = static_cast<std::size_t>(v->fieldNo);
        if (no >= index_.size())
            index_.resize(no + 1, nullptr);
        if (!index_[no])
            index_[no] = v;
    }
    indexedCount_ = fields.count();
}

CFieldValue* CPageValues::findFieldSlowly(int fieldNo) const
{
    if (indexedCount_ != fields.count())
        buildIndex();
    const auto no = static_cast<std::size_t>(fieldNo);
    CFieldValue* v = fieldNo >= 0 && no < index_.size() ? index_[no] : nullptr;
    if (v && v->fieldNo == fieldNo)
        return v;
    // Not indexed, or a key changed since the index was built: the scan decides, and a hit means
    // the index is stale.
    v = scanField(fieldNo);
    if (v)
        buildIndex();
    return v;
}

void CPageValues::bindFieldStorage(CFieldStorage& storage) const
{
    storage.setFieldCount(fieldCount);
    for (CFieldValue* v : fields) {
        FieldSlot* slot = storage.slot(v->fieldNo);
        if (!slot)
            continue;
        *slot = FieldSlot{};
        slot->flags = &v->flags;
        const std::uint32_t type = v->type();
        if (type & NUMERIC_TYPES)
            slot->number = &v->number;
        else if (type & TABLE_FIELD)
            slot->table = v->getTable();
        else if (type & (TEXT_TYPES & ~TABLE_FIELD))
            slot->text = &v->text;
    }
}

// ---- CFormInstance ----

CFormInstance::CFormInstance(int formNo, int instance, int attachmentNo, int parentAttachmentNo, int series,
                             std::uint32_t flags)
    : flags(flags), formNo(formNo), instance(instance), attachmentNo(attachmentNo),
      parentAttachmentNo(parentAttachmentNo), series(series)
{
    loadPages();
}

CFormInstance::~CFormInstance()
{
    valuechanges::forgetInstance(*this);
    pages.clearAndDestroy();
}

void CFormInstance::appendPage(CPageValues* page)
{
    pages.append(page);
    ++pageCount;
}

void CFormInstance::loadPages()
{
    // The folder search's order is not the page order; every walk is by page id.
    for (int id : findDefinitionPageIds(formNo))
        appendPage(new CPageValues(id, 0));
}

CPageValues* CFormInstance::scanPage(int pageId) const
{
    for (CPageValues* p : pages)
        if (p->pageId == pageId)
            return p;
    return nullptr;
}

namespace {
// A form's page ids: its number times this, plus up to this less one.
constexpr unsigned kPagesPerForm = 1000;
} // namespace

void CFormInstance::buildIndex() const
{
    index_.clear();
    byOffset_.clear();
    firstId_ = static_cast<unsigned>(formNo) * kPagesPerForm; // modulo 2^32, as the offsets
    bool direct = pages.count() < 256;
    for (CPageValues* p : pages) {
        const auto offset = static_cast<std::size_t>(static_cast<unsigned>(p->pageId) - firstId_);
        if (offset >= kPagesPerForm)
            direct = false;
        if (direct) {
            if (offset >= byOffset_.size())
                byOffset_.resize(offset + 1, 0);
            if (!byOffset_[offset])
                byOffset_[offset] = static_cast<std::uint8_t>(index_.size() + 1);
        }
        index_.emplace_back(p->pageId, p);
    }
    if (!direct)
        byOffset_.clear();
    indexedCount_ = pages.count();
}

CPageValues* CFormInstance::findPageSlowly(int pageId) const
{
    if (indexedCount_ != pages.count())
        buildIndex();
    // The first indexed page with the id: by its offset when every id has one.
    const std::pair<int, CPageValues*>* first = nullptr;
    const auto offset = static_cast<std::size_t>(static_cast<unsigned>(pageId) - firstId_);
    if (!byOffset_.empty()) {
        if (offset < byOffset_.size() && byOffset_[offset])
            first = &index_[byOffset_[offset] - 1u];
    } else {
        for (const auto& entry : index_)
            if (entry.first == pageId) {
                first = &entry;
                break;
            }
    }
    if (first && first->second->pageId == pageId)
        return first->second;
    // Not indexed, or a key changed since the index was built: the scan decides, and a hit means
    // the index is stale.
    CPageValues* p = scanPage(pageId);
    if (p)
        buildIndex();
    return p;
}

namespace {
const auto pageKey = [](const CPageValues* p) { return p->pageId; };
const auto anyPage = [](const CPageValues*) { return true; };
} // namespace

int CFormInstance::firstPageId() const { return lowest(pages, pageKey, anyPage); }
int CFormInstance::lastPageId() const { return highest(pages, pageKey, anyPage); }
int CFormInstance::previousPageId(int pageId) const { return below(pages, pageKey, anyPage, pageId); }
int CFormInstance::nextPageId(int pageId) const { return above(pages, pageKey, anyPage, pageId); }

// ---- CForm2Dlist ----

CForm2Dlist::~CForm2Dlist()
{
    deleteAll();
}

void CForm2Dlist::deleteAll()
{
    invalidateIndex();
    while (CFormInstance* f = instances.removeFirst()) {
        delete f;
        --count;
    }
}

void CForm2Dlist::appendInstance(CFormInstance* instance)
{
    const std::uint64_t changes = InstanceKey::changes();
    instances.append(instance);
    ++count;
    indexAdded(instance, changes);
}

void CForm2Dlist::swap(CForm2Dlist& other)
{
    std::swap(reservedA, other.reservedA);
    std::swap(reservedB, other.reservedB);
    std::swap(count, other.count);
    std::swap(instances, other.instances);
    invalidateIndex();
    other.invalidateIndex();
}

CFormInstance* CForm2Dlist::addForm(int formNo, int instance, int attachmentNo, int parentAttachmentNo,
                                    int series, std::uint32_t flags)
{
    if (CFormInstance* existing = findForm(formNo, instance))
        return existing;
    // The new instance's keys count as changes; they are the only ones until it is appended.
    const std::uint64_t changes = InstanceKey::changes();
    auto* created = new CFormInstance(formNo, instance, attachmentNo, parentAttachmentNo, series, flags);
    instances.append(created);
    ++count;
    indexAdded(created, changes);
    return created;
}

void CForm2Dlist::removeForm(int formNo, int instance)
{
    CFormInstance* f = findForm(formNo, instance);
    if (!f)
        return;
    indexRemoved(f);
    scanned(instances); // the search of its place
    instances.remove(f);
    --count;
    delete f;
}

void CForm2Dlist::removeInstancesOf(int formNo)
{
    // What the walk meets, as findForm finds each number: rising, ending before a 0.
    std::unordered_set<const CFormInstance*> going;
    for (const CFormInstance* f : instancesOfForm(formNo)) {
        if (f->instance == 0)
            break;
        going.insert(f);
    }
    if (going.empty())
        return;
    scanned(instances);
    const std::size_t removed = instances.removeIf([&](CFormInstance* f) { return going.count(f) > 0; });
    count -= static_cast<int>(removed);
    invalidateIndex();
    for (const CFormInstance* f : going)
        delete f;
}

namespace {
std::uint64_t formKey(int formNo, int instance)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(formNo)) << 32) |
           static_cast<std::uint32_t>(instance);
}
} // namespace

const CForm2Dlist::Family& CForm2Dlist::family() const
{
    const std::uint64_t changes = InstanceKey::changes();
    if (familyCount_ == instances.count() && familyChanges_ == changes)
        return family_;
    family_ = Family{};
    for (CFormInstance* f : scanned(instances))
        family_.instances[f->formNo].push_back(f);
    familyDuplicates_ = instances.count();
    for (auto& [formNo, found] : family_.instances) {
        // In instance order, list order among equal numbers, of which the first stays.
        std::stable_sort(found.begin(), found.end(),
                         [](const CFormInstance* a, const CFormInstance* b) { return a->instance < b->instance; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const CFormInstance* a, const CFormInstance* b) { return a->instance == b->instance; }),
                    found.end());
        familyDuplicates_ -= found.size();
        for (CFormInstance* f : found)
            if (f->parentAttachmentNo != 0)
                family_.attached[formKey(formNo, f->parentAttachmentNo)]
                    .push_back(f);
    }
    familyCount_ = instances.count();
    familyChanges_ = changes;
    return family_;
}

namespace {
const auto byInstance = [](const CFormInstance* a, const CFormInstance* b) { return a->instance < b->instance; };
} // namespace

void CForm2Dlist::familyAdded(CFormInstance* f, std::uint64_t changesBefore)
{
    if (familyCount_ + 1 != instances.count() || familyChanges_ != changesBefore) {
        familyCount_ = kNoIndex;
        return;
    }
    // Appended last, the instance is the first of its number only when no other holds it.
    auto& run = family_.instances[f->formNo];
    const auto at = std::lower_bound(run.begin(), run.end(), f, byInstance);
    if (at == run.end() || (*at)->instance != f->instance) {
        run.insert(at, f);
        if (f->parentAttachmentNo != 0) {
            auto& attached = family_.attached[formKey(f->formNo, f->parentAttachmentNo)];
            attached.insert(std::lower_bound(attached.begin(), attached.end(), f, byInstance), f);
        }
    } else {
        ++familyDuplicates_;
    }
    familyCount_ = instances.count();
    familyChanges_ = InstanceKey::changes();
}

void CForm2Dlist::familyRemoved(CFormInstance* f)
{
    // Called while the instance is still in the list.
    if (familyCount_ != instances.count() || familyChanges_ != InstanceKey::changes()) {
        familyCount_ = kNoIndex;
        return;
    }
    auto& run = family_.instances[f->formNo];
    const auto it = std::lower_bound(run.begin(), run.end(), f, byInstance);
    if (it == run.end() || *it != f) {
        --familyDuplicates_; // a second of its number
    } else if (familyDuplicates_ > 0) {
        familyCount_ = kNoIndex; // a second of its number may take its place
        return;
    } else {
        run.erase(it);
        if (f->parentAttachmentNo != 0) {
            auto& attached = family_.attached[formKey(f->formNo, f->parentAttachmentNo)];
            attached.erase(std::remove(attached.begin(), attached.end(), f), attached.end());
        }
    }
    familyCount_ = instances.count() - 1;
}

const std::vector<CFormInstance*>& CForm2Dlist::instancesOfForm(int formNo) const
{
    static const std::vector<CFormInstance*> none;
    const Family& f = family();
    const auto it = f.instances.find(formNo);
    return it == f.instances.end() ? none : it->second;
}

const std::vector<CFormInstance*>& CForm2Dlist::attachedInstances(int formNo, int parentAttachmentNo) const
{
    static const std::vector<CFormInstance*> none;
    if (parentAttachmentNo == 0)
        return none;
    const Family& f = family();
    const auto it = f.attached.find(formKey(formNo, parentAttachmentNo));
    return it == f.attached.end() ? none : it->second;
}

CFormInstance* CForm2Dlist::scanForm(int formNo, int instance) const
{
    for (CFormInstance* f : scanned(instances))
        if (f->formNo == formNo && f->instance == instance)
            return f;
    return nullptr;
}

void CForm2Dlist::buildIndex() const
{
    ++indexVersion_;
    index_.clear();
    index_.reserve(instances.count());
    duplicates_ = 0;
    for (CFormInstance* f : instances)
        if (!index_.emplace(formKey(f->formNo, f->instance), f).second) // the first of a key stays
            ++duplicates_;
    indexedCount_ = instances.count();
    indexedChanges_ = InstanceKey::changes();
}

CFormInstance* CForm2Dlist::findFormInIndex(int formNo, int instance) const
{
    if (indexedCount_ != instances.count())
        buildIndex();
    const std::uint64_t key = formKey(formNo, instance);
    Hit& hit = hits_[hitSlot(formNo, instance)];
    const auto it = index_.find(key);
    if (it != index_.end() && it->second->formNo == formNo && it->second->instance == instance) {
        hit = Hit{key, it->second, indexVersion_};
        return it->second;
    }
    // No key has changed since the index was built: it holds every instance.
    if (indexedChanges_ == InstanceKey::changes())
        return nullptr;
    // Not indexed, or a key changed since the index was built: the scan decides, and a hit means
    // the index is stale.
    // A second miss with no key changed in between builds the index, which then answers misses
    // without a scan.
    const std::uint64_t changes = InstanceKey::changes();
    CFormInstance* f = scanForm(formNo, instance);
    if (f || missChanges_ == changes)
        buildIndex();
    else
        missChanges_ = changes;
    return f;
}

CFormInstance* CForm2Dlist::findByAttachmentNumber(int attachmentNo) const
{
    return findInSeries(attachmentNo, series::Taxeringsblanketter);
}

namespace {
std::uint64_t seriesNumberKey(int seriesNo, int attachmentNo) { return formKey(seriesNo, attachmentNo); }

template <class Vec>
void insertSorted(Vec& numbers, int n)
{
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), n), n);
}

template <class Vec>
void eraseOne(Vec& numbers, int n)
{
    const auto it = std::lower_bound(numbers.begin(), numbers.end(), n);
    if (it != numbers.end() && *it == n)
        numbers.erase(it);
}

// The walks over an ascending run of numbers, as the scans give them: 0 for none.
int firstOf(const std::vector<int>* numbers) { return numbers && !numbers->empty() ? numbers->front() : 0; }
int lastOf(const std::vector<int>* numbers) { return numbers && !numbers->empty() ? numbers->back() : 0; }

int after(const std::vector<int>* numbers, int n)
{
    if (!numbers)
        return 0;
    const auto it = std::upper_bound(numbers->begin(), numbers->end(), n);
    return it == numbers->end() ? 0 : *it;
}

int before(const std::vector<int>* numbers, int n)
{
    if (!numbers)
        return 0;
    const auto it = std::lower_bound(numbers->begin(), numbers->end(), n);
    return it == numbers->begin() ? 0 : *std::prev(it);
}

const std::vector<int>* numbersOf(const std::unordered_map<int, std::vector<int>>& map, int key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

const CForm2Dlist::Walks* CForm2Dlist::walks(bool build) const
{
    if (walksCurrent())
        return &walks_;
    const std::size_t n = instances.count();
    const std::uint64_t changes = InstanceKey::changes();
    // Code that changes keys between the steps of a walk gets the scans it always had; a list left
    // as it is from one call to the next is indexed.
    if (!build && (staleCount_ != n || staleChanges_ != changes)) {
        staleCount_ = n;
        staleChanges_ = changes;
        return nullptr;
    }
    walks_ = Walks{};
    for (CFormInstance* f : scanned(instances)) {
        walks_.instances[f->formNo].push_back(f->instance);
        walks_.attachments[f->series].push_back(f->attachmentNo);
        auto& first = walks_.bySeriesNumber[seriesNumberKey(f->series, f->attachmentNo)];
        if (first.first++ == 0)
            first.second = f;
    }
    for (auto& [formNo, numbers] : walks_.instances)
        std::sort(numbers.begin(), numbers.end());
    for (auto& [seriesNo, numbers] : walks_.attachments) {
        std::sort(numbers.begin(), numbers.end());
        walks_.series.push_back(seriesNo);
    }
    std::sort(walks_.series.begin(), walks_.series.end());
    walkCount_ = n;
    walkChanges_ = changes;
    staleCount_ = kNoIndex;
    return &walks_;
}

void CForm2Dlist::indexAdded(CFormInstance* f, std::uint64_t changesBefore)
{
    // Called after the instance was appended; changesBefore as the key changes stood before it was
    // made (addForm) or appended.
    const std::size_t n = instances.count();
    ++indexVersion_;
    if (indexedCount_ + 1 == n) {
        if (!index_.emplace(formKey(f->formNo, f->instance), f).second)
            ++duplicates_;
        indexedCount_ = n;
        if (indexedChanges_ == changesBefore)
            indexedChanges_ = InstanceKey::changes();
    }
    familyAdded(f, changesBefore);
    if (walkCount_ + 1 != n || walkChanges_ != changesBefore) {
        walkCount_ = kNoIndex;
        return;
    }
    insertSorted(walks_.instances[f->formNo], f->instance);
    auto& numbers = walks_.attachments[f->series];
    if (numbers.empty())
        insertSorted(walks_.series, f->series);
    insertSorted(numbers, f->attachmentNo);
    auto& first = walks_.bySeriesNumber[seriesNumberKey(f->series, f->attachmentNo)];
    if (first.first++ == 0)
        first.second = f;
    walkCount_ = n;
    walkChanges_ = InstanceKey::changes();
}

void CForm2Dlist::indexRemoved(CFormInstance* f)
{
    // Called while the instance is still in the list.
    const std::size_t n = instances.count();
    ++indexVersion_;
    if (indexedCount_ != n || indexedChanges_ != InstanceKey::changes()) {
        indexedCount_ = kNoIndex; // an entry may stand under a key its instance no longer has
    } else {
        const auto it = index_.find(formKey(f->formNo, f->instance));
        if (it == index_.end() || it->second != f) {
            if (duplicates_ > 0)
                --duplicates_;
            indexedCount_ = n - 1;
        } else if (duplicates_ == 0) {
            index_.erase(it);
            indexedCount_ = n - 1;
        } else {
            indexedCount_ = kNoIndex; // another of the key may follow in the list
        }
    }
    familyRemoved(f);
    if (!walksCurrent()) {
        walkCount_ = kNoIndex;
        return;
    }
    const auto first = walks_.bySeriesNumber.find(seriesNumberKey(f->series, f->attachmentNo));
    if (first == walks_.bySeriesNumber.end() || (first->second.second == f && first->second.first > 1)) {
        // The next instance of the number in list order is not known to the index.
        walkCount_ = kNoIndex;
        return;
    }
    if (--first->second.first == 0)
        walks_.bySeriesNumber.erase(first);
    eraseOne(walks_.instances[f->formNo], f->instance);
    auto& numbers = walks_.attachments[f->series];
    eraseOne(numbers, f->attachmentNo);
    if (numbers.empty()) {
        walks_.attachments.erase(f->series);
        eraseOne(walks_.series, f->series);
    }
    walkCount_ = n - 1;
}

CFormInstance* CForm2Dlist::findInSeries(int attachmentNo, int seriesNo) const
{
    if (const Walks* w = walks()) {
        const auto it = w->bySeriesNumber.find(seriesNumberKey(seriesNo, attachmentNo));
        return it == w->bySeriesNumber.end() ? nullptr : it->second.second;
    }
    return scanned(instances).find(
        [&](const CFormInstance* f) { return f->series == seriesNo && f->attachmentNo == attachmentNo; });
}

namespace {
const auto instanceKey = [](const CFormInstance* f) { return int(f->instance); };
const auto attachmentKey = [](const CFormInstance* f) { return int(f->attachmentNo); };
const auto seriesKey = [](const CFormInstance* f) { return int(f->series); };
const auto anyInstance = [](const CFormInstance*) { return true; };
} // namespace

int CForm2Dlist::firstInstance(int formNo) const
{
    if (const Walks* w = walks())
        return firstOf(numbersOf(w->instances, formNo));
    return lowest(scanned(instances), instanceKey, [&](const CFormInstance* f) { return f->formNo == formNo; });
}

int CForm2Dlist::lastInstance(int formNo) const
{
    if (const Walks* w = walks())
        return lastOf(numbersOf(w->instances, formNo));
    return highest(scanned(instances), instanceKey, [&](const CFormInstance* f) { return f->formNo == formNo; });
}

int CForm2Dlist::previousInstance(int formNo, int n) const
{
    if (const Walks* w = walks())
        return before(numbersOf(w->instances, formNo), n);
    return below(scanned(instances), instanceKey, [&](const CFormInstance* f) { return f->formNo == formNo; }, n);
}

int CForm2Dlist::nextInstance(int formNo, int n) const
{
    if (const Walks* w = walks())
        return after(numbersOf(w->instances, formNo), n);
    return above(scanned(instances), instanceKey, [&](const CFormInstance* f) { return f->formNo == formNo; }, n);
}

int CForm2Dlist::firstAttachmentNumber(int seriesNo) const
{
    if (const Walks* w = walks())
        return firstOf(numbersOf(w->attachments, seriesNo));
    return lowest(scanned(instances), attachmentKey, [&](const CFormInstance* f) { return f->series == seriesNo; });
}

int CForm2Dlist::lastAttachmentNumber(int seriesNo) const
{
    if (const Walks* w = walks())
        return lastOf(numbersOf(w->attachments, seriesNo));
    return highest(scanned(instances), attachmentKey, [&](const CFormInstance* f) { return f->series == seriesNo; });
}

int CForm2Dlist::previousAttachmentNumber(int n, int seriesNo) const
{
    if (const Walks* w = walks())
        return before(numbersOf(w->attachments, seriesNo), n);
    return below(scanned(instances), attachmentKey, [&](const CFormInstance* f) { return f->series == seriesNo; }, n);
}

int CForm2Dlist::nextAttachmentNumber(int n, int seriesNo) const
{
    if (const Walks* w = walks())
        return after(numbersOf(w->attachments, seriesNo), n);
    return above(scanned(instances), attachmentKey, [&](const CFormInstance* f) { return f->series == seriesNo; }, n);
}

int CForm2Dlist::firstSeries() const
{
    if (const Walks* w = walks())
        return firstOf(&w->series);
    return lowest(scanned(instances), seriesKey, anyInstance);
}

int CForm2Dlist::lastSeries() const
{
    if (const Walks* w = walks())
        return lastOf(&w->series);
    return highest(scanned(instances), seriesKey, anyInstance);
}

int CForm2Dlist::nextSeries(int seriesNo) const
{
    if (const Walks* w = walks())
        return after(&w->series, seriesNo);
    return above(scanned(instances), seriesKey, anyInstance, seriesNo);
}

namespace {
// The run of a walk over ascending numbers with repeats: each once, ending before a 0.
template <class Out>
void eachWalked(const std::vector<int>* numbers, Out out)
{
    if (!numbers)
        return;
    for (std::size_t i = 0; i < numbers->size() && (*numbers)[i] != 0; ++i)
        if (i == 0 || (*numbers)[i] != (*numbers)[i - 1])
            out((*numbers)[i]);
}
} // namespace

std::vector<int> CForm2Dlist::instanceNumbersInWalkOrder(int formNo) const
{
    std::vector<int> out;
    eachWalked(numbersOf(walks(true)->instances, formNo), [&](int n) { out.push_back(n); });
    return out;
}

std::vector<CFormInstance*> CForm2Dlist::seriesInWalkOrder(int seriesNo) const
{
    const Walks* w = walks(true);
    std::vector<CFormInstance*> out;
    eachWalked(numbersOf(w->attachments, seriesNo), [&](int n) {
        out.push_back(w->bySeriesNumber.at(seriesNumberKey(seriesNo, n)).second);
    });
    return out;
}
