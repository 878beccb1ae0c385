// INK4's four pages, R4's two and 4C's first: what each recomputes and how a changed field runs on.

#include "returnforms/main/INK4.h"

#include "core/AmountMath.h"
#include "forms/model/Identifiers.h"

#include <initializer_list>

using ink4::p1;
using ink4::p2;
using ink4::p3;
using ink4::p4;

using mainform::among;
using mainform::numberOn;
using mainform::within;

namespace {

// target := (sum of plus) − (sum of minus), by field ids.
void difference(CVtForm& f, int target, std::initializer_list<int> plus, std::initializer_list<int> minus)
{
    // An empty minus list turns this into a plain sum, which is how alternativeStock on page 3
    // uses it. The target is overwritten on each call, so a value typed into it does not survive.
    double d = 0;
    for (int id : plus)
        d += f.getFieldValue(id);
    for (int id : minus)
        d -= f.getFieldValue(id);
    f.setFieldValue(target, d);
}

} // namespace

// ---- INK4 page 1 ----

int C4_1::recalculate()
{
    const int result = C4::recalculate();
    setFieldText(p1(5), getPersonOrgNummer());
    setFieldText(p1(10), getNamn());
    setFieldText(p1(11), getGatuadress());
    setFieldText(p1(12), getPostadress());
    setFieldText(p1(14), getLand());
    setFieldText(p1(200), getCo());
    const RWCString phone = getTelefonBostad();
    // The phone number is only a default: it is written while field 51 is empty, so a number typed
    // by the user stays on later recalculations.
    if (!phone.isNull() && isFieldEmpty(p1(51)))
        setFieldText(p1(51), phone);

    fillRakenskapsarFields(p1(8), p1(9), 1);
    // Units attached: every line but the 1.7 % one, which only its own fields recompute.
    if (collectPropertyUnits(ink4::FormNo))
        mainform::computeRateLines(*this, ink4::RateLines, p1(89));

    // With BLS attached, fields 110 to 112 are disabled and become sums over the attached BLS
    // instances. The two arrays run in parallel: targets[k] takes sources[k], so a new entry must
    // go at the same place in both and the loop bound must follow.
    if (hasAttachment(ink4::FormNo, form::BLS)) {
        const int targets[] = {p1(110), p1(111), p1(112)};
        const int sources[] = {595000047, 595000055, 595000060};
        setFieldsEnabled(0, {targets[0], targets[1], targets[2]});
        for (int k = 0; k < 3; ++k)
            setFieldValue(targets[k], sumOverAttachments(ink4::FormNo, form::BLS, sources[k]));
    }
    return result;
}

int C4_1::fieldChanged(int fieldId)
{
    const int result = C4::fieldChanged(fieldId);
    // A field of another page gives -1, which matches none of the branches below.
    const int no = numberOn(ink4::Page1, fieldId);
    if (no == 5)
        validatePersonalNumber(fieldId);
    else if (within(no, 6, 9))
        checkRakenskapsarFields(fieldId, p1(9));
    else if (no == 47 && isFieldFilled(fieldId))
        setFieldText(fieldId, "X");

    // These two calls stand outside the else-if chain because they compare full field ids
    // themselves and do nothing for a field that is not theirs.
    mainform::rateLineFieldChanged(*this, ink4::RateLines, fieldId);
    mainform::percentProductFieldChanged(*this, p1(931), fieldId);
    return result;
}

// ---- INK4 page 2 ----

int C4_2::recalculate()
{
    const int result = C4::recalculate();
    // With R4 attached, fields 2 and 3 are disabled and filled from fields 75 and 76 of R4's page
    // 2, where the result is split by sign. Several attached R4 instances are summed field by
    // field, so both may be non-zero here.
    if (hasAttachment(ink4::FormNo, r4::FormNo)) {
        setFieldsEnabled(0, {p2(2), p2(3)});
        setFieldValue(p2(2), sumOverAttachments(ink4::FormNo, r4::FormNo, r4::p2(75)));
        setFieldValue(p2(3), sumOverAttachments(ink4::FormNo, r4::FormNo, r4::p2(76)));
    }
    if (hasAttachment(ink4::FormNo, form::N3B)) {
        setFieldsEnabled(0, {p2(28), p2(30)});
        setFieldValue(p2(28), sumOverAttachments(ink4::FormNo, form::N3B, 197000024));
        setFieldValue(p2(30), sumOverAttachments(ink4::FormNo, form::N3B, 197000025));
    }
    // Runs last: fields 2, 3, 28 and 30 are among those whose change triggers this computation in
    // fieldChanged, so the attachment sums have to be in place first.
    computePage2();
    return result;
}

