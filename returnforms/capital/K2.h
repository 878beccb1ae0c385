#pragma once
// K2 (form 240), the final deferral of the gain on the sale of a private home. A K2 hangs under the K5
// or K6 that reports the sale: page 1 takes that form's gain and sale amount, compares the sale
// amount with the amount worked out from the figures entered (061-067) and gives the highest
// possible deferral 070, the limit of its K5 or K6. Page 2 computes the two amounts that K1 takes up
// as income (026, 034). A K2 attached to nothing of the kind is filled in by hand.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k2 {
constexpr int FormNo = form::K2;
constexpr int Page1 = 240000;
constexpr int Page2 = 240005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
// The highest possible deferral, the limit of the K5 or K6.
constexpr int Limit = p1(70);
// Where K5 and K6 open a K2.
constexpr int OpenField = p1(34);
// The one-time conversion marker.
constexpr const char* ConvertedMark = "conv";
} // namespace k2

class CK2 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    // The link menu offers to create a K5 or K6 only when it lists no form.
    int fieldAction(int fieldId, kit::Point point) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    std::vector<kit::MenuItem> k2LinkMenuItems(int fieldId) const;

    // The page-1 recompute: the figures of the K5 or K6 this K2 hangs under, 063-070.
    void recomputePage1();
    // The page-2 recompute (after the page-1 one).
    void recomputePage2();

protected:
    // Set by the page-1 recompute, read by the page-2 one.
    bool linkedK5 = false;
    bool linkedK6 = false;
    bool finalDeferral = false;
    bool provisionalDeferral = false;
    double linkedSaleAmount = 0.0;
};

class CK2_1 : public CK2 {
public:
    using CK2::CK2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK2_2 : public CK2 {
public:
    using CK2::CK2;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
