// The business result chain over the N1 and N2 field maps: the contribution deduction and its
// rounding, the typed deduction and its question, the reserve reversal, the interest allocation,
// reserve and expansion fund with and without N6, the foundation's return, the deficit hint, the
// field checks with their messages and the commands.

#include "BusinessFixture.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/business/ResultChain.h"

#include <gtest/gtest.h>

using namespace resultchain;

namespace {

// A field id is the page's number followed by the field number, so n1(63) is 150000063. The chain
// runs on page 1 of N1 but on page 2 of N2, which is why n2() points at page 2 and the first page
// has n2p1().
constexpr int n1(int no) { return 150000000 + no; }
constexpr int n1p2(int no) { return 150005000 + no; }
constexpr int n2(int no) { return 155005000 + no; }
constexpr int n2p1(int no) { return 155000000 + no; }
constexpr int n6f(int no) { return 185000000 + no; }

// Both business forms are attached for every test, so the same steps can run over either field
// map. The fixture's return keeps the stored field values, and a Chained adds a page and a chain
// state on top of them.
class ResultChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        n1Inst = r.attach(form::N1, 1);
        n2Inst = r.attach(form::N2, 1);
    }
    // A page object of the form's chain page with its own chain state.
    struct Chained {
        Chained(biztest::BusinessReturn& r, const FieldMap& map, int instance)
            : page(&r.list(), map.pageId, instance), chain(page, map, state)
        {
        }
        CVtForm page;
        ChainState state;
        // Declared last because members are initialised in the order of declaration: the chain is
        // built from page and state, which must exist by then. The tests read in state what the
        // chain has written there.
        ResultChain chain;
    };
    const FieldMap& mapOf(bool useN1) { return useN1 ? n1Map() : n2Map(); }
    int instOf(bool useN1) { return useN1 ? n1Inst : n2Inst; }
    // Income, active box and a personal number born 1960 (rate 25).
    void activeBusiness(Chained& c, const FieldMap& m, double income)
    {
        // This only fills in fields. The caller still has to run the chain, and can change further
        // fields before it does.
        c.page.setFieldValue(m.income[0], income);
        c.page.setFieldText(m.activeBox, "X");
        c.page.setFieldText(m.personalNumber, "600101-1234");
    }
    // A child form refers to its parent by this attachment number and not by the parent's instance
    // number, so anything hung under a form has to go through it.
    int ownAttachment(int formNo, int instance) { return r.form().getAttachmentNumber(formNo, instance); }

    biztest::BusinessReturn r;
    int n1Inst = 0, n2Inst = 0;
};

TEST_F(ResultChainTest, ContributionDeductionByBaseAndFormRounding)
{
    // base is the income that reaches the contribution base, typed a deduction entered by hand
    // with 0 for none, and deduction what the chain must leave in the field.
    struct Case {
        bool n1;
        double base, typed, deduction;
    };
    // 999: nothing, even when typed; 1000: a quarter; 1002 × 25 % = 250.5 down on N1, half up on N2.
    for (const Case k : {Case{true, 999, 100, 0}, Case{false, 999, 100, 0}, Case{true, 1000, 0, 250},
                         Case{false, 1000, 0, 250}, Case{true, 1002, 0, 250}, Case{false, 1002, 0, 251}}) {
        const FieldMap& m = mapOf(k.n1);
        Chained c(r, m, instOf(k.n1));
        activeBusiness(c, m, k.base);
        c.page.setFieldValue(m.contributionDeduction, k.typed);
        // The mark is what tells a typed deduction from a calculated one, so it is set only where
        // the case has a typed amount.
        c.page.setUserEntered(m.contributionDeduction, k.typed != 0);
        c.chain.run();
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.contributionBase), k.base) << k.n1 << " " << k.base;
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.contributionRate), 25) << k.n1;
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.contributionDeduction), k.deduction) << k.n1 << " " << k.base;
        // Whatever the rounding took or gave must show up in the surplus as well: 1002 − 250 = 752
        // on N1 and 1002 − 251 = 751 on N2.
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.surplus), k.base - k.deduction) << k.n1 << " " << k.base;
    }
}

