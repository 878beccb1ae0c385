// 4305, 4318, 4350 and 4511: respite, early refund, the special income tax of persons living abroad
// and the reduction for environmental installations.

#include "returnforms/supplementary/Applications.h"

#include "core/DateUtil.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "kit/ui/Gateway.h"

namespace {

constexpr const char* kFourDigitYear = "Ange fyrsiffrigt årtal. (ÅÅÅÅ)";
constexpr int kPersonDataForm = 900, kCompanyDataForm = 905;

} // namespace

// ---------------------------------------------------------------- 4305

int C4305_1::recalculate()
{
    using app4305::f;
    // The base class runs first, then fields 2, 3, 5 and 6 are overwritten from the taxpayer data
    // without a test for content. Text typed in them lasts only until the next recalculation.
    const int result = C4305::recalculate();
    setFieldText(f(2), getNamn());
    setFieldText(f(3), getGatuadress() + ", " + getPostadress());
    setFieldText(f(5), getPersonOrgNummer());
    setFieldText(f(6), getTelefonArbete());
    return result;
}

int C4305_1::fieldChanged(int fieldId)
{
    using app4305::f;
    const int result = C4305::fieldChanged(fieldId);
    if (fieldId == f(1) || fieldId == f(11) || fieldId == f(12)) {
        validateDate(fieldId);
    } else if (fieldId == f(20) || fieldId == f(25)) {
        RWCString typed;
        getFieldText(typed, fieldId);
        // Only the length is tested here, so "24" is refused with the warning and the field
        // emptied, while "2024" goes on to validateYear.
        if (typed.length() < 4) {
            warningMessage(kFourDigitYear, kit::mb::Ok, kit::mb::IconExclamation);
            setFieldText(fieldId, RWCString());
        }
        if (!typed.isNull())
            validateYear(fieldId);
    } else if (keepExclusiveIn(*this, fieldId, {f(15), f(16), f(17), f(18), f(19)}) ||
               keepExclusiveIn(*this, fieldId, {f(26), f(27), f(28), f(29)}) ||
               keepExclusiveIn(*this, fieldId, {f(31), f(32), f(33)})) {
    } else if (fieldId == f(35)) {
        validatePeriod(fieldId);
    } else {
        // Three pairs and their sums; a typed sum is replaced.
        for (int first : {40, 43, 46}) {
            // Each triple is two addends and their sum: 40 + 41 = 42, 43 + 44 = 45, 46 + 47 = 48.
            // With 100 in 40 and 50 in 41, typing 999 in 42 puts 150 back.
            if (fieldId >= f(first) && fieldId <= f(first + 2)) {
                setFieldValue(f(first + 2), getFieldValue(f(first)) + getFieldValue(f(first + 1)));
                break;
            }
        }
    }
    return result;
}

// ---------------------------------------------------------------- 4318

int C4318_1::recalculate()
{
    using app4318::f;
    const int result = CVtForm::recalculate();
    // Fields 1 to 3 get defaults only while they are empty, so a date or year the user has chosen
    // survives later recalculations.
    if (!isFieldFilled(f(1)))
        setFieldText(f(1), getToday());
    if (!isFieldFilled(f(2)))
        setFieldText(f(2), getInkomstar());
    if (!isFieldFilled(f(3)))
        setFieldText(f(3), getTaxeringsar());
    const RWCString name = getNamn(), number = getPersonOrgNummer();
    // Name and number follow the taxpayer data whenever it has them; a typed value stays only
    // while the data is empty.
    if (!name.isNull())
        setFieldText(f(4), name);
    if (!number.isNull())
        setFieldText(f(5), number);
    const RWCString street = getGatuadress(), postal = getPostadress();
    // A postal address of exactly one blank counts as missing. With no street either, field 6
    // keeps its content instead of becoming a lone comma.
    if (!street.isNull() || postal != " ")
        setFieldText(f(6), street + ", " + postal);
    RWCString phone;
    // The home number is a suggestion: it is written only when field 7 is blank, so another number
    // typed there is kept.
    if (!getTelefonBostad().isNull() && isBlank(getFieldText(phone, f(7))))
        setFieldText(f(7), getTelefonBostad());
    fetchFromTaxCalculation();
    return result;
}

