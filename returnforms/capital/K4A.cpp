/*
 * Runs the K4A form: page 2 holds 28 rows of share transactions, page 1 a sales table of 21 rows
 * with four totals. ShareTable does the table work, steered by the descriptor kTable, while the
 * form supplies the menus of the row, cost and kind fields and carries out their commands. Sale
 * costs go over to page 1 when page 2 is left and when a sales row is inserted or deleted. A
 * change on page 1 ends with the totals being summed again.
 */
#include "returnforms/capital/K4.h"

using namespace k4a;
using formlink::Click;
using formlink::Rule;

namespace {

// The link button goes through its change event, to K4 instance 1 (the return's only K4): a new K4
// would be refused while one exists.
constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(900), .click = Click::None, .clickTarget = k4::p2(200), .clickRule = Rule::First, .active = false},
};

// The hook behind kTable.salesTotals. The cast is unchecked, so the descriptor may be used with
// CK4A forms only.
void k4aSalesTotals(CVtForm& form)
{
    static_cast<CK4A&>(form).updateSums();
}

// The row counts must agree with the field tests below: 28 rows of 8 fields end at 224 on page 2,
// and 21 rows of 7 fields end at 154 on page 1.
constexpr ShareTableDescriptor kTable = {
    .formNo = form::K4A,
    .transactionPage = Page2,
    .transactionRows = 28,
    .salesPage = Page1,
    .salesRows = 21,
    .lastMovedSalesRow = 19,
    .shortSaleKind = false,
    .trimSecurities = true,
    .row1SecurityCarries = true,
    .noLookupBox = BoxTable1,
    .lastMatch = true,
    .transferComparesDate = true,
    .salesTotals = k4aSalesTotals,
};

// Indexed by the command number less KindFirst, so the order is bound to the menu commands:
// KindFirst + 3 writes "Split".
constexpr const char* kKinds[] = {"IB", "Köp", "Förs", "Split", "N", "F"};

// Row r ends at 7r + 7: row 1 at 14, row 21 at 154.
bool isPage1RowEnd(int fieldId)
{
    const int no = fieldId - p1(0);
    return fieldId / 1000 == Page1 && no >= 14 && no <= 154 && no % 7 == 0;
}

// Row r ends at 8r: row 1 at 8, row 28 at 224.
bool isPage2RowEnd(int fieldId)
{
    const int no = fieldId - p2(0);
    return fieldId / 1000 == Page2 && no >= 8 && no <= 224 && no % 8 == 0;
}

// Rows 20 and 21 of the sales table are never moved: their end fields 147 and 154.
bool isFixedSalesRow(int fieldId)
{
    return fieldId == p1(147) || fieldId == p1(154);
}

} // namespace

const ShareTableDescriptor& k4aShareTable()
{
    return kTable;
}

formlink::LinkTable CK4A::formLinks() const
{
    return kLinks;
}

// Three fields before the row end: 11 in row 1, 151 in row 21.
bool CK4A::isCostField(int fieldId)
{
    const int no = fieldId - p1(0);
    return fieldId / 1000 == Page1 && no >= 11 && no <= 151 && (no - 11) % 7 == 0;
}

// Five fields before the row end: 3 in row 1, 219 in row 28.
bool CK4A::isKindField(int fieldId)
{
    const int no = fieldId - p2(0);
    return fieldId / 1000 == Page2 && no >= 3 && no <= 219 && (no - 3) % 8 == 0;
}

std::vector<kit::MenuItem> CK4A::kindMenuItems() const
{
    return shareKindMenuItems();
}

