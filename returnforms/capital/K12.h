#pragma once
// K12 (form 206, two pages), non-qualified shares in an unlisted company: page 1 splits a dividend
// and a gain or loss by the share counts, page 2 the remaining amounts; each page computes only when
// one of its trigger fields changes. Page 1 links to INK1 and K4, which take the results.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k12 {
constexpr int FormNo = form::K12;
constexpr int Page1 = 206000;
constexpr int Page2 = 206005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr double TaxablePart = 5.0 / 6.0;
constexpr double InterestRate = 0.0228;
constexpr double AmountFloor = 394000.0;
} // namespace k12

class CK12 : public CVtForm {
public:
    using CVtForm::CVtForm;
    void computePage1();
    void computePage2();
};

class CK12_1 : public CK12 {
public:
    using CK12::CK12;
    formlink::LinkTable formLinks() const override;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
};

class CK12_2 : public CK12 {
public:
    using CK12::CK12;
    int fieldChanged(int fieldId) override;
};
