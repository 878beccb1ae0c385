// The calculations menu and the tax-calculation key: the tax calculation of the return's kind. The
// menu's calculation items (872 "Skatteberäkning tax 2007", 873 ...) are form items: they open the
// result pages through the page factory.
#include "app/CommandTables.h"
#include "app/TaxCalculationKey.h"
#include "app/WMain.h"

#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "forms/window/FormExterior.h"
#include "print/CalculationHelp.h"

#include <algorithm>
#include <iterator>

namespace {

// Picks the tax calculation that fits the return and recalculates the pages that depend on a
// changed one. The key handler gathers the active window's form, the return's main form and the
// presence of preliminary forms, lets taxKeyChoice decide, and sends the resulting menu command
// through dispatchCommand, so key and menu share one route. onPageChanged maps a changed page to
// the pages recalculated after it, in a fixed order. The person and foundation chains share a
// guard scheme: a flag on the main form, set at the end of the chain, keeps later calls from
// running it again while it stays set.
constexpr CommandRow kCommands[] = {
    {cmd::TaxCalculationKey, &WMain::onTaxCalculationKey},
    {cmd::CalculationHelp, &WMain::calculationHelp},
};

// The preliminary-return forms: with one of them the key offers next year's calculation.
constexpr int kPrelimForms[] = {410, 411, 412, 414, 415, 416, 417};

} // namespace

CommandTable calculationCommands()
{
    return kCommands;
}

bool isPreliminaryReturnForm(int formNo)
{
    return std::ranges::find(kPrelimForms, formNo) != std::end(kPrelimForms);
}

// Form number 0 stands for no active form window, and only then does preliminaryForms count. With
// a window the form alone decides: 412 gives NextYear, 930 gives Nothing, 102 gives ThisYear.
TaxKeyChoice taxKeyChoice(int shownFormNo, bool preliminaryForms)
{
    if (shownFormNo == 0)
        return preliminaryForms ? TaxKeyChoice::Ask : TaxKeyChoice::ThisYear;
    if (shownFormNo == 930 || shownFormNo == 932)
        return TaxKeyChoice::Nothing;
    if (shownFormNo == 294 || isPreliminaryReturnForm(shownFormNo))
        return TaxKeyChoice::NextYear;
    return TaxKeyChoice::ThisYear;
}

int taxCalculationCommand(int mainFormNo, bool thisYear)
{
    // Numbers other than 135, 140 and 190 fall to the person calculation, so a return without one
    // of those main forms still gets a command. Form 140 with thisYear false gives
    // PartnershipTaxNextYear, 880.
    switch (mainFormNo) {
    case 135: return thisYear ? cmd::CompanyTaxThisYear : cmd::CompanyTaxNextYear;
    case 140: return thisYear ? cmd::PartnershipTaxThisYear : cmd::PartnershipTaxNextYear;
    case 190: return thisYear ? cmd::FoundationTaxThisYear : cmd::FoundationTaxNextYear;
    default: return thisYear ? cmd::PersonTaxThisYear : cmd::PersonTaxNextYear;
    }
}

int WMain::onTaxCalculationKey(kit::CommandEvent&)
{
    const CUxForm values(&document_.formList, 0, 0);
    const int mainFormNo = findMainForm(document_.formList, 1);
    const FormWindowView* view = getActiveFormWindow();
    bool preliminaryForms = false;
    // Looked up only without a form window, since taxKeyChoice ignores the flag otherwise.
    if (!view)
        for (int formNo : kPrelimForms)
            preliminaryForms = preliminaryForms || values.formExists(formNo, 1);
    // A page id is the form number times 1000 plus the page, so page 411005 belongs to form 411.
    switch (taxKeyChoice(view ? view->getPageId() / 1000 : 0, preliminaryForms)) {
    case TaxKeyChoice::Nothing: return 0;
    case TaxKeyChoice::ThisYear: goToTaxCalculation(mainFormNo, true); return 0;
    case TaxKeyChoice::NextYear: goToTaxCalculation(mainFormNo, false); return 0;
    case TaxKeyChoice::Ask:
        // The argument means this year, so the answer is inverted: Yes goes to next year, any
        // other answer to this year.
        goToTaxCalculation(mainFormNo,
                           question("Ni har blanketter för Preliminärdeklaration. Vill ni gå till skatteberäkning nästa år?")
                               != kit::mb::IdYes);
        return 0;
    }
    return 0;
}

