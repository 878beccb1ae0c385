// The wealth part of the property-tax ceiling (638): its figures from the data form 900 and FAM's
// page 3, and its opening from the page's button.

#include "FamFixture.h"
#include "returnforms/supplementary/FamilyDialogs.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

using namespace famtest;

namespace {

class FamDialogTest : public kit::gui::testing::GuiTest {};

TEST_F(FamDialogTest, WealthPartOfTheCeiling)
{
    FamData r;
    // Built before the return has a tax calculation form, so every amount must be present and 0.
    DreduktionFastighet empty(nullptr, r.list(), fam::Page3);
    for (const auto& [id, value] : empty.amounts())
        EXPECT_DOUBLE_EQ(value, 0) << id << ": no tax calculation, no figures";

    r.list().addForm(form::SBCU, 1, 60, 0, 1, 0);
    r.set(900000049, 2000000);
    r.set(900000050, 1000000);
    r.set(900000051, -200000);
    r.set(900010011, 1500000);
    r.set(310010043, 100);
    r.set(310010040, 5000000);
    int runs = 0;
    // Replaces the tax calculation with a counter that reports success. The dialog's constructor
    // has to run it exactly once before reading its figures.
    vtFormServices().recalculatePersonTax = [&](CForm2Dlist&) { return ++runs, true; };
    DreduktionFastighet d(nullptr, r.list(), fam::Page3);
    EXPECT_EQ(runs, 1);
    // 107 is 2000000 + 1000000 - 200000 = 2800000. Less 1500000 and the capped 3000000 that is
    // below zero, so 112 and 140 are 0.
    const std::map<int, double> expected = {{103, 2000000}, {104, 1000000}, {106, -200000}, {107, 2800000},
                                            {108, 1500000}, {110, 3000000}, {112, 0},       {140, 0}};
    EXPECT_EQ(d.amounts(), expected) << "the property counts at most 3 million";

    // With a property of 1000000, 2800000 - 1500000 - 1000000 leaves 300000 in 112, and 15 % of
    // that is the 45000 in 140.
    r.set(310010040, 1000000);
    DreduktionFastighet second(nullptr, r.list(), fam::Page3);
    EXPECT_DOUBLE_EQ(second.amounts().at(112), 300000);
    EXPECT_DOUBLE_EQ(second.amounts().at(140), 45000);
}

TEST_F(FamDialogTest, PageThreeButtonShowsTheDialog)
{
    FamData r;
    RWCString caption;
    bool disabled = false;
    // The answer must be registered before the button's field changes, as the dialog opens inside
    // that call. What it sees is kept in locals and checked afterwards.
    answerer.onDialog([&](kit::DialogProbe& p) {
        caption = p.caption();
        disabled = !p.isEnabled(140);
        p.press(1);
    });
    CFAM_3 page(&r.list(), fam::Page3, 1);
    page.fieldChanged(fam::Page3 * 1000 + 33);
    EXPECT_EQ(caption, "Beräkning av förmögenhetsunderlag i spärrbeloppet");
    EXPECT_TRUE(disabled);
}

} // namespace
