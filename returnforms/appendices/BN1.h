#pragma once
// The calculation appendices BN1 (form 645) and BN1J (form 640, agriculture and forestry) of N1 and
// N1A: one worksheet under two form numbers. Page 1 works out differences, sums and a partner
// share; page 2 builds a result from groups of amounts. Nothing goes to N1 or N1A by itself: each
// result has a link to its field on the N1 or N1A the sheet belongs to, and one command fetches six
// values from that N1.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bn1 {
// A field of the sheet of the form number: page 1 or page 2 (page2) and the field's number.
constexpr int field(int formNo, bool page2, int no) { return formNo * 1000000 + (page2 ? 5000 : 0) + no; }
constexpr int FetchCommand = 14000;
} // namespace bn1

// What BN1 and BN1J share; the form number comes from the page.
class CBN1Sheet : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int runFormCommand(int command) override;

    // Page 2 from page 1's four differences and page 2's own lines.
    void computePage2();
    // "Hämta värden från N1": six values of the N1 the sheet belongs to.
    void fetchFromN1();
    // The N1 or N1A instance the sheet belongs to (its attachment number is the sheet's parent
    // attachment number); 0 when it belongs to none.
    int parentInstance(int formNo) const;

protected:
    int formNo() const { return getPageId() / 1000; }
    int f1(int no) const { return bn1::field(formNo(), false, no); }
    int f2(int no) const { return bn1::field(formNo(), true, no); }
    int page1Changed(int fieldId);
    int page2Changed(int fieldId);
};

class CBN1 : public CBN1Sheet {
public:
    using CBN1Sheet::CBN1Sheet;
};

class CBN1J : public CBN1Sheet {
public:
    using CBN1Sheet::CBN1Sheet;
};

class CBN1_1 : public CBN1 {
public:
    using CBN1::CBN1;
    int recalculate() override;
    int fieldChanged(int fieldId) override { return page1Changed(fieldId); }
};

class CBN1_2 : public CBN1 {
public:
    using CBN1::CBN1;
    int recalculate() override;
    int fieldChanged(int fieldId) override { return page2Changed(fieldId); }
};

class CBN1J_1 : public CBN1J {
public:
    using CBN1J::CBN1J;
    int recalculate() override;
    int fieldChanged(int fieldId) override { return page1Changed(fieldId); }
};

class CBN1J_2 : public CBN1J {
public:
    using CBN1J::CBN1J;
    int recalculate() override;
    int fieldChanged(int fieldId) override { return page2Changed(fieldId); }
};
