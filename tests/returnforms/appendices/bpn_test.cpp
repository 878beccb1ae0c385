// BPN on the program's own pages: the fetch from N1, N2 and N3A, the page-1 sums and the choice of
// block, the emptying of a column whose box is cleared, and page 2's limits.

#include "returnforms/appendices/BPN.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bpn;
using returntest::Num;

namespace {

// Each test runs on a fixture of its own, so typed values, ticked boxes and attached forms do not
// carry over. The tests act through page objects and read the outcome back from r.
class BpnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The throwing form of copy_file is used, so a missing page file stops a test here instead
        // of showing up later as wrong field values.
        for (const char* page : {"650000.ctl", "650005.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        // What BPN reads of N1, N2 and N3A.
        r.writePage(150000, {{61, Num}, {62, Num}, {73, Num}, {75, Num}});
        // A field's full id is its page number times 1000 plus the field number: 41 on this page
        // is the 155005041 set below.
        r.writePage(155005, {{41, Num}, {42, Num}, {70, Num}, {72, Num}});
        r.writePage(196000, {{26, Num}, {27, Num}, {47, Num}, {49, Num}});
        r.attach(form::BPN, 0, 1);
    }
    // Every field the forms reach is on their shipped pages.
    void TearDown() override { r.expectNoFieldApiErrors(); }
    // Storing the value alone computes nothing the tests can rely on; fieldChanged is the step
    // that brings the sums up to date, so it must come second.
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    // A box is a text field holding "X" or nothing, so clearing it means storing an empty text and
    // then reporting the change.
    static void tick(CVtForm& page, int fieldId, bool on)
    {
        page.setFieldText(fieldId, on ? "X" : "");
        page.fieldChanged(fieldId);
    }

    // The pages hold a pointer to this object's list. They are locals of the test bodies, so they
    // are gone before r is.
    returntest::ReturnData r;
};

TEST_F(BpnTest, FetchSumsTheBusinessFormsIntoTheirColumns)
{
    // Two N1 instances show that the fetch adds over instances as well as over forms: column 1
    // gets 100000 + 20000 + 50000 = 170000.
    const int n1a = r.attach(form::N1, 1), n1b = r.attach(form::N1, 1);
    const int n2 = r.attach(form::N2, 1);
    const int n3a = r.attach(form::N3A, 1);
    r.set(150000075, 100000, n1a);
    r.set(150000075, 20000, n1b);
    r.set(150000073, -25000, n1a);
    r.set(150000061, -5000, n1b);
    r.set(150000062, -1213, n1b);
    r.set(155005072, 50000, n2);
    r.set(155005070, -10000, n2);
    r.set(155005041, -2000, n2);
    r.set(155005042, -485, n2);
    // N3A has a column of its own, so none of these amounts may turn up in the odd-numbered fields
    // checked after the first tick.
    r.set(196000049, 40000, n3a);
    r.set(196000047, -8000, n3a);
    r.set(196000026, -1000, n3a);
    r.set(196000027, -243, n3a);

    CBPN_1 page(&r.list(), Page1, 1);
    tick(page, FetchN, true);
    EXPECT_DOUBLE_EQ(r.get(p1(1)), 170000);
    EXPECT_DOUBLE_EQ(r.get(p1(3)), -35000);
    EXPECT_DOUBLE_EQ(r.get(p1(5)), -7000);
    EXPECT_DOUBLE_EQ(r.get(p1(7)), -1698);
    // A fetched column is locked against typing, while the column whose box is still clear stays
    // open.
    EXPECT_EQ(r.enabledState(p1(1)), 0);
    EXPECT_EQ(r.enabledState(p1(2)), 1);
    // Column 2 stays as typed until its box is ticked.
    EXPECT_DOUBLE_EQ(r.get(p1(2)), 0);
    tick(page, FetchN3A, true);
    EXPECT_DOUBLE_EQ(r.get(p1(2)), 40000);
    EXPECT_DOUBLE_EQ(r.get(p1(4)), -8000);
    EXPECT_DOUBLE_EQ(r.get(p1(6)), -1000);
    EXPECT_DOUBLE_EQ(r.get(p1(8)), -243);
    // Column 1 is 170000 - 35000 - 7000 - 1698 = 126302 and column 2 is 40000 - 8000 - 1000 - 243
    // = 30757; field 11 adds the two.
    EXPECT_DOUBLE_EQ(r.get(p1(9)), 126302);
    EXPECT_DOUBLE_EQ(r.get(p1(10)), 30757);
    EXPECT_DOUBLE_EQ(r.get(p1(11)), 157059);
    // Block 2 gives the basis until block 1 is chosen.
    EXPECT_DOUBLE_EQ(r.get(Basis), 0);
    tick(page, Block1, true);
    EXPECT_DOUBLE_EQ(r.get(Basis), 157059);
    // No CBPN_2 exists in this test, so the page-1 change must itself carry through to Space:
    // 19850 + 54970.65 = 74820.65.
    EXPECT_DOUBLE_EQ(r.get(Space), 19850 + 157059 * 0.35);

    // A later change on N2 reaches BPN at its next recalculation.
    r.set(155005072, 60000, n2);
    // r.set writes the value without any fieldChanged on BPN, so the new N2 amount is picked up
    // only by this call.
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(1)), 180000);
    EXPECT_DOUBLE_EQ(r.get(p1(11)), 167059);
}

