#pragma once
// N6 (form 185): interest allocation and expansion fund of one business, attached to its N1 or N2.
// Page 1 works out the capital base for interest allocation (column A), the positive and negative
// allocation of the year and the capital base for the expansion fund (column B); page 2 holds the
// value of the business's properties, either one property typed here or the sum of the property
// appendices FN6 attached to this N6 or to its calculation appendices BN6. Every N6 instance works
// from its own attachments, so each business gets its own bases.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <vector>

namespace n6 {
constexpr int FormNo = form::N6;
constexpr int Page1 = 185000;
constexpr int Page2 = 185005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
// The allocation rates of the year and the limit the base must pass.
constexpr double PositiveRate = 0.0826;
constexpr double NegativeRate = 0.0426;
constexpr double BaseLimit = 50000;
// The highest expansion fund per krona of the capital base.
constexpr double ExpansionFactor = 1.3889;
} // namespace n6

class CN6 : public CVtForm {
public:
    // Looks up the parent N1 (else N2) and takes the length of its fiscal year.
    CN6(CForm2Dlist* list, int pageId, int instance);

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;

    // The parent's fiscal year in years (1.0 without a parent or its dates).
    double years = 1.0;
    // The parent N1 or N2 (form number and instance); 0 when none.
    int parentFormNo = 0;
    int parentInstance = 0;
    // A BN6 is attached to this N6; an FN6 is; an FN6 is attached to one of this N6's BN6.
    bool bn6Attached = false;
    bool fn6Attached = false;
    bool fn6OnBn6 = false;

    // The collections and computations, in the order the page recomputes run them.
    void setAttachmentFlags();
    void collectPropertyAppendices();
    void collectCalculationAppendices();
    void propertyValuesToPage1();
    // The single property's values into page 1 (its share applied).
    void singlePropertyToPage1();
    void computePage1();
    void propertySection();
    // The N1 and N2 pages that read N6, recomputed unless quiet.
    void refreshParents();

    // The BN6 instances attached to this N6, and the FN6 instances of this N6 (its own and its BN6s').
    std::vector<int> attachedBn6() const;
    std::vector<int> propertyAppendices() const;
    bool usesPropertyAppendices() const { return fn6Attached || (bn6Attached && fn6OnBn6); }

protected:
    bool x(int fieldId, int instance = 0) const { return isXSet(fieldId, instance) != 0; }
    // The instances of the form whose parent attachment number is the given one (0: none).
    std::vector<int> instancesUnder(int formNo, int parentAttachmentNo) const;
    // The parent menu's instances: the N1, then the N2 whose attachment number is this N6's parent's.
    std::vector<std::pair<int, int>> parentInstances() const;
    int goToFn6Appendices();
};

class CN6_1 : public CN6 {
public:
    using CN6::CN6;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CN6_2 : public CN6 {
public:
    using CN6::CN6;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
