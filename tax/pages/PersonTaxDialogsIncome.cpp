// The fee, income-information, account and specification dialogs of the person's calculation.
#include "tax/pages/PersonTaxDialogs.h"

#include "forms/model/VtForm.h"

#include <algorithm>
#include <cmath>

namespace taxdialogs {

namespace {

// Group numbers. The dialogs pass theirs to CPersonTaxDialog, and dialogField combines a group
// with the year and a field number, which is how this dialog group can write into another one.
constexpr int kFeesGroup = 1;
constexpr int kIncomeGroup = 11;
constexpr int kEmploymentIncome = 2; // of the fees group
constexpr int kOtherEarnedIncome = 6;
constexpr int kExtraBasicBox = 209;
// Controls and fields are numbered separately: 209 is the box in the dialog, 204 its field in the
// return. The same goes for 185 and 202 below. Both are plain ints, so a mix-up would compile.
constexpr int kExtraBasicField = 204;
constexpr int kForeignKeyPersonBox = 185;
constexpr int kForeignKeyPersonField = 202;

// The positive part rounded down to whole hundreds.
double hundredsBelow(double v) { return std::floor(std::max(0.0, v) / 100.0) * 100.0; }

std::vector<Binding> incomeBindings(bool nextYear)
{
    std::vector<Binding> b = {{114, 1},   {115, 2},   {116, 3},   {117, 4},   {100, 7},   {108, 10},
                              {101, 15},  {134, 38},  {136, 40},  {157, 42},  {183, 45},
                              {145, 201, BindKind::Check}, {kForeignKeyPersonBox, kForeignKeyPersonField, BindKind::Check},
                              {186, 203, BindKind::Check}};
    // Next year's dialog has no binding for this box, and checkControl tests the year before it
    // touches the field. The two conditions belong together.
    if (!nextYear)
        b.push_back({kExtraBasicBox, kExtraBasicField, BindKind::Check});
    return b;
}

// The account of the taxable earned income, municipal (group 010) or state (016).
std::vector<Binding> accountBindings()
{
    return {{114, 1}, {115, 2}, {116, 3}, {142, 5}, {100, 7}, {113, 8}, {117, 4}, {108, 10}, {107, 11}};
}

} // namespace

// ---- Avgifter

DSBAvgifter::DSBAvgifter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, kFeesGroup, 2003,
                       {{116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {113, 8}, {144, 9}, {108, 10}, {107, 13},
                        {145, 11, BindKind::Check}})
{
}

void DSBAvgifter::afterLoad(CVtForm& p)
{
    // Control 115 has no binding because it shows a sum. With 180000 in field 2 and 20000 in field
    // 13, which control 107 is bound to, it shows 200000.
    setField(115, p.getFieldValue(fieldId(kEmploymentIncome)) + p.getFieldValue(fieldId(13)));
}

void DSBAvgifter::afterStore(CVtForm& p)
{
    // Reverses the sum made in afterLoad. With 200000 in 115 and 107 raised to 30000, field 2
    // becomes 170000. Without the subtraction, field 13 would be added once more at the next load.
    p.setFieldValue(fieldId(kEmploymentIncome), getField(115) - getField(107));
}

// ---- Spec kommunalskatter

DSBKommskatter::DSBKommskatter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 19, 1067, {{114, 1}, {116, 3}, {117, 4}, {142, 5}})
{
}

// ---- Inkomstuppgifter

DSBInkuppgifter::DSBInkuppgifter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, kIncomeGroup, 1057, incomeBindings(nextYear))
{
}

DSBInkuppgifter::~DSBInkuppgifter() = default;

RWCString DSBInkuppgifter::tip(int id) const
{
    // Two ids share this text because onCreated wires 176 for next year and 208 for this year. An
    // id without a text gives an empty string.
    if (id == 208 || id == 176)
        return "Specifikation av inkomst av tjänst inkl. pension";
    if (id == 184)
        return "Specifikation av inkomst av kapital";
    if (id == 175)
        return "Sjöinkomstavdrag och skattereduktion för sjöinkomst";
    return RWCString();
}

void DSBInkuppgifter::onCreated()
{
    CPersonTaxDialog::onCreated();
    const int employment = nextYear() ? 176 : 208;
    onButton(employment, [this] { openSubDialog<DSBTjanstSpec>(735, 736); });
    onButton(184, [this] { openSubDialog<DSBKapitalSpec>(744, 745); });
    onButton(175, [this] { openSubDialog<DSBSjoInkomst>(726, 727); });
    tips_ = std::make_unique<kit::gui::zToolTipCtrl>(this);
    for (int id : {employment, 184, 175})
        tips_->add(id, tip(id));
}

