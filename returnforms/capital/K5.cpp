/*
 * Computes the result of a home sale for K5 and K6 with shared page 1 code, which finds its fields
 * through one HomeFormFields table per form. A change on page 1 goes through page1FieldChanged
 * and, when it affects the amounts, ends in recomputePage1. A changed improvement cost on page 2
 * updates that page's totals, copies them to the cost fields of page 1 and runs the same
 * recompute. Amounts are kept in the form's fields, not in the objects, so later steps read back
 * what earlier ones wrote and their order matters.
 */
#include "returnforms/capital/K5.h"

#include "returnforms/capital/K2.h"

#include "kit/ui/Gateway.h"

#include <algorithm>

using formlink::Click;
using formlink::Scope;

namespace k5 {
// The form objects keep a reference to this table, so it must outlive them. Fields 016 and 017
// stand both in costs and in page2Costs: page 2 fills them and page 1 deducts them.
const HomeFormFields Fields = {
    .formNo = FormNo,
    .page1 = Page1,
    .page2 = Page2,
    .designation = p1(3),
    .percent = p1(6),
    .altA = p1(7),
    .altB = p1(8),
    .altText = p1(9),
    .periodBox = p1(47),
    .period = p1(48),
    .extraA = p1(27),
    .extraB = p1(28),
    .price = p1(11),
    .costs = {p1(12), p1(15), p1(16), p1(17), 0},
    .page2Costs = {p1(16), p1(17)},
    .addedBefore = 0,
    .net = p1(43),
    .share = p1(30),
    .shareGain = p1(42),
    .addedAfter = p1(19),
    .result = p1(23),
    .halfLoss = p1(26),
    .taxable = p1(24),
    .finalBox = p1(45),
    .provisionalBox = p1(46),
    .deferral = p1(50),
    .left = p1(51),
    .limitLabel = p1(110),
    .limit = p1(111),
    .message = p1(911),
    .link = p1(920),
};
} // namespace k5

namespace k6 {
const HomeFormFields Fields = {
    .formNo = FormNo,
    .page1 = Page1,
    .page2 = Page2,
    .designation = p1(6),
    .percent = p1(8),
    .altA = p1(9),
    .altB = p1(10),
    .altText = p1(11),
    .periodBox = p1(106),
    .period = p1(105),
    .extraA = 0,
    .extraB = 0,
    .price = p1(13),
    .costs = {p1(15), p1(16), p1(20), p1(24), p1(25)},
    .page2Costs = {p1(24), 0},
    .addedBefore = p1(26),
    .net = p1(43),
    .share = p1(39),
    .shareGain = p1(44),
    .addedAfter = p1(27),
    .result = p1(30),
    .halfLoss = p1(32),
    .taxable = p1(36),
    .finalBox = p1(46),
    .provisionalBox = p1(47),
    .deferral = p1(50),
    .left = p1(51),
    .limitLabel = p1(110),
    .limit = p1(111),
    .message = p1(100),
    .link = p1(920),
};
} // namespace k6

namespace {

constexpr const char* kSmallGain = "Vinsten understiger 50 000 kr och du kan därför inte begära uppskov med beloppet.";
constexpr const char* kLimitLabel = "Högsta möjliga uppskovsbelopp";
constexpr const char* kMinimumCost = "Förbättringskostnader måste vara minst 5000 kr";

constexpr formlink::LinkEntry kK5Links[] = {
    {.fieldId = k5::p1(920),
     .click = Click::Menu,
     .list = {{form::K2, k2::OpenField, Scope::Attached}},
     .create = {{14199, k2::OpenField}}},
};
constexpr formlink::LinkEntry kK6Links[] = {
    {.fieldId = k6::p1(920),
     .click = Click::Menu,
     .list = {{form::K2, k2::OpenField, Scope::Attached}},
     .create = {{14199, k2::OpenField}}},
};

} // namespace

