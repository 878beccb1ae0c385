// The small-house damping dialog over its calculator: leaving the land value with a value above the
// total plays "ding.wav" and shows the warning once; OK hands the entered numbers back.

#include "dialogs/DampingDialogs.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class DampingDialogTest : public kit::gui::testing::GuiTest {};

TEST_F(DampingDialogTest, LandValueWarningOnceWithTheSound)
{
    DDampSmahusFR dialog(nullptr, nullptr, {});
    SmallHouseDampingCalc::Inputs in;
    in.old = 300000;
    in.increase = 300000;
    in.rate = 0.01;
    dialog.calc.setInputs(in);
    answerer.onDialog([](kit::DialogProbe& p) {
        p.focus(112);
        p.key("Ctrl+A");
        p.type("700000");
        p.focus(140);
        p.focus(112);
        p.focus(140);
        p.press(1);
    });
    answerer.answer(kit::mb::IdOk, "Du kan inte fylla i ett större markvärde än vad det totala taxeringsvärdet är.");
    EXPECT_TRUE(kit::gateway().runModal(dialog));
    ASSERT_EQ(answerer.sounds().size(), 1u);
    EXPECT_NE(std::string(answerer.sounds()[0].data()).find("ding.wav"), std::string::npos);
    EXPECT_EQ(answerer.questions().at(0).icon(), kit::mb::IconInformation);
    EXPECT_DOUBLE_EQ(dialog.calc.values.land, 700000);
    EXPECT_DOUBLE_EQ(dialog.calc.values.year1, 400000);
}

} // namespace
