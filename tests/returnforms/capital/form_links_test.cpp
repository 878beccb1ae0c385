// Link fields and the form popup menus: commands to operations, link menus from the link tables,
// the instance rules and what is posted to the main window.

#include "CapitalFixture.h"

#include "core/NumberUtil.h"

#include <gtest/gtest.h>

using namespace k4;
using formlink::Click;
using formlink::Rule;
using formlink::Scope;

namespace {

RWCString texts(const std::vector<kit::MenuItem>& items)
{
    RWCString all;
    for (const kit::MenuItem& i : items)
        all += intToString(i.id) + ":" + i.text + "|";
    return all;
}

// A form whose operations record the popup commands they receive, and whose links are a table of
// the test: K7's link to K1, an n-th attached list and a first-or-new link.
class Recorder : public CVtForm {
public:
    using CVtForm::CVtForm;
    std::vector<std::pair<const char*, int>> calls;
    int reconnectAutomatic() override { calls.emplace_back("reconnect", 0); return 0; }
    int applyFraction(int c) override { calls.emplace_back("fraction", c); return 0; }
    int runTransferCommand(int k) override { calls.emplace_back("transfer", k); return 0; }
    int runFormCommand(int c) override { calls.emplace_back("form", c); return 0; }
    int goToLinkedForm(int index, int fieldId) override
    {
        calls.emplace_back("link", index);
        return CVtForm::goToLinkedForm(index, fieldId);
    }
    formlink::LinkTable formLinks() const override
    {
        static constexpr formlink::LinkEntry links[] = {
            {.fieldId = 115000901, .click = Click::Go, .clickTarget = 160000004, .clickRule = Rule::First,
             .single = {"Gå till blankett K1", 14100, "Skapa blanketten K1"}},
            {.fieldId = 115000902, .click = Click::Menu, .list = {{form::K4C, 227000015, Scope::Attached}},
             .create = {{14199, 227000015}}},
            {.fieldId = 115000903, .click = Click::Go, .clickTarget = 227000015, .clickRule = Rule::FirstOrNew},
            {.fieldId = 115000904, .click = Click::Go, .clickTarget = 227000015, .clickRule = Rule::New},
        };
        return links;
    }
};

class FormLinksTest : public ::testing::Test {
protected:
    static int command(CVtForm& f, int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return f.onCommand(e);
    }
    captest::CapitalReturn r;
};

TEST_F(FormLinksTest, CommandRangesReachTheirOperations)
{
    const int k7 = r.attach(form::K7, 0);
    Recorder f(&r.list(), 115000, k7);
    struct Case {
        int command;
        const char* operation;
        int argument;
    };
    const Case cases[] = {{13990, "reconnect", 0}, {13991, "fraction", 0}, {13995, "fraction", 4},
                          {13996, "transfer", 1},  {13997, "transfer", 2}, {14000, "form", 14000},
                          {14099, "form", 14099},  {14100, "link", 0},     {14199, "link", 99}};
    for (const Case& c : cases) {
        f.calls.clear();
        EXPECT_EQ(command(f, c.command), 1) << c.command;
        ASSERT_EQ(f.calls.size(), 1u) << c.command;
        EXPECT_STREQ(f.calls[0].first, c.operation) << c.command;
        EXPECT_EQ(f.calls[0].second, c.argument) << c.command;
    }
    f.calls.clear();
    EXPECT_EQ(command(f, 13989), 0);
    EXPECT_TRUE(f.calls.empty());
}

TEST_F(FormLinksTest, LinkMenuOfK4ListsInstancesThenCreateEntries)
{
    const int k4 = r.attach(form::K4, 0);
    CK4_1 page(&r.list(), Page1, k4);
    // Nothing to list: only the four create entries.
    EXPECT_EQ(texts(page.linkMenuItems(p1(901))),
              "14197:Skapa ny blankett K4C|14198:Skapa ny blankett K10|14196:Skapa ny blankett K10A|"
              "14199:Skapa ny blankett K12|");

    // Attachment numbers 3 and 5 for the K4C, 4 for the K10: K4C first whatever the numbers.
    const int c1 = r.attach(form::K4C, 0); // 3
    const int k10 = r.attach(form::K10, 0); // 4
    const int c2 = r.attach(form::K4C, 0); // 5
    EXPECT_EQ(texts(page.linkMenuItems(p1(901))),
              "14100:Gå till blankett K4C bilaga (3)|14101:Gå till blankett K4C bilaga (5)|"
              "14102:Gå till blankett K10 bilaga (4)|14197:Skapa ny blankett K4C|14198:Skapa ny blankett K10|"
              "14196:Skapa ny blankett K10A|14199:Skapa ny blankett K12|");

    // Index conventions: 0..95 the listed instances in menu order, 96..99 the create entries.
    r.at(p1(901), k4);
    struct Case {
        int chosen;
        std::pair<int, int> go;
    };
    const Case cases[] = {{14100, {c1, 227000015}},  {14101, {c2, 227000015}}, {14102, {k10, 205010011}},
                          {14197, {3, 227000015}},   {14198, {2, 205010011}},  {14196, {1, 207005041}},
                          {14199, {1, 206000026}}};
    for (const Case& c : cases) {
        r.mainWindow.popupAnswers = {c.chosen};
        EXPECT_EQ(page.fieldAction(p1(901), {4, 4}), 1);
        EXPECT_EQ(r.lastGoto(), c.go) << c.chosen;
    }
    // An entry whose instance has gone since the menu was shown: nothing.
    const std::size_t posted = r.mainWindow.posted.size();
    page.goToLinkedForm(3, 0);
    EXPECT_EQ(r.mainWindow.posted.size(), posted);
    EXPECT_EQ(page.hasFieldAction(p1(901)), 1);
}

TEST_F(FormLinksTest, ClickRulesAndSingleEntries)
{
    const int k4 = r.attach(form::K4, 0);
    CK4_1 page(&r.list(), Page1, k4);
    CK4_2 second(&r.list(), Page2, k4);
    // first: K1 and the main form, instance 1 whether or not it exists.
    page.fieldAction(p1(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 160000010));
    page.fieldAction(p1(904), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 102000044));
    // first-or-new: no K4A yet gives a new one; without a K4A numbered like this K4 still a new one,
    // above the highest (the count + 1 would name instance 3); with K4A instance 1, instance 1.
    second.fieldAction(p2(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 215000008));
    r.attach(form::K4A, 0, 2);
    r.attach(form::K4A, 0, 3);
    second.fieldAction(p2(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(4, 215000008));
    r.attach(form::K4A, 0, 1);
    second.fieldAction(p2(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 215000008));

    // The single entries: K1's under 14199, the main form's under 14100 and only in an INK1 return.
    EXPECT_EQ(texts(page.linkMenuItems(p1(900))), "14199:Gå till blankett K1|");
    EXPECT_EQ(texts(page.linkMenuItems(p1(904))), "14100:Gå till huvudblankett Allmän självdeklaration|");
    r.at(p1(904), k4);
    r.mainWindow.popupAnswers = {14100};
    page.fieldPopupMenu(p1(904), {2, 2});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 102000044));
    EXPECT_EQ(page.linkMenuItems(p1(903)).size(), 0u);

    r.list().removeForm(102, 1);
    r.attach(135, 0, 1);
    const std::size_t popups = r.mainWindow.popups.size();
    EXPECT_EQ(page.fieldPopupMenu(p1(904), {2, 2}), 1);
    EXPECT_EQ(r.mainWindow.popups.size(), popups) << "a menu without entries is not shown";
}

