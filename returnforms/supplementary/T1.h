#pragma once
// T1 (form 235): income from employment on which the taxpayer pays the contributions. The page
// works out the surplus or deficit of the compensation and costs and the income INK1 collects
// (235000022 into its field 028); its link leads to INK1's field 027.

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/MainFormLinks.h"

namespace t1 {
constexpr int FormNo = form::T1;
constexpr int Page = 235000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Name = f(1), Number = f(2), AttachmentNo = f(5), OwnNo = f(899);
} // namespace t1

class CT1_1 : public CMainFormLinkForm {
public:
    using CMainFormLinkForm::CMainFormLinkForm;
    int recalculate() override;
    // The chain: 015/023/030 from 009 and 014, then 016, then 032, 022 and 033.
    int fieldChanged(int fieldId) override;

protected:
    std::span<const MainFormLink> mainFormLinks() const override;
};
