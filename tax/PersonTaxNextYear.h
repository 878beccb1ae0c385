#pragma once
// The person tax engine of the next income year: the current-year engine with the next year's
// basic-deduction table, property-tax rates for rental buildings, contribution rules, the in-work
// tax credit and interest dates. The year's parameters come from CSBNewInput.

#include "tax/PersonTaxThisYear.h"

class CSBNew : public CSBCurrent {
public:
    CSBNew(CSBNewInput* input, CSBNewOutput* output);

    double grundavdragFor(double income, double cap, std::int32_t months) override;
    void calcFastighetsskatt() override;
    void calcSkattereduktion() override;
    void calcEgenavgifter(double base) override;
    void calcNedsattningEgenavgifter(double base) override;
    void calcLoneskatt(double base) override;

    // The in-work tax credit on arbetsinkomst, against the basic and seafarer's deductions
    // already computed; whole kronor.
    double calcJobbskatteavdrag() const;

    CSBNewInput* newInput() const { return newIn_; }
    CSBNewOutput* newOutput() const { return newOut_; }

private:
    CSBNewOutput* newOut_;
    CSBNewInput* newIn_;
};
