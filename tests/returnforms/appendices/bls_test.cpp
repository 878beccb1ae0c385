// BLS on the program's own pages: the rate and the worksheet results by the fiscal year, the salary
// tax lines with their floors and clamps, the yield tax, the summary and the worksheet chains.

#include "returnforms/appendices/BLS.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bls;

namespace {

class BlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"595000.ctl", "595005.ctl", "595010.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        r.attach(form::BLS, 0, 1);
        r.mainWindow.taxpayer.namn = "Holm Bygg AB";
        r.mainWindow.taxpayer.personalNo = "556677-8899";
    }
    void TearDown() override { r.expectNoFieldApiErrors(); }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }

    returntest::ReturnData r;
    CBLS_1 one{&r.list(), Page1, 1};
    CBLS_2 two{&r.list(), Page2, 1};
    CBLS_3 three{&r.list(), Page3, 1};
};

TEST_F(BlsTest, RateAndWorksheetResultsFollowTheFiscalYear)
{
    // Results A and B of both worksheets differ, so the copies show which were taken.
    type(two, p2(1), 100000);   // A: 3 500
    type(two, p2(26), 200000);  // B: 7 000
    type(three, p3(1), 50000);  // A
    type(three, p3(21), 80000); // B
    ASSERT_DOUBLE_EQ(r.get(Page2ResultA), 3500);
    ASSERT_DOUBLE_EQ(r.get(Page2ResultB), 7000);

    struct Case {
        const char* fiscalYear;
        double rate;
        bool resultsB;
    };
    const Case cases[] = {
        {"20060101-20061231", 3.24, false}, // calendar year
        {"20060501-20070430", 4.31, false},
        {"20050701-20060630", 4.31, true}, // began before the income year
        {"20070101-20071231", 3.24, false}, // from-date after the income year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fiscalYear);
        r.mainWindow.taxpayer.rakenskapsar = c.fiscalYear;
        r.text(CalendarYear, "");
        r.text(OtherPeriod, "");
        r.text(From, "");
        r.text(To, "");
        one.recalculate();
        for (int id : {p1(37), p1(54), p1(58)})
            EXPECT_DOUBLE_EQ(r.get(id), c.rate);
        EXPECT_DOUBLE_EQ(r.get(p1(10)), c.resultsB ? 7000 : 3500);
        EXPECT_DOUBLE_EQ(r.get(p1(12)), c.resultsB ? 80000 : 50000);
        EXPECT_DOUBLE_EQ(r.get(p1(11)), r.get(p1(10)) * 0.2426);
    }
    EXPECT_EQ(r.str(Name), "Holm Bygg AB");
}

TEST_F(BlsTest, CalendarBoxGivesTheLowRateWhateverTheDate)
{
    r.text(From, "20060501");
    r.text(CalendarYear, "X");
    one.computeTaxes();
    EXPECT_DOUBLE_EQ(r.get(p1(37)), 3.24);
    r.text(CalendarYear, "");
    one.computeTaxes();
    EXPECT_DOUBLE_EQ(r.get(p1(37)), 4.31);
    // Without a fiscal year in the taxpayer data a recalculation leaves page 1 alone.
    r.set(p1(37), 0);
    one.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(37)), 0);
}

TEST_F(BlsTest, SalaryTaxLinesFloorsAndNegativeBases)
{
    r.text(From, "20070101"); // rate 3.24
    type(one, p1(16), 1000);
    type(one, p1(18), 1001);
    EXPECT_DOUBLE_EQ(r.get(p1(19)), 2001);
    EXPECT_DOUBLE_EQ(r.get(p1(20)), 485); // 485.44 rounded down
    type(one, p1(23), 1000);
    EXPECT_DOUBLE_EQ(r.get(p1(24)), 242.6); // not rounded
    type(one, p1(27), -1000);
    type(one, p1(32), -500);
    type(one, p1(44), -1);
    for (int tax : {p1(28), p1(33), p1(45)})
        EXPECT_DOUBLE_EQ(r.get(tax), 0);
    // The negative bases still lower the net base.
    EXPECT_DOUBLE_EQ(r.get(NetBase), 2001 + 1000 - 1000 - 500 - 1);
    // The deduction: 3.24 × (100 000 × 50 / 100) / 100.
    r.set(p1(36), 50);
    type(one, p1(34), 100000);
    EXPECT_DOUBLE_EQ(r.get(p1(38)), 1620);
    EXPECT_DOUBLE_EQ(r.get(NetBase), 0); // never below zero
    type(one, p1(42), 10000);
    EXPECT_DOUBLE_EQ(r.get(NetBase), 11500 - 1620);
    EXPECT_DOUBLE_EQ(r.get(p1(49)), 2396); // 2 396.89 rounded down
    EXPECT_DOUBLE_EQ(r.get(p1(65)), 2396);
    EXPECT_DOUBLE_EQ(r.get(p1(39)), 0);
}

