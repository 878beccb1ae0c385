// The accumulated-income, expansion-fund, property-tax, wealth-tax, yield-tax, VAT, self-employment
// contribution and interest dialogs of the person's calculation.
#include "tax/pages/PersonTaxDialogs.h"

#include "core/DateUtil.h"
#include "forms/model/VtForm.h"
#include "kit/ui/Gateway.h"

namespace taxdialogs {

// ---- Ackumulerad inkomst and Expansionsmedel

DSBAckumuleradInkomst::DSBAckumuleradInkomst(kit::gui::Window* owner, int resourceId, CForm2Dlist& list,
                                             bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 0, 1062,
                       {{138, 22}, {139, 23}, {140, 24}, {111, 30}, {130, 31}, {131, 32}, {132, 36}, {133, 37},
                        {134, 38}, {135, 39}, {136, 40}, {137, 41}})
{
}

// The base class runs first, then the button is hooked. The handler ends the dialog through the OK
// path, so runModal can report success and the opener can read showSpecification_.
void DSBAckumuleradInkomst::onCreated()
{
    CPersonTaxDialog::onCreated();
    onButton(141, [this] {
        // Set before the OK action, so the flag is already in place when the dialog closes.
        showSpecification_ = true;
        storeFields();
        // A value the pictures refuse keeps the dialog open, and a later OK stays on the page.
        if (!CDialog::okAction())
            showSpecification_ = false;
    });
}

// The third number from the end of the fixed arguments is the group, here 6, and each pair is
// control and field number. Control 138 with field 22 therefore stands for 931006022 this year and
// 933006022 next year.
DSBExpMedel::DSBExpMedel(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 6, 2001, {{138, 22}, {139, 23}})
{
}

// ---- Fastighetsskatt, Förmögenhet, Avkastningsskatt, Mervärdeskatt

DSBFastighetsskatt::DSBFastighetsskatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 7, 1059,
                       {{115, 2}, {116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {144, 9}, {113, 8}})
{
}

// Bindings without a kind are numbers. Shown amounts are bound like typed ones, so a store writes
// them back too.
DSBFormogenhet::DSBFormogenhet(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 8, 1060,
                       {{138, 22}, {139, 23}, {140, 24}, {177, 25}, {178, 26}, {104, 27}, {125, 28}, {112, 29},
                        {111, 30}, {130, 31}, {131, 32}, {153, 33}, {103, 34}, {110, 35}})
{
}

DSBAvkast::DSBAvkast(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 2, 2000, {{138, 22}, {139, 23}})
{
}

DSBMervardeskatt::DSBMervardeskatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 12, 1064, {{138, 22}, {139, 23}})
{
}

void DSBMervardeskatt::afterLoad(CVtForm& p)
{
    // Read from the page just loaded, so the lock follows the current manual-entry mark on each
    // load.
    const bool manual = p.isXSet(manualEntryField(nextYear()), 1) != 0;
    enableControl(138, manual);
    enableControl(139, manual);
    // The two controls have just been disabled, and one of them may hold the focus; focusOk moves
    // it to OK without validating.
    if (!manual)
        focusOk();
}

// ---- Egenavgifter (specification)

namespace {

// The support-area reductions: the group box, its amounts, texts and separator.
constexpr int kSupportAreaGroup[] = {122, 136, 137, 105, 157, 36, 37, 38, 39, 45, 46, 48, 1000};
// Shared by the contributions dialog, which owns this group, and by DSBCurrentValues, which reads
// one field of it. Both must use the same number.
constexpr int kSupportAreaGroupNo = 5;
constexpr int kTenPerCentField = 115;

} // namespace

// Fields 40 and 41, shown in controls 136 and 137, are the amounts beforeLoad clears, so their
// numbers must agree with the ones used there.
DSBCurrentValues::DSBCurrentValues(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 4, 2100,
                       {{115, 2},  {116, 3},  {117, 4},  {142, 5},  {143, 6},  {100, 7},  {113, 8},
                        {144, 9},  {108, 10}, {107, 11}, {154, 12}, {109, 13}, {155, 14}, {101, 15},
                        {156, 16}, {102, 17}, {105, 18}, {159, 67}, {111, 30}, {130, 31}, {131, 32},
                        {136, 40}, {137, 41}, {157, 42}, {138, 22}, {139, 23}, {140, 24}, {158, 50}})
{
}

