#pragma once
// BAR (form 546), sales of interest-bearing securities: 25 rows of ten fields apart (number,
// designation, date, price, cost, gain, loss at 10r .. 10r+6) and the four totals 263-266, each
// term truncated to whole kronor. K4 page 4 and BAA take the totals.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bar {
constexpr int FormNo = form::BAR;
constexpr int Page1 = 546000;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int Rows = 25;
} // namespace bar

// Gain E - 1 and loss E of the row ending at E from the price E - o - 3 and the cost E - o - 2.
void computeGainLossRow(CUxForm& form, int rowEndFieldId, int offset);

class CBAR_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    std::vector<kit::MenuItem> k4MenuItems() const;

    void computeTotals();
    // Page 4 of every K4 again, so that its BAR line follows.
    void refreshK4();
};