TEST_F(BpnTest, ClearingABoxEmptiesItsColumnInBothBlocks)
{
    const int n1 = r.attach(form::N1, 1);
    const int n3a = r.attach(form::N3A, 1);
    r.set(150000075, 90000, n1);
    r.set(196000049, 30000, n3a);
    CBPN_1 page(&r.list(), Page1, 1);
    tick(page, FetchN, true);
    tick(page, FetchN3A, true);
    // Block 2 is typed, not fetched. Its even fields belong to column 1 and its odd ones to column
    // 2, the reverse of block 1.
    type(page, p1(12), 1000);
    type(page, p1(13), 2000);
    type(page, p1(14), 3000);
    type(page, p1(15), 4000);
    EXPECT_DOUBLE_EQ(r.get(p1(22)), 10000);

    tick(page, FetchN, false);
    // The typed 1000 and 3000 go together with the fetched amounts, since they stand in the same
    // column.
    for (int no : {1, 3, 5, 7, 12, 14, 16, 18})
        EXPECT_DOUBLE_EQ(r.get(p1(no)), 0) << no;
    EXPECT_DOUBLE_EQ(r.get(p1(2)), 30000);
    EXPECT_DOUBLE_EQ(r.get(p1(13)), 2000);
    // What is left is column 2's 2000 + 4000.
    EXPECT_DOUBLE_EQ(r.get(p1(22)), 6000);
    EXPECT_EQ(r.enabledState(p1(1)), 1);
    // The box's mark is gone: a typed column survives the next recalculation.
    type(page, p1(1), 500);
    // With the box still in force, this would fetch 90000 from N1 over the typed 500.
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(1)), 500);

    tick(page, FetchN3A, false);
    // The column sums 10 and 19 are checked too. Field 11 then rests on column 1 alone, which
    // keeps its typed 500.
    for (int no : {2, 4, 6, 8, 10, 13, 15, 17, 19})
        EXPECT_DOUBLE_EQ(r.get(p1(no)), 0) << no;
    EXPECT_DOUBLE_EQ(r.get(p1(11)), 500);
    EXPECT_DOUBLE_EQ(r.get(p1(22)), 0);
}

TEST_F(BpnTest, BlocksSumFromTheChangedStepAndChooseTheBasis)
{
    CBPN_1 page(&r.list(), Page1, 1);
    type(page, p1(1), 10000);
    type(page, p1(3), -15000);
    // A negative column counts as 0.
    EXPECT_DOUBLE_EQ(r.get(p1(9)), 0);
    // The -5000 in column 1 must not reduce the total: field 11 is 0 + 7000, not 2000.
    type(page, p1(2), 7000);
    EXPECT_DOUBLE_EQ(r.get(p1(11)), 7000);
    // Typing in the middle of block 2 is enough to bring its total up to date: 3000 + 2500 = 5500.
    // With neither box ticked, this block gives the basis.
    type(page, p1(16), 3000);
    type(page, p1(17), 2500);
    EXPECT_DOUBLE_EQ(r.get(p1(22)), 5500);
    EXPECT_DOUBLE_EQ(r.get(Basis), 5500);
    // The two boxes stay exclusive.
    tick(page, Block1, true);
    EXPECT_DOUBLE_EQ(r.get(Basis), 7000);
    tick(page, Block2, true);
    EXPECT_EQ(r.str(Block1), "");
    EXPECT_DOUBLE_EQ(r.get(Basis), 5500);
    // A value typed into a sum is computed again.
    type(page, p1(11), 99999);
    EXPECT_DOUBLE_EQ(r.get(p1(11)), 7000);
    type(page, Basis, 1);
    EXPECT_DOUBLE_EQ(r.get(Basis), 5500);
}

