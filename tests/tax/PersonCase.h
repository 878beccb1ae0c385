#pragma once
// A person's record pair for the engine tests: a taxpayer of the younger birth-year band with the
// constructor's parameters (31 % municipal tax, 1 % church fee) and nothing entered.

#include "tax/PersonTaxThisYear.h"

struct PersonCase {
    CSBCurrentInput in;
    CSBCurrentOutput out;

    PersonCase() { in.personnummer = "650101-1234"; }

    CSBCurrentOutput& run(std::int32_t mode = CSBCurrent::ModeNormal)
    {
        CSBCurrent(&in, &out).calculate(mode);
        return out;
    }
};
