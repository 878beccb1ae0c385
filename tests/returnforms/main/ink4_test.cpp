#include "returnforms/main/INK4.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using ink4::p1;
using ink4::p2;
using ink4::p3;
using ink4::p4;
using returntest::menuTexts;
using returntest::Num;
using returntest::Txt;
using returntest::type;

namespace {

// A partnership's return: the program's own INK4, R4, 4C and 2004B pages, small pages of the
// attachments with the fields INK4 reads, and INK4 instance 1 (attachment number 1) as the main form.
class Ink4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* f : {"140000.ctl", "140005.ctl", "140010.ctl", "140015.ctl", "141000.ctl", "141005.ctl",
                              "138000.ctl", "138005.ctl", "145000.ctl"})
            fs::copy_file(fs::path(VT_BIN_DIR) / f, r.programFolder() / f, fs::copy_options::overwrite_existing);
        r.writePage(595000, {{2, Num}, {47, Num}, {55, Num}, {60, Num}});
        r.writePage(197000, {{3, Txt}, {24, Num}, {25, Num}});
        r.writePage(560000, {{4, Num}, {146, Num}, {147, Num}, {911, Txt}, {913, Txt}});
        r.form().removeForm(form::INK1, 1);
        r.list().addForm(form::INK4, 1, 1, 0, 1, 0);
        r.mainWindow.activeFormWindow = &window;
    }
    void at(int fieldId)
    {
        window.pageId = fieldId / 1000;
        window.instance = 1;
        window.currentFieldId = fieldId;
    }
    void fiscalYear(const char* from, const char* to)
    {
        r.text(p1(8), from);
        r.text(p1(9), to);
    }
    // attach() gives the instance; links and parents use the attachment number.
    int attachmentOf(int formNo, int instance) { return r.form().getAttachmentNumber(formNo, instance); }
    size_t warnings() const
    {
        size_t n = 0;
        for (const auto& b : r.mainWindow.boxes)
            n += b.text == ink4::DepreciationWarning ? 1 : 0;
        return n;
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
    C4_1 page1{&r.list(), ink4::Page1, 1};
    C4_2 page2{&r.list(), ink4::Page2, 1};
    C4_3 page3{&r.list(), ink4::Page3, 1};
    C4_4 page4{&r.list(), ink4::Page4, 1};
};

TEST_F(Ink4Test, LinksAndActiveFields)
{
    EXPECT_EQ(menuTexts(page2.linkMenuItems(p2(900))), "14199:Skapa ny blankett N3B|");
    const int n3b = r.attach(form::N3B, 1);
    r.attach(form::N3B, 0);
    EXPECT_EQ(menuTexts(page2.linkMenuItems(p2(901))),
              "14100:Gå till blankett N3B bilaga (" + intToString(attachmentOf(form::N3B, n3b)) + ")|14199:Skapa ny blankett N3B|");
    EXPECT_EQ(menuTexts(page3.linkMenuItems(p3(904))), "14198:Skapa ny blankett 1980|14199:Skapa ny blankett 1981|");
    page1.fieldAction(p1(906), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 595000002));

    for (int id : {p1(1), p1(3), p1(901), p1(902), p1(903), p1(905), p1(906), p2(900), p2(901), p3(42), p3(901),
                   p3(902), p3(903), p3(904)})
        EXPECT_EQ(page1.hasFieldAction(id), 1) << id;
    for (int id : {p1(900), p1(904), p3(41)})
        EXPECT_EQ(page1.hasFieldAction(id), 0) << id;

    // R4 goes back to page 2; 4C to the partners on page 4.
    CR41_2 r4page(&r.list(), r4::Page2, 1);
    r4page.fieldAction(r4::p2(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 140005013));
    C4C_1 c4(&r.list(), f4c::Page1, 1);
    c4.fieldAction(f4c::p1(902), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 140015009));
    EXPECT_EQ(c4.hasFieldAction(f4c::p1(901)), 1);
    r.expectNoFieldApiErrors();
}

