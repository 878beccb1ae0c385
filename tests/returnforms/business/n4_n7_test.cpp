// N4 and N7 over the program's own pages: N4's row ratios and totals, which follow their inputs but
// not a recalculation, page 2's total and check mark, and the personal-number checks of both forms.

#include "returnforms/business/N4.h"
#include "returnforms/business/N7.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class N4N7Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"250000.ctl", "250005.ctl", "186000.ctl"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << f;
        }
        r.attach(form::N4, 0);
        r.attach(form::N7, 0);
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
    std::string boxes() const
    {
        std::string all;
        for (const auto& b : r.mainWindow.boxes)
            all += std::string(b.text.data(), b.text.length()) + "|";
        return all;
    }

    returntest::ReturnData r;
};

TEST_F(N4N7Test, RowRatiosUseTheReturnedFigureFirstAndZeroWithoutABase)
{
    using n4::p1;
    CN4_1 page(&r.list(), n4::Page1, 1);
    struct Case {
        int row;
        double base, deferred, returned;
        bool returnedFilled;
        double ratio;
    };
    const Case cases[] = {
        {30, 200, 50, 0, false, 0.25},     // 033 / 030
        {40, 400, 100, 300, true, 0.75},   // 044 wins over 043
        {50, 0, 100, 20, true, 0},         // no base
    };
    for (const Case& c : cases) {
        page.setFieldValue(p1(c.row), c.base);
        page.setFieldValue(p1(c.row + 3), c.deferred);
        if (c.returnedFilled)
            page.setFieldValue(p1(c.row + 4), c.returned);
    }
    page.fieldChanged(p1(30));
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(page.getFieldValue(p1(c.row + 5)), c.ratio) << c.row;
    // Not rounded.
    type(page, p1(33), 1);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(35)), 0.005);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(56)), 201);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(57)), 320);
}

TEST_F(N4N7Test, TotalsFollowTheirInputsButNotARecalculation)
{
    using n4::p1;
    CN4_1 page(&r.list(), n4::Page1, 1);
    type(page, p1(112), 1000);
    type(page, p1(132), 500);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(142)), 1500);
    page.setFieldValue(p1(122), 7);
    page.setFieldValue(p1(53), 9);
    page.recalculate();
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(142)), 1500);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(56)), 0);
    // A field outside the list changes nothing either.
    type(page, p1(64), 3);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(142)), 1500);
    type(page, p1(4), 0);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(142)), 1507);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p1(56)), 9);
    // The alternatives exclude each other.
    typeText(page, p1(6), "X");
    typeText(page, p1(7), "X");
    EXPECT_EQ(page.isXSet(p1(6)), 0);
    EXPECT_EQ(page.isXSet(p1(7)), 1);
}

TEST_F(N4N7Test, PageTwoTotalAndReplacementMark)
{
    using n4::p2;
    CN4_2 page(&r.list(), n4::Page2, 1);
    type(page, p2(42), 100);
    type(page, p2(62), 20);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(72)), 120);
    // A typed total is put back at once.
    type(page, p2(72), 5);
    EXPECT_DOUBLE_EQ(page.getFieldValue(p2(72)), 120);
    type(page, p2(111), 1);
    EXPECT_EQ(page.isXSet(p2(898)), 1);
    type(page, p2(111), 0);
    EXPECT_EQ(page.isXSet(p2(898)), 0);
}

TEST_F(N4N7Test, HeadsAndPersonalNumbers)
{
    CN4_1 n4page(&r.list(), n4::Page1, 1);
    n4page.recalculate();
    CN7_1 n7page(&r.list(), n7::Page1, 1);
    n7page.recalculate();
    EXPECT_EQ(r.str(n4::p1(1)), n4page.getNamn());
    EXPECT_EQ(r.str(n7::p1(10)), n7page.getNamn());
    EXPECT_EQ(r.str(n7::p1(11)), n7page.getPersonOrgNummer());
    const std::size_t before = r.mainWindow.boxes.size();
    typeText(n7page, n7::p1(21), "12345");
    typeText(n4page, n4::p1(42), "12345");
    EXPECT_EQ(r.mainWindow.boxes.size(), before + 2) << boxes();
    typeText(n7page, n7::p1(21), "");
    EXPECT_EQ(r.mainWindow.boxes.size(), before + 2) << boxes();
    EXPECT_EQ(boxes().find("anropas"), std::string::npos) << boxes();
}

} // namespace
