#pragma once
// INK2 (form 135, code "2"): the income-tax return of a company and the main form of a company's
// return, with its account schedule R2 (form 136). C2 holds what the four pages share: the links to
// the attachments, the page-2 chain (what the attachments give, the tax adjustments and the result)
// and the transfer and VAT commands. The pages keep no data: everything lives in the return's field
// values. CR21 is R2; its second page's result goes to INK2's page 2.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/main/MainFormPages.h"

#include <vector>

namespace ink2 {
constexpr int FormNo = form::INK2;
constexpr int Page1 = 135000;
constexpr int Page2 = 135005;
constexpr int Page3 = 135010;
constexpr int Page4 = 135015;
// Field ids by the field number on each page.
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
constexpr int p3(int fieldNo) { return Page3 * 1000 + fieldNo; }
constexpr int p4(int fieldNo) { return Page4 * 1000 + fieldNo; }

using RateLine = mainform::RateLine;
inline constexpr RateLine RateLines[] = {
    {p1(36), p1(37), p1(38), p1(137), 0.01},   {p1(41), p1(42), p1(43), p1(142), 0.005},
    {p1(51), p1(52), p1(53), p1(152), 0.005},  {p1(61), p1(62), p1(63), p1(162), 0.0025},
    {p1(76), p1(77), p1(78), p1(177), 0.01},   {p1(81), p1(82), p1(83), p1(182), 0.005},
    {p1(85), p1(86), p1(87), p1(183), 0.017},
};
} // namespace ink2

namespace r2 {
constexpr int FormNo = form::R2;
constexpr int Page1 = 136000;
constexpr int Page2 = 136005;
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
} // namespace r2

class C2 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    // The links of the table; R2's menu entry opens R2 instance 1.
    int goToLinkedForm(int index, int fieldId) override;
    // Command 13991 on the current field: the transfers into 010 and 037, the VAT zero marks.
    int applyFraction(int choice) override;

    // The link fields, with the N3B and BAAH menu named by the statements' own texts.
    int fieldAction(int fieldId, kit::Point point) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    // The links, the address fields 001-003 of page 1 and the fields with a transfer or VAT menu.
    int hasFieldAction(int fieldId) override;
    // The entries of the N3B/BAAH menu (135005938, 135005940).
    std::vector<kit::MenuItem> n3bAndBaahMenuItems() const;
    // The one item of the transfer or VAT menu of the field; empty when the field has none.
    std::vector<kit::MenuItem> transferMenuItems(int fieldId) const;

    // ---- Page 2 ----
    // What the attachments give page 2 and the sums down to 040.
    void computePage2();
    // 042/043 from 040, then the result on page 1.
    void computePage2Result();
    // 135000012/013 from page 2's result and its additions and deductions.
    void computePage1Result();
    // 048/049 from the additions and deductions, then the result on page 1.
    void computeAdditionsAndDeductions();
    void collectN3bAndBaahAttachments();
    // 103 := 102 × the fiscal year's length in years × 104 / 100 (see the source).
    void computeStandardIncome();

    // ---- Page 1 ----
    void computeRateLines();
    void collectBls();
};

class C2_1 : public C2 {
public:
    using C2::C2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C2_2 : public C2 {
public:
    using C2::C2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C2_3 : public C2 {
public:
    using C2::C2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C2_4 : public C2 {
public:
    using C2::C2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CR21 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // 136005900: back to INK2 instance 1 at 135005013.
    formlink::LinkTable formLinks() const override;
};

class CR21_1 : public CR21 {
public:
    using CR21::CR21;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CR21_2 : public CR21 {
public:
    using CR21::CR21;
    // The result cascade, entered at the first step that names the changed field.
    int fieldChanged(int fieldId) override;
};
