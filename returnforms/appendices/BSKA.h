#pragma once
// BSKA (form 970): the forest deduction. Page 1 derives the deduction space from the forest part of
// the acquisition value (reduced by the physical share of a partial acquisition), earlier deductions
// and the taxpayer's percentage; page 2 takes a space given directly instead, computes the
// deduction-basis forest income, caps the deduction and checks the deduction claimed.

#include "forms/model/VtForm.h"

namespace bska {
constexpr int Page1 = 970000, Page2 = 970005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int Name = p1(1), Number = p1(2), FiscalYear = p1(3), AttachmentNo = p1(100), OwnNo = p1(899);
constexpr int MethodPage1 = p1(5), MethodPage2 = p1(6), Partial = p1(22), Reduced = p1(23), Share = p1(15);
constexpr int Person = p1(57), Company = p1(58), Space = p1(64);
constexpr int Maximum = p2(19), Claimed = p2(20), WholeBasis = p2(21);
constexpr int MaximumCommand = 14000;
} // namespace bska

class CBSKA : public CVtForm {
public:
    using CVtForm::CVtForm;
    // "Maximalt avdrag" on the claimed deduction.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int runFormCommand(int command) override;

    void computePage1();
    void computePage2();
};

class CBSKA_1 : public CBSKA {
public:
    using CBSKA::CBSKA;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBSKA_2 : public CBSKA {
public:
    using CBSKA::CBSKA;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
