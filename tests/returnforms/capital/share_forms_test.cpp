// K10A, K12, K15A and K15B: each page's computation with its constants, the trigger fields, and the
// links and hint texts.

#include "ShareFormsFixture.h"

#include "returnforms/capital/K10A.h"
#include "returnforms/capital/K12.h"
#include "returnforms/capital/K15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using captest::type;
using captest::typeText;

namespace {

// GoogleTest builds a new fixture for each test, so forms attached and values stored in one test
// aren't seen by the next.
class ShareFormsTest : public ::testing::Test {
protected:
    captest::ShareFormsReturn r;
};

TEST_F(ShareFormsTest, K10APages)
{
    using namespace k10a;
    const int n = r.attach(form::K10A, 1);
    CK10A_1 page1(&r.list(), Page1, n);
    CK10A_2 page2(&r.list(), Page2, n);
    // Reads the stored value of instance n and not a page object, so results written by either
    // page are seen the same way.
    auto v = [&](int id) { return r.get(id, n); };

    type(page1, p1(6), 100000);
    type(page1, p1(15), 50000);
    // The figures fit a rate of 4.26 %: 100 000 × 0.0426 = 4 260, and 50 000 × 1.0426 = 52 130.
    // Their sum, 56 390, stands in 021.
    EXPECT_DOUBLE_EQ(v(p1(10)), 4260);
    EXPECT_DOUBLE_EQ(v(p1(11)), 52130);
    EXPECT_DOUBLE_EQ(v(p1(21)), 56390);
    type(page1, p1(20), 60000);
    // 022 takes what 020 has above 021: 60 000 - 56 390 = 3 610. When the two are equal, as tested
    // further down, both 022 and 023 are 0.
    EXPECT_DOUBLE_EQ(v(p1(22)), 3610);
    EXPECT_EQ(v(p1(23)), 0);
    // 2/3 as (v + v) / 3, unrounded.
    EXPECT_DOUBLE_EQ(v(p1(32)), 56390);
    // EXPECT_EQ compares the doubles exactly, so the order of operations counts: multiplying by a
    // rounded 2/3 could differ in the last bit.
    EXPECT_EQ(v(p1(33)), (56390.0 + 56390.0) / 3.0);
    type(page1, p1(20), 56390);
    EXPECT_EQ(v(p1(22)), 0);
    EXPECT_EQ(v(p1(23)), 0);

    // Opening a page computes nothing.
    r.set(p1(6), 1, n);
    // 006 was just stored as 1 without a field change. A computation here would move 010 away from
    // the 4 260 it got from 100 000.
    page1.recalculate();
    EXPECT_DOUBLE_EQ(v(p1(10)), 4260);

    // 907 = 0 leaves 022 and 023 as entered; page 2's cap and the loss rule.
    type(page2, p2(22), 7);
    // 011 is expected to be 1 because that is what the test stored in page 1's 006 above; the
    // change on page 2 picks it up across the pages.
    type(page2, p2(10), 6000000);
    EXPECT_EQ(v(p2(22)), 7);
    EXPECT_EQ(v(p2(11)), 1) << "follows 207000006";
    EXPECT_EQ(v(p2(24)), GainCap);
    type(page2, p2(10), 0);
    // With 010 at 0, the 1 in 011 is left over as a loss, 1 - 0 = 1, and the gain fields 040 and
    // 042 go to 0.
    EXPECT_EQ(v(p2(13)), 1);
    EXPECT_EQ(v(p2(40)), 0);
    EXPECT_EQ(v(p2(42)), 0);

    // With 907 the factor gives 023 = 011 × f on page 2, and page 1's 024 takes the smaller.
    type(page2, p2(10), 500000);
    type(page1, p1(905), 1);
    type(page1, p1(907), 4);
    // 905 = 1 and 907 = 4 give the factor 0.75, that is 1 - 1/4. The base is read back from page
    // 1, so this checks the link between the pages and not a fixed amount.
    EXPECT_DOUBLE_EQ(v(p2(23)), v(p1(11)) * 0.75);
    EXPECT_DOUBLE_EQ(v(p2(40)), (v(p2(23)) + v(p2(23))) / 3.0);
}

TEST_F(ShareFormsTest, K12Page1)
{
    using namespace k12;
    // a17 and a18 are stored in 017 and 018; the d members are the results expected in 027, 011
    // and 012 once 005 is 100 000 and 010 is 30 000.
    struct Case {
        const char* alternative;
        double a17, a18, d027, d011, d012;
    };
    // Without the mark, 027 is 100 000 × (1000 - 200) / 1000 = 80 000; with "X" it is 70 % of
    // that, 56 000. A 017 of 0 gives 0. In each row 012 is 010 - 011, for example 30 000 - (-50
    // 000) = 80 000.
    const Case cases[] = {
        {"X", 1000, 200, 56000, 30000, 0},
        // Kept as the form computes it: 011 below zero raises 012 above 010.
        {"", 1000, 200, 80000, -50000, 80000},
        {"", 500, 0, 100000, 0, 30000},
        {"X", 0, 0, 0, 30000, 0},
    };
    for (const Case& c : cases) {
        // The expected 027 differs in every case, so it is enough to tell which one failed.
        SCOPED_TRACE(c.d027);
        const int n = r.attach(form::K12, 1);
        CK12_1 page(&r.list(), Page1, n);
        r.text(p1(6), c.alternative, n);
        r.set(p1(17), c.a17, n);
        r.set(p1(18), c.a18, n);
        r.set(p1(10), 30000, n);
        // The other inputs are stored without a field change, so 005 has to be typed last: its
        // change runs the computation with all of them in place.
        type(page, p1(5), 100000);
        EXPECT_DOUBLE_EQ(r.get(p1(27), n), c.d027);
        EXPECT_DOUBLE_EQ(r.get(p1(11), n), c.d011);
        EXPECT_DOUBLE_EQ(r.get(p1(12), n), c.d012);
        EXPECT_DOUBLE_EQ(r.get(p1(16), n), c.d012 * (5.0 / 6.0));
    }
    // An exact comparison: this literal reads back as the same double as 5.0 / 6.0, so a constant
    // with fewer digits would fail.
    EXPECT_EQ(TaxablePart, 0.8333333333333334);

    const int n = r.attach(form::K12, 1);
    CK12_1 page(&r.list(), Page1, n);
    type(page, p1(25), 10000);
    type(page, p1(26), 40000);
    // 026 above 025 gives the loss 40 000 - 10 000 = 30 000 in 029, and 5/6 of it, 25 000, in 039.
    // Typing 100 000 in 025 turns it into a gain of 60 000 in 028 and 50 000 in 036, and the loss
    // side must go back to 0.
    EXPECT_EQ(r.get(p1(29), n), 30000);
    EXPECT_DOUBLE_EQ(r.get(p1(39), n), 25000);
    EXPECT_EQ(r.get(p1(36), n), 0);
    type(page, p1(25), 100000);
    EXPECT_EQ(r.get(p1(39), n), 0);
    EXPECT_EQ(r.get(p1(28), n), 60000);
    EXPECT_DOUBLE_EQ(r.get(p1(36), n), 50000);

    // Opening the page writes the head only.
    r.set(p1(10), 999, n);
    page.recalculate();
    // The 999 stored in 010 has not been carried on to 012.
    EXPECT_EQ(r.get(p1(12), n), 0);
}

TEST_F(ShareFormsTest, K12Page2AndLinks)
{
    using namespace k12;
    const int n = r.attach(form::K12, 1);
    CK12_2 page2(&r.list(), Page2, n);
    type(page2, p2(30), 500000);
    // 106 000 is 21.2 % of the 500 000 typed in 030.
    EXPECT_EQ(r.get(p2(31), n), 106000);
    EXPECT_EQ(r.get(p2(32), n), 106000);
    type(page2, p2(33), 1);
    type(page2, p2(34), 4);
    // 033 / 034 is the share kept: 106 000 × 1 / 4 = 26 500. 021 is then 26 500 × 0.0228 = 604.20.
    EXPECT_EQ(r.get(p2(36), n), 26500);
    EXPECT_EQ(r.get(p2(12), n), 26500);
    EXPECT_DOUBLE_EQ(r.get(p2(21), n), 26500 * 0.0228);
    type(page2, p2(34), 0);
    EXPECT_EQ(r.get(p2(36), n), 26500) << "kept without a divisor";
    type(page2, p2(20), 100);
    // 604.20 - 100 = 504.20, which is also what 044 takes off the 5 000 typed in 040 below,
    // leaving 4 495.80.
    EXPECT_DOUBLE_EQ(r.get(p2(24), n), 26500 * 0.0228 - 100);
    EXPECT_EQ(r.get(p2(43), n), 0);
    type(page2, p2(40), 5000);
    EXPECT_DOUBLE_EQ(r.get(p2(44), n), 5000 - (26500 * 0.0228 - 100));

    CK12_1 page1(&r.list(), Page1, n);
    page1.fieldPopupMenu(p1(900), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14100:Gå till huvudblankett 1|");
    page1.fieldPopupMenu(p1(902), {1, 1});
    // The same command number 14100 carries another text on this field than on 900, so the menu
    // text depends on the field.
    EXPECT_EQ(r.lastMenu(), "14100:Skapa blanketten K4|");
    page1.fieldAction(p1(902), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 225000007));
}

TEST_F(ShareFormsTest, K15ARows)
{
    using namespace k15;
    const int n = r.attach(form::K15A, 1);
    CK15A_1 page(&r.list(), K15APage, n);
    // A negative cost adds to the gain.
    type(page, a(8), 100000);
    type(page, a(9), -20000);
    EXPECT_EQ(r.get(a(10), n), 120000);
    EXPECT_EQ(r.get(a(11), n), 0);
    type(page, a(14), 50000);
    type(page, a(15), 80000.4);
    // 50 000 - 80 000.4 is a loss of 30 000.4, which is stored as 30 000.
    EXPECT_EQ(r.get(a(16), n), 0);
    EXPECT_EQ(r.get(a(17), n), 30000) << "floored";
    type(page, a(58), 0);
    type(page, a(59), 1);
    EXPECT_EQ(r.get(a(30), n), 120000);
    EXPECT_EQ(r.get(a(31), n), 30001);
    // The total loss is 30 000 + 1. 70 % of it is 21 000.7, so cutting the decimals instead of
    // rounding would give 21 000.
    EXPECT_EQ(r.get(a(32), n), 21001) << "70 % rounded half up";

    page.recalculate();
    EXPECT_EQ(r.s(a(4), n), "2006");
    EXPECT_EQ(page.hasFieldAction(a(27)), 1);
    page.fieldPopupMenu(a(901), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14199:Gå till blankett K1|");
}

TEST_F(ShareFormsTest, K15BRowsAndHint)
{
    using namespace k15;
    const int n = r.attach(form::K15B, 1);
    CK15B_1 page(&r.list(), K15BPage, n);
    type(page, b(8), 1000);
    type(page, b(9), 1500.6);
    // 1 500.6 - 1 000 = 500.6. The same amounts are typed in 026 and 027 below, so only the row's
    // own rule makes the results differ.
    EXPECT_EQ(r.get(b(11), n), 500) << "rows 1 and 2 floor the loss";
    type(page, b(26), 1000);
    type(page, b(27), 1500.6);
    EXPECT_DOUBLE_EQ(r.get(b(29), n), 500.6) << "rows 3 and 4 keep it";
    // 70 % of 500.6 is 350.42, stored whole as 350. The losses of both rows together would have
    // given about 700.
    EXPECT_EQ(r.get(b(38), n), 350);
    type(page, b(19), 1000);
    EXPECT_EQ(r.get(b(23), n), 700);
    EXPECT_EQ(r.get(b(20), n), r.get(b(18), n) + 1000);
    // Amounts alone don't raise the hint; it takes a name in 012, as typed next.
    EXPECT_EQ(r.s(b(900), n), "");

    typeText(page, b(12), "HB Ekan");
    EXPECT_EQ(r.s(b(900), n), "Du måste skapa ny blankett K15B för HB Ekan");
    r.text(b(12), "", n);
    // 012 was emptied in storage without a field change, so it is the change of 030 that clears
    // the hint here, with both names now empty.
    typeText(page, b(30), "");
    EXPECT_EQ(r.s(b(900), n), "");
}

} // namespace

namespace {

// The fields INK1, K4, K1, the SRU export and the form tree read of these forms stand on their pages.
TEST(ShareFormPages, HoldTheFieldsOtherPartsRead)
{
    captest::ShareFormsReturn r;
    struct Read {
        int formNo;
        std::vector<int> fields;
    };
    const Read reads[] = {
        {form::K10, {205000005, 205000007, 205000008, 205000021, 205000022, 205000033, 205005007, 205005052,
                     205005063, 205010011, 205010014, 205010024, 205010042}},
        {form::K10A, {207000022, 207000033, 207005013, 207005024, 207005041, 207005042}},
        {form::K12, {206000003, 206000016, 206000026, 206000036, 206000039, 206005023, 206005044}},
        {form::K15A, {120000006, 120000030, 120000032}},
        {form::K15B, {210000006, 210000022, 210000023, 210000036, 210000038}},
    };
    for (const Read& read : reads) {
        const int n = r.attach(read.formNo, 1);
        for (int id : read.fields) {
            // The names and check boxes are texts, the rest amounts.
            static const std::vector<int> texts = {205000005, 205000007, 205000008, 205005007,
                                                   206000003, 120000006, 210000006};
            // Each id is read with the call for its type. A text field added to the table above
            // must be added to this list too, or it is read as an amount.
            if (std::find(texts.begin(), texts.end(), id) != texts.end())
                r.str(id, n);
            else
                r.get(id, n);
        }
    }
    // The values read don't matter. This one check at the end covers all the reads above.
    r.expectNoFieldApiErrors();
}

} // namespace
