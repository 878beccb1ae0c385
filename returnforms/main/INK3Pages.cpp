// INK3's pages: what pages 1, 2 and 4 recompute and how a changed field runs on. Page 3 keeps the
// base behaviour.

#include "returnforms/main/INK3.h"

using ink3::p1;
using ink3::p2;
using ink3::p4;
using mainform::among;
using mainform::numberOn;
using mainform::within;

// ---- Page 1 ----

int C3_1::recalculate()
{
    const int result = C3::recalculate();
    setFieldText(p1(7), getPersonOrgNummer());
    setFieldText(p1(12), getNamn());
    setFieldText(p1(13), getGatuadress());
    setFieldText(p1(14), getPostadress());
    setFieldText(p1(180), getLand());
    setFieldText(p1(200), getCo());
    // The stored phone number fills 072 only while that field is empty, so a number typed there
    // survives every recalculation.
    const RWCString phone = getTelefonBostad();
    if (!phone.isNull() && isFieldEmpty(p1(72)))
        setFieldText(p1(72), phone);
    fillRakenskapsarFields(p1(10), p1(11), 1);

    // The attachments come first: computeIncomeItem then writes 026, and computeResult and
    // computeSecondResult add up the fields these two have just filled.
    collectAttachmentAmounts();
    computeIncomeItem();
    computeResult();
    computeSecondResult();
    collectBls();
    // The rate lines run only when collectPropertyUnits reports something; otherwise they are left
    // as they stand.
    if (collectPropertyUnits(ink3::FormNo))
        computeRateLines();
    return result;
}

int C3_1::fieldChanged(int fieldId)
{
    const int result = C3::fieldChanged(fieldId);
    const int no = numberOn(ink3::Page1, fieldId);
    if (no == 7)
        validatePersonalNumber(fieldId);
    else if (within(no, 8, 11))
        checkRakenskapsarFields(fieldId, p1(11));

    mainform::rateLineFieldChanged(*this, ink3::RateLines, fieldId);
    mainform::percentProductFieldChanged(*this, p1(931), fieldId);
    return result;
}

// ---- Page 2 ----

int C3_2::recalculate()
{
    const int result = C3::recalculate();
    // 2.3472 % cut after the second decimal.
    if (getFieldValue(p2(104)) == 0)
        setFieldValue(p2(104), 2.34);
    collectAttachmentAmounts();
    // 026 is locked because the next step overwrites it: 100000 in 102 at 2.34 in 104 gives 2340
    // for an empty fiscal year.
    setFieldEnabled(p2(26), 0);
    computeIncomeItem();
    computeResult();
    computeSecondResult();
    return result;
}

int C3_2::fieldChanged(int fieldId)
{
    const int result = C3::fieldChanged(fieldId);
    const int no = numberOn(ink3::Page2, fieldId);
    if (no == 22) {
        // The typed 022 is marked as the user's before the collection, which works it into 024.
        // The chain below lists 022 again, so the result follows in the same run.
        setUserEntered(fieldId, 1);
        collectAttachmentAmounts();
    }
    // Only 102 and 104 feed the income item directly; the others here are terms of the result or
    // go into one.
    if (among(no, {16, 18, 20, 22, 23, 102, 104})) {
        computeIncomeItem();
        computeResult();
    } else if (among(no, {24, 25, 27, 29, 36, 37, 50, 30, 31})) {
        // 030 and 031 change the funds' remainders as well as the result. The reversal runs
        // quietly here, without the warning about too small funds.
        if (no == 30 || no == 31)
            applyFundReversal(true);
        computeResult();
    } else if (among(no, {32, 34})) {
        // 032 and 034 are results, so a value typed there is replaced by the computed one.
        computeResult();
    } else if (among(no, {17, 21, 33, 35})) {
        computeSecondResult();
    } else if (no == 38 || no == 39) {
        keepXExclusive(fieldId, {p2(no == 38 ? 39 : 38)});
    } else if (within(no, 41, 46) || within(no, 900, 905)) {
        // A change to a fund or a remainder spreads the reversal again, this time with the
        // warning. With 100 in 900, 50 in 901, 80 in 902 and a reversal of 200, 041 becomes 0 and
        // 042 becomes 30.
        applyFundReversal(false);
    }
    return result;
}

// ---- Page 4 ----

int C3_4::recalculate()
{
    const int result = C3::recalculate();
    // 980 and 990 are locked because fieldChanged builds them from 015/016 and 012/013.
    setFieldsEnabled(0, {p4(980), p4(990)});
    return result;
}

int C3_4::fieldChanged(int fieldId)
{
    const int result = C3::fieldChanged(fieldId);
    const int no = numberOn(ink3::Page4, fieldId);
    auto join = [&](int target, int first, int second) {
        RWCString a, b;
        getFieldText(a, p4(first));
        getFieldText(b, p4(second));
        setFieldText(p4(target), a + " " + b);
    };
    // Each pair holds two boxes that exclude each other, and is tested in both directions.
    static constexpr int pairs[][2] = {{1, 2}, {9, 10}};
    for (const auto& pr : pairs) {
        if (no == pr[0])
            keepXExclusive(fieldId, {p4(pr[1])});
        else if (no == pr[1])
            keepXExclusive(fieldId, {p4(pr[0])});
    }
    if (no == 6) {
        validatePercent(fieldId);
    } else if (no == 12 || no == 13) {
        join(990, 12, 13);
    } else if (no == 15 || no == 16) {
        join(980, 15, 16);
    } else if (within(no, 50, 59)) {
        // The mark is cleared first and set again only if one of 050-059 is still filled, so
        // emptying the last of them removes the X.
        setFieldText(p4(898), "");
        if (anyFieldFilled({p4(50), p4(51), p4(52), p4(53), p4(54), p4(55), p4(56), p4(57), p4(58), p4(59)}))
            setFieldText(p4(898), "X");
    }
    return result;
}