int WMain::calculationHelp(kit::CommandEvent& e)
{
    auto* w = dynamic_cast<CFormExterior*>(activeChild());
    const int fieldId = w ? w->getCurrentFieldId() : 0;
    // Only over a number field; anything else is the window's own command.
    if (!w || !fieldId || !CUxForm(&document_.formList, w->getPageId(), w->getInstance()).isNumericField(fieldId, w->getInstance()))
        return w ? w->onCommand(e) : 0;
    const int instance = w->getInstance();
    const RWCString version = settings() ? settings()->getVersionsId() : RWCString();
    if (showBerakningshjalp(w, document_.formList, programName_, version, fieldId, instance, calchelp::StorageField,
                            printerDisplay())) {
        document_.modified = 1;
    }
    // The page treats the field as changed, so what depends on it is recomputed.
    sendPageEvent(fieldId / 1000, instance, formevent::FieldChanged, fieldId % 1000);
    // Comes after the page event, so that the window also shows what the event recomputed.
    w->refreshValues();
    return 1;
}

int WMain::goToTaxCalculation(int mainFormNo, bool thisYear)
{
    kit::CommandEvent e(static_cast<std::uint16_t>(taxCalculationCommand(mainFormNo, thisYear)));
    dispatchCommand(e);
    return 0;
}

void WMain::onPageChanged(int pageId)
{
    // The cases are whole page ids, so 155000 and 155005, two pages of the same form, have lists
    // of their own. A page without a case causes no recalculation here.
    switch (pageId) {
    case 102000:
        recalculateCapitalPages();
        // The 0 leaves page 102000 itself out of the chain, as it is the page that has just
        // changed.
        recalculatePersonReturn(0);
        return;
    case 135000: recalculatePageInstances(135005); return;
    case 150000:
        for (const int p : {585000, 185000, 150005, 275005, 280015})
            recalculatePageInstances(p);
        return;
    case 155000:
        for (const int p : {585000, 185000})
            recalculatePageInstances(p);
        return;
    case 155005:
        // BN6 once before and once after the N1A and N2A pages it sums.
        for (const int p : {585000, 185000, 155015, 275005, 280015, 585000})
            recalculatePageInstances(p);
        return;
    case 160000: recalculateCapitalPages(); return;
    case 185000:
    case 185005: recalculatePageInstances(585000); return;
    case 190000: recalculateFoundationReturn(0); return;
    case 930000: case 932000: case 934000: case 936000: case 938000: case 940000: case 955000: case 980000:
    case 981000: case 983000: case 984000: case 985000: case 986000: case 990000: case 991000:
        onMainFormChanged();
        return;
    default: return;
    }
}

void WMain::recalculateCapitalPages()
{
    for (const int p : {225005, 225000, 198005, 199000, 240000})
        recalculatePageInstances(p);
}

void WMain::recalculatePersonReturn(int mainPage)
{
    if (isFormFlag20000Set(102, 1))
        return;
    recalculatePageInstances(585000);
    recalculatePageInstances(185000);
    for (const int f : {275, 280, 150, 155})
        recalculateForm(f);
    recalculatePageInstances(160000);
    recalculatePageInstances(310015);
    if (mainPage == 1)
        recalculatePageInstances(102000);
    // Set after the last step, so that the flag stands for a completed chain.
    setFormFlag20000(102, 1, 1);
}

void WMain::recalculateFoundationReturn(int mainPage)
{
    if (isFormFlag20000Set(190, 1))
        return;
    recalculatePageInstances(585000);
    recalculatePageInstances(185000);
    for (const int f : {275, 280, 150, 155})
        recalculateForm(f);
    // With 1 the whole of form 190 is recalculated, where the person chain takes the single page
    // 102000.
    if (mainPage == 1)
        recalculateForm(190);
    setFormFlag20000(190, 1, 1);
}

void WMain::recalculateCompanyReturn(int)
{
    // No flag guards this one: the form is recalculated at each call.
    recalculateForm(135);
}

void WMain::recalculatePartnershipReturn(int)
{
    recalculateForm(140);
}