TEST_F(ResultChainTest, TypedDeductionAboveTheRateAsksAndTheAnswerDecides)
{
    for (bool useN1 : {true, false}) {
        for (bool yes : {true, false}) {
            const FieldMap& m = mapOf(useN1);
            Chained c(r, m, instOf(useN1));
            activeBusiness(c, m, 10000);
            // The limit is 25 % of 10000 = 2500, so the typed 3000 is above it and brings up the
            // question. Value and mark are set again in each round because the rounds reuse the
            // same form instances, where a yes has put 2500.
            c.page.setFieldValue(m.contributionDeduction, 3000);
            c.page.setUserEntered(m.contributionDeduction, 1);
            // The boxes pile up in the shared main window, so they are cleared before the run that
            // is to show exactly one.
            r.mainWindow.boxes.clear();
            r.mainWindow.boxAnswers = {yes ? kit::mb::IdYes : kit::mb::IdNo};
            c.chain.run();
            ASSERT_EQ(r.mainWindow.boxes.size(), 1u) << useN1;
            EXPECT_EQ(r.boxTexts(), std::string("Du har själv ändrat egenavgifterna på sidan ") +
                                        (useN1 ? "N1-1" : "N2-2") +
                                        ", de överstiger nu 25 % av underlaget (10000). Vill du att programmet "
                                        "automatiskt ska ändra detta ?|");
            // Yes replaces the typed amount by the calculated 2500, no keeps 3000, and the surplus
            // follows the amount that stands: 7500 or 7000.
            EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.contributionDeduction), yes ? 2500 : 3000) << useN1 << yes;
            EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.surplus), yes ? 7500 : 7000);
        }
    }
    // N2 with the no-question flag, and N1 with a typed rate of 0, keep the value without asking.
    Chained c2(r, n2Map(), n2Inst);
    c2.page.setFieldValue(n2(70), 3000);
    c2.page.setUserEntered(n2(70), 1);
    r.mainWindow.boxes.clear();
    c2.chain.run(false, true);
    Chained c1(r, n1Map(), n1Inst);
    c1.page.setFieldValue(n1(100), 0);
    // Without the mark the rate of 0 would not count as typed, and the birth year would give 25
    // again.
    c1.page.setUserEntered(n1(100), 1);
    c1.page.setFieldValue(n1(73), 3000);
    c1.page.setUserEntered(n1(73), 1);
    c1.chain.run();
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    EXPECT_DOUBLE_EQ(c2.page.getFieldValue(n2(70)), 3000);
    EXPECT_DOUBLE_EQ(c1.page.getFieldValue(n1(73)), 3000);
}

