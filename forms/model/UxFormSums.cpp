// Sums, attachments and field groups of CUxForm. Everything reads and writes through the field API,
// so wrong or missing fields are reported as the single-field operations report them.

#include "forms/model/UxForm.h"

#include "core/NumberUtil.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ValueChanges.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The instances of a form in instance order (the first of a duplicated number only).
const std::vector<CFormInstance*>& instancesOf(const CForm2Dlist* list, int formNo)
{
    // The function returns a reference, so the empty answer needs a vector that outlives the call.
    static const std::vector<CFormInstance*> none;
    return list ? list->instancesOfForm(formNo) : none;
}

// The instances of `childFormNo` attached to a parent with this attachment number; none for 0.
const std::vector<CFormInstance*>& attachedTo(const CForm2Dlist* list, int childFormNo, int attachmentNo)
{
    static const std::vector<CFormInstance*> none;
    return list ? list->attachedInstances(childFormNo, attachmentNo) : none;
}

// Counts the children visited by forAllAttachments, over all threads together. Relaxed order is
// enough because no other data depends on the count.
std::atomic<std::uint64_t> sumVisits{0};

// The attached children of every parent instance, parents and children in instance order.
template <class Visit>
void forAllAttachments(const CForm2Dlist* list, int parentFormNo, int childFormNo, Visit visit)
{
    for (const CFormInstance* p : instancesOf(list, parentFormNo))
        for (const CFormInstance* c : attachedTo(list, childFormNo, p->attachmentNo)) {
            sumVisits.fetch_add(1, std::memory_order_relaxed);
            // Returning here leaves both loops, so a visitor that answers false ends the whole
            // walk and not just the current parent.
            if (!visit(c))
                return;
        }
}

// The sums kept while an AttachmentSumScope lives, with what they depend on as it stood.
struct KeptSum {
    // Used only to tell lists apart by address; a kept sum never reads through it.
    const CForm2Dlist* list;
    int parentFormNo, childFormNo;
    // A copy of the ids, since the caller's list need not live as long as the kept sum.
    std::vector<int> fieldIds;
    std::size_t count;
    std::uint64_t keyChanges;
    std::vector<std::uint64_t> pageChanges; // per field id
    double sum;
};
// Scope count and kept sums belong to one thread, so they need no lock. A scope must therefore end
// on the thread where it began.
thread_local int sumScopes = 0;
thread_local std::vector<KeptSum> keptSums;
constexpr std::size_t kMostKeptSums = 256;

// Gives one change count per field id in the order of the ids, even when several lie on the same
// page. Two results can thus be compared place by place.
std::vector<std::uint64_t> pageChangesOf(IntList fieldIds)
{
    std::vector<std::uint64_t> changes;
    changes.reserve(fieldIds.size());
    for (int id : fieldIds)
        changes.push_back(valuechanges::ofPage(fieldIdToPageId(id)));
    return changes;
}

bool sameIds(const std::vector<int>& kept, IntList ids)
{
    // The sizes are compared first, because std::equal with three iterators would otherwise read
    // past the end of a shorter list. Order matters: 1, 2 and 2, 1 are kept as different sums.
    return kept.size() == ids.size() && std::equal(kept.begin(), kept.end(), ids.begin());
}

// An empty key sorts before any other text, so the order alone would let it pass as less. It is
// therefore handled apart: against "B" an empty key fails Less but passes EmptyOrLess, while "A"
// passes both. Equal goes by the order alone, so an empty key equals an empty compare text. An
// unknown operator lets nothing through.
bool passes(const RWCString& key, const RWCString& compareText, int op)
{
    const int order = key.compareTo(compareText);
    const bool empty = key.isNull();
    switch (op) {
    case compareop::Empty:
        return empty;
    case compareop::Equal:
        return order == 0;
    case compareop::Greater:
        return !empty && order > 0;
    case compareop::Less:
        return !empty && order < 0;
    case compareop::EmptyOrEqual:
        return empty || order == 0;
    case compareop::EmptyOrGreater:
        return empty || order > 0;
    case compareop::EmptyOrLess:
        return empty || order < 0;
    case compareop::NotLess:
        return !empty && order >= 0;
    case compareop::NotGreater:
        return !empty && order <= 0;
    case compareop::NotEmpty:
        return !empty;
    default:
        return false;
    }
}

} // namespace

