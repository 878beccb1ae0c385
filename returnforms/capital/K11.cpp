/*
 * Keeps tables of gains and losses on pages 1 and 2 and running holdings by name on page 3, and
 * lets rows be inserted and deleted. A row is seven consecutive field numbers known by its last
 * one, and the lists of row ends drive totals, menus and row moves alike. A changed field passes
 * through pageRules, which finds its row and column and recomputes what depends on it; row moves
 * use the same path. Other forms read the page results through collect, and the link fields lead
 * to the forms this one is attached to.
 */
#include "returnforms/capital/K11.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/ui/Gateway.h"
#include "returnforms/capital/K4.h"
#include "returnforms/main/RimforsenImport.h"

#include <algorithm>

using namespace k11;
using formlink::Click;
using formlink::Scope;

namespace {

constexpr int kCreateK4 = 14197, kCreateK8 = 14198, kCreateK9 = 14199;

// The two link fields list the K4, K8 and K9 that this K11 is attached to.
constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p1(900),
     .click = Click::Menu,
     .list = {{form::K4, 225000300, Scope::TowardParent},
              {form::K8, 198005001, Scope::TowardParent},
              {form::K9, 199000008, Scope::TowardParent}},
     .create = {{kCreateK4, 225000300}, {kCreateK8, 198005001}, {kCreateK9, 199000008}}},
    {.fieldId = p2(900),
     .click = Click::Menu,
     .list = {{form::K4, 225000300, Scope::TowardParent},
              {form::K8, 198005001, Scope::TowardParent},
              {form::K9, 199000008, Scope::TowardParent}},
     .create = {{kCreateK4, 225000300}, {kCreateK8, 198005001}, {kCreateK9, 199000008}}},
};

// Lists the number of each row's seventh field. Page 1 runs from 21 to 168 in steps of seven and
// then jumps to 186, since 169 and 170 hold the totals. Page 2 ends at 210 and page 3 at 162.
std::vector<int> makeEnds(int pageId)
{
    std::vector<int> e;
    if (pageId == Page1) {
        for (int r = 1; r <= 22; ++r)
            e.push_back(14 + 7 * r);
        e.push_back(186);
    } else if (pageId == Page2) {
        for (int r = 1; r <= 29; ++r)
            e.push_back(7 + 7 * r);
    } else if (pageId == Page3) {
        for (int r = 1; r <= 22; ++r)
            e.push_back(8 + 7 * r);
    }
    return e;
}

// Gain total, loss total, percentage, result and column-4 total of page 1 or 2.
struct PageFields {
    int gain, loss, percent, result, column4;
};

// Anything but page 1 gets page 2's fields, so callers must sort out page 3 beforehand.
PageFields pageFields(int pageId)
{
    if (pageId == Page1)
        return {p1(169), p1(170), p1(221), p1(222), p1(300)};
    return {p2(211), p2(212), p2(221), p2(222), p2(300)};
}

RWCString textOf(const CUxForm& f, int fieldId)
{
    RWCString s;
    return f.getFieldText(s, fieldId);
}

bool isDitto(const RWCString& s)
{
    return s == "\"" || s == "+";
}

} // namespace

// The lists are built once and shared. An unknown page gets the empty list, so loops over it do
// nothing.
const std::vector<int>& k11::rowEnds(int pageId)
{
    static const std::vector<int> e1 = makeEnds(Page1), e2 = makeEnds(Page2), e3 = makeEnds(Page3), none;
    return pageId == Page1 ? e1 : pageId == Page2 ? e2 : pageId == Page3 ? e3 : none;
}

// Rows count from 1, and 0 means the field ends no row. On page 1 field 28 gives row 2 and field
// 186 gives row 23.
int k11::rowOfEnd(int fieldId)
{
    const std::vector<int>& ends = rowEnds(fieldId / 1000);
    const auto it = std::find(ends.begin(), ends.end(), fieldId % 1000);
    return it == ends.end() ? 0 : static_cast<int>(it - ends.begin()) + 1;
}

