// 4620: the identity, the exclusive groups with the text, date and box they clear, the checks of
// typed values, the telephone's fetch commands and page 2's sums of the attached 4315, BN and BNM.

#include "returnforms/supplementary/Notification4620.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "PaymentPlanFixture.h"

#include "forms/model/FieldRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using returntest::type;
using returntest::typeText;

namespace {

class Notification4620 : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.mainWindow.activeFormWindow = &window;
        clearFieldRules();
        installSupplementaryFieldRules();
        self = r.attach(412, 0, 1);
        page1 = std::make_unique<C4620_1>(&r.list(), 412000, self);
        page2 = std::make_unique<C4620_2>(&r.list(), 412005, self);
    }
    void TearDown() override
    {
        clearFieldRules();
        r.expectNoFieldApiErrors();
    }

    std::string text(int fieldId) { return r.str(fieldId).str(); }
    void tick(CVtForm& page, int fieldId) { typeText(page, fieldId, "X"); }

    plantest::PlanData r;
    forms::testing::FakeFormWindow window;
    int self = 0;
    std::unique_ptr<C4620_1> page1;
    std::unique_ptr<C4620_2> page2;
};

TEST_F(Notification4620, IdentityFromBasOrTheTaxpayer)
{
    page1->recalculate();
    EXPECT_EQ(text(412000001), "640823-3234");
    EXPECT_EQ(text(412000002), "Olle Ek");
    EXPECT_EQ(text(412000003), "Bygatan 3, 54321 Åby");

    r.attach(294, 0, 1);
    r.text(294000001, "556000-1111");
    r.text(294000002, "Ek AB");
    r.text(294000003, "Torget 1");
    r.text(294000004, "11122 Stad");
    page1->recalculate();
    EXPECT_EQ(text(412000001), "556000-1111");
    EXPECT_EQ(text(412000002), "Ek AB");
    EXPECT_EQ(text(412000003), "Torget 1, 11122 Stad");
}

