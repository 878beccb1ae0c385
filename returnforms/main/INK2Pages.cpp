// INK2's four pages and R2's two: what each recomputes and how a changed field runs on.

#include "returnforms/main/INK2.h"

#include "core/AmountMath.h"
#include "forms/model/Identifiers.h"
#include "returnforms/main/CapitalTakes.h"

#include <initializer_list>

using ink2::p1;
using ink2::p2;
using ink2::p3;
using ink2::p4;
using mainform::among;
using mainform::numberOn;
using mainform::within;

// ---- INK2 page 1 ----

int C2_1::recalculate()
{
    const int result = C2::recalculate();
    setFieldText(p1(5), getPersonOrgNummer());
    setFieldText(p1(9), getNamn());
    setFieldText(p1(10), getGatuadress());
    setFieldText(p1(11), getPostadress());
    setFieldText(p1(120), getLand());
    setFieldText(p1(200), getCo());
    const RWCString phone = getTelefonBostad();
    // A phone number already entered is kept; the name and address fields above are rewritten on
    // each run.
    if (!phone.isNull() && isFieldEmpty(p1(106)))
        setFieldText(p1(106), phone);

    fillRakenskapsarFields(p1(7), p1(8), 1);
    // The rate lines are recomputed only when the collection reports a non-zero result.
    if (collectPropertyUnits(ink2::FormNo))
        computeRateLines();
    collectBls();
    // Page 1 runs page 2's chain itself, because its fields 12 and 13 are built from 42 and 43
    // there. The order matters: computePage2 sets 40, which computePage2Result reads.
    computePage2();
    computePage2Result();
    return result;
}

int C2_1::fieldChanged(int fieldId)
{
    const int result = C2::fieldChanged(fieldId);
    const int no = numberOn(ink2::Page1, fieldId);
    if (among(no, {5, 15, 18}))
        validatePersonalNumber(fieldId);
    else if (among(no, {7, 8}))
        validateDate(fieldId);
    else if (no == 16)
        validatePercent(fieldId);

    mainform::rateLineFieldChanged(*this, ink2::RateLines, fieldId);
    mainform::percentProductFieldChanged(*this, p1(931), fieldId);
    return result;
}

// ---- INK2 page 2 ----

int C2_2::recalculate()
{
    const int result = C2::recalculate();
    // 2.3472 % cut after the second decimal.
    if (getFieldValue(p2(104)) == 0)
        setFieldValue(p2(104), 2.34);
    // The attachments are collected before the sums, so that computePage2 works on their amounts.
    collectK6AndK7IntoINK2(*this);
    collectN3bAndBaahAttachments();
    computePage2();
    computePage2Result();
    return result;
}

int C2_2::fieldChanged(int fieldId)
{
    const int result = C2::fieldChanged(fieldId);
    const int no = numberOn(ink2::Page2, fieldId);
    if (no == 1) {
        validateDate(fieldId);
    } else if (within(no, 2, 5) || among(no, {7, 9, 10, 11, 13, 14, 16, 17, 18, 23, 25, 26, 27, 29, 31, 32, 37, 38,
                                             39, 41, 60, 70, 75, 98, 99, 102, 104, 950, 952})) {
        // The list includes computed fields such as 38 and 103's inputs 102 and 104, so an
        // overtyped sum is replaced by the calculated one.
        computePage2();
        computePage2Result();
        computeAdditionsAndDeductions();
    } else if (among(no, {40, 42, 43, 53})) {
        // The chain is entered after computePage2, which would overwrite a typed 40 with 38.
        computePage2Result();
        computeAdditionsAndDeductions();
    } else if (within(no, 44, 49) || no == 65) {
        // Fields 48 and 49 are themselves results of this step, so typing in them brings the
        // calculated amounts back.
        computeAdditionsAndDeductions();
    }
    // Each pair is tested from both sides, so marking either box affects its partner.
    static constexpr int pairs[][2] = {{73, 74}, {89, 90}, {91, 92}, {93, 94}, {95, 96}};
    for (const auto& pr : pairs) {
        if (no == pr[0])
            keepXExclusive(fieldId, {p2(pr[1])});
        else if (no == pr[1])
            keepXExclusive(fieldId, {p2(pr[0])});
    }
    return result;
}

// ---- INK2 page 3 ----

