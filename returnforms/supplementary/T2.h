#pragma once
// T2 (form 220): income from employment, an income-earning hobby. The page works out the surplus
// or deficit and the income INK1 collects (220000028 into its field 028); its link leads to INK1's
// field 024. CT2 holds the link, CT2_1 the page.

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/MainFormLinks.h"

namespace t2 {
constexpr int FormNo = form::T2;
constexpr int Page = 220000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Name = f(1), Number = f(2), AttachmentNo = f(5), OwnNo = f(899);
constexpr int Year = f(22);
} // namespace t2

class CT2 : public CMainFormLinkForm {
public:
    using CMainFormLinkForm::CMainFormLinkForm;

protected:
    std::span<const MainFormLink> mainFormLinks() const override;
};

class CT2_1 : public CT2 {
public:
    using CT2::CT2;
    int recalculate() override;
    // An amount recomputes every result; the year is completed.
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    // Every computed field, in order; 032 shows an explicit 0 when there is no surplus.
    void computeResult();
};
