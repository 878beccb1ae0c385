#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

using ink1::p1;

namespace {

class Ink1PropertyTest : public ::testing::Test {
protected:
    returntest::ReturnData r;
    // An FR attached to INK1 nr 1 asking for the transfer.
    int fr()
    {
        const int n = r.attach(265, 1);
        r.text(265000919, "X", n);
        return n;
    }
    void transfer()
    {
        r.mainWindow.commands.clear();
        C1 page(&r.list(), ink1::Page1, 1);
        page.setRecalculating(1);
        page.transferPropertyTax();
    }
};

TEST_F(Ink1PropertyTest, UnitsByValueYearAndTypeBox)
{
    struct Case {
        const char* year;
        bool ticked;
        int field;    // where 1 200 000 lands; 0: nowhere
    };
    const Case cases[] = {
        {"1994", false, p1(80)}, {"1998", false, p1(83)}, {"2003", false, 0},
        {"", false, p1(80)},     {"1990", true, p1(81)},  {"2004", true, 0},
    };
    for (const Case& c : cases) {
        for (int no : {80, 81, 83, 84})
            r.set(p1(no), 0);
        while (int n = r.list().lastInstance(265))
            r.list().removeForm(265, n);
        const int n = fr();
        r.text(265000046, c.year, n);
        r.set(265000916, 1200000, n);
        if (c.ticked)
            r.text(265000912, "X", n);
        transfer();
        for (int no : {80, 81, 83, 84})
            EXPECT_DOUBLE_EQ(r.get(p1(no)), p1(no) == c.field ? 1200000 : 0) << c.year << " " << no;
        if (c.ticked) {
            EXPECT_EQ(r.enabledState(p1(80)), 1) << c.year; // stays open for the pre-printed amount
            EXPECT_EQ(r.form().isExplicitZero(p1(81), 1), 0) << c.year;
        } else {
            EXPECT_EQ(r.enabledState(p1(81)), 0) << c.year;
        }
    }
}

TEST_F(Ink1PropertyTest, CodedUnitAndShare)
{
    const int n = fr();
    r.text(265000046, "1999", n);
    r.set(265000916, 2000000, n);
    r.text(265000807, "1", n);
    r.set(265000007, 2000000, n);
    r.set(265000008, 1, n);
    r.set(265000009, 2, n);
    r.set(265000803, 10, n);
    r.set(265000808, 5, n);
    transfer();
    EXPECT_EQ(r.str(p1(931)), "X");
    EXPECT_EQ(r.str(p1(930)), "");
    EXPECT_DOUBLE_EQ(r.get(p1(92)), 1000000);
    EXPECT_DOUBLE_EQ(r.get(p1(131)), 50);
    EXPECT_DOUBLE_EQ(r.get(p1(130)), 15);
    r.set(265000008, 0, n);
    r.set(265000009, 0, n);
    transfer();
    EXPECT_DOUBLE_EQ(r.get(p1(131)), 100);
}

TEST_F(Ink1PropertyTest, EachFrIsReadWithItsOwnTypeBoxes)
{
    // The first FR reports its house in the pre-printed column, the second in the own column.
    const int a = fr();
    r.text(265000046, "1990", a);
    r.set(265000916, 800000, a);
    const int b = fr();
    r.text(265000046, "1990", b);
    r.set(265000916, 300000, b);
    r.text(265000912, "X", b);
    r.text(265000970, "X", b);
    r.set(265000990, 0, b);
    transfer();
    EXPECT_DOUBLE_EQ(r.get(p1(80)), 800000);
    EXPECT_DOUBLE_EQ(r.get(p1(81)), 300000);
    EXPECT_DOUBLE_EQ(r.get(p1(90)), 0);
    EXPECT_EQ(r.form().isExplicitZero(p1(90), 1), 1); // unit 5 in the own column of the second FR
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(Ink1PropertyTest, NothingWithoutTheTransferBoxOrWithBufs)
{
    const int n = r.attach(265, 1);
    r.set(265000916, 500000, n);
    transfer();
    EXPECT_DOUBLE_EQ(r.get(p1(80)), 0);
    EXPECT_EQ(r.enabledState(p1(80)), 1);

    r.text(265000919, "X", n);
    r.attach(560, 1);
    transfer();
    EXPECT_DOUBLE_EQ(r.get(p1(80)), 0);
}

} // namespace
