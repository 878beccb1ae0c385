// The rules on what a business owner sets aside or takes back on N1, N2, N3A and INK3: interest
// allocation, expansion funds, tax-allocation reserves (at most 30 % of the income before the
// allocation, and the reserve of the 2001 taxation reversed in full) and the allocation for
// self-employment contributions.

#include "check/INFO.h"

#include "check/RuleTexts.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

#include <cmath>
#include <vector>

namespace {

// Checks what is set aside or reversed on each business form against the limits shown on the same
// form. The rules that take arguments get field ids or a form number, and the form and page are
// worked out from the digits of an id. Each rule then walks the form's instances until 0 comes
// back and posts its remarks. The reserve rules share one table with a row per form, so a new form
// or a moved field is entered there, not in the rules.
int formOf(int fieldId)
{
    // Integer division drops the page and field digits: 196005042 gives 196.
    return fieldId / 1000000;
}

// Keeps the page along with the form, so 196005042 gives 196005; this is what formInstanceLabel is
// handed to name the right page.
int pageOf(int fieldId)
{
    return fieldId / 1000;
}

// The reserves of one business form: the opening reserves summed for IB (the first of them is the
// reserve from the 2001 taxation), the reversal, and the allocation for self-employment
// contributions with its base and percentage. N1's base is its page-1 field 098, the base of
// contributions the page works out (N1 has no field 906 on page 1).
struct ReserveFields {
    int formNo;
    // Must not be empty and must keep the 2001 reserve first, because the rules take front()
    // without testing and one of them treats it as that reserve.
    std::vector<int> opening;
    int reversal;
    int contributionAllocation;
    int contributionBase;
    // In percent, not as a fraction: the allocation rule divides by 100.
    int contributionPercentage;
};

// N2's sum of opening reserves leaves out 155000965.
const ReserveFields kReserves[] = {
    {form::N1, {150005905, 150005906, 150005907, 150005908, 150005909, 150005910}, 150000067, 150000073, 150000098,
     150000100},
    {form::N2, {155000960, 155000961, 155000962, 155000963, 155000964, 155000966}, 155005064, 155005070, 155005055,
     155005069},
    {form::N3A, {196010960, 196010961, 196010962, 196010963, 196010964, 196010965}, 196000041, 196000047, 196000045,
     196000046},
};

// Gives null for a form without a row. Callers must test for it; the result points into the
// constant table and is never to be freed.
const ReserveFields* reservesOf(int formNo)
{
    for (const ReserveFields& r : kReserves)
        if (r.formNo == formNo)
            return &r;
    return nullptr;
}

// N3A: expansion funds, their ceiling and the surplus; the negative ceiling's reversal.
constexpr int kN3AExpansion = 196000040;
// Can be negative, and then stands for an amount to take back instead of room to set aside.
constexpr int kN3ACeiling = 196005042;
constexpr int kN3ASurplus = 196000039;
constexpr int kN3AFunds = 196010048;
constexpr int kN3AReversed = 196010050;
// Used as the place the remark opens; the reversal that is compared is read from another field.
constexpr int kN3ACeilingTarget = 196000042;
// A negative ceiling is taken back from the funds grossed up by the tax on them.
constexpr double kN3AGrossUp = 1.3889;

// INK3 page 2: the 2001 reserve and its reversal.
constexpr int kInk3Reserve2001 = 190005900;
constexpr int kInk3Reversal = 190005030;

// The share of the income before the allocation that may go to a tax-allocation reserve.
constexpr double kReserveShare = 0.3;

const char* const kReverse2001 = "Du måste återföra Periodiseringsfonden från tax 2001";

constexpr int kNoCommand = 0;

} // namespace

// The arguments are the allocation, the allowed amount and a further limit. All three must belong
// to the same form, since the form is taken from the first and the values are read at one
// instance.
void CINFO::checkRantefordelning(const CheckArgs& args)
{
    const auto [a, b, c] = args;
    const int formNo = formOf(a);
    for (int s = firstInstance(formNo); s != 0; s = nextInstance(formNo, s)) {
        const double allocation = getFieldValue(a, s);
        const double allowed = getFieldValue(b, s);
        const RWCString label = formInstanceLabel(formNo, s, pageOf(a));
        // An allocation of 120 against an allowed 100 is an error. One equal to the allowed amount
        // gives neither an error nor a hint.
        if (allowed < allocation)
            remark(remarkkind::Error, "Avsättning till räntefördelning överstiger tillåtet värde på blankett " + label,
                   RWCString(), formNo, s, b, kNoCommand);
        else if (allowed > allocation && getFieldValue(c, s) > allocation)
            remark(remarkkind::Hint, "Du kan göra större avsättning till räntefördelning på blankett " + label,
                   RWCString(), formNo, s, b, kNoCommand);
    }
}

