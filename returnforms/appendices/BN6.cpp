/*
 * Computes the capital worksheet BN6 and the interest worksheet BRN, with the amounts held in
 * numbered form fields. For BN6, property values come in from the attached FN6 instances, enter
 * the amounts of both pages and feed the capital, while the two percentages go back out to the
 * same instances. Edits pass through pageFieldChanged, which picks what to redo, and a
 * recalculation of either page collects the properties again. BRN stands apart: one table of
 * columns drives both the full summing and the redo of a single edited column.
 */
#include "returnforms/appendices/BN6.h"

#include "core/AmountMath.h"
#include "forms/model/MainWindowIface.h"

#include <array>

using namespace bn6;
using formlink::Click;
using formlink::Rule;
using formlink::Scope;

namespace {

constexpr int N6Target = 185000100;
constexpr int Fn6Target = 590000004;

// P901 goes to N6, P902 to FN6 (its menu lists every FN6 of the return).
constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = f(Page1, 901), .click = Click::Go, .clickTarget = N6Target, .clickRule = Rule::FirstOrNew},
    {.fieldId = f(Page1, 902), .click = Click::Go, .clickTarget = Fn6Target, .clickRule = Rule::FirstOrNew,
     .list = {{form::FN6, Fn6Target, Scope::All}}, .create = {{formcmd::LinkLast, Fn6Target}}},
    {.fieldId = f(Page2, 901), .click = Click::Go, .clickTarget = N6Target, .clickRule = Rule::FirstOrNew},
    {.fieldId = f(Page2, 902), .click = Click::Go, .clickTarget = Fn6Target, .clickRule = Rule::FirstOrNew,
     .list = {{form::FN6, Fn6Target, Scope::All}}, .create = {{formcmd::LinkLast, Fn6Target}}},
};

// The FN6 amounts scaled by a share: (first target, first source, count, start share or end share).
struct ShareRange {
    int target, source, count;
    bool end;
};
// With an end share of 25, FN6 field 13 holding 200000 puts 50000 in field 113, while fields 10 to
// 12 take the start share.
constexpr ShareRange kShareRanges[] = {
    {110, 10, 3, false}, {113, 13, 3, true}, {120, 20, 1, false}, {122, 22, 5, false}, {127, 27, 3, true},
};

// The computed fields 24, 41, 43 and 56 are included, so a typed total is replaced by the
// calculated one. 17, 18 and 55 are absent because pageFieldChanged handles them in branches of
// their own.
bool isAmount(int no)
{
    return (no >= 5 && no <= 15) || (no >= 19 && no <= 28) || (no >= 30 && no <= 34) || no == 40 || no == 41 ||
           no == 43 || no == 56;
}

} // namespace

formlink::LinkTable CBN6::formLinks() const
{
    return kLinks;
}

std::vector<int> CBN6::attachedFn6() const
{
    std::vector<int> out;
    // Without an attachment number of its own the BN6 gets an empty list; comparing with 0 would
    // also match an FN6 whose parent number is 0.
    const int own = getAttachmentNumber(FormNo);
    for (int n = firstInstance(form::FN6); own != 0 && n != 0; n = nextInstance(form::FN6, n))
        if (getParentAttachmentNumber(form::FN6, n) == own)
            out.push_back(n);
    return out;
}

void CBN6::computeCapital()
{
    for (int page : {Page1, Page2}) {
        auto v = [&](int no) { return getFieldValue(f(page, no)); };
        double amounts = 0;
        // Field 17 is the double of 18, so only 18 enters the sum; 16 stays out as well.
        for (int no = 5; no <= 23; ++no)
            if (no != 16 && no != 17)
                amounts += v(no);
        double deductions = v(40);
        for (int no : {25, 26, 27, 28, 30, 31, 32, 33, 34})
            deductions += v(no);
        setFieldValue(f(page, 24), amounts);
        setFieldValue(f(page, 41), deductions);
        setFieldValue(f(page, 43), amounts - deductions);
        // 43 must be written first, since 56 is taken from it. Amounts of 500000, deductions of
        // 200000 and 40 percent in field 55 give 300000 in 43 and 120000 in 56.
        setScaledValue(f(page, 56), f(page, 43), v(55) / 100);
    }
}

void CBN6::collectProperties()
{
    double start = 0;
    double end = 0;
    for (int n : attachedFn6()) {
        start += getFieldValue(590000040, n);
        end += getFieldValue(590000045, n);
    }
    // With no FN6 attached both sums are 0 and replace what field 21 held. 21 is one of the
    // amounts, so the capital is computed after it.
    setFieldValue(f(Page1, 21), start);
    setFieldValue(f(Page2, 21), end);
    computeCapital();
}

void CBN6::pushShares()
{
    const double start = getFieldValue(f(Page1, 55));
    const double end = getFieldValue(f(Page2, 55));
    for (int n : attachedFn6()) {
        // The FN6 gets the percentages as they stand; only the scaled amounts below divide by 100.
        setFieldValue(590000041, start, n);
        setFieldValue(590000046, end, n);
        for (const ShareRange& r : kShareRanges)
            for (int i = 0; i < r.count; ++i)
                setFieldValue(590000000 + r.target + i,
                              getFieldValue(590000000 + r.source + i, n) * (r.end ? end : start) / 100, n);
    }
}

