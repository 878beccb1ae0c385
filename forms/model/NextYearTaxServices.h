#pragma once
// Next year's tax calculations as the payment plans reach them from below the tax calculation's
// wing: the company's and the foundation's result pages over their data forms (BSNE 915, SSNE 925,
// instance 1), recalculated, and one run of next year's person engine on a form's own figures. The
// person's next-year result page is `vtFormServices().recalculateNextYearPersonTax`. The program's
// start installs these (tax/pages); each one left empty behaves as "not available".

#include "forms/model/VtForm.h"

#include <functional>
#include <map>

struct NextYearTaxServices {
    // The company's next-year result page over BSNE instance 1, recalculated: true when the data
    // form's results are current, false when the calculation is not available.
    std::function<bool(CForm2Dlist& list)> recalculateCompanyTax;
    // The same for the foundation (SSNE).
    std::function<bool(CForm2Dlist& list)> recalculateFoundationTax;
    // Runs next year's person engine once on the inputs, named by the SBNE field (910xxxxxx) the
    // result page fills each input from: true with every result, named by the SBNE field the result
    // page copies it into; false when the engine is not available.
    std::function<bool(const PersonEngineInputs& inputs, std::map<int, double>& results)> runPersonEngine;
};
NextYearTaxServices& nextYearTaxServices();