void DSBCurrentValues::beforeLoad(CVtForm& p)
{
    // This choice belongs to group 5 while the dialog's own fields are in group 4, so fieldId()
    // cannot address it. The full id is 931005115 this year and 933005115 next year. Only the
    // exact value 1 turns the support area on.
    const bool supportArea = p.getFieldValue(dialogField(nextYear(), kSupportAreaGroupNo, kTenPerCentField)) == 1;
    if (!supportArea) {
        // Cleared before the bindings are read, so this same load already shows zero in both
        // amounts.
        p.setFieldValue(fieldId(40), 0);
        p.setFieldValue(fieldId(41), 0);
    }
    // Visibility is set in both directions on each load, and ids that the year's resource lacks
    // are passed over.
    for (int id : kSupportAreaGroup)
        if (kit::gui::zControl* c = control(id)) {
            if (supportArea)
                c->show();
            else
                c->hide();
        }
}

// ---- Egenavgifter (rates)

namespace {

// The "Dina värden" controls and the rates of the year's data form they are reset from.
struct OwnRate {
    int control, dataFieldNo;
};
// Pairs a control with a field number in the data form, not with the field it is bound to in this
// dialog: control 116 is bound to field 3 but is reset from field 30.
constexpr OwnRate kOwnRates[] = {{116, 30}, {142, 34}, {100, 35}, {144, 36}, {107, 31}, {109, 32}, {101, 33}};

} // namespace

// Controls that kOwnRates resets, such as 116 and 142, must also be bound here; without a binding
// a reset rate would not be stored.
DSBSpecEgenavgifter::DSBSpecEgenavgifter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 15, 2101,
                       {{115, 2}, {116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {113, 8}, {144, 9}, {108, 10},
                        {107, 11}, {154, 12}, {109, 13}, {155, 14}, {101, 15}})
{
}

void DSBSpecEgenavgifter::onCreated()
{
    CPersonTaxDialog::onCreated();
    // Puts the year's rates back on the screen only; they reach the form with the next store.
    onButton(141, [this] {
        // The base holds form and group, and the field number is added to it. Control 142 is thus
        // reset from 900010034 this year and from 910010034 next year.
        const int rates = nextYear() ? 910010000 : 900010000;
        for (const OwnRate& r : kOwnRates)
            setField(r.control, page().getFieldValue(rates + r.dataFieldNo));
    });
}

// ---- Egenavgifter och löneskatt

DSBEgenavgifterOchLoneskatt::DSBEgenavgifterOchLoneskatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list,
                                                         bool nextYear)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, kSupportAreaGroupNo, 1058,
                       {{114, 1},
                        {116, 3},
                        {117, 4},
                        {142, 5},
                        {143, 6},
                        {100, 7},
                        {108, 10},
                        {107, 11},
                        {154, 12},
                        {155, 14},
                        {165, 111, BindKind::Radio},
                        {166, 112, BindKind::Radio},
                        {167, 113, BindKind::Radio},
                        {168, 114, BindKind::Radio},
                        {169, kTenPerCentField, BindKind::Radio},
                        {170, 117, BindKind::Radio},
                        {171, 118, BindKind::Radio},
                        {172, 119, BindKind::Radio},
                        {173, 120, BindKind::Radio},
                        {174, 121, BindKind::Radio}})
{
}

DSBEgenavgifterOchLoneskatt::~DSBEgenavgifterOchLoneskatt() = default;

// Ids other than the two sub-dialog buttons get an empty text.
RWCString DSBEgenavgifterOchLoneskatt::tip(int id) const
{
    if (id == 175)
        return "Manuell korrigering av egenavgifternas procentsatser";
    if (id == 176)
        return "Specification av egenavgifterna samt nedsättningsbelopp.";
    return RWCString();
}

void DSBEgenavgifterOchLoneskatt::onCreated()
{
    // Each pair is the first and last control of one set of buttons that exclude each other. The
    // ranges must match the radio bindings above, where the field numbers are not continuous:
    // control 169 uses field 115 and control 170 uses 117. All three controllers share choice_, so
    // its value tells nothing about a single group.
    for (auto [first, last] : {std::pair{165, 167}, std::pair{168, 170}, std::pair{171, 174}})
        groups_.push_back(std::make_unique<kit::gui::zRadioController>(this, first, last, &choice_));
    CPersonTaxDialog::onCreated();
    // The resource ids are given with this year first and next year second. The sub-dialog works
    // on the same form list, so this dialog stores its controls before it and loads them again
    // after it.
    onButton(175, [this] { openSubDialog<DSBSpecEgenavgifter>(722, 702); });
    onButton(176, [this] { openSubDialog<DSBCurrentValues>(711, 692); });
    tips_ = std::make_unique<kit::gui::zToolTipCtrl>(this);
    for (int id : {175, 176})
        tips_->add(id, tip(id));
}