namespace {

// page 3: target := (first sum) − (second sum), by field numbers.
void difference(CVtForm& f, int target, std::initializer_list<int> plus, std::initializer_list<int> minus)
{
    // The result is not cut at zero, and an empty second list turns the difference into a plain
    // sum.
    double d = 0;
    for (int n : plus)
        d += f.getFieldValue(p3(n));
    for (int n : minus)
        d -= f.getFieldValue(p3(n));
    f.setFieldValue(p3(target), d);
}

// With 7 = 750, 8 = 600 and 9 = 50, field 10 becomes 100.
void inventoryDifference(CVtForm& f) { difference(f, 10, {7}, {8, 9}); }
void residualDifference(CVtForm& f) { difference(f, 14, {11}, {12, 13}); }
void buildingDifference(CVtForm& f) { difference(f, 20, {15, 16}, {17, 18, 19}); }
void landDifference(CVtForm& f) { difference(f, 32, {27, 28}, {29, 30, 31}); }

} // namespace

int C2_3::recalculate()
{
    const int result = C2::recalculate();
    collectForm1800(ink2::FormNo);
    collectForm1830(ink2::FormNo);
    collectForms1910And1911(ink2::FormNo);
    collectForms1980And1981(ink2::FormNo);
    // The four differences come after the collecting calls and use the page's values as they then
    // stand.
    inventoryDifference(*this);
    residualDifference(*this);
    buildingDifference(*this);
    landDifference(*this);
    return result;
}

int C2_3::fieldChanged(int fieldId)
{
    const int result = C2::fieldChanged(fieldId);
    const int no = numberOn(ink2::Page3, fieldId);
    if (among(no, {6, 7})) {
        // The scaled value is set before the difference that uses it: 1,000 in 6 gives 750 in 7.
        setScaledValue(p3(7), p3(6), 0.75);
        inventoryDifference(*this);
    } else if (within(no, 8, 10)) {
        inventoryDifference(*this);
    } else if (within(no, 11, 14)) {
        // The range takes in the target 14, so a value typed there is recalculated as well.
        residualDifference(*this);
    } else if (within(no, 15, 20)) {
        buildingDifference(*this);
    } else if (within(no, 27, 32)) {
        landDifference(*this);
    } else if (within(no, 50, 54)) {
        difference(*this, 54, {50, 51}, {52, 53});
        setScaledValue(p3(57), p3(56), 0.6);
        difference(*this, 58, {55, 57}, {});
    } else if (among(no, {56, 57})) {
        setScaledValue(p3(57), p3(56), 0.6);
        difference(*this, 58, {55, 57}, {});
    } else if (among(no, {55, 58})) {
        difference(*this, 58, {55, 57}, {});
    } else if (within(no, 60, 64)) {
        difference(*this, 64, {60, 61}, {62, 63});
    } else if (within(no, 70, 73)) {
        // Field 73 must be ready before 75, which is 73 - 74: 500 + 100 - 200 gives 400 in 73, and
        // 150 in 74 then leaves 250 in 75.
        difference(*this, 73, {70, 71}, {72});
        difference(*this, 75, {73}, {74});
    } else if (among(no, {74, 75})) {
        difference(*this, 75, {73}, {74});
    } else if (within(no, 80, 85)) {
        difference(*this, 85, {80, 81, 82, 83, 84}, {});
        // Page 1 gets the amount here; the zero mark that goes with it is passed on separately by
        // applyFraction.
        setFieldValue(p1(27), getFieldValue(p3(85)));
    } else if (no == 918) {
        setFieldValue(p1(28), getFieldValue(p3(918)));
    }
    return result;
}

// ---- INK2 page 4 ----

int C2_4::recalculate()
{
    const int result = C2::recalculate();
    setFieldText(p4(200), getPersonOrgNummer());
    return result;
}

int C2_4::fieldChanged(int fieldId)
{
    const int result = C2::fieldChanged(fieldId);
    const int no = numberOn(ink2::Page4, fieldId);
    // The fields repeat in steps of five: dates at 28, 33 and so on to 78, personal numbers at 25
    // to 75 and 925 to 975. The remainders 3 and 0 keep the two kinds apart where the ranges
    // overlap.
    if (no == 3 || (within(no, 28, 78) && no % 5 == 3))
        validateDate(fieldId);
    else if ((within(no, 25, 75) || within(no, 925, 975)) && no % 5 == 0)
        validatePersonalNumber(fieldId);
    return result;
}

// ---- R2 page 1 ----

int CR21_1::recalculate()
{
    const int result = CR21::recalculate();
    setFieldText(r2::p1(1), getNamn());
    setFieldText(r2::p1(2), getPersonOrgNummer());
    return result;
}

