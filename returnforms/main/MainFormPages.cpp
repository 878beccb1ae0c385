/*
 * Helpers that form pages call while recalculating or handling a changed field. Some classify a
 * field number; the others recompute dependent fields on the page passed in, which holds all the
 * state. The change handlers compare full field ids and do nothing for fields outside their group,
 * so a page can call them for any change.
 */
#include "returnforms/main/MainFormPages.h"

#include "forms/model/Identifiers.h"

#include <algorithm>

namespace mainform {

bool among(int no, std::initializer_list<int> numbers)
{
    return std::find(numbers.begin(), numbers.end(), no) != numbers.end();
}

bool within(int no, int first, int last)
{
    return no >= first && no <= last;
}

int numberOn(int pageId, int fieldId)
{
    return fieldIdToPageId(fieldId) == pageId ? fieldIdToFieldNo(fieldId) : -1;
}

void computeRateLines(CVtForm& page, std::span<const RateLine> lines, int except)
{
    for (const RateLine& l : lines)
        if (l.result != except)
            page.computeRateLine(l.result, l.base, l.override, l.copy, l.rate);
}

void rateLineFieldChanged(CVtForm& page, std::span<const RateLine> lines, int fieldId)
{
    // The loop goes on after a match, so a field shared by several lines recomputes each of them.
    for (const RateLine& l : lines) {
        if (fieldId != l.result && fieldId != l.base && fieldId != l.override)
            continue;
        page.computeRateLine(l.result, l.base, l.override, l.copy, l.rate);
        // The copy is emptied after the line is computed, because the computation is what stores
        // the base there.
        if (fieldId == l.override && (page.getFieldValue(l.override) != 0 || page.isExplicitZero(l.override)))
            page.setFieldValue(l.copy, 0);
    }
}

void percentProductFieldChanged(CVtForm& page, int firstFieldId, int fieldId)
{
    const int base = firstFieldId, percent = firstFieldId + 1, product = firstFieldId + 2;
    if (fieldId < base || fieldId > product)
        return;
    // If either factor is 0 the product is left as it stands, not zeroed. With 200 and 0.5 it
    // becomes 100, also when the product itself was the changed field.
    if (page.getFieldValue(base) != 0 && page.getFieldValue(percent) != 0)
        page.setFieldValue(product, page.getFieldValue(base) * page.getFieldValue(percent));
}

} // namespace mainform
