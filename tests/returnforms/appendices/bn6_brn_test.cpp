// BN6 and BRN on the program's own pages: BN6's capital on both pages, the halving pair, the FN6
// values it sums and the shares it hands over, its new FN6; BRN's column sums and totals.

#include "returnforms/appendices/BN6.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using bn6::f;

namespace {

class Bn6Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"585000.ctl", "585005.ctl", "590000.ctl", "589000.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        inst = r.attach(form::BN6, 0);
        own = r.form().getAttachmentNumber(form::BN6, inst);
    }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    double v(int id) { return r.get(id, inst); }

    returntest::ReturnData r;
    int inst = 0, own = 0;
};

TEST_F(Bn6Test, CapitalOfBothPagesAndTheHalvingPair)
{
    CBN6_1 page(&r.list(), bn6::Page1, inst);
    r.set(f(bn6::Page2, 8), 5000, inst);
    r.set(f(bn6::Page2, 55), 50, inst);
    type(page, f(bn6::Page1, 5), 1000);
    type(page, f(bn6::Page1, 16), 99999); // not part of the sum
    type(page, f(bn6::Page1, 23), 200);
    type(page, f(bn6::Page1, 25), 300);
    type(page, f(bn6::Page1, 40), 51);
    type(page, f(bn6::Page1, 55), 33);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 24)), 1200);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 41)), 351);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 43)), 849);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 56)), 280); // 280.17
    EXPECT_DOUBLE_EQ(v(f(bn6::Page2, 56)), 2500);

    struct Case {
        int typed;
        double value, p17, p18;
    } cases[] = {{18, 151, 302, 151}, {17, 151, 151, 76}, {18, 75.5, 151, 76}};
    for (const Case& c : cases) {
        type(page, f(bn6::Page1, c.typed), c.value);
        EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 17)), c.p17) << c.typed << " " << c.value;
        EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 18)), c.p18) << c.typed << " " << c.value;
    }
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 24)), 1276);
}

TEST_F(Bn6Test, PropertyAppendicesAndShares)
{
    const int a = r.attach(form::FN6, own);
    const int b = r.attach(form::FN6, own);
    const int other = r.attach(form::FN6, 999);
    r.set(590000040, 1000, a);
    r.set(590000045, 1500, a);
    r.set(590000040, 200, b);
    r.set(590000040, 7777, other);
    r.set(590000010, 400, a);
    r.set(590000027, 80, a);
    CBN6_2 page2(&r.list(), bn6::Page2, inst);
    page2.setFieldValue(f(bn6::Page2, 21), 55555);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 21)), 1200);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page2, 21)), 1500);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page2, 24)), 1500);
    // A recalculation hands no share over; a changed percentage does.
    EXPECT_DOUBLE_EQ(r.get(590000041, a), 0);
    CBN6_1 page1(&r.list(), bn6::Page1, inst);
    type(page1, f(bn6::Page1, 55), 25);
    EXPECT_DOUBLE_EQ(r.get(590000041, a), 25);
    EXPECT_DOUBLE_EQ(r.get(590000041, b), 25);
    EXPECT_DOUBLE_EQ(r.get(590000041, other), 0);
    EXPECT_DOUBLE_EQ(r.get(590000110, a), 100);
    type(page2, f(bn6::Page2, 55), 50);
    EXPECT_DOUBLE_EQ(r.get(590000046, a), 50);
    EXPECT_DOUBLE_EQ(r.get(590000127, a), 40);

    // Without FN6 the property fields are 0 whatever was typed.
    r.form().removeForm(form::FN6, a);
    r.form().removeForm(form::FN6, b);
    page1.recalculate();
    EXPECT_DOUBLE_EQ(v(f(bn6::Page1, 21)), 0);
    EXPECT_DOUBLE_EQ(v(f(bn6::Page2, 21)), 0);
}

TEST_F(Bn6Test, MenuListsEveryFn6AndANewOneBelongsHere)
{
    const int a = r.attach(form::FN6, 999);
    CBN6_1 page(&r.list(), bn6::Page1, inst);
    const auto items = page.linkMenuItems(f(bn6::Page1, 902));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "Skapa ny blankett FN6");
    page.goToLinkedForm(0, f(bn6::Page1, 902));
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted.back().wParam), a);
    // Instance 2 after a removed one would be taken: the new one is above the highest.
    r.attach(form::FN6, 999, 5);
    page.goToLinkedForm(99, f(bn6::Page1, 902));
    EXPECT_TRUE(r.form().formExists(form::FN6, 6));
    EXPECT_EQ(r.form().getParentAttachmentNumber(form::FN6, 6), own);
    EXPECT_EQ(r.mainWindow.posted.back().lParam, 590000004);
    EXPECT_EQ(static_cast<int>(r.mainWindow.posted.back().wParam), 6);
    // The N6 link opens N6 (a new one while the return has none with this number).
    page.goToLinkedForm(formlink::DirectClick, f(bn6::Page1, 901));
    EXPECT_EQ(r.mainWindow.posted.back().lParam, 185000100);
}

TEST_F(Bn6Test, InterestStatementSums)
{
    const int brnInst = r.attach(form::BRN, 0);
    CBRN_1 page(&r.list(), brn::Page1, brnInst);
    auto val = [&](int no) { return r.get(brn::f(no), brnInst); };
    // A field change sums its column and the total; values written from outside count at the next
    // recalculation.
    type(page, brn::f(11), 100);
    type(page, brn::f(46), 50);
    EXPECT_DOUBLE_EQ(val(51), 150);
    EXPECT_DOUBLE_EQ(val(210), 150);
    r.set(brn::f(111), 7, brnInst);
    r.set(brn::f(166), 4, brnInst);
    type(page, brn::f(12), 20);
    EXPECT_DOUBLE_EQ(val(52), 20);
    EXPECT_DOUBLE_EQ(val(151), 0);
    page.recalculate();
    EXPECT_DOUBLE_EQ(val(151), 7);
    EXPECT_DOUBLE_EQ(val(210), 157);
    EXPECT_DOUBLE_EQ(val(212), 20);
    EXPECT_DOUBLE_EQ(val(201), 4);
    type(page, brn::f(61), 3);
    EXPECT_DOUBLE_EQ(val(101), 3);
    EXPECT_DOUBLE_EQ(val(211), 7);
}

} // namespace