// Tests one allocation against two limits, the ceiling and the surplus. The tests are independent,
// so an allocation above both gets two errors.
void CINFO::checkExpansionsmedelAvsattning(const CheckArgs& args)
{
    const auto [a, b, c] = args;
    const int formNo = formOf(a);
    for (int s = firstInstance(formNo); s != 0; s = nextInstance(formNo, s)) {
        const double allocation = getFieldValue(a, s);
        // With nothing set aside there is nothing to exceed; without this a negative ceiling would
        // give an error on an empty allocation.
        if (allocation == 0)
            continue;
        const RWCString label = formInstanceLabel(formNo, s, pageOf(a));
        if (getFieldValue(b, s) < allocation)
            remark(remarkkind::Error, "Avsättning till expansionsmedel överstiger takbelopp på blankett " + label,
                   RWCString(), formNo, s, b, kNoCommand);
        const double surplus = getFieldValue(c, s);
        // A deficit counts as a surplus of 0, so any positive allocation is too large for it.
        if ((surplus < 0 ? 0.0 : surplus) < allocation)
            remark(remarkkind::Error, "Avsättning till expansionsmedel överstiger överskott på blankett " + label,
                   RWCString(), formNo, s, b, kNoCommand);
    }
}

// N3A has its own version because a deficit gets its own message and a negative ceiling calls for
// a reversal. The reversal is tested even when nothing is set aside.
void CINFO::checkN3AExpansionsmedelAvsattning(const CheckArgs&)
{
    const char* const advice = "Korrigera på blankett N3A";
    for (int c = firstInstance(form::N3A); c != 0; c = nextInstance(form::N3A, c)) {
        const RWCString label = formInstanceLabel(form::N3A, c, form::N3A * 1000);
        const double expansion = getFieldValue(kN3AExpansion, c);
        const double ceiling = getFieldValue(kN3ACeiling, c);
        const double surplus = getFieldValue(kN3ASurplus, c);
        if (expansion != 0 && expansion > ceiling)
            remark(remarkkind::Error, "Avsättning till expansionsmedel överstiger takbelopp på blankett " + label,
                   advice, form::N3A, c, kN3AExpansion, kNoCommand);
        // This test and the next split the same excess by the sign of the surplus, so at most one
        // of them posts. A surplus of exactly 0 belongs to the second.
        if (expansion != 0 && surplus < expansion && surplus < 0)
            remark(remarkkind::Error,
                   "Ingen avsättning till expansionsmedel får göras då det finns ett underskott på blankett " + label,
                   advice, form::N3A, c, kN3ASurplus, kNoCommand);
        if (expansion != 0 && surplus < expansion && surplus >= 0)
            remark(remarkkind::Error, "Avsättning till expansionsmedel överstiger överskott på blankett " + label,
                   advice, form::N3A, c, kN3ASurplus, kNoCommand);
        const double funds = getFieldValue(kN3AFunds, c);
        const double reversed = getFieldValue(kN3AReversed, c);
        if (ceiling < 0 && funds > 0) {
            // A ceiling of -10 000 grosses up to 13 889. With funds of 20 000 that whole amount
            // must be reversed, but with funds of 8 000 only those 8 000, as no more can be taken
            // back than there is.
            const double toReverse = floorTolerant(minValue(std::fabs(ceiling) * kN3AGrossUp, funds));
            if (reversed < toReverse && funds - reversed >= 0)
                remark(remarkkind::Error,
                       "Takbeloppet är negativt. du måste återföra " + checktext::amount(toReverse) +
                           " kr på blankett " + label,
                       advice, form::N3A, c, kN3ACeilingTarget, kNoCommand);
        }
    }
}

