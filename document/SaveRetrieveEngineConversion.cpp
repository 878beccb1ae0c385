// The conversion of returns saved by older versions: every field value of the old return is carried
// into this year's layout by the conversion table, the pages react to the values that arrived, and the
// attachment numbering is repaired. A year-change table also makes last year's return a fresh one.

#include "document/SaveRetrieveEngine.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "document/Conversion.h"
#include "document/PrivatePart.h"
#include "forms/model/FormLists.h"
#include "forms/model/UxForm.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::uint32_t kTypeMask = 0xF80060FFu;
constexpr std::uint32_t kNumericMask = 0x0800000Eu;
constexpr std::uint32_t kTextMask = 0xF00060F1u;
constexpr std::uint32_t kCarriedBits = 0x07FB9F00u;
constexpr std::uint32_t kTableBit = 0x80u;
constexpr std::uint32_t kEmbeddedBit = 0x40u;
constexpr std::uint32_t kCheckboxBit = 0x20u;

// Series-1 numbering: an instance without a number takes the next free one by itself (attaching no
// other instance to it); an instance named as its own parent becomes free-standing.
void repairSeriesOne(CForm2Dlist& list)
{
    for (CFormInstance* f : list.instances) {
        if (f->series != 1)
            continue;
        if (f->attachmentNo == 0) {
            f->attachmentNo = list.lastAttachmentNumber(1) + 1;
            f->parentAttachmentNo = 0;
            list.invalidateIndex();
        } else if (f->parentAttachmentNo == f->attachmentNo) {
            f->parentAttachmentNo = 0;
        }
    }
}

} // namespace

// New instances of the forms a conversion creates, each a copy of one instance per form loaded from
// the form's definition files: a return holds many instances of few forms, and every load reads the
// definitions again. A copy holds the same values as a fresh load.
class ConversionForms {
public:
    // The list's instance (form, instance) as CForm2Dlist::addForm gives it.
    CFormInstance* add(CForm2Dlist& list, int formNo, int instance, int attachmentNo, int parentAttachmentNo,
                       int series, std::uint32_t flags)
    {
        if (CFormInstance* existing = list.findForm(formNo, instance))
            return existing;
        std::unique_ptr<CFormInstance>& loaded = loaded_[formNo];
        if (!loaded)
            loaded = std::make_unique<CFormInstance>(formNo, 0, 0, 0, 1, 0);
        auto* created = new CFormInstance();
        created->formNo = formNo;
        created->instance = instance;
        created->attachmentNo = attachmentNo;
        created->parentAttachmentNo = parentAttachmentNo;
        created->series = series;
        created->flags = flags;
        for (const CPageValues* from : loaded->pages) {
            auto* page = new CPageValues();
            page->pageId = from->pageId;
            page->reserved = from->reserved;
            for (const CFieldValue* v : from->fields)
                page->appendField(new CFieldValue(v->fieldNo, v->number, v->text, v->flags));
            created->appendPage(page);
        }
        list.appendInstance(created);
        return created;
    }

private:
    std::unordered_map<int, std::unique_ptr<CFormInstance>> loaded_;
};

int CSaveRetrieveEngine::convertFromVersion(int oldVersion, CPrivatePart* oldPart, CForm2Dlist* oldList,
                                            int currentVersion, CPrivatePart* newPart, CForm2Dlist* newList,
                                            int makeCurrent)
{
    if (!oldPart || !oldList || !newPart || !newList)
        return 0;
    status("Konvertering pågår från version " + RWCString(std::to_string(oldVersion)));

    CConversion table(oldVersion, currentVersion, RWCString(), owner_);
    if (!table.isUsable())
        return 0;
    const bool yearChange = table.yearChange();
    convertedWithoutTable_ = table.filePath().isNull() && oldVersion / 10 < currentVersion / 10 ? oldVersion : 0;

    *newPart = *oldPart;
    if (yearChange) {
        newPart->setRakenskapsar(addOneYear(expandCentury(oldPart->getRakenskapsar(), 0)));
        newPart->setDatumSruExport(RWCString());
        newPart->setDatumAnstandEnligtPlan(RWCString());
        newPart->setDatumAnstandIndividuellt(RWCString());
        if (makeCurrent == 1) {
            newPart->setStatus(0);
            newPart->setDatumPaborjad(getToday());
            newPart->setDatumEjPaborjad(RWCString());
        } else {
            newPart->setStatus(32);
            newPart->setDatumEjPaborjad(getToday());
            newPart->setDatumPaborjad(RWCString());
        }
        newPart->setDatumFardig(RWCString());
        newPart->setDatumHosKlient(RWCString());
        newPart->setDatumUnderskriven(RWCString());
        newPart->setDatumLamnadTillSKV(RWCString());
        newPart->setDatumSRULamnad(RWCString());
        newPart->setSRULamnad(0);
    }
    newList->reservedA = oldList->reservedA;
    newList->reservedB = oldList->reservedB;

    repairSeriesOne(*oldList);

    // Every old instance once: the series walk first, then in list order whatever it did not reach
    // (duplicate numbers, numbers 0 outside series 1).
    std::vector<ConversionChange> changes;
    ConversionForms forms;
    std::unordered_set<const CFormInstance*> done;
    for (int s = oldList->firstSeries(); s > 0; s = oldList->nextSeries(s)) {
        for (int a = oldList->firstAttachmentNumber(s); a; a = oldList->nextAttachmentNumber(a, s)) {
            CFormInstance* f = oldList->findInSeries(a, s);
            if (f && done.insert(f).second)
                applyConversionTable(*f, *oldList, *newList, table, forms, changes);
        }
    }
    for (CFormInstance* f : oldList->instances)
        if (done.insert(f).second)
            applyConversionTable(*f, *oldList, *newList, table, forms, changes);

    replayChanges(changes, *newList);

    for (CFormInstance* f : newList->instances)
        if (yearChange)
            f->flags &= ~(INSTANCE_MARKED_FOR_PRINT | INSTANCE_MARKED_FINISHED);
    repairSeriesOne(*newList);
    if (yearChange)
        frame_->renumberSeries(newList, 1);
    return 1;
}

