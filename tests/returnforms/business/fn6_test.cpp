// FN6: values A and B with the building type, the owner's shares (typed, capped, or set by a BN6),
// a sold property, and last year's notices.

#include "N6Fixture.h"

#include <gtest/gtest.h>

using fn6::f;

namespace {

class Fn6Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int n1 = r.attach(form::N1, 1);
        n6 = r.under(form::N6, form::N1, n1);
        inst = r.under(form::FN6, form::N6, n6);
    }
    double v(int id) { return r.get(id, inst); }

    biztest::N6Return r;
    int n6 = 0, inst = 0;
};

TEST_F(Fn6Test, ValuesSharesAndTheSoldMark)
{
    CFN6_1 page(&r.list(), fn6::Page1, inst);
    biztest::N6Return::tick(page, f(5));
    biztest::N6Return::type(page, f(20), 1000000);
    EXPECT_DOUBLE_EQ(v(f(21)), 54);
    EXPECT_DOUBLE_EQ(v(f(22)), 540000);
    EXPECT_DOUBLE_EQ(v(f(26)), 540000);
    EXPECT_DOUBLE_EQ(v(f(29)), 540000);
    // Another box replaces the first and its percentage.
    biztest::N6Return::tick(page, f(7));
    EXPECT_EQ(r.str(f(5), inst), "");
    EXPECT_DOUBLE_EQ(v(f(22)), 640000);

    biztest::N6Return::type(page, f(10), 1000);
    biztest::N6Return::type(page, f(11), 100);
    biztest::N6Return::type(page, f(17), 30);
    EXPECT_DOUBLE_EQ(v(f(12)), 900);
    EXPECT_DOUBLE_EQ(v(f(16)), 30);
    EXPECT_DOUBLE_EQ(v(f(15)), 870);
    // Shares are not rounded; above 100 is the whole.
    biztest::N6Return::type(page, f(41), 33.5);
    biztest::N6Return::type(page, f(46), 250);
    EXPECT_DOUBLE_EQ(v(f(46)), 100);
    EXPECT_DOUBLE_EQ(v(f(40)), 640000);
    EXPECT_DOUBLE_EQ(v(f(42)), 214400);
    EXPECT_DOUBLE_EQ(v(f(111)), 33.5);
    EXPECT_DOUBLE_EQ(v(f(112)), 301.5);
    EXPECT_DOUBLE_EQ(v(f(122)), 214400);
    EXPECT_DOUBLE_EQ(v(f(129)), 640000);
    EXPECT_DOUBLE_EQ(v(f(116)), 30);
    // A share of 0 makes every scaled start value 0.
    biztest::N6Return::type(page, f(41), 0);
    EXPECT_DOUBLE_EQ(v(f(120)), 0);
    EXPECT_DOUBLE_EQ(v(f(110)), 0);

    // Sold: no end values.
    biztest::N6Return::tick(page, f(35));
    EXPECT_DOUBLE_EQ(v(f(15)), 0);
    EXPECT_DOUBLE_EQ(v(f(29)), 0);
    EXPECT_DOUBLE_EQ(v(f(45)), 0);
    EXPECT_DOUBLE_EQ(v(f(47)), 0);
    EXPECT_DOUBLE_EQ(v(f(129)), 0);
}

TEST_F(Fn6Test, ABn6DecidesTheSharesAndLastYearLeavesNotices)
{
    const int bn6 = r.under(form::BN6, form::N6, n6);
    const int onBn6 = r.under(form::FN6, form::BN6, bn6);
    r.set(585000055, 60, bn6);
    r.set(585005055, 40, bn6);
    r.set(f(41), 100, onBn6);
    r.set(f(10), 1000, onBn6);
    r.text(f(135), "X", onBn6);
    r.set(f(232), 5, onBn6);
    CFN6_1 page(&r.list(), fn6::Page1, onBn6);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f(41), onBn6), 60);
    EXPECT_DOUBLE_EQ(r.get(f(46), onBn6), 40);
    EXPECT_DOUBLE_EQ(r.get(f(110), onBn6), 600);
    EXPECT_DOUBLE_EQ(r.get(f(115), onBn6), 400);
    EXPECT_EQ(r.enabledState(f(41)), 0);
    EXPECT_EQ(r.enabledState(f(46)), 0);
    EXPECT_EQ(r.str(f(235), onBn6), "Förra året såldes denna fastighet. Ta bort bilagan manuellt");
    EXPECT_EQ(r.str(f(236), onBn6), "Förra året justerades det utgående värdet.");
    EXPECT_EQ(r.str(f(237), onBn6), "Kontrollera dina ingående värden");
    // The FN6 under N6 itself keeps its typed share.
    r.set(f(41), 70, inst);
    CFN6_1 own(&r.list(), fn6::Page1, inst);
    own.recalculate();
    EXPECT_DOUBLE_EQ(v(f(41)), 70);
}

} // namespace