int C4_2::fieldChanged(int fieldId)
{
    const int result = C4::fieldChanged(fieldId);
    const int no = numberOn(ink4::Page2, fieldId);
    if (no == 1) {
        validateDate(fieldId);
    } else if (within(no, 2, 10) || within(no, 25, 31) ||
               among(no, {13, 16, 33, 35, 37, 38, 40, 43, 44, 50})) {
        // Page 4 is recomputed after page 2, also when the changed field lies on page 2, so the
        // two pages are brought up to date together.
        computePage2();
        computePage4();
    } else if (no == 53 || no == 54) {
        // 53 and 54 form an exclusive pair; the call is given the one that did not change.
        keepXExclusive(fieldId, {p2(no == 53 ? 54 : 53)});
    }
    return result;
}

// ---- INK4 page 3 ----

int C4_3::recalculate()
{
    const int result = C4::recalculate();
    // The collecting calls come before the differences, so that an amount they put into a term is
    // counted in the totals below.
    collectForm1800(ink4::FormNo);
    collectForm1830(ink4::FormNo);
    collectForms1910And1911(ink4::FormNo);
    collectForms1980And1981(ink4::FormNo);
    // Field 10 is what is left of 7 after 8 and 9: with 100, 30 and 20 it becomes 50. It may go
    // negative, as nothing here limits it. The next three totals follow the same pattern.
    difference(*this, p3(10), {p3(7)}, {p3(8), p3(9)});
    difference(*this, p3(14), {p3(11)}, {p3(12), p3(13)});
    difference(*this, p3(20), {p3(15), p3(16)}, {p3(17), p3(18), p3(19)});
    difference(*this, p3(32), {p3(27), p3(28)}, {p3(29), p3(30), p3(31)});
    return result;
}

// Each group of fields recomputes only its own total. The ranges include the total itself, so
// typing over a total such as 10 or 14 brings the computed value back.
int C4_3::fieldChanged(int fieldId)
{
    const int result = C4::fieldChanged(fieldId);
    const int no = numberOn(ink4::Page3, fieldId);
    // Besides page 3's total 56 this writes field 37 of page 2, the sum of 47 and 55, and then
    // recomputes page 2. That is why the stock branch (44 to 48) also calls it: 47 is one of the
    // two terms.
    auto workInProgress = [&] {
        difference(*this, p3(56), {p3(52), p3(53)}, {p3(54), p3(55)});
        // With a 4C the stock and work in progress go through 4C instead.
        if (!hasAttachment(ink4::FormNo, f4c::FormNo))
            setFieldValue(p2(37), getFieldValue(p3(47)) + getFieldValue(p3(55)));
        computePage2();
    };
    auto alternativeStock = [&] { difference(*this, p3(60), {p3(49), p3(51)}, {}); };

    if (among(no, {6, 7})) {
        // Field 7 is taken from 6 at 75 % and must be set before the difference, which starts from
        // 7.
        setScaledValue(p3(7), p3(6), 0.75);
        difference(*this, p3(10), {p3(7)}, {p3(8), p3(9)});
    } else if (within(no, 8, 10)) {
        difference(*this, p3(10), {p3(7)}, {p3(8), p3(9)});
    } else if (within(no, 11, 14)) {
        difference(*this, p3(14), {p3(11)}, {p3(12), p3(13)});
    } else if (within(no, 15, 20)) {
        difference(*this, p3(20), {p3(15), p3(16)}, {p3(17), p3(18), p3(19)});
    } else if (within(no, 27, 32)) {
        difference(*this, p3(32), {p3(27), p3(28)}, {p3(29), p3(30), p3(31)});
    } else if (within(no, 39, 41)) {
        // Field 70 is 39 plus 40 minus 41. After that, 42 gets the maximum depreciation unless the
        // user has entered a value of their own, and the depreciation rule runs last, when 42 has
        // its final value.
        difference(*this, p3(70), {p3(39), p3(40)}, {p3(41)});
        if (!isUserEntered(p3(42)))
            setFieldValue(p3(42), maximumDepreciation());
        applyDepreciationRule();
    } else if (no == 42) {
        // The mark makes the typed depreciation stick: later changes in 39 to 41 then leave 42
        // alone. It is set before the rule is applied.
        setUserEntered(p3(42), 1);
        applyDepreciationRule();
    } else if (no == 43) {
        applyDepreciationRule();
    } else if (within(no, 44, 48)) {
        // The result is floored at zero: 100 + 50 less 120 + 60 would be -30, so 48 becomes 0.
        setFieldValue(p3(48), positivePart(getFieldValue(p3(44)) + getFieldValue(p3(45)) -
                                           (getFieldValue(p3(46)) + getFieldValue(p3(47)))));
        workInProgress();
    } else if (within(no, 52, 56)) {
        workInProgress();
    } else if (no == 50 || no == 51) {
        // Field 51 is 60 % of 50 and is one of the two terms of 60, so it has to be set before
        // alternativeStock adds 49 and 51.
        setScaledValue(p3(51), p3(50), 0.6);
        alternativeStock();
    } else if (no == 49 || no == 60) {
        alternativeStock();
    }
    return result;
}

