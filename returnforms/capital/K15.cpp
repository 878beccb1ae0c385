/*
 * Turns the sale and cost of each K15A and K15B row into a gain and a loss, and adds these up into
 * the form's totals. In both classes fieldChanged runs the base class, checks the page, finds the
 * row from the field number, computes that row and then the totals, which read the gain and loss
 * fields back from the form. recalculate fills in the head and the year text and calls none of the
 * row or total methods. K15B keeps two separate groups of two rows and ends its change handling
 * with a hint about a further form.
 */
#include "returnforms/capital/K15.h"

#include "core/AmountMath.h"

#include <algorithm>

using namespace k15;
using formlink::Click;
using formlink::Rule;
using formlink::Scope;

namespace {

constexpr int kK1Field = 160000007;
constexpr int kN3aField = 196000008;

constexpr formlink::LinkEntry kK15ALinks[] = {
    {.fieldId = a(901), .click = Click::Go, .clickTarget = kK1Field, .clickRule = Rule::First,
     .single = {"Gå till blankett K1", 14199}},
    {.fieldId = a(902), .click = Click::Go, .clickTarget = kK1Field, .clickRule = Rule::First,
     .single = {"Gå till blankett K1", 14199}},
};

// Fields 901 and 902 lead to an N3A, with a create entry for when none is listed; 903 to 905 lead
// to K1.
constexpr formlink::LinkEntry kK15BLinks[] = {
    {.fieldId = b(901), .click = Click::Go, .clickTarget = kN3aField, .clickRule = Rule::FirstOrNew,
     .list = {{form::N3A, kN3aField, Scope::TowardParent}}, .create = {{14199, kN3aField}},
     .createOnlyWhenNoneListed = true},
    {.fieldId = b(902), .click = Click::Go, .clickTarget = kN3aField, .clickRule = Rule::FirstOrNew,
     .list = {{form::N3A, kN3aField, Scope::TowardParent}}, .create = {{14199, kN3aField}},
     .createOnlyWhenNoneListed = true},
    {.fieldId = b(903), .click = Click::Go, .clickTarget = kK1Field, .clickRule = Rule::First,
     .single = {"Gå till blankett K1", 14199}},
    {.fieldId = b(904), .click = Click::Go, .clickTarget = kK1Field, .clickRule = Rule::First},
    {.fieldId = b(905), .click = Click::Go, .clickTarget = kK1Field, .clickRule = Rule::First},
};

// The name and amount fields that offer the N3A pick.
constexpr int kK15APicks[] = {6, 9, 12, 15, 18, 21, 24, 27};
// Each row gives two entries, the field before its date and its cost: 6 and 9 surround date 7 and
// sale 8. All four rows are covered, so a new row needs its pair here too.
constexpr int kK15BPicks[] = {6, 9, 12, 15, 24, 27, 30, 33};

bool contains(std::span<const int> nos, int no)
{
    return std::find(nos.begin(), nos.end(), no) != nos.end();
}

} // namespace

// ---- K15A ----

formlink::LinkTable CK15A_1::formLinks() const
{
    return kK15ALinks;
}

int CK15A_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({.nameFieldId = a(1), .numberFieldId = a(2), .attachmentFieldId = a(5),
                         .ownNumberFieldId = a(899)});
    setTaxeringsarOrInkomstar(a(4), 0);
    return result;
}

void CK15A_1::computeRow(int row)
{
    const int s = K15ARows[row].sale;
    const double sale = getFieldValue(a(s));
    const double cost = getFieldValue(a(s + 1));
    // A negative cost raises the gain: sale 1000 and cost -200 give 1200. The loss is set to zero,
    // which also removes an earlier one.
    if (cost < 0.0) {
        setFieldValue(a(s + 2), floorTolerant(sale - cost));
        setFieldValue(a(s + 3), 0.0);
    } else {
        // At most one of the two fields is above zero: sale 1000 and cost 1300 give gain 0 and
        // loss 300.
        setFieldValue(a(s + 2), floorTolerant(positivePart(sale - cost)));
        setFieldValue(a(s + 3), floorTolerant(positivePart(cost - sale)));
    }
}

void CK15A_1::computeTotals()
{
    double gains = 0.0, losses = 0.0;
    for (const Row& r : K15ARows) {
        // Gain and loss sit two and three numbers after the sale, so every entry of K15ARows must
        // keep that layout.
        gains += getFieldValue(a(r.sale + 2));
        losses += getFieldValue(a(r.sale + 3));
    }
    setFieldValue(a(30), gains);
    setFieldValue(a(31), losses);
    // The percentage is taken on the sum and rounded once: losses of 400 and 601 give 1001 * 0.7 =
    // 700.7, which becomes 701.
    setFieldValue(a(32), roundHalfUp(losses * DeductiblePart));
}

