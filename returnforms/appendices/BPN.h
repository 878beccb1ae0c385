#pragma once
// BPN (form 650): the deduction for a business owner's pension premiums. Page 1 builds the basis from
// two blocks of four amounts in two columns (column 1 can be fetched from N1 and N2, column 2 from
// N3A); page 2 applies the limits: a fixed part of at most 19 850 kr, 35 % of the basis up to
// 397 000 kr, never more than the basis, and sets the premiums paid against that space.

#include "forms/model/VtForm.h"

namespace bpn {
constexpr int Page1 = 650000, Page2 = 650005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int Name = p1(40), Number = p1(41), FiscalYear = p1(42);
// The fetch boxes: column 1 from N1 and N2, column 2 from N3A.
constexpr int FetchN = p1(50), FetchN3A = p1(51);
// Which block gives the basis.
constexpr int Block1 = p1(23), Block2 = p1(24);
constexpr int Basis = p1(25);
constexpr int FixedPart = p2(32), BasisCopy = p2(33), PercentPart = p2(34), Space = p2(35);
constexpr int Paid1 = p2(36), Paid2 = p2(41), Deductible = p2(39), PaidTotal = p2(50), SpaceCopy = p2(51),
              Excess = p2(40);
constexpr double FixedCeiling = 19850, PercentCeiling = 397000, Percent = 0.35;
} // namespace bpn

class CBPN : public CVtForm {
public:
    using CVtForm::CVtForm;

    // Column 1 of block 1 from every N1 and N2, column 2 from every N3A, by the boxes.
    void fetchFromBusinessForms();
    // The enabled columns, the emptying of a column whose box was cleared, the sums and page 2.
    void computePage1();
    // The sums of page 1 from the first field of the order 009, 010, 011, 020, 021, 022, 025 that
    // fromFieldId names, then page 2.
    void computePage1From(int fromFieldId);
    void computePage2();
};

class CBPN_1 : public CBPN {
public:
    using CBPN::CBPN;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBPN_2 : public CBPN {
public:
    using CBPN::CBPN;
    int fieldChanged(int fieldId) override;
};
