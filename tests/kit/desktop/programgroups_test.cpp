/*
 * Checks the bracketed commands that build a program's menu, such as [CreateGroup(name)]. A
 * ProgramGroups object remembers the group it has selected and the item commands work inside it,
 * so one must be chosen before items are added or replaced. The results are files: a .desktop
 * entry for an item, and a .directory and a .menu file for the group. They outlast the object, so
 * a later one carries on from them, and the tests read them back from disk.
 */
#include "kit/desktop/ProgramGroups.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using kit::desktop::ProgramGroups;
using kit::testing::TempEnvironment;

namespace {

// The "Exec=" value of a desktop entry.
std::string execLine(const fs::path& entry)
{
    const std::string text = TempEnvironment::readFile(entry);
    // The search text includes the line feed before the key and is six characters long, hence the
    // + 6 and - 6 below. The first match counts, which is the main entry's line.
    const auto at = text.find("\nExec=");
    if (at == std::string::npos)
        return {};
    return text.substr(at + 6, text.find('\n', at + 6) - at - 6);
}

// Sorted because a directory iterator has no fixed order. Folders are left out of the list, and a
// missing root throws.
std::vector<std::string> filesBelow(const fs::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

class Groups : public kit::testing::KitTest {
protected:
    void SetUp() override
    {
        // The blanks in this path matter: commands below pass it without quotes, and it must still
        // be recognised as one program.
        program = env.writeFile("home/Program Files/Veltoran 2007/veltoran", "#!/bin/sh\n");
        ::chmod(program.c_str(), 0755);
        programText = TempEnvironment::text(program);
    }
    fs::path program;
    RWCString programText;
};

} // namespace

TEST_F(Groups, StartSequenceWritesOneMenuWithItsItemAndRepeatsWithoutPilingUp)
{
    ProgramGroups pm;
    // An item of the previous version, left by its own start.
    ASSERT_TRUE(pm.execute("[CreateGroup(Malmqvistdata)]"));
    ASSERT_TRUE(pm.execute("[AddItem(" + programText + ",Veltoran 2007.3)]"));
    const fs::path old = ProgramGroups::itemFile("Malmqvistdata", "Veltoran 2007.3");
    ASSERT_TRUE(fs::exists(old));

    // The second round finds the old item already gone and the new one in place; the commands must
    // still succeed and must not add files.
    for (int run = 0; run < 2; ++run) {
        ProgramGroups next; // a later start of the program
        EXPECT_TRUE(next.execute("[CreateGroup(Malmqvistdata)]"));
        // Removes the old item by name; the AddItem after it writes the new one in the same group.
        EXPECT_TRUE(next.execute("[ReplaceItem(Veltoran 2007.3)]"));
        EXPECT_TRUE(next.execute("[AddItem(" + programText + ",Veltoran 2007)]"));
        EXPECT_TRUE(next.execute("[ReloadGroup(Malmqvistdata)]"));
    }
    EXPECT_FALSE(fs::exists(old));
    // The whole folder is listed, so a leftover or duplicate would show. The file name joins the
    // slugs of group and item.
    EXPECT_EQ(filesBelow(env.root() / "data" / "applications"),
        std::vector<std::string>{"veltoran-malmqvistdata-veltoran_202007.desktop"});
    EXPECT_EQ(filesBelow(env.root() / "data" / "desktop-directories"),
        std::vector<std::string>{"veltoran-malmqvistdata.directory"});
    EXPECT_EQ(filesBelow(env.root() / "config" / "menus"),
        std::vector<std::string>{"applications-merged/veltoran-malmqvistdata.menu"});

    const fs::path item = ProgramGroups::itemFile("Malmqvistdata", "Veltoran 2007");
    const std::string entry = TempEnvironment::readFile(item);
    EXPECT_NE(entry.find("Name=Veltoran 2007\n"), std::string::npos);
    // The path was given unquoted and with blanks, yet it came out as one quoted word and was not
    // cut at the first blank.
    EXPECT_EQ(execLine(item), "\"" + program.string() + "\"");
    const std::string menu = TempEnvironment::readFile(ProgramGroups::menuFile("Malmqvistdata"));
    EXPECT_NE(menu.find("<Name>Malmqvistdata</Name>"), std::string::npos);
    EXPECT_NE(menu.find("<Directory>veltoran-malmqvistdata.directory</Directory>"), std::string::npos);
    // The item names its group through this category, which carries the group's slug.
    EXPECT_NE(entry.find("Categories=X-Veltoran-malmqvistdata;"), std::string::npos);
}

TEST_F(Groups, CommandLineArgumentsAreQuotedOneByOne)
{
    ProgramGroups pm;
    // The quotes keep the comma inside the name; without them it would separate two arguments.
    ASSERT_TRUE(pm.execute("[CreateGroup(\"Malmqvist, data\")]"));
    EXPECT_EQ(pm.currentGroup(), "Malmqvist, data");
    ASSERT_TRUE(pm.execute("[AddItem(\"" + programText + "\" /a $(id);x \"two words\",Ränta & skatt)]"));
    const fs::path item = ProgramGroups::itemFile("Malmqvist, data", "Ränta & skatt");
    // The command line is split at blanks outside quotes and each part is quoted anew. The file
    // holds two backslashes before the dollar: one from the quoting rule, doubled by the value's
    // escaping.
    EXPECT_EQ(execLine(item), "\"" + program.string() + "\" \"/a\" \"\\\\$(id);x\" \"two words\"");
    EXPECT_NE(TempEnvironment::readFile(item).find("Name=R\xC3\xA4nta & skatt\n"), std::string::npos);
}

TEST_F(Groups, ShortcutsAndDocumentsOpenThroughTheDesktopWithTheirIcon)
{
    const fs::path url = env.writeFile("home/Program Files/Veltoran 2007/kvistbe.url",
        "[InternetShortcut]\r\nURL=https://kvistberg.example/fraga?x=1\r\n");
    const fs::path icon = env.writeFile("home/Program Files/Veltoran 2007/kvistbe.ico", "ico");
    const fs::path badUrl = env.writeFile("home/Program Files/Veltoran 2007/bad.url", "[InternetShortcut]\r\nURL=file:///etc/passwd\r\n");
    const fs::path readme = env.writeFile("home/Program Files/Veltoran 2007/readme.rtf", "{\\rtf1}");
    ProgramGroups pm;
    ASSERT_TRUE(pm.execute("[CreateGroup(Malmqvistdata)]"));
    ASSERT_TRUE(pm.execute("[AddItem(" + TempEnvironment::text(url) + ",Kvistberg," + TempEnvironment::text(icon) + ",0)]"));
    const fs::path item = ProgramGroups::itemFile("Malmqvistdata", "Kvistberg");
    // The address is taken from inside the .url file, without the \r that ends its line, and is
    // passed to xdg-open in place of the file.
    EXPECT_EQ(execLine(item), "\"xdg-open\" \"https://kvistberg.example/fraga?x=1\"");
    EXPECT_NE(TempEnvironment::readFile(item).find("Icon=" + icon.string() + "\n"), std::string::npos);

    ASSERT_TRUE(pm.execute("[AddItem(" + TempEnvironment::text(readme) + ",Läs mig)]"));
    EXPECT_EQ(execLine(ProgramGroups::itemFile("Malmqvistdata", "Läs mig")), "\"xdg-open\" \"" + readme.string() + "\"");

    // The address in a shortcut is checked as well, so a file: address refuses the item.
    EXPECT_FALSE(pm.execute("[AddItem(" + TempEnvironment::text(badUrl) + ",Fel)]"));
    // A document is opened, not run, so text after its path is refused.
    EXPECT_FALSE(pm.execute("[AddItem(" + TempEnvironment::text(readme) + " extra,Fel)]"));
}

TEST_F(Groups, RefusedTexts)
{
    // A separate object, because pm below gets a group and could not show the case without one.
    ProgramGroups fresh;
    EXPECT_FALSE(fresh.execute("[AddItem(" + programText + ",Veltoran 2007)]")) << "no group selected yet";
    EXPECT_FALSE(fresh.execute("[ReplaceItem(Veltoran 2007)]"));

    ProgramGroups pm;
    // Blanks around the brackets and the letter case of the command name do not matter.
    ASSERT_TRUE(pm.execute("  [createGroup(Malmqvistdata)]  "));
    // A text must be exactly one complete bracketed command that is known and has an acceptable
    // number of arguments. An empty name, an open quote, a line break, a missing program and an
    // unknown group are refused as well.
    const RWCString refused[] = {
        "",
        "CreateGroup(Malmqvistdata)",
        "[CreateGroup(Malmqvistdata)",
        "[CreateGroup(A)][CreateGroup(B)]",
        "[CreateGroup(A)] [AddItem(x,y)]",
        "[CreateGroup()]",
        "[CreateGroup(A,B,C)]",
        "[ReplaceItem()]",
        "[DeleteGroup(Malmqvistdata)]",
        "[Create Group(A)]",
        "[AddItem(\\no\\such\\program,X)]",
        "[AddItem(" + programText + ",\"unterminated)]",
        "[AddItem(" + programText + ",Rad\nbrytning)]",
        "[AddItem(" + programText + ",a,b,0,extra)]",
        "[ReloadGroup(Finns inte)]",
    };
    for (const auto& text : refused)
        EXPECT_FALSE(pm.execute(text)) << text.str();
    // The text with two CreateGroup commands was refused as a whole; had its first half been
    // carried out, the group would now be A.
    EXPECT_EQ(pm.currentGroup(), "Malmqvistdata");
    // The folder may be missing or empty; what counts is that no refused text left an entry in it.
    EXPECT_TRUE(!fs::exists(env.root() / "data" / "applications") || fs::is_empty(env.root() / "data" / "applications"));
}
