#include "clients/ClientSearchDialogs.h"

#include "clients/ClientLists.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <vector>

using kit::DialogProbe;

namespace {

class ClientSearchDialogTest : public kit::gui::testing::GuiTest {
protected:
    RWCString text = "kvar";
    int column = -1, action = -1;
};

TEST_F(ClientSearchDialogTest, SearchAndSearchAgainReturnTheColumnTextAndAction)
{
    struct Case {
        int startColumn;
        int radio;       // pressed before searching; 0 keeps the start column's
        int button;
        int wantColumn;
        int wantAction;
    } cases[] = {
        {1, 0, 1, 1, 16},
        {2, 393, 351, 4, 32},
        {4, 390, 1, 0, 16},
        {7, 0, 1, 0, 16}, // a code the dialog does not offer checks "Filnamn"
    };
    for (const Case& c : cases) {
        answerer.onDialog([&](DialogProbe& p) {
            EXPECT_EQ(p.caption(), "Sök");
            EXPECT_EQ(p.text(324), "Ka");
            if (c.radio)
                p.check(c.radio, true);
            p.focus(324);
            p.key("Ctrl+A");
            p.type("Kar");
            p.press(c.button);
        });
        EXPECT_TRUE(runClientSearchDialog(nullptr, {}, 0, c.startColumn, "Ka", text, column, action));
        EXPECT_EQ(text, "Kar");
        EXPECT_EQ(column, c.wantColumn) << c.startColumn;
        EXPECT_EQ(action, c.wantAction);
    }
}

TEST_F(ClientSearchDialogTest, TheSieSearchOffersThreeColumnsAndCancelClearsTheOutputs)
{
    answerer.onDialog([](DialogProbe& p) {
        const std::vector<int> ids = p.ids();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 393), 0);
        EXPECT_TRUE(p.isChecked(390)); // customer number is no column here
        p.press(2);
    });
    EXPECT_FALSE(runSieSearchDialog(nullptr, {}, 0, 4, "x", text, column, action));
    EXPECT_EQ(text, "");
    EXPECT_EQ(column, 0);
    EXPECT_EQ(action, 0);
}

TEST_F(ClientSearchDialogTest, HelpShowsTheTopicAndKeepsTheDialogOpen)
{
    std::vector<int> shown;
    answerer.onDialog([&](DialogProbe& p) {
        p.press(353);
        EXPECT_FALSE(p.closed());
        p.press(351);
    });
    EXPECT_TRUE(runSieSearchDialog(
        nullptr, [&](int topic) { shown.push_back(topic); }, 1051, 2, "55", text, column, action));
    EXPECT_EQ(shown, std::vector<int>{1051});
    EXPECT_EQ(column, 2);
    EXPECT_EQ(action, 32);
    EXPECT_EQ(text, "55");
}

TEST(FindClientRow, FindsTheFirstEntryWhoseFieldBeginsWithTheText)
{
    CClientList list;
    const char* rows[][4] = {
        {"c:\\k\\ekar.dk7", "Ekar HB", "556000-0001", "123"},
        {"c:\\k\\karl.dk7", "Karlsson AB", "556000-0002", "12 345"},
        {"c:\\k\\ang.dk7", "ångbaten AB", "916000-0003", "9"},
        {"c:\\k\\KAJ.dk7", "", "", ""},
    };
    for (const auto& r : rows)
        list.addEntryFromRecord(CClientEntry(r[0], r[1], r[2], r[3], "20070101", 0));

    const struct {
        int action, start, column;
        const char* text;
        int want;
    } cases[] = {
        {16, 3, 1, "kar", 2},       // case does not matter, and "Ekar" does not begin with it
        {16, 1, 1, "Å", 3},         // a capital A with ring finds the small one
        {16, 1, 0, "ka", 2},        // file names in lower case from the path
        {32, 3, 0, "ka", 4},
        {32, 3, 1, "", 3},          // an empty text finds the start row
        {32, 5, 1, "", 0},          // after the last row
        {16, 1, 4, "12", 1},        // customer numbers as text: 123 and 12 345
        {32, 2, 4, "12", 2},
        {16, 1, 2, "916", 3},
        {16, 1, 8, "2007", 0},      // no such column
        {16, 1, 1, "Karlsson AB och", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findClientRow(&list, c.action, c.start, c.column, c.text), c.want)
            << c.action << " " << c.start << " " << c.column << " " << c.text;
    EXPECT_EQ(findClientRow(nullptr, 16, 1, 1, ""), 0);
}

} // namespace
