#pragma once
// The preliminary return for next year and its attachments: 4314 (two pages), the income statement
// 4315, and the net-income worksheets BN and BNM. BN and BNM run one chain of steps from the changed
// line down to the result after the allowance for self-employment contributions (BNM also totals its
// input VAT); 4315 totals its lines and works out the same allowance; 4314 writes the taxpayer's
// identity and sums the BN, BNM or 4315 attached to it. Members: PreliminaryReturn.cpp (4314, 4315)
// and PreliminaryNetIncome.cpp (BN, BNM).

#include "forms/model/VtForm.h"
#include "returnforms/supplementary/TaxpayerIdentity.h"

namespace prelim4314 {
constexpr int FormNo = 410;
constexpr int Page1 = 410000, Page2 = 410005;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int g(int no) { return Page2 * 1000 + no; }
// The year the preliminary return is meant for.
inline constexpr const char* ExpectedYear = "2007";
} // namespace prelim4314

namespace prelim4315 {
constexpr int FormNo = 414;
constexpr int Page = 414000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Result = f(35);
} // namespace prelim4315

namespace netincome {
constexpr int BN = 661, BNM = 662;
constexpr int PageBN = 661000, PageBNM = 662000;
// Field `no` of the worksheet's page (661 or 662).
constexpr int id(int formNo, int no) { return formNo * 1000000 + no; }
} // namespace netincome


// ---- 4314 ----
class C4314_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The year (until typed), the identity, then the business sums of the attached BN and BNM, or
    // the result of the attached 4315.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

class C4314_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // Greys 009 while the worksheets supply the business figures.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

// ---- 4315 ----
class C4315_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The taxation year and the identity.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    // The allowance rate r (20 or 25 from the preliminary return unless typed) and the checks of a
    // typed allowance against it. True when the person chose to keep a typed allowance above the
    // computed one: the following result rule leaves it alone.
    bool applyAllowanceRule();
    // 034 := the allowance r % of the base unless a typed value within it stands (keepTyped: a typed
    // value above it stands too); 035 := the result.
    void computeEgenavgifter(bool keepTyped = false);
};

// ---- BN and BNM ----
// One worksheet under two form numbers; the page id says which (BNM adds VAT).
class CNetIncomeSheet : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The identity and the taxation year.
    int recalculate() override;
    // The chain from the step of the changed field to the end (BNM: a VAT field totals the VAT only).
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    // The chain's first step for a field number; 0 for a field outside it.
    static int firstStepOf(int fieldNo);
    // Runs the steps from `first` to 15; `changedNo` decides the steps that act only on their own
    // field (2 and 9 to 11).
    void runChain(int first, int changedNo);

private:
    int formNo() const { return getPageId() / 1000; }
    int id(int no) const { return netincome::id(formNo(), no); }
    double v(int no) const { return getFieldValue(id(no)); }
    bool vat() const { return formNo() == netincome::BNM; }
};

class CBN_1 : public CNetIncomeSheet {
public:
    using CNetIncomeSheet::CNetIncomeSheet;
};

class CBNM_1 : public CNetIncomeSheet {
public:
    using CNetIncomeSheet::CNetIncomeSheet;
};
