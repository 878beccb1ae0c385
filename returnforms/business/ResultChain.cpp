/*
 * Works out a sole trader's business result step by step from income and cost lines down to a
 * surplus or deficit, reading and writing form fields by the ids in a field map. Most steps read
 * what the step before has just written to the form, so the order in run is part of the
 * calculation. The chain also exchanges values with attached N6 instances: allocations go out in
 * transferToN6, and limits come back through collectN6Values into fields and the shared
 * ChainState. Later steps and the field checks cap typed amounts against those limits. The variant
 * forms N1A and N2A use just the opening steps.
 */
#include "returnforms/business/ResultChain.h"

#include "core/NumberUtil.h"
#include "forms/model/FormNumbers.h"

#include <cmath>
#include <string>

namespace resultchain {

namespace {

// pos and neg split a signed amount into two non-negative halves: for -300, pos gives 0 and neg
// gives 300. Paired fields such as surplus and deficit are filled this way, so at most one of the
// two is above zero.
constexpr double pos(double x) { return x > 0 ? x : 0; }
constexpr double neg(double x) { return x < 0 ? -x : 0; }
// The smaller value; the second when equal.
constexpr double minOf(double a, double b) { return a < b ? a : b; }

// ---- N1: page 1 (150000), depreciation lines and reserves on page 2 (150005) ----
constexpr int a(int no) { return 150000000 + no; }
constexpr int b(int no) { return 150005000 + no; }

constexpr int kN1Income[] = {a(30), a(31), a(32), a(42), a(45), a(49)};
// a(41) is also the depreciation total, so depreciationStep has to write it before these costs are
// summed.
constexpr int kN1Costs[] = {a(35), a(36), a(37), a(38), a(34), a(39), a(40), a(41), a(47), a(48)};
constexpr int kN1Depreciation[] = {b(18), b(30), b(43), b(63), b(79)};
constexpr int kN1Added[] = {a(52), a(54), a(55)};
constexpr int kN1Subtracted[] = {a(56)};
// a(58) is also foundationZeroed, so foundationRule must run before interestBaseStep sums this
// list.
constexpr int kN1Deductions[] = {a(58), a(59), a(53)};
constexpr int kN1Vat[] = {b(90), b(91), b(92), b(93), b(94)};

// The members this map leaves out stay 0. A zero adjustedIntermediate or reservesLeftTotal makes
// the chain skip that part, so an id added here switches the step on.
const FieldMap kN1{
    .formNo = form::N1,
    .pageId = 150000,
    .income = kN1Income,
    .costs = kN1Costs,
    .depreciationLines = kN1Depreciation,
    .depreciationTotal = a(41),
    .result = a(50),
    .sharePercent = a(101),
    .shareAmount = a(43),
    .resultAfterShare = a(51),
    .addedAdjustments = kN1Added,
    .subtractedAdjustments = kN1Subtracted,
    .adjustedResult = a(46),
    .adjustedCopy = a(60),
    .deductions = kN1Deductions,
    .foundationZeroed = a(58),
    .interestBase = a(95),
    .unlimitedBox = a(90),
    .maxAllocationBox = a(910),
    .positiveAllocation = a(63),
    .negativeAllocation = a(65),
    .reversal = a(67),
    .reserveBase = a(96),
    .maxReserveBox = a(911),
    .reserveAllocation = a(68),
    .expansionBase = a(97),
    .maxExpansionBox = a(912),
    .expansionIncrease = a(69),
    .expansionReduction = a(70),
    .pensionPremiums = a(61),
    .pensionTax = a(62),
    .fiscalCalendarBox = a(5),
    .fiscalFrom = a(7),
    .contributionsReversed = a(71),
    .contributionsCharged = a(72),
    .contributionBase = a(98),
    .contributionRate = a(100),
    .contributionDeduction = a(73),
    .personalNumber = a(2),
    .activeBox = a(10),
    .passiveBox = a(11),
    .furtherItem = a(74),
    .usedAgainstEmployment = a(77),
    .surplus = a(75),
    .deficit = a(78),
    .n6InterestLimit = a(904),
    .n6ExpansionLimit = a(905),
    .hintBox = a(970),
    .hintText = a(972),
    .hintPicture = a(973),
    .amount = a(931),
    .factor = a(932),
    .product = a(933),
    .earlierReserves = {b(905), b(906), b(907), b(908), b(909), b(910)},
    .reservesLeft = {b(51), b(52), b(53), b(54), b(55)},
    .reserveCopy = b(56),
    .vatTotal = b(95),
    .vatLines = kN1Vat,
    .deductionRoundedDown = true,
    .questionOnlyWithRate = true,
    .surplusZeroWhenAnyFilled = true,
    .reversalFirst = false,
    .deductionPage = "N1-1",
    .reversalWarning = "Återföringen av periodiseringfonden (sidan 1) överstiger summan av ingångsvärden på sidan 2.",
};

// ---- N2: page 2 (155005), fiscal year, identity and reserves on page 1 (155000) ----
constexpr int c(int no) { return 155005000 + no; }
constexpr int d(int no) { return 155000000 + no; }

constexpr int kN2Income[] = {c(1), c(3), c(4), c(6), c(12), c(21), c(23)};
// c(29) is the depreciation total. The chain does not sum it for this form, so the cost sum takes
// the value the field already holds.
constexpr int kN2Costs[] = {c(2), c(5), c(8), c(7), c(11), c(25), c(29)};
constexpr int kN2Added[] = {c(33), c(34), c(80), c(35)};
constexpr int kN2Subtracted[] = {c(36)};
constexpr int kN2Deductions[] = {c(39), c(40), c(85)};

// The map spans two pages: ids built with c() lie on page 2 and those with d() on page 1, although
// pageId names page 2 alone.
const FieldMap kN2{
    .formNo = form::N2,
    .pageId = 155005,
    .income = kN2Income,
    .costs = kN2Costs,
    .depreciationLines = {},
    .depreciationTotal = c(29),
    .result = c(30),
    .sharePercent = c(79),
    .shareAmount = c(31),
    .resultAfterShare = c(17),
    .addedAdjustments = kN2Added,
    .subtractedAdjustments = kN2Subtracted,
    .adjustedResult = c(37),
    .adjustedPlus = c(61),
    .adjustedMinus = c(60),
    .adjustedIntermediate = c(26),
    .adjustedCopy = c(27),
    .deductions = kN2Deductions,
    .foundationZeroed = c(39),
    .interestBase = c(45),
    .unlimitedBox = c(90),
    .maxAllocationBox = c(910),
    .positiveAllocation = c(46),
    .negativeAllocation = c(63),
    .reversal = c(64),
    .reserveBase = c(48),
    .maxReserveBox = c(911),
    .reserveAllocation = c(49),
    .expansionBase = c(51),
    .maxExpansionBox = c(912),
    .expansionIncrease = c(52),
    .expansionReduction = c(66),
    .pensionPremiums = c(41),
    .pensionTax = c(42),
    .fiscalCalendarBox = d(5),
    .fiscalFrom = d(7),
    .contributionsReversed = c(53),
    .contributionsCharged = c(54),
    .contributionBase = c(55),
    .contributionRate = c(69),
    .contributionDeduction = c(70),
    .personalNumber = d(2),
    .activeBox = d(10),
    .passiveBox = d(11),
    .furtherItem = c(71),
    .usedAgainstEmployment = c(74),
    .surplus = c(72),
    .deficit = c(75),
    .n6InterestLimit = c(904),
    .n6ExpansionLimit = c(905),
    .hintBox = c(970),
    .hintText = c(972),
    .hintPicture = c(973),
    .amount = c(931),
    .factor = c(932),
    .product = c(933),
    .earlierReserves = {d(960), d(961), d(962), d(963), d(964), d(966)},
    .reservesLeft = {d(31), d(32), d(33), d(34), d(41)},
    .reserveCopy = d(36),
    .reservesLeftTotal = d(965),
    .vatTotal = 0,
    .vatLines = {},
    .deductionRoundedDown = false,
    .questionOnlyWithRate = false,
    .surplusZeroWhenAnyFilled = false,
    .reversalFirst = true,
    .deductionPage = "N2-2",
    .reversalWarning = "Återföringen av periodiseringfonden (sidan 2) överstiger summan av ingångsvärden på sidan 1.",
};

// ---- N1A: the result alone, page 1 (275000) with the depreciation lines of page 2 (275005) ----
constexpr int n1a(int no) { return 275000000 + no; }
constexpr int n1a2(int no) { return 275005000 + no; }

constexpr int kN1AIncome[] = {n1a(30), n1a(31), n1a(32), n1a(45), n1a(49), n1a(60)};
constexpr int kN1ACosts[] = {n1a(35), n1a(36), n1a(37), n1a(38), n1a(34), n1a(39), n1a(40), n1a(41), n1a(47), n1a(48)};
constexpr int kN1ADepreciation[] = {n1a2(18), n1a2(30), n1a2(43), n1a2(53), n1a2(64)};

// Enough for runResultOnly and openingResults. The remaining ids are 0, so run must not be used
// with this map: its later steps would write to field 0.
const FieldMap kN1A{
    .formNo = form::N1A,
    .pageId = 275000,
    .income = kN1AIncome,
    .costs = kN1ACosts,
    .depreciationLines = kN1ADepreciation,
    .depreciationTotal = n1a(41),
    .result = n1a(50),
    .sharePercent = n1a(57),
    .shareAmount = n1a(61),
    .resultAfterShare = n1a(51),
    .addedAdjustments = {},
    .subtractedAdjustments = {},
    .deductions = {},
    .vatLines = {},
};

constexpr int n2a(int no) { return 280005000 + no; }

constexpr int kN2AIncome[] = {n2a(1), n2a(3), n2a(4), n2a(6), n2a(12), n2a(21), n2a(23)};
constexpr int kN2ACosts[] = {n2a(2), n2a(5), n2a(8), n2a(7), n2a(11), n2a(24), n2a(27)};
constexpr int kN2ADepreciation[] = {280010042, 280010059};

// Like N1A's map, this one covers the opening steps and leaves the later ids at 0, so it belongs
// with runResultOnly and not with run.
const FieldMap kN2A{
    .formNo = form::N2A,
    .pageId = 280005,
    .income = kN2AIncome,
    .costs = kN2ACosts,
    .depreciationLines = kN2ADepreciation,
    .depreciationTotal = n2a(27),
    .result = n2a(34),
    .sharePercent = n2a(41),
    .shareAmount = n2a(28),
    .resultAfterShare = n2a(35),
    .addedAdjustments = {},
    .subtractedAdjustments = {},
    .deductions = {},
    .vatLines = {},
};

} // namespace

const FieldMap& n1Map()
{
    return kN1;
}

const FieldMap& n2Map()
{
    return kN2;
}

const FieldMap& n2aMap()
{
    return kN2A;
}

const FieldMap& n1aMap()
{
    return kN1A;
}

// The ids come in the order the opening steps write them. N2 sums no depreciation lines and gets
// three ids; the other maps get four.
std::vector<int> openingResults(const FieldMap& map)
{
    std::vector<int> ids;
    if (!map.depreciationLines.empty())
        ids.push_back(map.depreciationTotal);
    for (int id : {map.result, map.shareAmount, map.resultAfterShare})
        ids.push_back(id);
    return ids;
}

double halfUp(double x)
{
    return std::floor(x + 0.5005);
}

// The 0.0005 keeps an amount that should be whole from losing a unit: 124.9997 gives 125, while
// 124.99 gives 124. Negative amounts go away from zero, so -2.5 gives -3.
double roundedDown(double x)
{
    return std::floor(x + 0.0005);
}

double ResultChain::sum(std::span<const int> ids) const
{
    double total = 0;
    for (int id : ids)
        total += v(id);
    return total;
}

// Asks whether a field is filled, not whether its value differs from zero; lines that cancel out
// to 0 still count.
bool ResultChain::anyFilled(std::span<const int> ids) const
{
    for (int id : ids)
        if (f_.isFieldFilled(id))
            return true;
    return false;
}

bool ResultChain::attachedN6(int n6Instance) const
{
    return f_.isAttachedTo(m_.formNo, f_.getInstance(), form::N6, n6Instance) != 0;
}

// The first N6 decides for the whole return: if it is not attached to this form, the result is 0
// even when a later instance is attached, and the callers then leave N6 alone.
int ResultChain::firstAttachedN6() const
{
    const int first = f_.firstInstance(form::N6);
    return first != 0 && attachedN6(first) ? first : 0;
}

// Looks at the first N6 of the return without asking whether it is attached to this form.
bool ResultChain::firstN6Ticked092() const
{
    const int first = f_.firstInstance(form::N6);
    return first != 0 && f_.isXSet(n6::f(92), first);
}

// ---- A: the N6 link ----

void ResultChain::collectN6Values()
{
    double s053 = 0, s054 = 0, s081 = 0, s085 = 0, room = 0;
    // Worked out afresh: an N6 detached meanwhile no longer caps the allocations.
    s_.n6Attached = 0;
    if (firstAttachedN6() != 0) {
        s_.n6Attached = 1;
        for (int n = f_.firstInstance(form::N6); n != 0; n = f_.nextInstance(form::N6, n)) {
            if (!attachedN6(n))
                continue;
            s053 += f_.getFieldValue(n6::f(53), n);
            s054 += f_.getFieldValue(n6::f(54), n);
            const double max = f_.getFieldValue(n6::f(81), n);
            const double opening = f_.getFieldValue(n6::f(85), n);
            s081 += max;
            s085 += opening;
            // Room is floored per instance, so one N6 above its maximum does not use up another's
            // room. With 81/85 at 100/40 and 50/80 the room is 60 + 0 = 60, not 150 - 120 = 30.
            room += pos(max - opening);
        }
        set(m_.negativeAllocation, s054);
        if (firstN6Ticked092()) {
            f_.setFieldEnabled(m_.expansionReduction, 1);
        } else {
            if (s081 == 0)
                f_.setFieldEnabled(m_.expansionReduction, 0);
            const double reduction = v(m_.expansionReduction);
            // The reduction must at least bring the opening amount down to the maximum and cannot
            // exceed the opening amount. With 85 at 500 and 81 at 300 the range is 200 to 500, and
            // a typed 100 or 600 becomes 200. With 92 marked on the first N6 the typed value
            // stands.
            if (reduction < pos(s085 - s081) || reduction > s085)
                set(m_.expansionReduction, pos(s085 - s081));
        }
    }
    // This part also runs when no N6 is attached. The sums are then 0, which clears the range and
    // the two limit fields left from an earlier link.
    s_.expansionReductionMin = pos(s085 - s081);
    s_.expansionReductionMax = s085;
    set(m_.n6InterestLimit, s053);
    set(m_.n6ExpansionLimit, room);
}

void ResultChain::transferToN6()
{
    if (firstAttachedN6() != 0) {
        s_.n6Attached = 1;
        double earlier = 0;
        for (int id : m_.earlierReserves)
            earlier += v(id);
        // What remains after the reversal plus this year's own allocation. allocateReserveReversal
        // must have run first, since it fills both reserveCopy and the remaining rows.
        double left = v(m_.reserveCopy);
        for (int id : m_.reservesLeft)
            left += v(id);
        for (int n = f_.firstInstance(form::N6); n != 0; n = f_.nextInstance(form::N6, n)) {
            if (!attachedN6(n))
                continue;
            // g reads the field afresh at each use, so the puts below build on one another: 88
            // needs 86 and 87 in place, and 81 needs 80.
            auto g = [&](int no) { return f_.getFieldValue(n6::f(no), n); };
            auto put = [&](int no, double value) { f_.setFieldValue(n6::f(no), value, n); };
            // An N6 with 92 marked keeps its own 86, 87 and 67. The mark is read per instance
            // here, unlike firstN6Ticked092.
            const bool own = f_.isXSet(n6::f(92), n) != 0;
            put(55, v(m_.positiveAllocation));
            put(56, pos(g(53) - g(55)));
            if (!own) {
                put(86, v(m_.expansionIncrease));
                put(87, v(m_.expansionReduction));
            }
            put(88, pos(g(85) + g(86) - g(87)));
            f_.setFieldEnabled(n6::f(10), 0);
            put(10, earlier);
            if (!own)
                put(67, left);
            put(56, pos(g(53) - g(55)));
            const double plus = g(60) + g(61) + g(62) + g(63) + g(64);
            // The signed balance goes to 74 when positive and to 75 when negative. Field 80 has
            // the same terms in another grouping. A balance of 1000 gives 74 = 1000, 75 = 0, 80 =
            // 1000 and 81 = 1389; a balance of -200 gives 75 = 200 and 0 in the other three.
            const double dd = (plus + g(70) + g(71) + g(72)) - (g(65) + g(66) + g(67) + g(69) + g(73));
            put(74, pos(dd));
            put(75, neg(dd));
            put(80, pos(plus - (g(65) + g(66) + g(69)) + (g(70) + g(71) + g(72)) - (g(67) + g(73))));
            put(81, halfUp(g(80) * 1.3889));
        }
    }
    // Read back after the writes, because 81 has just changed and the expansion limits depend on
    // it. The call stands outside the condition so that a detached N6 also resets the limits.
    collectN6Values();
}

// ---- B: reversal of tax-allocation reserves ----

void ResultChain::allocateReserveReversal(bool silent)
{
    const auto& r = m_.earlierReserves;
    const double reversal = v(m_.reversal);
    double total = 0;
    for (int id : r)
        total += v(id);
    if (total < reversal && !quiet() && !silent)
        f_.warningMessage(m_.reversalWarning, kit::mb::Ok, kit::mb::IconExclamation);
    if (total > 0) {
        // Six earlier reserves go into five remaining rows, so the two oldest share the first row.
        // With reserves 100, 200 and 300 first and a reversal of 450, x is -150: row 0 becomes 0,
        // 150 is carried on, and row 1 becomes 300 - 150 = 150. Later rows keep their full
        // reserve.
        double x = v(r[0]) + v(r[1]) - reversal;
        set(m_.reservesLeft[0], pos(x));
        double rest = neg(x);
        for (int k = 1; k < 5; ++k) {
            x = v(r[k + 1]) - rest;
            set(m_.reservesLeft[k], pos(x));
            // The part this row could not cover moves to the next. Whatever is left after the last
            // row is dropped, which is the case the warning above reports.
            rest = neg(x);
        }
    } else {
        // Nothing to take the reversal from: no stale rows are left to reach N6.
        for (int id : m_.reservesLeft)
            set(id, 0);
    }
    set(m_.reserveCopy, v(m_.reserveAllocation));
    if (m_.reservesLeftTotal != 0) {
        double left = v(m_.reserveCopy);
        for (int id : m_.reservesLeft)
            left += v(id);
        set(m_.reservesLeftTotal, left);
    }
}

// ---- C: the chain ----

void ResultChain::depreciationStep()
{
    if (!m_.depreciationLines.empty())
        set(m_.depreciationTotal, sum(m_.depreciationLines));
}

void ResultChain::resultSteps(bool marksSet)
{
    set(m_.result, sum(m_.income) - sum(m_.costs));
    const double percent = v(m_.sharePercent);
    // A share amount typed without a percentage must survive, so it is recalculated only when a
    // percentage is given or zero was entered on purpose. A result of 1001 at 50 % gives 500.5,
    // rounded to 501.
    if (percent != 0 || f_.isExplicitZero(m_.sharePercent))
        set(m_.shareAmount, halfUp(v(m_.result) * percent / 100));
    if (anyFilled(m_.income) || anyFilled(m_.costs) || f_.isFieldFilled(m_.shareAmount) || marksSet)
        set(m_.resultAfterShare, v(m_.result) - v(m_.shareAmount));
}

void ResultChain::adjustedResultStep()
{
    set(m_.adjustedResult, v(m_.resultAfterShare) + sum(m_.addedAdjustments) - sum(m_.subtractedAdjustments));
    double copy = v(m_.adjustedResult);
    // Without an intermediate field, as on N1, the copy equals the adjusted result.
    if (m_.adjustedIntermediate != 0) {
        copy += v(m_.adjustedPlus) - v(m_.adjustedMinus);
        set(m_.adjustedIntermediate, copy);
    }
    set(m_.adjustedCopy, copy);
}

// Sets the foundationZeroed field to 0 when the form this one is attached under is an INK3, found
// by matching attachment numbers. That field is among the deductions, so interestBaseStep has to
// come afterwards.
void ResultChain::foundationRule()
{
    const int self = f_.getAttachmentNumber(m_.formNo);
    if (self == 0)
        return;
    const int parent = f_.getParentAttachmentNumber(m_.formNo);
    for (int n = f_.firstInstance(form::INK3); n != 0; n = f_.nextInstance(form::INK3, n))
        if (parent != 0 && f_.getAttachmentNumber(form::INK3, n) == parent) {
            set(m_.foundationZeroed, 0);
            return;
        }
}

void ResultChain::interestBaseStep()
{
    set(m_.interestBase, v(m_.adjustedCopy) - sum(m_.deductions));
}

void ResultChain::positiveAllocationStep()
{
    const double limit = v(m_.n6InterestLimit);
    const double p = v(m_.positiveAllocation);
    // During a recalculation a typed allocation is not cut to the limit; the ticked maximum box
    // still sets it, provided the unlimited box is not ticked.
    const bool capped = s_.n6Attached == 1 && !quiet();
    // The unlimited box lifts the cap from the interest base but not the one from N6. With limit
    // 500, base 300 and 400 typed, the amount becomes 300 without the box and stays 400 with it.
    if (!x(m_.unlimitedBox)) {
        const double most = minOf(limit, pos(v(m_.interestBase)));
        if (x(m_.maxAllocationBox) || (capped && most < p))
            set(m_.positiveAllocation, most);
    } else if (capped && limit < p) {
        set(m_.positiveAllocation, limit);
    }
}

// 30 % of the reserve base, with a negative base counting as 0: a base of 1001 gives 300.3,
// rounded to 300.
double ResultChain::maxReserveAllocation() const
{
    return halfUp(pos(v(m_.reserveBase)) * 0.3);
}

void ResultChain::reserveSteps()
{
    set(m_.reserveBase,
        v(m_.interestBase) + v(m_.negativeAllocation) + v(m_.reversal) - v(m_.positiveAllocation));
    // A recalculation refreshes the base but leaves the allocation as it stands, even with the
    // maximum box ticked.
    if (quiet())
        return;
    const double most = maxReserveAllocation();
    const double allocation = v(m_.reserveAllocation);
    if (x(m_.maxReserveBox) || allocation < 0 || most < allocation)
        set(m_.reserveAllocation, most);
}

double ResultChain::maxExpansionIncrease() const
{
    return minOf(v(m_.n6ExpansionLimit), pos(v(m_.expansionBase)));
}

void ResultChain::expansionSteps()
{
    set(m_.expansionBase, v(m_.reserveBase) - v(m_.reserveAllocation));
    const double most = maxExpansionIncrease();
    // Unlike the reserve allocation, the ticked maximum box takes effect during a recalculation
    // too. When the increase is set here the reduction falls to its lowest permitted value, unless
    // 92 is marked on the first N6.
    if (x(m_.maxExpansionBox) || (s_.n6Attached == 1 && !quiet() && most < v(m_.expansionIncrease))) {
        set(m_.expansionIncrease, most);
        if (!firstN6Ticked092())
            set(m_.expansionReduction, s_.expansionReductionMin);
    }
}

void ResultChain::pensionTaxStep()
{
    const int t = m_.pensionTax;
    // A typed tax is kept unless it is negative. Clearing the user-entered mark afterwards lets
    // later runs follow the premiums again. The rate is used as a fraction, whereas
    // contributionRate is a percentage divided by 100.
    if (!f_.isUserEntered(t) || v(t) < 0) {
        const double rate = f_.getAvgiftssats(m_.fiscalCalendarBox, m_.fiscalFrom);
        set(t, std::floor(pos(v(m_.pensionPremiums) * rate)));
        f_.setUserEntered(t, 0);
    }
}

// Takes in the pension tax, so pensionTaxStep has to run before it.
void ResultChain::contributionBaseStep()
{
    set(m_.contributionBase, (v(m_.expansionBase) + v(m_.expansionReduction) + v(m_.contributionsReversed)) -
                                 (v(m_.expansionIncrease) + v(m_.contributionsCharged) + v(m_.pensionPremiums) +
                                  v(m_.pensionTax)));
}

void ResultChain::deductionStep(bool noQuestion)
{
    const int dd = m_.contributionDeduction;
    if (f_.getMainFormNo() == form::INK3) {
        set(dd, 0);
        return;
    }
    // Must come before the rate field is read below, as it works on that field.
    f_.setRate20Or25(m_.personalNumber, m_.activeBox, m_.contributionRate);
    const double base = v(m_.contributionBase);
    // A base below 1000, negative ones included, gives no deduction, whether or not one was typed.
    if (base < 1000) {
        set(dd, 0);
        return;
    }
    // A typed deduction larger than the whole base loses its user-entered mark here, so it is
    // replaced below without a question.
    if (std::fabs(base) < std::fabs(v(dd)))
        f_.setUserEntered(dd, 0);
    const double rate = v(m_.contributionRate);
    // The question compares with the half-up amount on both forms. At 25 % of 1002 the threshold
    // is 251, so a typed 251 raises no question on N1 either, although N1 itself would calculate
    // 250.
    if (!quiet() && !noQuestion && f_.isUserEntered(dd) && (!m_.questionOnlyWithRate || rate != 0) &&
        halfUp(rate * base / 100) < v(dd)) {
        const std::string text = std::string("Du har själv ändrat egenavgifterna på sidan ") + m_.deductionPage +
                                 ", de överstiger nu " + doubleToString(rate, 1).data() + " % av underlaget (" +
                                 doubleToString(base, 1).data() +
                                 "). Vill du att programmet automatiskt ska ändra detta ?";
        // Yes clears the mark so that the calculation below replaces the amount; any other answer
        // keeps the typed one.
        if (f_.askYesNo(RWCString(text), kit::mb::IconQuestion) == 1)
            f_.setUserEntered(dd, 0);
    }
    // The rounding differs by form: 25 % of 1002 is 250.5, which becomes 250 on N1 and 251 on N2.
    if (!f_.isUserEntered(dd))
        set(dd, m_.deductionRoundedDown ? roundedDown(rate * base / 100) : halfUp(base * rate / 100));
}

void ResultChain::surplusSteps()
{
    const double x = v(m_.contributionBase) + v(m_.furtherItem) + v(m_.usedAgainstEmployment) -
                     v(m_.contributionDeduction);
    set(m_.surplus, pos(x));
    set(m_.deficit, neg(x));
    const int items[] = {m_.contributionDeduction, m_.furtherItem, m_.usedAgainstEmployment};
    // On N1 a filled contribution base is enough to mark the surplus as an explicit zero, and a
    // filled deficit takes the mark away again. On N2 the base does not count: one of the three
    // items must be filled and the deficit must be 0.
    if (m_.surplusZeroWhenAnyFilled) {
        if (anyFilled(items) || f_.isFieldFilled(m_.contributionBase))
            f_.setExplicitZero(m_.surplus, 1);
        if (f_.isFieldFilled(m_.deficit))
            f_.setExplicitZero(m_.surplus, 0);
    } else {
        f_.setExplicitZero(m_.surplus, v(m_.deficit) == 0 && anyFilled(items) ? 1 : 0);
    }
    if (m_.vatTotal != 0)
        set(m_.vatTotal, sum(m_.vatLines));
}

// Tests the balance before the contribution deduction and the amount used against employment, so
// it can differ from whether the deficit field holds an amount.
bool ResultChain::deficitHintApplies() const
{
    return x(m_.activeBox) && v(m_.contributionBase) + v(m_.furtherItem) < 0;
}

void ResultChain::hintStep()
{
    if (deficitHintApplies()) {
        f_.setFieldEnabled(m_.hintBox, 1);
        f_.setFieldText(m_.hintText, HintText);
        f_.setFieldText(m_.hintPicture, HintPicture);
    } else {
        // Clears text and picture as well, so that no old hint remains once the business is no
        // longer in deficit.
        f_.setFieldEnabled(m_.hintBox, 0);
        f_.setFieldText(m_.hintText, "");
        f_.setFieldText(m_.hintPicture, "");
    }
}

void ResultChain::showHintInfo()
{
    if (deficitHintApplies())
        f_.informationMessage(HintInfo, kit::mb::Ok, kit::mb::IconInformation);
}

void ResultChain::runResultOnly()
{
    depreciationStep();
    resultSteps(false);
}

void ResultChain::run(bool marksSet, bool noQuestion)
{
    // N2 sends its allocations to N6 before this run recalculates them, and so gets fresh limits
    // for the steps that follow. N1 sends them after reserveSteps, so its positiveAllocationStep
    // uses the limits collected earlier.
    if (m_.reversalFirst) {
        allocateReserveReversal(false);
        transferToN6();
    }
    depreciationStep();
    resultSteps(marksSet);
    adjustedResultStep();
    foundationRule();
    interestBaseStep();
    positiveAllocationStep();
    reserveSteps();
    if (!m_.reversalFirst) {
        // Silent, so on N1 the chain itself gives no warning about too large a reversal.
        allocateReserveReversal(true);
        transferToN6();
    }
    // Needs the expansion limit and the reduction range that transferToN6 has just refreshed, on
    // either order.
    expansionSteps();
    pensionTaxStep();
    contributionBaseStep();
    deductionStep(noQuestion);
    surplusSteps();
    hintStep();
}

// ---- D: checks of a changed field ----

void ResultChain::checkPositiveAllocation()
{
    // The tests are independent, so one value can raise several messages. Only a negative amount
    // is corrected here; amounts above a limit are left for positiveAllocationStep.
    const double p = v(m_.positiveAllocation);
    if (!x(m_.unlimitedBox) && v(m_.interestBase) < p)
        f_.warningMessage("Positiv räntefördelning överstiger överskott.", kit::mb::Ok, kit::mb::IconExclamation);
    if (s_.n6Attached == 1 && v(m_.n6InterestLimit) < p)
        f_.warningMessage("Positiv räntefördelning överstiger fördelningsbeloppet på blankett N6.", kit::mb::Ok,
                          kit::mb::IconExclamation);
    if (p < 0) {
        f_.warningMessage("Räntefördelningen kan inte vara negativ.", kit::mb::Ok, kit::mb::IconExclamation);
        set(m_.positiveAllocation, 0);
    }
}

// An allocation out of range is corrected in any case, but the message appears only when the user
// changed this field, not when a change elsewhere lowered the maximum.
void ResultChain::checkReserveAllocation(bool changedItself)
{
    const double allocation = v(m_.reserveAllocation);
    const double most = maxReserveAllocation();
    if (allocation < 0 || most < allocation) {
        if (changedItself)
            f_.warningMessage("Avsättning till periodiseringsfond överstiger 30 % av överskottet.", kit::mb::Ok,
                              kit::mb::IconExclamation);
        set(m_.reserveAllocation, most);
    }
}

void ResultChain::checkExpansionIncrease()
{
    if (s_.n6Attached == 1 && maxExpansionIncrease() < v(m_.expansionIncrease))
        f_.warningMessage("Avsättning till expansionsmedel överstiger överskott/takbelopp.", kit::mb::Ok,
                          kit::mb::IconExclamation);
}

void ResultChain::checkExpansionReduction()
{
    if (s_.n6Attached != 1)
        return;
    // During a recalculation the stored range may be out of date, so it is collected again before
    // the test.
    if (quiet())
        collectN6Values();
    const double reduction = v(m_.expansionReduction);
    if (reduction < s_.expansionReductionMin || reduction > s_.expansionReductionMax) {
        const std::string text = std::string("Minskningen av expansionmedel ska ligga i intervallet ") +
                                 doubleToString(s_.expansionReductionMin, 1).data() + "-" +
                                 doubleToString(s_.expansionReductionMax, 1).data();
        f_.warningMessage(RWCString(text), kit::mb::Ok, kit::mb::IconExclamation);
        // With 92 marked on the first N6 the user is warned but the typed reduction stays.
        if (!firstN6Ticked092())
            set(m_.expansionReduction, s_.expansionReductionMin);
    }
}

void ResultChain::checkPassive()
{
    if (x(m_.passiveBox))
        f_.warningMessage("Ej för passiv näringsverksamhet.", kit::mb::Ok, kit::mb::IconExclamation);
}

void ResultChain::productStep()
{
    // If either factor is 0 the product keeps its former value, so one typed directly is not
    // wiped.
    if (v(m_.amount) != 0 && v(m_.factor) != 0)
        set(m_.product, v(m_.amount) * v(m_.factor));
    if (!f_.formExists(form::INK1, 1))
        return;
    double total = 0;
    auto add = [&](int formNo, int fieldId) {
        for (int n = f_.firstInstance(formNo); n != 0; n = f_.nextInstance(formNo, n))
            for (int i = f_.firstInstance(form::INK1); i != 0; i = f_.nextInstance(form::INK1, i))
                if (f_.isAttachedTo(form::INK1, i, formNo, n)) {
                    total += f_.getFieldValue(fieldId, n);
                    // Stops at the first matching INK1, so a business attached to several is added
                    // once.
                    break;
                }
    };
    add(form::N1, 150000933);
    add(form::N2, 155005933);
    add(form::N3A, 196000933);
    // Decimals are dropped from the total, not from each product: 100.6 + 100.6 gives 201. The sum
    // goes to INK1 instance 1.
    f_.setFieldValue(102005926, std::trunc(total), 1);
}

// ---- E: commands ----

double ResultChain::maxPositiveAllocation() const
{
    const double limit = v(m_.n6InterestLimit);
    return x(m_.unlimitedBox) ? limit : minOf(limit, pos(v(m_.interestBase)));
}

// Writes the percentage but does not run the chain; for choices 2 to 4 the share amount follows
// when resultSteps next runs.
int ResultChain::applyShareChoice(int choice)
{
    switch (choice) {
    case 0:
        set(m_.sharePercent, 0);
        // The explicit zero makes resultSteps calculate a share of 0; a plain 0 would count as no
        // percentage given.
        f_.setExplicitZero(m_.sharePercent, 1);
        set(m_.shareAmount, 0);
        f_.setExplicitZero(m_.shareAmount, 0);
        break;
    case 2: set(m_.sharePercent, 50); break;
    // Two decimals, not an exact third: a result of 300000 gives a share of 99990.
    case 3: set(m_.sharePercent, 33.33); break;
    case 4: set(m_.sharePercent, 25); break;
    default: return 0;
    }
    return m_.sharePercent;
}

} // namespace resultchain