int CBN6::pageFieldChanged(int pageId, int fieldId)
{
    const int no = fieldId % 1000;
    // The same field numbers occur on both pages, so the page is checked before the last three
    // digits decide: 585005017 is field 17 of Page2.
    if (fieldId / 1000 != pageId)
        return 0;
    if (no == 17) {
        // 101 in field 17 halves to 50.5, and 18 becomes 51.
        setFieldValue(f(pageId, 18), roundHalfUp(getFieldValue(fieldId) * 0.5));
        computeCapital();
    } else if (no == 18) {
        // A typed 18 goes to 17 and back, which leaves the pair related exactly as if 17 had been
        // typed.
        setFieldValue(f(pageId, 17), roundHalfUp(getFieldValue(fieldId) * 2));
        setFieldValue(f(pageId, 18), roundHalfUp(getFieldValue(f(pageId, 17)) * 0.5));
        computeCapital();
    } else if (no == 55) {
        computeCapital();
        pushShares();
    } else if (isAmount(no)) {
        computeCapital();
    }
    return 0;
}

int CBN6::goToLinkedForm(int index, int fieldId)
{
    const int field = linkCommandField(fieldId);
    const int no = field % 1000;
    // A direct click on 902 creates an FN6 only when none has this form's instance number;
    // otherwise it follows the link. The menu's create entry makes a new one regardless.
    const bool create = (no == 902 && index == formlink::DirectClick && !formExists(form::FN6, instance_)) ||
                        (no == 902 && index == formcmd::LinkLast - formcmd::LinkFirst);
    if (!create) {
        if (no == 901 && index != formlink::DirectClick)
            return field;
        followLink(index, field);
        return field;
    }
    // A new FN6 belongs to this BN6 from the start.
    const int n = lastInstance(form::FN6) + 1;
    MainWindowIface* window = getMainWindow();
    // The parent number is set only once the instance exists, and before the jump, so attachedFn6
    // finds the new FN6 from then on.
    if (!window || !window->ensureFormInstance(form::FN6, n, getSeries(FormNo)))
        return field;
    setParentAttachmentNumber(form::FN6, n, getAttachmentNumber(FormNo));
    gotoField(Fn6Target, n);
    return field;
}

int CBN6_1::recalculate()
{
    const int result = CBN6::recalculate();
    writeAttachmentHead({.nameFieldId = f(Page1, 1), .numberFieldId = f(Page1, 3),
                         .attachmentFieldId = f(Page1, 4), .ownNumberFieldId = f(Page1, 899)});
    collectProperties();
    return result;
}

int CBN6_1::fieldChanged(int fieldId)
{
    const int result = CBN6::fieldChanged(fieldId);
    pageFieldChanged(Page1, fieldId);
    return result;
}

int CBN6_2::recalculate()
{
    const int result = CBN6::recalculate();
    // Both pages are refreshed here as on page 1, so it does not matter which of them is
    // recalculated first.
    collectProperties();
    return result;
}

int CBN6_2::fieldChanged(int fieldId)
{
    const int result = CBN6::fieldChanged(fieldId);
    pageFieldChanged(Page2, fieldId);
    return result;
}

// ---- BRN ----

namespace {

// A column of eight rows, its sum and the grand total it enters with its twin column.
struct BrnColumn {
    int first, sum, total, twinSum;
};
// Columns sharing a total appear as a pair with sum and twinSum swapped: 210 is 51 plus 151 from
// either side.
constexpr BrnColumn kBrnColumns[] = {
    {11, 51, 210, 151}, {12, 52, 212, 152}, {61, 101, 211, 201},
    {111, 151, 210, 51}, {112, 152, 212, 52}, {161, 201, 211, 101},
};

// Neighbouring columns interleave in steps of five, so the remainder tells them apart: 22 belongs
// to the column starting at 12, not 11. Sum and total fields give nullptr.
const BrnColumn* brnColumnOf(int no)
{
    for (const BrnColumn& c : kBrnColumns)
        if (no >= c.first && no <= c.first + 35 && (no - c.first) % 5 == 0)
            return &c;
    return nullptr;
}

void sumColumn(CBRN_1& page, const BrnColumn& c)
{
    // Only the edited column is summed again; the twin's sum is read as stored.
    page.setFieldValue(brn::f(c.sum), page.sumFieldRange(brn::f(c.first), brn::f(c.first + 35), 5));
    page.setFieldValue(brn::f(c.total), page.getFieldValue(brn::f(c.sum)) + page.getFieldValue(brn::f(c.twinSum)));
}

} // namespace

void CBRN_1::computeSums()
{
    // Every sum is stored before the first total is formed, so no total reads an old twin sum.
    for (const BrnColumn& c : kBrnColumns)
        setFieldValue(brn::f(c.sum), sumFieldRange(brn::f(c.first), brn::f(c.first + 35), 5));
    for (const BrnColumn& c : kBrnColumns)
        setFieldValue(brn::f(c.total), getFieldValue(brn::f(c.sum)) + getFieldValue(brn::f(c.twinSum)));
}

int CBRN_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({.nameFieldId = brn::f(1), .numberFieldId = brn::f(2), .attachmentFieldId = brn::f(4),
                         .ownNumberFieldId = brn::f(899)});
    setFieldText(brn::f(3), getRakenskapsar());
    // Values written from outside (imports, conversions) get their sums here too.
    computeSums();
    return result;
}

int CBRN_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != brn::Page1)
        return result;
    if (const BrnColumn* c = brnColumnOf(fieldId % 1000))
        sumColumn(*this, *c);
    return result;
}
