#pragma once
// INK4 (form 140, code "4"): the income-tax return of a partnership and the main form of a
// partnership's return, with its account schedule R4 (form 141) and the business-data form 4C
// (form 138) of a partnership without annual accounts. C4 holds what the four pages share: the links
// to the attachments, the page-2 result, the partners' sum of page 4 and the maximum depreciation of
// page 3. The pages keep no data: everything lives in the return's field values. CR41 is R4, whose
// second page's result goes to INK4's page 2; C4C is 4C, which takes INK4's page 3 and the N3B
// attached to it.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/main/MainFormPages.h"

namespace ink4 {
constexpr int FormNo = form::INK4;
constexpr int Page1 = 140000;
constexpr int Page2 = 140005;
constexpr int Page3 = 140010;
constexpr int Page4 = 140015;
// Field ids by the field number on each page.
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
constexpr int p3(int fieldNo) { return Page3 * 1000 + fieldNo; }
constexpr int p4(int fieldNo) { return Page4 * 1000 + fieldNo; }

// Command 14000 of page 3's depreciation field.
constexpr int MaximumDepreciationCommand = 14000;
constexpr const char* DepreciationWarning = "Avskrivningen överstiger högsta tillåtna avskrivning av restbeloppet.";
constexpr const char* MovedGainNote = "Kapitalvinsten/förlusten är flyttad till blankett N3A/N3B";

using RateLine = mainform::RateLine;
// The last line (1.7 %) is left alone when page 1 recalculates over attached property units.
inline constexpr RateLine RateLines[] = {
    {p1(128), p1(70), p1(28), p1(270), 0.01},   {p1(137), p1(73), p1(37), p1(273), 0.005},
    {p1(140), p1(74), p1(40), p1(274), 0.0025}, {p1(144), p1(81), p1(82), p1(281), 0.01},
    {p1(145), p1(86), p1(87), p1(286), 0.005},  {p1(125), p1(126), p1(127), p1(226), 0.005},
    {p1(89), p1(90), p1(91), p1(287), 0.017},
};
} // namespace ink4

namespace r4 {
constexpr int FormNo = form::R4;
constexpr int Page1 = 141000;
constexpr int Page2 = 141005;
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
} // namespace r4

namespace f4c {
constexpr int FormNo = form::F4C;
constexpr int Page1 = 138000;
constexpr int Page2 = 138005;
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
} // namespace f4c

class C4 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    // 140000900 fetches the tax office's address; the links follow the table.
    int fieldAction(int fieldId, kit::Point point) override;
    // "Hämta adress" on 001-003 of page 1, "Sätt maximal avskrivning" on 042 of page 3.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    // Command 14000 on 140010042: the maximum depreciation, the user's mark cleared.
    int runFormCommand(int command) override;

    // Page 2's result 043/044 (and 035 from page 3 when the return has no 4C instance 1).
    void computePage2();
    // Page 4's 002 and the partners' sum 003, 2004B rows included.
    void computePage4();
    // The highest depreciation of page 3's residual value for the fiscal year's length.
    double maximumDepreciation();
    // 043 from 070 and 042, with the warning when 042 is above the maximum.
    void applyDepreciationRule();
};

class C4_1 : public C4 {
public:
    using C4::C4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C4_2 : public C4 {
public:
    using C4::C4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C4_3 : public C4 {
public:
    using C4::C4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C4_4 : public C4 {
public:
    using C4::C4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CR41 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // 141005900: back to INK4 instance 1 at 140005013.
    formlink::LinkTable formLinks() const override;
};

class CR41_1 : public CR41 {
public:
    using CR41::CR41;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CR41_2 : public CR41 {
public:
    using CR41::CR41;
    // The result cascade, entered at the first step that names the changed field.
    int fieldChanged(int fieldId) override;
};

class C4C : public CVtForm {
public:
    using CVtForm::CVtForm;
    // 138000902: INK4 instance 1 at 140015009.
    formlink::LinkTable formLinks() const override;
    // 138000901 opens every N3B attached to this 4C, or a new one when none is.
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;

    // Page 1's sums: INK4's depreciation, the N3B results and the result 042/043.
    void computePage1();
};

class C4C_1 : public C4C {
public:
    using C4C::C4C;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C4C_2 : public C4C {
public:
    using C4C::C4C;
};