TEST_F(Notification4620, ExclusiveGroupsAndWhatTheyClear)
{
    using Group = std::vector<int>;
    const Group groups[] = {{4, 5, 6, 12}, {18, 19}, {23, 24, 25, 26}, {36, 37}, {47, 48}, {53, 54}};
    for (const Group& g : groups) {
        for (int ticked : g) {
            for (int no : g)
                r.text(412000000 + no, "X");
            tick(*page1, 412000000 + ticked);
            for (int no : g)
                EXPECT_EQ(text(412000000 + no), no == ticked ? "X" : "") << ticked << " " << no;
        }
    }
    // Unticking leaves the whole pair empty.
    r.text(412000019, "X");
    typeText(*page1, 412000018, "");
    EXPECT_EQ(text(412000019), "");

    // A company form ticked empties the typed one; a typed one clears the four boxes.
    r.text(412000027, "Stiftelse");
    tick(*page1, 412000024);
    EXPECT_EQ(text(412000027), "");
    typeText(*page1, 412000027, "Ideell förening");
    for (int no : {23, 24, 25, 26})
        EXPECT_EQ(text(412000000 + no), "") << no;

    // A start date clears "not decided"; ticking it empties the date.
    tick(*page1, 412000048);
    typeText(*page1, 412000049, "20070315");
    EXPECT_EQ(text(412000048), "");
    EXPECT_EQ(text(412000049), "20070315");
    tick(*page1, 412000048);
    EXPECT_EQ(text(412000049), "");

    // 064 and its text.
    typeText(*page1, 412000066, "Mars");
    tick(*page1, 412000064);
    EXPECT_EQ(text(412000066), "");
    typeText(*page1, 412000066, "April");
    EXPECT_EQ(text(412000064), "");

    // Single boxes are normalised to "X".
    typeText(*page1, 412000040, "x");
    EXPECT_EQ(text(412000040), "X");

    // Page 2's pairs.
    for (const auto& [a, b] : {std::pair{4, 5}, std::pair{7, 35}}) {
        r.text(412005000 + b, "X");
        tick(*page2, 412005000 + a);
        EXPECT_EQ(text(412005000 + b), "") << a;
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(Notification4620, ChecksOfTypedValues)
{
    typeText(*page1, 412000031, "6408233234");
    EXPECT_EQ(text(412000031), "640823-3234");
    typeText(*page1, 412000049, "20071345");
    EXPECT_EQ(text(412000049), "");
    typeText(*page2, 412005051, "200713-200801");
    EXPECT_EQ(text(412005051), "");
    typeText(*page2, 412005077, "2007-02-30");
    EXPECT_EQ(text(412005077), "");
    typeText(*page1, 412000016, "20070101-20061231");
    EXPECT_EQ(text(412000016), "");
    EXPECT_EQ(r.boxTexts(), (std::vector<std::string>{"Felaktigt datum (ÅÅÅÅMMDD).", "Felaktigt datum (ÅÅÅÅMM-ÅÅÅÅMM).",
                                                      "Felaktigt datum (ÅÅÅÅMMDD).",
                                                      "Räkenskapsårets slutdag är före räkenskapsårets startdag."}));
}

TEST_F(Notification4620, TelephoneFromTheBasicData)
{
    EXPECT_EQ(page1->hasFieldAction(412000011), 1);
    EXPECT_EQ(page1->hasFieldAction(412000002), 0);
    page1->fieldPopupMenu(412000011, {});
    ASSERT_EQ(r.mainWindow.popups.size(), 1u);
    EXPECT_EQ(returntest::menuTexts(r.mainWindow.popups[0].items),
              RWCString("14000:Hämta telefonnummer bostad från basuppgifterna|"
                        "14001:Hämta telefonnummer arbete från basuppgifterna|"));
    window.pageId = 412000;
    window.instance = self;
    window.currentFieldId = 412000011;
    for (const auto& [command, phone] : {std::pair{14000, "013-111"}, std::pair{14001, "013-222"}}) {
        kit::CommandEvent e(command);
        EXPECT_EQ(page1->onCommand(e), 1);
        EXPECT_EQ(text(412000011), phone);
    }
    r.attach(294, 0, 1);
    r.text(294000006, "08-600");
    kit::CommandEvent home(14000);
    page1->onCommand(home);
    EXPECT_EQ(text(412000011), "08-600");
}

TEST_F(Notification4620, Page2SumsOfTheAttachedForms)
{
    const int attachment = r.form().getAttachmentNumber(412, self);
    // What each kind gives 036, 037, 038 and 040 (a value per instance; two instances of each).
    auto add4315 = [&] {
        for (int k = 0; k < 2; ++k)
            r.set(414000035, 1000, r.attach(414, attachment));
    };
    auto addBN = [&] {
        for (int k = 0; k < 2; ++k) {
            const int n = r.attach(661, attachment);
            r.set(661000101, 2000, n);
            r.set(661000056, 20, n);
        }
    };
    auto addBNM = [&] {
        for (int k = 0; k < 2; ++k) {
            const int n = r.attach(662, attachment);
            r.set(662000101, 3000, n);
            r.set(662000021, 300, n);
            r.set(662000051, 30, n);
            r.set(662000056, 3, n);
        }
    };
    struct Case {
        bool f4315, bn, bnm;
        double s036, s037, s038, s040;
        std::vector<int> greyed;
    };
    const Case cases[] = {
        {false, false, false, 1, 2, 3, 4, {}},
        {true, false, false, 2000, 2, 3, 4, {36}},
        {false, true, false, 4000, 2, 3, 40, {36, 40}},
        {false, false, true, 6000, 600, 60, 6, {36, 37, 38, 40}},
        {true, true, false, 4000, 2, 3, 40, {36, 40}},
        {true, false, true, 6000, 600, 60, 6, {36, 37, 38, 40}},
        {false, true, true, 6000, 600, 60, 6, {36, 37, 38, 40}},
        {true, true, true, 6000, 600, 60, 6, {36, 37, 38, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f4315 << c.bn << c.bnm);
        for (int formNo : {414, 661, 662})
            while (const int n = r.list().lastInstance(formNo))
                r.list().removeForm(formNo, n);
        // Forms attached elsewhere count for nothing.
        r.set(661000101, 99999, r.attach(661, 0));
        if (c.f4315)
            add4315();
        if (c.bn)
            addBN();
        if (c.bnm)
            addBNM();
        r.set(412005036, 1);
        r.set(412005037, 2);
        r.set(412005038, 3);
        r.set(412005040, 4);
        r.mainWindow.clearRecords();
        page2->recalculate();
        EXPECT_EQ(r.get(412005036), c.s036);
        EXPECT_EQ(r.get(412005037), c.s037);
        EXPECT_EQ(r.get(412005038), c.s038);
        EXPECT_EQ(r.get(412005040), c.s040);
        for (int no : {36, 37, 38, 40}) {
            const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), no) != c.greyed.end();
            EXPECT_EQ(r.enabledState(412005000 + no), greyed ? 0 : -1) << no;
        }
    }
}

} // namespace
