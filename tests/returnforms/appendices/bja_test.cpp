// BJA on the program's own twelve pages: the page arithmetic with its 28 % lines, the carry of the
// closing value through 009 over every page and instance, the text copied forward and the shared
// own attachment number.

#include "returnforms/appendices/BJA.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using bja::f;

namespace {

class BjaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int page = 1; page <= bja::Pages; ++page) {
            const std::string name = std::to_string(bja::pageId(page)) + ".ctl";
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / name, r.programFolder() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        inst = r.attach(form::BJA, 0);
        // The main window recalculates a page in every instance, quietly, as the program does.
        r.mainWindow.pageSetRecalculator = [this](int pageId) {
            for (int i = r.list().firstInstance(bja::FormNo); i; i = r.list().nextInstance(bja::FormNo, i)) {
                CBJAPage p(&r.list(), pageId, i);
                p.recalculateQuiet();
            }
        };
    }
    void type(int page, int no, double value, int instance = 0)
    {
        CBJAPage p(&r.list(), bja::pageId(page), instance ? instance : inst);
        p.setFieldValue(f(page, no), value);
        p.fieldChanged(f(page, no));
    }
    void typeText(int page, int no, const char* text, int instance = 0)
    {
        CBJAPage p(&r.list(), bja::pageId(page), instance ? instance : inst);
        p.setFieldText(f(page, no), text);
        p.fieldChanged(f(page, no));
    }
    void carryFromPage2To(int last, int instance = 0)
    {
        for (int page = 2; page <= last; ++page)
            r.text(f(page, 9), "X", instance ? instance : inst);
    }
    double v(int page, int no, int instance = 0) { return r.get(f(page, no), instance ? instance : inst); }
    std::string s(int page, int no) { return r.str(f(page, no), inst).str(); }

    returntest::ReturnData r;
    int inst = 0;
};

TEST_F(BjaTest, TwentyEightPerCentIsRoundedDownToWholeKronor)
{
    const struct {
        double amount, share;
    } cases[] = {{1000, 280}, {1001, 280}, {1004, 281}, {25, 7}, {0, 0}, {-1000, -280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_DOUBLE_EQ(bja::taxShare(c.amount), c.share);
    }
    type(1, 23, 1001);
    EXPECT_DOUBLE_EQ(v(1, 24), 280);
    type(3, 25, 1000);
    EXPECT_DOUBLE_EQ(v(3, 26), 280);
}

TEST_F(BjaTest, PageOneAndTheLaterPagesSumTheirOwnRows)
{
    // Page 1: every row once, with its sign; 018 and 025 are not part of page 1.
    const int rows[] = {10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21};
    const double signs[] = {1, -1, 1, 1, -1, -1, 1, -1, -1, 1, -1};
    double expected = 0;
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        const double amount = 100.0 * static_cast<double>(k + 1);
        type(1, rows[k], amount);
        expected += signs[k] * amount;
    }
    EXPECT_DOUBLE_EQ(v(1, 22), expected);
    type(1, 23, 1000);
    EXPECT_DOUBLE_EQ(v(1, 27), expected - 1000 + 280);

    // Page 8 adds 016 and 018; page 9 leaves 016 out; both take 025 less 28 %.
    for (int page : {8, 9}) {
        SCOPED_TRACE(page);
        type(page, 10, 10000);
        type(page, 16, 500);
        type(page, 18, 300);
        type(page, 23, 1000);
        type(page, 25, 2000);
        const double subtotal = page == 8 ? 10800 : 10300;
        EXPECT_DOUBLE_EQ(v(page, 22), subtotal);
        EXPECT_DOUBLE_EQ(v(page, 27), subtotal - 1000 + 280 + 2000 - 560);
    }
}

TEST_F(BjaTest, AChangeOnPageOneRunsThroughTheChainOfEveryInstance)
{
    const int second = r.attach(form::BJA, 0);
    carryFromPage2To(12);
    carryFromPage2To(12, second);
    type(1, 10, 50000, second);
    type(1, 10, 10000);
    for (int page = 2; page <= 12; ++page) {
        SCOPED_TRACE(page);
        EXPECT_DOUBLE_EQ(v(page, 10), 10000);
        EXPECT_DOUBLE_EQ(v(page, 27), 10000);
        EXPECT_DOUBLE_EQ(v(page, 10, second), 50000);
        EXPECT_EQ(r.enabledState(f(page, 10)), 0);
    }
    // A page without 009 breaks the carry but passes its own closing value on.
    r.text(f(5, 9), "", inst);
    type(5, 10, 7000);
    EXPECT_DOUBLE_EQ(v(4, 27), 10000);
    EXPECT_DOUBLE_EQ(v(12, 10), 7000);
    EXPECT_EQ(r.enabledState(f(5, 10)), 1);
}

TEST_F(BjaTest, ANegativeClosingValueCarriesInAsWholeKronorOn011)
{
    carryFromPage2To(4);
    type(3, 21, 5000.6);
    EXPECT_DOUBLE_EQ(v(3, 27), -5000.6);
    EXPECT_DOUBLE_EQ(v(4, 10), 0);
    EXPECT_DOUBLE_EQ(v(4, 11), 5000);
    EXPECT_DOUBLE_EQ(v(4, 27), -5000);

    // Unticked, 009 leaves 010 and 011 open with the values last carried in.
    typeText(4, 9, "");
    EXPECT_EQ(r.enabledState(f(4, 11)), 1);
    EXPECT_DOUBLE_EQ(v(4, 11), 5000);
    type(3, 21, 0);
    EXPECT_DOUBLE_EQ(v(4, 11), 5000);
}

TEST_F(BjaTest, TextCopiesForwardAndTheOwnNumberIsSharedByAllPages)
{
    typeText(12, 2, "Sist");
    for (int page = 1; page <= 11; ++page)
        EXPECT_EQ(s(page, 2), "");
    typeText(1, 2, "Handelsbolaget HB");
    for (int page = 1; page <= 12; ++page)
        EXPECT_EQ(s(page, 2), "Handelsbolaget HB");
    typeText(6, 2, "Från sex");
    EXPECT_EQ(s(5, 2), "Handelsbolaget HB");
    EXPECT_EQ(s(12, 2), "Från sex");

    typeText(7, 899, "B7");
    for (int page = 1; page <= 12; ++page)
        EXPECT_EQ(s(page, 899), "B7");

    typeText(2, 3, "X");
    typeText(2, 4, "X");
    EXPECT_EQ(s(2, 3), "");
    EXPECT_EQ(s(2, 4), "X");
    typeText(2, 4, "");
    EXPECT_EQ(s(2, 3), "");
}

} // namespace
