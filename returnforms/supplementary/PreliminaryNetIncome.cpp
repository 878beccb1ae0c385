#include "returnforms/supplementary/PreliminaryForms.h"

#include "core/AmountMath.h"
#include "forms/model/BasicData.h"
#include "forms/model/FormNumbers.h"

#include <initializer_list>

namespace {

constexpr unsigned kWarning = kit::mb::IconExclamation;

// The chain's lines and the field numbers that enter it at each step.
constexpr int kExpenseLines[] = {26, 29, 32, 35, 38, 41, 44, 47, 50};
constexpr int kInputVat[] = {27, 30, 33, 36, 39, 42, 45, 48};

bool isOneOf(int no, std::initializer_list<int> list)
{
    for (int n : list)
        if (n == no)
            return true;
    return false;
}

} // namespace

int CNetIncomeSheet::recalculate()
{
    const int result = CVtForm::recalculate();
    const TaxpayerIdentity who = readTaxpayerIdentity(*this);
    setFieldText(id(1), who.name);
    setFieldText(id(2), who.number);
    setTaxeringsarOrInkomstar(id(12), 1);
    return result;
}

int CNetIncomeSheet::firstStepOf(int no)
{
    if (no == 20 || no == 23 || no == 54)
        return 1;
    for (int line : kExpenseLines)
        if (no == line)
            return 1;
    if (no == 52)
        return 2;
    if (no == 53)
        return 3;
    if (isOneOf(no, {62, 65, 68, 71}))
        return 4;
    if (no == 74 || no == 80)
        return 5;
    if (no == 83 || no == 86)
        return 6;
    if (isOneOf(no, {56, 89, 59}))
        return 7;
    if (no == 92)
        return 8;
    if (no == 10 || no == 11)
        return 9;
    if (no == 94)
        return 10;
    if (no == 95)
        return 11;
    if (no == 98 || no == 101)
        return 15;
    return 0;
}

int CNetIncomeSheet::fieldChanged(int fieldId)
{
    const int result = CUxForm::fieldChanged(fieldId);
    const int no = fieldId % 1000;
    if (fieldId / 1000 != getPageId())
        return result;
    if (no >= 13 && no <= 16) {
        checkRakenskapsarFields(fieldId, id(16));
        return result;
    }
    if (vat() && (no == 51 || isOneOf(no, {27, 30, 33, 36, 39, 42, 45, 48}))) {
        double total = 0;
        for (int n : kInputVat)
            total += v(n);
        setFieldValue(id(51), total);
        return result;
    }
    if (const int first = firstStepOf(no))
        runChain(first, no);
    return result;
}

void CNetIncomeSheet::runChain(int first, int changedNo)
{
    const bool active = isXSet(id(10)) != 0;
    const bool passive = isXSet(id(11)) != 0;
    for (int step = first; step <= 15; ++step) {
        switch (step) {
        case 1: {
            double expenses = 0;
            for (int line : kExpenseLines)
                expenses += v(line);
            setFieldValue(id(54), (v(20) + v(23)) - expenses);
            break;
        }
        case 2:
            if (changedNo == 52)
                validatePercent(id(52));
            break;
        case 3:
            if (isFieldFilled(id(52)))
                setScaledValue(id(53), id(54), v(52) / 100.0);
            break;
        case 4:
            setFieldValue(id(71), (v(53) + v(68)) - (v(62) + v(65)));
            break;
        case 5:
            setFieldValue(id(80), v(71) + v(74));
            break;
        case 6:
            setFieldValue(id(86), v(80) + v(83));
            break;
        case 7:
            if (!isUserEntered(id(59)) || v(59) < 0) {
                setFieldValue(id(59), floorToMultiple(1, v(56) * 0.2426));
                setUserEntered(id(59), 0);
            }
            break;
        case 8:
            setFieldValue(id(92), (v(86) + v(89)) - (v(56) + v(59)));
            break;
        case 9:
            if (changedNo == 10 || changedNo == 11) {
                keepXExclusive(id(changedNo), {id(changedNo == 10 ? 11 : 10)});
                if (isXSet(id(10)))
                    setFieldValue(id(94), 25);
                if (isXSet(id(11)))
                    setFieldValue(id(94), 20);
            }
            break;
        case 10:
            if (changedNo == 94) {
                if (active && v(94) > 25) {
                    warningMessage("Procenttal överstiger 25 %", kit::mb::Ok, kWarning);
                    setFieldValue(id(94), 25);
                }
                if (passive && v(94) > 20) {
                    warningMessage("Procenttal överstiger 20 %", kit::mb::Ok, kWarning);
                    setFieldValue(id(94), 20);
                }
            }
            break;
        case 11:
            if (changedNo == 95) {
                if (active && roundHalfUp(v(92) * 0.25) < v(95)) {
                    warningMessage("Avsättningen överstiger 25 % av underlaget", kit::mb::Ok, kWarning);
                    setFieldValue(id(94), 25);
                } else if (passive && roundHalfUp(v(92) * 0.2) < v(95)) {
                    warningMessage("Avsättningen överstiger 20 % av underlaget", kit::mb::Ok, kWarning);
                    setFieldValue(id(94), 20);
                }
            }
            break;
        case 12:
            // A negative allowance (the automatic command writes -1) hands it back to the computation.
            if (v(95) < 0) {
                if (isXSet(id(10)))
                    setFieldValue(id(94), 25);
                if (isXSet(id(11)))
                    setFieldValue(id(94), 20);
                setUserEntered(id(95), 0);
            }
            break;
        case 13:
            if (isUserEntered(id(95)))
                setFieldValue(id(94), 0);
            break;
        case 14:
            if (!isUserEntered(id(95))) {
                setFieldValue(id(95), 0);
                if (v(92) > 1000)
                    setScaledValue(id(95), id(92), v(94) / 100.0);
                setUserEntered(id(95), 0);
            }
            break;
        case 15:
            setFieldValue(id(101), (v(92) + v(98)) - v(95));
            break;
        default:
            break;
        }
    }
}

int CNetIncomeSheet::hasFieldAction(int fieldId)
{
    const int no = fieldId % 1000;
    if (fieldId / 1000 == getPageId() && (isOneOf(no, {53, 59, 95}) || (vat() && (no == 21 || no == 27))))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CNetIncomeSheet::fieldPopupMenu(int fieldId, kit::Point point)
{
    const int no = fieldId % 1000;
    if (fieldId / 1000 != getPageId())
        return CVtForm::fieldPopupMenu(fieldId, point);
    if (no == 53 || (vat() && (no == 21 || no == 27))) {
        showShareMenu(fieldId, point);
        return 1;
    }
    if (no == 59 || no == 95) {
        showAutomatikMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}
