#include "returnforms/appendices/BFU.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/YearConstants.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/MainWindowIface.h"
#include "kit/ui/Gateway.h"
#include "returnforms/main/RimforsenImport.h"

#include <optional>

using namespace bfu;
using formlink::Click;
using formlink::LinkEntry;
using formlink::Rule;

namespace {

// The link goes to the first field of FR's last share row.
constexpr LinkEntry kLinks[] = {{FrLink, Click::Go, 265005191, Rule::First}};

} // namespace

formlink::LinkTable CBFU_1::formLinks() const
{
    return kLinks;
}

bool CBFU_1::isFirstAmount(int fieldId)
{
    return fieldId >= FirstRow && fieldId <= LastRow && (fieldId - FirstRow) % RowStep == 0;
}

void CBFU_1::computeTotals()
{
    double dividends = 0, values = 0;
    for (int n = firstInstance(FormNo); n != 0; n = nextInstance(FormNo, n)) {
        dividends += sumFieldRange(FirstRow, LastRow, RowStep, n);
        values += sumFieldRange(FirstRow + 1, LastRow + 1, RowStep, n);
    }
    setFieldValue(DividendTotal, dividends);
    setFieldValue(ValueTotal, values);
}

int CBFU_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(YearEnd, getInkomstar() + "1231");
    setFieldText(Number, getPersonOrgNummer());
    setFieldText(Name, getNamn());
    setFieldEnabled(ImportButton, firstInstance(FormNo) == instance_ ? 1 : 0);
    computeTotals();
    return result;
}

int CBFU_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (isFirstAmount(fieldId)) {
        computeTotals();
        setFieldValue(fieldId + 2, getFieldValue(fieldId) * 0.3);
    } else if (fieldId == ImportButton) {
        if (!isRecalculating())
            importRimforsen();
    } else {
        computeTotals();
    }
    return result;
}

int CBFU_1::fieldChangedQuiet(int fieldId)
{
    const int no = fieldId - Page * 1000;
    if (isFirstAmount(fieldId)) {
        computeTotals();
        setFieldValue(fieldId + 2, getFieldValue(fieldId) * 0.3);
        return 0;
    }
    if (no < 414 && (no % 10 == 0 || no % 10 == 3 || no % 10 == 9)) {
        computeTotals();
        return 0;
    }
    return fieldChanged(fieldId);
}

void CBFU_1::importRimforsen()
{
    importRimforsenFile(1, ImportButton);
    setFieldText(ImportButton, "Import från Rimforsen");
    computeTotals();
    for (int a = FirstRow; a <= LastRow; a += RowStep)
        if (getFieldValue(a) > 0)
            setFieldValue(a + 2, floorTolerant(getFieldValue(a) * 0.3));
}

int CBFU_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId != FrLink)
        return CVtForm::fieldPopupMenu(fieldId, point);
    const int fr = firstInstance(form::FR);
    const RWCString text = "Gå till blankett FR bilaga (" + intToString(fr ? getAttachmentNumber(form::FR, fr) : 0) + ")";
    showPopupMenu({kit::MenuItem(formcmd::LinkFirst, text)}, point);
    return 1;
}

int CBFU_1::goToLinkedForm(int index, int fieldId)
{
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (fieldId == FrLink && (index == formlink::DirectClick || index == 0))
        gotoField(265005191, 1);
    return fieldId;
}

int CBFU_1::hasFieldAction(int fieldId)
{
    return fieldId == ImportButton ? 1 : CVtForm::hasFieldAction(fieldId);
}
