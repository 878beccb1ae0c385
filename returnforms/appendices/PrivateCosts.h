#pragma once
// BPR (form 618) and BPJ (form 616): a sole trader's worksheets that split mixed costs into a
// business and a private share, value private withdrawals and (BPJ) split debts between household
// and farm. Both are built from percentage rows: an amount, a percentage, its share of the amount and
// a second percentage of that share. Nothing leaves the forms.

#include "forms/model/VtForm.h"

namespace bpr {
constexpr int Page = 618000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Name = f(2), Number = f(3), FiscalYear = f(4), AttachmentNo = f(6), OwnNo = f(899);
} // namespace bpr

namespace bpj {
constexpr int Page1 = 616000, Page2 = 616005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int Name = p1(1), Number = p1(3), FiscalYear = p1(4), AttachmentNo = p1(6), OwnNo = p1(899);
// Debt rows of page 2: c = 51 + 8k.
constexpr int FirstDebt = 51, LastDebt = 123, DebtStep = 8;
} // namespace bpj

class CBPR_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

class CBPJ_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    // The two group totals 070 and 071.
    void sumGroups();
};

class CBPJ_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }

private:
    void debtChanged(int c, int position);
};