// Only a one-letter text is looked up, so an expanded word comes back unchanged and the caller
// does not write the field again.
RWCString expandImprovementKind(const RWCString& text)
{
    if (text.length() != 1)
        return text;
    switch (text[0]) {
    case 'N': case 'n': return "Nybyggnad";
    case 'O': case 'o': return "Ombyggnad";
    case 'T': case 't': return "Tillbyggnad";
    case 'U': case 'u': return "Underhåll";
    case 'V': case 'v': return "Värdehöjande reparationer";
    default: return text;
    }
}

// ---- both forms ----

formlink::LinkTable CHomeForm::formLinks() const
{
    if (f_.formNo == form::K5)
        return kK5Links;
    return kK6Links;
}

int CHomeForm::attachedK2() const
{
    // Without an attachment number no K2 can belong to this form; going on with 0 would match a K2
    // whose parent number is 0.
    const int own = getAttachmentNumber(f_.formNo);
    if (own == 0)
        return 0;
    for (int n = firstInstance(form::K2); n != 0; n = nextInstance(form::K2, n))
        if (getParentAttachmentNumber(form::K2, n) == own)
            return n;
    return 0;
}

void CHomeForm::setUpPage1()
{
    writeAttachmentHead({.nameFieldId = f_.page1 * 1000 + 1, .numberFieldId = f_.page1 * 1000 + 2,
                         .attachmentFieldId = f_.page1 * 1000 + 5, .ownNumberFieldId = f_.page1 * 1000 + 899});
    // A share of 0 counts as empty. It must be filled before the recompute, which would otherwise
    // bring the share of the gain to 0.
    if (getFieldValue(f_.share) == 0.0)
        setFieldValue(f_.share, 100.0);
    for (int id : f_.page2Costs)
        if (id != 0)
            setFieldEnabled(id, 0);
    recomputePage1();
}

// A price of 2 000 000, costs of 1 400 000 and a share of 50 give a net of 600 000 and, with
// nothing added, a result of 300 000.
void CHomeForm::recomputePage1()
{
    double costs = 0.0;
    for (int id : f_.costs)
        if (id != 0)
            costs += getFieldValue(id);
    double net = getFieldValue(f_.price) - costs;
    if (f_.addedBefore != 0)
        net += getFieldValue(f_.addedBefore);
    setFieldValue(f_.net, net);
    const double shareGain = net * getFieldValue(f_.share) / 100.0;
    setFieldValue(f_.shareGain, shareGain);
    const double result = shareGain + getFieldValue(f_.addedAfter);
    setFieldValue(f_.result, result);

    // Both bounds are exclusive: a result of 0 or of exactly 50 000 gives no message.
    const bool small = result > 0.0 && result < 50000.0;
    setFieldText(f_.message, small ? kSmallGain : "");
    // K6 opens its gain for correction while the message stands.
    if (f_.formNo == form::K6)
        setFieldEnabled(f_.result, small ? 1 : 0);

    // A loss of 80 000 gives a half loss of 40 000. The deferral is emptied and closed so that no
    // amounts from an earlier gain stay behind.
    if (result < 0.0) {
        setFieldValue(f_.halfLoss, 0.5 * -result);
        setFieldEnabled(f_.deferral, 0);
        setFieldValue(f_.deferral, 0.0);
        setFieldValue(f_.left, 0.0);
        setFieldValue(f_.taxable, 0.0);
        setFieldText(f_.limitLabel, "");
        setFieldValue(f_.limit, 0.0);
    } else {
        setFieldValue(f_.halfLoss, 0.0);
        // The limit comes from the K2 attached to this form.
        const int k2 = attachedK2();
        const bool finalBox = isXSet(f_.finalBox) != 0;
        // With the final box set and a K2 attached, the limit field gets the K2's limit when the
        // result exceeds it: 300 000 against 200 000 gives 200 000. A local limit of 0 stands for
        // no lower cap, and the result itself is then the limit.
        double limit = 0.0;
        if (k2 != 0 && finalBox && result > getFieldValue(k2::Limit, k2))
            limit = getFieldValue(k2::Limit, k2);
        if (finalBox && k2 != 0) {
            setFieldText(f_.limitLabel, kLimitLabel);
            setFieldValue(f_.limit, limit != 0.0 ? limit : result);
        } else {
            setFieldText(f_.limitLabel, "");
            setFieldValue(f_.limit, 0.0);
        }
        setFieldEnabled(f_.deferral, 1);
        // Unless the final box is set and a K2 attached, the limit is 0 and an amount asked for
        // falls to 0. With a limit of 200 000, asking for 250 000 gives 200 000.
        const double highest = getFieldValue(f_.limit);
        const double asked = getFieldValue(f_.deferral);
        if (result < asked || highest < asked)
            setFieldValue(f_.deferral, std::min(result, highest));
        // Must follow the cap: the two boxes exclude each other, so with this one set the limit is
        // 0 and the cap has just removed the deferral.
        if (isXSet(f_.provisionalBox))
            setFieldValue(f_.deferral, result);
        const double left = result - getFieldValue(f_.deferral);
        setFieldValue(f_.left, left);
        // A result of 300 000 with 200 000 deferred leaves 100 000, of which 66 666.67 is taxable.
        setFieldValue(f_.taxable, (left > 0.0 ? left : 0.0) * 2.0 / 3.0);
    }
    // Comes last, because it may zero the taxable amount and the half loss just written.
    if (f_.formNo == form::K6)
        chooseK6Treatment();
}

