#include "returnforms/capital/BAA.h"

#include "core/AmountMath.h"
#include "forms/model/MainWindowIface.h"
#include "returnforms/main/RimforsenImport.h"

using namespace baa;

namespace {

constexpr int kInk2Page2 = 135005;
constexpr int kInk2N4Reversal = 135005098;
constexpr int kInk2N4Values = 135005099;

void baaSalesTotals(CVtForm& form)
{
    static_cast<CBAA&>(form).updateColumnTotals();
}

constexpr ShareTableDescriptor kTable = baaStyleTable(FormNo, Page1, Page2, baaSalesTotals);

} // namespace

const ShareTableDescriptor& baaShareTable()
{
    return kTable;
}

// The four column totals of a 21-row sales table (prices 200, costs 201, gains 153, losses 154).
void writeSalesColumnTotals(CVtForm& form, const ShareTable& table, int pageId)
{
    double sums[4] = {};
    for (int r = 1; r <= 21; ++r) {
        const int e = pageId * 1000 + table.salesEnd(r);
        sums[0] += form.getFieldValue(e - 4);
        sums[1] += form.getFieldValue(e - 3);
        sums[2] += form.getFieldValue(e - 1);
        sums[3] += form.getFieldValue(e);
    }
    const int id = pageId * 1000;
    form.setFieldValue(id + 200, sums[0]);
    form.setFieldValue(id + 201, sums[1]);
    form.setFieldValue(id + 153, sums[2]);
    form.setFieldValue(id + 154, sums[3]);
}

// Name, number, income year and the attachment-number pair of page 1 (004 and 899).
void writeShareFormHead(CVtForm& form, int pageId)
{
    const int id = pageId * 1000;
    form.writeAttachmentHead({.nameFieldId = id + 1, .numberFieldId = id + 2, .attachmentFieldId = id + 4,
                              .ownNumberFieldId = id + 899});
    form.setTaxeringsarOrInkomstar(id + 3, 0);
}

std::unique_ptr<CVtForm> CBAA::makePage(int pageId, int instance) const
{
    if (pageId == Page2)
        return std::make_unique<CBAA_2>(getFormList(), pageId, instance);
    return std::make_unique<CBAA_1>(getFormList(), Page1, instance);
}

void CBAA::updateColumnTotals()
{
    writeSalesColumnTotals(*this, table(), Page1);
}

int CBAA::hasFieldAction(int fieldId)
{
    // The BAAB link is clickable like the K11 link.
    if (fieldId == N4Value || fieldId == K11Link || fieldId == BaabLink)
        return 1;
    return CShareTableForm::hasFieldAction(fieldId);
}

int CBAA::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == N4Value) {
        showPopupMenu({kit::MenuItem(14000, "Hämta värden från blankett N4")}, point);
        return 1;
    }
    return CShareTableForm::fieldPopupMenu(fieldId, point);
}

int CBAA::fieldAction(int fieldId, kit::Point point)
{
    const int result = CShareTableForm::fieldAction(fieldId, point);
    if (fieldId == K11Link || fieldId == BaabLink) {
        goToLinkedForm(formlink::DirectClick, fieldId);
        return 1;
    }
    return result;
}

int CBAA::goToLinkedForm(int, int fieldId)
{
    const int at = fieldId != 0 ? fieldId : commandTarget().fieldId;
    if (at == K11Link) {
        gotoField(230000015, firstAttachment(FormNo, form::K11));
        return at;
    }
    if (at == BaabLink) {
        gotoField(547000008, firstAttachment(FormNo, form::BAAB));
        return at;
    }
    return at;
}

int CBAA::runFormCommand(int command)
{
    if (commandTarget().fieldId == N4Value) {
        fetchN4Value();
        return N4Value;
    }
    return CShareTableForm::runFormCommand(command);
}

void CBAA::fetchN4Value()
{
    const int n4 = firstInstance(form::N4);
    if (n4 == 0 || !formExists(form::N4, n4))
        return;
    setFieldValue(N4Value, getFieldValue(250000142, n4));
    updateTotals();
}

