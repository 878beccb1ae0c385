#pragma once
// K10A (form 207, two pages), qualified convertibles, options and similar instruments: the
// companion of K10 for holdings other than shares. Each page computes its amounts from the values
// entered on it; the computed fields change only when a trigger field changes, never when a page
// opens. Page 2 is computed first because page 1 reads its 022. K4 and INK1 take the results.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k10a {
constexpr int FormNo = form::K10A;
constexpr int Page1 = 207000;
constexpr int Page2 = 207005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr double InterestRate = 0.0426;
constexpr double SavedUpIndex = 1.0426;
constexpr double GainCap = 4450000.0;
} // namespace k10a

// Two thirds of v, formed as (v + v) / 3.
inline double twoThirds(double v)
{
    return (v + v) / 3.0;
}

class CK10A : public CVtForm {
public:
    using CVtForm::CVtForm;
    void computePage1();
    void computePage2();
};

class CK10A_1 : public CK10A {
public:
    using CK10A::CK10A;
    int fieldChanged(int fieldId) override;
};

class CK10A_2 : public CK10A {
public:
    using CK10A::CK10A;
    int fieldChanged(int fieldId) override;
};
