// BSKA on the program's own pages: the forest part of the acquisition value, the physical share with
// its checks and the 20 % rule, the kind of taxpayer by main form, the maximum deduction and the
// claimed deduction with "Maximalt avdrag".

#include "returnforms/appendices/BSKA.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bska;

namespace {

// Both pages work on the same return data, so what page one calculates is there for page two, and
// the tests read results from r rather than from a page. The fake window stands for the active
// form window and matters only to the command test, which must set its page, instance and current
// field before running a command.
class BskaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"970000.ctl", "970005.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        r.list().addForm(970, 1, 2, 1, 1, 0);
        r.mainWindow.activeFormWindow = &window;
    }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    // Any tick box is set by the text X. The page is a parameter because the fixture holds two of
    // them.
    static void tick(CVtForm& page, int fieldId)
    {
        page.setFieldText(fieldId, "X");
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
    forms::testing::FakeFormWindow window;
    CBSKA_1 one{&r.list(), Page1, 1};
    CBSKA_2 two{&r.list(), Page2, 1};
};

TEST_F(BskaTest, PersonsSpaceFromTheForestPart)
{
    one.recalculate();
    // Recalculation alone picks the kind of taxpayer. The fixture's return counts as a person's,
    // which gives the 50 % rate below.
    EXPECT_EQ(r.str(Person), "X");
    tick(one, MethodPage1);
    type(one, p1(10), 1000000);
    type(one, p1(11), 600000);
    type(one, p1(12), 800000);
    // 1 000 000 × 600 000 / 800 000 = 750 000, and half of that is the deduction space.
    EXPECT_DOUBLE_EQ(r.get(p1(13)), 750000);
    EXPECT_DOUBLE_EQ(r.get(p1(61)), 50);
    EXPECT_DOUBLE_EQ(r.get(Space), 375000);
    type(one, p1(31), 25000);
    type(one, p1(33), 50000);
    // The two entries add up to 75 000 and reduce the space from 375 000 to 300 000.
    EXPECT_DOUBLE_EQ(r.get(p1(50)), 75000);
    EXPECT_DOUBLE_EQ(r.get(Space), 300000);
    // A share above 100 is refused.
    tick(one, Partial);
    type(one, Share, 150);
    EXPECT_EQ(boxes("Andel måste anges mellan intervallet 0 och 100"), 1);
    // The refused share is set to 0, not cut to 100.
    EXPECT_DOUBLE_EQ(r.get(Share), 0);
}

TEST_F(BskaTest, TwentyPerCentRuleHasOneThreshold)
{
    struct Case {
        double share;
        bool message;
        double reduced;
    };
    // Forest part 750 000; at or above 20 % the reduced basis is the part less the share.
    const Case cases[] = {{19, true, 0}, {20, false, 600000}, {21, false, 592500}};
    tick(one, MethodPage1);
    type(one, p1(10), 1000000);
    type(one, p1(11), 600000);
    type(one, p1(12), 800000);
    tick(one, Reduced);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Emptied for each case, so that the count belongs to this share alone.
        r.mainWindow.boxes.clear();
        type(one, Share, c.share);
        EXPECT_EQ(boxes("Om den fysiska andelen är mindre än 20 % skall avdragsutrymmet ej reduceras"),
                  c.message ? 1 : 0);
        EXPECT_DOUBLE_EQ(r.get(p1(17)), c.reduced);
        if (c.message) {
            EXPECT_EQ(r.enabledState(p1(17)), 0);
        }
    }
}

TEST_F(BskaTest, CompanyOnAnIncomeReturnOfACompany)
{
    // Form 135 takes over as main form once 102 is gone. The recalculation then moves the mark
    // from person to company and halves the rate to 25 %.
    r.list().addForm(135, 1, 5, 0, 1, 0);
    r.list().removeForm(102, 1);
    one.recalculate();
    EXPECT_EQ(r.str(Company), "X");
    EXPECT_EQ(r.str(Person), "");
    EXPECT_DOUBLE_EQ(r.get(p1(61)), 25);
}

TEST_F(BskaTest, MaximumAndClaimedDeduction)
{
    one.recalculate();
    tick(one, MethodPage1);
    type(one, p1(10), 200000);
    EXPECT_DOUBLE_EQ(r.get(Space), 100000);
    type(two, p2(6), 100000);
    type(two, p2(7), 50000);
    // The first income counts in full and the second at 60 %: 100 000 + 30 000. Half of 130 000 is
    // 65 000, which is below the space of 100 000 and so sets the maximum.
    EXPECT_DOUBLE_EQ(r.get(p2(11)), 130000);
    EXPECT_DOUBLE_EQ(r.get(Maximum), 65000);
    tick(two, WholeBasis);
    // The whole basis would allow 130 000, so the space from page one is now the lower limit.
    EXPECT_DOUBLE_EQ(r.get(Maximum), 100000);
    // "Maximalt avdrag" on the claimed deduction.
    window.pageId = Page2;
    window.instance = 1;
    // The window must point at the claimed deduction before the command is run, since the command
    // gets no field as an argument.
    window.currentFieldId = Claimed;
    EXPECT_EQ(two.hasFieldAction(Claimed), 1);
    EXPECT_EQ(two.runFormCommand(MaximumCommand), 1);
    EXPECT_DOUBLE_EQ(r.get(Claimed), 100000);
    // Field 32 holds the space left after the claim: 100 000 − 100 000 = 0. It returns to 100 000
    // when the claim is emptied.
    EXPECT_DOUBLE_EQ(r.get(p2(32)), 0);
    // Just 100 over the maximum is refused with a message and emptied, not lowered to the maximum.
    type(two, Claimed, 100100);
    EXPECT_EQ(boxes("Avdraget överstiger avdragsutrymme och/eller hälften av den avdragsgrundande skogsintäkten"), 1);
    EXPECT_DOUBLE_EQ(r.get(Claimed), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(32)), 100000);
}

} // namespace
