#pragma once
// The company tax engine of the next income year: the current-year company engine with the next
// year's property-tax rates and interest dates. Its record carries the current year's person
// parameters.

#include "tax/CompanyTaxThisYear.h"

class CBSNew : public CBSCurrent {
public:
    CBSNew(CBSNewInput* input, CBSNewOutput* output);

    void calcFastighetsskatt() override;

    CBSNewInput* newInput() const { return newIn_; }
    CBSNewOutput* newOutput() const { return newOut_; }

private:
    CBSNewOutput* newOut_;
    CBSNewInput* newIn_;
};
