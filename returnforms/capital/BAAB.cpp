#include "returnforms/capital/BAA.h"

#include "core/AmountMath.h"

using namespace baab;

namespace {

// The results follow the table, so that a BAA reading them after a row command finds them current.
void baabSalesTotals(CVtForm& form)
{
    auto& baab = static_cast<CBAAB&>(form);
    baab.updateColumnTotals();
    baab.updateTotals();
}

constexpr ShareTableDescriptor kTable = baaStyleTable(FormNo, Page1, Page2, baabSalesTotals);

} // namespace

const ShareTableDescriptor& baabShareTable()
{
    return kTable;
}

std::unique_ptr<CVtForm> CBAAB::makePage(int pageId, int instance) const
{
    if (pageId == Page2)
        return std::make_unique<CBAAB_2>(getFormList(), pageId, instance);
    return std::make_unique<CBAAB_1>(getFormList(), Page1, instance);
}

void CBAAB::updateColumnTotals()
{
    writeSalesColumnTotals(*this, table(), Page1);
}

void CBAAB::updateTotals()
{
    setFieldValue(p1(242), positivePart(getFieldValue(p1(153))));
    setFieldValue(p1(243), positivePart(getFieldValue(p1(154))));
}

int CBAAB_1::recalculate()
{
    CBAAB::recalculate();
    writeShareFormHead(*this, Page1);
    updateTotals();
    return 0;
}

int CBAAB_1::fieldChanged(int fieldId)
{
    const int result = CBAAB::fieldChanged(fieldId);
    table().salesFieldChanged(fieldId);
    updateColumnTotals();
    updateTotals();
    return result;
}
