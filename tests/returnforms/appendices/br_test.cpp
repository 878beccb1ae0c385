// BR on the program's own twelve pages: the rates and the thresholds by year, the period factor,
// the sign split of the base, the truncations, the side computation and the chain with 925.

#include "returnforms/appendices/BR.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using br::f;

namespace {

class BrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int page = 1; page <= br::Pages; ++page) {
            const std::string name = std::to_string(br::pageId(page)) + ".ctl";
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / name, r.programFolder() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        inst = r.attach(form::BR, 0);
    }
    void type(int page, int no, double value)
    {
        CBRPage p(&r.list(), br::pageId(page), inst);
        p.setFieldValue(f(page, no), value);
        p.fieldChanged(f(page, no));
    }
    void tick(int page, int no)
    {
        CBRPage p(&r.list(), br::pageId(page), inst);
        p.setFieldText(f(page, no), "X");
        p.fieldChanged(f(page, no));
    }
    void recalc(int page)
    {
        CBRPage p(&r.list(), br::pageId(page), inst);
        p.recalculate();
    }
    double v(int page, int no) { return r.get(f(page, no), inst); }
    void halfYear(int page)
    {
        r.text(f(page, 4), "X", inst);
        r.text(f(page, 5), "20060101", inst);
        r.text(f(page, 6), "20060702", inst);
    }

    returntest::ReturnData r;
    int inst = 0;
};

TEST_F(BrTest, RatesAndThresholdsOfEveryYear)
{
    const double positive[] = {0.1056, 0.1386, 0.1188, 0.1002, 0.1117, 0.0938,
                               0.1057, 0.1006, 0.0994, 0.0985, 0.0971, 0.0971};
    const double negative[] = {0, 0.1186, 0.0988, 0.0802, 0.0717, 0.0538, 0.0657, 0.0606, 0.0594, 0.0585, 0.0571, 0.0571};
    for (int page = 1; page <= br::Pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(br::yearRule(page).taxationYear, 1994 + page);
        type(page, 10, 50000);
        EXPECT_DOUBLE_EQ(v(page, 31), 50000 * positive[page - 1]);
        type(page, 10, 49999);
        EXPECT_DOUBLE_EQ(v(page, 31), 0);
        if (page == 1)
            continue;
        type(page, 10, 0);
        type(page, 15, 50000);
        EXPECT_DOUBLE_EQ(v(page, 32), 50000 * negative[page - 1]);
        type(page, 15, 49999);
        EXPECT_DOUBLE_EQ(v(page, 32), 0);
        type(page, 15, 0);
    }
}

TEST_F(BrTest, ThePeriodFactorScalesTheThresholdOnlyUntil2000)
{
    for (int page : {6, 7}) {
        halfYear(page);
        type(page, 10, 60000);
    }
    EXPECT_DOUBLE_EQ(v(6, 31), 0);
    EXPECT_DOUBLE_EQ(v(7, 31), 3171);
    // Page 1: the base times the factor is tested and used.
    halfYear(1);
    type(1, 10, 120000);
    EXPECT_DOUBLE_EQ(v(1, 31), 60000 * 0.1056);
    type(1, 32, 336);
    EXPECT_DOUBLE_EQ(v(1, 33), 6336 - 336);
}

TEST_F(BrTest, BaseSplitsBySignAndSumsAreCutToWholeKronor)
{
    type(5, 15, 80000.7);
    EXPECT_DOUBLE_EQ(v(5, 27), -80000);
    EXPECT_DOUBLE_EQ(v(5, 26), 0);
    EXPECT_DOUBLE_EQ(v(5, 32), 80000 * 0.0717);
    EXPECT_DOUBLE_EQ(v(5, 35), 5736); // 5736.0
    type(5, 10, 160000);
    EXPECT_DOUBLE_EQ(v(5, 26), 79999);
    EXPECT_DOUBLE_EQ(v(5, 27), 0);
    // Page 4 shows the base in 030 as well.
    type(4, 10, 70000);
    EXPECT_DOUBLE_EQ(v(4, 30), 70000);
    // Each term cut (page 5) against the sum cut (page 6), with 0.6 kronor saved from last year.
    for (int page : {5, 6}) {
        type(page, 15, 0);
        type(page, 25, 0.6);
    }
    type(5, 10, 60004.5); // base 60 005: 031 = 6 702.56, 6 702 + 0
    EXPECT_DOUBLE_EQ(v(5, 26), 60005);
    EXPECT_DOUBLE_EQ(v(5, 34), 6702);
    type(6, 10, 60006.5); // base 60 007: 031 = 5 628.66, whole of 5 629.26
    EXPECT_DOUBLE_EQ(v(6, 34), 5629);
    type(6, 36, 29);
    EXPECT_DOUBLE_EQ(v(6, 37), 5600);
}

