/*
 * Works out the tax share and the marginal tax by running the person's calculation twice on the
 * same form list, first as it stands and then with the extra income. The page holds no figures of
 * its own: it reads the results from data form 900 after each run and stores what it derives in
 * its fields. Recalculation and a change of income box both go through fillAndCompute, while the
 * buttons and chart links just show or navigate.
 */
#include "tax/pages/SKATTEANALYS.h"

#include "core/AmountMath.h"
#include "tax/pages/SB.h"
#include "tax/pages/TaxAnalysisDialogs.h"

namespace {

constexpr int kInstance = 1;
constexpr int kDataForm = 900;
constexpr int kSeries = 2;
constexpr int kMarginalSelector = 900000064;

// An id other than the first two opens the dialog of current taxes; fieldChanged passes just the
// three button ids.
void openDialog(CVtForm& page, int fieldId)
{
    CForm2Dlist* list = page.getFormList();
    if (!list)
        return;
    if (fieldId == CSKATTEANALYS_1::ShowTotalIncome)
        runTaxAnalysisDialog<DTotInkomst>(*list);
    else if (fieldId == CSKATTEANALYS_1::ShowHigherIncome)
        runTaxAnalysisDialog<DInkomstHogre>(*list);
    else
        runTaxAnalysisDialog<DInkomstNuvarande>(*list);
}

} // namespace

// Returns a reference to one shared static, so assigning to it replaces the opener for every page
// in the program.
CSKATTEANALYS_1::DialogOpener& CSKATTEANALYS_1::dialogOpener()
{
    static DialogOpener opener = openDialog;
    return opener;
}

CSKATTEANALYS_1::CSKATTEANALYS_1(CForm2Dlist* formList, int pageId, int instance)
    : CVtForm(formList, pageId, instance)
{
    setSeries(pageId / 1000, instance, kSeries);
}

void CSKATTEANALYS_1::clearPage()
{
    clearFields({TotalIncome, FinalTax, TaxShare, MarginalTotal, CurrentTotal, ExtraTax, MarginalTax});
}

// The selector is set before the run because it tells which income gets the addition. With neither
// box marked it is 0, the same as for business. The run leaves its total in 900005123.
double CSKATTEANALYS_1::computeMarginalTotal()
{
    CSB_1 page(formList_, kDataForm, kInstance);
    setFieldValue(kMarginalSelector, isXSet(ToEmployment, kInstance) ? 1 : 0, getInstance());
    page.calculate(CPersonTaxPage::Marginal);
    return getFieldValue(900005123, kInstance);
}

void CSKATTEANALYS_1::fillAndCompute()
{
    // Clearing first means that a missing data form leaves the figures empty, and that the share
    // stays empty when the income is 0.
    clearPage();
    if (!formExists(kDataForm, kInstance))
        return;
    {
        // The block ends this page object before computeMarginalTotal creates its own over the
        // same list.
        CSB_1 page(formList_, kDataForm, kInstance);
        page.recalculate();
    }
    auto d = [&](int no) { return getFieldValue(kDataForm * 1000000 + no, kInstance); };
    const int own = getInstance();
    const double income = d(17) + d(18) + d(19) + d(22);
    const double tax = d(5018);
    setFieldValue(TotalIncome, income, own);
    setFieldValue(FinalTax, tax, own);
    // A tax of 90000 on an income of 300000 gives 30. The test avoids a division by zero.
    if (income != 0)
        setFieldValue(TaxShare, tax / income * 100, own);
    const double marginal = computeMarginalTotal();
    setFieldValue(MarginalTotal, marginal, own);
    const double current = d(5009) + d(5008) + d(5040) + d(5041) + d(5015) - d(5063);
    setFieldValue(CurrentTotal, current, own);
    // If the extra income lowers the total, the extra tax counts as 0. A marginal total of 90320
    // against 90000 gives 320, which is 32 percent of the added 1000.
    const double extra = positivePart(marginal - current);
    setFieldValue(ExtraTax, extra, own);
    setFieldValue(MarginalTax, extra / 1000 * 100, own);
}

int CSKATTEANALYS_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(Name, getNamn(), getInstance());
    setFieldText(Number, getPersonOrgNummer(), getInstance());
    fillAndCompute();
    return result;
}

int CSKATTEANALYS_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // Field changes made during a recalculation must not open dialogs, move to another page or
    // start the computation again.
    if (isRecalculating())
        return result;
    switch (fieldId) {
    case ShowTotalIncome:
    case ShowHigherIncome:
    case ShowCurrentIncome: dialogOpener()(*this, fieldId); break;
    case Back: gotoField(930000001, kInstance); break;
    case ToEmployment:
    case ToBusiness:
        setXExclusive(fieldId, {ToEmployment, ToBusiness});
        fillAndCompute();
        break;
    default: break;
    }
    return result;
}

int CSKATTEANALYS_1::hasFieldAction(int fieldId)
{
    return fieldId == ShareChart || fieldId == MarginalChart ? 1 : CVtForm::hasFieldAction(fieldId);
}

int CSKATTEANALYS_1::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == ShareChart) {
        showTaxChart("Skatteandel", "Inkomst", getFieldValue(TotalIncome, getInstance()), "Skatt",
                     getFieldValue(FinalTax, getInstance()));
        return 1;
    }
    if (fieldId == MarginalChart) {
        // The marginal tax is already a percentage, so it is drawn against an income of 100.
        showTaxChart("Marginalskatt", "Inkomst", 100, "Skatt", getFieldValue(MarginalTax, getInstance()));
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}
