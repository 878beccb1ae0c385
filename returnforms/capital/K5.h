#pragma once
// K5 (form 180, sale of a small house) and K6 (form 195, sale of a tenant-owned flat), twins: page 1
// computes the gain or loss of the sale from the price, the costs and the taxpayer's share, half of a
// loss, the deferral asked for (limited by the K2 attached to the form) and the taxable two thirds of
// what is left; page 2 is a table of improvement costs whose column totals page 1 deducts. K6 has a
// second treatment, chosen by the percentage 195000008: at 50 or less page 2 taxes 90 % of the gain
// and allows 63 % of the loss. A link field lists and creates the K2 of the form.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

// The fields of one home form, page 1 unless said otherwise (full field ids; 0 where the form has
// none).
struct HomeFormFields {
    int formNo;
    int page1;
    int page2;
    int designation;
    int percent;         // validated as a percentage; K6's also chooses the treatment
    int altA, altB, altText;
    int periodBox, period;
    int extraA, extraB;  // K5 only
    int price;
    int costs[5];        // deducted from the price (0 ends the list)
    int page2Costs[2];   // the costs page 2 fills (greyed on page 1)
    int addedBefore;     // K6: added before the share
    int net;             // price less costs
    int share;           // 100 when empty
    int shareGain;       // net × share
    int addedAfter;
    int result;          // gain (positive) or loss (negative)
    int halfLoss;
    int taxable;
    int finalBox, provisionalBox;
    int deferral, left;
    int limitLabel, limit;
    int message;
    int link;
};

namespace k5 {
constexpr int FormNo = form::K5;
constexpr int Page1 = 180000;
constexpr int Page2 = 180005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
// Page 2: rows of five fields (year, kind, amount, kind, amount); rows 1-14 from 001, row 15 from 111.
constexpr int Rows = 15;
constexpr int rowFirst(int row) { return row <= 14 ? 5 * row - 4 : 111; }
constexpr int Total1 = p2(71);
constexpr int Total2 = p2(72);
extern const HomeFormFields Fields;
} // namespace k5

namespace k6 {
constexpr int FormNo = form::K6;
constexpr int Page1 = 195000;
constexpr int Page2 = 195005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
// Page 2: two columns of seven amounts, every fourth field: 004 ... 028 and 044 ... 068.
constexpr int Total1 = p2(65);
constexpr int Total2 = p2(86);
constexpr int Total2Copy = p2(113);
constexpr int CarriedTotal = p2(114);
// The second treatment.
constexpr int Gain2 = p2(91);
constexpr int Deducted2 = p2(92);
constexpr int Left2 = p2(93);
constexpr int Taxable2 = p2(94);
constexpr int Loss2 = p2(95);
extern const HomeFormFields Fields;
} // namespace k6

// "N" gives "Nybyggnad", "O" "Ombyggnad", "T" "Tillbyggnad", "U" "Underhåll", "V" "Värdehöjande
// reparationer" (either case); any other text is returned as it is.
RWCString expandImprovementKind(const RWCString& text);

class CHomeForm : public CVtForm {
public:
    CHomeForm(CForm2Dlist* formList, int pageId, int instance, const HomeFormFields& fields)
        : CVtForm(formList, pageId, instance), f_(fields)
    {
    }

    formlink::LinkTable formLinks() const override;

    // The set-up of page 1 (head, share 100 when empty, page-2 costs greyed), then its recompute.
    void setUpPage1();
    // Gain or loss, half of a loss, the deferral and the taxable part; K6 then its treatment.
    void recomputePage1();
    // The rules of a changed field of page 1.
    void page1FieldChanged(int fieldId);
    // The first K2 attached to this form; 0 when none.
    int attachedK2() const;
    // K6's second treatment: 093 = 091 − 092, not below 0; 094 = 90 % of 093.
    void computeSecondTreatment();

protected:
    const HomeFormFields& f_;

private:
    void chooseK6Treatment();
};

class CK5 : public CHomeForm {
public:
    CK5(CForm2Dlist* formList, int pageId, int instance) : CHomeForm(formList, pageId, instance, k5::Fields) {}
};

class CK5_1 : public CK5 {
public:
    using CK5::CK5;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK5_2 : public CK5 {
public:
    using CK5::CK5;
    int fieldChanged(int fieldId) override;
};

class CK6 : public CHomeForm {
public:
    CK6(CForm2Dlist* formList, int pageId, int instance) : CHomeForm(formList, pageId, instance, k6::Fields) {}
};

class CK6_1 : public CK6 {
public:
    using CK6::CK6;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK6_2 : public CK6 {
public:
    using CK6::CK6;
    int fieldChanged(int fieldId) override;
};