// ---- INK4 page 4 ----

int C4_4::recalculate()
{
    const int result = C4::recalculate();
    computePage4();
    return result;
}

int C4_4::fieldChanged(int fieldId)
{
    const int result = C4::fieldChanged(fieldId);
    // From 9 on, the field numbers repeat in tens: a number ending in 9 holds a personal number,
    // and the two after it, ending in 0 and 1, feed the page computation. Thus 29 is validated,
    // while 30 or 31 recomputes page 4.
    const int no = numberOn(ink4::Page4, fieldId);
    if (no == 7 || no == 15)
        keepXExclusive(fieldId, {p4(no == 7 ? 15 : 7)});
    else if (within(no, 9, 79) && no % 10 == 9)
        validatePersonalNumber(fieldId);
    else if (within(no, 10, 81) && (no % 10 == 0 || no % 10 == 1))
        computePage4();
    return result;
}

// ---- R4 page 1 ----

int CR41_1::recalculate()
{
    const int result = CR41::recalculate();
    setFieldText(r4::p1(1), getNamn());
    setFieldText(r4::p1(2), getPersonOrgNummer());
    // Field 45 is disabled because it is derived from 40 to 44 in fieldChanged.
    setFieldEnabled(r4::p1(45), 0);
    return result;
}

int CR41_1::fieldChanged(int fieldId)
{
    const int result = CR41::fieldChanged(fieldId);
    const int no = numberOn(r4::Page1, fieldId);
    auto v = [&](int n) { return getFieldValue(r4::p1(n)); };
    // Field 66 adds the listed fields, including the derived 45, so 45 must be up to date before
    // this runs.
    auto liabilities = [&] {
        double s = 0;
        for (int n : {45, 51, 52, 55, 56, 57, 60, 61, 62, 63, 64, 65, 70})
            s += v(n);
        setFieldValue(r4::p1(66), s);
    };
    if (no == 3) {
        validateDate(fieldId);
    } else if (no == 5 || no == 6) {
        keepXExclusive(fieldId, {r4::p1(no == 5 ? 6 : 5)});
    } else if (within(no, 10, 17) || within(no, 25, 34)) {
        // The total 34 covers 10 to 17 and 25 to 33; the numbers 18 to 24 are skipped. A change of
        // 34 itself also lands here and is replaced by the sum.
        double s = 0;
        for (int n = 10; n <= 33; ++n)
            if (n <= 17 || n >= 25)
                s += v(n);
        setFieldValue(r4::p1(34), s);
    } else if (within(no, 40, 45)) {
        // Fields 41 and 44 are deducted, the other three added: 40 = 100, 41 = 30, 42 = 20, 43 =
        // 10 and 44 = 40 give 60. The total 66 is then redone, since it contains 45.
        setFieldValue(r4::p1(45), v(40) + v(42) + v(43) - (v(41) + v(44)));
        liabilities();
    } else if (among(no, {51, 52, 70}) || within(no, 55, 57) || within(no, 60, 66)) {
        liabilities();
    }
    return result;
}

