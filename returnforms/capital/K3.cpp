#include "returnforms/capital/K3.h"

#include "core/AmountMath.h"
#include "returnforms/capital/K4.h"

#include <algorithm>

using namespace k3;
using formlink::Click;
using formlink::Rule;

namespace {

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = f(900), .click = Click::Go, .clickTarget = 102000046, .clickRule = Rule::First,
     .single = {"Gå till huvudblankett Allmän självdeklaration", 14100, nullptr, form::INK1}},
};

} // namespace

formlink::LinkTable CK3::formLinks() const
{
    return kLinks;
}

int CK3::goToLinkedForm(int index, int fieldId)
{
    // Only a return whose main form is INK1 has somewhere to go.
    if (getMainFormNo() != form::INK1)
        return 0;
    return followLink(index, fieldId);
}

int CK3_1::recalculate()
{
    CK3::recalculate();
    fillAttachmentHeader(*this, FormNo, Page1);
    setTaxeringsarOrInkomstar(f(4), 0);
    setFieldEnabled(f(33), 0);
    return 0;
}

void CK3_1::ruleA()
{
    if (!isXSet(f(18)) && !isXSet(f(3)))
        setFieldValue(f(27), std::min(4000.0, getFieldValue(f(26))));
    else
        setFieldValue(f(27), 0.0);
}

void CK3_1::ruleB()
{
    if ((isXSet(f(10)) || isXSet(f(11))) && !isXSet(f(18)) && !isXSet(f(3)))
        setScaledValue(f(28), f(24), 0.2);
    else
        setFieldValue(f(28), 0.0);
}

void CK3_1::tail()
{
    const double surplus = getFieldValue(f(26)) - sumFields({f(27), f(28), f(29), f(30), f(31)});
    setFieldValue(f(32), std::max(0.0, surplus));
    share();
}

void CK3_1::share()
{
    setFieldValue(f(33), getFieldValue(f(32)) * getFieldValue(f(910)) / 100);
    if (getFieldValue(f(32)) < getFieldValue(f(33)))
        warningMessage("Den skatteskyldiges andel överstiger den totala andelen.", kit::mb::Ok,
                       kit::mb::IconExclamation);
}

void CK3_1::checkDeduction(int amountField, bool boxTicked, const char* warning)
{
    if (getFieldValue(amountField) > 0) {
        if (getFieldValue(f(24)) > 0 && !boxTicked)
            warningMessage(warning, kit::mb::Ok, kit::mb::IconExclamation);
        else if (getFieldValue(f(24)) == 0 && getFieldValue(f(25)) > 0)
            warningMessage("Ej inmatning vid avyttring av alster", kit::mb::Ok, kit::mb::IconExclamation);
    }
    tail();
}

int CK3_1::fieldChanged(int fieldId)
{
    const int result = CK3::fieldChanged(fieldId);
    const int no = fieldId - f(0);
    auto amounts = [&] {
        setFieldValue(f(26), getFieldValue(f(24)) + getFieldValue(f(25)));
        ruleA();
        ruleB();
        tail();
    };
    switch (no) {
    case 7:
        setXExclusive(f(7), {f(8)});
        clearField(f(9));
        break;
    case 8: setXExclusive(f(8), {f(7)}); break;
    case 9:
        validatePeriod(f(9));
        if (isFieldFilled(f(9)))
            setXExclusive(f(8), {f(7)});
        else
            setXExclusive(f(7), {f(8)});
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        keepXExclusive(fieldId, {f(10), f(11), f(12), f(13)});
        ruleB();
        tail();
        break;
    case 3:
    case 16:
    case 17:
    case 18:
        keepXExclusive(fieldId, {f(3), f(16), f(17), f(18)});
        ruleA();
        ruleB();
        tail();
        break;
    case 19:
    case 20: validateDateFromTo(f(19), f(20)); break;
    case 21:
    case 23:
        keepXExclusive(fieldId, {f(21), f(23)});
        if (isFieldFilled(f(23)))
            clearField(f(22));
        break;
    case 22:
        validateDate(f(22));
        if (isFieldFilled(f(22)))
            setXExclusive(f(21), {f(23)});
        else
            setXExclusive(f(23), {f(21)});
        break;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28: amounts(); break;
    case 29: checkDeduction(f(29), isXSet(f(12)), "Bostadsrätt ej förkryssat"); break;
    case 30: checkDeduction(f(30), isXSet(f(13)), "Hyresrätt ej förkryssat"); break;
    case 31:
        checkDeduction(f(31), isXSet(f(18)) || isXSet(f(3)),
                       "Arbets- eller uppdragsgivare eller eget bolag ej förkryssat");
        break;
    case 32: tail(); break;
    case 33:
    case 910: share(); break;
    case 50:
    case 51:
        setFieldValue(f(24), getFieldValue(f(50)) * getFieldValue(f(51)));
        amounts();
        break;
    default: break;
    }
    return result;
}