TEST_F(ResultChainTest, ReversalIsTakenFromTheOldestReserves)
{
    // reserves runs from the oldest to the newest. left has one row fewer because the oldest
    // reserve has no row of its own afterwards: left[i] is what remains of reserves[i + 1].
    struct Case {
        std::array<double, 6> reserves;
        double reversal;
        std::array<double, 5> left;
        bool warns;
    };
    // In the first case 35000 uses up 10000 and 20000 and takes 5000 from the third reserve,
    // leaving 25000. In the second only 60000 is there for 70000, so everything goes to 0 and a
    // warning follows. The third takes 5000, 0 and 1000, exactly 6000, and leaves the newer ones
    // untouched.
    const Case cases[] = {
        {{10000, 20000, 30000, 0, 0, 0}, 35000, {0, 25000, 0, 0, 0}, false},
        {{10000, 20000, 30000, 0, 0, 0}, 70000, {0, 0, 0, 0, 0}, true},
        {{5000, 0, 1000, 2000, 3000, 4000}, 6000, {0, 0, 2000, 3000, 4000}, false},
        // Nothing to reverse from: rows left of an earlier run do not stay.
        {{0, 0, 0, 0, 0, 0}, 5000, {0, 0, 0, 0, 0}, true},
    };
    for (bool useN1 : {true, false}) {
        for (const Case& k : cases) {
            const FieldMap& m = mapOf(useN1);
            Chained c(r, m, instOf(useN1));
            for (int i = 0; i < 6; ++i)
                c.page.setFieldValue(m.earlierReserves[i], k.reserves[i]);
            // 777 stands for the result of an earlier run; a row that the step forgot to write
            // would still show it.
            for (int id : m.reservesLeft)
                c.page.setFieldValue(id, 777);
            c.page.setFieldValue(m.reversal, k.reversal);
            c.page.setFieldValue(m.reserveAllocation, 400);
            r.mainWindow.boxes.clear();
            c.chain.allocateReserveReversal(false);
            for (int i = 0; i < 5; ++i)
                EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.reservesLeft[i]), k.left[i]) << useN1 << k.reversal << i;
            // The new allocation of this year is carried over as it is, outside the reversal.
            EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.reserveCopy), 400);
            EXPECT_EQ(r.mainWindow.boxes.size(), k.warns ? 1u : 0u) << useN1 << k.reversal;
            if (k.warns) {
                EXPECT_EQ(r.boxTexts(), std::string(m.reversalWarning) + "|");
            }
            if (!useN1) {
                // On N2 field 965 of page 1 adds the new allocation to what is left, in the first
                // case 400 + 25000 = 25400.
                double total = 400;
                for (double x : k.left)
                    total += x;
                EXPECT_DOUBLE_EQ(c.page.getFieldValue(n2p1(965)), total);
            }
            // Silent: no warning.
            r.mainWindow.boxes.clear();
            c.chain.allocateReserveReversal(true);
            EXPECT_TRUE(r.mainWindow.boxes.empty());
        }
    }
}

TEST_F(ResultChainTest, AllocationsWithoutN6FollowTheirBoxes)
{
    Chained c(r, n1Map(), n1Inst);
    activeBusiness(c, n1Map(), 100000);
    // No N6: box 910 gives an allocation of 0 (the limit is 0); a typed one stays without the box.
    c.page.setFieldValue(n1(63), 5000);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(63)), 5000);
    // 095 is the amount before the interest allocation and 096 the amount after it, 100000 − 5000
    // = 95000.
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(95)), 100000);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(96)), 95000);
    c.page.setFieldText(n1(910), "X");
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(63)), 0);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(96)), 100000);
    // Box 911: 30 % of the reserve base; with a negative base 0.
    c.page.setFieldText(n1(911), "X");
    c.chain.run();
    // The reserve is worked out on 096, after the interest allocation: 30 % of 100000 = 30000,
    // which leaves 70000 in 097.
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(68)), 30000);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(97)), 70000);
    // 030 is the income that activeBusiness has filled, so emptying it and putting a cost into 035
    // turns the base to −5000.
    c.page.setFieldValue(n1(30), 0);
    c.page.setFieldValue(n1(35), 5000);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(96)), -5000);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(68)), 0);
    // A typed allocation above 30 % is cut down; a negative one too.
    c.page.setFieldText(n1(911), "");
    // The base is now 10000, so at most 3000 of the typed 4000 can stay even though box 911 is
    // off.
    c.page.setFieldValue(n1(30), 10000);
    c.page.setFieldValue(n1(35), 0);
    c.page.setFieldValue(n1(68), 4000);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(68)), 3000);
    // Pension premiums: the tax at 24.26 %, floored; a typed tax stays, a negative one is recomputed.
    c.page.setFieldValue(n1(61), 1001);
    c.chain.run();
    // 1001 × 24.26 % = 242.84, and rounding to the nearest whole number would give 243.
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(62)), 242);
    c.page.setFieldValue(n1(62), 100);
    c.page.setUserEntered(n1(62), 1);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(62)), 100);
    // The negative value gets through although the field is still marked as typed; the run puts
    // the calculated tax back and removes the mark.
    c.page.setFieldValue(n1(62), -1);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(62)), 242);
    EXPECT_EQ(c.page.isUserEntered(n1(62)), 0);
}

