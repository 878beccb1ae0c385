/*
 * Keeps the payment terms of three loan forms consistent and fills their debt rows from them.
 * CLoanForm holds what is common and finds the fields that differ between the forms through
 * fields_, given by each constructor. A changed field enters through fieldChanged, which first
 * validates it, then derives the first payment and finally rewrites the rows. RAL works out a
 * payment schedule, while the simpler loans only copy their amount.
 */
#include "returnforms/appendices/Loans.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "returnforms/appendices/BOKALK.h"

namespace {

int yearOf(const RWCString& date)
{
    return stringToLong(getDatePart(removeDateDashes(date), 'Y'));
}

int monthOf(const RWCString& date)
{
    return stringToLong(getDatePart(removeDateDashes(date), 'M'));
}

} // namespace

// ---- Shared ----

void CLoanForm::checkPaymentsPerYear()
{
    const double n = getFieldValue(field(20));
    // These are the divisors of 12, so paymentsInYear can divide the year into periods of whole
    // months.
    if (n == 1 || n == 2 || n == 3 || n == 4 || n == 6 || n == 12)
        return;
    warningMessage("Antalet amorteringar per år ska vara 1, 2, 3, 4, 6 eller 12", kit::mb::Ok,
                   kit::mb::IconExclamation);
    setFieldValue(field(20), 12);
}

// The computed date is written only when it has the full eight digits; otherwise the field keeps
// its earlier value.
void CLoanForm::computeFirstPayment()
{
    if (!allFieldsFilled({field(20), fields_.loanDate}))
        return;
    RWCString date;
    getFieldText(date, fields_.loanDate);
    date = removeDateDashes(date);
    RWCString end;
    nextPeriodEnd(end, static_cast<int>(getFieldValue(field(20))), stringToLong(getDatePart(date, 'Y')),
                  stringToLong(getDatePart(date, 'M')), stringToLong(getDatePart(date, 'D')));
    if (end.length() == 8)
        setFieldText(fields_.firstPayment, end);
}

int CLoanForm::goToLinkedForm(int, int fieldId)
{
    if (fieldId == 0)
        fieldId = commandTarget().fieldId;
    if (fieldId != fields_.link)
        return fieldId;
    const int formNo = getPageId() / 1000;
    const int parent = getParentAttachmentNumber(formNo, instance_);
    int target = 1;
    // The loan knows its parent by attachment number, while gotoField needs an instance, so the
    // BOKALK instances are searched for a match. Target stays 1 when there is no parent or no
    // match.
    for (int n = firstInstance(form::BOKALK); parent != 0 && n != 0; n = nextInstance(form::BOKALK, n))
        if (getAttachmentNumber(form::BOKALK, n) == parent) {
            target = n;
            break;
        }
    gotoField(bokalk::p5(63), target);
    return fieldId;
}

int CLoanForm::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId != fields_.link)
        return CVtForm::fieldAction(fieldId, point);
    goToLinkedForm(formlink::DirectClick, fieldId);
    return 1;
}

int CLoanForm::hasFieldAction(int fieldId)
{
    return fieldId == fields_.link ? 1 : CVtForm::hasFieldAction(fieldId);
}

// ---- RAL ----

void CRAL_1::computeAmortering()
{
    if (allFieldsFilled({ral::Amount, ral::PerYear, ral::Term}))
        setFieldValue(ral::Amortisation,
                      getFieldValue(ral::Amount) / getFieldValue(ral::Term) / getFieldValue(ral::PerYear));
}

// Without both dates the full yearly number is assumed.
int CRAL_1::paymentsInYear(int year) const
{
    const int n = static_cast<int>(getFieldValue(ral::PerYear));
    if (!allFieldsFilled({ral::PerYear, ral::LoanDate, ral::FirstPayment}))
        return n;
    RWCString first;
    getFieldText(first, ral::FirstPayment);
    const int firstYear = yearOf(first);
    if (year < firstYear)
        return 0;
    const int from = year == firstYear ? monthOf(first) : 1;
    const int months = n > 0 ? 12 / n : 0;
    if (months <= 0)
        return n;
    // Counts the payment in the starting month and one for each whole period left in the year.
    // Quarterly from June gives (3 - 6 + 12) / 3 = 3, and a full year gives 14 / 3 = 4 by integer
    // division.
    return (months - from + 12) / months;
}

