/*
 * Checks the program's log and its ini files by calling the kit and comparing the exact bytes
 * found in the data folder.
 */
#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using kit::testing::TempEnvironment;

class LogAndIni : public kit::testing::KitTest {};

TEST_F(LogAndIni, LogAppendsToTheProgramsLogInTheDataFolder)
{
    kit::log("första");
    kit::logAppend("A\t1\n");
    const std::string text = TempEnvironment::readFile(env.dataFolder() / "log" / (kit::folders().programName() + ".log"));
    // The text is stored with one byte per character, so ö becomes \xF6. log ends its line itself,
    // while logAppend adds nothing but turns \n into \r\n.
    EXPECT_EQ(text, "f\xF6rsta\r\nA\t1\r\n");

    // A log folder removed meanwhile is made again.
    std::filesystem::remove_all(env.dataFolder() / "log");
    kit::log("andra");
    EXPECT_EQ(TempEnvironment::readFile(env.dataFolder() / "log" / (kit::folders().programName() + ".log")), "andra\r\n");
}

TEST_F(LogAndIni, IniFileRoundTrip)
{
    kit::IniFile ini("C:\\Windows\\prog.ini"); // only the name counts
    const RWCString longValue(100, 'x');
    EXPECT_TRUE(ini.writeString("Fonster", "Bredd", "640"));
    EXPECT_TRUE(ini.writeString("fonster", "hojd", "480"));
    EXPECT_TRUE(ini.writeString("Annat", "v", longValue));
    EXPECT_TRUE(ini.writeString("FONSTER", "bredd", "800"));
    // Sections and keys match in any case. The later write replaced 640 with 800, and the file
    // keeps the spelling that came first, "Bredd".
    EXPECT_EQ(ini.readString("fonster", "BREDD"), RWCString("800"));
    EXPECT_EQ(ini.readString("Fonster", "hojd"), RWCString("480"));
    EXPECT_EQ(ini.readString("annat", "v"), longValue);
    EXPECT_TRUE(ini.readString("annat", "saknas").isNull());
    EXPECT_TRUE(kit::IniFile("none.ini").readString("a", "b").isNull());
    EXPECT_EQ(TempEnvironment::readFile(env.dataFolder() / "prog.ini"),
              "[Fonster]\r\nBredd=800\r\nhojd=480\r\n\r\n[Annat]\r\nv=" + longValue.str() + "\r\n");
    // A line break in a value would start a new line in the file, so it is refused.
    EXPECT_FALSE(ini.writeString("a", "b", "two\r\nlines"));

    kit::IniFile win("win.ini");
    // Writing to win.ini reports success but stores nothing.
    EXPECT_TRUE(win.writeString("windows", "device", "x"));
    EXPECT_TRUE(win.readString("windows", "device").isNull());
    EXPECT_FALSE(std::filesystem::exists(env.dataFolder() / "win.ini"));
}
