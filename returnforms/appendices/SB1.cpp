/*
 * Sums one column of amounts, takes a percentage of the sum as the result, and lets at most one
 * target box stay ticked. A change in any amount, the sum, the percentage or the result runs the
 * same calculation, sum first. A result marked as typed by the user stays until the automatic
 * calculation is reconnected.
 */
#include "returnforms/appendices/SB1.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

bool CSB1_1::isAmountRow(int fieldId)
{
    // The test for a negative k is needed because a field three below the first amount would also
    // divide evenly. Field 076 gives k = 69, row 23, which is just past the last row.
    const int k = fieldId - sb1::FirstAmount;
    return k >= 0 && k % sb1::AmountStep == 0 && k / sb1::AmountStep < sb1::Rows;
}

int CSB1_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({sb1::Name, sb1::Number, sb1::AttachmentNo, sb1::OwnNo});
    return result;
}

int CSB1_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (isAmountRow(fieldId) || fieldId == sb1::Sum || fieldId == sb1::Percent || fieldId == sb1::Result) {
        // A value typed into the sum is replaced at once; a typed result is kept (the base marked it).
        std::array<int, sb1::Rows> rows{};
        for (int k = 0; k < sb1::Rows; ++k)
            rows[k] = sb1::FirstAmount + sb1::AmountStep * k;
        // Fields that are missing or not numeric count as nothing.
        setFieldValue(sb1::Sum, sumFields(rows));
        if (fieldId == sb1::Percent)
            validatePercent(sb1::Percent);
        setPercentOf(sb1::Result, sb1::Percent, sb1::Sum, instance_);
    } else if (std::find(std::begin(sb1::Targets), std::end(sb1::Targets), fieldId) != std::end(sb1::Targets)) {
        std::vector<int> others;
        for (int box : sb1::Targets)
            if (box != fieldId)
                others.push_back(box);
        keepXExclusive(fieldId, others);
    }
    return result;
}

int CSB1_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != sb1::Result)
        return 0;
    showAutomatikMenu(fieldId, point);
    return 1;
}

int CSB1_1::hasFieldAction(int fieldId)
{
    return fieldId == sb1::Result ? 1 : 0;
}

int CSB1_1::reconnectAutomatic()
{
    const int fieldId = commandTarget().fieldId;
    if (fieldId == sb1::Result) {
        // The mark has to be cleared before the calculation, or the typed value would be kept.
        setUserEnteredOfInstance(sb1::Result, instance_, 0);
        setPercentOf(sb1::Result, sb1::Percent, sb1::Sum, instance_);
    }
    return fieldId;
}