TEST_F(Ink4Test, FourCOpensItsOwnN3bOrANewOne)
{
    const int f4cNo = r.attach(form::F4C, 1);
    C4C_1 c4(&r.list(), f4c::Page1, 1);
    r.attach(form::N3B, 1); // under INK4, not under 4C
    c4.fieldAction(f4c::p1(901), {1, 1});
    ASSERT_EQ(r.mainWindow.posted.size(), 1u);
    EXPECT_EQ(r.lastGoto(), std::make_pair(2, 197000003));

    r.mainWindow.posted.clear();
    r.attach(form::N3B, attachmentOf(form::F4C, f4cNo)); // instance 2
    c4.fieldAction(f4c::p1(901), {1, 1});
    ASSERT_EQ(r.mainWindow.posted.size(), 1u);
    EXPECT_EQ(r.lastGoto(), std::make_pair(2, 197000003));
}

TEST_F(Ink4Test, RateLinesAndTheirTriggers)
{
    // Base 100 000 at 1 %; an override replaces the base and empties the copy.
    type(page1, p1(70), 100000);
    EXPECT_DOUBLE_EQ(r.get(p1(128)), 1000);
    EXPECT_DOUBLE_EQ(r.get(p1(270)), 100000);
    type(page1, p1(28), 50000);
    EXPECT_DOUBLE_EQ(r.get(p1(128)), 500);
    EXPECT_DOUBLE_EQ(r.get(p1(270)), 0);
    type(page1, p1(90), 200000);
    EXPECT_DOUBLE_EQ(r.get(p1(89)), 3400);
    type(page1, p1(126), 30000);
    EXPECT_DOUBLE_EQ(r.get(p1(125)), 150);

    // A property unit attached: page 1 recomputes the lines, all but the 1.7 % one.
    const int bufs = r.attach(form::BUFS, 1);
    r.set(560000147, 40000, bufs);
    r.set(p1(74), 20000);
    page1.setUserEntered(p1(74), 1); // typed, so no unit form's collection empties it
    r.set(p1(89), 7);
    page1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(140)), 50);
    EXPECT_DOUBLE_EQ(r.get(p1(89)), 7);
    EXPECT_DOUBLE_EQ(r.get(p1(126)) + r.get(p1(127)), 40000); // the unit's value replaces the typed one
    EXPECT_DOUBLE_EQ(r.get(p1(125)), 200);

    // BLS into 110-112, the box 047 normalised, 933 from 931 × 932.
    const int bls = r.attach(form::BLS, 1);
    r.set(595000047, 11, bls);
    r.set(595000055, 22, bls);
    r.set(595000060, 33, bls);
    page1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p1(110)), 11);
    EXPECT_DOUBLE_EQ(r.get(p1(112)), 33);
    EXPECT_EQ(r.enabledState(p1(111)), 0);
    page1.setFieldText(p1(47), "x");
    page1.fieldChanged(p1(47));
    EXPECT_EQ(r.str(p1(47)), "X");
    type(page1, p1(931), 4);
    type(page1, p1(932), 2.5);
    EXPECT_DOUBLE_EQ(r.get(p1(933)), 10);
    r.expectNoFieldApiErrors();
}

