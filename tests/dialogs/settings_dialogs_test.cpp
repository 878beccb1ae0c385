#include "dialogs/FontDialog.h"
#include "dialogs/SettingsDialogs.h"

#include "core/Settings.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

#include <random>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class SettingsDialogsTest : public kit::gui::testing::GuiTest {
protected:
    CSettings settings{"2007"};
};

// ---- Tax calculation ----

TEST_F(SettingsDialogsTest, VisibleTaxCalculationIsOnUnlessStoredAsMinusOne)
{
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {0, true}, {1, true}, {-1, false}, {7, true}};
    for (const auto& c : cases) {
        CSettings s{"2007"};
        s.setString(kVisibleTaxKey, RWCString());
        if (c.stored)
            s.setInt(kVisibleTaxKey, *c.stored);
        answerer.onDialog([&](kit::DialogProbe& p) {
            EXPECT_EQ(p.isChecked(236), c.on) << (c.stored ? *c.stored : 99);
            p.press(2);
        }, "Skatteberäkningsinställningar");
        EXPECT_FALSE(runTaxCalculationSettings(nullptr, s));
    }
}

TEST_F(SettingsDialogsTest, OkWritesEverySwitchAndClearsTheTaxFigureWhenHidden)
{
    settings.setInt("skatteberakning\\foreslaAutomatikNastaArForBolag", 1);
    settings.setInt(kLocalTaxKey, 4711);
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_TRUE(p.isChecked(233));
        EXPECT_FALSE(p.isChecked(180));
        p.check(180, true);
        p.check(235, true);
        p.press(1);
    });
    EXPECT_TRUE(runTaxCalculationSettings(nullptr, settings));
    // Keys that were missing are present after OK.
    for (const TaxCalculationSwitch& s : kTaxCalculationSwitches)
        EXPECT_FALSE(settings.getString(s.key).isNull()) << s.key;
    EXPECT_EQ(settings.getInt("skatteberakning\\foreslaAutomatikDettaArForFysiker"), 1);
    EXPECT_EQ(settings.getInt("skatteberakning\\foreslaAutomatikNastaArForBolag"), 1);
    EXPECT_EQ(settings.getInt("skatteberakning\\foreslaAutomatikKrantaIranta"), 1);
    EXPECT_EQ(settings.getInt("skatteberakning\\foreslaAutomatikDettaArForStiftelse"), 0);
    EXPECT_EQ(settings.getInt(kVisibleTaxKey), 1);
    EXPECT_EQ(settings.getInt(kLocalTaxKey), 4711);

    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(236, false);
        p.press(1);
    });
    EXPECT_TRUE(runTaxCalculationSettings(nullptr, settings));
    EXPECT_EQ(settings.getInt(kVisibleTaxKey), -1);
    EXPECT_EQ(settings.getInt(kLocalTaxKey), 0);
}

TEST_F(SettingsDialogsTest, CancelOfTheTaxCalculationSettingsWritesNothing)
{
    int helped = 0;
    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(180, true);
        p.check(236, false);
        p.press(141);
        p.press(2);
    });
    EXPECT_FALSE(runTaxCalculationSettings(nullptr, settings, [&](int c) { helped = c; }));
    EXPECT_EQ(helped, 1048);
    EXPECT_TRUE(settings.getString("skatteberakning\\foreslaAutomatikDettaArForFysiker").isNull());
    EXPECT_TRUE(settings.getString(kVisibleTaxKey).isNull());
}

// ---- Folders ----

class FolderDialogTest : public SettingsDialogsTest {
protected:
    bool run(const std::function<void(kit::DialogProbe&)>& act)
    {
        answerer.onDialog(act, "Mappinställningar");
        return runMappinstallningarDialog(
            nullptr, [this](const RWCString& f) { data.push_back(f); return true; },
            [this](const RWCString& f) { sie.push_back(f); return false; }, settings, {}, 1006, 304, "&deklarationer");
    }
    FolderDialogTest()
    {
        for (const auto* f : {&returns, &books, &other})
            std::filesystem::create_directories(*f);
    }
    ~FolderDialogTest() override { std::filesystem::remove_all(root); }
    std::vector<RWCString> data, sie;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("vt-folders-" + std::to_string(std::random_device{}()));
    const std::string returns = (root / "Deklarationer").string(), books = (root / "SIE").string(),
                      other = (root / "Bokslut").string();
};