// Runs on each recalculation and when the Fetch box changes. The X decides whether fields 10 to 12
// belong to the user or to the tax calculation.
void C4318_1::fetchFromTaxCalculation()
{
    using app4318::f;
    // The fields are opened before the X is tested, so removing the X makes them editable again,
    // with the last fetched amounts still in place.
    setFieldsEnabled(1, {f(10), f(11), f(12)});
    if (!isXSet(app4318::Fetch))
        return;
    // The lock comes before the early returns below: with the X set, the fields are closed even
    // when there is nothing to fetch from.
    setFieldsEnabled(0, {f(10), f(11), f(12)});
    CForm2Dlist* list = getFormList();
    if (!list)
        return;
    // The person form goes before the company form when both exist. Its tax is recalculated first,
    // if the service is installed, because the lines after it read the results from the fields of
    // instance 1.
    if (formExists(kPersonDataForm, 1)) {
        if (vtFormServices().recalculatePersonTax)
            vtFormServices().recalculatePersonTax(*list);
        setFieldValue(f(10), getFieldValue(app4318::PersonPreliminaryTax, 1));
        setFieldValue(f(11), getFieldValue(app4318::PersonDeductedTax, 1));
        setFieldValue(f(12), getFieldValue(app4318::PersonFinalTax, 1));
    } else if (formExists(kCompanyDataForm, 1)) {
        if (vtFormServices().recalculateCompanyTax)
            vtFormServices().recalculateCompanyTax(*list);
        // The company branch supplies field 12 only; 10 and 11 keep their content and still count
        // in the sum in 35.
        setFieldValue(f(12), getFieldValue(app4318::CompanyFinalTax, 1));
    } else {
        // Without either form the total in 35 is left as it was.
        return;
    }
    setFieldValue(f(35), sumFields({f(10), f(11), f(12)}));
}

int C4318_1::fieldChanged(int fieldId)
{
    using app4318::f;
    // Field 35 is handled together with its addends 10, 11 and 12, so a typed total is replaced by
    // their sum.
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(1))
        validateDate(fieldId);
    else if (fieldId == f(5))
        validatePersonalNumber(fieldId);
    else if (fieldId == f(10) || fieldId == f(11) || fieldId == f(12) || fieldId == f(35))
        setFieldValue(f(35), sumFields({f(10), f(11), f(12)}));
    else if (fieldId == f(15) || fieldId == f(16) || fieldId == f(22))
        keepXExclusive(fieldId, {});
    else if (fieldId == app4318::Fetch)
        fetchFromTaxCalculation();
    return result;
}

// ---------------------------------------------------------------- 4350

int C4350_1::fieldChanged(int fieldId)
{
    using app4350::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(1) || fieldId == f(20) || fieldId == f(21)) {
        validateDate(fieldId);
    } else if (fieldId == f(2) || fieldId == f(6)) {
        validateYear(fieldId);
    } else if (fieldId == f(35)) {
        validatePersonalNumber(fieldId);
    } else if (fieldId == f(42) || fieldId == f(65)) {
        validatePeriod(fieldId);
    } else if (fieldId == f(49) || fieldId == f(51)) {
        // A detail typed for one alternative chooses it and drops the other's detail.
        if (isFieldFilled(fieldId)) {
            // Text in 49 sets the X in 48, clears 50 and empties 51; text in 51 does the reverse.
            // Emptying a detail changes nothing, since only a filled field gets here.
            const bool first = fieldId == f(49);
            setXExclusive(first ? f(48) : f(50), {first ? f(50) : f(48)});
            setFieldText(first ? f(51) : f(49), RWCString());
        }
    } else {
        // The result is discarded; the || chain serves to stop at the first group that holds the
        // field. No field is in two groups, so their order is free.
        keepExclusiveIn(*this, fieldId, {f(11), f(12)}) || keepExclusiveIn(*this, fieldId, {f(45), f(46)}) ||
            keepExclusiveIn(*this, fieldId, {f(48), f(50)}) ||
            keepExclusiveIn(*this, fieldId, {f(53), f(54), f(55)});
    }
    return result;
}

int C4350_2::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == app4350::Page2 * 1000 + 1)
        validateDate(fieldId);
    return result;
}

// ---------------------------------------------------------------- 4511

int C4511_1::fieldChanged(int fieldId)
{
    using app4511::f;
    const int result = CVtForm::fieldChanged(fieldId);
    // Fields 30 and 31 take no part in the sum, so the handler can leave as soon as the pair has
    // been settled.
    if (keepExclusiveIn(*this, fieldId, {f(30), f(31)}))
        return result;
    for (int no : {53, 63, 73, 83, 93}) {
        if (fieldId == f(no)) {
            // The sum is rebuilt from all five amounts, so correcting or emptying one cannot leave
            // an old part in field 100.
            setFieldValue(f(100), sumFields({f(53), f(63), f(73), f(83), f(93)}));
            break;
        }
    }
    return result;
}