// Applies three separate rules to the control just checked: carrying incomes over to the fees
// group, capping 134, and recording the person's choice in the extra box.
void DSBInkuppgifter::checkControl(int id)
{
    CVtForm& p = page();
    // The incomes of the pension contribution follow the income information only when one of the
    // amounts they come from changed, so amounts typed in "Avgifter" stay otherwise.
    struct Compared {
        int control, fieldNo;
    };
    std::vector<Compared> compared = {{114, 1}, {157, 42}, {136, 40}, {115, 2}};
    if (!nextYear())
        compared.push_back({183, 45});
    const bool left = id == kForeignKeyPersonBox ||
        std::any_of(compared.begin(), compared.end(), [id](const Compared& c) { return c.control == id; });
    if (left) {
        // Compares the controls with the return, so it depends on the return still holding the
        // earlier values. Had the new value been stored first, no difference would show and the
        // fees group would keep its old incomes.
        bool changed = getCField(kForeignKeyPersonBox) !=
            static_cast<int>(p.getFieldValue(fieldId(kForeignKeyPersonField)));
        for (const Compared& c : compared)
            changed = changed || getField(c.control) != p.getFieldValue(fieldId(c.fieldNo));
        if (changed) {
            // With 300000 in 114, 10000 in 157, 5050 in 136 and nothing in 183, the base is 284950
            // and 284900 is written. With box 185 marked it is 213712.5, so 213700. A negative
            // base gives 0.
            double base = getField(114) - getField(157) - getField(136) - (nextYear() ? 0.0 : getField(183));
            if (getCField(kForeignKeyPersonBox))
                base *= 0.75;
            p.setFieldValue(dialogField(nextYear(), kFeesGroup, kEmploymentIncome), hundredsBelow(base));
            // Either kind of change rewrites both incomes, so a new amount in 114 also replaces an
            // amount typed for field 6 in "Avgifter".
            p.setFieldValue(dialogField(nextYear(), kFeesGroup, kOtherEarnedIncome), hundredsBelow(getField(115)));
        }
    }
    // Limits the value upwards only: 14 becomes 12, while 0 stays as it is.
    if (id == 134)
        setField(134, std::min(getField(134), 12.0));
    if (id == kExtraBasicBox && !nextYear()) {
        // The person's own choice: the calculation's rules for the box leave a marked field alone.
        p.setFieldValue(fieldId(kExtraBasicField), getCField(kExtraBasicBox));
        // The mark makes stores() refuse the binding of this box from now on, so the value has to
        // be written here, directly.
        p.setUserEnteredOfInstance(fieldId(kExtraBasicField), 1, 1);
    }
}

bool DSBInkuppgifter::stores(const Binding& b, CVtForm& p) const
{
    // Leaves out the extra box once its field is marked as entered by the person. Other bindings
    // are stored regardless of such marks.
    return b.control != kExtraBasicBox || !p.isUserEntered(fieldId(kExtraBasicField), 1);
}

// ---- Kommunal and statlig inkomstskatt, redovisning

DSBInkdetalj::DSBInkdetalj(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 10, 1067, accountBindings())
{
}

DSBInkdetalj::~DSBInkdetalj() = default;

RWCString DSBInkdetalj::tip(int id) const
{
    return id == 175 ? RWCString("Specifikation av kommunalskatt, kyrkoavgift och begravningsavgift") : RWCString();
}

void DSBInkdetalj::onCreated()
{
    CPersonTaxDialog::onCreated();
    onButton(175, [this] { openSubDialog<DSBKommskatter>(729, 728); });
    tips_ = std::make_unique<kit::gui::zToolTipCtrl>(this);
    tips_->add(175, tip(175));
}

DSBStinkdetalj::DSBStinkdetalj(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 16, 1067, accountBindings())
{
}

void DSBStinkdetalj::onCreated()
{
    CPersonTaxDialog::onCreated();
    onButton(141, [this] { openSubDialog<DSBSSkattSpec>(738, 739); });
}

// ---- Specifications

DSBTjanstSpec::DSBTjanstSpec(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 21, 0,
                       {{114, 1}, {115, 2}, {116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {113, 8}})
{
}

DSBKapitalSpec::DSBKapitalSpec(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 23, 2300,
                       {{114, 1}, {115, 2}, {116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {113, 8}, {144, 9},
                        {108, 10}})
{
    // Next year's specification opens where its resource puts it.
    keepResourcePosition_ = nextYear;
}

DSBBegransningsregeln::DSBBegransningsregeln(kit::gui::Window* owner, int resourceId, CForm2Dlist& list,
                                             bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 3, 1063,
                       {{131, 32}, {153, 33}, {103, 34}, {110, 35}, {132, 36}, {133, 37}})
{
}

DSBSSkattSpec::DSBSSkattSpec(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 22, 0, {{114, 1}, {115, 2}, {116, 3}, {117, 4}})
{
}

} // namespace taxdialogs