TEST_F(FolderDialogTest, OkHandsBothFoldersToTheirChecksAndStoresTheSearchSwitch)
{
    settings.setDataFolder(kit::internalPath(returns.c_str()));
    settings.setSieFolder(kit::internalPath(books.c_str()));
    EXPECT_TRUE(run([&](kit::DialogProbe& p) {
        EXPECT_EQ(p.text(2000), "Mapp för &deklarationer");
        // The folders as the system names them.
        EXPECT_EQ(p.text(324), returns.c_str());
        EXPECT_EQ(p.text(325), books.c_str());
        EXPECT_FALSE(p.isChecked(387));
        p.focus(325);
        p.key("Ctrl+A");
        p.type(other.c_str());
        p.check(387, true);
        p.press(1);
    }));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(kit::displayPath(data[0]), returns.c_str());
    ASSERT_EQ(sie.size(), 1u);
    EXPECT_EQ(kit::displayPath(sie[0]), other.c_str());
    // The SIE check refused its folder; the search switch is stored all the same.
    EXPECT_EQ(settings.getInt("mappar\\sokUnderMappar"), 1);
}

TEST_F(FolderDialogTest, BrowsingFillsTheEditACancelledBrowseLeavesItAndAvbrytWritesNothing)
{
    settings.setDataFolder(kit::internalPath(returns.c_str()));
    EXPECT_FALSE(run([&](kit::DialogProbe& p) {
        answerer.pickFolder(std::nullopt);
        p.press(397);
        EXPECT_EQ(p.text(324), returns.c_str());
        answerer.pickFolder(kit::internalPath(other.c_str()));
        p.press(398);
        EXPECT_EQ(p.text(325), other.c_str());
        p.check(387, true);
        p.press(2);
    }));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(sie.empty());
    EXPECT_TRUE(settings.getString("mappar\\sokUnderMappar").isNull());
    ASSERT_GE(answerer.requests().size(), 2u);
    EXPECT_EQ(answerer.requests()[1].caption, "Bläddra");
}

// ---- File names ----

TEST_F(SettingsDialogsTest, NameTypesSelectTheirRadiosAndUnknownTypesBecomeEight)
{
    const struct {
        int stored;
        int radio;
        int written;
    } cases[] = {{0, 390, 0}, {1, 391, 1}, {2, 392, 2}, {4, 393, 4}, {8, 394, 8},
                 {16, 395, 16}, {32, 396, 32}, {3, 394, 8}, {64, 394, 8}};
    for (const auto& c : cases) {
        settings.setInt("filNamn\\filNamnTyp", c.stored);
        answerer.onDialog([&](kit::DialogProbe& p) {
            for (int id = 390; id <= 396; ++id)
                EXPECT_EQ(p.isChecked(id), id == c.radio) << c.stored << " " << id;
            p.press(1);
        }, "Filnamnsinställningar");
        EXPECT_TRUE(runFilnamnsinstallningarDialog(nullptr, settings, {}, 1050, "2007", ".dk7"));
        EXPECT_EQ(settings.getInt("filNamn\\filNamnTyp"), c.written) << c.stored;
    }
}

TEST_F(SettingsDialogsTest, FileNameDialogShowsTheExamplesAndStoresTheFormatForEveryType)
{
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_EQ(p.text(2020), "Exempel: 55020234.dk7");
        EXPECT_EQ(p.text(2021), "Exempel: 55020234.01");
        EXPECT_EQ(p.text(2022), "Exempel: 05502023.401");
        EXPECT_EQ(p.text(2023), "Exempel: 1089.dk7");
        EXPECT_EQ(p.text(2024), "Exempel: *.fia");
        EXPECT_EQ(p.text(324), "*.dk7");
        p.check(392, true);
        p.press(1);
    });
    EXPECT_TRUE(runFilnamnsinstallningarDialog(nullptr, settings, {}, 1050, "2007", ".dk7"));
    EXPECT_EQ(settings.getFilNamnFormat(), "*.dk7");
    EXPECT_EQ(settings.getInt("filNamn\\filNamnTyp"), 2);

    answerer.onDialog([](kit::DialogProbe& p) {
        p.focus(324);
        p.key("Ctrl+A");
        p.type("abcdefghijklmnop");
        EXPECT_EQ(p.text(324), "abcdefghijkl");
        p.press(2);
    });
    EXPECT_FALSE(runFilnamnsinstallningarDialog(nullptr, settings, {}, 1050, "2007", ".dk7"));
    EXPECT_EQ(settings.getFilNamnFormat(), "*.dk7");
}

// ---- Base fonts ----

class FontDialogTest : public SettingsDialogsTest {
protected:
    FontDialogTest()
    {
        settings.setString("typsnitt\\font\\grundfontBlanketter", "Courier New");
        settings.setInt("typsnitt\\storlek\\grundfontBlanketter", 100);
        settings.setInt("typsnitt\\weight\\grundfontBlanketter", 400);
        settings.setInt("typsnitt\\color\\grundfontBlanketter", 255);
        settings.setString("typsnitt\\font\\grundfontBlanketterBildskarm", "Times New Roman");
        settings.setInt("typsnitt\\storlek\\grundfontBlanketterBildskarm", 110);
    }
    // Runs the dialog as the hub does, `act` with the dialog open; the dialog's answer.
    int run(const std::function<void(DFont&, kit::DialogProbe&)>& act)
    {
        DFont d(nullptr);
        answerer.onDialog([&](kit::DialogProbe& p) { act(d, p); }, "Typsnitt");
        return runFontDialog(d, &settings);
    }
    static void click(CFontControl* sample, int button = kit::gui::LeftButton)
    {
        ASSERT_NE(sample, nullptr);
        sample->onMouseDown(button, {2, 2});
    }
    long screen(const char* name) { return settings.getInt(RWCString("typsnitt\\") + name + "\\grundfontBlanketter"); }
    long print(const char* name)
    {
        return settings.getInt(RWCString("typsnitt\\") + name + "\\grundfontBlanketterBildskarm");
    }
};

