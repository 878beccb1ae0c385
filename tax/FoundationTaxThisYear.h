#pragma once
// The tax engine of a foundation or a non-profit association, current income year: the person
// engine's income steps on the person part of the record, then the foundation's wealth tax,
// income tax, payroll taxes, yield tax, a broadband reduction capped by the tax, the foreign-tax
// credit and the total.

#include "tax/PersonTaxThisYear.h"

class CSSCurrent : public CSBCurrent {
public:
    CSSCurrent(CSSCurrentInput* input, CSSCurrentOutput* output);

    // The whole foundation calculation, once. The result does not depend on the mode.
    void calculate();
    // A result page may record its mode before the run; no step reads it.
    void setMode(std::int32_t mode) { mode_ = mode; }

    // Property tax without the first hydro-power value.
    void calcFastighetsskatt() override;
    // No contributions; special payroll tax on pension costs and the tax on other pay.
    void calcEgenavgifterOchLoneskatt() override;
    // The foundation's total and final tax.
    virtual void calcSlutligSkatt();

    // ---- Foundation steps, in run order ----
    void setStiftelseFribelopp();
    void calcStiftelseFormogenhetsskatt();
    void calcStiftelseskatt();
    void calcAvkastningsskattStiftelse();
    void calcBredbandReduktionStiftelse();
    void calcUtlandskSkattStiftelse();
    void copyPreliminarSkattStiftelse();

    CSSCurrentInput* stiftelseInput() const { return ssIn_; }
    CSSCurrentOutput* stiftelseOutput() const { return ssOut_; }

private:
    CSSCurrentOutput* ssOut_;
    CSSCurrentInput* ssIn_;
};