// The result fields hold amounts without a sign, so the totals are compared again to tell gain
// from loss. Equal totals fall on the loss side, where computeResult has left a result of 0.
k11::Results k11::collect(const CUxForm& f, int parentFormNo, int parentInstance, int kindBox)
{
    Results r;
    for (int n = f.firstInstance(FormNo); n != 0; n = f.nextInstance(FormNo, n)) {
        if (!f.isAttachedTo(parentFormNo, parentInstance, FormNo, n) || !f.isFieldFilled(kindBox, n))
            continue;
        (f.getFieldValue(p1(170), n) < f.getFieldValue(p1(169), n) ? r.gain1 : r.loss1) += f.getFieldValue(p1(222), n);
        (f.getFieldValue(p2(212), n) < f.getFieldValue(p2(211), n) ? r.gain2 : r.loss2) += f.getFieldValue(p2(222), n);
    }
    return r;
}

formlink::LinkTable CK11::formLinks() const
{
    return kLinks;
}

// ---- links and row menus ----

std::vector<kit::MenuItem> CK11::parentMenuItems(int fieldId) const
{
    std::vector<kit::MenuItem> items;
    // Ids below the create commands are the entries for existing forms. Creating is offered only
    // when there are none.
    for (const kit::MenuItem& i : linkMenuItems(fieldId))
        if (i.id < kCreateK4)
            items.push_back(i);
    if (items.empty()) {
        items.emplace_back(kCreateK4, "Skapa blankett K4");
        items.emplace_back(kCreateK8, "Skapa blankett K8");
        items.emplace_back(kCreateK9, "Skapa blankett K9");
    }
    return items;
}