TEST_F(FontDialogTest, AChosenFontIsStoredAtOnceAndAvbrytGivesTheOldOneBack)
{
    kit::FontChoice bold;
    bold.face = "DejaVu Sans";
    bold.tenthsOfPoint = 120;
    bold.weight = 700;
    bold.italic = true;
    bold.colour = 0x0000FF00;
    EXPECT_EQ(run([&](DFont& d, kit::DialogProbe& p) {
        EXPECT_EQ(d.screenSample()->sampleText(), "Klicka här för att ändra grundtypsnittet i fälten på bildskärm");
        EXPECT_EQ(d.printSample()->sampleText(), "Klicka här för att ändra grundtypsnittet i fälten på utskrift");
        answerer.pickFont(bold);
        click(d.screenSample());
        EXPECT_EQ(settings.getString("typsnitt\\font\\grundfontBlanketter"), "DejaVu Sans");
        EXPECT_EQ(screen("storlek"), 120);
        EXPECT_EQ(screen("weight"), 700);
        EXPECT_EQ(screen("fontstyle"), 1);
        EXPECT_EQ(screen("color"), 0x0000FF00);
        // A right click does nothing.
        click(d.screenSample(), kit::gui::RightButton);
        p.press(2);
    }), 0);
    EXPECT_EQ(settings.getString("typsnitt\\font\\grundfontBlanketter"), "Courier New");
    EXPECT_EQ(screen("storlek"), 100);
    EXPECT_EQ(screen("weight"), 400);
    EXPECT_EQ(screen("fontstyle"), 0);
    EXPECT_EQ(screen("color"), 255);
}

TEST_F(FontDialogTest, OnlyWeightFourHundredIsNormal)
{
    for (const int weight : {600, 300, 400}) {
        kit::FontChoice f;
        f.weight = weight;
        EXPECT_EQ(run([&](DFont& d, kit::DialogProbe& p) {
            answerer.pickFont(f);
            click(d.printSample());
            p.press(1);
        }), 1);
        EXPECT_EQ(print("weight"), weight == 400 ? 400 : 700) << weight;
    }
}

TEST_F(FontDialogTest, ResetGivesArialAndEveryWayOfCancellingGivesTheOldFontsBack)
{
    const std::function<void(kit::DialogProbe&)> cancels[] = {
        [](kit::DialogProbe& p) { p.press(2); },
        [](kit::DialogProbe& p) { p.key("Escape"); },
    };
    for (const auto& cancel : cancels) {
        EXPECT_EQ(run([&](DFont&, kit::DialogProbe& p) {
            p.press(356);
            EXPECT_EQ(settings.getString("typsnitt\\font\\grundfontBlanketter"), "Arial");
            EXPECT_EQ(screen("storlek"), 80);
            EXPECT_EQ(print("storlek"), 90);
            EXPECT_EQ(screen("color"), 0);
            EXPECT_EQ(screen("weight"), 400);
            cancel(p);
        }), 0);
        EXPECT_EQ(settings.getString("typsnitt\\font\\grundfontBlanketter"), "Courier New");
        EXPECT_EQ(screen("storlek"), 100);
        EXPECT_EQ(print("storlek"), 110);
        EXPECT_EQ(settings.getString("typsnitt\\font\\grundfontBlanketterBildskarm"), "Times New Roman");
    }
    // The close box after Återställ.
    DFont d(nullptr);
    answerer.onDialog([&](kit::DialogProbe& p) {
        p.press(356);
        d.systemClose();
        EXPECT_TRUE(p.closed());
    });
    EXPECT_EQ(runFontDialog(d, &settings), 0);
    EXPECT_EQ(screen("storlek"), 100);
}

TEST_F(FontDialogTest, OkWithoutAClickWritesNothing)
{
    DFont d(nullptr);
    answerer.onDialog([](kit::DialogProbe& p) { p.press(1); });
    EXPECT_EQ(runFontDialog(d, &settings), 1);
    EXPECT_EQ(screen("storlek"), 100);
    EXPECT_TRUE(settings.getString("typsnitt\\underline\\grundfontBlanketter").isNull());
}

} // namespace