TEST_F(BpnTest, PageTwoLimitsTheDeduction)
{
    struct Case {
        double basis, paid, fixed, percent, space, deductible, excess;
    };
    // Row 1: 10000 + 3500 is held to the basis of 10000. Row 2: 35 % would be 700000 but stops at
    // 397000, so the space is 416850 and 83150 of the 500000 paid is excess. Row 3: the payment of
    // 20000 is below the space and is deducted whole. Row 4: without a basis the whole payment is
    // excess.
    const Case cases[] = {
        {10000, 12000, 10000, 3500, 10000, 10000, 2000},
        {2000000, 500000, 19850, 397000, 416850, 416850, 83150},
        {100000, 20000, 19850, 35000, 54850, 20000, 0},
        {0, 6000, 0, 0, 0, 0, 6000},
    };
    CBPN_1 page1(&r.list(), Page1, 1);
    CBPN_2 page2(&r.list(), Page2, 1);
    // The rows share one return, so each must overwrite the basis and both payments left by the
    // row before.
    for (const Case& k : cases) {
        // Block 2 gives the basis; a negative block gives 0.
        type(page1, p1(12), k.basis > 0 ? k.basis : -50000);
        type(page2, Paid1, k.paid / 2);
        type(page2, Paid2, k.paid / 2);
        EXPECT_DOUBLE_EQ(r.get(FixedPart), k.fixed) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(BasisCopy), k.basis) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(PercentPart), k.percent) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(Space), k.space) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(SpaceCopy), k.space) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(Deductible), k.deductible) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(PaidTotal), k.paid) << k.basis;
        EXPECT_DOUBLE_EQ(r.get(Excess), k.excess) << k.basis;
    }
}

TEST_F(BpnTest, TypedFixedPartStaysWithinTheBasis)
{
    CBPN_1 page1(&r.list(), Page1, 1);
    CBPN_2 page2(&r.list(), Page2, 1);
    type(page1, p1(12), 40000);
    // The typed 5000 replaces the automatic 19850, while the percent part still follows the basis:
    // 35 % of 40000 is 14000.
    type(page2, FixedPart, 5000);
    EXPECT_DOUBLE_EQ(r.get(FixedPart), 5000);
    EXPECT_DOUBLE_EQ(r.get(Space), 5000 + 14000);
    type(page1, p1(12), 5000);
    // A basis equal to the typed value still keeps it; the limit is passed only below 5000.
    EXPECT_DOUBLE_EQ(r.get(FixedPart), 5000);
    // Below the typed value the automatic one comes back and stays.
    type(page1, p1(12), 4000);
    EXPECT_DOUBLE_EQ(r.get(FixedPart), 4000);
    // The user mark must go as well as the value. Were it kept, a later basis of 30000 would not
    // give the automatic 19850.
    EXPECT_FALSE(r.form().isUserEntered(FixedPart, 1));
    type(page1, p1(12), 30000);
    EXPECT_DOUBLE_EQ(r.get(FixedPart), 19850);
    // A negative one is not kept either.
    type(page2, FixedPart, -1);
    EXPECT_DOUBLE_EQ(r.get(FixedPart), 19850);
}

TEST_F(BpnTest, RecalculationWritesTheHead)
{
    r.mainWindow.taxpayer.namn = "Berit Holm";
    r.mainWindow.taxpayer.personalNo = "19560101-1234";
    r.mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    CBPN_1 page(&r.list(), Page1, 1);
    // The head is filled by the recalculation itself, with no field typed or reported as changed.
    page.recalculate();
    EXPECT_EQ(r.str(Name), "Berit Holm");
    EXPECT_EQ(r.str(Number), "19560101-1234");
    EXPECT_EQ(r.str(FiscalYear), "20060101-20061231");
}

} // namespace
