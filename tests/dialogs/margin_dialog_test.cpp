#include "dialogs/MarginDialog.h"

#include "core/Settings.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class MarginDialogTest : public kit::gui::testing::GuiTest {
protected:
    CSettings settings{"2007"};
};

} // namespace

TEST_F(MarginDialogTest, ShowsTheStoredMarginsAndWritesThemOnOk)
{
    settings.setInt("utskrift\\topMarginalRSV", -5);
    settings.setInt("utskrift\\vansterMarginalNormalJamn", 12);
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_EQ(p.text(325), "-5");
        EXPECT_EQ(p.text(328), "12");
        for (int id = 324; id <= 330; ++id)
            EXPECT_TRUE(p.isVisible(id)) << id;
        p.focus(326);
        p.key("Ctrl+A");
        p.type("7");
        p.focus(330);
        p.key("Ctrl+A");
        p.type("-3");
        p.press(1);
    }, "Marginalinställningar");
    EXPECT_TRUE(runMarginalinstallningarDialog(nullptr, settings, {}, 1047, MarginGroups{}));
    EXPECT_EQ(settings.getInt("utskrift\\topMarginalRSV"), -5);
    EXPECT_EQ(settings.getInt("utskrift\\topMarginalRSVLang"), 7);
    EXPECT_EQ(settings.getInt("utskrift\\vansterMarginalNormalJamn"), 12);
    EXPECT_EQ(settings.getInt("utskrift\\vansterMarginalRSVJamn"), -3);
    // Every margin is stored, also the ones left at 0.
    EXPECT_EQ(settings.getString("utskrift\\topMarginalNormal"), "0");
}

TEST_F(MarginDialogTest, OnlyTheGroupsShownAreWrittenAndCancelWritesNothing)
{
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_TRUE(p.isVisible(324));
        EXPECT_FALSE(p.isVisible(325));
        EXPECT_FALSE(p.isVisible(326));
        EXPECT_FALSE(p.isVisible(2002));
        p.press(1);
    });
    EXPECT_TRUE(runMarginalinstallningarDialog(nullptr, settings, {}, 0, MarginGroups{true, false, false}));
    EXPECT_EQ(settings.getString("utskrift\\topMarginalNormal"), "0");
    EXPECT_TRUE(settings.getString("utskrift\\topMarginalRSV").isNull());
    EXPECT_TRUE(settings.getString("utskrift\\topMarginalRSVLang").isNull());

    answerer.onDialog([](kit::DialogProbe& p) {
        p.focus(324);
        p.key("Ctrl+A");
        p.type("9");
        p.press(2);
    });
    EXPECT_FALSE(runMarginalinstallningarDialog(nullptr, settings, {}, 0, MarginGroups{}));
    EXPECT_EQ(settings.getInt("utskrift\\topMarginalNormal"), 0);
}

TEST_F(MarginDialogTest, TheHelpButtonShowsTheCallersContext)
{
    int shown = 0;
    answerer.onDialog([](kit::DialogProbe& p) {
        p.press(3);
        p.press(2);
    });
    runMarginalinstallningarDialog(nullptr, settings, [&](int context) { shown = context; }, 1047, MarginGroups{});
    EXPECT_EQ(shown, 1047);
}