void CSaveRetrieveEngine::replayChanges(const std::vector<ConversionChange>& changes, CForm2Dlist& newList)
{
    frame_->showProgress(0);
    const std::size_t count = changes.size();
    for (std::size_t k = 0; k < count; ++k) {
        const ConversionChange& c = changes[k];
        frame_->showProgress(static_cast<float>(k + 1) / static_cast<float>(count) * 100.0f);
        if (!newList.findForm(c.fieldId / 1000000, c.instance))
            continue;
        CUxForm* page = nullptr;
        zEvH* handler = nullptr;
        frame_->providePage(c.fieldId / 1000, c.instance, page, handler, &newList);
        if (page && handler) {
            if (page->isNumericField(c.fieldId, c.instance))
                page->setFieldValue(c.fieldId, c.number, c.instance);
            else
                page->setFieldText(c.fieldId, c.text, c.instance);
            frame_->notifyFieldQuietly(page, handler, c.fieldId % 1000);
        }
        delete page;
    }
    frame_->showProgress(0);
}

int CSaveRetrieveEngine::applyConversionTable(CFormInstance& oldInstance, CForm2Dlist& oldList, CForm2Dlist& newList,
                                              CConversion& table, ConversionForms& forms,
                                              std::vector<ConversionChange>& changes)
{
    const int f0 = oldInstance.formNo;
    const int instance = oldInstance.instance;

    std::vector<CPageValues*> pages(oldInstance.pages.begin(), oldInstance.pages.end());
    std::stable_sort(pages.begin(), pages.end(),
                     [](const CPageValues* a, const CPageValues* b) { return a->pageId < b->pageId; });

    for (const CPageValues* oldPage : pages) {
        for (const CFieldValue* v : oldPage->fields) {
            double d = v->number;
            RWCString s = v->text;
            const std::uint32_t oldFlags = v->flags;
            const std::uint32_t oldType = oldFlags & kTypeMask;
            // Computed wide: a page built in memory is not bound by the file reader's limits.
            const std::int64_t wideId = std::int64_t{oldPage->pageId} * 1000 + v->fieldNo;
            if (wideId < 0 || wideId > std::numeric_limits<int>::max())
                continue;
            const int sourceId = static_cast<int>(wideId);

            int target = sourceId;
            int op = 0;
            for (int n = 0; table.lookup(target = sourceId, op, n); ++n) {
                const int formNo = target / 1000000;
                const int pageId = target / 1000;
                const int fieldNo = target % 1000;

                int a = oldInstance.attachmentNo;
                int p = oldInstance.parentAttachmentNo;
                int series = oldInstance.series;
                std::uint32_t flags = oldInstance.flags;
                if (formNo != f0 && !newList.findForm(formNo, instance)) {
                    if (const CFormInstance* other = oldList.findForm(formNo, instance)) {
                        a = other->attachmentNo;
                        p = other->parentAttachmentNo;
                        series = other->series;
                        flags = other->flags;
                    } else {
                        a = 0;
                        p = 0;
                    }
                }
                CFormInstance* target0 = forms.add(newList, formNo, instance, a, p, series, flags);
                CPageValues* newPage = target0 ? target0->findPage(pageId) : nullptr;
                if (!newPage)
                    continue;
                newPage->reserved = oldPage->reserved;
                CFieldValue* t = newPage->findField(fieldNo);
                if (!t)
                    continue;

                const std::uint32_t targetType = t->flags & kTypeMask;
                const bool numericTarget = (targetType & kNumericMask) != 0;
                const bool textTarget = (targetType & kTextMask) != 0;
                if ((oldType & kTextMask) && numericTarget)
                    d = stringToDouble(commaToPoint(s)); // "12,5" is twelve and a half, as the rates are read
                else if ((oldType & kNumericMask) && textTarget)
                    s = doubleToString(d, 0);

                if ((oldType & kTableBit) && !(oldType & kEmbeddedBit) && v->getTable() && t->getTable())
                    t->getTable()->copyCellsFrom(&v->getTable()->model());

                t->flags = (oldFlags & kCarriedBits) | targetType;
                if (!numericTarget && !textTarget)
                    continue;

                const bool changed = numericTarget ? t->number != d : !(t->text == s);
                bool record = true;
                double number = d;
                RWCString text = s;
                switch (op) {
                case 1:
                    text = t->text + s;
                    number = t->number + d;
                    break;
                case 2:
                    number = t->number - d;
                    break;
                case 4:
                    text = addOneYear(s);
                    break;
                case 8:
                    text = expandCentury(s, 0);
                    break;
                default:
                    record = changed && (!(targetType & kCheckboxBit) || !s.isNull());
                    break;
                }
                t->text = text;
                setFieldValueNumber(*t, number);
                if (op == 1)
                    s = t->text;
                if (record)
                    changes.push_back({target, instance, t->number, t->text});
            }
        }
    }
    return 1;
}