TEST_F(ResultChainTest, N6LimitsTheAllocationsAndIsKeptInStep)
{
    // The N6 hangs under the N1 through its attachment number. It allows a positive allocation of
    // 8000, has 1500 as the negative one, a maximum fund of 0 and an opening fund of 40000. The 0
    // agrees with its empty column B, from which the chain works out 081 again.
    const int n6 = r.attach(form::N6, ownAttachment(form::N1, n1Inst));
    r.set(n6f(53), 8000, n6);
    r.set(n6f(54), 1500, n6);
    r.set(n6f(81), 0, n6);
    r.set(n6f(85), 40000, n6);
    Chained c(r, n1Map(), n1Inst);
    activeBusiness(c, n1Map(), 100000);
    c.page.setFieldValue(n1(63), 20000);
    c.page.setFieldValue(n1(69), 9000);
    // The values of N6 are fetched into the page and the chain state first; the limits used by
    // run() come from there.
    c.chain.collectN6Values();
    EXPECT_EQ(c.state.n6Attached, 1);
    // A maximum fund of 0: the reduction greyed and equal to the opening fund.
    EXPECT_EQ(r.enabledState(n1(70)), 0);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(70)), 40000);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(65)), 1500);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(904)), 8000);
    // The least reduction is the part of the opening fund above the maximum fund, here 40000 − 0.
    EXPECT_DOUBLE_EQ(c.state.expansionReductionMin, 40000);
    c.chain.run();
    // The typed 20000 is cut to the 8000 that N6 allows. No increase is possible with a maximum
    // fund of 0, so the 9000 goes too.
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(63)), 8000);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(69)), 0);
    // The N6 instance took this form's figures (the increase as it stood before the run cut it).
    EXPECT_DOUBLE_EQ(r.get(n6f(86), n6), 9000);
    // The transfer to N6 happens before the cut within one run, so it takes a second run for N6 to
    // see the increase of 0.
    c.chain.run();
    EXPECT_DOUBLE_EQ(r.get(n6f(86), n6), 0);
    EXPECT_DOUBLE_EQ(r.get(n6f(55), n6), 8000);
    EXPECT_DOUBLE_EQ(r.get(n6f(56), n6), 0);
    EXPECT_DOUBLE_EQ(r.get(n6f(87), n6), 40000);
    EXPECT_DOUBLE_EQ(r.get(n6f(88), n6), 0);
    // Its own column B: 080 and the maximum fund 081 = 080 × 1.3889.
    r.set(n6f(60), 10000, n6);
    c.chain.transferToN6();
    EXPECT_DOUBLE_EQ(r.get(n6f(80), n6), 10000);
    EXPECT_DOUBLE_EQ(r.get(n6f(81), n6), 13889);
    // Detached, the N6 no longer caps anything.
    r.form().setParentAttachmentNumber(form::N6, n6, 0);
    // The state still says that an N6 is attached until the values are collected again, so this
    // call has to come before the run.
    c.chain.collectN6Values();
    EXPECT_EQ(c.state.n6Attached, 0);
    c.page.setFieldValue(n1(63), 20000);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(63)), 20000);
}

TEST_F(ResultChainTest, FoundationReturnZeroesTheDeductions)
{
    r.form().removeForm(form::INK1, 1);
    const int ink3 = r.attach(form::INK3, 0);
    // With the INK1 gone and the N1 hung under an INK3, the return is a foundation's.
    r.form().setParentAttachmentNumber(form::N1, n1Inst, ownAttachment(form::INK3, ink3));
    Chained c(r, n1Map(), n1Inst);
    activeBusiness(c, n1Map(), 50000);
    c.page.setFieldValue(n1(58), 7000);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(58)), 0);
    // For this active business 25 % of 50000 would otherwise give a deduction of 12500. Here both
    // deductions are 0 and the whole 50000 stays as surplus.
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(73)), 0);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(75)), 50000);
}

