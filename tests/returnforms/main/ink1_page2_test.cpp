#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

using ink1::p1;
using ink1::p2;

namespace {

class Ink1Page2Test : public ::testing::Test {
protected:
    returntest::ReturnData r;
    void recalc()
    {
        C1_2 page(&r.list(), ink1::Page2, 1);
        page.recalculateQuiet();
    }
    // The tax calculation as a stand-in that writes its two reductions into SBCU.
    void calculationGives(double first, double second)
    {
        r.list().addForm(900, 1, 0, 0, 3, 0);
        vtFormServices().recalculatePersonTax = [this, first, second](CForm2Dlist&) {
            r.set(900005046, first);
            r.set(900005135, second);
            return true;
        };
    }
};

TEST_F(Ink1Page2Test, BusinessFormsByTheirBoxes)
{
    const int n1 = r.attach(150, 1);
    r.text(150000010, "X", n1);
    r.set(150000075, 40000, n1);
    r.set(150000063, 100, n1);
    const int n2 = r.attach(155, 1);
    r.text(155000011, "X", n2);
    r.set(155005072, 10000, n2);
    r.text(155005970, "X", n2);
    r.set(155005074, 700, n2);
    r.set(150000077, 99, n1); // N1's box 970 is empty: not counted
    recalc();
    EXPECT_DOUBLE_EQ(r.get(p2(28)), 40000);
    EXPECT_DOUBLE_EQ(r.get(p2(34)), 10000);
    EXPECT_DOUBLE_EQ(r.get(p2(80)), 700);
    EXPECT_EQ(r.enabledState(p2(80)), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(70)), 100);
    EXPECT_EQ(r.enabledState(p2(29)), 1); // no N3A

    // The business forms go: every amount they gave is cleared and the fields open.
    r.list().removeForm(150, n1);
    r.list().removeForm(155, n2);
    r.mainWindow.commands.clear();
    recalc();
    for (int no : {28, 34, 80, 70, 42}) {
        EXPECT_DOUBLE_EQ(r.get(p2(no)), 0) << no;
        EXPECT_EQ(r.enabledState(p2(no)), 1) << no;
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(Ink1Page2Test, ExplicitZeroFromN2AndItsRelease)
{
    const int n2 = r.attach(155, 1);
    r.form().setExplicitZeroOfInstance(155000060, n2, 1);
    recalc();
    EXPECT_DOUBLE_EQ(r.get(p2(110)), 0);
    EXPECT_EQ(r.form().isExplicitZero(p2(110), 1), 1);
    r.list().removeForm(155, n2);
    recalc();
    EXPECT_EQ(r.form().isExplicitZero(p2(110), 1), 0);
    EXPECT_EQ(r.enabledState(p2(110)), 1);
}

TEST_F(Ink1Page2Test, ReductionFollowsTheTaxCalculationUntilTheUserUnticks)
{
    calculationGives(1200, 300);
    recalc();
    EXPECT_EQ(r.str(p2(920)), "X");
    EXPECT_DOUBLE_EQ(r.get(p2(108)), 1200);
    EXPECT_DOUBLE_EQ(r.get(p2(107)), 300);
    EXPECT_EQ(r.enabledState(p2(108)), 0);

    C1_2 page(&r.list(), ink1::Page2, 1);
    page.setFieldText(p2(920), "");
    page.fieldChanged(p2(920));
    EXPECT_EQ(r.enabledState(p2(108)), 1);
    calculationGives(5, 6);
    recalc();
    EXPECT_EQ(r.str(p2(920)), "");        // stays unticked
    EXPECT_DOUBLE_EQ(r.get(p2(108)), 1200); // and keeps its values

    // Without a calculation the amounts stay as they are.
    page.setFieldText(p2(920), "X");
    vtFormServices().recalculatePersonTax = nullptr;
    page.fieldChanged(p2(920));
    EXPECT_DOUBLE_EQ(r.get(p2(108)), 1200);
}

TEST_F(Ink1Page2Test, TelephonesAreFilledOnlyWhenEmpty)
{
    r.mainWindow.taxpayer.telefonBostad = "08-123";
    r.mainWindow.taxpayer.telefonArbete = "08-456";
    r.text(p2(151), "070-1");
    recalc();
    EXPECT_EQ(r.str(p2(151)), "070-1");
    EXPECT_EQ(r.str(p2(155)), "08-456");
}

} // namespace
