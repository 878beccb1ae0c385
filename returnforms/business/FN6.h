#pragma once
// FN6 (form 590): one property of a business, attached to its N6 or to N6's calculation appendix
// BN6. The property is valued two ways (value A and value B) at the start and the end of the year;
// the higher value and the owner's share of every amount are what N6 adds up. A BN6 the FN6 hangs
// under sets the shares.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace fn6 {
constexpr int FormNo = form::FN6;
constexpr int Page1 = 590000;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace fn6

class CFN6_1 : public CVtForm {
public:
    using CVtForm::CVtForm;

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    formlink::LinkTable formLinks() const override;

    // The values of the year (A and B, the higher values), and every amount at the owner's share.
    void computeValues();
    void computeHighest();
    void applyShares();
};
