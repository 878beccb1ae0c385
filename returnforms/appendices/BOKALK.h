#pragma once
// BOKALK (form 810): the program's own housing-cost calculation. A household of up to two adults and
// five further members, its dwelling, incomes, costs and loans, and what is left of its income after
// tax, housing and living costs, this year and next. Page 1 the household, 2 the dwelling and its
// municipalities, 3 the incomes, 4 the dwelling's costs, 5 the loans (RAL instances attached to this
// instance), 6 the living costs per month, 7 and 8 the summaries, which run the person tax engine
// once per adult on the calculation's own figures. Nothing else reads BOKALK.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bokalk {
constexpr int FormNo = form::BOKALK;
constexpr int Page1 = 810000, Page2 = 810005, Page3 = 810010, Page4 = 810015, Page5 = 810020, Page6 = 810025,
              Page7 = 810030, Page8 = 810035;
constexpr int p1(int n) { return Page1 * 1000 + n; }
constexpr int p2(int n) { return Page2 * 1000 + n; }
constexpr int p3(int n) { return Page3 * 1000 + n; }
constexpr int p4(int n) { return Page4 * 1000 + n; }
constexpr int p5(int n) { return Page5 * 1000 + n; }
constexpr int p6(int n) { return Page6 * 1000 + n; }

// Page 1: household row k (0..6) holds the age at 030 + 4k and the category text at 031 + 4k; rows
// 0 and 1 are the adults.
constexpr int Rows = 7;
constexpr int ageField(int k) { return p1(30 + 4 * k); }
constexpr int categoryField(int k) { return p1(31 + 4 * k); }
constexpr int CalculationDate = p1(7);
constexpr int Adult1Number = p1(10), Adult1Sex = p1(12), Adult1Church = p1(13);
constexpr int Adult2Number = p1(20), Adult2Sex = p1(22), Adult2Church = p1(23);
constexpr int MonthlyFee = p1(5), House = p1(6);

// Page 5: the loan buttons.
constexpr int CreateLoan = p5(60), GotoLoan = p5(61);
} // namespace bokalk

// "Barn", "Flicka", "Pojke", "Kvinna" or "Man" from an age and a letter F, P, K or M; empty with a
// warning of the form for a negative age or another letter, empty without one for an empty code. The
// household rows of the housing-cost and the cash calculation share it.
RWCString householdCategoryText(CUxForm& form, int age, const RWCString& code);

class CBOKALK : public CVtForm {
public:
    using CVtForm::CVtForm;

    // Page 5's loan buttons: 060 creates a RAL attached to this instance, 061 goes to the index-th
    // attached one.
    int goToLinkedForm(int index, int fieldId) override;

    // ---- Household (page 1), incomes (page 3) and living costs (page 6) ----
    // "Barn", "Flicka", "Pojke", "Kvinna" or "Man" from an age and a letter F, P, K or M; empty with a
    // warning for a negative age or another letter, empty without one for an empty code.
    RWCString categoryText(int age, const RWCString& code);
    // Age in whole years on the calculation date (today when it is empty, which is then stored); the
    // birth century as the return's identity numbers take it. 0 for an invalid number.
    int ageFromPersonalNumber(const RWCString& number);
    // Household rows 0 and 1 from the adults' numbers and sexes.
    void fillAdultRows();
    // Page 6's norm column and both totals.
    void computeLevnadskostnader();
    // Page 6's totals 170 (norm column) and 171 (own column).
    void sumLevnadskostnader();
    // Page 3's child allowance, large-family supplement and the sum of the tax-free amounts.
    void computeBarnbidrag();

    // ---- Dwelling (page 2), costs (page 4) and loans (page 5) ----
    // 1 to 4 from the county-municipality-parish code of the dwelling kind's municipality, else 0.
    int climateZone();
    static int climateZoneOfCode(const RWCString& code);
    // Page 4's computed running costs.
    void computeDriftkostnader();
    // Page 4's sums: running costs (037) and the total (040).
    void sumDriftkostnader();
    void sumUtgifter();
    // Page 5: the attached loans' schedule figures and their amounts.
    void sumLoans();
    // Page 5: the cash needed, the page's figures less the loans.
    void computeLoanBalance();
    // The RAL instances attached to this instance, in instance order.
    std::vector<int> attachedLoans() const;
    // Page 5's popup menu on the loan buttons.
    std::vector<kit::MenuItem> loanMenuItems(int fieldId) const;
    void showLoanMenu(int fieldId, kit::Point point);

    // ---- Summaries (pages 7 and 8) ----
    void computeSummaryCurrentYear();
    void computeSummaryNextYear();
    // The inputs of one adult's tax run (adult 0 or 1) with the given salary, named by the fields of
    // the person data form.
    PersonEngineInputs taxRunInputs(int adult, double salary) const;
    // One run of the person engine: the adult's income tax; false when the engine could not run (the
    // caller then keeps its figures).
    static bool runTax(const PersonEngineInputs& inputs, double& tax);

protected:
    RWCString text(int fieldId) const;
    double value(int fieldId) const { return getFieldValue(fieldId); }

private:
    void computeSummary(bool nextYear);

    // The loan button whose menu is open: its chosen entry comes back as a command without a field,
    // and the window's current field may be the other button.
    int menuField_ = 0;
};

class CBOKALK_1 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int fillChoiceList(int, RWCStringDlist*) override { return 0; }
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBOKALK_2 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The municipality fields 025, 040 and 064: "Hämta kommunalskatt" (14000) on either click.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class CBOKALK_3 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBOKALK_4 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBOKALK_5 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class CBOKALK_6 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int fieldChanged(int fieldId) override;
};

class CBOKALK_7 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int recalculate() override;
};

class CBOKALK_8 : public CBOKALK {
public:
    using CBOKALK::CBOKALK;
    int recalculate() override;
};
