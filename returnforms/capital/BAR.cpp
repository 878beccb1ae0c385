#include "returnforms/capital/BAR.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "returnforms/capital/K4.h"

#include <cmath>

using namespace bar;
using formlink::Click;
using formlink::Rule;
using formlink::Scope;

namespace {

// The menu lists the first K4 only; every entry and the click go by first-or-new.
constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = f(910), .click = Click::Go, .clickTarget = 225015169, .clickRule = Rule::FirstOrNew,
     .create = {{14199, 225015169}}},
};

bool isDitto(const RWCString& s)
{
    return s == "\"" || s == "+";
}

} // namespace

void computeGainLossRow(CUxForm& form, int e, int o)
{
    const double x = form.getFieldValue(e - o - 3) - form.getFieldValue(e - o - 2);
    form.setFieldValue(e - 1, positivePart(x));
    form.setFieldValue(e, negativePart(x));
}

formlink::LinkTable CBAR_1::formLinks() const
{
    return kLinks;
}

int CBAR_1::goToLinkedForm(int, int fieldId)
{
    const int at = linkCommandField(fieldId);
    if (at != f(910))
        return 0;
    return gotoField(225015169, formExists(form::K4, instance_) ? 1 : lastInstance(form::K4) + 1) != 0 ? 1 : 0;
}

std::vector<kit::MenuItem> CBAR_1::k4MenuItems() const
{
    std::vector<kit::MenuItem> items;
    if (const int first = firstInstance(form::K4))
        items.emplace_back(14100, "Gå till blankett K4 bilaga (" + intToString(getAttachmentNumber(form::K4, first)) + ")");
    items.emplace_back(14199, "Skapa ny blankett K4");
    return items;
}

int CBAR_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != f(910))
        return CVtForm::fieldPopupMenu(fieldId, point);
    showLinkMenu(fieldId, point, k4MenuItems());
    return 1;
}

void CBAR_1::computeTotals()
{
    double t[4] = {};
    for (int r = 1; r <= Rows; ++r)
        for (int k = 0; k < 4; ++k)
            t[k] += std::trunc(getFieldValue(f(10 * r + 3 + k)));
    for (int k = 0; k < 4; ++k)
        setFieldValue(f(263 + k), t[k]);
}

void CBAR_1::refreshK4()
{
    for (int n = firstInstance(form::K4); n != 0; n = nextInstance(form::K4, n)) {
        CK4_4 page(getFormList(), k4::Page4, n);
        page.setDocumentEngine(getDocumentEngine());
        page.setRecalculating(1);
        page.recalculate();
    }
}

int CBAR_1::recalculate()
{
    CVtForm::recalculate();
    computeTotals();
    setFieldText(f(1), getNamn());
    setFieldText(f(2), getPersonOrgNummer());
    setTaxeringsarOrInkomstar(f(3), 0);
    showAttachmentNumber(f(4), f(899));
    return 0;
}

int CBAR_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - f(0);
    if (no >= 10 && no <= 10 * Rows + 6 && no % 10 <= 6) {
        const int r = no / 10;
        RWCString s;
        if (no % 10 == 1 && r > 1 && isDitto(getFieldText(s, fieldId)))
            setFieldText(fieldId, getFieldText(s, fieldId - 10));
        else if (no % 10 == 2)
            validateDate(fieldId);
        computeGainLossRow(*this, f(10 * r + 6), 0);
    }
    computeTotals();
    if (hasAttachment(form::K4, FormNo) && !isRecalculating())
        refreshK4();
    return result;
}
