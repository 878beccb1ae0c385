// Print lists.

#include "print/PrintLists.h"

#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"

#include <algorithm>

namespace printlists {

namespace {

// The forms that copySeries1 leaves out for flag 2.
constexpr int kMainForms[] = {102, 103, 135, 140, 190};

bool isMainForm(int formNo)
{
    return std::find(std::begin(kMainForms), std::end(kMainForms), formNo) != std::end(kMainForms);
}

int highestAttachment(const CForm2Dlist& list, int series)
{
    // Stays 0 when the series is empty, so the first instance appended gets number 1.
    int highest = 0;
    for (const CFormInstance* o : list.instances)
        if (o->series == series)
            highest = std::max<int>(highest, o->attachmentNo);
    return highest;
}

// Copies the instance into the list; the copy (null when the source lacks it).
CFormInstance* copyInto(CForm2Dlist& source, const CFormInstance& from, CForm2Dlist& target)
{
    copyFormInstance(&source, from.formNo, from.instance, &target);
    // The copy is found again under the same form and instance number as its source.
    return target.findForm(from.formNo, from.instance);
}

void mark(CFormInstance* c, bool on)
{
    // Null is accepted so that the result of copyInto can be passed on untested.
    if (!c)
        return;
    if (on)
        c->flags |= INSTANCE_MARKED_FOR_PRINT;
    else
        c->flags &= ~INSTANCE_MARKED_FOR_PRINT;
}

// Series 1, after the highest attachment number of series 1 of the list.
void append(CForm2Dlist& list, CFormInstance* c)
{
    if (!c)
        return;
    // Must be taken before the series is changed, because `c` is already in the list. With series
    // 1 ending at 5 and a copy from series 4 numbered 9, the copy gets 6; were its series set
    // first, its own 9 would count and it would get 10.
    const int next = highestAttachment(list, 1) + 1;
    c->series = 1;
    c->attachmentNo = next;
    // Series and number were changed directly on the instance, so an index built earlier no longer
    // fits.
    list.invalidateIndex();
}

// Every instance of the series, by ascending attachment number (taken before anything is copied).
std::vector<const CFormInstance*> seriesInstances(const CForm2Dlist& list, int series)
{
    std::vector<const CFormInstance*> out;
    // Attachment number 0 ends the walk; a number for which no instance is found is passed over.
    for (int a = list.firstAttachmentNumber(series); a; a = list.nextAttachmentNumber(a, series))
        if (const CFormInstance* f = list.findInSeries(a, series))
            out.push_back(f);
    return out;
}

bool marked(const CFormInstance& f)
{
    return (f.flags & INSTANCE_MARKED_FOR_PRINT) != 0;
}

// Series 1: each selected instance (for flag 2 no main form), marked.
void copySeries1(CForm2Dlist& source, CForm2Dlist& list, int flag)
{
    // Copies from series 1 are marked but not renumbered, unlike those that appendSeries adds.
    for (const CFormInstance* f : seriesInstances(source, 1)) {
        if (!isFormInPrintSelection(flag, f->formNo) || (flag == 2 && isMainForm(f->formNo)))
            continue;
        mark(copyInto(source, *f, list), true);
    }
}

// Each selected instance of the series (only form 103 for series 3 when `only103`), marked and appended.
void appendSeries(CForm2Dlist& source, CForm2Dlist& list, int series, int flag, bool only103)
{
    for (const CFormInstance* f : seriesInstances(source, series)) {
        if (!isFormInPrintSelection(flag, f->formNo) || (only103 && f->formNo != 103))
            continue;
        // Null when the copy is not found; both mark and append then do nothing.
        CFormInstance* c = copyInto(source, *f, list);
        mark(c, true);
        append(list, c);
    }
}

// The chosen instance alone, recalculated, in series 1 with attachment number 1, marked.
std::unique_ptr<CForm2Dlist> singleInstance(CForm2Dlist& source, int formNo, int instance,
                                            const Recalculate& recalculate)
{
    // Done on the source before copying, so the copy takes the new values. An empty function skips
    // the step.
    if (recalculate)
        recalculate(formNo);
    auto list = std::make_unique<CForm2Dlist>();
    // An instance that is not found leaves an empty list, not null; hasFormsToPrint then answers
    // false for it.
    if (const CFormInstance* f = source.findForm(formNo, instance)) {
        CFormInstance* c = copyInto(source, *f, *list);
        if (c) {
            c->series = 1;
            c->attachmentNo = 1;
            mark(c, true);
            list->invalidateIndex();
        }
    }
    return list;
}

} // namespace

bool isReportForm(int formNo)
{
    static constexpr int forms[] = {370, 375, 980, 981, 983, 984, 985, 986, 990, 991};
    return std::find(std::begin(forms), std::end(forms), formNo) != std::end(forms);
}

// Lists whose instances were gathered and marked set `flag` to 256, the kind that hasFormsToPrint
// checks by the marks. Flags 4 and 8 stay as they are for ordinary forms, as they are checked by
// form and page instead.
std::unique_ptr<CForm2Dlist> buildFormPrintList(CForm2Dlist& source, int& flag, int formNo, int instance,
                                                const Recalculate& recalculate)
{
    std::unique_ptr<CForm2Dlist> list;
    switch (flag) {
    case 1:
    case 2:
        list = std::make_unique<CForm2Dlist>();
        // Series 1 must come first, since appended copies are numbered after it. If it ends at 5,
        // two instances from series 4 get 6 and 7, and a form 103 from series 3 gets 8.
        copySeries1(source, *list, flag);
        appendSeries(source, *list, 4, flag, false);
        if (flag == 1)
            appendSeries(source, *list, 3, flag, true);
        flag = 256;
        break;
    case 4:
    case 8:
        list = singleInstance(source, formNo, instance, recalculate);
        break;
    case 16:
    case 0x4000:
        list = std::make_unique<CForm2Dlist>();
        copySeries1(source, *list, flag);
        // Nothing from series 4 is taken for these flags, only form 103 of series 3.
        appendSeries(source, *list, 3, flag, true);
        flag = 256;
        break;
    case 256: {
        list = std::make_unique<CForm2Dlist>();
        bool marked102 = false;
        for (const CFormInstance* f : seriesInstances(source, 1)) {
            if (!marked(*f))
                continue;
            // The pre-printed INK1 is never in a selection itself; marked, it brings the laser-drawn one.
            marked102 = marked102 || f->formNo == 102;
            if (isFormInPrintSelection(flag, f->formNo))
                mark(copyInto(source, *f, *list), true);
        }
        for (const CFormInstance* f : seriesInstances(source, 4)) {
            if (!isFormInPrintSelection(flag, f->formNo) || !marked(*f))
                continue;
            CFormInstance* c = copyInto(source, *f, *list);
            mark(c, true);
            append(*list, c);
        }
        // Form 103 follows the mark on form 102; its own mark is not looked at.
        if (marked102)
            appendSeries(source, *list, 3, flag, true);
        break;
    }
    case 0x8000:
        list = std::make_unique<CForm2Dlist>();
        for (const CFormInstance* f : seriesInstances(source, 4)) {
            if (!isFormInPrintSelection(flag, f->formNo))
                continue;
            CFormInstance* c = copyInto(source, *f, *list);
            mark(c, true);
            if (c) {
                // The attachment number is kept: the list holds only copies from series 4, so
                // moving them all to series 1 cannot make two numbers clash.
                c->series = 1;
                list->invalidateIndex();
            }
        }
        flag = 256;
        break;
    case 512:
    case 1024:
    case 2048:
    case 8192:
        list = std::make_unique<CForm2Dlist>();
        copySeries1(source, *list, flag);
        appendSeries(source, *list, 4, flag, false);
        // Here all selected forms of series 3 come along, not just 103.
        appendSeries(source, *list, 3, flag, false);
        flag = 256;
        break;
    default:
        break;
    }
    // A report form, or a report selection, prints as the recalculated instance alone.
    if ((flag == 4 && isReportForm(formNo)) || (flag & 0x1000)) {
        // Replaces what the switch built, if anything. Flag 0x1004 matches no case and arrives
        // with a null list; flag 4 arrives with a list only a report form gives up here. Since
        // `flag` is tested after the switch, selections already turned into 256 do not enter.
        list = singleInstance(source, formNo, instance, recalculate);
        flag = 256;
    }
    return list;
}

std::unique_ptr<CForm2Dlist> buildTaxCalcPrintList(CForm2Dlist& source, int& flag, int formNo, int instance,
                                                   const Recalculate& recalculate)
{
    // Without the 0x1000 bit the answer is null and `flag` keeps its value.
    if (!(flag & 0x1000))
        return nullptr;
    flag = 256;
    return singleInstance(source, formNo, instance, recalculate);
}

bool hasFormsToPrint(const CForm2Dlist& list, int flag, int formNo, int instance, int firstPageId)
{
    switch (flag) {
    case 4:
    case 16:
    case 64:
        return list.findForm(formNo, instance) != nullptr;
    case 8:
    case 32:
    case 128: {
        const CFormInstance* f = list.findForm(formNo, instance);
        // Only the first page of the range is looked up; the last page is not checked here.
        return f && f->findPage(firstPageId);
    }
    case 256:
        // Both conditions count: an instance marked in another series does not make the list
        // printable.
        for (const CFormInstance* f : list.instances)
            if (f->series == 1 && marked(*f))
                return true;
        return false;
    default:
        return false;
    }
}

bool hasTaxCalcToPrint(const CForm2Dlist& list, int flag, int formNo, int instance)
{
    // 0x1004 is not accepted as it stands; buildTaxCalcPrintList must have turned it into 256
    // first.
    return (flag == 4 || flag == 256) && list.findForm(formNo, instance) != nullptr;
}

} // namespace printlists