// ---- attachments ----

int CUxForm::hasAttachment(int parentFormNo, int childFormNo) const
{
    // A parent form without instances is answered before its attachment number is asked for.
    if (firstInstance(parentFormNo) == 0)
        return 0;
    return attachedTo(formList_, childFormNo, getAttachmentNumber(parentFormNo, instance_)).empty() ? 0 : 1;
}

int CUxForm::countAttachments(int parentFormNo, int childFormNo) const
{
    return static_cast<int>(attachedTo(formList_, childFormNo, getAttachmentNumber(parentFormNo, instance_)).size());
}

// Gives the instance number of the first child attached to the current instance of the parent, or
// 0 when there is none.
int CUxForm::firstAttachment(int parentFormNo, int childFormNo) const
{
    const auto& children = attachedTo(formList_, childFormNo, getAttachmentNumber(parentFormNo, instance_));
    return children.empty() ? 0 : children.front()->instance;
}

int CUxForm::instanceCount(int formNo) const
{
    return static_cast<int>(instancesOf(formList_, formNo).size());
}

void CUxForm::changeSeries(int formNo, int oldSeries, int newSeries)
{
    // A copy: each change of a series changes the list's keys.
    const std::vector<CFormInstance*> forms = instancesOf(formList_, formNo);
    for (const CFormInstance* f : forms)
        if (getSeries(formNo, f->instance) == oldSeries)
            setSeries(formNo, f->instance, newSeries);
}

// ---- sums ----

double CUxForm::sumFields(IntList fieldIds) const
{
    return sumFieldsOfInstance(instance_, fieldIds);
}

// Fields that are not numeric are skipped without a message. This differs from sumFieldRange,
// which reads every id and so has wrong ones reported.
double CUxForm::sumFieldsOfInstance(int instance, IntList fieldIds) const
{
    double sum = 0.0;
    for (int id : fieldIds)
        if (isNumericField(id, instance))
            sum += getFieldValue(id, instance);
    return sum;
}

double CUxForm::sumFieldRange(int firstFieldId, int lastFieldId, int step, int instance) const
{
    double sum = 0.0;
    if (step <= 0)
        return sum; // the walk would never end
    // The counter is wider than the ids so that the last step cannot overflow when the range ends
    // near the largest int. Ids 100 to 112 with step 5 read 100, 105 and 110; a first id above the
    // last gives 0.
    for (long long id = firstFieldId; id <= lastFieldId; id += step)
        sum += getFieldValue(static_cast<int>(id), instance);
    return sum;
}

double CUxForm::subtractFields(int fieldIdA, int fieldIdB) const
{
    return getFieldValue(fieldIdA) - getFieldValue(fieldIdB);
}

double CUxForm::sumFieldOverInstances(int fieldId) const
{
    double sum = 0.0;
    // Covers every instance of the form that the field id belongs to, whether attached to a parent
    // or not.
    for (const CFormInstance* f : instancesOf(formList_, fieldIdToFormNo(fieldId)))
        sum += getFieldValue(fieldId, f->instance);
    return sum;
}

// Sums only the children of the parent's current instance; sumFieldsOverAllAttachments covers
// those of all the parent's instances.
double CUxForm::sumOverAttachments(int parentFormNo, int childFormNo, int fieldId) const
{
    double sum = 0.0;
    for (const CFormInstance* c : attachedTo(formList_, childFormNo, getAttachmentNumber(parentFormNo, instance_)))
        sum += getFieldValue(fieldId, c->instance);
    return sum;
}

// The difference before and after a call shows whether a sum was walked or taken from the kept
// ones, since a kept sum adds no visits.
std::uint64_t attachmentSumVisits() { return sumVisits.load(std::memory_order_relaxed); }

AttachmentSumScope::AttachmentSumScope() { ++sumScopes; }

AttachmentSumScope::~AttachmentSumScope()
{
    // Scopes may be nested. Only the end of the outermost one drops the kept sums.
    if (--sumScopes == 0)
        keptSums.clear();
}

