#pragma once
// BSA (form 270), the sales of one listed share in the income year, summed from the BAT forms
// attached to it (in instance order): shares sold, sale prices, acquisition costs by the actual
// cost or the 20 % rule (0.2 x price when that is greater), gains and losses with their counts.
// K4 takes 011 and 012.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bsa {
constexpr int FormNo = form::BSA;
constexpr int Page1 = 270000;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int Link = f(900);
} // namespace bsa

class CBSA : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;

    // The BAT instances attached to this BSA, in instance order.
    std::vector<int> attachedBats() const;
    std::vector<kit::MenuItem> batMenuItems() const;
    // A new BAT attached to this BSA; its instance number (0 when none could be made).
    int createBat();
};

class CBSA_1 : public CBSA {
public:
    using CBSA::CBSA;
    int recalculate() override;
    // The sums over the attached BATs.
    void summarise();
};
