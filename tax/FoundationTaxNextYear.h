#pragma once
// The foundation tax engine of the next income year: the current-year foundation engine with the
// next year's property-tax rates and interest dates. Its record carries the current year's
// person parameters.

#include "tax/FoundationTaxThisYear.h"

class CSSNew : public CSSCurrent {
public:
    CSSNew(CSSNewInput* input, CSSNewOutput* output);

    void calcFastighetsskatt() override;

    CSSNewInput* newInput() const { return newIn_; }
    CSSNewOutput* newOutput() const { return newOut_; }

private:
    CSSNewOutput* newOut_;
    CSSNewInput* newIn_;
};