// Outside a scope every call walks all parents and their children. Inside one, a sum with the same
// list, forms and ids is reused while nothing it depends on has changed.
double CUxForm::sumFieldsOverAllAttachments(int parentFormNo, int childFormNo, IntList fieldIds) const
{
    // Stays set when an entry is found but out of date, so that the new sum replaces it instead of
    // adding a second one. It points into keptSums, so nothing called during the walk may add to
    // or clear that vector.
    KeptSum* kept = nullptr;
    if (sumScopes > 0 && formList_) {
        for (KeptSum& k : keptSums)
            if (k.list == formList_ && k.parentFormNo == parentFormNo && k.childFormNo == childFormNo &&
                sameIds(k.fieldIds, fieldIds)) {
                kept = &k;
                break;
            }
        // A kept sum holds only while the number of instances, the count of key changes and the
        // change counts of the pages are all as they were. One write noted on a page of the listed
        // fields is enough to force a new walk.
        if (kept && kept->count == formList_->instances.count() && kept->keyChanges == InstanceKey::changes() &&
            kept->pageChanges == pageChangesOf(fieldIds))
            return kept->sum;
    }
    double sum = 0.0;
    forAllAttachments(formList_, parentFormNo, childFormNo, [&](const CFormInstance* c) {
        sum += sumFieldsOfInstance(c->instance, fieldIds);
        return true;
    });
    if (sumScopes > 0 && formList_) {
        if (!kept) {
            // At the limit all sums are dropped, not just the oldest. No entry is pointed to in
            // this branch, so the clearing leaves no dangling pointer.
            if (keptSums.size() >= kMostKeptSums)
                keptSums.clear();
            kept = &keptSums.emplace_back();
        }
        *kept = KeptSum{formList_, parentFormNo, childFormNo, std::vector<int>(fieldIds.begin(), fieldIds.end()),
                        formList_->instances.count(), InstanceKey::changes(), pageChangesOf(fieldIds), sum};
    }
    return sum;
}

// Adds to the text without emptying it, so the caller must pass in an empty one for a clean list.
// Each child visited adds its attachment number and a comma: children with the numbers 3, 3 and 5
// give "3,3,5,". These sums are not kept, because the list has to be built by the walk.
double CUxForm::sumFieldsOverAllAttachmentsListed(RWCString& out, int parentFormNo, int childFormNo,
                                                  IntList fieldIds) const
{
    double sum = 0.0;
    forAllAttachments(formList_, parentFormNo, childFormNo, [&](const CFormInstance* c) {
        sum += sumFieldsOfInstance(c->instance, fieldIds);
        out += intToString(c->attachmentNo) + ",";
        return true;
    });
    return sum;
}

double CUxForm::sumSpecialFieldsOnAllMultiples(int parentFormNo, int childFormNo, int checkFieldId,
                                               int sumFieldId) const
{
    double sum = 0.0;
    bool failed = false;
    forAllAttachments(formList_, parentFormNo, childFormNo, [&](const CFormInstance* c) {
        // Tested for each child before its mark is read, so a sum field of the wrong kind is
        // reported even where the child is not marked.
        if (!isNumericField(sumFieldId, c->instance)) {
            errorMessage("En eller fler av parametrarna till sumSpecialFieldsOnAllMultiples är icke numerisk.", 0,
                         kit::mb::IconStop);
            failed = true;
            // Ends the walk, so the message comes once and not for every remaining child.
            return false;
        }
        RWCString mark;
        if (getFieldText(mark, checkFieldId, c->instance) == "X")
            sum += getFieldValue(sumFieldId, c->instance);
        return true;
    });
    // After a failure the part summed so far is dropped, so the caller gets 0.0 and not an
    // incomplete sum.
    return failed ? 0.0 : sum;
}

// Picks the children by comparing a text field with a given text instead of looking for "X". Here
// it is the key that must not be numeric; a sum field of the wrong kind is reported by
// getFieldValue and adds 0.0.
double CUxForm::sumSpecialFieldsOnAllMultiples(int parentFormNo, int childFormNo, int keyFieldId, int sumFieldId,
                                               const RWCString& compareText, int op) const
{
    double sum = 0.0;
    bool failed = false;
    forAllAttachments(formList_, parentFormNo, childFormNo, [&](const CFormInstance* c) {
        if (isNumericField(keyFieldId, c->instance)) {
            errorMessage("En eller fler av parametrarna till sumSpecialFieldsOnAllMultiples är numerisk.", 0,
                         kit::mb::IconStop);
            failed = true;
            return false;
        }
        RWCString key;
        if (passes(getFieldText(key, keyFieldId, c->instance), compareText, op))
            sum += getFieldValue(sumFieldId, c->instance);
        return true;
    });
    return failed ? 0.0 : sum;
}