int CK4A::hasFieldAction(int fieldId)
{
    if (isCostField(fieldId) || isPage1RowEnd(fieldId) || isPage2RowEnd(fieldId) || isKindField(fieldId))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CK4A::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isCostField(fieldId)) {
        // With the box set no menu opens, yet the click is still taken and does not reach the base
        // class.
        if (!isXSet(BoxTable1))
            showAutomatikMenu(fieldId, point);
        return 1;
    }
    // Tested before the general row end, which 147 and 154 also satisfy; in the other order they
    // would get the ordinary row menu.
    if (isFixedSalesRow(fieldId)) {
        showRowMenu(fieldId, point, false, formcmd::Transfer1);
        return 1;
    }
    if (isPage1RowEnd(fieldId) || isPage2RowEnd(fieldId)) {
        showRowMenu(fieldId, point);
        return 1;
    }
    if (isKindField(fieldId)) {
        showPopupMenu(kindMenuItems(), point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

// Runs the page's own change rules for a field that a command has written. If this object stands
// for another page, its fieldChanged has the wrong rules, so a temporary object of the right page
// is built on the same form list and instance.
void CK4A::pageFieldChanged(int fieldId)
{
    const int pageId = fieldId / 1000;
    if (pageId == getPageId()) {
        fieldChanged(fieldId);
        return;
    }
    if (pageId == Page1) {
        CK4A_1 page(getFormList(), pageId, instance_);
        page.fieldChanged(fieldId);
    } else {
        CK4A_2 page(getFormList(), pageId, instance_);
        page.fieldChanged(fieldId);
    }
}

int CK4A::reconnectAutomatic()
{
    const CommandTarget t = commandTarget();
    if (!isCostField(t.fieldId))
        return t.fieldId;
    if (!isXSet(BoxTable1, t.instance))
        setFieldValue(t.fieldId, -1.0, t.instance);
    pageFieldChanged(t.fieldId);
    return t.fieldId;
}

int CK4A::runTransferCommand(int kind)
{
    const CommandTarget t = commandTarget();
    ShareTable tables = table();
    if (isPage2RowEnd(t.fieldId)) {
        kind == 1 ? tables.insertRow(t.fieldId) : tables.deleteRow(t.fieldId);
    } else if (isFixedSalesRow(t.fieldId)) {
        // A fixed row is not shifted: kind 1 empties it and any other kind does nothing. For row
        // 20, e is 147, so 141 to 144, 146 and 147 are cleared and 145 is left as it is.
        if (kind == 1) {
            const int e = t.fieldId - p1(0);
            clearFields({p1(e - 6), p1(e - 5), p1(e - 4), p1(e - 3), p1(e - 1), p1(e)});
            updateSums();
        }
    } else if (isPage1RowEnd(t.fieldId)) {
        kind == 1 ? tables.insertRow(t.fieldId) : tables.deleteRow(t.fieldId);
        tables.transferSaleCosts();
    }
    return t.fieldId;
}

int CK4A::runFormCommand(int command)
{
    const CommandTarget t = commandTarget();
    const int k = command - KindFirst;
    if (k < 0 || k >= static_cast<int>(std::size(kKinds)) || !isKindField(t.fieldId))
        return t.fieldId;
    setFieldText(t.fieldId, kKinds[k], t.instance);
    pageFieldChanged(t.fieldId);
    return t.fieldId;
}

void CK4A::updateSums()
{
    double sums[4] = {};
    // A row end of 14 adds fields 10, 11, 13 and 14 to the totals 200 to 203; field 12 is not
    // summed.
    for (int r = 1; r <= 21; ++r) {
        const int e = ShareTable::salesRowEnd(r);
        sums[0] += getFieldValue(p1(e - 4));
        sums[1] += getFieldValue(p1(e - 3));
        sums[2] += getFieldValue(p1(e - 1));
        sums[3] += getFieldValue(p1(e));
    }
    for (int k = 0; k < 4; ++k)
        setFieldValue(p1(200 + k), sums[k]);
}

// ---- pages ----

int CK4A_1::recalculate()
{
    CK4A::recalculate();
    fillAttachmentHeader(*this, FormNo, Page1);
    // With none of the three boxes set, page 2 is the default source; a choice already made is
    // kept.
    if (!isXSet(BoxPage2) && !isXSet(BoxTable1) && !isXSet(BoxTable2))
        setFieldText(BoxPage2, "X");
    setFieldsEnabled(1, {p1(141), p1(142), p1(179), p1(143), p1(144), p1(148), p1(149), p1(180), p1(150), p1(151)});
    updateSums();
    return 0;
}

int CK4A_1::fieldChanged(int fieldId)
{
    const int result = CK4A::fieldChanged(fieldId);
    table().salesFieldChanged(fieldId);
    if (fieldId == BoxPage2)
        keepXExclusive(BoxPage2, {BoxTable1, BoxTable2});
    else if (fieldId == BoxTable1)
        keepXExclusive(BoxTable1, {BoxPage2, BoxTable2});
    else if (fieldId == BoxTable2)
        keepXExclusive(BoxTable2, {BoxPage2, BoxTable1});
    else if (fieldId == p1(900))
        followLink(formlink::DirectClick, fieldId);
    // Comes after the table's rules, so that the totals include what those rules wrote.
    updateSums();
    return result;
}

int CK4A_2::recalculate()
{
    CK4A::recalculate();
    table().recalculateTransactions();
    return 0;
}

int CK4A_2::fieldChanged(int fieldId)
{
    const int result = CK4A::fieldChanged(fieldId);
    table().transactionFieldChanged(fieldId);
    return result;
}

int CK4A_2::leavingPage()
{
    CK4A::leavingPage();
    table().transferSaleCosts();
    return 0;
}