// ---- R4 page 2 ----

int CR41_2::fieldChanged(int fieldId)
{
    const int result = CR41::fieldChanged(fieldId);
    const int no = numberOn(r4::Page2, fieldId);
    auto v = [&](int n) { return getFieldValue(r4::p2(n)); };
    auto total = [&](std::initializer_list<int> numbers) {
        double s = 0;
        for (int n : numbers)
            s += v(n);
        return s;
    };
    auto set = [&](int n, double value) { setFieldValue(r4::p2(n), value); };

    // The first stage to redo; 0 means that the field takes no part in the chain. A change of 41
    // gives 2: 32 and its subtotals stay, while 36, 40, 44, 61, 75 and 76 are redone.
    int step = 0;
    if (among(no, {2, 3, 20}) || within(no, 5, 8) || within(no, 10, 18) || within(no, 25, 27) ||
        within(no, 29, 32))
        step = 1;
    else if (among(no, {36, 41, 42}))
        step = 2;
    else if (no == 40)
        step = 3;
    else if (among(no, {35, 43, 44, 46, 47}))
        step = 4;
    else if (among(no, {50, 51}) || within(no, 55, 63))
        step = 5;
    else if (among(no, {65, 66, 68, 69, 75, 76}))
        step = 6;
    if (step == 0)
        return result;

    if (step <= 1) {
        set(32, total({2, 3, 5, 6, 8}) -
                    total({7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 25, 26, 27, 29, 30, 31}));
        set(920, total({5, 6, 2, 3, 8}) - total({7, 10, 11}));
        set(921, total({12, 13, 14, 15, 16, 17, 18, 20}));
        set(922, total({25, 26, 27, 29, 30, 31}));
    }
    // With 32 = 500, 41 = 60 and 42 = 40, field 36 becomes 400, and the next stage carries that
    // 400 on to 40.
    if (step <= 2)
        set(36, v(32) - v(41) - v(42));
    if (step <= 3)
        set(40, v(36));
    // 40 is read back from the form here, so the carry from 36 must already have been written.
    if (step <= 4)
        set(44, total({40, 46}) - total({35, 43, 47}));
    if (step <= 5)
        set(61, total({44, 50, 55, 56, 57, 59, 63}) - total({51, 58, 60, 62}));
    // This stage runs for each entry point. The result is split by sign over 75 and 76, so at most
    // one of them is non-zero: with 61 = 200, 66 = 50, 65 = 300 and the rest 0, d is -50 and 75
    // becomes 0. Field 2 and 3 of INK4's page 2 pick these up.
    const double d = total({61, 66, 68}) - total({65, 69});
    set(75, positivePart(d));
    set(76, negativePart(d));
    return result;
}

// ---- 4C page 1 ----

int C4C_1::recalculate()
{
    const int result = C4C::recalculate();
    setFieldText(f4c::p1(1), getNamn());
    setFieldText(f4c::p1(2), getPersonOrgNummer());
    computePage1();
    return result;
}

// The amount fields do not have totals of their own here: a change in any of those listed reruns
// the whole page computation, the same one that recalculate uses.
int C4C_1::fieldChanged(int fieldId)
{
    const int result = C4C::fieldChanged(fieldId);
    const int no = numberOn(f4c::Page1, fieldId);
    if (no == 3)
        validateDate(fieldId);
    else if (within(no, 7, 10) || within(no, 15, 22) || within(no, 30, 37) || no == 40 || no == 41)
        computePage1();
    return result;
}