int CR21_1::fieldChanged(int fieldId)
{
    const int result = CR21::fieldChanged(fieldId);
    const int no = numberOn(r2::Page1, fieldId);
    // Both ends of a range are included, so a single field is written as a pair of equal numbers.
    auto sum = [&](std::initializer_list<std::pair<int, int>> ranges) {
        double s = 0;
        for (const auto& [first, last] : ranges)
            for (int n = first; n <= last; ++n)
                s += getFieldValue(r2::p1(n));
        return s;
    };
    if (no == 3) {
        validateDate(fieldId);
    } else if (no == 4 || no == 5) {
        keepXExclusive(fieldId, {r2::p1(no == 4 ? 5 : 4)});
    } else if (within(no, 10, 17) || within(no, 20, 28) || no == 30) {
        // The total 30 triggers the sum but lies outside its ranges, so it never adds itself.
        setFieldValue(r2::p1(30), sum({{10, 17}, {20, 28}}));
    } else if (among(no, {40, 42, 44, 54, 55, 56, 62, 63, 65, 66, 67}) || within(no, 69, 77) ||
               within(no, 80, 82)) {
        // The last range stops at 76 because 77 is the total; 80 to 82 are added after it.
        setFieldValue(r2::p1(77), sum({{40, 40}, {42, 42}, {44, 44}, {54, 56}, {62, 63}, {65, 67}, {69, 76}, {80, 82}}));
    }
    return result;
}

// ---- R2 page 2 ----

int CR21_2::fieldChanged(int fieldId)
{
    const int result = CR21::fieldChanged(fieldId);
    const int no = numberOn(r2::Page2, fieldId);
    if (no == 1) {
        // There is no partner field to clear here; any filled content is turned into "X", and the
        // method returns before the amounts.
        keepXExclusive(fieldId, {});
        if (isFieldFilled(fieldId))
            setFieldText(fieldId, "X");
        return result;
    }
    auto v = [&](int n) { return getFieldValue(r2::p2(n)); };
    auto total = [&](std::initializer_list<int> numbers) {
        double s = 0;
        for (int n : numbers)
            s += v(n);
        return s;
    };
    auto set = [&](int n, double value) { setFieldValue(r2::p2(n), value); };

    // The step is the first stage that depends on the changed field. Each test below has the form
    // step <= n, so that stage and all later ones run in order, while earlier results stay
    // untouched; 0 means that the field is not part of the cascade.
    int step = 0;
    if (within(no, 2, 6) || within(no, 10, 14) || among(no, {16, 17, 18, 20, 21, 25, 26, 27, 29, 30, 31, 32, 47}))
        step = 1;
    else if (among(no, {36, 37, 41}))
        step = 2;
    else if (no == 40)
        step = 3;
    else if (among(no, {35, 42, 43, 48, 49}))
        step = 4;
    else if (among(no, {45, 46}) || within(no, 50, 58))
        step = 5;
    else if (among(no, {60, 61}) || within(no, 63, 69))
        step = 6;
    if (step == 0)
        return result;

    // The subtotals split the same fields as 32, so 920 - 921 - 922 equals 32: 1,000 - 600 - 150
    // gives 250.
    if (step <= 1) {
        set(32, total({2, 3, 5, 47, 6}) - total({4, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 25, 26, 27, 29, 30, 31}));
        set(920, total({2, 3, 5, 6, 47}) - total({4, 10, 11}));
        set(921, total({21, 12, 13, 14, 16, 17, 18, 20}));
        set(922, total({25, 26, 27, 29, 30, 31}));
    }
    if (step <= 2)
        set(37, v(32) - (v(41) + v(36)));
    // A change in 40 enters here and is replaced by 37, whereas a change in 43 starts one stage
    // later and uses 40 as it stands.
    if (step <= 3)
        set(40, v(37));
    if (step <= 4)
        set(43, total({40, 49}) - total({35, 42, 48}));
    if (step <= 5)
        set(56, total({43, 45, 50, 51, 52, 54, 58}) - total({46, 53, 55, 57}));
    // This last stage has no test because each non-zero step leads to it. INK2's computePage2
    // reads 68 and 69 into its own fields 2 and 3.
    const double d = total({56, 61, 64, 65}) - total({60, 63, 66, 67});
    set(68, positivePart(d));
    set(69, negativePart(d));
    // The zero result shows as "0"; the mark stays once set.
    if (v(68) == 0 && v(69) == 0)
        setExplicitZero(r2::p2(68), 1);
    return result;
}
