/*
 * Collects the amounts behind the tax analysis when a dialog is constructed and hands them to the
 * controls when it loads. Each constructor runs the calculation over the caller's form list, reads
 * the results from instance 1 of data form 900 and keeps them in a map keyed by control id. The
 * dialogs therefore show a snapshot, not later changes to the forms.
 */
#include "tax/pages/TaxAnalysisDialogs.h"

#include "core/AmountMath.h"
#include "tax/pages/SB.h"

namespace {

constexpr int kInstance = 1;
constexpr int kDataForm = 900;

// Builds the full id from the form and field number: 17 becomes 900000017.
double dataField(CVtForm& page, int no)
{
    return page.getFieldValue(kDataForm * 1000000 + no, kInstance);
}

// The tax lines of 641 and 642: municipal, state, contributions, pension contribution, reductions
// and their positive total.
void taxLines(std::map<int, double>& a, double municipal, double state, double contributions, double pension,
              double reductions)
{
    a[103] = municipal;
    a[104] = state;
    a[106] = contributions;
    a[107] = pension;
    a[108] = reductions;
    // Reductions larger than the taxes give 0, not a negative total: 100 + 200 + 50 + 20 - 400
    // shows as 0.
    a[110] = positivePart(municipal + state + contributions + pension - reductions);
}

} // namespace

int DTaxAnalysisDialog::loadFields()
{
    for (const auto& [id, value] : amounts_)
        setField(id, value);
    return CDialog::loadFields();
}

DTotInkomst::DTotInkomst(kit::gui::Window* owner, CForm2Dlist& list) : DTaxAnalysisDialog(owner, ResourceId)
{
    // Puts zeros in place first, so that all four controls have an amount even without a data
    // form.
    for (int id : {103, 104, 106, 107})
        amounts_[id] = 0;
    CVtForm probe(&list, kDataForm * 1000, kInstance);
    if (!probe.formExists(kDataForm, kInstance))
        return;
    CSB_1 page(&list, kDataForm, kInstance);
    page.recalculate();
    amounts_[103] = dataField(page, 17);
    amounts_[104] = dataField(page, 18) + dataField(page, 19);
    amounts_[106] = dataField(page, 22);
    // Just the sum is held at 0 or above; a loss stays visible in its own line. With 30000, 0 and
    // -50000 the sum shows 0.
    amounts_[107] = positivePart(amounts_[103] + amounts_[104] + amounts_[106]);
}

DInkomstHogre::DInkomstHogre(kit::gui::Window* owner, CForm2Dlist& list) : DTaxAnalysisDialog(owner, ResourceId)
{
    CSB_1 page(&list, kDataForm, kInstance);
    // Without the analysis page the selector becomes 0, as when its employment box is unmarked.
    const bool toEmployment = page.formExists(946, kInstance) && page.isXSet(946000900, kInstance);
    page.setFieldValue(900000064, toEmployment ? 1 : 0, kInstance);
    page.calculate(CPersonTaxPage::Marginal);
    // The marginal run has its own result fields, 5124-5128, separate from those the current taxes
    // are read from.
    taxLines(amounts_, dataField(page, 5124), dataField(page, 5125), dataField(page, 5126), dataField(page, 5127),
             dataField(page, 5128));
}

DInkomstNuvarande::DInkomstNuvarande(kit::gui::Window* owner, CForm2Dlist& list)
    : DTaxAnalysisDialog(owner, ResourceId)
{
    taxLines(amounts_, 0, 0, 0, 0, 0);
    CVtForm probe(&list, kDataForm * 1000, kInstance);
    if (!probe.formExists(kDataForm, kInstance))
        return;
    CSB_1 page(&list, kDataForm, kInstance);
    page.recalculate();
    // The contributions line joins two fields, 5040 and 5041, where the marginal run supplies a
    // single one.
    taxLines(amounts_, dataField(page, 5009), dataField(page, 5008), dataField(page, 5040) + dataField(page, 5041),
             dataField(page, 5015), dataField(page, 5063));
}