TEST_F(ResultChainTest, DeficitHintFollowsActiveBoxAndSum)
{
    for (bool useN1 : {true, false}) {
        const FieldMap& m = mapOf(useN1);
        Chained c(r, m, instOf(useN1));
        // An income of 0 against costs of 3000 gives the deficit. The hint needs both this and the
        // active box, which is taken away further down.
        activeBusiness(c, m, 0);
        c.page.setFieldValue(m.costs[0], 3000);
        c.chain.run();
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.deficit), 3000);
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(m.surplus), 0);
        EXPECT_EQ(r.enabledState(m.hintBox), 1);
        EXPECT_EQ(r.str(m.hintText, instOf(useN1)), HintText);
        // A plain file name of the program folder, never a path.
        EXPECT_EQ(r.str(m.hintPicture, instOf(useN1)), "glodlampa.bmp");
        r.mainWindow.boxes.clear();
        c.chain.showHintInfo();
        EXPECT_EQ(r.boxTexts(), std::string(HintInfo) + "|");
        // The deficit is still there, so it is the missing tick alone that greys the hint box and
        // empties its text and picture.
        c.page.setFieldText(m.activeBox, "");
        c.chain.run();
        EXPECT_EQ(r.enabledState(m.hintBox), 0);
        EXPECT_EQ(r.str(m.hintText, instOf(useN1)), "");
        EXPECT_EQ(r.str(m.hintPicture, instOf(useN1)), "");
    }
}

TEST_F(ResultChainTest, ChecksWarnWithTheirTexts)
{
    const int n6 = r.attach(form::N6, ownAttachment(form::N1, n1Inst));
    r.set(n6f(53), 1000, n6);
    r.set(n6f(81), 5000, n6);
    r.set(n6f(85), 3000, n6);
    // Column B of N6 that gives its maximum fund 081 = 3600 × 1.3889 = 5000 again when the chain
    // brings N6 up to date.
    r.set(n6f(60), 3600, n6);
    Chained c(r, n1Map(), n1Inst);
    activeBusiness(c, n1Map(), 500);
    c.chain.collectN6Values();
    c.chain.run();
    r.mainWindow.boxes.clear();
    // 2000 is above both the surplus of 500 and the 1000 allowed by N6, so two messages come, in
    // this order. boxTexts() ends every text with a bar, so comparing the whole string also proves
    // that no further box came up.
    c.page.setFieldValue(n1(63), 2000);
    c.chain.checkPositiveAllocation();
    EXPECT_EQ(r.boxTexts(), "Positiv räntefördelning överstiger överskott.|Positiv räntefördelning överstiger "
                            "fördelningsbeloppet på blankett N6.|");
    r.mainWindow.boxes.clear();
    c.page.setFieldValue(n1(63), -5);
    c.chain.checkPositiveAllocation();
    EXPECT_EQ(r.boxTexts(), "Räntefördelningen kan inte vara negativ.|");
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(63)), 0);

    // The field was just set to 0 by the check; the run brings the sums that depend on it up to
    // date before the reserve is tested.
    c.chain.run();
    r.mainWindow.boxes.clear();
    c.page.setFieldValue(n1(68), 1000);
    c.chain.checkReserveAllocation(true);
    EXPECT_EQ(r.boxTexts(), "Avsättning till periodiseringsfond överstiger 30 % av överskottet.|");
    // Besides warning, the check lowers the amount to the limit, 30 % of 500 = 150.
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(68)), 150);

    r.mainWindow.boxes.clear();
    c.page.setFieldValue(n1(69), 9000);
    c.chain.checkExpansionIncrease();
    EXPECT_EQ(r.boxTexts(), "Avsättning till expansionsmedel överstiger överskott/takbelopp.|");

    r.mainWindow.boxes.clear();
    // The upper end of the interval is the opening fund, 3000. The lower end is 0 because that
    // fund is below the maximum of 5000, so nothing has to be reduced. An amount outside goes back
    // to 0.
    c.page.setFieldValue(n1(70), 4000);
    c.chain.checkExpansionReduction();
    EXPECT_EQ(r.boxTexts(), "Minskningen av expansionmedel ska ligga i intervallet 0-3000|");
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(70)), 0);

    r.mainWindow.boxes.clear();
    c.page.setFieldText(n1(11), "X");
    c.chain.checkPassive();
    EXPECT_EQ(r.boxTexts(), "Ej för passiv näringsverksamhet.|");
}

