/*
 * Keeps two worksheets consistent while the user types: a changed field is placed in its row or
 * group by arithmetic on its number, the products of that row are renewed, and then the totals
 * that depend on them. Each handler runs the base class first and returns its result. On BPR_1 and
 * BPJ_1 the shared percentage-row routine gets the field next, and only a field outside its range
 * goes on to the page's own rules. Page 2 of BPJ instead balances two parts of each debt against
 * its total.
 */
#include "returnforms/appendices/PrivateCosts.h"

#include "kit/ui/Gateway.h"

#include <algorithm>

namespace {

// The percentage rows of a page: bases first, first + 10, ... last; the result at base + resultOffset.
struct PercentRows {
    int page, first, last, resultOffset;
    int amountSum, shareSum, resultSum;
};

constexpr PercentRows kBpr{bpr::Page, 80, 160, 5, 170, 175, 180};
// The results of BPJ stand apart from their rows: offset 220 puts the result of row 80 in 300 and
// that of row 180 in 400.
constexpr PercentRows kBpj{bpj::Page1, 80, 180, 220, 190, 195, 196};

// Handles a change in a percentage row; false when the field is in none.
bool percentRowChanged(CVtForm& form, const PercentRows& rows, int no)
{
    auto id = [&](int n) { return rows.page * 1000 + n; };
    // The last row counts only up to its offset 6, so BPR takes 80 to 166 here and its sums from
    // 170 reach the page's own code.
    if (no < rows.first || no > rows.last + 6)
        return false;
    // Integer division drops the last digit of the distance: field 93 gives base 90 and position
    // 3.
    const int b = rows.first + (no - rows.first) / 10 * 10;
    const int p = no - b;
    const int result = b + rows.resultOffset;
    if (p == 3)
        form.validatePercent(id(no));
    // The share must be written before the result, which is taken from it. An amount of 1000 in
    // 082 with 60 in 083 gives 600 in 084, and 50 in 086 then gives 300 in 085.
    if (p == 2 || p == 3 || p == 4)
        form.setScaledValue(id(b + 4), id(b + 2), form.getFieldValue(id(b + 3)) / 100);
    // Other positions, such as a label or a typed BPR result, change no product, yet they still
    // belong to the row, so the caller stops there too.
    if ((p >= 2 && p <= 4) || p == 6)
        form.setScaledValue(id(result), id(b + 4), form.getFieldValue(id(b + 6)) / 100);
    else
        return true;
    // The second percentage affects neither amounts nor shares, so BPJ renews just the result
    // total in that case.
    const bool onlyResults = p == 6 && rows.page == bpj::Page1;
    if (!onlyResults) {
        form.setFieldValue(id(rows.amountSum), form.sumFieldRange(id(rows.first + 2), id(rows.last + 2), 10));
        form.setFieldValue(id(rows.shareSum), form.sumFieldRange(id(rows.first + 4), id(rows.last + 4), 10));
    }
    form.setFieldValue(id(rows.resultSum),
                       form.sumFieldRange(id(rows.first + rows.resultOffset), id(rows.last + rows.resultOffset), 10));
    return true;
}

// A value of zero counts as not filled in and becomes 180 at the next recalculation; any other
// value is kept.
void defaultTo180(CVtForm& form, int fieldId)
{
    if (form.getFieldValue(fieldId) == 0)
        form.setFieldValue(fieldId, 180);
}

} // namespace

// ---- BPR ----

int CBPR_1::recalculate()
{
    using namespace bpr;
    const int result = CVtForm::recalculate();
    setFieldText(Name, getNamn());
    setFieldText(Number, getPersonOrgNummer());
    setFieldText(FiscalYear, getRakenskapsar());
    showAttachmentNumber(AttachmentNo, OwnNo);
    defaultTo180(*this, f(231));
    defaultTo180(*this, f(241));
    return result;
}

int CBPR_1::fieldChanged(int fieldId)
{
    using namespace bpr;
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page * 1000;
    if (percentRowChanged(*this, kBpr, no))
        return result;
    if (fieldId == Number) {
        validatePersonalNumber(fieldId);
    } else if (no == 170) {
        // A change of the total itself sums the rows again, so a typed total does not stay.
        setFieldValue(f(170), sumFieldRange(f(82), f(162), 10));
    } else if (no == 175) {
        setFieldValue(f(175), sumFieldRange(f(84), f(164), 10));
    } else if (no == 180) {
        setFieldValue(f(180), sumFieldRange(f(85), f(165), 10));
    } else if (no == 190 || no == 191 || no == 195) {
        setFieldValue(f(195), getFieldValue(f(190)) + getFieldValue(f(191)));
    } else if (no == 210 || no == 211) {
        keepXExclusive(fieldId, {f(210), f(211)});
    } else if (no >= 230 && no <= 232) {
        // The factor is in hundredths: 50 in 230 with 180 in 231 gives 90 in 232.
        setFieldValue(f(232), getFieldValue(f(230)) * getFieldValue(f(231)) / 100);
    } else if (no >= 240 && no <= 242) {
        setFieldValue(f(242), getFieldValue(f(240)) * getFieldValue(f(241)) / 100);
    }
    return result;
}

