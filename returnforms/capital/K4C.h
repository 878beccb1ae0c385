#pragma once
// K4C (form 227), exchange of qualifying shares: page 1 (227000) and page 2 (227005). Most fields
// are entered; the form computes 034 on page 1 and the differences, sums, products and copies of
// page 2. K4 takes 227000015 and 227005028, INK1 227000016, 227005029 and 227005042.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k4c {
constexpr int FormNo = form::K4C;
constexpr int Page1 = 227000;
constexpr int Page2 = 227005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
} // namespace k4c

class CK4C : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int runFormCommand(int command) override;

    // The menu of 227000901: the main form 1 and K4, and the create entries.
    std::vector<kit::MenuItem> mainMenuItems() const;
    void computePage2();
};

class CK4C_1 : public CK4C {
public:
    using CK4C::CK4C;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK4C_2 : public CK4C {
public:
    using CK4C::CK4C;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