// Carries the balance from row to row and charges each payment's interest on the debt before it.
// With 100000 at 6 percent and four payments of 5000, the first row gets interest 1500 + 1425 +
// 1350 + 1275 = 5550, amortisation 20000 and debt 80000.
void CRAL_1::computeSchedule()
{
    if (!allFieldsFilled({ral::Amount, ral::PerYear}))
        return;
    const double amount = getFieldValue(ral::Amount);
    const double n = static_cast<int>(getFieldValue(ral::PerYear));
    const double rate = getFieldValue(ral::Rate) / 100;
    const double each = getFieldValue(ral::Amortisation);
    RWCString date;
    getFieldText(date, ral::LoanDate);
    const int loanYear = yearOf(date);
    double balance = amount, paid = 0;
    for (int k = 0; k < ral::ScheduleRows; ++k) {
        const int year = ral::FirstYear + k;
        const int debtField = ral::ScheduleFirst + ral::ScheduleStep * k;
        double interest = 0, amortisation = 0;
        const int count = paymentsInYear(year);
        for (int c = 0; c < count && amount - paid > 0; ++c) {
            interest += rate * balance / n;
            balance = positivePart(balance - each);
            amortisation += each;
        }
        // A year without payments still bears a whole year's interest.
        if (count == 0)
            interest = rate * balance;
        // Kept from before the addition because the cap below needs the debt at the start of the
        // year: with 3000 left and four payments of 1000, the row shows 3000.
        const double paidBefore = paid;
        paid += amortisation;
        // From the second year on the year's amortisation is at most the debt left at its start:
        // the previous row's debt, or the whole balance when that row lies before the loan.
        if (k >= 1)
            amortisation = minValue(amortisation, positivePart(amount - paidBefore));
        const bool before = year < loanYear;
        setFieldValue(debtField, before ? 0 : positivePart(amount - paid));
        setFieldValue(debtField + 5, before ? 0 : interest);
        setFieldValue(debtField + 10, before ? 0 : amortisation);
    }
}

// Each step reads what the one before it wrote, so the order within a case matters. An
// amortisation typed by hand stands until the amount, term or yearly number changes.
int CRAL_1::fieldChanged(int fieldId)
{
    const int result = CLoanForm::fieldChanged(fieldId);
    switch (fieldId) {
    case ral::Amount:
    case ral::Term:
        computeAmortering();
        computeSchedule();
        break;
    case ral::PerYear:
        checkPaymentsPerYear();
        computeFirstPayment();
        computeAmortering();
        computeSchedule();
        break;
    case ral::LoanDate:
        validateDate(fieldId);
        computeFirstPayment();
        computeSchedule();
        break;
    case ral::FirstPayment:
        validateDate(fieldId);
        computeSchedule();
        break;
    case ral::Rate:
    case ral::Amortisation: computeSchedule(); break;
    default: break;
    }
    return result;
}

// ---- SL and ANL ----

void CSimpleLoan::fillRows()
{
    if (!allFieldsFilled(requiredFields()))
        return;
    const double amount = getFieldValue(field(10));
    for (int no : {445, 460}) {
        setFieldValue(field(no), amount);
        setFieldValue(field(no + 5), 0);
        setFieldValue(field(no + 10), 0);
    }
}

int CSimpleLoan::fieldChanged(int fieldId)
{
    const int result = CLoanForm::fieldChanged(fieldId);
    const int no = fieldId % 1000;
    if (no == 20) {
        checkPaymentsPerYear();
        computeFirstPayment();
        // Comes after the check, which may have replaced the number with 12.
        fillRows();
    } else if (fieldId == fields_.loanDate) {
        validateDate(fieldId);
        computeFirstPayment();
        fillRows();
    } else if (fieldId == fields_.firstPayment) {
        validateDate(fieldId);
        fillRows();
    } else if (no == 10 || no == 15 || no == 25 || no == 30) {
        // SL's 030 is a plain number; ANL's 030 is its loan date, handled above.
        fillRows();
    }
    return result;
}
