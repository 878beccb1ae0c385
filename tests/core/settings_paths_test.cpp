#include "core/Files.h"
#include "core/Settings.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SettingsPaths : public kit::testing::KitTest {
protected:
    CRegistry registry;
};

} // namespace

TEST_F(SettingsPaths, FindProgramYearKey)
{
    struct Case {
        const char* what;
        std::vector<RWCString> keys;
        RWCString expected;
    };
    const Case cases[] = {
        {"2006 then 2007", {"veltoran2006", "veltoran2007"}, "2007"},
        {"2007 then 2006", {"veltoran2007", "veltoran2006"}, "2007"},
        {"two-digit year", {"veltoran07"}, "07"},
        {"four digits beat two", {"veltoran2006", "veltoran07"}, "2006"},
        {"no digit", {"veltoranx"}, ""},
        {"letter case ignored", {"Veltoran2007"}, "2007"},
        {"shared store and other programs", {"ramsystem", "trulsig2007", "veltoran"}, ""},
        {"a year of 0 is never chosen", {"veltoran0000"}, ""},
    };
    for (const Case& c : cases) {
        kit::testing::TempEnvironment fresh;
        CRegistry r;
        for (const RWCString& k : c.keys)
            r.setValue("software\\malmqvistdata\\" + k + "\\x", "1");
        CSettings settings("2007");
        EXPECT_EQ(settings.findProgramYearKey("VELTORAN"), c.expected) << c.what;
    }
}

TEST_F(SettingsPaths, StorePathsAndLastYear)
{
    const RWCString key = getProgramName();
    EXPECT_EQ(CSettings().getProgramStorePath(), "software\\malmqvistdata\\" + key + "\\");
    CSettings settings("2007");
    EXPECT_EQ(settings.getProgramStorePath(), "software\\malmqvistdata\\" + key + "2007\\");
    EXPECT_EQ(settings.getSharedStorePath(), "software\\malmqvistdata\\ramsystem\\");
    EXPECT_EQ(settings.getPreviousYearSettings().getProgramStorePath(),
              "software\\malmqvistdata\\" + key + "2006\\");

    EXPECT_EQ(settings.getPreviousYearDataFolder(), "");
    settings.setPreviousYearDataFolder("c:\\Fjol\\");
    EXPECT_EQ(registry.getValue("software\\malmqvistdata\\" + key + "2006\\mappar\\data"), "c:\\Fjol\\");
    EXPECT_EQ(settings.getPreviousYearDataFolder(), "c:\\fjol");

    // Another program's store through its key.
    CSettings other("2007");
    other.setProgramKey("fenmarke");
    other.buildPaths();
    EXPECT_EQ(other.getProgramStorePath(), "software\\malmqvistdata\\fenmarke2007\\");
}

TEST_F(SettingsPaths, FamilyProgramsFolderAndExecutable)
{
    CSettings settings("2007");
    EXPECT_EQ(settings.getMakerValue("trulsig2007", "mappar"), "");
    EXPECT_EQ(settings.getProgramDataFolder("trulsig"), "");
    EXPECT_EQ(settings.getProgramExePath("trulsig"), "\\") << "not installed: a folder and name both empty";

    registry.setValue("software\\malmqvistdata\\trulsig2006\\mappar\\program", "c:\\gammal");
    registry.setValue("software\\malmqvistdata\\trulsig2007\\mappar\\program", "C:\\Program\\Trulsig");
    registry.setValue("software\\malmqvistdata\\trulsig2007\\mappar\\data", "c:\\trulsig data");
    registry.setValue("software\\malmqvistdata\\trulsig2007\\programInformation\\exeFilensNamn", "Trulsig.exe");
    EXPECT_EQ(settings.getProgramDataFolder("trulsig"), "c:\\trulsig data");
    EXPECT_EQ(settings.getProgramExePath("trulsig"), "c:\\program\\trulsig\\trulsig.exe");
    EXPECT_EQ(settings.getMakerValue("trulsig2007\\mappar", "data"), "c:\\trulsig data");

    // A store without "mappar\program" is not an installed program.
    registry.setValue("software\\malmqvistdata\\rimfors2007\\mappar\\data", "c:\\r");
    EXPECT_EQ(settings.getProgramDataFolder("rimfors"), "");
}