TEST_F(BlsTest, YieldTaxOnWholeHundredsAndTheSummary)
{
    struct Case {
        const char* from;
        double base;
        double tax1;
        double tax2;
    };
    const Case cases[] = {{"20070101", 32400, 4860, 8748}, {"20060501", 43100, 6465, 11637}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        r.text(From, c.from);
        type(one, p1(53), 1000000);
        type(one, p1(57), 1000000);
        EXPECT_DOUBLE_EQ(r.get(YieldBase1), c.base);
        EXPECT_DOUBLE_EQ(r.get(p1(56)), c.tax1);
        EXPECT_DOUBLE_EQ(r.get(YieldBase2), c.base);
        EXPECT_DOUBLE_EQ(r.get(p1(61)), c.tax2);
        EXPECT_DOUBLE_EQ(r.get(p1(66)), c.tax1 + c.tax2);
    }
    type(one, p1(53), 1234567); // 4.31 % = 53 209.84 → 53 200
    EXPECT_DOUBLE_EQ(r.get(YieldBase1), 53200);
    type(one, p1(67), 1000);
    type(one, p1(68), 300);
    EXPECT_DOUBLE_EQ(r.get(p1(69)), r.get(p1(65)) + r.get(p1(66)) + 700);
}

TEST_F(BlsTest, WorksheetChainsRunFromTheirStepToTheEndOfThePart)
{
    // Page 2: a change at 005 starts at 006, so a value put into 001 without its event stays unused.
    r.set(p2(1), 100000);
    type(two, p2(5), 10000);
    EXPECT_DOUBLE_EQ(r.get(p2(2)), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(6)), 65);
    EXPECT_DOUBLE_EQ(r.get(Page2ResultA), 65);
    EXPECT_DOUBLE_EQ(r.get(p1(10)), 65); // page 1 follows
    type(two, p2(1), 100000);
    EXPECT_DOUBLE_EQ(r.get(Page2ResultA), 3565);
    EXPECT_DOUBLE_EQ(r.get(Page2ResultB), 0); // part B untouched

    // The optional rows of part B count only with the box.
    type(two, p2(30), 10000);
    type(two, p2(44), 10000);
    EXPECT_DOUBLE_EQ(r.get(p2(31)), 0);
    r.text(Page2OptionalRows, "X");
    two.fieldChanged(Page2OptionalRows);
    EXPECT_DOUBLE_EQ(r.get(p2(31)), 72);
    EXPECT_DOUBLE_EQ(r.get(p2(45)), 65);
    EXPECT_DOUBLE_EQ(r.get(Page2ResultB), 137);

    // Page 3, part A: 2 × 1 000 × 50 = 100 000 off the costs; part B sums less deductions.
    type(three, p3(1), 500000);
    type(three, p3(2), 2);
    type(three, p3(3), 1000);
    type(three, p3(6), 10000);  // 59
    type(three, p3(9), 10000);  // 192
    type(three, p3(15), 1000);
    EXPECT_DOUBLE_EQ(r.get(Page3ResultA), 1000 + 500000 - 100000 - 59 - 192);
    type(three, p3(21), 300000);
    type(three, p3(31), 10000); // 207
    type(three, p3(50), 10000); // 192
    EXPECT_DOUBLE_EQ(r.get(Page3ResultB), 300000 - 207 - 192);
    EXPECT_DOUBLE_EQ(r.get(p1(12)), r.get(Page3ResultA));
}

} // namespace