TEST_F(BrTest, SideComputationTakesTheHigherAlternative)
{
    type(3, 50, 1000);
    type(3, 51, 1500);
    EXPECT_DOUBLE_EQ(v(3, 52), 0);
    tick(3, 46);
    type(3, 53, 10000);
    EXPECT_DOUBLE_EQ(v(3, 54), 48);
    EXPECT_DOUBLE_EQ(v(3, 55), 4800);
    type(3, 57, 800);
    EXPECT_DOUBLE_EQ(v(3, 59), 4000);
    EXPECT_DOUBLE_EQ(v(3, 12), 4000);
    tick(3, 48);
    EXPECT_EQ(r.str(f(3, 46), inst), "");
    EXPECT_DOUBLE_EQ(v(3, 54), 39);
    type(3, 50, 9000);
    EXPECT_DOUBLE_EQ(v(3, 12), 7500);
}

TEST_F(BrTest, ThreeYearsCarryTheSavedAmount)
{
    // 1995: a property of 5 000 and 95 000 more give 10 560, of which 560 is used.
    tick(1, 47);
    type(1, 50, 5000);
    type(1, 53, 2000);
    type(1, 10, 95000);
    type(1, 32, 560);
    EXPECT_DOUBLE_EQ(v(1, 23), 100000);
    EXPECT_DOUBLE_EQ(v(1, 33), 10000);
    // 1996 takes the saved amount, the rate box and the stable inputs over.
    tick(2, 925);
    EXPECT_DOUBLE_EQ(v(2, 25), 10000);
    EXPECT_EQ(r.str(f(2, 47), inst), "X");
    EXPECT_DOUBLE_EQ(v(2, 50), 5000);
    EXPECT_DOUBLE_EQ(v(2, 55), 1280);
    EXPECT_DOUBLE_EQ(v(2, 12), 5000);
    // Base 5 000 + 10 000 + 40 000 = 55 000: 7 623 positive, saved 10 000 brought along.
    type(2, 10, 40000);
    EXPECT_DOUBLE_EQ(v(2, 26), 55000);
    EXPECT_DOUBLE_EQ(v(2, 31), 55000 * 0.1386);
    EXPECT_DOUBLE_EQ(v(2, 34), 7623 + 10000);
    type(2, 36, 1623);
    EXPECT_DOUBLE_EQ(v(2, 37), 16000);
    tick(3, 925);
    EXPECT_DOUBLE_EQ(v(3, 25), 16000);
    // An earlier change reaches a later page when that page is recomputed.
    type(1, 32, 1560);
    recalc(2);
    recalc(3);
    EXPECT_DOUBLE_EQ(v(2, 25), 9000);
    EXPECT_DOUBLE_EQ(v(2, 37), 7484 + 9000 - 1623);
    EXPECT_DOUBLE_EQ(v(3, 25), 7484 + 9000 - 1623);
    // Without 925 the page keeps its own.
    type(4, 25, 3);
    recalc(4);
    EXPECT_DOUBLE_EQ(v(4, 25), 3);
}

TEST_F(BrTest, OwnAttachmentNumberIsTheSameOnEveryPage)
{
    CBRPage p(&r.list(), br::pageId(5), inst);
    p.setFieldText(f(5, 899), "B7");
    p.fieldChanged(f(5, 899));
    for (int page = 1; page <= br::Pages; ++page)
        EXPECT_EQ(r.str(f(page, 899), inst), "B7") << page;
}

} // namespace
