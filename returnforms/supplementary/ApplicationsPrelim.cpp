// 4301, 4302, 4303 and 4893: applications on the preliminary tax deduction.

#include "returnforms/supplementary/Applications.h"

#include "core/DateUtil.h"
#include "core/YearConstants.h"
#include "forms/model/BasicData.h"
#include "kit/ui/Gateway.h"

#include <vector>

namespace {

constexpr const char* kPeriodWarning = "Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD).";

} // namespace

// Both a test and an action: false means that the field is not in the group and nothing was
// touched, so callers can chain calls with || or else-if. True tells only that the field is a
// member, not that an X was set or cleared.
bool keepExclusiveIn(CVtForm& page, int fieldId, std::initializer_list<int> group)
{
    std::vector<int> others;
    for (int id : group)
        if (id != fieldId)
            others.push_back(id);
    // Nothing was left out, so the field is not a member. For the group 6, 7, 8 and field 7,
    // others is 6 and 8: two against three, and the exclusion is applied.
    if (others.size() == group.size())
        return false;
    page.keepXExclusive(fieldId, others);
    return true;
}

// ---------------------------------------------------------------- 4301

int C4301_1::recalculate()
{
    using app4301::f;
    const int result = CVtForm::recalculate();
    // These fields mirror the taxpayer data and are closed, since typing in them would be
    // overwritten at the next recalculation.
    setFieldsEnabled(0, {f(2), f(3), f(4), f(5), f(6), f(7)});
    const TaxpayerIdentity id = readTaxpayerIdentity(*this);
    setFieldText(f(2), id.name);
    // An empty address in the basic data leaves what the page held.
    if (!id.street.isNull())
        setFieldText(f(3), id.street);
    if (!id.postal.isNull())
        setFieldText(f(4), id.postal);
    // Number and phones are written even when empty, unlike the address parts above, so a number
    // removed from the basic data disappears here too.
    setFieldText(f(5), id.number);
    setFieldText(f(6), id.homePhone);
    setFieldText(f(7), id.workPhone);
    setTaxeringsarOrInkomstar(f(50), 1);
    return result;
}

int C4301_1::fieldChanged(int fieldId)
{
    using app4301::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(1))
        validateDate(fieldId);
    else if (fieldId == f(5))
        validatePersonalNumber(fieldId);
    return result;
}

int C4301_2::fieldChanged(int fieldId)
{
    using app4301::g;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == g(1))
        validateDate(fieldId);
    else if (fieldId == g(3))
        validatePersonalNumber(fieldId);
    return result;
}

// ---------------------------------------------------------------- 4302

int C4302_1::recalculate()
{
    using app4302::f;
    const int result = C4302::recalculate();
    setFieldsEnabled(0, {f(2), f(3), f(4), f(5)});
    // The income year belongs in the return's first FR; a return without FR gets none.
    if (const int fr = firstInstance(form::FR))
        setFieldText(app4302::FrYearField, getInkomstar(), fr);
    const TaxpayerIdentity id = readTaxpayerIdentity(*this);
    // All four closed fields are written without a test for content; an empty value in the
    // taxpayer data empties the field.
    setFieldText(f(2), id.number);
    setFieldText(f(3), id.name);
    setFieldText(f(4), id.street);
    setFieldText(f(5), id.postal);
    return result;
}

int C4302_1::fieldChanged(int fieldId)
{
    using app4302::f;
    // In the chain below, the branch with the empty body is intended: keepExclusiveIn has done the
    // work in the condition, and the match keeps the later branches from running.
    const int result = C4302::fieldChanged(fieldId);
    if (fieldId == f(2)) {
        validatePersonalNumber(fieldId);
    } else if (keepExclusiveIn(*this, fieldId, {f(6), f(7), f(8)})) {
    } else if (fieldId == f(22) || fieldId == f(23)) {
        // Only the addends trigger the sum; an amount typed directly in 24 stands until 22 or 23
        // changes.
        setFieldValue(f(24), getFieldValue(f(22)) + getFieldValue(f(23)));
    }
    return result;
}

// ---------------------------------------------------------------- 4303

int C4303_1::recalculate()
{
    using app4303::f;
    const int result = C4303::recalculate();
    setTaxeringsarOrInkomstar(f(2), 1);
    // The identity is read afresh on each recalculation, and name, address line and number replace
    // what fields 4 to 6 held.
    const TaxpayerIdentity id = readTaxpayerIdentity(*this);
    setFieldText(f(4), id.name);
    setFieldText(f(5), id.addressLine);
    setFieldText(f(6), id.number);
    return result;
}

int C4303_1::fieldChanged(int fieldId)
{
    using app4303::f;
    const int result = C4303::fieldChanged(fieldId);
    if (fieldId == f(1)) {
        validateDate(fieldId);
    } else if (fieldId == f(11) || fieldId == f(29)) {
        RWCString text;
        getFieldText(text, fieldId);
        // An empty field passes, so a period can be removed without a warning. Otherwise the text
        // needs 17 characters, as in 20240101-20240630 (8 + 1 + 8), and must also be a valid
        // range; the length test alone would accept any 17 characters.
        if (!text.isNull() && (text.length() != 17 || !isValidDateRange(text))) {
            warningMessage(kPeriodWarning, kit::mb::Ok, kit::mb::IconExclamation);
            setFieldText(fieldId, RWCString());
        }
    } else {
        // The second pair is tried only when the field is not in the first; the combined result is
        // not needed.
        keepExclusiveIn(*this, fieldId, {f(16), f(17)}) || keepExclusiveIn(*this, fieldId, {f(23), f(24)});
    }
    return result;
}

// ---------------------------------------------------------------- 4893

int C4893_1::recalculate()
{
    using app4893::f;
    const int result = CVtForm::recalculate();
    // Today's date is only a default, so a date already present is kept.
    if (isFieldEmpty(f(1)))
        setFieldText(f(1), getToday());
    const TaxpayerIdentity id = readTaxpayerIdentity(*this);
    // One of name and number is enough to fill both fields from the taxpayer data. With neither,
    // the fields are opened so that the user can type them.
    if (!id.name.isNull() || !id.number.isNull()) {
        setFieldText(f(4), id.name + ", " + id.addressLine);
        setFieldText(f(6), id.number);
    } else {
        setFieldsEnabled(1, {f(4), f(6)});
    }
    // A known home number is written and its field closed; without one, both the content and the
    // state of field 41 are left alone.
    if (!id.homePhone.isNull()) {
        setFieldEnabled(f(41), 0);
        setFieldText(f(41), id.homePhone);
    }
    return result;
}

int C4893_1::fieldChanged(int fieldId)
{
    using app4893::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(1))
        validateDate(fieldId);
    else if (fieldId == f(6))
        validatePersonalNumber(fieldId);
    else
        keepExclusiveIn(*this, fieldId, {f(8), f(9)});
    return result;
}
