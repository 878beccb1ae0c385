// The remark store: the kind filter, adding and deleting remarks, opening a remark, and the form
// manager's access to the remarks and their switches.

#include "check/INFO.h"

#include "core/NumberUtil.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/ValueChanges.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr int kInfoSeries = 1;
constexpr int kSuppressionSeries = 11;

// A number read from a field (a file may hold anything): truncated, 0 when it is no int.
int truncated(double value)
{
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0)
        return 0;
    return static_cast<int>(value);
}

CFormInstance* ensureSuppressionForm(CForm2Dlist& list)
{
    if (CFormInstance* d = list.findForm(form::DEKCHECK, 1))
        return d;
    // Filed directly: the check runs while the form manager rebuilds, and the form only holds the
    // user's switches, so neither a rebuild nor a changed return follows from it.
    return list.addForm(form::DEKCHECK, 1, list.lastAttachmentNumber(kSuppressionSeries) + 1, 0,
                        kSuppressionSeries, 0);
}

// The value of field n of DEKCHECK's page in the instance, or null (no such field).
CFieldValue* suppressionValue(const CFormInstance& d, int remarkNumber)
{
    if (remarkNumber < 1 || remarkNumber > infofield::LastSuppressible)
        return nullptr;
    const CPageValues* page = d.findPage(infofield::SuppressionPage);
    return page ? page->findField(remarkNumber) : nullptr;
}

const CFieldValue* valueOf(const CFormInstance& f, int fieldId)
{
    const CPageValues* page = f.findPage(fieldId / 1000);
    return page ? page->findField(fieldId % 1000) : nullptr;
}

RWCString textOf(const CFormInstance& f, int fieldId)
{
    const CFieldValue* v = valueOf(f, fieldId);
    return v ? v->text : RWCString();
}

int numberOf(const CFormInstance& f, int fieldId)
{
    const CFieldValue* v = valueOf(f, fieldId);
    return v ? truncated(v->number) : 0;
}

