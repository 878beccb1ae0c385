#include "returnforms/capital/BAT.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "forms/model/MainWindowIface.h"
#include "returnforms/capital/ShareTable.h"

using namespace bat;

namespace {

constexpr ShareTableDescriptor kKinds = {
    .formNo = form::BAT,
    .transactionPage = Page1,
    .transactionRows = Rows,
    .salesPage = 0,
    .salesRows = 0,
    .lastMovedSalesRow = 0,
    .shortSaleKind = true,
    .trimSecurities = false,
    .row1SecurityCarries = false,
    .noLookupBox = 0,
    .lastMatch = false,
    .transferComparesDate = false,
    .salesTotals = nullptr,
    .reverseSplitKind = true,
};

constexpr int KindCommand = 14000;
const char* const kKindTexts[] = {"IB", "Köp", "Förs", "Split", "OS", "N", "F"};

bool isSaleKind(const RWCString& k)
{
    return k == "FÖRS" || k == "Förs" || k == "förs" || k == "Fö" || k == "fö" || k == "F" || k == "f"
        || k.isNull();
}

} // namespace

const ShareTableDescriptor& bat::kindRules()
{
    return kKinds;
}

bool CBAT::isRowEnd(int fieldId)
{
    const int no = fieldId - f(0);
    return fieldId / 1000 == Page1 && no >= 17 && no <= LastRowEnd && no % 10 == 7;
}

bool CBAT::isKindField(int fieldId)
{
    const int no = fieldId - f(0);
    return fieldId / 1000 == Page1 && no >= 21 && no <= 10 * Rows + 1 && no % 10 == 1;
}

// ---- the table ----

bool CBAT::isSale(int e, double h) const
{
    if (e == rowEnd(1))
        return false;
    RWCString kind;
    getFieldText(kind, f(e - 6));
    return isSaleKind(kind) && getFieldValue(f(e - 5)) < 0 && h > 0;
}

void CBAT::computeRow(int e, double h, double c)
{
    if (e == rowEnd(1)) {
        const double amount = positivePart(getFieldValue(OpeningAmount));
        setFieldValue(f(16), amount);
        const double holding = getFieldValue(OpeningHolding);
        setFieldValue(f(17), holding > 0 ? positivePart(amount / holding) : 0.0);
        return;
    }
    if (!isFieldFilled(f(e - 7)) && !isFieldFilled(f(e - 6)) && !isFieldFilled(f(e - 5)))
        return;
    const double number = getFieldValue(f(e - 5));
    const double holding = positivePart(number + h);
    setFieldValue(f(e - 4), holding);
    if (isSale(e, h))
        setFieldValue(f(e - 3), floorTolerant(number * c / h));
    const double basis = positivePart(c + getFieldValue(f(e - 3)));
    setFieldValue(f(e - 1), basis);
    setFieldValue(f(e), holding > 0 ? positivePart(basis / holding) : 0.0);
}

void CBAT::recomputeFrom(int e)
{
    if (e < rowEnd(1) || e > LastRowEnd)
        return;
    for (int row = e; row <= LastRowEnd; row += 10) {
        const bool first = row == rowEnd(1);
        computeRow(row, first ? 0.0 : getFieldValue(f(row - 14)), first ? 0.0 : getFieldValue(f(row - 11)));
    }
}

void CBAT::clearRow(int row)
{
    const int e = rowEnd(row);
    for (int k = 7; k >= 0; --k)
        clearField(f(e - k));
}

void CBAT::copyRow(int from, int to)
{
    const int a = rowEnd(from), b = rowEnd(to);
    RWCString t;
    setFieldText(f(b - 7), getFieldText(t, f(a - 7)));
    if (from != 1)
        setFieldText(f(b - 6), getFieldText(t, f(a - 6)));
    for (int k : {5, 4, 3, 2})
        setFieldValue(f(b - k), getFieldValue(f(a - k)));
}

void CBAT::insertRow(int row)
{
    for (int k = 7; k >= 0; --k) {
        if (isFieldFilled(f(LastRowEnd - k))) {
            warningMessage("Kan inte infoga (sista raden är inte tom)", kit::mb::Ok, kit::mb::IconExclamation);
            return;
        }
    }
    // The moved row is emptied before the chain runs, so that the row below the new empty row
    // starts from nothing, as it does at every later recalculation.
    for (int r = Rows - 1; r >= row; --r) {
        copyRow(r, r + 1);
        clearRow(r);
        recomputeFrom(rowEnd(r + 1));
    }
}

void CBAT::deleteRow(int row)
{
    for (int r = row; r <= Rows; ++r) {
        clearRow(r);
        if (r == Rows)
            break;
        copyRow(r + 1, r);
        recomputeFrom(rowEnd(r));
        clearRow(r + 1);
    }
}

// ---- menus and links ----

std::vector<int> CBAT::fetchSources() const
{
    std::vector<int> out;
    const int own = getAttachmentNumber(FormNo, instance_);
    const int parent = getParentAttachmentNumber(FormNo, instance_);
    for (int n = firstInstance(FormNo); n != 0; n = nextInstance(FormNo, n))
        if (getAttachmentNumber(FormNo, n) != own && getParentAttachmentNumber(FormNo, n) == parent)
            out.push_back(n);
    return out;
}

