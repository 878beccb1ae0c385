#pragma once
// SKATTEANALYS (946): the tax share (the final tax as a percentage of the total income) and the
// marginal tax (the share of 1000 kr of extra income that goes to tax) of this year's person
// calculation. The marginal figure comes from a second run of the calculation with 1000 kr added
// to the income the two boxes choose (900: employment, else active business). Buttons show the
// amounts behind the figures (dialogs 640-642), two links show each figure as a chart.

#include "forms/model/VtForm.h"

class CSKATTEANALYS_1 : public CVtForm {
public:
    static constexpr int TotalIncome = 946000001;
    static constexpr int FinalTax = 946000002;
    static constexpr int TaxShare = 946000003;
    static constexpr int Name = 946000005;
    static constexpr int Number = 946000006;
    static constexpr int MarginalTotal = 946000010;
    static constexpr int CurrentTotal = 946000011;
    static constexpr int ExtraTax = 946000012;
    static constexpr int MarginalTax = 946000013;
    static constexpr int ShowTotalIncome = 946000200;
    static constexpr int ShowHigherIncome = 946000201;
    static constexpr int ShowCurrentIncome = 946000202;
    static constexpr int Back = 946000220;
    static constexpr int ShareChart = 946000801;
    static constexpr int MarginalChart = 946000802;
    static constexpr int ToEmployment = 946000900;
    static constexpr int ToBusiness = 946000901;

    // Puts the instance into series 2.
    CSKATTEANALYS_1(CForm2Dlist* formList, int pageId, int instance);

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The window may always leave the page.
    int leavingPage() override
    {
        CVtForm::leavingPage();
        return 0;
    }
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    void clearPage();
    // Brings the calculation up to date and fills the figures; nothing without the data form.
    void fillAndCompute();
    // The total tax with 1000 kr of extra income (the marginal run), after setting the selector.
    double computeMarginalTotal();

    // What opens the three dialogs (the dialogs themselves unless a test puts another).
    using DialogOpener = void (*)(CVtForm& page, int fieldId);
    static DialogOpener& dialogOpener();
};