int CK15A_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    // The last three digits are not enough to identify a field, as K15B uses the same numbers on
    // page 210000.
    if (fieldId / 1000 != K15APage)
        return result;
    const int no = fieldId % 1000;
    // The bound must equal the number of entries in K15ARows. Field 50, for instance, falls in 48
    // to 51 and so belongs to row 4.
    for (int row = 0; row < 6; ++row) {
        const Row& r = K15ARows[row];
        if (no == r.date) {
            validateDate(fieldId);
            return result;
        }
        // The range includes gain and loss, so an amount typed in either is at once replaced by
        // the one computed from sale and cost.
        if (no >= r.sale && no <= r.sale + 3) {
            computeRow(row);
            computeTotals();
            return result;
        }
    }
    if (no >= 30 && no <= 32) {
        computeRow(5);
        computeTotals();
    }
    return result;
}

int CK15A_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId / 1000 == K15APage && contains(kK15APicks, fieldId % 1000)) {
        showFieldCommandMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CK15A_1::hasFieldAction(int fieldId)
{
    if (fieldId / 1000 == K15APage && contains(kK15APicks, fieldId % 1000))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

// ---- K15B ----

formlink::LinkTable CK15B_1::formLinks() const
{
    return kK15BLinks;
}

int CK15B_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({.nameFieldId = b(1), .numberFieldId = b(2), .attachmentFieldId = b(5),
                         .ownNumberFieldId = b(899)});
    setTaxeringsarOrInkomstar(b(4), 0);
    return result;
}

void CK15B_1::computeRow(int row)
{
    const int s = K15BRows[row].sale;
    const double sale = getFieldValue(b(s));
    const double cost = getFieldValue(b(s + 1));
    // Gains are kept unrounded in all four rows, unlike those of K15A.
    setFieldValue(b(s + 2), positivePart(sale - cost));
    // The first two rows report whole kronor of loss; the last two keep the amount as it is.
    setFieldValue(b(s + 3), row < 2 ? floorTolerant(positivePart(cost - sale)) : positivePart(cost - sale));
}

void CK15B_1::computeFirstTotals()
{
    auto v = [&](int no) { return getFieldValue(b(no)); };
    // Field 18 must be written before 20, and 21 before 22, because v reads the form each time.
    // Gains of 300 and 200 with 100 in field 19 give 18 = 500, 20 = 600 and 23 = 70.
    setFieldValue(b(18), v(10) + v(16));
    setFieldValue(b(20), v(18) + v(19));
    setFieldValue(b(21), v(11) + v(17));
    setFieldValue(b(22), roundHalfUp(v(21) * DeductiblePart));
    setFieldValue(b(23), roundHalfUp(v(19) * DeductiblePart));
}

void CK15B_1::computeSecondTotals()
{
    auto v = [&](int no) { return getFieldValue(b(no)); };
    // The same pattern for rows 2 and 3, but without a separate amount such as field 19 in the
    // first group.
    setFieldValue(b(36), v(28) + v(34));
    setFieldValue(b(37), v(29) + v(35));
    setFieldValue(b(38), roundHalfUp(v(37) * DeductiblePart));
}

void CK15B_1::updateHint()
{
    // Fields 12 to 17 and 30 to 35 are the second row of each group, from name to loss. One filled
    // field among them is enough to show the hint, and the text is cleared when all are empty.
    bool filled = false;
    for (int no = 12; no <= 17; ++no)
        filled = filled || isFieldFilled(b(no)) != 0;
    for (int no = 30; no <= 35; ++no)
        filled = filled || isFieldFilled(b(no)) != 0;
    if (filled) {
        RWCString name;
        getFieldText(name, b(12));
        setFieldText(b(900), "Du måste skapa ny blankett K15B för " + name);
    } else {
        setFieldText(b(900), "");
    }
}

int CK15B_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != K15BPage)
        return result;
    const int no = fieldId % 1000;
    if (no == 4)
        validateYear(fieldId);
    else if (no == 7 || no == 13 || no == 25 || no == 31)
        validateDate(fieldId);
    else if (no >= 8 && no <= 11) {
        // A change in the first row of a group computes the second row as well; a change in the
        // second row leaves the first alone.
        computeRow(0);
        computeRow(1);
        computeFirstTotals();
    } else if (no >= 14 && no <= 17) {
        computeRow(1);
        computeFirstTotals();
    } else if (no >= 18 && no <= 23) {
        // Of these fields only 19 is an input; the other five are written again from the rows and
        // from 19.
        computeFirstTotals();
    } else if (no >= 26 && no <= 29) {
        computeRow(2);
        computeRow(3);
        computeSecondTotals();
    } else if (no >= 32 && no <= 35) {
        computeRow(3);
        computeSecondTotals();
    } else if (no >= 36 && no <= 38) {
        computeSecondTotals();
    }
    // Has to come after the row computations, since the hint also looks at the gain and loss
    // fields they write. Date and year changes reach it too, as no branch above returns early.
    updateHint();
    return result;
}

int CK15B_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId / 1000 == K15BPage && contains(kK15BPicks, fieldId % 1000)) {
        showFieldCommandMenu(fieldId, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CK15B_1::hasFieldAction(int fieldId)
{
    if (fieldId / 1000 == K15BPage && contains(kK15BPicks, fieldId % 1000))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}
