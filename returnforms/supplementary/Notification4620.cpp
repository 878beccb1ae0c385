// 4620: the tax and fee notification.

#include "returnforms/supplementary/Notification4620.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/Applications.h"

using f4620::f;
using f4620::g;

// ---------------------------------------------------------------- page 1

int C4620_1::recalculate()
{
    const int result = CVtForm::recalculate();
    const TaxpayerIdentity id = readTaxpayerIdentity(*this);
    setFieldText(f(1), id.number);
    setFieldText(f(2), id.name);
    setFieldText(f(3), id.addressLine);
    return result;
}

int C4620_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // Fields with a check or a partner of their own are settled in the switch and return; the
    // others go on to the groups of alternative boxes below.
    switch (fieldId - f(0)) {
    case 7:
    case 29:
    case 31:
    case 33:
    case 82:
        validatePersonalNumber(fieldId);
        return result;
    case 16:
        validateRakenskapsar(fieldId);
        return result;
    // Field 027 and the boxes 023 to 026 rule each other out: an entry here clears the boxes, and
    // a cross in one of them clears this field further down.
    case 27:
        if (isFieldFilled(fieldId))
            clearFields({f(23), f(24), f(25), f(26)});
        return result;
    case 40:
    case 41:
    case 43:
    case 44:
    case 50:
    case 51:
    case 59:
    case 60:
        keepXExclusive(fieldId, {});
        return result;
    // A date in 049 replaces the cross in 048; the opposite case is handled with the pair 047 and
    // 048 at the end. Emptying the date clears nothing.
    case 49:
        validateDate(fieldId);
        if (isFieldFilled(fieldId))
            clearField(f(48));
        return result;
    // A cross in 064 and an entry in 066 displace each other, so the one entered last stays.
    case 64:
        keepXExclusive(fieldId, {});
        if (isXSet(fieldId))
            clearField(f(66));
        return result;
    case 66:
        if (isFieldFilled(fieldId))
            clearField(f(64));
        return result;
    default:
        break;
    }
    // The chain stops at the first group that returns true, and the field then needs nothing more.
    if (keepExclusiveIn(*this, fieldId, {f(4), f(5), f(6), f(12)}) ||
        keepExclusiveIn(*this, fieldId, {f(18), f(19)}) || keepExclusiveIn(*this, fieldId, {f(36), f(37)}) ||
        keepExclusiveIn(*this, fieldId, {f(53), f(54)}))
        return result;
    if (keepExclusiveIn(*this, fieldId, {f(23), f(24), f(25), f(26)})) {
        if (isXSet(fieldId))
            clearFields({f(27)});
    } else if (keepExclusiveIn(*this, fieldId, {f(47), f(48)})) {
        // Only a cross in 048 displaces the date; one in 047 leaves 049 as it is.
        if (fieldId == f(48) && isXSet(fieldId))
            clearFields({f(49)});
    }
    return result;
}

int C4620_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == f4620::Phone) {
        showFieldCommandMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int C4620_1::hasFieldAction(int fieldId)
{
    return fieldId == f4620::Phone ? 1 : CVtForm::hasFieldAction(fieldId);
}

// ---------------------------------------------------------------- page 2

int C4620_2::recalculate()
{
    const int result = CVtForm::recalculate();
    const int self = form::F4620;
    // The three blocks are not alternatives, and their order decides whose sum remains: 10 000
    // from 4315 followed by 12 000 from BN leaves 12 000 in field 036, not 22 000.
    if (hasAttachment(self, form::F4315)) {
        setFieldEnabled(g(36), 0);
        setFieldValue(g(36), sumOverAttachments(self, form::F4315, 414000035));
    }
    if (hasAttachment(self, form::BN)) {
        setFieldsEnabled(0, {g(36), g(40)});
        setFieldValue(g(36), sumOverAttachments(self, form::BN, 661000101));
        setFieldValue(g(40), sumOverAttachments(self, form::BN, 661000056));
    }
    // Only BNM supplies 037 and 038, so these two stay open for typing while just 4315 or BN is
    // attached.
    if (hasAttachment(self, form::BNM)) {
        setFieldsEnabled(0, {g(36), g(37), g(38), g(40)});
        setFieldValue(g(36), sumOverAttachments(self, form::BNM, 662000101));
        setFieldValue(g(37), sumOverAttachments(self, form::BNM, 662000021));
        setFieldValue(g(38), sumOverAttachments(self, form::BNM, 662000051));
        setFieldValue(g(40), sumOverAttachments(self, form::BNM, 662000056));
    }
    return result;
}

int C4620_2::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // The second pair of boxes is tried only when the first returns false.
    if (fieldId == g(51))
        validateMonthRange(fieldId);
    else if (fieldId == g(77))
        validateDate(fieldId);
    else if (!keepExclusiveIn(*this, fieldId, {g(4), g(5)}))
        keepExclusiveIn(*this, fieldId, {g(7), g(35)});
    return result;
}