TEST_F(Ink4Test, MaximumDepreciationByTheFiscalYear)
{
    struct Case {
        const char* from;
        const char* to;
        double base;
        double maximum;
    } cases[] = {
        {"", "", 10000, 2500},                   // no dates: a whole year
        {"20060101", "20061231", 10001, 2500},    // 2 500.25
        {"20060101", "20060702", 10002, 1250},    // 182 days: half a year, 1 250.25
        {"20060101", "20060702", 10004, 1251},    // 1 250.5 rounds up
        {"20060101", "20061231", -4000, 0},       // a negative base gives nothing
    };
    for (const Case& c : cases) {
        fiscalYear(c.from, c.to);
        page3.setUserEntered(p3(42), 0);
        type(page3, p3(39), c.base);
        EXPECT_DOUBLE_EQ(r.get(p3(70)), c.base) << c.from << " " << c.base;
        EXPECT_DOUBLE_EQ(r.get(p3(42)), c.maximum) << c.from << " " << c.base;
        EXPECT_DOUBLE_EQ(r.get(p3(43)), std::max(c.base - c.maximum, 0.0)) << c.from << " " << c.base;
    }
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(Ink4Test, TypedDepreciationStaysUntilTheCommand)
{
    type(page3, p3(39), 10000); // M = 2 500
    type(page3, p3(42), 3000);
    EXPECT_EQ(warnings(), 1u);
    EXPECT_DOUBLE_EQ(r.get(p3(42)), 3000);
    EXPECT_DOUBLE_EQ(r.get(p3(43)), 7000);
    EXPECT_EQ(page3.isUserEntered(p3(42)), 1);

    // A new base keeps the typed value (and warns again while it is above the maximum).
    type(page3, p3(40), 8000); // 070 = 18 000, M = 4 500
    EXPECT_DOUBLE_EQ(r.get(p3(42)), 3000);
    EXPECT_DOUBLE_EQ(r.get(p3(43)), 15000);
    EXPECT_EQ(warnings(), 1u);

    // The popup offers the command; it sets the maximum and hands 042 back to the calculation.
    at(p3(42));
    page3.fieldPopupMenu(p3(42), {1, 1});
    ASSERT_FALSE(r.mainWindow.popups.empty());
    EXPECT_EQ(menuTexts(r.mainWindow.popups.back().items), "14000:Sätt maximal avskrivning|");
    EXPECT_EQ(page3.runFormCommand(ink4::MaximumDepreciationCommand), 1);
    EXPECT_DOUBLE_EQ(r.get(p3(42)), 4500);
    EXPECT_DOUBLE_EQ(r.get(p3(43)), 13500);
    EXPECT_EQ(page3.isUserEntered(p3(42)), 0);
    type(page3, p3(41), 18000);
    EXPECT_DOUBLE_EQ(r.get(p3(42)), 0);

    // Elsewhere the command does nothing.
    at(p3(39));
    r.set(p3(42), 77);
    page3.runFormCommand(ink4::MaximumDepreciationCommand);
    EXPECT_DOUBLE_EQ(r.get(p3(42)), 77);
}

TEST_F(Ink4Test, PageTwoWithAndWithoutFourC)
{
    r.set(p3(8), 100);
    r.set(p3(12), 200);
    r.set(p3(18), 300);
    r.set(p3(30), 400);
    r.set(p3(42), 500);
    r.set(p3(47), 60);
    r.set(p3(55), 7);
    r.set(p2(4), 10000);

    // No 4C: 035 is page 3's depreciation, 037 its stock and work in progress.
    type(page2, p2(5), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(35)), 1500);
    EXPECT_DOUBLE_EQ(r.get(p2(43)), 8500);
    EXPECT_DOUBLE_EQ(r.get(p4(2)), 8500);
    type(page3, p3(52), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(37)), 67);
    EXPECT_DOUBLE_EQ(r.get(p2(43)), 8433);

    // A 4C instance 1 attached elsewhere: 035 stays, 037 still follows page 3.
    r.set(p2(35), 1);
    r.attach(form::F4C, 0);
    r.set(p3(55), 9);
    type(page3, p3(52), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(35)), 1);
    EXPECT_DOUBLE_EQ(r.get(p2(37)), 69);

    // One attached to this INK4 (instance 2): 037 is left too, and 4C carries page 3 in 030.
    r.attach(form::F4C, 1);
    r.set(p3(55), 11);
    type(page3, p3(52), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(37)), 69);
    C4C_1 c4(&r.list(), f4c::Page1, 1);
    c4.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f4c::p1(30)), 1500 + 60 + 11);
    EXPECT_DOUBLE_EQ(r.get(f4c::p1(43)), 1571);

    // The note of a gain moved to N3A/N3B goes when 050 returns to 0.
    type(page2, p2(50), 10);
    EXPECT_EQ(r.str(p2(902)), ink4::MovedGainNote);
    type(page2, p2(50), 0);
    EXPECT_EQ(r.str(p2(902)), "");
}

