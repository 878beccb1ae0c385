// BK10 on the program's own pages: index factors by acquisition year, the rounded products and
// sums, the proportions that are emptied when their divisor fails, and the transferred-amount note.

#include "returnforms/appendices/BK10.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bk10;

namespace {

class Bk10Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"620000.ctl", "620005.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        r.list().addForm(form::BK10, 1, 2, 0, 1, 0);
    }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    static void typeText(CVtForm& page, int fieldId, const char* text)
    {
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }
    int boxes(const char* text)
    {
        int n = 0;
        for (const auto& b : r.mainWindow.boxes)
            n += b.text == text;
        return n;
    }

    returntest::ReturnData r;
    CBK10_1 page1{&r.list(), Page1, 1};
    CBK10_2 page2{&r.list(), Page2, 1};
};

TEST_F(Bk10Test, IndexFactorsByYear)
{
    struct Case {
        const char* year;
        double factor;
        bool warned;
    };
    // Before 1970 the first factor of the table holds.
    const Case cases[] = {{"1975", 3.43, false}, {"1970", 5.04, false}, {"1989", 1.11, false},
                          {"1960", 5.04, false}, {"1995", 1.0, true},   {"1990", 1.0, false}};
    r.set(p1(122), 10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        r.mainWindow.boxes.clear();
        typeText(page1, p1(120), c.year);
        EXPECT_DOUBLE_EQ(r.get(p1(123)), c.factor);
        EXPECT_DOUBLE_EQ(r.get(p1(124)), 10000 * c.factor);
        EXPECT_EQ(boxes("Årtal efter 1990."), c.warned ? 1 : 0);
    }
    // A typed factor is used until the year changes; products round half up.
    type(page1, p1(123), 1.00005);
    EXPECT_EQ(r.get(p1(124)), 10001);
    type(page1, p1(132), 333);
    type(page1, p1(133), 1.5);
    EXPECT_EQ(r.get(p1(134)), 500);
    type(page1, p1(143), 9);
    EXPECT_EQ(r.get(p1(140)), 10501);
    EXPECT_EQ(r.get(p1(144)), 10510);
    type(page1, p1(150), 5);
    type(page1, p1(151), 0.5);
    EXPECT_EQ(r.get(p1(152)), 3);
}

TEST_F(Bk10Test, ProportionsAreEmptiedWhenTheirDivisorFails)
{
    type(page1, p1(200), 60000);
    type(page1, p1(201), 10000);
    type(page1, p1(206), 30);
    type(page1, p1(207), 100);
    EXPECT_EQ(r.get(p1(205)), 50000);
    EXPECT_EQ(r.get(p1(208)), 15000);
    EXPECT_EQ(r.get(p2(50)), 15000);
    type(page1, p1(206), 120);
    EXPECT_EQ(r.get(p1(208)), 0);
    EXPECT_EQ(r.get(p2(50)), 0);

    type(page2, p2(1), 900);
    type(page2, p2(12), 1);
    type(page2, p2(13), 3);
    EXPECT_DOUBLE_EQ(r.get(p2(14)), 300);
    type(page2, p2(13), 0);
    EXPECT_EQ(r.get(p2(14)), 0);
    type(page2, p2(21), 400);
    type(page2, p2(32), 1);
    type(page2, p2(33), 2);
    EXPECT_EQ(r.get(p2(34)), 200);
    EXPECT_EQ(r.get(p2(53)), 200);
}

TEST_F(Bk10Test, TransferredAmountNote)
{
    page1.recalculate();
    EXPECT_EQ(r.str(p1(800)), "");
    r.set(p1(145), 700);
    r.set(p1(141), 5);
    page1.recalculate();
    EXPECT_EQ(r.str(p1(800)), "Överfört belopp från");
    EXPECT_EQ(r.str(p1(801)), "Veltoran 2007.3");
    EXPECT_EQ(r.get(p1(144)), 705);
}

} // namespace