TEST_F(ResultChainTest, ProductReachesInk1AsAWholeNumber)
{
    Chained c(r, n1Map(), n1Inst);
    Chained d(r, n2Map(), n2Inst);
    // N2's product is written directly, and only N1's chain performs its step below.
    d.page.setFieldValue(n2(933), 100.75);
    c.page.setFieldValue(n1(931), 1000.5);
    c.page.setFieldValue(n1(932), 0.5);
    c.chain.productStep();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(933)), 500.25);
    // N1 gives 1000.5 × 0.5 = 500.25, and 500.25 + 100.75 = 601. The fractions are added before
    // the sum is made whole; dropping them form by form would give 600.
    EXPECT_DOUBLE_EQ(r.get(102005926), 601);
    // An N1 not attached to INK1 does not count.
    r.form().setParentAttachmentNumber(form::N1, n1Inst, 0);
    c.chain.productStep();
    // Only N2's 100.75 is left, and its fraction is dropped, not rounded up.
    EXPECT_DOUBLE_EQ(r.get(102005926), 100);
}

TEST_F(ResultChainTest, CommandsGiveTheMaximaAndShareChoices)
{
    Chained c(r, n1Map(), n1Inst);
    activeBusiness(c, n1Map(), 10000);
    c.chain.run();
    // Without an N6 and without box 090 there is nothing to allocate, while the reserve can take
    // 30 % of 10000. Once 090 is ticked, the amount in 904 is the maximum.
    EXPECT_DOUBLE_EQ(c.chain.maxPositiveAllocation(), 0);
    EXPECT_DOUBLE_EQ(c.chain.maxReserveAllocation(), 3000);
    c.page.setFieldText(n1(90), "X");
    c.page.setFieldValue(n1(904), 700);
    EXPECT_DOUBLE_EQ(c.chain.maxPositiveAllocation(), 700);
    struct Case {
        int choice;
        double percent;
    };
    // The choice is the number of equal parts: 2 gives 50 %, 3 gives 33.33 % and 4 gives 25 %. The
    // return value is the field that was filled, and with three parts 043 becomes 10000 × 33.33 %
    // = 3333.
    for (const Case k : {Case{2, 50}, Case{3, 33.33}, Case{4, 25}}) {
        EXPECT_EQ(c.chain.applyShareChoice(k.choice), n1(101));
        c.chain.run();
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(101)), k.percent);
        EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(43)), halfUp(10000 * k.percent / 100));
    }
    // Choice 1 names no field. Choice 0 stores a real share of 0, marked as an explicit zero, so
    // the run takes it as 0 %: 043 gets nothing and 051 keeps all 10000.
    EXPECT_EQ(c.chain.applyShareChoice(1), 0);
    c.chain.applyShareChoice(0);
    EXPECT_EQ(c.page.isExplicitZero(n1(101)), 1);
    c.chain.run();
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(43)), 0);
    EXPECT_DOUBLE_EQ(c.page.getFieldValue(n1(51)), 10000);
}

} // namespace
