#include "core/Files.h"
#include "core/Log.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

using kit::testing::TempEnvironment;

class LogFile : public kit::testing::KitTest {};

TEST_F(LogFile, EntriesAreAppendedAsLines)
{
    writeLog("Skiljer sig i: ");
    writeLogNewlines(1);
    writeLogEntry("A", "1", 1, 1);
    writeLogEntry("B", "2", 1, 1);
    writeLogEntry("C", "3", 2, 0);
    writeLogTabs(-1);
    writeLogNewlines(0);
    const std::string log = TempEnvironment::readFile(env.dataFolder() / "log" / "test_core.log");
    EXPECT_EQ(log, "Skiljer sig i: \r\nA\t1\r\nB\t2\r\nC\t\t3");
}

TEST_F(LogFile, IniValuesRoundTripWhole)
{
    CIniFile own;
    EXPECT_EQ(own.getFileName(), RWCString("test_core.ini"));
    const RWCString hundred(100, 'v');
    EXPECT_TRUE(own.writeString("huvudFonster", "senaste", hundred));
    EXPECT_TRUE(own.writeString("huvudFonster", "x", "Åsa"));
    EXPECT_EQ(CIniFile().readString("HUVUDFONSTER", "senaste"), hundred); // not cut to 79
    EXPECT_EQ(own.readString("huvudFonster", "x"), RWCString("Åsa"));
    EXPECT_TRUE(own.readString("huvudFonster", "y").isNull());
    EXPECT_TRUE(CIniFile("saknas.ini").readString("a", "b").isNull());
    EXPECT_TRUE(std::filesystem::exists(env.dataFolder() / "test_core.ini"));
}
