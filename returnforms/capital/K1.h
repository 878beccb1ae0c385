#pragma once
// K1 (form 160, one page), the summary of a person's capital forms. Each row stands for one kind of
// capital form (K4, K5 with its K2, K6 with its K2, K7, K8, K9, K15A and K15B): the attachment numbers
// of the forms it collects, their taxable gain and their deductible loss. A row whose forms are
// attached is computed and greyed; a row with nothing attached is open for the user's figures. The
// net gain (045) and net loss (046) are what INK1 takes into its capital boxes.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k1 {
constexpr int FormNo = form::K1;
constexpr int Page1 = 160000;
constexpr int p1(int no) { return Page1 * 1000 + no; }
// The totals INK1 takes.
constexpr int NetGain = p1(45);
constexpr int NetLoss = p1(46);
} // namespace k1

// The fields of the other capital forms that K1 collects.
namespace k1src {
// K4: page 1 result (gain, deductible loss, the amount after the share), page 4 sums.
constexpr int K4Gain = 225000111;
constexpr int K4Loss = 225000114;
constexpr int K4Result = 225000193;
constexpr int K4Page4Gain = 225015420;
constexpr int K4Page4Loss = 225015423;
// K2: the boxes that say which sale the deferral concerns, and its two taxable amounts.
constexpr int K2ForK5 = 240000010;
constexpr int K2ForK6 = 240000011;
constexpr int K2Amount1 = 240005026;
constexpr int K2Amount2 = 240005034;
// K5: taxable gain and deductible loss.
constexpr int K5Gain = 180000024;
constexpr int K5Loss = 180000026;
// K6: the percentage that chooses the page, page 1 and page 2 results.
constexpr int K6Choice = 195000008;
constexpr int K6Gain = 195000036;
constexpr int K6Loss = 195000032;
constexpr int K6Page2Gain = 195005094;
constexpr int K6Page2Loss = 195005095;
// K7: the amounts of which one must be filled, the result, gain and loss through K1.
constexpr int K7Amounts[] = {115000006, 115000010, 115000014, 115000018};
constexpr int K7Result = 115000020;
constexpr int K7Gain = 115000024;
constexpr int K7Loss = 115000027;
// K8: page 1 gain; page 2 gain and loss.
constexpr int K8Gain = 198000185;
constexpr int K8Page2Gain = 198005095;
constexpr int K8Page2Loss = 198005097;
// K9: page 1 gain and loss; page 2 gain and loss.
constexpr int K9Gain = 199000252;
constexpr int K9Loss = 199000255;
constexpr int K9Page2Gain = 199005183;
constexpr int K9Page2Loss = 199005185;
// K15A: gain and loss; K15B: gain and three loss amounts.
constexpr int K15AGain = 120000030;
constexpr int K15ALoss = 120000032;
constexpr int K15BGain = 210000036;
constexpr int K15BLosses[] = {210000022, 210000023, 210000038};
} // namespace k1src

class CK1 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    // The K4 links show their menu on a left click too, and offer to create a K4 only while the
    // return has none.
    int fieldAction(int fieldId, kit::Point point) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int goToLinkedForm(int index, int fieldId) override;
    // The entries of a link field's menu as K1 shows them.
    std::vector<kit::MenuItem> k1LinkMenuItems(int fieldId) const;
};

class CK1_1 : public CK1 {
public:
    using CK1::CK1;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    // The rows; each writes its fields when it found forms, else opens them for entry.
    void updateK4Rows();
    void updateK5Row();
    void updateK6Row();
    void updateK7Row();
    void updateK8Rows();
    void updateK9Rows();
    void updateK15Row();
    void updateTotals();

private:
    // K5 or K6 with the K2 deferrals that count on its row.
    void updateHomeRow(bool k5);
};
