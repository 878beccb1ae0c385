#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A folder's folded names are kept between lookups, yet a name added, removed or renamed is seen
// at once, whether or not the folder's time moved out of the recent window since.
TEST_F(Paths, FoldedLookupsFollowTheFolder)
{
    const fs::path dir = env.home() / "Pages";
    env.writeFile("home/Pages/One.CTL", "x");
    const auto age = [&] { fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::hours(1)); };
    const auto found = [&](const char* name) { return kit::resolve(RWCString("c:\\pages\\") + name); };
    age();
    EXPECT_EQ(found("one.ctl"), dir / "One.CTL");
    EXPECT_EQ(found("one.ctl"), dir / "One.CTL");

    env.writeFile("home/Pages/Two.CTL", "x"); // the folder changed just now
    EXPECT_EQ(found("two.ctl"), dir / "Two.CTL");
    age();
    EXPECT_EQ(found("two.ctl"), dir / "Two.CTL");

    fs::rename(dir / "One.CTL", dir / "Three.CTL");
    age();
    EXPECT_EQ(found("one.ctl"), dir / "one.ctl"); // gone: the name as written
    EXPECT_EQ(found("three.ctl"), dir / "Three.CTL");
}

// A folder's kept names follow changes made by anyone: another process, a direct call, a name
// swapped with another, the folder itself replaced, and a process forked from this one that looks up
// names of its own there.
TEST_F(Paths, FoldedLookupsSeeChangesByOthers)
{
    const fs::path dir = env.home() / "Kunder";
    env.writeFile("home/Kunder/Old.dk7", "x");
    const auto found = [&](const char* name) { return kit::resolve(RWCString("c:\\kunder\\") + name); };
    const auto shell = [&](const std::string& command) {
        return std::system(("cd '" + dir.string() + "' && " + command).c_str()) == 0;
    };
    EXPECT_EQ(found("abc.dk7"), dir / "abc.dk7"); // the folder's names are kept from here on

    ASSERT_TRUE(shell("touch ABC.dk7"));
    EXPECT_EQ(found("abc.dk7"), dir / "ABC.dk7");
    const int fd = ::open((dir / "Def.DK7").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(found("def.dk7"), dir / "Def.DK7");

    ASSERT_TRUE(shell("mv ABC.dk7 Ny.DK7 && rm Old.dk7"));
    EXPECT_EQ(found("abc.dk7"), dir / "abc.dk7");
    EXPECT_EQ(found("ny.dk7"), dir / "Ny.DK7");
    EXPECT_EQ(found("old.dk7"), dir / "old.dk7");

    // Both names stay when two files swap names.
    ASSERT_EQ(::renameat2(AT_FDCWD, (dir / "Ny.DK7").c_str(), AT_FDCWD, (dir / "Def.DK7").c_str(), RENAME_EXCHANGE), 0);
    EXPECT_EQ(found("ny.dk7"), dir / "Ny.DK7");
    EXPECT_EQ(found("def.dk7"), dir / "Def.DK7");

    // A forked copy's lookups leave this process's view of the folder whole.
    env.writeFile("home/Kunder/Ghi.dk7", "x");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(kit::resolve("c:\\kunder\\ghi.dk7") == dir / "Ghi.dk7" ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(found("ghi.dk7"), dir / "Ghi.dk7");

    // The folder moved away and another made in its place.
    fs::rename(dir, env.home() / "Gamla");
    env.writeFile("home/Kunder/Ghi.DK7", "x");
    EXPECT_EQ(found("ghi.dk7"), dir / "Ghi.DK7");
    EXPECT_EQ(found("def.dk7"), dir / "def.dk7");
}

// More changes at once than the system keeps events for: the names are read afresh.
TEST_F(Paths, FoldedLookupsSurviveLostEvents)
{
    long queued = 0;
    if (FILE* f = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
        if (std::fscanf(f, "%ld", &queued) != 1)
            queued = 0;
        std::fclose(f);
    }
    if (queued <= 0 || queued > 100000)
        GTEST_SKIP() << "the event queue's length is unknown or too long to fill";
    const fs::path dir = env.home() / "Massor";
    fs::create_directories(dir);
    EXPECT_EQ(kit::resolve("c:\\massor\\sist.dk7"), dir / "sist.dk7");
    for (long i = 0; i <= queued; ++i) {
        const int fd = ::open((dir / ("f" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    env.writeFile("home/Massor/SIST.dk7", "x");
    EXPECT_EQ(kit::resolve("c:\\massor\\sist.dk7"), dir / "SIST.dk7");
}

// Names that fold alike: the first in order is taken; letters outside ASCII fold too.
TEST_F(Paths, FoldedLookupsTakeTheFirstOfNamesThatFoldAlike)
{
    const fs::path dir = env.home() / "Many";
    env.writeFile("home/Many/Dup.txt", "x");
    env.writeFile("home/Many/DUP.TXT", "x");
    env.writeFile("home/Many/\xc3\x85sa.TXT", "x"); // "Åsa.TXT" in UTF-8
    fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(kit::resolve("c:\\many\\dup.txt"), dir / "DUP.TXT");
    EXPECT_EQ(kit::resolve(RWCString("c:\\many\\\xe5sa.txt")), dir / "\xc3\x85sa.TXT"); // "åsa.txt" in CP1252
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

// The drive mappings are kept between calls, yet follow every change of the registry: this
// program's own writes and another program's.
TEST_F(Paths, DriveMappingsFollowTheRegistry)
{
    EXPECT_EQ(kit::resolve("t:\\x"), fs::path());
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "kit\\drives\\t", (env.root() / "t1").string().c_str()));
    EXPECT_EQ(kit::resolve("t:\\x"), env.root() / "t1" / "x");

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        kit::Registry::close(); // the child's own connection
        const bool ok = kit::Registry::setValue(kit::RegRoot::currentUser, "kit\\drives\\t", (env.root() / "t2").string().c_str());
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(kit::resolve("t:\\x"), env.root() / "t2" / "x");
    EXPECT_EQ(kit::pathText(env.root() / "t2" / "y"), RWCString("t:\\y"));

    ASSERT_TRUE(kit::Registry::deleteKey(kit::RegRoot::currentUser, "kit\\drives\\t"));
    EXPECT_EQ(kit::resolve("t:\\x"), fs::path());
}

// A person reads system paths with the names' case on disk; what a person or a chooser gives becomes
// the program's path text again.
TEST_F(Paths, DisplayAndInternalFormsMapBothWays)
{
    env.writeFile("home/Deklarationer/Anna Ek.dk7", "x");
    const RWCString home = kit::fromUtf8(env.home().string());
    const struct {
        RWCString internal;
        RWCString shown;
    } cases[] = {
        {"c:\\deklarationer\\anna ek.dk7", home + "/Deklarationer/Anna Ek.dk7"}, // lower-cased text, file on disk
        {"c:\\deklarationer\\", home + "/Deklarationer"},
        {"c:\\Nya\\Ny.dk7", home + "/Nya/Ny.dk7"},   // a file still to be made keeps its case
        {"c:", home},
        {"\\usr\\share\\x.txt", "/usr/share/x.txt"},
        {"ding.wav", "ding.wav"},                    // a bare name names no place
        {"q:\\x.dk7", "q:\\x.dk7"},                  // nor does an unmapped drive
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::displayPath(c.internal), c.shown) << c.internal.data();

    const struct {
        RWCString given;
        RWCString internal;
    } back[] = {
        {home + "/Deklarationer/Anna Ek.dk7", "c:\\Deklarationer\\Anna Ek.dk7"},
        {home + "/deklarationer/ny.dk7", "c:\\Deklarationer\\ny.dk7"},
        {"c:\\deklarationer\\anna ek.dk7", "c:\\Deklarationer\\Anna Ek.dk7"},
        {"/usr/share/x.txt", "\\usr\\share\\x.txt"},
        {"x.dk7", "x.dk7"},
        {"", ""},
    };
    for (const auto& c : back)
        EXPECT_EQ(kit::internalPath(c.given), c.internal) << c.given.data();
    // The round trip names the same file.
    EXPECT_EQ(kit::resolve(kit::internalPath(kit::displayPath("c:\\deklarationer\\anna ek.dk7"))),
              env.home() / "Deklarationer" / "Anna Ek.dk7");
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
