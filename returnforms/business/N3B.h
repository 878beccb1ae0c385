#pragma once
// N3B (form 197): a legal person's share in a trading partnership, one page. It adds up the
// partner's share of the result with its adjustments, takes the deferrals of the N4 and the amounts
// of the BAAHB attached to it, and limits the allocation to a tax-allocation reserve to 25 % of the
// surplus. INK2, INK4, INK3 and the 4C appendix take its surplus 024 and deficit 025.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <vector>

namespace n3b {
constexpr int FormNo = form::N3B;
constexpr int Page1 = 197000;
constexpr int p1(int no) { return Page1 * 1000 + no; }
} // namespace n3b

class CN3B_1 : public CVtForm {
public:
    using CVtForm::CVtForm;

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int applyFraction(int choice) override;

    // The result from the given stage (1 to 7) to the end; changedFieldId is the field whose change
    // runs it (0 for a recompute): the 25 % warning names only a changed 022.
    void calculate(int fromStage, int changedFieldId);
    // The N4 attached to this N3B into 014 and 019; cleared without one.
    void takeFromN4();
    // The BAAHB attached to this N3B into 016 and 017; nothing without one.
    void takeFromBaahb();
    // The entries of the link menu of 900.
    std::vector<kit::MenuItem> linkItems() const;
};