TEST_F(Ink4Test, AttachmentsIntoPageTwoAndFourC)
{
    // R4 with a loss: 075 = 0, 076 = the loss, and INK4 takes it into 003.
    r.attach(form::R4, 1);
    CR41_2 r4page(&r.list(), r4::Page2, 1);
    type(r4page, r4::p2(2), 1000);
    type(r4page, r4::p2(12), 4000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(32)), -3000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(36)), -3000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(40)), -3000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(44)), -3000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(61)), -3000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(75)), 0);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(76)), 3000);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(921)), 4000);
    // Entering at step 5 leaves the earlier steps alone.
    r.set(r4::p2(44), 0);
    type(r4page, r4::p2(50), 500);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(61)), 500);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(32)), -3000);
    type(r4page, r4::p2(69), 800);
    EXPECT_DOUBLE_EQ(r.get(r4::p2(76)), 300);

    // N3B under INK4 into 028/030; the one under 4C instance 1 gives 4C N, cut to kronor.
    const int n3b = r.attach(form::N3B, 1);
    r.set(197000024, 1200, n3b);
    const int f4cNo = r.attach(form::F4C, 1);
    const int under4c = r.attach(form::N3B, attachmentOf(form::F4C, f4cNo));
    r.set(197000024, 100.7, under4c);
    r.set(197000025, 50.2, under4c);
    page2.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p2(3)), 300);
    EXPECT_DOUBLE_EQ(r.get(p2(28)), 1200);
    EXPECT_EQ(r.enabledState(p2(28)), 0);
    EXPECT_DOUBLE_EQ(r.get(p2(43)), 900);

    C4C_1 c4(&r.list(), f4c::Page1, 1);
    type(c4, f4c::p1(37), -20);
    EXPECT_DOUBLE_EQ(r.get(f4c::p1(40)), 50);
    EXPECT_DOUBLE_EQ(r.get(f4c::p1(41)), 20);
    type(c4, f4c::p1(7), 1000);
    EXPECT_DOUBLE_EQ(r.get(f4c::p1(42)), 1030);
    r.expectNoFieldApiErrors();
}

TEST_F(Ink4Test, PageFourSumsThePartnersAndTheirStatements)
{
    r.set(p2(43), 900);
    r.set(p4(10), 600);
    r.set(p4(21), 100);
    r.set(p4(80), 50);
    const int first = r.attach(form::F2004B, 1);
    r.set(145000006, 300, first);
    r.set(145000077, 40, first);
    // A second INK4's statement counts too; a loose one does not.
    r.list().addForm(form::INK4, 2, 9, 0, 1, 0);
    const int second = r.attach(form::F2004B, 9);
    r.set(145000046, 1000, second);
    const int loose = r.attach(form::F2004B, 0);
    r.set(145000006, 5000, loose);
    page4.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p4(2)), 900);
    EXPECT_DOUBLE_EQ(r.get(p4(3)), 600 - 100 + 50 + 300 - 40 + 1000);

    type(page4, p4(71), 10);
    EXPECT_DOUBLE_EQ(r.get(p4(3)), 1800);
    page4.setFieldText(p4(29), "8112189876");
    page4.fieldChanged(p4(29));
    EXPECT_EQ(r.str(p4(29)), "811218-9876");
    page4.setFieldText(p4(7), "X");
    page4.setFieldText(p4(15), "X");
    page4.fieldChanged(p4(15));
    EXPECT_EQ(r.str(p4(7)), "");
    EXPECT_EQ(r.str(p4(15)), "X");
}

TEST_F(Ink4Test, R4BalanceSheetTotals)
{
    r.mainWindow.taxpayer.namn = "Handelsbolaget";
    r.mainWindow.taxpayer.personalNo = "916000-1237";
    const int instance = r.attach(form::R4, 1);
    CR41_1 r4page(&r.list(), r4::Page1, instance);
    r4page.recalculate();
    EXPECT_EQ(r.str(r4::p1(1), instance), "Handelsbolaget");
    EXPECT_EQ(r.str(r4::p1(2), instance), "916000-1237");
    EXPECT_EQ(r.enabledState(r4::p1(45)), 0);

    // The assets sum 010-017 and 025-033; the equity at the year's end runs on into 066.
    type(r4page, r4::p1(10), 100);
    type(r4page, r4::p1(33), 50);
    EXPECT_DOUBLE_EQ(r.get(r4::p1(34), instance), 150);
    type(r4page, r4::p1(40), 1000);
    type(r4page, r4::p1(43), 200);
    type(r4page, r4::p1(41), 300);
    EXPECT_DOUBLE_EQ(r.get(r4::p1(45), instance), 900);
    EXPECT_DOUBLE_EQ(r.get(r4::p1(66), instance), 900);
    type(r4page, r4::p1(70), 5);
    EXPECT_DOUBLE_EQ(r.get(r4::p1(66), instance), 905);
    r.expectNoFieldApiErrors();
}

} // namespace
