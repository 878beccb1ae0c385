/*
 * Works like a two-column sum sheet: each amount feeds the sum of its own column, and one shared
 * percentage turns both sums into results. A changed amount renews one column, while a changed
 * percentage renews both results from the sums already stored. A typed result starts no
 * calculation and stays until it is reconnected to the automatic one.
 */
#include "returnforms/appendices/SB2.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

int CSB2_1::amountColumn(int fieldId)
{
    for (int column : {1, 2}) {
        // The columns interleave, so the remainder tells them apart. Field 011 lies 4 past the
        // start of column 1, which is no multiple of 3, but 3 past the start of column 2, so it is
        // row 1 of column 2.
        const int k = fieldId - (column == 1 ? sb2::FirstAmount1 : sb2::FirstAmount2);
        if (k >= 0 && k % sb2::AmountStep == 0 && k / sb2::AmountStep < sb2::Rows)
            return column;
    }
    return 0;
}

int CSB2_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({sb2::Name, sb2::Number, sb2::AttachmentNo, sb2::OwnNo});
    return result;
}

void CSB2_1::sumColumn(int column)
{
    const int first = column == 1 ? sb2::FirstAmount1 : sb2::FirstAmount2;
    std::array<int, sb2::Rows> rows{};
    for (int k = 0; k < sb2::Rows; ++k)
        rows[k] = first + sb2::AmountStep * k;
    // Fields that are missing or not numeric count as nothing.
    const int sum = column == 1 ? sb2::Sum1 : sb2::Sum2;
    setFieldValue(sum, sumFields(rows));
    // The result reads the sum from its field, so the sum must be stored first.
    setPercentOf(column == 1 ? sb2::Result1 : sb2::Result2, sb2::Percent, sum, instance_);
}

int CSB2_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (const int column = amountColumn(fieldId)) {
        sumColumn(column);
    } else if (fieldId == sb2::Sum1 || fieldId == sb2::Sum2) {
        // A typed sum is replaced at once.
        sumColumn(fieldId == sb2::Sum1 ? 1 : 2);
    } else if (fieldId == sb2::Percent) {
        validatePercent(sb2::Percent);
        setPercentOf(sb2::Result1, sb2::Percent, sb2::Sum1, instance_);
        setPercentOf(sb2::Result2, sb2::Percent, sb2::Sum2, instance_);
    } else if (std::find(std::begin(sb2::Targets), std::end(sb2::Targets), fieldId) != std::end(sb2::Targets)) {
        std::vector<int> others;
        for (int box : sb2::Targets)
            if (box != fieldId)
                others.push_back(box);
        keepXExclusive(fieldId, others);
    } else if (fieldId == sb2::Column1 || fieldId == sb2::Column2) {
        // The column boxes exclude each other independently of the target boxes, so one of each
        // kind can be ticked together.
        keepXExclusive(fieldId, {fieldId == sb2::Column1 ? sb2::Column2 : sb2::Column1});
    }
    return result;
}

int CSB2_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != sb2::Result1 && fieldId != sb2::Result2)
        return 0;
    showAutomatikMenu(fieldId, point);
    return 1;
}

int CSB2_1::hasFieldAction(int fieldId)
{
    return fieldId == sb2::Result1 || fieldId == sb2::Result2 ? 1 : 0;
}

int CSB2_1::reconnectAutomatic()
{
    const int fieldId = commandTarget().fieldId;
    if (fieldId == sb2::Result1 || fieldId == sb2::Result2) {
        const bool first = fieldId == sb2::Result1;
        // Only the chosen result loses its typed mark; the other column keeps its own.
        setUserEnteredOfInstance(fieldId, instance_, 0);
        setPercentOf(fieldId, sb2::Percent, first ? sb2::Sum1 : sb2::Sum2, instance_);
    }
    return fieldId;
}