// ---- field tests and groups ----

int CUxForm::negativeField(int fieldId, int instance) const
{
    // A text field is reported here under this operation's own name, before getFieldValue would
    // report it as a failed getField.
    if (!isNumericField(fieldId, instance)) {
        errorMessage("negativeField anropas med icke numerisk värde.", 0, kit::mb::IconStop);
        return 0;
    }
    return getFieldValue(fieldId, instance) < 0.0 ? 1 : 0;
}

int CUxForm::anyFieldFilled(IntList fieldIds) const
{
    return anyFieldFilledOfInstance(instance_, fieldIds);
}

int CUxForm::allFieldsFilled(IntList fieldIds) const
{
    return allFieldsFilledOfInstance(instance_, fieldIds);
}

// Stops at the first filled field. An empty list gives 0, while allFieldsFilledOfInstance gives 1
// for it.
int CUxForm::anyFieldFilledOfInstance(int instance, IntList fieldIds) const
{
    for (int id : fieldIds)
        if (isFieldFilled(id, instance))
            return 1;
    return 0;
}

int CUxForm::allFieldsFilledOfInstance(int instance, IntList fieldIds) const
{
    for (int id : fieldIds)
        if (isFieldEmpty(id, instance))
            return 0;
    return 1;
}

int CUxForm::Equal(IntList fieldIds) const
{
    // An empty list, or one whose first field is not numeric, gives 1 without any comparison.
    if (fieldIds.empty() || !isNumericField(*fieldIds.begin()))
        return 1;
    bool first = true;
    double previous = 0.0;
    for (int id : fieldIds) {
        // Reached only after a numeric first field, so a field of another kind here means a mixed
        // list.
        if (!isNumericField(id)) {
            errorMessage("Equal anropas med både numerisk och sträng värde.", 0, kit::mb::IconStop);
            return 0;
        }
        const double value = getFieldValue(id);
        // Comparing neighbours is enough, as the first difference ends the loop: 5, 5, 7 gives 0
        // at the third field. The comparison is exact, with no tolerance for rounding.
        if (!first && value != previous)
            return 0;
        previous = value;
        first = false;
    }
    return 1;
}

double CUxForm::getCorrectedValue(int baseFieldId, int correctionFieldId, int instance) const
{
    const double correction = getFieldValue(correctionFieldId, instance);
    // A zero correction counts only when it is marked as an explicit zero. With the base 500, a
    // correction of 300 gives 300, an unmarked 0 gives 500 and a marked 0 gives 0; an unmarked
    // negative correction also gives 500.
    if (correction > 0.0 || isExplicitZero(correctionFieldId, instance))
        return correction;
    return getFieldValue(baseFieldId, instance);
}

void CUxForm::setScaledValue(int targetFieldId, int sourceFieldId, double factor)
{
    // The product is rounded before it is stored, so later sums work on the rounded number. Source
    // and target may be the same field, since the read is done before the write.
    setFieldValue(targetFieldId, roundHalfUp(getFieldValue(sourceFieldId) * factor));
}

void CUxForm::clearFields(IntList fieldIds)
{
    for (int id : fieldIds)
        clearField(id);
}

void CUxForm::setXExclusive(int fieldId, IntList otherFieldIds)
{
    // The others are cleared before the "X" is written, so the field keeps its mark even if it is
    // in the list itself.
    for (int id : otherFieldIds)
        setFieldText(id, RWCString());
    setFieldText(fieldId, "X");
}

void CUxForm::keepXExclusive(int fieldId, IntList otherFieldIds)
{
    // Must be read before the clearing, which would lose the answer if the field is in the list
    // too. The others are cleared even when the field was empty, and any text it held is replaced
    // by "X".
    const int wasFilled = isFieldFilled(fieldId);
    for (int id : otherFieldIds)
        setFieldText(id, RWCString());
    if (wasFilled)
        setFieldText(fieldId, "X");
}