// Every instance's place and every value of the list folded into one number, in list order: two
// differ when anything of the return differs (but for a chance of one in 2^64). Folded as it is
// walked, so that a large return is never copied.
class ReturnFingerprint {
public:
    void number(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        word(bits);
    }
    void text(const RWCString& t)
    {
        number(static_cast<double>(t.length()));
        const char* p = t.data();
        std::size_t n = t.length();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, 8);
            word(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        word(tail);
    }
    std::uint64_t value() const { return h_; }

private:
    void word(std::uint64_t w)
    {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

std::uint64_t returnFingerprint(const CForm2Dlist& list)
{
    ReturnFingerprint out;
    for (const CFormInstance* f : list.instances) {
        for (int n : std::initializer_list<int>{f->formNo, f->instance, f->attachmentNo, f->parentAttachmentNo, f->series})
            out.number(n);
        out.number(static_cast<double>(f->flags));
        for (const CPageValues* p : f->pages) {
            out.number(p->pageId);
            for (const CFieldValue* v : p->fields) {
                out.number(v->fieldNo);
                out.number(v->number);
                out.number(static_cast<double>(v->flags));
                out.text(v->text);
                if (const CFieldTable* t = v->getTable())
                    for (int row = 1; row <= t->getRowCount(); ++row)
                        for (int column = 1; column <= t->getColumnCount(); ++column)
                            out.text(t->getCell(column, row));
            }
        }
    }
    return out.value();
}

// The return's shape alone: its instances, their pages and how many values each page holds.
std::uint64_t returnShape(const CForm2Dlist& list)
{
    ReturnFingerprint out;
    for (const CFormInstance* f : list.instances) {
        for (int n : std::initializer_list<int>{f->formNo, f->instance, f->attachmentNo, f->parentAttachmentNo, f->series})
            out.number(n);
        for (const CPageValues* p : f->pages) {
            out.number(p->pageId);
            out.number(static_cast<double>(p->fields.count()));
        }
    }
    return out.value();
}

} // namespace

bool remarkcmd::isRemarkCommand(int command)
{
    return command == OpenFile || command == BasicData || command == TaxCalculation;
}

CINFO::CINFO(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance)
{
    if (formList)
        ensureSuppressionForm(*formList);
}

CINFO::~CINFO() = default;

void CINFO::setFilter(int code)
{
    filterCode_ = code;
    switch (code) {
    case remarkfilter::All: filterText_ = "Alla"; break;
    case remarkfilter::None: filterText_ = "Inga"; break;
    case remarkfilter::Errors: filterText_ = remarkkind::Error; break;
    case remarkfilter::Warnings: filterText_ = remarkkind::Warning; break;
    case remarkfilter::Hints: filterText_ = remarkkind::Hint; break;
    default: filterText_ = RWCString(); break;
    }
}

void CINFO::setFilterText(const RWCString& text)
{
    filterText_ = text;
}

void CINFO::addRemark(RWCString kind, RWCString message, RWCString advice, int targetForm, int targetInstance,
                      int targetField, int command, int remarkNumber)
{
    CForm2Dlist* list = getFormList();
    if (!list)
        return;
    if (const int d = list->firstInstance(form::DEKCHECK); d != 0 && remarkNumber != 0)
        if (const CFormInstance* suppression = list->findForm(form::DEKCHECK, d))
            if (const CFieldValue* v = suppressionValue(*suppression, remarkNumber); v && v->number != 0.0)
                return;
    if (filterText_ != kind && filterText_ != "Alla")
        return;

    // After the highest instance rather than after the count, so that a gap in the numbers never
    // makes a new remark overwrite an old one.
    const int n = list->lastInstance(form::INFO) + 1;
    const CFormInstance* target = targetForm != 0 ? list->findForm(targetForm, targetInstance) : nullptr;
    CFormInstance* created = list->addForm(form::INFO, n, list->lastAttachmentNumber(kInfoSeries) + 1,
                                           target ? target->attachmentNo : 0, kInfoSeries, 0);
    if (!created)
        return;
    setFieldText(infofield::Kind, kind, n);
    setFieldText(infofield::Message, message, n);
    setFieldText(infofield::Advice, advice, n);
    setFieldValue(infofield::TargetForm, targetForm, n);
    setFieldValue(infofield::TargetInstance, targetInstance, n);
    setFieldValue(infofield::TargetField, targetField, n);
    setFieldValue(infofield::Command, command, n);
    setFieldText(infofield::Number, intToString(remarkNumber), n);
}

void CINFO::deleteRemarks()
{
    CForm2Dlist* list = getFormList();
    if (!list)
        return;
    list->removeInstancesOf(form::INFO);
}

void CINFO::remark(const RWCString& kind, const RWCString& message, const RWCString& advice, int targetForm,
                   int targetInstance, int targetField, int command)
{
    const int number = remarkCounter_++;
    addRemark(kind, message, advice, targetForm, targetInstance, targetField, command, number);
}

void CINFO::recalculateReturn(const std::function<void()>& recalculation)
{
    CForm2Dlist* list = getFormList();
    if (!list)
        return;
    bool changed = false;
    if (valuechanges::detail::journalOpen) {
        // Journals do not nest: the whole return is compared.
        const std::uint64_t before = returnFingerprint(*list);
        recalculation();
        changed = returnFingerprint(*list) != before;
    } else {
        // The values and instance flags through the field API's journal, in proportion to what the
        // calculation wrote (the calculations run here write no table cells); the shape by a walk
        // of the pages.
        const std::uint64_t before = returnShape(*list);
        {
            const valuechanges::Journal journal;
            recalculation();
            changed = journal.changedAny();
        }
        changed = changed || returnShape(*list) != before;
    }
    if (changed)
        if (MainWindowIface* w = getMainWindow())
            if (int* modified = w->getModifiedFlag())
                *modified = 1;
}

int CINFO::recalculate()
{
    const int result = CVtForm::recalculate();
    if (!isRecalculating())
        openRemark();
    return result;
}

int CINFO::openRemark()
{
    CForm2Dlist* list = getFormList();
    const CFormInstance* own = list ? list->findForm(form::INFO, ownInstance(0)) : nullptr;
    if (!own)
        return 0;
    const int targetForm = numberOf(*own, infofield::TargetForm);
    const int targetInstance = numberOf(*own, infofield::TargetInstance);
    const int targetField = numberOf(*own, infofield::TargetField);
    const int command = numberOf(*own, infofield::Command);

    // The numbers come from the return file: only a field of an existing instance of the target
    // form is gone to, and only the commands remarks carry are posted.
    int done = 0;
    const CFormInstance* target =
        targetForm != 0 && targetInstance > 0 ? list->findForm(targetForm, targetInstance) : nullptr;
    if (target && targetField > 0 && targetField / 1000000 == targetForm && target->findPage(targetField / 1000))
        done = gotoField(targetField, targetInstance) != 0 ? 1 : done;
    if (remarkcmd::isRemarkCommand(command))
        if (MainWindowIface* w = getMainWindow())
            done = w->postMessage(mainmsg::Command, static_cast<std::uintptr_t>(command), 0) != 0 ? 1 : done;
    return done;
}

RWCString CINFO::fieldValueText(int fieldId, int instance) const
{
    if (fieldId == 0 || instance == 0)
        return RWCString();
    return doubleToString(getFieldValue(fieldId, instance), 1);
}

double CINFO::fieldDifference(int fieldIdA, int instanceA, int fieldIdB, int instanceB) const
{
    return getFieldValue(fieldIdA, instanceA) - getFieldValue(fieldIdB, instanceB);
}

// ---- The form manager's access ----

RemarkRecord readRemark(const CForm2Dlist& list, int instance)
{
    RemarkRecord r;
    const CFormInstance* f = instance > 0 ? list.findForm(form::INFO, instance) : nullptr;
    if (!f)
        return r;
    r.instance = instance;
    r.kind = textOf(*f, infofield::Kind);
    r.message = textOf(*f, infofield::Message);
    r.advice = textOf(*f, infofield::Advice);
    r.targetForm = numberOf(*f, infofield::TargetForm);
    r.targetInstance = numberOf(*f, infofield::TargetInstance);
    r.targetField = numberOf(*f, infofield::TargetField);
    r.command = numberOf(*f, infofield::Command);
    r.number = stringToLong(textOf(*f, infofield::Number));
    return r;
}

std::vector<RemarkRecord> readRemarks(const CForm2Dlist& list)
{
    std::vector<RemarkRecord> out;
    for (int i = list.firstInstance(form::INFO); i != 0; i = list.nextInstance(form::INFO, i))
        out.push_back(readRemark(list, i));
    return out;
}

bool switchRemarkOff(CForm2Dlist& list, int infoInstance)
{
    const RemarkRecord r = readRemark(list, infoInstance);
    if (r.instance == 0)
        return false;
    const CFormInstance* d = ensureSuppressionForm(list);
    CFieldValue* v = d ? suppressionValue(*d, r.number) : nullptr;
    if (!v)
        return false;
    CVtForm(&list, infofield::SuppressionPage, 1).setFieldValue(infofield::SuppressionPage * 1000 + r.number, 1.0, 1);
    return true;
}

void switchAllRemarksOn(CForm2Dlist& list)
{
    if (const CFormInstance* d = ensureSuppressionForm(list))
        if (CPageValues* page = d->findPage(infofield::SuppressionPage))
            page->resetToDefaults();
}
