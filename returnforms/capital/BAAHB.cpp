#include "returnforms/capital/BAA.h"

#include "core/AmountMath.h"
#include "forms/model/MainWindowIface.h"

using namespace baahb;

namespace {

constexpr int kN3APage1 = 196000;
constexpr int kN3BPage1 = 197000;
// Section A: rows 1-9; section B: rows 10-15.
constexpr int kSectionB = 10;
constexpr int kRows = 15;

void baahbSalesTotals(CVtForm& form)
{
    static_cast<CBAAHB&>(form).updateSectionTotals();
}

constexpr ShareTableDescriptor kTable = {
    .formNo = FormNo,
    .transactionPage = Page2,
    .transactionRows = 27,
    .salesPage = Page1,
    .salesRows = kRows,
    .lastMovedSalesRow = kRows,
    .shortSaleKind = false,
    .trimSecurities = false,
    .row1SecurityCarries = false,
    .noLookupBox = 0,
    .lastMatch = true,
    .transferComparesDate = true,
    .salesTotals = baahbSalesTotals,
    .shortSplitKind = false,
    .secondSectionRow = kSectionB,
    .transferSalesRows = kSectionB - 1,
};

} // namespace

const ShareTableDescriptor& baahbShareTable()
{
    return kTable;
}

std::unique_ptr<CVtForm> CBAAHB::makePage(int pageId, int instance) const
{
    if (pageId == Page2)
        return std::make_unique<CBAAHB_2>(getFormList(), pageId, instance);
    return std::make_unique<CBAAHB_1>(getFormList(), Page1, instance);
}

int CBAAHB::hasFieldAction(int fieldId)
{
    // The BAAB link is clickable.
    if (fieldId == BaabLink)
        return 1;
    return CShareTableForm::hasFieldAction(fieldId);
}

int CBAAHB::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId != BaabLink)
        return CShareTableForm::fieldAction(fieldId, point);
    goToLinkedForm(formlink::DirectClick, fieldId);
    return 1;
}

int CBAAHB::goToLinkedForm(int, int fieldId)
{
    const int at = fieldId != 0 ? fieldId : commandTarget().fieldId;
    if (at == BaabLink)
        gotoField(547000008, firstAttachment(FormNo, form::BAAB));
    return at;
}

void CBAAHB::updateSectionTotals()
{
    double a[4] = {}, b[4] = {};
    for (int r = 1; r <= kRows; ++r) {
        double* sums = r < kSectionB ? a : b;
        const int e = ShareTable::salesRowEnd(r);
        sums[0] += getFieldValue(p1(e - 4));
        sums[1] += getFieldValue(p1(e - 3));
        sums[2] += getFieldValue(p1(e - 1));
        sums[3] += getFieldValue(p1(e));
    }
    const int aFields[] = {200, 201, 153, 154};
    for (int k = 0; k < 4; ++k) {
        setFieldValue(p1(aFields[k]), a[k]);
        setFieldValue(p1(442 + k), b[k]);
    }
}

void CBAAHB::collectBAABResults()
{
    // Only the BAABs attached to this BAAHB count.
    setFieldValue(p1(310), sumOverAttachments(FormNo, form::BAAB, baab::p1(242)));
    setFieldValue(p1(311), sumOverAttachments(FormNo, form::BAAB, baab::p1(243)));
}

void CBAAHB::computeSetOff()
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    const double ga = v(153), la = v(154), gb = v(444), lb = v(445);
    if (ga == 0 && la == 0 && gb == 0 && lb == 0) {
        for (int no : {242, 243, 244, 245, 250, 251, 252, 253})
            setFieldValue(p1(no), 0.0);
    } else {
        setFieldValue(p1(242), v(310) + positivePart(ga));
        setFieldValue(p1(243), gb - lb < 0 ? lb - gb : 0.0);
        const double losses = v(241) + v(243);
        setFieldValue(p1(244), positivePart(minValue(v(242), losses)));
        setFieldValue(p1(245), positivePart(losses - v(244)));
        setFieldValue(p1(250), positivePart(v(242) - losses));
        setFieldValue(p1(251), v(311) + positivePart(la));
        const double left = v(250) - v(251);
        setFieldValue(p1(252), left < 0 ? v(251) - v(250) : 0.0);
        setFieldValue(p1(253), left < 0 ? 0.7 * (v(251) - v(250)) : 0.0);
    }
    if (isRecalculating())
        return;
    MainWindowIface* w = getMainWindow();
    if (!w)
        return;
    // N3A shows the set-off on its page 1 and N3B takes it into its result.
    if (hasAttachment(form::N3A, FormNo))
        w->recalculatePageInstances(kN3APage1);
    if (hasAttachment(form::N3B, FormNo))
        w->recalculatePageInstances(kN3BPage1);
}

// ---- pages ----

int CBAAHB_1::recalculate()
{
    CBAAHB::recalculate();
    writeShareFormHead(*this, Page1);
    collectBAABResults();
    computeSetOff();
    return 0;
}

int CBAAHB_1::fieldChanged(int fieldId)
{
    const int result = CBAAHB::fieldChanged(fieldId);
    table().salesFieldChanged(fieldId);
    updateSectionTotals();
    computeSetOff();
    return result;
}
