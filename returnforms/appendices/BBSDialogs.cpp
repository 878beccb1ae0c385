/*
 * Runs five breakdown dialogs on one shared mechanism: a list of amounts, each tying a control to
 * a stored field. The amounts are filled from the page, shown in the controls, read back whenever
 * a control is left, and written to the page only after OK. The dialogs differ in their control
 * lists and in their recompute rule, which works on the list and not on the controls; its answer
 * tells the base class whether to show the amounts again.
 */
#include "returnforms/appendices/BBSDialogs.h"

#include "core/AmountMath.h"
#include "returnforms/appendices/SmallAppendices.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

using bbs::p1;

namespace {

bool isOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Controls in order, bound to consecutive stored fields from `firstField` on.
std::vector<BbsAmount> consecutive(std::initializer_list<int> controls, int firstField)
{
    std::vector<BbsAmount> out;
    int field = firstField;
    // The position in the list decides the stored field, so reordering or inserting a control
    // would bind those after it to other fields.
    for (int c : controls)
        out.push_back({c, field++});
    return out;
}

// The total of `items` into `total` when `id` is one of the items.
bool sumInto(CBbsSpecDialog& d, int id, std::initializer_list<int> items, int total)
{
    // Leaving the total or a control outside the items changes nothing.
    if (!isOneOf(id, items))
        return false;
    double sum = 0;
    for (int c : items)
        sum += d.value(c);
    d.setValue(total, sum);
    return true;
}

} // namespace

CBbsSpecDialog::CBbsSpecDialog(kit::gui::Window* owner, int resourceId, std::vector<BbsAmount> a)
    : CDialog(owner, resourceId), amounts(std::move(a))
{
}

int CBbsSpecDialog::loadFields()
{
    CDialog::loadFields();
    for (const BbsAmount& a : amounts)
        setField(a.controlId, a.value);
    return 1;
}

int CBbsSpecDialog::storeFields()
{
    // Reads the controls once more, so that what writeBack stores does not depend on which control
    // was left last.
    for (BbsAmount& a : amounts)
        a.value = getField(a.controlId);
    return CDialog::storeFields();
}

int CBbsSpecDialog::validateField(int id)
{
    const int result = CDialog::validateField(id);
    // All amounts are read, not just the one left, because recompute combines several of them.
    for (BbsAmount& a : amounts)
        a.value = getField(a.controlId);
    if (recompute(id))
        for (const BbsAmount& a : amounts)
            setField(a.controlId, a.value);
    return result;
}

void CBbsSpecDialog::preload(const CUxForm& page)
{
    for (BbsAmount& a : amounts)
        a.value = page.getFieldValue(a.fieldId);
}

void CBbsSpecDialog::writeBack(CUxForm& page) const
{
    for (const BbsAmount& a : amounts)
        page.setFieldValue(a.fieldId, a.value);
}

double CBbsSpecDialog::value(int controlId) const
{
    for (const BbsAmount& a : amounts)
        if (a.controlId == controlId)
            return a.value;
    // A control that is not in the list counts as 0; setValue likewise passes over it.
    return 0;
}

void CBbsSpecDialog::setValue(int controlId, double v)
{
    for (BbsAmount& a : amounts)
        if (a.controlId == controlId)
            a.value = v;
}

// ---- 650 ----

DVarulager::DVarulager(kit::gui::Window* owner)
    : CBbsSpecDialog(owner, 650, consecutive({103, 104, 106, 107, 108, 110}, p1(945)))
{
}

bool DVarulager::recompute(int id)
{
    if (!isOneOf(id, {103, 104, 106, 107, 108}))
        return false;
    const double cost = value(103);
    // Each line uses the one before. A cost of 100,000 with 3 per cent in 104 gives 3,000; 10 per
    // cent in 107 of the remaining 97,000 gives 9,700, and 87,300 is left.
    setValue(106, cost * value(104) / 100);
    setValue(108, positivePart(value(107) / 100 * (cost - value(106))));
    setValue(110, positivePart(cost - value(106) - value(108)));
    return true;
}

// ---- 651 ----

namespace {
// Neither list holds its own dialog's total, 213 here and 140 for the debts: a total among its
// items would grow at each recomputation.
constexpr std::initializer_list<int> kAssetItems = {103, 104, 106, 107, 108, 110, 140, 211, 212};
constexpr std::initializer_list<int> kDebtItems = {103, 104, 106, 107, 108, 110, 112};
} // namespace

DTillgang::DTillgang(kit::gui::Window* owner) : CBbsSpecDialog(owner, 651, {})
{
    // 603000932 is not used: the first six items and the last three with the total stand apart.
    amounts = consecutive({103, 104, 106, 107, 108, 110}, p1(926));
    for (const BbsAmount& a : consecutive({140, 211, 212, 213}, p1(933)))
        amounts.push_back(a);
}

bool DTillgang::recompute(int id)
{
    return sumInto(*this, id, kAssetItems, 213);
}

// ---- 652 ----

DSkuld::DSkuld(kit::gui::Window* owner)
    : CBbsSpecDialog(owner, 652, consecutive({103, 104, 106, 107, 108, 110, 112, 140}, p1(937)))
{
}

bool DSkuld::recompute(int id)
{
    return sumInto(*this, id, kDebtItems, 140);
}

// ---- 653 ----

DUtskift::DUtskift(kit::gui::Window* owner)
    : CBbsSpecDialog(owner, 653, consecutive({103, 104, 106, 107, 108, 110}, p1(920)))
{
}

bool DUtskift::recompute(int id)
{
    if (!isOneOf(id, {103, 104, 107}))
        return false;
    // Each difference stops at zero. With 50,000 in 103 and 20,000 in 104, 106 becomes 30,000;
    // 10,000 in 107 leaves 20,000 in 108, a fifth of which, 4,000, goes into 110.
    setValue(106, value(104) >= value(103) ? 0 : value(103) - value(104));
    setValue(108, value(107) >= value(106) ? 0 : value(106) - value(107));
    setValue(110, value(108) * 0.2);
    return true;
}

// ---- 654 ----

DRorftillg::DRorftillg(kit::gui::Window* owner)
    : CBbsSpecDialog(owner, 654, consecutive({103, 104, 106}, p1(951)))
{
}

bool DRorftillg::recompute(int id)
{
    // Both other amounts follow from 103 alone: 10,000 splits into 2,000 and 8,000.
    if (id != 103)
        return false;
    setValue(104, value(103) * 0.2);
    setValue(106, value(103) - value(104));
    return true;
}

// ---- opener ----

bool openBbsDialog(CUxForm& page, int buttonFieldId)
{
    std::unique_ptr<CBbsSpecDialog> d;
    switch (buttonFieldId) {
    case bbs::InventoryButton: d = std::make_unique<DVarulager>(nullptr); break;
    case bbs::AssetsButton: d = std::make_unique<DTillgang>(nullptr); break;
    case bbs::DebtsButton: d = std::make_unique<DSkuld>(nullptr); break;
    case bbs::TaxDebtButton: d = std::make_unique<DUtskift>(nullptr); break;
    case bbs::NonBusinessButton: d = std::make_unique<DRorftillg>(nullptr); break;
    default: return false;
    }
    // Must come before the dialog runs, since loadFields shows the amounts held in the list.
    d->preload(page);
    if (!kit::gateway().runModal(*d))
        return false;
    d->writeBack(page);
    return true;
}
