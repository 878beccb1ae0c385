/*
 * Keeps the three FR pages consistent: property and asset values on page 1, shares on page 2,
 * interest and debts on page 3. An edit reaches a page's fieldChanged, which updates the cells of
 * that row, fetches share data where needed and then calls computeTotals. That one function
 * carries the sums forward from page 1 through page 2 to the net figure on page 3, so its order of
 * assignments matters. Rows in the three tables are inserted and deleted by shared code driven by
 * offsets from a key field, and totals from attached BFU forms are added to the share columns.
 */
#include "returnforms/supplementary/FR.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "forms/model/MainWindowIface.h"
#include "forms/model/ReferenceTable.h"
#include "kit/ui/Gateway.h"

#include <iterator>

using namespace fr;
using formlink::Click;
using formlink::CreateEntry;
using formlink::LinkEntry;
using formlink::ListTarget;
using formlink::Rule;
using formlink::Scope;

namespace fr {
// The entries are positional, so their order must follow the members of Property. A 0 stands where
// a property has no such field; the last one has only the first six.
const Property Properties[5] = {
    {p1(6), p1(7), p1(8), p1(9), p1(10), p1(916), p1(46), p1(935), p1(936), p1(980), p1(981), p1(800), p1(801),
     p1(802), p1(805), p1(806), p1(807), p1(803), p1(808), p1(943)},
    {p1(13), p1(14), p1(15), p1(16), p1(17), p1(917), p1(11), p1(937), p1(938), p1(982), p1(983), p1(810), p1(811),
     p1(812), p1(815), p1(816), p1(817), p1(813), p1(818), p1(946)},
    {p1(19), p1(25), p1(26), p1(32), p1(33), p1(918), p1(34), p1(939), p1(940), p1(984), p1(985), p1(820), p1(821),
     p1(822), p1(825), p1(826), p1(827), p1(823), p1(828), p1(949)},
    {p1(162), p1(163), p1(164), p1(165), 0, p1(920), 0, p1(941), p1(942), p1(986), p1(987), p1(830), p1(831),
     p1(832), p1(835), p1(836), p1(837), p1(833), p1(838), p1(952)},
    {p1(172), p1(173), p1(174), p1(175), p1(176), p1(990), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
} // namespace fr

namespace {

// Row tables: page 1 (text, dividend, tax withheld, value), page 2 (count, name, rate, dividend, tax
// withheld, value and the hidden share code), page 3 (text, interest, debt).
constexpr int kOffsets1[] = {-3, -2, -1, 0};
// Offset 300 reaches the share code outside the visible row: for the first row, key 6 leads to
// 306. It must be among the copied fields, or the code would stay behind when its row moves.
constexpr int kOffsets2[] = {-5, -4, -3, -2, -1, 0, 300};
// Leaves out the hidden code, so that a code alone in the last row does not stop an insertion.
constexpr int kLast2[] = {-5, -4, -3, -2, -1, 0};
constexpr int kOffsets3[] = {-2, -1, 0};
// Each entry gives the key field of the first row, the step between rows, the number of rows, the
// offsets to move and those that must be empty before an insertion. The key is the last visible
// column, so the other visible offsets are negative. On page 1 the 11 keys run from 73 to 123.
const CFR::RowTable kTables[] = {
    {p1(73), 5, 11, kOffsets1, kOffsets1},
    {p2(6), 10, 20, kOffsets2, kLast2},
    {p3(3), 4, 19, kOffsets3, kOffsets3},
};

constexpr LinkEntry kLinks[] = {
    {p1(910), Click::Go, 102000081, Rule::First, {"Gå till huvudblankett 1", formcmd::LinkFirst, nullptr, 102}},
    {p1(911), Click::Go, 102000070, Rule::First, {"Gå till huvudblankett 1", formcmd::LinkFirst, nullptr, 102}},
    {p2(901), Click::Go, 102000041, Rule::First, {"Gå till huvudblankett 1", formcmd::LinkFirst, nullptr, 102}},
    {p3(901), Click::Go, 102000051, Rule::First, {"Gå till huvudblankett 1", formcmd::LinkFirst, nullptr, 102}},
    {p2(905), Click::Go, 613000010, Rule::FirstOrNew, {}, {ListTarget{form::BFU, 613000010, Scope::Attached}},
     {CreateEntry{formcmd::LinkLast, 613000010}}},
};

// Must name the same fields as the entries in kLinks that lead to form 102, since goToLinkedForm
// uses it to hold those back.
bool isMainFormLink(int fieldId)
{
    return fieldId == p1(910) || fieldId == p1(911) || fieldId == p2(901) || fieldId == p3(901);
}

// A number of the share table: blanks removed, a comma as the decimal point.
double tableNumber(const RWCString& text)
{
    // Only blanks are removed here, so that a grouped number like 12 345,50 is read whole; the
    // comma is left to tableRateValue.
    std::string s;
    for (char c : std::string(text.data()))
        if (c != ' ')
            s += c;
    return tableRateValue(RWCString(s.c_str()));
}

} // namespace

// ---- links ----

formlink::LinkTable CFR::formLinks() const
{
    return kLinks;
}

int CFR::goToLinkedForm(int index, int fieldId)
{
    // A field number of 0 means the call came from a command, and the field is then the one the
    // command was aimed at.
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    // The links to the main form lead to INK1 fields, so in a return with another main form they
    // do nothing and the field number is handed back. The BFU link is not affected.
    if (isMainFormLink(fieldId) && getMainFormNo() != form::INK1)
        return fieldId;
    return CVtForm::goToLinkedForm(index, fieldId);
}

// ---- rows ----

const CFR::RowTable* CFR::rowTableOf(int fieldId)
{
    // Only the key field of a row matches. On page 1, 78 is 5 from the first key and belongs to
    // the second row, 77 is not a multiple of the step, and 128 would be a twelfth row and is
    // refused.
    for (const RowTable& t : kTables) {
        const int d = fieldId - t.firstKey;
        if (d >= 0 && d % t.step == 0 && d / t.step < t.count)
            return &t;
    }
    return nullptr;
}

// Kind 1 inserts and kind 2 deletes at the targeted row. The result tells whether the target was a
// row key, so 0 means the command was not dealt with here.
int CFR::runTransferCommand(int kind)
{
    const int key = commandTarget().fieldId;
    if (!rowTableOf(key))
        return 0;
    if (kind == 1)
        insertRow(key);
    else if (kind == 2)
        deleteRow(key);
    return 1;
}

void CFR::copyRow(int fromKey, int toKey, const RowTable& t)
{
    for (int off : t.offsets) {
        // Numbers are moved as values and the rest as text, so each field is written in its own
        // kind.
        if (isNumericField(fromKey + off)) {
            setFieldValue(toKey + off, getFieldValue(fromKey + off));
        } else {
            RWCString text;
            setFieldText(toKey + off, getFieldText(text, fromKey + off));
        }
    }
}

void CFR::clearRow(int key, const RowTable& t)
{
    for (int off : t.offsets)
        clearField(key + off);
}

void CFR::insertRow(int rowKey)
{
    const RowTable* t = rowTableOf(rowKey);
    if (!t)
        return;
    const int last = t->firstKey + t->step * (t->count - 1);
    // The last row is overwritten by the one above it, so anything visible in it would be lost.
    // The check comes before the first move, and a refusal leaves the table untouched.
    for (int off : t->mustBeEmpty)
        if (isFieldFilled(last + off)) {
            warningMessage("Kan inte infoga (sista raden är inte tom)", 0, kit::mb::IconExclamation);
            return;
        }
    // Works from the bottom up so that a row has been moved down before its place is overwritten.
    // Inserting at 108 on page 1 moves 118 to 123, 113 to 118 and 108 to 113, and clearing each
    // source leaves 108 blank at the end.
    for (int x = last; x >= rowKey + t->step; x -= t->step) {
        copyRow(x - t->step, x, *t);
        fieldChanged(x - t->step);
        clearRow(x - t->step, *t);
    }
    computeTotals();
}

void CFR::deleteRow(int rowKey)
{
    const RowTable* t = rowTableOf(rowKey);
    if (!t)
        return;
    const int last = t->firstKey + t->step * (t->count - 1);
    const bool page2 = rowKey / 1000 == Page2;
    // Works from the top down, pulling the next row into each gap. Deleting 113 on page 1 moves
    // 118 to 113 and 123 to 118; the last pass has nothing to fetch and only clears 123.
    for (int x = rowKey; x <= last; x += t->step) {
        clearRow(x, *t);
        if (x != last) {
            copyRow(x + t->step, x, *t);
            // The key is the value column, and for that column page 2 only recomputes totals, so
            // moving a row starts no share lookup.
            fieldChanged(page2 ? x : x + t->step);
            clearRow(x + t->step, *t);
        }
        computeTotals();
    }
}

// ---- the share table ----

void CFR::lookUpShare(int nameFieldId, int quiet)
{
    if (isFieldEmpty(ShareLookup))
        return;
    // The two fixed rows are laid out as name, count and value. The table rows have the count
    // before the name and then rate, dividend, tax withheld and value, so the offsets below
    // differ.
    const bool fixedRow = nameFieldId == p2(200) || nameFieldId == p2(205);
    RWCString name;
    getFieldText(name, nameFieldId);
    name = trimRight(name);
    // A long name starting with "1" and a full stop at 19 is looked up with a blank there.
    if (name.length() > 18 && name.data()[0] == '1' && name.data()[18] == '.') {
        std::string s = name.data();
        s[18] = ' ';
        name = trimRight(RWCString(s.c_str()));
    }
    if (name.isNull())
        return;

    ShareRecord record;
    bool found = false;
    int row = 1;
    if (fileExists(getProgramFolder() + "\\" + ShareTableFile)) {
        ShareListVRowModel shares(4, 1000, ShareTableFile);
        if (shares.findFirstByName(row, name)) {
            record = shares.getShareRecord(row);
            found = true;
        }
        shares.closeFile();
    }
    if (!found) {
        if (quiet || !vtFormServices().chooseFromShareTable)
            return;
        // Giving up the choice, or choosing a record without a name, must not overwrite what the
        // user typed.
        if (!vtFormServices().chooseFromShareTable(record, row) || record.beteckning().isNull())
            return;
    }

    setFieldText(nameFieldId, trimRight(record.beteckning()));
    const double rate = tableNumber(record.deklKurs());
    if (fixedRow) {
        setFieldValue(nameFieldId + 2, floorTolerant(rate * getFieldValue(nameFieldId + 1)));
        return;
    }
    const double count = getFieldValue(nameFieldId - 1);
    // With the NoDividends box filled, the dividend and the tax withheld keep whatever the user
    // has entered; rate, value and code are still updated.
    if (isFieldEmpty(NoDividends)) {
        const double dividend = floorTolerant(tableNumber(record.utdelning()) * count);
        setFieldValue(nameFieldId + 2, dividend);
        // The limit applies to the dividend of the whole holding, not per share: 99 leaves the
        // withheld tax alone, while 100 gives 30.
        if (isXSet(Withhold30) && dividend >= 100)
            setFieldValue(nameFieldId + 3, roundHalfUp(dividend * 0.3));
    }
    setFieldValue(nameFieldId + 1, rate);
    setFieldValue(nameFieldId + 4, floorTolerant(rate * count));
    // Counted from the name, 304 is the same hidden field that offset 300 reaches from the row's
    // key.
    setFieldText(nameFieldId + 304, trimRight(record.isinKod()));
}

// ---- totals ----

void CFR::updateDividendTotal1()
{
    // Adds the dividend column of the 11 rows, 71 to 121, and the separate field 126; a negative
    // sum is shown as 0.
    setFieldValue(p1(130), positivePart(sumFieldRange(p1(71), p1(121), 5) + getFieldValue(p1(126))));
}

void CFR::updateWithheldTotal1()
{
    setFieldValue(p1(131), positivePart(sumFieldRange(p1(72), p1(122), 5)));
}

// The flags let a caller refresh only the columns an edit can have changed. Each total also
// includes its BFU figure from 233 to 235, so those must be in place first.
void CFR::updateColumnTotals2(bool dividends, bool withheld, bool values)
{
    if (dividends)
        setFieldValue(p2(197), sumFieldRange(p2(4), p2(194), 10) + getFieldValue(p2(233)));
    if (withheld)
        setFieldValue(p2(198), sumFieldRange(p2(5), p2(195), 10) + getFieldValue(p2(234)));
    if (values)
        setFieldValue(p2(199), sumFieldRange(p2(6), p2(196), 10) + getFieldValue(p2(235)));
}

// Recomputes across all three pages whichever page was edited. Each total is stored before a later
// line reads it: 132 on page 1 goes to 89 on page 2, then into 227 and on to 110 on page 3. Moving
// a line up would make it use the figure from the previous run.
void CFR::computeTotals()
{
    auto v = [&](int id) { return getFieldValue(id); };
    setFieldValue(p1(900), v(p1(10)) + v(p1(17)) + v(p1(33)) + v(p1(176)));
    setFieldValue(p1(901), v(p1(24)) + v(p1(31)));
    setFieldValue(p1(902), v(p1(39)) + v(p1(45)));
    setFieldValue(p2(910), v(p2(202)) + v(p2(207)));
    setFieldValue(p2(911), v(p2(221)) + v(p2(226)));
    setFieldValue(p3(915), v(p3(101)) + v(p3(104)));
    const double tableValues = sumFieldRange(p1(73), p1(123), 5);
    setFieldValue(p1(132), v(p1(10)) + v(p1(17)) + v(p1(33)) + v(p1(24)) + v(p1(31)) + v(p1(39)) + v(p1(45)) +
                               v(p1(55)) + tableValues + v(p1(176)));
    setFieldValue(p1(903), tableValues);
    setFieldValue(p2(89), v(p1(132)));
    updateColumnTotals2(true, true, true);
    setFieldValue(p2(227), v(p2(89)) + v(p2(199)) + v(p2(202)) + v(p2(207)) + v(p2(211)) + v(p2(216)) +
                               v(p2(221)) + v(p2(226)));
    setFieldValue(p3(86), sumFieldRange(p3(2), p3(74), 4) + v(p3(89)));
    setFieldValue(p3(87), sumFieldRange(p3(3), p3(83), 4));
    setFieldValue(p3(110), v(p2(227)));
    setFieldValue(p3(105), v(p3(87)) + v(p3(91)) + v(p3(101)) + v(p3(104)));
    // Assets less debts, with no lower bound: 900000 against 250000 gives 650000, and larger debts
    // give a negative figure. The three lines after it repeat the results in 111 to 113.
    setFieldValue(p3(106), v(p3(110)) - v(p3(105)));
    setFieldValue(p3(111), v(p3(110)));
    setFieldValue(p3(112), v(p3(105)));
    setFieldValue(p3(113), v(p3(106)));
}

void CFR::takeBfuTotals()
{
    // Only the BFU forms attached to this FR count: a return may hold several FR, each with its own.
    double dividend = 0, withheld = 0, value = 0;
    // Tells an attached BFU whose sums are 0 from having none: the first shows zeros with the
    // explanatory text, the second empties the fields.
    bool any = false;
    for (int n = firstInstance(form::BFU); n != 0; n = nextInstance(form::BFU, n)) {
        if (!isAttachedTo(FormNo, instance_, form::BFU, n))
            continue;
        any = true;
        // The last argument picks the instance, so each BFU is summed over its own 41 rows, 12 to
        // 412 in steps of 10.
        dividend += sumFieldRange(613000012, 613000412, 10, n);
        withheld += sumFieldRange(613000014, 613000414, 10, n);
        value += sumFieldRange(613000013, 613000413, 10, n);
    }
    if (any) {
        setFieldValue(p2(233), dividend);
        setFieldValue(p2(234), withheld);
        setFieldValue(p2(235), value);
        setFieldText(p2(231), "Beräkning enligt BFU");
    } else {
        clearFields({p2(233), p2(234), p2(235)});
        setFieldText(p2(231), "");
    }
    computeTotals();
}

// ---- page 1 ----

int CFR::rowOrLinkPopupMenu(int fieldId, kit::Point point)
{
    // Row keys come before links. A result of 0 means the field has neither, so no menu was shown.
    if (rowTableOf(fieldId)) {
        showRowMenu(fieldId, point);
        return 1;
    }
    if (findLink(fieldId))
        return CVtForm::fieldPopupMenu(fieldId, point);
    return 0;
}

int CFR::rowOrLinkAction(int fieldId)
{
    return rowTableOf(fieldId) ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CFR_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    return rowOrLinkPopupMenu(fieldId, point);
}

int CFR_1::hasFieldAction(int fieldId)
{
    return rowOrLinkAction(fieldId);
}

// ---- page 2 ----

int CFR_2::recalculate()
{
    const int result = CFR::recalculate();
    CSettings* settings = getSettings();
    auto option = [&](const char* key) { return settings ? settings->getInt(key) : 0L; };
    // The program options only supply starting values; a box the user has set is kept. The second
    // option is worded the other way round, so it empties ShareLookup when set. Without settings
    // both count as 0, which leaves NoDividends empty and ticks ShareLookup.
    if (!isUserEntered(NoDividends))
        setFieldText(NoDividends, option(OptionNoDividends) != 0 ? "X" : "");
    if (!isUserEntered(ShareLookup))
        setFieldText(ShareLookup, option(OptionNoShareList) != 0 ? "" : "X");
    // Marking both boxes as entered makes the starting values stick, so a later change of the
    // options does not alter this return.
    setUserEntered(NoDividends, 1);
    setUserEntered(ShareLookup, 1);
    takeBfuTotals();
    return result;
}

int CFR_2::fieldChanged(int fieldId)
{
    const int result = CFR::fieldChanged(fieldId);
    const int no = fieldId - Page2 * 1000;
    // Covers the 20 share rows, whose last field is 196, and leaves out the totals from 197. The
    // last digit gives the column: 1 count, 2 name, 3 rate, 4 dividend, 5 tax withheld, 6 value.
    if (no > 0 && no < 197) {
        switch (no % 10) {
        case 1:
            // The lookup comes first because it may replace the rate that the next line multiplies
            // by the count.
            lookUpShare(fieldId + 1, 0);
            setFieldValue(fieldId + 5, getFieldValue(fieldId) * getFieldValue(fieldId + 2));
            updateColumnTotals2(true, true, false);
            computeTotals();
            break;
        case 2:
            lookUpShare(fieldId, 0);
            updateColumnTotals2(true, true, false);
            computeTotals();
            break;
        case 3:
            // No lookup here, since it would put the table's rate back over the one just entered.
            setFieldValue(fieldId + 3, getFieldValue(fieldId) * getFieldValue(fieldId - 2));
            computeTotals();
            break;
        case 4:
            if (isXSet(Withhold30) && getFieldValue(fieldId) >= 100) {
                setFieldValue(fieldId + 1, floorTolerant(getFieldValue(fieldId) * 0.3));
                updateColumnTotals2(false, true, false);
            }
            updateColumnTotals2(true, false, false);
            break;
        case 5: updateColumnTotals2(false, true, false); break;
        case 6: computeTotals(); break;
        default: break;
        }
        return result;
    }
    switch (no) {
    case 200:
    case 205: lookUpShare(fieldId, 0); computeTotals(); break;
    case 201:
    // In a fixed row the count stands right after the name, so one step back gives the field to
    // look up.
    case 206: lookUpShare(fieldId - 1, 0); computeTotals(); break;
    case 202: case 207: case 211: case 216: case 221: case 226: case 227: case 233: case 234: case 235:
        computeTotals();
        break;
    default: break;
    }
    return result;
}

// The variant that must not open a dialog: names are looked up quietly, and a changed count only
// multiplies by the rate already there. Fields outside the share rows and the two fixed rows go to
// the base class, as does the value column.
int CFR_2::fieldChangedQuiet(int fieldId)
{
    const int no = fieldId - Page2 * 1000;
    const bool table = no > 0 && no < 197 && no % 10 >= 1 && no % 10 <= 5;
    const bool fixed = no == 200 || no == 205 || no == 201 || no == 206 || no == 202 || no == 207;
    if (!table && !fixed)
        return CFR::fieldChangedQuiet(fieldId);
    // The flag is raised while fields are written here and put back to its earlier value, not to
    // 0, so a recalculation already under way is not ended by this call.
    const int was = isRecalculating();
    setRecalculating(1);
    if (table) {
        switch (no % 10) {
        case 1:
            setFieldValue(fieldId + 5, getFieldValue(fieldId) * getFieldValue(fieldId + 2));
            updateColumnTotals2(true, true, false);
            computeTotals();
            break;
        case 2:
            lookUpShare(fieldId, 1);
            updateColumnTotals2(true, true, false);
            computeTotals();
            break;
        case 3:
            setFieldValue(fieldId + 3, getFieldValue(fieldId) * getFieldValue(fieldId - 2));
            computeTotals();
            break;
        case 4: updateColumnTotals2(true, false, false); break;
        case 5: updateColumnTotals2(false, true, false); break;
        default: break;
        }
    } else {
        // Whichever of the three fields in a fixed row changed, the lookup needs the name: 202 and
        // 201 both lead back to 200.
        const int name = (no == 200 || no == 205) ? fieldId : (no == 201 || no == 206) ? fieldId - 1 : fieldId - 2;
        lookUpShare(name, 1);
        computeTotals();
    }
    setRecalculating(was);
    return 0;
}

int CFR_2::fieldPopupMenu(int fieldId, kit::Point point)
{
    const int no = fieldId - Page2 * 1000;
    // The name column has a command menu of its own. hasFieldAction makes the same test, and the
    // two must agree for the field to offer what it shows.
    if (no > 0 && no < 197 && no % 10 == 2) {
        showFieldCommandMenu(fieldId, point);
        return 1;
    }
    return rowOrLinkPopupMenu(fieldId, point);
}

int CFR_2::hasFieldAction(int fieldId)
{
    const int no = fieldId - Page2 * 1000;
    if (no > 0 && no < 197 && no % 10 == 2)
        return 1;
    return rowOrLinkAction(fieldId);
}

// ---- page 3 ----

int CFR_3::fieldChanged(int fieldId)
{
    const int result = CFR::fieldChanged(fieldId);
    const int no = fieldId - Page3 * 1000;
    // Rows are four fields apart, so the remainder gives the column: 2 is interest and 3 is debt.
    // Field 6, for example, is the interest of the second row.
    if (no > 0 && no < 86 && no % 4 == 2) {
        setFieldValue(p3(86), sumFieldRange(p3(2), p3(74), 4) + getFieldValue(p3(89)));
        computeTotals();
    } else if (no > 0 && no < 86 && no % 4 == 3) {
        // The debt sum runs on to 83, past the last table row at 75, so the debts entered below
        // the table are included.
        setFieldValue(p3(87), sumFieldRange(p3(3), p3(83), 4));
        computeTotals();
    } else if (no == 89) {
        setFieldValue(p3(86), sumFieldRange(p3(2), p3(74), 4) + getFieldValue(p3(89)));
    } else if (no == 91 || no == 101 || no == 104 || no == 105 || no == 106 || (no >= 110 && no <= 113)) {
        computeTotals();
    }
    return result;
}

int CFR_3::fieldPopupMenu(int fieldId, kit::Point point)
{
    return rowOrLinkPopupMenu(fieldId, point);
}

int CFR_3::hasFieldAction(int fieldId)
{
    return rowOrLinkAction(fieldId);
}
