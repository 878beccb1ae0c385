/*
 * Works out how much may be deposited in a forest or a forest-damage account and keeps the rows of
 * both kinds of account in balance. The two boxes exclude each other, and the ticked one decides
 * the rates, the share column and the minimum deposit. fieldChanged sends a change to the shares,
 * the deposit checks, one account row or the account totals. Within a row the closing balance is
 * stored before the totals are added up, since they read it from the fields.
 */
#include "returnforms/appendices/BSK.h"

#include "kit/ui/Gateway.h"

#include <span>

using namespace bsk;

namespace {

// The amounts in these texts repeat the limits coded in computeShares and in the deposit check;
// change them together.
constexpr const char* kForestMinimum = "Minsta tillåtna avsättning för skogskonto är 5000 kr.";
constexpr const char* kDamageMinimum = "Minsta tillåtna avsättning för skogskadeskonto är 50000 kr.";

} // namespace

// Refreshes the heading only; shares and totals are computed in fieldChanged.
int CBSK_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(Name, getNamn());
    setFieldText(Number, getPersonOrgNummer());
    setFieldText(FiscalYear, getRakenskapsar());
    showAttachmentNumber(AttachmentNo, OwnNo);
    return result;
}

void CBSK_1::computeShares(bool warn)
{
    // With neither box filled the earlier shares stay as they are.
    const bool forest = isFieldFilled(Forest) != 0;
    if (!forest && !isFieldFilled(Damage))
        return;
    // A first income of 100 000 gives 60 000 for the forest account and 80 000 for the damage
    // account; the other two incomes use the lower rates.
    const double rates[3] = {forest ? 0.6 : 0.8, forest ? 0.4 : 0.5, forest ? 0.4 : 0.5};
    const int incomes[3] = {Income1, Income2, Income3};
    for (int i = 0; i < 3; ++i) {
        // The forest-account share follows the income; the forest-damage share one further.
        const int own = incomes[i] + (forest ? 1 : 2), other = incomes[i] + (forest ? 2 : 1);
        // The sum below takes both share columns, so a leftover from the other kind of account
        // would be counted too.
        clearField(other);
        setScaledValue(own, incomes[i], rates[i]);
    }
    setFieldValue(Largest, sumFields({f(11), f(12), f(15), f(16), f(19), f(20)}));
    const double minimum = forest ? 5000 : 50000;
    // Only ticking a box asks for this warning; editing an income stays silent.
    if (warn && isFieldFilled(Largest) && getFieldValue(Largest) < minimum)
        warningMessage(forest ? kForestMinimum : kDamageMinimum, kit::mb::Ok, kit::mb::IconExclamation);
}

void CBSK_1::accountTotals(bool forest)
{
    const auto& rows = forest ? std::span<const int>(ForestRows) : std::span<const int>(DamageRows);
    // The closing balance is the seventh field of each row, at offset 6.
    double closing = 0;
    for (int s : rows)
        closing += getFieldValue(f(s + 6));
    if (forest) {
        setFieldValue(ForestClosing, closing);
        setFieldValue(ForestTotal, closing + getFieldValue(ForestOther));
    } else {
        setFieldValue(DamageClosing, closing);
        setFieldValue(DamageTotal, getFieldValue(DamageOther) + closing);
    }
}

void CBSK_1::rowChanged(int no, int s, bool forest)
{
    // Only a warning: the row is still computed. With neither box filled there is none.
    if (forest && isFieldFilled(Damage))
        warningMessage("Skogskonto ej markerad.", kit::mb::Ok, kit::mb::IconExclamation);
    else if (!forest && isFieldFilled(Forest))
        warningMessage("Skogsskadekonto ej markerad.", kit::mb::Ok, kit::mb::IconExclamation);
    // The offset within the row: 1 is the year, 2 to 5 are amounts, 6 is the closing balance.
    const int p = no - s;
    if (p == 1) {
        validateYear(f(no));
        return;
    }
    if (p == 0)
        return;
    if (p == 4) {
        if (getFieldValue(f(no)) < 1000)
            warningMessage("Uttaget ska uppgå till minst 1000 kr.", kit::mb::Ok, kit::mb::IconExclamation);
        // A withdrawal above the available amount is set to 0, while one below 1 000 is only
        // warned about.
        if (getFieldValue(f(no)) > getFieldValue(f(s + 2)) + getFieldValue(f(s + 3)) + getFieldValue(f(s + 5))) {
            warningMessage("Uttaget överstiger behållningen.", kit::mb::Ok, kit::mb::IconExclamation);
            setFieldValue(f(no), 0);
        }
    }
    // Follows the withdrawal check so that it uses the corrected amount: 10 000 + 500 - 4 000 +
    // 200 gives 6 700.
    setFieldValue(f(s + 6), getFieldValue(f(s + 2)) + getFieldValue(f(s + 3)) - getFieldValue(f(s + 4)) +
                                getFieldValue(f(s + 5)));
    if (p >= 2 && p <= 5) {
        const auto& rows = forest ? std::span<const int>(ForestRows) : std::span<const int>(DamageRows);
        double column = 0;
        for (int r : rows)
            column += getFieldValue(f(r + p));
        // The totals array starts with the column at offset 2.
        setFieldValue(f((forest ? ForestColumnTotals : DamageColumnTotals)[p - 2]), column);
    }
    accountTotals(forest);
}

int CBSK_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page * 1000;
    if (fieldId == Forest || fieldId == Damage) {
        // The other box must be cleared first, because computeShares lets the forest box win when
        // both are filled.
        keepXExclusive(fieldId, {Forest, Damage});
        computeShares(true);
        return result;
    }
    for (int shareField : {10, 11, 12, 14, 15, 16, 18, 19, 20, 22}) {
        if (no == shareField) {
            computeShares(false);
            return result;
        }
    }
    if (fieldId == Deposit) {
        const double deposit = getFieldValue(Deposit);
        // The deposit is kept as typed; these checks only warn, and one change can raise two
        // warnings.
        if (deposit > getFieldValue(Largest))
            warningMessage("Insättningen överstiger summan ovan.", kit::mb::Ok, kit::mb::IconExclamation);
        if (isFieldFilled(Forest) && isFieldFilled(Deposit) && deposit < 5000)
            warningMessage(kForestMinimum, kit::mb::Ok, kit::mb::IconExclamation);
        else if (isFieldFilled(Damage) && isFieldFilled(Deposit) && deposit < 50000)
            warningMessage(kDamageMinimum, kit::mb::Ok, kit::mb::IconExclamation);
        return result;
    }
    for (bool forest : {true, false}) {
        const auto& rows = forest ? std::span<const int>(ForestRows) : std::span<const int>(DamageRows);
        for (int s : rows)
            if (no >= s && no <= s + 6) {
                rowChanged(no, s, forest);
                return result;
            }
    }
    if (no == 70 || no == 71 || no == 72)
        accountTotals(true);
    else if (no == 89 || no == 90 || no == 91)
        accountTotals(false);
    return result;
}
