// BPR and BPJ on the program's own pages: percentage rows with the percentage check and the replaced
// share, the 180 % defaults, BPJ's product groups and the debt rows with their warnings.

#include "returnforms/appendices/PrivateCosts.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The tests create their pages themselves, after SetUp has copied the page files and added forms
// 618 and 616 to the list. Values are typed through a page, and each change updates the row and
// the sums in r, where the results are read. Warnings pile up in the main window for the whole
// test.
class PrivateCostsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"618000.ctl", "616000.ctl", "616005.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        r.list().addForm(618, 1, 2, 0, 1, 0);
        r.list().addForm(616, 1, 3, 0, 1, 0);
    }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    // Counts boxes with exactly this text since the start of the test.
    int boxes(const char* text)
    {
        int n = 0;
        for (const auto& b : r.mainWindow.boxes)
            n += b.text == text;
        return n;
    }

    returntest::ReturnData r;
};

TEST_F(PrivateCostsTest, BprRowsSumsAndDefaults)
{
    using bpr::f;
    CBPR_1 page(&r.list(), bpr::Page, 1);
    page.recalculate();
    // An empty percentage gets its default of 180 on recalculation, before anything is typed.
    EXPECT_DOUBLE_EQ(r.get(f(231)), 180);
    EXPECT_DOUBLE_EQ(r.get(f(241)), 180);
    // Row 90: 10 001 at 150 % becomes 100 %; the second percentage 30 gives the private part.
    type(page, f(92), 10001);
    type(page, f(93), 150);
    EXPECT_EQ(boxes("För hög procentsats."), 1);
    EXPECT_DOUBLE_EQ(r.get(f(93)), 100);
    EXPECT_DOUBLE_EQ(r.get(f(94)), 10001);
    type(page, f(96), 30);
    // The second percentage applies to the share, and the result is in whole kronor: 30 % of 10
    // 001 is 3 000.3, stored as 3 000.
    EXPECT_DOUBLE_EQ(r.get(f(95)), 3000);
    // A typed share is replaced at once.
    type(page, f(94), 5);
    EXPECT_DOUBLE_EQ(r.get(f(94)), 10001);
    type(page, f(162), 1000);
    type(page, f(163), 50);
    // Amounts sum to 10 001 + 1 000 and shares to 10 001 + 500. Row 160 has no second percentage,
    // so the private sum stays at 3 000.
    EXPECT_DOUBLE_EQ(r.get(f(170)), 11001);
    EXPECT_DOUBLE_EQ(r.get(f(175)), 10501);
    EXPECT_DOUBLE_EQ(r.get(f(180)), 3000);
    type(page, f(230), 40000);
    // 40 000 × 180 %.
    EXPECT_DOUBLE_EQ(r.get(f(232)), 72000);
    // A typed 0 becomes 180 again.
    type(page, f(231), 0);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f(231)), 180);
}

TEST_F(PrivateCostsTest, BpjGroupsAndRows)
{
    using bpj::p1;
    CBPJ_1 page(&r.list(), bpj::Page1, 1);
    type(page, p1(21), 100);
    type(page, p1(22), 2.5);
    type(page, p1(24), 40);
    // Quantity times price, 100 × 2.5. The 40 % share of it, 100, is stored far from the row, in
    // field 200.
    EXPECT_DOUBLE_EQ(r.get(p1(23)), 250);
    EXPECT_DOUBLE_EQ(r.get(p1(200)), 100);
    type(page, p1(66), 10);
    type(page, p1(67), 3);
    type(page, p1(69), 50);
    // The second product adds 10 × 3 = 30, and half of that to the shares: 250 + 30 and 100 + 15.
    EXPECT_DOUBLE_EQ(r.get(p1(70)), 280);
    EXPECT_DOUBLE_EQ(r.get(p1(71)), 115);
    // Row 180's private part lands at 400.
    type(page, p1(182), 2000);
    type(page, p1(183), 50);
    type(page, p1(186), 10);
    // Both percentages apply in turn: 2 000 × 50 % × 10 % = 100. These rows have totals of their
    // own, so the 280 from the product group is not in 190.
    EXPECT_DOUBLE_EQ(r.get(p1(400)), 100);
    EXPECT_DOUBLE_EQ(r.get(p1(190)), 2000);
    EXPECT_DOUBLE_EQ(r.get(p1(195)), 1000);
    EXPECT_DOUBLE_EQ(r.get(p1(196)), 100);
}

TEST_F(PrivateCostsTest, BpjDebtRowsWarnAndSplit)
{
    using bpj::p2;
    CBPJ_2 page(&r.list(), bpj::Page2, 1);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(16)), 180);
    EXPECT_DOUBLE_EQ(r.get(p2(19)), 180);
    const int c = 59; // the second row
    type(page, p2(c), 100000);
    type(page, p2(c + 3), 120000);
    EXPECT_EQ(boxes("Skuld större än total skuld."), 1);
    // A part above the total of 100 000 leaves the other part at 0 instead of −20 000.
    EXPECT_DOUBLE_EQ(r.get(p2(c + 4)), 0);
    type(page, p2(c + 3), 30000);
    EXPECT_DOUBLE_EQ(r.get(p2(c + 4)), 70000);
    EXPECT_DOUBLE_EQ(r.get(p2(131)), 30000);
    EXPECT_DOUBLE_EQ(r.get(p2(132)), 70000);
    type(page, p2(c + 4), 40000);
    // The split works both ways: typing either part sets the other to the rest of the total.
    EXPECT_DOUBLE_EQ(r.get(p2(c + 3)), 60000);
    // The total lowered below the private debt.
    type(page, p2(c), 50000);
    // The parts add up to 60 000 + 40 000, more than the new total. The total is still kept and
    // summed, as the next check shows.
    EXPECT_EQ(boxes("Total skuld är mindre än summan av privat skuld och skuld i rörelse."), 1);
    EXPECT_DOUBLE_EQ(r.get(p2(130)), 50000);
    type(page, p2(c + 5), 1200);
    EXPECT_DOUBLE_EQ(r.get(p2(133)), 1200);
}

} // namespace
