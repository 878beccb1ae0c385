#include "kit/win/Paths.h"
#include "returnforms/testing/DocumentFixture.h"

#include "document/RecentFiles.h"
#include "kit/tools/CodePage.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

using namespace returntest;

namespace {

class RecentFiles : public kit::testing::KitTest {
protected:
    std::string list()
    {
        std::string s;
        for (int i = 1; i <= 5; ++i)
            s += settings.getRecentFileName(i).str() + (i < 5 ? "|" : "");
        return s;
    }
    void fill(std::initializer_list<const char*> entries)
    {
        int i = 0;
        for (const char* e : entries)
            settings.setRecentFileName(++i, e);
    }
    CSettings settings{"2007"};
};

} // namespace

TEST_F(RecentFiles, TheListMovesFromTheBottomUp)
{
    struct Case {
        const char* what;
        const char* pushed;
        const char* expected;
    };
    const Case cases[] = {
        {"entry 1 again", "c:\\a", "c:\\a|c:\\b|c:\\c|c:\\d|c:\\e"},
        {"entry 2", "c:\\b", "c:\\b|c:\\a|c:\\c|c:\\d|c:\\e"},
        {"entry 3", "c:\\c", "c:\\c|c:\\a|c:\\b|c:\\d|c:\\e"},
        {"entry 4", "c:\\d", "c:\\d|c:\\a|c:\\b|c:\\c|c:\\e"},
        {"entry 5", "c:\\e", "c:\\e|c:\\a|c:\\b|c:\\c|c:\\d"},
        {"a sixth file drops the oldest", "c:\\f", "c:\\f|c:\\a|c:\\b|c:\\c|c:\\d"},
        {"letter case ignored, new case kept", "C:\\C", "C:\\C|c:\\a|c:\\b|c:\\d|c:\\e"},
        {"Swedish letters ignore case too", "c:\\Ö", "c:\\Ö|c:\\a|c:\\b|c:\\d|c:\\e"},
        {"a blank name changes nothing", "  ", "c:\\a|c:\\b|c:\\c|c:\\d|c:\\e"},
    };
    for (const Case& c : cases) {
        fill({"c:\\a", "c:\\b", c.pushed == std::string("c:\\Ö") ? "c:\\ö" : "c:\\c", "c:\\d", "c:\\e"});
        pushRecentFile(settings, c.pushed);
        EXPECT_EQ(list(), c.expected) << c.what;
    }
}

TEST_F(RecentFiles, MenuNamesAndItems)
{
    EXPECT_TRUE(recentFileMenuItems(settings).empty()) << "no separator without entries";

    const RWCString exactly40 = "c:\\" + RWCString(std::string(33, 'a')) + ".dk7";
    ASSERT_EQ(exactly40.length(), 40u);
    EXPECT_EQ(recentFileMenuName(exactly40), exactly40);
    EXPECT_EQ(recentFileMenuName("c:\\deklarationer\\kunder\\2007\\bolag\\kalle.dk7"), "c:\\...\\kalle.dk7");
    EXPECT_EQ(recentFileMenuName("c:\\x\\550202-3401 Åsa Öberg K17 tax 2007 extra.dk7"),
              "c:\\...\\550202-3401 Åsa Öberg K17 tax ...");
    EXPECT_EQ(recentFileMenuName("/tmp/veltoran-test-4711/Deklarationer/Åsa Test.dk7"), "/tmp/.../Åsa Test.dk7");
    EXPECT_EQ(recentFileMenuName("/home/anna/Deklarationer/kunder/2007/bolag/kalle.dk7"), "/home/.../kalle.dk7");

    settings.setRecentFileName(2, "c:\\b.dk7");
    settings.setRecentFileName(4, "c:\\d.dk7");
    const auto items = recentFileMenuItems(settings);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, recentfiles::separatorId);
    EXPECT_EQ(items[1].id, 402);
    EXPECT_EQ(items[1].text, "&2 " + recentFileMenuName(kit::displayPath("c:\\b.dk7")));
    // A person reads the system's path, never the internal path text.
    EXPECT_EQ(items[1].text(0, 4), "&2 /");
    EXPECT_EQ(items[1].text.view().find('\\'), std::string_view::npos);
    EXPECT_EQ(items[2].id, 404);
}

TEST_F(RecentFiles, EngineRebuildsTheMenuAndOpensAnEntry)
{
    kit::testing::ScriptedAnswerer answerer;
    const RWCString folder = returnsFolder(env);
    const RWCString file = folder + "\\kalle.dk7";
    {
        Document o;
        fillReturn(o.part, o.list, false);
        ASSERT_EQ(o.saveAs(file), 1);
        o.engine->closeCurrentFile();
    }
    Document d;
    const std::vector<RecentFileMenu>& menus = d.frame.menus;
    d.frame.flags = [](int flag) { return 900 + flag; };
    d.settings.setInt("huvudFonster\\statusRad", 1);
    d.settings.setRecentFileName(1, "c:\\finns-inte.dk7");
    d.engine->addRecentFile("", 1);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].checks, (std::vector<std::pair<int, bool>>{{906, true}, {907, false}, {908, true}}));

    d.engine->addRecentFile(file, 0);
    EXPECT_EQ(d.settings.getRecentFileName2(), "c:\\finns-inte.dk7");
    ASSERT_EQ(d.engine->openRecentFile(401), 1);
    EXPECT_EQ(d.fileName, file);

    // A vanished entry gives the missing-file message and changes nothing.
    d.engine->closeCurrentFile();
    answerer.answer(kit::mb::IdOk, "Filen " + kit::fromUtf8((env.home() / "finns-inte.dk7").string()) + " finns inte.");
    kit::CommandEvent command(402);
    EXPECT_EQ(d.engine->openRecentFile(command), 0);
    EXPECT_EQ(d.settings.getRecentFileName1(), file);
}
