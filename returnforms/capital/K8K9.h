#pragma once
// K8 (form 198), sales of other assets, and K9 (form 199), foreign currency.
//
// K8: page 1 (198000) sales with the 25 % standard cost and the part of the gains above 50 000;
// page 2 (198005) sales with gain and loss columns and the K11 results of commodity options.
// K9: page 1 (199000) currency sales with the K11 results of currency options; page 2 (199005)
// further sales. Page 3 of both (198010, 199010) is the average-cost worksheet: rows of five fields
// (date, name, quantity, amount, average price), consecutive rows of one name forming a run.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k8 {
constexpr int FormNo = form::K8;
constexpr int Page1 = 198000;
constexpr int Page2 = 198005;
constexpr int Page3 = 198010;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int WorksheetRows = 25;
} // namespace k8

namespace k9 {
constexpr int FormNo = form::K9;
constexpr int Page1 = 199000;
constexpr int Page2 = 199005;
constexpr int Page3 = 199010;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int WorksheetRows = 24;
} // namespace k9

// The average-cost worksheet of page 3 of K8 or K9, over a form object's own instance.
class AverageWorksheet {
public:
    AverageWorksheet(CVtForm& form, int pageId, int rows) : f_(form), pageId_(pageId), rows_(rows) {}

    // Field id of column c (1 date, 2 name, 3 quantity, 4 amount, 5 average) of row r (1 up).
    int field(int r, int c) const { return pageId_ * 1000 + 5 * r - 5 + c; }
    // The row whose average field (the row end) this is, 0 when none.
    int rowOfEnd(int fieldId) const;
    // The rule of a change of one of its fields: a date is checked, the rest walk the run.
    void fieldChanged(int fieldId);
    // Walks the run that holds row r.
    void walk(int r);
    // Every row is moved first, then each run from the row on is walked once, so that no row
    // counts a moved row twice.
    void insertRow(int r);
    void deleteRow(int r);

private:
    RWCString name(int r) const;
    void moveRow(int from, int to);
    void walkFrom(int r);

    CVtForm& f_;
    int pageId_;
    int rows_;
};

class CK8 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int runTransferCommand(int kind) override;

    AverageWorksheet worksheet() { return AverageWorksheet(*this, k8::Page3, k8::WorksheetRows); }
    void computePage1();
    // The K11 results of the commodity options attached, then the page's totals.
    void takeK11Results();
    void computePage2();
};

class CK8_1 : public CK8 {
public:
    using CK8::CK8;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK8_2 : public CK8 {
public:
    using CK8::CK8;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK8_3 : public CK8 {
public:
    using CK8::CK8;
    int fieldChanged(int fieldId) override;
};

class CK9 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int runTransferCommand(int kind) override;

    AverageWorksheet worksheet() { return AverageWorksheet(*this, k9::Page3, k9::WorksheetRows); }
    // The K11 results of the currency options attached, then the page's totals.
    void takeK11Results();
    void computePage1();
    void computePage2();
};

class CK9_1 : public CK9 {
public:
    using CK9::CK9;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK9_2 : public CK9 {
public:
    using CK9::CK9;
    int fieldChanged(int fieldId) override;
};

class CK9_3 : public CK9 {
public:
    using CK9::CK9;
    int fieldChanged(int fieldId) override;
};
