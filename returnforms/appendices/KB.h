#pragma once
// KB (form 600): the household's cash calculation. Page 1 sets the cash that came in during the year
// against the cash that went out and adds the spouse's net result; page 2 compares what is left with
// the family's living costs from yearly standard amounts. With a BKB (form 601) attached, most amounts
// of page 1 come from it and are locked; the link buttons 901 to 911 go to the matching place there.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace kb {
constexpr int FormNo = form::KB;
constexpr int Page1 = 600000, Page2 = 600005;
constexpr int p1(int n) { return Page1 * 1000 + n; }
constexpr int p2(int n) { return Page2 * 1000 + n; }

// Page 2 household row k (0..6): age at 001 + 2k, category text at 002 + 2k.
constexpr int Rows = 7;
constexpr int ageField(int k) { return p2(1 + 2 * k); }
constexpr int categoryField(int k) { return p2(2 + 2 * k); }

inline const char* const FromAttachment = "Enligt bilaga";

// The yearly standard costs (kronor): person tables P1 to P4 by age and letter, household tables H1
// to H4 by the number of persons. 0 outside the tables.
double personNorm(int table, int age, char code);
double householdNorm(int table, int persons);
} // namespace kb

class CKB : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    // The buttons go to the BKB attached to this KB when there is one, else to BKB instance 1.
    int goToLinkedForm(int index, int fieldId) override;

    // Page 1's amounts from the BKB attached to this instance; nothing without one.
    void transferFromBkb();
    // Page 1's sums and the household's cash result.
    void computeCashResult();
    // Page 2's totals, the chosen living costs and what remains, per year and per month.
    void computeFamilyCosts();
    // Page 2's standard costs from the household rows.
    void computeNormCosts();
    RWCString categoryText(int age, const RWCString& code);

    // The BKB instance attached to this KB; 0 when none.
    int attachedBkb() const;

protected:
    RWCString text(int fieldId) const;
};

class CKB_1 : public CKB {
public:
    using CKB::CKB;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CKB_2 : public CKB {
public:
    using CKB::CKB;
    int fieldChanged(int fieldId) override;
};