TEST_F(FormLinksTest, SingleTargetTextsAttachedListsAndNewInstances)
{
    const int k7 = r.attach(form::K7, 0);
    Recorder f(&r.list(), 115000, k7);
    // K1 missing: the click goes to instance 1 (the main window creates it), the entry says so.
    f.fieldAction(115000901, {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 160000004));
    EXPECT_EQ(texts(f.linkMenuItems(115000901)), "14100:Skapa blanketten K1|");
    r.attach(form::K1, 0);
    EXPECT_EQ(texts(f.linkMenuItems(115000901)), "14100:Gå till blankett K1|");

    // n-th attached: only the K4C attached to this K7 count.
    const int own = f.getAttachmentNumber(form::K7);
    r.attach(form::K4C, 0);
    const int mine = r.attach(form::K4C, own);
    EXPECT_EQ(texts(f.linkMenuItems(115000902)),
              "14100:Gå till blankett K4C bilaga (" + intToString(f.getAttachmentNumber(form::K4C, mine)) +
                  ")|14199:Skapa ny blankett K4C|");
    r.at(115000902, k7);
    f.goToLinkedForm(0, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(mine, 227000015));

    // "Skapa ny blankett K4C" twice, the main window creating each: instances 3 and 4; after a
    // deletion the next stays above the highest.
    f.goToLinkedForm(99, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(3, 227000015));
    r.attach(form::K4C, 0, 3);
    f.goToLinkedForm(99, 0);
    EXPECT_EQ(r.lastGoto(), std::make_pair(4, 227000015));
    r.list().removeForm(form::K4C, 1);
    f.fieldAction(115000904, {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(4, 227000015)) << "instances 2 and 3 left";
    // first-or-new: K4C has no instance with the K7's number 1 now.
    f.fieldAction(115000903, {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(4, 227000015));
}

TEST_F(FormLinksTest, NothingIsPostedWhileQuiet)
{
    const int k4 = r.attach(form::K4, 0);
    CK4_1 page(&r.list(), Page1, k4);
    page.setRecalculating(1);
    page.fieldAction(p1(900), {1, 1});
    page.followLink(formlink::DirectClick, p1(903));
    EXPECT_TRUE(r.mainWindow.posted.empty());
}

TEST_F(FormLinksTest, K4ALinkGoesToTheReturnsK4FromItsChangeEvent)
{
    r.attach(form::K4, 0);
    const int a1 = r.attach(form::K4A, 0);
    const int a3 = r.attach(form::K4A, 0, 3);
    for (int n : {a1, a3}) {
        CK4A_1 page(&r.list(), k4a::Page1, n);
        EXPECT_EQ(page.hasFieldAction(k4a::p1(900)), 0);
        const std::size_t posted = r.mainWindow.posted.size();
        page.fieldAction(k4a::p1(900), {1, 1}); // a click does nothing of its own
        EXPECT_EQ(r.mainWindow.posted.size(), posted);
        page.fieldChanged(k4a::p1(900));
        EXPECT_EQ(r.lastGoto(), std::make_pair(1, 225005200)) << n;
    }
}

} // namespace
