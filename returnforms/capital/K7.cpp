/*
 * Calculates the sale of a business property from what is typed on two pages. A change on page 2
 * adds up one of its amount columns, writes the sum to page 1 and runs recomputePage1; a change on
 * page 1 that can move the result runs the same method directly. The form's fields serve as the
 * working store, so the figures have to be computed from top to bottom. companyReturn, set when
 * the object is built, and box 900 decide where the gain or loss ends up.
 */
#include "returnforms/capital/K7.h"

#include "core/DateUtil.h"
#include "returnforms/capital/K5.h"

#include <algorithm>

using namespace k7;
using formlink::Click;
using formlink::Rule;

namespace {

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(901), .click = Click::Go, .clickTarget = 160000004, .clickRule = Rule::First,
     .single = {"Gå till blankett K1", 14100, "Skapa blanketten K1"}},
};

bool changesPage1(int no)
{
    return no == 5 || (no >= 6 && no <= 16) || (no >= 18 && no <= 24) || no == 27 || no == 32 || no == 43 ||
           no == 44 || no == 47 || no == 48 || no == 900;
}

} // namespace

RWCString widenTwoDigitYear(const RWCString& text)
{
    // A month and a day are added because the century is worked out on a whole date: "97" becomes
    // "970101", and the first four characters of the expanded date are "1997".
    if (text.length() != 2)
        return text;
    return expandCentury(text + "0101", 1)(0, 4);
}

CK7::CK7(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance)
{
    const int main = getMainFormNo();
    companyReturn = main == form::INK2 || main == form::INK3 ? 1 : 0;
}

formlink::LinkTable CK7::formLinks() const
{
    return kLinks;
}

void CK7::recomputePage1()
{
    // v reads the field anew at each call, so a line sees what the lines above it have just
    // written. Moving a line above its sources would make it use old figures.
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    setFieldValue(p1(8), std::max(0.0, v(6) - v(7)));
    setFieldValue(p1(9), v(8));
    setFieldValue(p1(14), std::max(0.0, v(10) + v(11) + v(12) - v(13)));
    setFieldValue(p1(18), std::max(0.0, v(14) - (v(15) + v(16))));
    setFieldValue(p1(19), v(18));
    setFieldValue(p1(20), v(9) - v(19));
    // A negative share stands for the whole; an empty one gives nothing.
    const double share = v(32);
    // With 20 at 100 000, a share of 50 and 10 000 in 21, 30 becomes 50 000 and 22 becomes 40 000;
    // through K1, 24 then becomes 36 000.
    setFieldValue(p1(30), share < 0.0 ? v(20) : v(20) * share / 100.0);
    setFieldValue(p1(22), std::max(0.0, v(30) - v(21)));

    const int main = getMainFormNo();
    const bool box900 = isXSet(p1(900)) != 0;
    const bool throughK1 = main == form::INK1 || (main == form::INK4 && !box900);
    const bool onMainForm = companyReturn != 0 || (main == form::INK4 && box900);
    if (throughK1)
        setFieldValue(p1(23), v(22));
    else
        clearField(p1(23));
    // The field on the side that does not apply is cleared, so that an earlier result of the
    // opposite sign does not remain.
    if (v(20) <= 0.0) {
        if (onMainForm)
            setFieldValue(p1(47), v(30) < 0.0 ? -v(30) : 0.0);
        else
            clearField(p1(47));
        clearField(p1(43));
    } else {
        if (onMainForm)
            setFieldValue(p1(43), v(22));
        else
            clearField(p1(43));
        clearField(p1(47));
    }
    if (onMainForm)
        setFieldValue(p1(26), 0.0);
    else
        setFieldValue(p1(26), v(30) < 0.0 ? -v(30) : 0.0);
    setScaledValue(p1(24), p1(23), companyReturn != 0 ? 1.0 : 0.9);
    setScaledValue(p1(27), p1(26), 0.63);
    setFieldValue(p1(44), v(43));
    setFieldValue(p1(48), v(47));
}

int CK7_1::recalculate()
{
    const int result = CK7::recalculate();
    writeAttachmentHead({.nameFieldId = p1(1), .numberFieldId = p1(2), .attachmentFieldId = p1(4),
                         .ownNumberFieldId = p1(899)});
    recomputePage1();
    return result;
}

int CK7_1::fieldChanged(int fieldId)
{
    const int result = CK7::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    const int no = fieldId % 1000;
    if (no == 5)
        validateDate(fieldId);
    if (changesPage1(no)) {
        // The share is checked before the recomputation, which uses it as a percentage.
        validatePercent(p1(32));
        recomputePage1();
    }
    return result;
}

int CK7_2::fieldChanged(int fieldId)
{
    const int result = CK7::fieldChanged(fieldId);
    const int no = fieldId % 1000;
    if (fieldId / 1000 != Page2 || no < 1 || (no > 5 * Rows && no != 66 && no != 67))
        return result;
    // Position in the row: field 13 gives (13 - 1) % 5 = 2, the first amount of row 3. The sum
    // fields 66 and 67 count as their columns, so typing in one restores the sum.
    const int pos = no <= 5 * Rows ? (no - 1) % 5 : (no == 66 ? 2 : 4);
    if (pos == 0) {
        RWCString text;
        getFieldText(text, fieldId);
        if (text.length() == 2)
            setFieldText(fieldId, widenTwoDigitYear(text));
        else if (text.length() != 0)
            validateYear(fieldId);
    } else if (pos == 2 || pos == 4) {
        double sum = 0.0;
        for (int row = 1; row <= Rows; ++row)
            sum += getFieldValue(p2(5 * row - 5 + pos + 1));
        setFieldValue(pos == 2 ? p2(66) : p2(67), sum);
        setFieldValue(pos == 2 ? p1(11) : p1(12), sum);
        recomputePage1();
    } else {
        RWCString text;
        getFieldText(text, fieldId);
        const RWCString expanded = expandImprovementKind(text);
        if (expanded != text)
            setFieldText(fieldId, expanded);
    }
    return result;
}
