#pragma once
// INK3 (form 190, code "3"): the income-tax return of foundations, non-profit associations and
// similar taxpayers, and the main form of their return. C3 holds what the four pages share: the
// amounts collected from the attachments, the income item on the periodisation funds, the reversal
// of the funds and the maximal new allocation, the result, and the popup commands. Page 1 carries
// the identity, the fiscal year and the property-tax lines, page 2 the result, page 4 further
// information; page 3 has no rules of its own. The pages keep no data: everything lives in the
// return's field values.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/main/MainFormPages.h"

#include <vector>

namespace ink3 {
constexpr int FormNo = form::INK3;
constexpr int Page1 = 190000;
constexpr int Page2 = 190005;
constexpr int Page3 = 190010;
constexpr int Page4 = 190015;
// Field ids by the field number on each page.
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
constexpr int p4(int fieldNo) { return Page4 * 1000 + fieldNo; }

// The property-tax lines of page 1, in the order a recalculation runs them when property units are
// attached.
using RateLine = mainform::RateLine;
inline constexpr RateLine RateLines[] = {
    {p1(131), p1(132), p1(133), p1(232), 0.01},   {p1(135), p1(136), p1(137), p1(236), 0.005},
    {p1(139), p1(140), p1(141), p1(240), 0.005},  {p1(143), p1(144), p1(145), p1(244), 0.0025},
    {p1(92), p1(94), p1(96), p1(294), 0.01},      {p1(102), p1(104), p1(106), p1(204), 0.005},
    {p1(110), p1(112), p1(114), p1(212), 0.017},
};
} // namespace ink3

class C3 : public CVtForm {
public:
    using CVtForm::CVtForm;

    // Page 1's address menu (001-003) and the one-item menus of 031, 036 and 037 on page 2.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    // 190000900 fetches the tax office's address.
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // Command 13991 on the current field: the maximal allocation (031) or the fetch from N4 (036,
    // 037).
    int applyFraction(int choice) override;

    // The one item of the popup menu of 031, 036 or 037; empty for other fields.
    std::vector<kit::MenuItem> fundMenuItems(int fieldId) const;
    void showFundMenu(int fieldId, kit::Point point);

    // What the attachments give pages 1 and 2: the businesses into 025/027 and 041/042, the sales
    // of property and securities into 018/024, the wealth list and shares into 016/020 and 017/021.
    void collectAttachmentAmounts();
    // 026 := 102 × 104 / 100, in proportion to the fiscal year's length (see the source).
    void computeIncomeItem();
    // Surplus and deficit (032/034) with the carried-forward deficit, copied to page 1.
    void computeResult();
    // The second result 033/035 (017 against 021), copied to page 1.
    void computeSecondResult();
    // The reversal 030 taken from the funds 900-905 oldest first into 041-045, and 046 := 031.
    // Unless quiet, a reversal above the funds is reported (never during a recalculation).
    void applyFundReversal(bool quiet);
    // 031 := a quarter of the positive result before the allocation.
    void setMaximalAllocation();
    // 036 and 037 from the N4 statements, when one is attached.
    void fetchFromN4();

    void computeRateLines();
    void collectBls();
};

class C3_1 : public C3 {
public:
    using C3::C3;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C3_2 : public C3 {
public:
    using C3::C3;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C3_3 : public C3 {
public:
    using C3::C3;
};

class C3_4 : public C3 {
public:
    using C3::C3;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