// Above 50 percent the second treatment's fields are zeroed, except Deducted2, and the amounts of
// page 1 stand. At 50 or below, page 1's taxable amount and half loss are zeroed and the result,
// without regard to the deferral, goes to page 2: a loss of 100 000 gives 63 000.
void CHomeForm::chooseK6Treatment()
{
    using namespace k6;
    if (getFieldValue(f_.percent) > 50.0) {
        for (int id : {Gain2, Left2, Taxable2, Loss2})
            setFieldValue(id, 0.0);
        return;
    }
    setFieldValue(f_.taxable, 0.0);
    setFieldValue(f_.halfLoss, 0.0);
    const double result = getFieldValue(f_.result);
    if (result > 0.0) {
        setFieldValue(Gain2, result);
        setFieldValue(Loss2, 0.0);
    } else {
        setFieldValue(Gain2, 0.0);
        setFieldValue(Loss2, 0.63 * -result);
    }
    computeSecondTreatment();
}

// A gain of 300 000 less 50 000 deducted leaves 250 000, of which 225 000 is taxable. Needs Gain2
// to be set already.
void CHomeForm::computeSecondTreatment()
{
    using namespace k6;
    const double left = std::max(0.0, getFieldValue(Gain2) - getFieldValue(Deducted2));
    setFieldValue(Left2, left);
    setFieldValue(Taxable2, left * 0.9);
}

void CHomeForm::page1FieldChanged(int fieldId)
{
    const HomeFormFields& f = f_;
    bool recompute = fieldId == f.price || fieldId == f.addedAfter || fieldId == f.deferral ||
                     (f.addedBefore != 0 && fieldId == f.addedBefore);
    for (int id : f.costs)
        recompute = recompute || (id != 0 && fieldId == id);
    if (fieldId == f.percent || fieldId == f.share) {
        validatePercent(fieldId);
        recompute = true;
    } else if (fieldId == f.finalBox || fieldId == f.provisionalBox) {
        keepXExclusive(fieldId, {fieldId == f.finalBox ? f.provisionalBox : f.finalBox});
        recompute = true;
    } else if (f.extraA != 0 && (fieldId == f.extraA || fieldId == f.extraB)) {
        keepXExclusive(fieldId, {fieldId == f.extraA ? f.extraB : f.extraA});
    } else if (fieldId == f.periodBox) {
        if (isFieldFilled(f.periodBox))
            clearField(f.period);
    } else if (fieldId == f.altA || fieldId == f.altB) {
        // Setting altA clears the text before the text is tested, so altA wins over an old text.
        // In the other cases a text that is present forces altB on.
        if (fieldId == f.altA && isFieldFilled(f.altA))
            clearField(f.altText);
        if (isFieldFilled(f.altText))
            setXExclusive(f.altB, {f.altA});
        else
            keepXExclusive(fieldId, {fieldId == f.altA ? f.altB : f.altA});
    } else if (fieldId == f.period) {
        validatePeriod(fieldId);
    }
    if (recompute)
        recomputePage1();
}

