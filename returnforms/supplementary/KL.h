#pragma once
// KL (form 535): statements of earnings from employment, in three groups of rows with an amount
// (column A) and the tax deducted (column B). The page sums each group and both columns; INK1
// collects the sums of the KL forms attached to it. Its links lead to INK1's fields 010, 024 and 014.

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/MainFormLinks.h"

namespace kl {
constexpr int FormNo = form::KL;
constexpr int Page = 535000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Name = f(1), Number = f(2), AttachmentNo = f(100), OwnNo = f(899);
constexpr int TotalA = f(66), TotalB = f(67);
} // namespace kl

class CKL_1 : public CMainFormLinkForm {
public:
    using CMainFormLinkForm::CMainFormLinkForm;
    int recalculate() override;
    // A changed amount: its group's sum of that column, then the column's total.
    int fieldChanged(int fieldId) override;

protected:
    std::span<const MainFormLink> mainFormLinks() const override;
};