std::vector<kit::MenuItem> CBAT::fetchMenuItems() const
{
    std::vector<kit::MenuItem> items;
    int id = KindCommand;
    for (int n : fetchSources())
        items.emplace_back(id++, "Hämta " + doubleToString(getFieldValue(f(223), n), 1)
                                     + " (tot antal aktier) från blankett BAT bilaga ("
                                     + intToString(getAttachmentNumber(FormNo, n)) + ")");
    return items;
}

std::vector<kit::MenuItem> CBAT::kindMenuItems() const
{
    return {kit::MenuItem(KindCommand, "IB"),
            kit::MenuItem(0, ""),
            kit::MenuItem(KindCommand + 1, "Köp"),
            kit::MenuItem(KindCommand + 2, "Förs - Försäljning"),
            kit::MenuItem(0, ""),
            kit::MenuItem(KindCommand + 3, "Split"),
            kit::MenuItem(KindCommand + 4, "OS - Omvänd Split"),
            kit::MenuItem(0, ""),
            kit::MenuItem(KindCommand + 5, "N - Nyemission"),
            kit::MenuItem(KindCommand + 6, "F - Fondemission")};
}

int CBAT::hasFieldAction(int fieldId)
{
    if (isRowEnd(fieldId) || isKindField(fieldId) || fieldId == OpeningHolding || fieldId == Link)
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CBAT::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isRowEnd(fieldId))
        showRowMenu(fieldId, point);
    else if (fieldId == OpeningHolding)
        showPopupMenu(fetchMenuItems(), point);
    else if (isKindField(fieldId))
        showPopupMenu(kindMenuItems(), point);
    else if (fieldId == Link)
        showLinkMenu(fieldId, point, {kit::MenuItem(formlink::DirectClick, "Skapa ny BAT")});
    else
        return CVtForm::fieldPopupMenu(fieldId, point);
    return 1;
}

int CBAT::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId != Link)
        return CVtForm::fieldAction(fieldId, point);
    goToLinkedForm(formlink::DirectClick, Link);
    return 1;
}

int CBAT::createContinuation()
{
    const int n = lastInstance(FormNo) + 1;
    MainWindowIface* window = getMainWindow();
    if (!window || !window->ensureFormInstance(FormNo, n, getSeries(FormNo, instance_)))
        return 0;
    setParentAttachmentNumber(FormNo, n, getParentAttachmentNumber(FormNo, instance_));
    setFieldValue(OpeningHolding, getFieldValue(f(223)), n);
    setFieldValue(OpeningAmount, getFieldValue(f(226)), n);
    return n;
}

int CBAT::goToLinkedForm(int index, int fieldId)
{
    if (linkCommandField(fieldId) != Link)
        return 0;
    if (index == formlink::DirectClick) {
        gotoField(f(4), lastInstance(FormNo) + 1);
    } else if (index == 99) {
        if (const int n = createContinuation())
            gotoField(f(4), n);
    }
    return Link;
}

int CBAT::runTransferCommand(int kind)
{
    const int fieldId = commandTarget().fieldId;
    if (isRowEnd(fieldId)) {
        const int row = (fieldId - f(0)) / 10;
        kind == 1 ? insertRow(row) : deleteRow(row);
    }
    return fieldId;
}

int CBAT::runFormCommand(int command)
{
    const int fieldId = commandTarget().fieldId;
    const int k = command - KindCommand;
    if (fieldId == OpeningHolding) {
        const std::vector<int> sources = fetchSources();
        if (k < 0 || k >= static_cast<int>(sources.size()))
            return fieldId;
        const int n = sources[static_cast<std::size_t>(k)];
        setFieldValue(OpeningHolding, getFieldValue(f(223), n));
        setFieldValue(OpeningAmount, getFieldValue(f(226), n));
        fieldChanged(OpeningHolding);
    } else if (isKindField(fieldId) && k >= 0 && k < static_cast<int>(std::size(kKindTexts))) {
        setFieldText(fieldId, kKindTexts[k]);
        fieldChanged(fieldId);
    }
    return fieldId;
}

// ---- the page ----

int CBAT_1::recalculate()
{
    CBAT::recalculate();
    setFieldText(f(1), getNamn());
    setFieldText(f(2), getPersonOrgNummer());
    showAttachmentNumber(f(3), f(899));
    if (isFieldEmpty(f(5)))
        setTaxeringsarOrInkomstar(f(5), 0);
    fieldChanged(OpeningHolding);
    return 0;
}

int CBAT_1::fieldChanged(int fieldId)
{
    const int result = CBAT::fieldChanged(fieldId);
    const int no = fieldId - f(0);
    if (fieldId / 1000 != Page1 || no < 10 || no > LastRowEnd)
        return result;
    const int e = rowEnd(no / 10);
    switch (no % 10) {
    case 0: validateDate(fieldId); break;
    case 1: {
        RWCString kind;
        getFieldText(kind, fieldId);
        if (kind == "Fö" || kind == "fö")
            setFieldText(fieldId, "Förs");
        else if (!ShareTable(*this, kKinds).isValidTransactionKind(kind))
            warningMessage("Felaktig händelse", kit::mb::Ok, kit::mb::IconExclamation);
        break;
    }
    case 2:
    case 3:
    case 4:
    case 6:
    case 7: recomputeFrom(e); break;
    default: break;
    }
    return result;
}
