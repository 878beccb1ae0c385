/*
 * Covers the popup menus, form links and file link of INK1. A test points the fake form window at
 * a field, queues a command id in popupAnswers and calls fieldPopupMenu or fieldAction. The chosen
 * command either writes a value to the return or posts a go-to request to the main window, which
 * lastGoto() reads back. Calls to other parts of the program go through the hooks in
 * vtFormServices(), which the tests replace before the command runs.
 */
#include "returnforms/main/INK1.h"

#include "returnforms/testing/ReturnData.h"
#include "core/NumberUtil.h"
#include "returnforms/main/ReturnFormServices.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

using ink1::p1;
using ink1::p2;

namespace {

class Ink1MenusTest : public ::testing::Test {
protected:
    void SetUp() override { r.mainWindow.activeFormWindow = &window; }
    void at(int fieldId)
    {
        // A field id is the page id times 1000 plus the field's number: 205000021 is field 21 on
        // page 205000, so the division gives the page.
        window.pageId = fieldId / 1000;
        window.instance = 1;
        window.currentFieldId = fieldId;
    }
    static RWCString texts(const std::vector<kit::MenuItem>& items)
    {
        // One string of id:text pairs lets a single comparison check ids, texts and order.
        RWCString all;
        for (const kit::MenuItem& i : items)
            all += intToString(i.id) + ":" + i.text + "|";
        return all;
    }
    // The go-to request the last link posted: (instance, field id).
    std::pair<int, int> lastGoto() const
    {
        // Calling back() on an empty vector is undefined, so no request at all is reported as {0,
        // 0}.
        if (r.mainWindow.posted.empty())
            return {0, 0};
        const auto& p = r.mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }
    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
    C1_1 page{&r.list(), ink1::Page1, 1};
};

TEST_F(Ink1MenusTest, PropertyValueMenuSumsEveryFr)
{
    EXPECT_EQ(texts(page.propertyValueMenuItems()), "14099:Inga taxeringsvärden inmatade på FR blanketten|");
    at(p1(80));
    r.mainWindow.popupAnswers = {14099};
    page.fieldPopupMenu(p1(80), {5, 5});
    EXPECT_DOUBLE_EQ(r.get(p1(80)), 0);
    // Choosing the entry that reports no values still stores 0 as the user's own entry.
    EXPECT_EQ(r.form().isUserEntered(p1(80), 1), 1);

    const int a = r.attach(265, 1);
    // 1000000 × 1 ÷ 2 gives 500000; with the whole 300000 of the second FR the menu offers 800000.
    r.set(265000014, 1000000, a);
    r.set(265000015, 1, a);
    r.set(265000016, 2, a);
    const int b = r.attach(265, 0); // attached or not
    r.set(265000007, 300000, b);
    r.set(265000007 + 1, 1, b);
    EXPECT_EQ(texts(page.propertyValueMenuItems()), "14000:Hämta belopp (800000) från FR blanketterna|");
    r.set(265000014, -5, a); // a negative product adds nothing
    EXPECT_EQ(texts(page.propertyValueMenuItems()), "14000:Hämta belopp (300000) från FR blanketterna|");
    r.set(265000014, 1000000, a);
    at(p1(83));
    r.mainWindow.popupAnswers = {14000};
    EXPECT_EQ(page.fieldPopupMenu(p1(83), {5, 5}), 1);
    EXPECT_DOUBLE_EQ(r.get(p1(83)), 800000);
    EXPECT_EQ(page.fieldPopupMenu(p1(85), {5, 5}), 0);
}

TEST_F(Ink1MenusTest, LinkMenusAndTheirCommands)
{
    r.attach(205, 0);
    r.attach(205, 0);
    const int k4c = r.attach(227, 0);
    // Existing forms are numbered upwards from 14100. The entries that create a form end at 14199,
    // so with three kinds they start at 14197 and with one kind 14199 is the only one.
    EXPECT_EQ(texts(page.linkMenuItems(p1(927))),
              "14100:Gå till blankett K10 bilaga (2)|14101:Gå till blankett K10 bilaga (3)|"
              "14102:Gå till blankett K4C bilaga (4)|14197:Skapa ny blankett K10|14198:Skapa ny blankett K4C|"
              "14199:Skapa ny blankett N3A|");
    at(p1(927));
    r.mainWindow.popupAnswers = {14102};
    page.fieldAction(p1(927), {1, 1});
    EXPECT_EQ(lastGoto(), std::make_pair(k4c, 227000010));
    r.mainWindow.popupAnswers = {14197};
    page.fieldAction(p1(927), {1, 1});
    // Two K10 were attached above, so the new one is instance 3, and the request leads straight to
    // it.
    EXPECT_EQ(lastGoto(), std::make_pair(3, 205000021)); // a new K10
    // The link never becomes the current field: the entry acts on it whatever field is current.
    at(p1(10));
    r.mainWindow.popupAnswers = {14102};
    page.fieldAction(p1(927), {1, 1});
    EXPECT_EQ(lastGoto(), std::make_pair(k4c, 227000010));
    at(p1(927));

    // KL: the menu lists only KL attached to this INK1; a click goes to the first KL of the return.
    const int loose = r.attach(535, 0);
    const int own = r.attach(535, 1);
    EXPECT_EQ(texts(page.linkMenuItems(p1(910))), "14100:Gå till blankett KL bilaga (6)|14199:Skapa ny blankett KL|");
    page.fieldAction(p1(910), {1, 1});
    EXPECT_EQ(lastGoto(), std::make_pair(loose, 535000003));
    (void)own;

    // Page 2: N forms by name; 918 opens its menu on a click and a direct 14199 does nothing.
    const int n1 = r.attach(150, 1);
    r.text(150000001, "Exempelfirma", n1);
    C1_2 second(&r.list(), ink1::Page2, 1);
    EXPECT_EQ(texts(second.linkMenuItems(p2(918))),
              "14100:Gå till blankett N1 (Exempelfirma)|14198:Skapa blankett N1|14199:Skapa blankett N2|");
    // Requests and popups pile up during the test, so the checks below compare with the counts
    // taken just before each call.
    const std::size_t posted = r.mainWindow.posted.size();
    second.goToLinkedForm(14199, p2(918));
    EXPECT_EQ(r.mainWindow.posted.size(), posted);
    const std::size_t popups = r.mainWindow.popups.size();
    EXPECT_EQ(second.fieldAction(p2(918), {1, 1}), 1);
    EXPECT_EQ(r.mainWindow.popups.size(), popups + 1);
}

TEST_F(Ink1MenusTest, ActiveFieldsAndChoices)
{
    // p2(925) is asked through the page 1 object: the answer covers fields of both pages.
    for (int id : {p1(1), p1(902), p1(940), p2(925)})
        EXPECT_EQ(page.hasFieldAction(id), 1) << id;
    EXPECT_EQ(page.hasFieldAction(p1(900)), 0);
    RWCStringDlist list;
    page.fillChoiceList(p1(10), &list);
    RWCString joined;
    for (RWCString* t : list)
        joined += *t + ",";
    // The leading comma comes from an empty first choice, which lets the field be cleared.
    EXPECT_EQ(joined, ",11,12,13,21,22,23,");
    list.clearAndDestroy();
}

TEST_F(Ink1MenusTest, FileLinkReadsTheOtherReturn)
{
    kit::testing::ScriptedAnswerer answerer;
    const auto path = r.env().writeFile("data/make.dk7", "x");
    const RWCString text = kit::testing::TempEnvironment::text(path);
    // This reader supplies the number whatever the file holds, so the "x" written above matters
    // only once the real reader is installed.
    vtFormServices().readPersonOrgNr = [](const RWCString&, RWCString& nr) {
        nr = "640823-3234";
        return true;
    };
    answerer.pickFile(text);
    page.fieldAction(p1(940), {1, 1});
    EXPECT_EQ(r.str(p1(4)), "640823-3234");
    EXPECT_EQ(r.str(p1(941)), "make.dk7");
    EXPECT_EQ(r.str(p1(943)), text);
    // Cancelling the file choice clears the file name but keeps the number already read.
    answerer.pickFile(std::nullopt);
    page.fieldAction(p1(940), {1, 1});
    EXPECT_EQ(r.str(p1(4)), "640823-3234");
    EXPECT_EQ(r.str(p1(941)), "");

    // The document layer's reader: a file that is not a return gives an empty number.
    installReturnFormServices();
    answerer.pickFile(text);
    page.fieldAction(p1(940), {1, 1});
    EXPECT_EQ(r.str(p1(4)), "");
    EXPECT_EQ(r.str(p1(941)), "make.dk7");
}

TEST_F(Ink1MenusTest, ReductionCommand)
{
    at(p2(108));
    C1_2 second(&r.list(), ink1::Page2, 1);
    r.mainWindow.popupAnswers = {14000};
    second.fieldPopupMenu(p2(108), {1, 1}); // no SBCU: both 0
    EXPECT_DOUBLE_EQ(r.get(p2(108)), 0);
    r.list().addForm(900, 1, 0, 0, 3, 0);
    r.set(900005046, 10);
    // Reports success without computing, so the 10 stored in 900005046 is what the command
    // fetches.
    vtFormServices().recalculatePersonTax = [](CForm2Dlist&) { return true; };
    r.mainWindow.popupAnswers = {14000};
    second.fieldPopupMenu(p2(108), {1, 1});
    EXPECT_DOUBLE_EQ(r.get(p2(108)), 10);
}

} // namespace