void CBAA::updateTotals()
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    setFieldValue(p1(242), positivePart(v(153)) + v(300) + v(302) + v(310) + v(312));
    setFieldValue(p1(243), positivePart(v(154)) + v(301) + v(311) + v(313));
    if (hasAttachment(form::INK2, FormNo)) {
        setFieldsEnabled(0, {p1(244)});
        if (!isRecalculating())
            if (MainWindowIface* w = getMainWindow())
                w->recalculatePageInstances(kInk2Page2);
        const double room = v(242) - v(302) + getFieldValue(kInk2N4Values) - getFieldValue(kInk2N4Reversal);
        setFieldValue(p1(244), positivePart(minValue(v(241) + v(243), room)));
    } else {
        setFieldsEnabled(1, {p1(244)});
    }
    if (hasAttachment(form::INK3, FormNo))
        setFieldValue(p1(244), positivePart(minValue(v(241) + v(243), v(242))));
    setFieldValue(p1(245), positivePart(v(241) + v(243) - v(244)));
}

void CBAA::collectK11Results()
{
    for (int n = firstInstance(form::K11); n != 0; n = nextInstance(form::K11, n)) {
        if (!isAttachedTo(FormNo, instance_, form::K11, n) || !isXSet(230000006, n))
            continue;
        const int p1Field = getFieldValue(230000170, n) < getFieldValue(230000169, n) ? p1(300) : p1(301);
        setFieldValue(p1Field, getFieldValue(p1Field) + getFieldValue(230000222, n));
        const int p2Field = getFieldValue(230005212, n) < getFieldValue(230005211, n) ? p1(300) : p1(301);
        setFieldValue(p2Field, getFieldValue(p2Field) + getFieldValue(230005222, n));
    }
}

void CBAA::collectBAABResults()
{
    // Only the BAABs attached to this BAA count.
    setFieldValue(p1(310), sumOverAttachments(FormNo, form::BAAB, baab::p1(242)));
    setFieldValue(p1(311), sumOverAttachments(FormNo, form::BAAB, baab::p1(243)));
}

void CBAA::collectBARResults()
{
    // Only the BARs attached to this BAA count. In a company's or a foundation's return whose first
    // such BAR is marked for BAA, the run of marked BARs from the first counts.
    double gains = 0, losses = 0;
    bool first = true, markedRun = false;
    const int mainForm = getMainFormNo();
    for (int n = firstInstance(form::BAR); n != 0; n = nextInstance(form::BAR, n)) {
        if (!isAttachedTo(FormNo, instance_, form::BAR, n))
            continue;
        const bool marked = isXSet(546000005, n) != 0;
        if (first)
            markedRun = (mainForm == form::INK2 || mainForm == form::INK3) && marked;
        first = false;
        if (markedRun && !marked)
            break;
        gains += getFieldValue(546000265, n);
        losses += getFieldValue(546000266, n);
    }
    setFieldValue(p1(312), gains);
    setFieldValue(p1(313), losses);
}

void CBAA::importRimforsenFile()
{
    ::importRimforsenFile(1, ImportButton);
}

// ---- pages ----

int CBAA_1::recalculate()
{
    CBAA::recalculate();
    writeShareFormHead(*this, Page1);
    setFieldValue(p1(300), 0.0);
    setFieldValue(p1(301), 0.0);
    collectK11Results();
    collectBAABResults();
    collectBARResults();
    updateTotals();
    return 0;
}

int CBAA_1::fieldChanged(int fieldId)
{
    const int result = CBAA::fieldChanged(fieldId);
    if (fieldId == ImportButton) {
        if (!isRecalculating()) {
            importRimforsenFile();
            recalculate();
        }
    } else {
        table().salesFieldChanged(fieldId);
    }
    // The totals follow their columns, so a typed total does not stay.
    updateColumnTotals();
    updateTotals();
    return result;
}
