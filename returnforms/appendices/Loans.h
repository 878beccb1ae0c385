#pragma once
// The loans of the housing-cost calculation BOKALK, each one page attached to a BOKALK instance:
// RAL (690) a loan with straight amortisation and a yearly payment schedule for 2005-2016, SL (680)
// and ANL (670) two simpler loans that only carry their amount into the schedule's first two rows.
// BOKALK creates RAL instances and sums their schedules' first two years (its current and coming
// year); it reads neither SL nor ANL. Each form's link button goes back to the BOKALK instance the
// loan is attached to.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace ral {
constexpr int Page = 690000;
constexpr int f(int n) { return Page * 1000 + n; }
constexpr int Text = f(5), Amount = f(10), Rate = f(15), PerYear = f(20), Term = f(25), LoanDate = f(30),
              FirstPayment = f(35), Amortisation = f(40), Link = f(900);
// Row k (0..11) for the year 2005 + k: debt at the year's end 445 + 15k, interest + 5, amortisation + 10.
constexpr int ScheduleFirst = f(445), ScheduleStep = 15, ScheduleRows = 12, FirstYear = 2005;
} // namespace ral

// What the three loan forms share: the number of amortisations a year, the first payment and the
// link back to the calculation.
class CLoanForm : public CVtForm {
public:
    // The form's fields: the number per year is 020 on all three.
    struct Fields {
        int loanDate;
        int firstPayment;
        int link;
    };
    CLoanForm(CForm2Dlist* formList, int pageId, int instance, Fields fields)
        : CVtForm(formList, pageId, instance), fields_(fields)
    {
    }

    // 1, 2, 3, 4, 6 or 12 a year; any other number gives the warning and 12.
    void checkPaymentsPerYear();
    // The end of the payment period after the loan date's month, when both are filled.
    void computeFirstPayment();

    // The link button goes to page 5 of the BOKALK instance the loan is attached to (instance 1 when
    // it is attached to none).
    int goToLinkedForm(int index, int fieldId) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

protected:
    int field(int no) const { return getPageId() * 1000 + no; }
    Fields fields_;
};

class CRAL_1 : public CLoanForm {
public:
    CRAL_1(CForm2Dlist* formList, int pageId, int instance)
        : CLoanForm(formList, pageId, instance, {ral::LoanDate, ral::FirstPayment, ral::Link})
    {
    }
    int fieldChanged(int fieldId) override;

    // 040 = amount / term / payments a year, when all three are filled.
    void computeAmortering();
    // Payments that fall in the calendar year.
    int paymentsInYear(int year) const;
    // The twelve schedule rows, when the amount and the number a year are filled.
    void computeSchedule();
};

// SL and ANL: the amount as debt of both rows, no interest or amortisation.
class CSimpleLoan : public CLoanForm {
public:
    using CLoanForm::CLoanForm;
    int fieldChanged(int fieldId) override;
    void fillRows();

protected:
    // The fields that must be filled before the rows are written.
    virtual std::vector<int> requiredFields() const = 0;
};

class CSL_1 : public CSimpleLoan {
public:
    CSL_1(CForm2Dlist* formList, int pageId, int instance)
        : CSimpleLoan(formList, pageId, instance, {680000035, 680000040, 680000901})
    {
    }

protected:
    std::vector<int> requiredFields() const override { return {680000010, 680000020}; }
};

class CANL_1 : public CSimpleLoan {
public:
    CANL_1(CForm2Dlist* formList, int pageId, int instance)
        : CSimpleLoan(formList, pageId, instance, {670000030, 670000035, 670000902})
    {
    }

protected:
    std::vector<int> requiredFields() const override { return {670000010, 670000015, 670000020, 670000025}; }
};