// ---- BPJ page 1 ----

int CBPJ_1::recalculate()
{
    using namespace bpj;
    const int result = CVtForm::recalculate();
    setFieldText(Name, getNamn());
    setFieldText(Number, getPersonOrgNummer());
    setFieldText(FiscalYear, getRakenskapsar());
    showAttachmentNumber(AttachmentNo, OwnNo);
    return result;
}

void CBPJ_1::sumGroups()
{
    using namespace bpj;
    // The step of 5 picks the product field of each of the ten groups, 023 to 068, and the step of
    // 10 their shares, 200 to 290.
    setFieldValue(p1(70), sumFieldRange(p1(23), p1(68), 5));
    setFieldValue(p1(71), sumFieldRange(p1(200), p1(290), 10));
}

int CBPJ_1::fieldChanged(int fieldId)
{
    using namespace bpj;
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page1 * 1000;
    if (percentRowChanged(*this, kBpj, no))
        return result;
    // Groups: q at 21 + 5(g-1); started by the fields from 20 + 5(g-1) (group 1) or q to t, and w.
    for (int g = 0; g < 10; ++g) {
        const int q = 21 + 5 * g, w = 200 + 10 * g;
        // The first four groups also react to the field just before q; from the fifth group on
        // that field, such as 040, starts nothing.
        const int from = g < 4 ? q - 1 : q;
        if ((no >= from && no <= q + 3) || no == w) {
            // The product comes first because the share reads it: 10 and 5 give 50, and 30 percent
            // of that puts 15 in w.
            setFieldValue(p1(q + 2), getFieldValue(p1(q)) * getFieldValue(p1(q + 1)));
            setFieldValue(p1(w), getFieldValue(p1(q + 2)) * getFieldValue(p1(q + 3)) / 100);
            sumGroups();
            // The ranges of the groups do not overlap, so no later group can match.
            break;
        }
    }
    return result;
}

// ---- BPJ page 2 ----

int CBPJ_2::recalculate()
{
    using namespace bpj;
    const int result = CVtForm::recalculate();
    defaultTo180(*this, p2(16));
    defaultTo180(*this, p2(19));
    return result;
}

// Rebalances the debt row starting at c after a change at the given offset. The total stands at c,
// its two parts at c + 3 and c + 4, and only the column sums touched by the change are renewed.
void CBPJ_2::debtChanged(int c, int position)
{
    using namespace bpj;
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    auto column = [&](int sumNo, int offset) {
        setFieldValue(p2(sumNo), sumFieldRange(p2(FirstDebt + offset), p2(LastDebt + offset), DebtStep));
    };
    auto warn = [&](const char* text) { warningMessage(text, kit::mb::Ok, kit::mb::IconExclamation); };
    switch (position) {
    case 0:
        // A new total leaves the part at c + 3 alone and puts the rest in c + 4. With total 100
        // and 130 in c + 3 the rest is held at 0, and the warning follows because 130 exceeds 100.
        setFieldValue(p2(c + 4), std::max(0.0, v(c) - v(c + 3)));
        if (v(c + 3) + v(c + 4) > v(c))
            warn("Total skuld är mindre än summan av privat skuld och skuld i rörelse.");
        column(130, 0);
        column(131, 3);
        column(132, 4);
        break;
    case 3:
    case 4: {
        // The part just typed is kept and the other takes the remainder: 30 of a total of 100
        // leaves 70. The total is unchanged, so column 130 needs no new sum.
        const int other = position == 3 ? 4 : 3;
        setFieldValue(p2(c + other), std::max(0.0, v(c) - v(c + position)));
        if (v(c) < v(c + position))
            warn("Skuld större än total skuld.");
        column(131, 3);
        column(132, 4);
        break;
    }
    case 5: column(133, 5); break;
    case 6: column(134, 6); break;
    default: break;
    }
}

int CBPJ_2::fieldChanged(int fieldId)
{
    using namespace bpj;
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page2 * 1000;
    if (no == 5 || no == 6) {
        keepXExclusive(fieldId, {p2(5), p2(6)});
    } else if (no >= 15 && no <= 17) {
        setFieldValue(p2(17), getFieldValue(p2(15)) * getFieldValue(p2(16)) / 100);
    } else if (no >= 18 && no <= 20) {
        setFieldValue(p2(20), getFieldValue(p2(18)) * getFieldValue(p2(19)) / 100);
    } else if (no >= FirstDebt && no < LastDebt + DebtStep) {
        // Field 62 lies 11 past the first debt, which gives row start 59 and position 3.
        const int c = FirstDebt + (no - FirstDebt) / DebtStep * DebtStep;
        debtChanged(c, no - c);
    } else if (no >= 130 && no <= 134) {
        const int offsets[] = {0, 3, 4, 5, 6};
        const int offset = offsets[no - 130];
        setFieldValue(fieldId, sumFieldRange(p2(FirstDebt + offset), p2(LastDebt + offset), DebtStep));
    }
    return result;
}
