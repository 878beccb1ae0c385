#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

class Paths : public kit::testing::KitTest {};

TEST_F(Paths, TextsResolveToSystemPaths)
{
    const fs::path home = env.home();
    const fs::path diskett = kit::folders().dataFolder() / "diskett";
    env.writeFile("home/Data/Mixed Case.TXT", "x");
    env.writeFile("srv/Shared/A.txt", "x");
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "kit\\drives\\S", (env.root() / "srv").string().c_str()));

    const struct {
        RWCString text;
        fs::path expected;
    } cases[] = {
        {"c:\\data\\mixed case.txt", home / "Data" / "Mixed Case.TXT"}, // lower-cased text finds the file
        {"C:/DATA//Mixed Case.TXT", home / "Data" / "Mixed Case.TXT"},  // both separators, doubled
        {"c:\\data\\new\\Leaf.Txt", home / "Data" / "new" / "Leaf.Txt"}, // a new name keeps its case
        {"c:\\data\\..\\data\\.\\x", home / "Data" / "x"},
        {"c:", home},
        {"a:\\info.sru", diskett / "info.sru"},
        {"s:\\shared\\a.TXT", env.root() / "srv" / "Shared" / "A.txt"}, // mapping from the registry
        {"q:\\x", {}},                                                     // unmapped drive
        {"\\\\server\\share\\x", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::resolve(c.text), c.expected) << c.text.data();

    const RWCString root = kit::pathText(env.root());
    EXPECT_EQ(kit::resolve(kit::foldCase(root) + "\\home\\data"), home / "Data");
}

TEST_F(Paths, PathTextsGoBack)
{
    EXPECT_EQ(kit::pathText(env.home() / "Data" / "r.dk7"), RWCString("c:\\Data\\r.dk7"));
    EXPECT_EQ(kit::pathText(env.home()), RWCString("c:"));
    // The deepest mapping wins: the diskett folder lies below the home folder here too.
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "kit\\drives\\a", (env.home() / "Media").string().c_str()));
    EXPECT_EQ(kit::pathText(env.home() / "Media" / "INFO.SRU"), RWCString("a:\\INFO.SRU"));
    EXPECT_EQ(kit::pathText("/usr/lib"), RWCString("\\usr\\lib"));

    bool usable = true;
    kit::pathText(env.root() / "\xE4\xB8\xAD", &usable); // a name outside Windows-1252
    EXPECT_FALSE(usable);
    EXPECT_EQ(kit::pathText(env.root() / "\xC3\xA5r"), kit::pathText(env.root()) + "\\år");
}

TEST(Wildcards, MatchLikeWindows)
{
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.ctl", "160005.CTL", true}, {"160???.ctl", "160005.ctl", true}, {"160???.ctl", "1600050.ctl", false},
        {"*.*", "README", true},       {"*", ".x", true},                  {"a*b*c", "aXbYbc", true},
        {"a*b*c", "aXbYbd", false},    {"ÅR*", "årsbok", true},            {"k4.*", "k4", true},
        {"?", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}
