#pragma once
// K3 (form 110), renting out a private home: the rental income, the fixed deduction of 4 000 kr and
// the 20 % deduction, the surplus and the taxpayer's part of it (033, which INK1 takes). The page
// computes when its fields change; opening it computes nothing.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k3 {
constexpr int FormNo = form::K3;
constexpr int Page1 = 110000;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace k3

class CK3 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int goToLinkedForm(int index, int fieldId) override;
};

class CK3_1 : public CK3 {
public:
    using CK3::CK3;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    void ruleA();
    void ruleB();
    // 032, 033 and the share warning.
    void tail();
    void share();

private:
    void checkDeduction(int amountField, bool boxTicked, const char* warning);
};