// ---- K5 ----

int CK5_1::recalculate()
{
    const int result = CK5::recalculate();
    setUpPage1();
    return result;
}

int CK5_1::fieldChanged(int fieldId)
{
    const int result = CK5::fieldChanged(fieldId);
    page1FieldChanged(fieldId);
    return result;
}

int CK5_2::fieldChanged(int fieldId)
{
    using namespace k5;
    const int result = CK5::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    const int no = fieldId % 1000;
    if (no >= 102 && no <= 104) {
        std::vector<int> others;
        for (int o = 102; o <= 104; ++o)
            if (o != no)
                others.push_back(p2(o));
        keepXExclusive(fieldId, others);
        return result;
    }
    // The place of the field in its row: 0 year, 1 and 3 kinds, 2 and 4 amounts.
    int pos = -1;
    // Field 008 gives (8 - 1) % 5 = 2, the first amount of row 2; field 114 gives 3, the second
    // kind of row 15.
    if (no >= 1 && no <= 70)
        pos = (no - 1) % 5;
    else if (no >= 111 && no <= 115)
        pos = no - 111;
    if (pos == 1 || pos == 3) {
        RWCString text;
        getFieldText(text, fieldId);
        const RWCString expanded = expandImprovementKind(text);
        if (expanded != text)
            setFieldText(fieldId, expanded);
    } else if (pos == 2 || pos == 4) {
        // The warning does not reject the amount, which is still summed below.
        if (getFieldValue(fieldId) < 5000.0)
            warningMessage(kMinimumCost, kit::mb::Ok, kit::mb::IconExclamation);
        double sum = 0.0;
        for (int row = 1; row <= Rows; ++row)
            sum += getFieldValue(p2(rowFirst(row) + pos));
        setFieldValue(pos == 2 ? Total1 : Total2, sum);
        // Full field ids let this page 2 object write to page 1 and recompute it.
        setFieldValue(pos == 2 ? p1(16) : p1(17), sum);
        recomputePage1();
    }
    return result;
}

// ---- K6 ----

int CK6_1::recalculate()
{
    const int result = CK6::recalculate();
    setUpPage1();
    return result;
}

int CK6_1::fieldChanged(int fieldId)
{
    const int result = CK6::fieldChanged(fieldId);
    page1FieldChanged(fieldId);
    return result;
}

int CK6_2::fieldChanged(int fieldId)
{
    using namespace k6;
    const int result = CK6::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    const int no = fieldId % 1000;
    const bool first = no >= 4 && no <= 28 && no % 4 == 0;
    const bool second = no >= 44 && no <= 68 && no % 4 == 0;
    if (first)
        setFieldValue(Total1, sumFieldRange(p2(4), p2(28), 4));
    // Runs for either column, since the carried total needs both; when only the second changed,
    // Total1 is read as stored. Columns of 10 000 and 5 000 carry 15 000 to field 024 of page 1,
    // one of its costs.
    if (first || second) {
        setFieldValue(Total2, sumFieldRange(p2(44), p2(68), 4));
        setFieldValue(Total2Copy, getFieldValue(Total2));
        setFieldValue(CarriedTotal, getFieldValue(Total2Copy) + getFieldValue(Total1));
        setFieldValue(p1(24), getFieldValue(CarriedTotal));
        recomputePage1();
    } else if (fieldId == Deducted2) {
        // The same limit as in chooseK6Treatment: above 50 the second treatment's results must
        // stay 0.
        if (getFieldValue(p1(8)) <= 50.0)
            computeSecondTreatment();
    } else if (no == 100 || no == 101 || no == 105) {
        std::vector<int> others;
        for (int o : {100, 101, 105})
            if (o != no)
                others.push_back(p2(o));
        keepXExclusive(fieldId, others);
    } else if (no == 110 || no == 111) {
        keepXExclusive(fieldId, {p2(no == 110 ? 111 : 110)});
    }
    return result;
}