int CK11::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (rowOfEnd(fieldId) != 0) {
        showRowMenu(fieldId, point);
        return 1;
    }
    if (fieldId == p1(900) || fieldId == p2(900)) {
        showLinkMenu(fieldId, point, parentMenuItems(fieldId));
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CK11::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(900) || fieldId == p2(900)) {
        showLinkMenu(fieldId, point, parentMenuItems(fieldId));
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int CK11::hasFieldAction(int fieldId)
{
    if (rowOfEnd(fieldId) != 0)
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CK11::goToLinkedForm(int index, int fieldId)
{
    const int at = linkCommandField(fieldId);
    if (at != p1(900) && at != p2(900))
        return 0;
    return followLink(index, at);
}

// Kind 1 inserts and kind 2 deletes at the row whose end field the command was given on; on other
// fields nothing happens.
int CK11::runTransferCommand(int kind)
{
    const CommandTarget t = commandTarget();
    const int row = rowOfEnd(t.fieldId);
    if (row == 0)
        return t.fieldId;
    if (kind == 1)
        insertRow(t.fieldId / 1000, row);
    else if (kind == 2)
        deleteRow(t.fieldId / 1000, row);
    return t.fieldId;
}

// ---- gain and loss tables ----

void CK11::computeRow(int pageId, int e)
{
    // 500 in column 4 against 300 in column 5 gives a gain of 200 and a loss of 0; at most one of
    // the two is above 0.
    const int id = pageId * 1000 + e;
    const double c4 = getFieldValue(id - 3), c5 = getFieldValue(id - 2);
    setFieldValue(id - 1, std::max(0.0, c4 - c5));
    setFieldValue(id, std::max(0.0, c5 - c4));
}

void CK11::computeTotals(int pageId)
{
    double gain = 0, loss = 0;
    for (int e : rowEnds(pageId)) {
        gain += getFieldValue(pageId * 1000 + e - 1);
        loss += getFieldValue(pageId * 1000 + e);
    }
    const PageFields f = pageFields(pageId);
    setFieldValue(f.gain, gain);
    setFieldValue(f.loss, loss);
    computeResult(pageId);
    computeColumn4Total(pageId);
}

void CK11::computeResult(int pageId)
{
    const PageFields f = pageFields(pageId);
    const double g = getFieldValue(f.gain), l = getFieldValue(f.loss), p = getFieldValue(f.percent);
    // Gains of 1000, losses of 400 and 70 percent give 420. Swapped totals give 420 too, so the
    // direction has to be read from the totals.
    setFieldValue(f.result, l < g ? p / 100 * (g - l) : g < l ? p / 100 * (l - g) : 0.0);
}

void CK11::computeColumn4Total(int pageId)
{
    double sum = 0;
    for (int e : rowEnds(pageId))
        sum += getFieldValue(pageId * 1000 + e - 3);
    setFieldValue(pageFields(pageId).column4, sum);
}

// ---- the series page ----

void CK11::computeSeries(int row)
{
    const std::vector<int>& ends = rowEnds(Page3);
    auto at = [&](int r, int col) { return p3(ends[r - 1] - 7 + col); };
    const RWCString name = textOf(*this, at(row, 1));
    if (name.isNull())
        return;
    for (int r = row; r <= static_cast<int>(ends.size()); ++r) {
        if (r > row && textOf(*this, at(r, 1)) != name)
            break;
        double P = 0, C = 0;
        // The first row of a series starts from a holding and cost of 0.
        if (r > 1 && textOf(*this, at(r - 1, 1)) == name) {
            P = getFieldValue(at(r - 1, 4));
            C = getFieldValue(at(r - 1, 6));
        }
        const double q = getFieldValue(at(r, 3));
        const double holding = std::max(0.0, P + q);
        setFieldValue(at(r, 4), holding);
        // A sale takes its share of the cost. With 100 held at a cost of 5000, selling 40 writes
        // -2000, leaving 60 at 3000 and an average of 50. For a purchase the typed amount stays.
        if (q < 0 && P > 0)
            setFieldValue(at(r, 5), floorTolerant(q * C / P));
        const double cost = std::max(0.0, C + getFieldValue(at(r, 5)));
        setFieldValue(at(r, 6), cost);
        setFieldValue(at(r, 7), holding > 0 ? std::max(0.0, cost / holding) : 0.0);
    }
}

// ---- row commands ----

void CK11::moveRow(int pageId, int from, int to, bool down)
{
    const std::vector<int>& ends = rowEnds(pageId);
    const int src = pageId * 1000 + ends[from - 1] - 6, dst = pageId * 1000 + ends[to - 1] - 6;
    RWCString s;
    if (pageId == Page3) {
        setFieldText(dst, getFieldText(s, src));
        setFieldText(dst + 1, getFieldText(s, src + 1));
        for (int c = 2; c <= 4; ++c)
            setFieldValue(dst + c, getFieldValue(src + c));
    } else {
        setFieldValue(dst, getFieldValue(src));
        setFieldText(dst + 1, getFieldText(s, src + 1));
        setFieldText(dst + 2, getFieldText(s, src + 2));
        for (int c = 3; c <= (down ? 6 : 4); ++c)
            setFieldValue(dst + c, getFieldValue(src + c));
    }
    // The source is emptied before the rules run, or the totals would count the row twice. Column
    // 5 is passed on because a change there recomputes the row and its totals, or the series on
    // page 3.
    for (int c = 0; c <= 6; ++c)
        clearField(src + c);
    pageRules(dst + 4);
}

void CK11::insertRow(int pageId, int row)
{
    const std::vector<int>& ends = rowEnds(pageId);
    const int last = static_cast<int>(ends.size());
    const int lastFirst = pageId * 1000 + ends[last - 1] - 6;
    // Moving down would push the last row off the page, so one filled field in it stops the
    // command before anything has changed.
    for (int c = 0; c <= 6; ++c) {
        if (isFieldFilled(lastFirst + c)) {
            warningMessage("Kan inte infoga (sista raden är inte tom)", kit::mb::Ok, kit::mb::IconExclamation);
            return;
        }
    }
    // Starts at the bottom so that each row is copied before the one above it lands on it.
    for (int r = last - 1; r >= row; --r)
        moveRow(pageId, r, r + 1, true);
}

void CK11::deleteRow(int pageId, int row)
{
    const std::vector<int>& ends = rowEnds(pageId);
    const int first = pageId * 1000 + ends[row - 1] - 6;
    for (int c = 0; c <= 6; ++c)
        clearField(first + c);
    for (int r = row + 1; r <= static_cast<int>(ends.size()); ++r)
        moveRow(pageId, r, r - 1, false);
    // A deleted last row leaves the totals to follow as well.
    pageRules(first + 4);
}

// ---- import ----

void CK11::importRimforsenFile()
{
    ::importRimforsenFile(instance_, ImportButton);
    // The results are formed again from the totals and percentages in the fields after the import;
    // rows and totals are not summed again here.
    computeResult(Page1);
    computeResult(Page2);
}

// ---- change rules ----

void CK11::pageRules(int fieldId)
{
    const int pageId = fieldId / 1000;
    const int no = fieldId % 1000;
    if (pageId == Page3) {
        const int row = (no - 9) / 7 + 1;
        if (no < 9 || no > 162)
            return;
        // Field 16 is row 2, column 1: seven past the first field, 9. A date is checked but
        // changes no figures, so it returns before the series is computed.
        const int col = (no - 9) % 7 + 1;
        if (col == 2) {
            validateDate(fieldId);
            return;
        }
        // A ditto mark is replaced by the name above, since computeSeries compares names as text
        // and would start a new series at the mark.
        if (col == 1 && row > 1 && isDitto(textOf(*this, fieldId)))
            setFieldText(fieldId, textOf(*this, fieldId - 7));
        computeSeries(row);
        return;
    }
    if (pageId != Page1 && pageId != Page2)
        return;
    const PageFields f = pageFields(pageId);
    if (fieldId == f.percent) {
        computeResult(pageId);
        return;
    }
    // A figure typed into the column 4 total is replaced by the sum of the rows.
    if (fieldId == f.column4) {
        computeColumn4Total(pageId);
        return;
    }
    if (pageId == Page1 && fieldId == p2(221))
        computeResult(Page2);
    // The row of the field: seven fields ending at a row end.
    for (int e : rowEnds(pageId)) {
        if (no < e - 6 || no > e)
            continue;
        const int col = no - (e - 7);
        if (col == 2 && e != rowEnds(pageId).front() && isDitto(textOf(*this, fieldId))) {
            // Row 23 of page 1 continues row 22.
            const int above = pageId == Page1 && e == 186 ? p1(163) : fieldId - 7;
            setFieldText(fieldId, textOf(*this, above));
        } else if (col == 3) {
            validateDate(fieldId);
        } else if (col >= 4) {
            // Gain and loss in columns 6 and 7 also lead here, so a typed figure there gives way
            // to the computed one.
            computeRow(pageId, e);
            computeTotals(pageId);
        }
        return;
    }
}

int CK11_1::recalculate()
{
    CK11::recalculate();
    fillAttachmentHeader(*this, FormNo, Page1);
    setTaxeringsarOrInkomstar(p1(4), 0);
    return 0;
}

int CK11_1::fieldChanged(int fieldId)
{
    const int result = CK11::fieldChanged(fieldId);
    if (fieldId == BoxShares || fieldId == BoxInterest || fieldId == BoxCurrency || fieldId == BoxCommodity) {
        // While a BAA is attached and the shares box is ticked, a tick in another box is taken
        // back and the shares box keeps its X.
        if (fieldId != BoxShares && hasAttachment(form::BAA, FormNo) && isXSet(BoxShares)) {
            warningMessage("Ni måste först koppla loss K11 från BAA innan ni ändrar slag av option", kit::mb::Ok,
                           kit::mb::IconExclamation);
            clearField(fieldId);
            return result;
        }
        std::vector<int> others;
        for (int b : {BoxShares, BoxInterest, BoxCurrency, BoxCommodity})
            if (b != fieldId)
                others.push_back(b);
        setXExclusive(fieldId, others);
    } else if (fieldId == ImportButton) {
        // Keeps a recompute from starting an import; the text of the button is written anew after
        // each one.
        if (!isRecalculating()) {
            importRimforsenFile();
            setFieldText(ImportButton, "Import från Rimforsen");
        }
    } else {
        pageRules(fieldId);
    }
    return result;
}

int CK11_2::fieldChanged(int fieldId)
{
    const int result = CK11::fieldChanged(fieldId);
    pageRules(fieldId);
    return result;
}

int CK11_3::fieldChanged(int fieldId)
{
    const int result = CK11::fieldChanged(fieldId);
    pageRules(fieldId);
    return result;
}
