// BSK on the program's own page: the shares of the chosen account and the largest deposit, the
// minimum deposits, and the ledger's withdrawals and totals.

#include "returnforms/appendices/BSK.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bsk;

namespace {

// Each field goes in through the page object and the results are read back from it, with warnings
// collected in the main window. The page is built before SetUp copies its page file and adds form
// 555, so both steps must come before the first typed field. r has to stay declared ahead of page,
// whose initializer takes r.list().
class BskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / "555000.ctl", r.programFolder() / "555000.ctl",
                                   std::filesystem::copy_options::overwrite_existing);
        r.list().addForm(555, 1, 2, 0, 1, 0);
    }
    // The value is stored first, because fieldChanged runs the checks and sums that are to see it.
    void type(int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    void tick(int fieldId)
    {
        page.setFieldText(fieldId, "X");
        page.fieldChanged(fieldId);
    }
    double get(int fieldId) { return page.getFieldValue(fieldId); }
    // Counts exact matches over every box since the test began, so an expected 2 includes the
    // warning that was already counted as 1.
    int warnings(const char* text)
    {
        int n = 0;
        for (const auto& b : r.mainWindow.boxes)
            n += b.text == text;
        return n;
    }

    returntest::ReturnData r;
    CBSK_1 page{&r.list(), Page, 1};
};

TEST_F(BskTest, SharesFollowTheChosenAccount)
{
    type(Income1, 100000);
    type(Income2, 20000);
    tick(Forest);
    // The forest account takes 60 % of the first income and 40 % of the second: 60 000 + 8 000 =
    // 68 000.
    EXPECT_DOUBLE_EQ(get(f(11)), 60000);
    EXPECT_DOUBLE_EQ(get(f(15)), 8000);
    EXPECT_DOUBLE_EQ(get(Largest), 68000);
    tick(Damage);
    EXPECT_EQ(page.isXSet(Forest), 0);
    // The damage account takes 80 % and 50 % instead, 80 000 + 10 000. The forest shares must drop
    // to 0, or the largest deposit would count both accounts.
    EXPECT_DOUBLE_EQ(get(f(12)), 80000);
    EXPECT_DOUBLE_EQ(get(f(16)), 10000);
    EXPECT_DOUBLE_EQ(get(f(11)), 0);
    EXPECT_DOUBLE_EQ(get(f(15)), 0);
    EXPECT_DOUBLE_EQ(get(Largest), 90000);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(BskTest, MinimumDepositsWarn)
{
    // 60 % of this income is 4 000, under the 5 000 minimum, so the tick itself warns.
    type(Income1, 4000 / 0.6);
    tick(Forest);
    EXPECT_EQ(warnings("Minsta tillåtna avsättning för skogskonto är 5000 kr."), 1);
    // A later income change does not warn again.
    type(Income1, 5000);
    EXPECT_EQ(warnings("Minsta tillåtna avsättning för skogskonto är 5000 kr."), 1);
    // The income of 5 000 now allows only 3 000, so a deposit of 4 000 breaks both limits. The
    // page warns twice but keeps the typed amount.
    type(Deposit, 4000);
    EXPECT_EQ(warnings("Insättningen överstiger summan ovan."), 1);
    EXPECT_EQ(warnings("Minsta tillåtna avsättning för skogskonto är 5000 kr."), 2);
    EXPECT_DOUBLE_EQ(get(Deposit), 4000);

    // Ticked with a largest deposit of 4 000, then a deposit of 30 000.
    tick(Damage);
    EXPECT_EQ(warnings("Minsta tillåtna avsättning för skogskadeskonto är 50000 kr."), 1);
    type(Income1, 100000);
    type(Deposit, 30000);
    EXPECT_EQ(warnings("Minsta tillåtna avsättning för skogskadeskonto är 50000 kr."), 2);
}

TEST_F(BskTest, LedgerWithdrawalsAndTotals)
{
    tick(Forest);
    const int s = 42; // the third forest-account row
    type(f(s + 2), 20000);
    type(f(s + 3), 500);
    type(f(s + 4), 500);
    EXPECT_EQ(warnings("Uttaget ska uppgå till minst 1000 kr."), 1);
    // A withdrawal that is too small stays and is counted: 20 000 + 500 − 500 = 20 000.
    EXPECT_DOUBLE_EQ(get(f(s + 4)), 500);
    EXPECT_DOUBLE_EQ(get(f(s + 6)), 20000);
    type(f(s + 4), 30000);
    EXPECT_EQ(warnings("Uttaget överstiger behållningen."), 1);
    // A withdrawal above the 20 500 available is emptied, unlike the small one, and the row's
    // balance returns to 20 500.
    EXPECT_DOUBLE_EQ(get(f(s + 4)), 0);
    EXPECT_DOUBLE_EQ(get(f(s + 6)), 20500);
    type(f(27 + 2), 1000);
    // Column total over two rows, 20 000 + 1 000. The closing balance also holds the 500 from the
    // other column.
    EXPECT_DOUBLE_EQ(get(f(95)), 21000);
    EXPECT_DOUBLE_EQ(get(ForestClosing), 21500);
    type(ForestOther, 100);
    EXPECT_DOUBLE_EQ(get(ForestTotal), 21600);
    // A forest-damage row while the forest account is ticked warns and still counts.
    type(f(82 + 2), 60000);
    EXPECT_EQ(warnings("Skogsskadekonto ej markerad."), 1);
    EXPECT_DOUBLE_EQ(get(f(100)), 60000);
    EXPECT_DOUBLE_EQ(get(DamageTotal), 60000);
}

} // namespace