// ---- Kostnads och intäktsränta

namespace {

// These four controls are bound as text and get the date check in checkControl.
constexpr int kBaseRateDate = 114, kChangedRateDate = 116, kDecisionDate = 142, kPaymentDay = 143;
constexpr int kInterestLabel = 2010;

} // namespace

DSBKIRanta::DSBKIRanta(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear)
    : DSBKIRanta(owner, resourceId, list, nextYear, TaxKind::Person)
{
}

// The group differs by kind: the decision date, field 5, is 931020005 for a person this year but
// 937001005 for a company next year. relabel_ starts true only for a person, so the other kinds
// keep the resource's label text on the opening load.
DSBKIRanta::DSBKIRanta(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, TaxKind kind)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, kind == TaxKind::Person ? 20 : 1, 2020,
                       {{165, 111, BindKind::Radio},
                        {166, 112, BindKind::Radio},
                        {kBaseRateDate, 1, BindKind::Text},
                        {kChangedRateDate, 3, BindKind::Text},
                        {kDecisionDate, 5, BindKind::Text},
                        {kPaymentDay, 6, BindKind::Text},
                        {115, 2},
                        {117, 4},
                        {100, 7}},
                       kind),
      relabel_(kind == TaxKind::Person)
{
}

DSBKIRanta::~DSBKIRanta() = default;

void DSBKIRanta::onCreated()
{
    // The controller covers the same two buttons that the bindings tie to fields 111 and 112.
    choices_ = std::make_unique<kit::gui::zRadioController>(this, 165, 166, &choice_);
    CPersonTaxDialog::onCreated();
}

void DSBKIRanta::checkControl(int id)
{
    // A recalculation follows every check: from now on the label follows it.
    relabel_ = true;
    // Rate and radio controls need no date check, but they have already switched the label on
    // above.
    if (id != kBaseRateDate && id != kChangedRateDate && id != kDecisionDate && id != kPaymentDay)
        return;
    const RWCString date = getXField(id);
    // Returning early does not stop the cycle: validateField still stores, recalculates and loads,
    // so a date left as typed reaches the form.
    if (!isValidDate(date)) {
        // A wrong rate date or payment day stays as typed; a wrong decision date takes its payment
        // day with it.
        showMessage("Felaktigt datum", 0, kit::mb::IconStop);
        // Both controls are emptied together because the payment day is derived from the decision
        // date. The store that follows writes the empty texts.
        if (id == kDecisionDate) {
            setField(kDecisionDate, RWCString());
            setField(kPaymentDay, RWCString());
        }
        return;
    }
    // Leaving the decision date with a valid value replaces the payment day, even one typed by
    // hand. Leaving the payment day itself keeps what was typed. An empty decision date that
    // passes the check leaves the payment day alone.
    if (id == kDecisionDate && !date.isNull()) {
        int year = 0, month = 0, day = 0;
        splitDate(date, year, month, day);
        setField(kPaymentDay, getBetalningsdag(year, month, day));
    }
}

void DSBKIRanta::afterLoad(CVtForm& p)
{
    if (!relabel_)
        return;
    // The data form depends on the kind, and the step to next year is 5 for a foundation but 10
    // for the others. Field 5114 is therefore read from 900005114 or 910005114 for a person,
    // 905005114 or 915005114 for a company, and 920005114 or 925005114 for a foundation.
    const int dataForm = kind() == TaxKind::Company ? 905 : kind() == TaxKind::Foundation ? 920 : 900;
    const int income = (dataForm + (nextYear() ? (kind() == TaxKind::Foundation ? 5 : 10) : 0)) * 1000000 + 5114;
    // Any value other than zero selects the income wording, and zero selects the cost wording. A
    // layout without the label is left as it is.
    if (kit::gui::zControl* label = control(kInterestLabel))
        label->setText(p.getFieldValue(income) != 0 ? "Intäktsränta" : "Kostnadsränta");
}

} // namespace taxdialogs