// The first argument is the allocation field and the second the income field. After the 30 %
// tests, the reversal is compared with the opening reserves for forms that have a row in the
// table.
void CINFO::checkPeriodiseringsfond(const CheckArgs& args)
{
    const int allocationField = args[0];
    const int incomeField = args[1];
    const int formNo = formOf(allocationField);
    const ReserveFields* reserves = reservesOf(formNo);
    for (int i = firstInstance(formNo); i != 0; i = nextInstance(formNo, i)) {
        const double allocation = getFieldValue(allocationField, i);
        const double income = getFieldValue(incomeField, i);
        const double largest = kReserveShare * income;
        // Rounded to whole kronor so that the limit can be met exactly: an income of 123 456 gives
        // 37 036.8, and 37 037 passes. A negative income counts as 0, which leaves no room for an
        // allocation.
        const double largestWhole = roundHalfUp(kReserveShare * (income < 0 ? 0.0 : income));
        const RWCString label = formInstanceLabel(formNo, i, pageOf(allocationField));
        if (largestWhole < allocation)
            remark(remarkkind::Error, "Avsättning till periodiseringsfond överstiger 30 % av inkomsten på blankett " + label,
                   "Maximal avsättning till periodiseringsfond är 30% av inkomsten före avsättning. I ditt fall innebär "
                   "det att maximal avsättning är " +
                       checktext::amount(largest) +
                       " kr. Du kan klicka på fältet för avsättning till periodiseringsfond med höger musknapp så "
                       "beräknar programmet den maximala avsättningen.",
                   formNo, i, allocationField, kNoCommand);
        // Cannot follow the error above, because the two comparisons are opposite. An allocation
        // equal to the rounded limit is silent.
        if (largestWhole > allocation)
            remark(remarkkind::Hint, "Du kan göra större avsättning till periodiseringsfond på blankett " + label,
                   "Till periodiseringsfond kan du maximalt sätta av 30% av inkomsten före avsättning. I ditt fall "
                   "innebär det att maximal avsättning är " +
                       checktext::amount(largest) + " kr. Du har satt av " + checktext::amount(allocation) +
                       " kr och kan således sätta av ytterligare " + checktext::amount(largest - allocation) + " kr.",
                   formNo, i, allocationField, kNoCommand);
        // A form without a row in the table has no known reserve fields, so its check ends after
        // the 30 % tests.
        if (!reserves)
            continue;
        double opening = 0;
        for (int field : reserves->opening)
            opening += getFieldValue(field, i);
        const double reversal = getFieldValue(reserves->reversal, i);
        // The reversal is held against the sum of the opening reserves, not against single years.
        // When that sum is 0 the test is left out.
        if (opening != 0 && reversal > opening)
            remark(remarkkind::Error,
                   "Återföringen av periodiseringsfond överstiger IB på blankett " +
                       formInstanceLabel(formNo, i, pageOf(reserves->opening.front())),
                   "Du har specificerat att du har " + checktext::amount(opening) +
                       " i ingående periodseringsfond. Du försöker återföra " + checktext::amount(reversal) +
                       ". Endera har du angivit för lite som Ingående periodiseringsfond eller så försöker du återföra "
                       "för mycket.",
                   formNo, i, reserves->reversal, kNoCommand);
    }
}

// INK3 is handled on its own, with instance 1 alone, because it is not in the table; the forms in
// the table are walked through all their instances.
void CINFO::checkPeriodiseringsfond2001(const CheckArgs&)
{
    if (formExists(form::INK3, 1) && getFieldValue(kInk3Reserve2001, 1) > getFieldValue(kInk3Reversal, 1))
        remark(remarkkind::Error, kReverse2001,
               "Du måste minst återföra det belopp du satte av till periodiseringsfond vid 2001 års taxering.", form::INK3,
               1, kInk3Reversal, kNoCommand);
    for (const ReserveFields& r : kReserves) {
        // Relies on the order of the opening list, where the 2001 reserve comes first.
        const int reserve2001 = r.opening.front();
        // N2's text has always had the stray parenthesis.
        const char* const tail = r.formNo == form::N2
                                     ? "kr. Det är det belopp du satte av till periodiseringsfond vid 2001( års taxering."
                                     : "kr. Det är det belopp du satte av till periodiseringsfond vid 2001 års taxering.";
        for (int i = firstInstance(r.formNo); i != 0; i = nextInstance(r.formNo, i))
            if (getFieldValue(reserve2001, i) > getFieldValue(r.reversal, i))
                remark(remarkkind::Error, kReverse2001,
                       "Du måste minst återföra " + fieldValueText(reserve2001, i) + tail, r.formNo, i, r.reversal,
                       kNoCommand);
    }
}

// The first argument is a form number here, not a field id as in the other rules of this group, so
// it goes to the table as it is.
void CINFO::checkEgenavgiftAvsattning(const CheckArgs& args)
{
    const ReserveFields* r = reservesOf(args[0]);
    // A number the table does not know ends the rule without a remark.
    if (!r)
        return;
    for (int q = firstInstance(r->formNo); q != 0; q = nextInstance(r->formNo, q)) {
        const double base = getFieldValue(r->contributionBase, q);
        const double percentage = getFieldValue(r->contributionPercentage, q);
        // The limit is rounded to whole kronor: a base of 100 001 at 25 % gives 25 000.25, so 25
        // 000 passes and 25 001 does not. A base of 0 or less is not judged.
        if (base > 0 && roundHalfUp(base * percentage / 100) < getFieldValue(r->contributionAllocation, q))
            remark(remarkkind::Error,
                   "Avsättningen till egenavgifterna på blankett " +
                       formInstanceLabel(r->formNo, q, pageOf(r->contributionAllocation)) + " överstiger " +
                       checktext::amount(percentage) + " procent",
                   "Årets beräknade avdrag för egenavgifter överstiger" + checktext::amount(percentage) +
                       " % . (Avdrag medges maximalt med 25%) ",
                   r->formNo, q, r->contributionPercentage, kNoCommand);
    }
}
