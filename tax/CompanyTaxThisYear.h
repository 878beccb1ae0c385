#pragma once
// The company tax engine of the current income year: the person engine's income steps on the
// person part of the record, then income tax at the company rate, payroll tax on pension costs,
// yield tax, a broadband reduction capped by the tax, the foreign-tax credit and the total.

#include "tax/PersonTaxThisYear.h"

class CBSCurrent : public CSBCurrent {
public:
    CBSCurrent(CBSCurrentInput* input, CBSCurrentOutput* output);

    // The whole company calculation, once. The result does not depend on the mode.
    void calculate();
    // A result page may record its mode before the run; no step reads it.
    void setMode(std::int32_t mode) { mode_ = mode; }

    // Property tax without the second hydro-power value.
    void calcFastighetsskatt() override;
    // No contributions; special payroll tax on the company's pension costs.
    void calcEgenavgifterOchLoneskatt() override;
    // The company's total and final tax.
    virtual void calcSlutligSkatt();

    // ---- Company steps, in run order ----
    void calcBolagsskatt();
    void calcAvkastningsskattBolag();
    void calcBredbandReduktionBolag();
    void calcUtlandskSkattBolag();
    void copyPreliminarSkattBolag();

    CBSCurrentInput* bolagInput() const { return bsIn_; }
    CBSCurrentOutput* bolagOutput() const { return bsOut_; }

private:
    CBSCurrentOutput* bsOut_;
    CBSCurrentInput* bsIn_;
};
