#pragma once
// Test support for windows: a gtest fixture that runs Qt offscreen (QT_QPA_PLATFORM=offscreen is set
// before the application object exists), with fresh registry, data and runtime folders, a fixed clock
// (2007-03-15 12:00), Swedish number settings and a scripted answerer of the gateway.
//
//   class MyTest : public kit::gui::testing::GuiTest {};
//   TEST_F(MyTest, ...) { answerer.answer(kit::mb::IdYes); ...; settle(); }

#include "kit/gui/Window.h"
#include "kit/tools/Clock.h"
#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kit::gui {
class zMDIAppFrame;
}

namespace kit::gui::testing {

// The menu bar of a frame as a person uses it: whether an item of that command id is in the bar,
// choosing it, and highlighting it (its hint goes to the status line).
bool hasMenuItem(zMDIAppFrame& frame, int id);
bool triggerMenuItem(zMDIAppFrame& frame, int id);
bool hoverMenuItem(zMDIAppFrame& frame, int id);
// Chooses the item with the mouse: its drop-down opened from the bar, the button pressed and released
// on the item there (the toolkit handles the click as a person's; run the loop after it).
bool clickMenuItem(zMDIAppFrame& frame, int id);
// The texts of the menu bar's drop-downs, in order (UTF-8).
std::vector<std::string> menuBarTexts(zMDIAppFrame& frame);
// A key pressed on a window: a virtual-key code (kit::gui::vk, or 'A' to 'Z' and '0' to '9').
void pressKey(Window& w, int vkCode, bool ctrl = false, bool shift = false);
// A key pressed on a window, named as a person reads it: "Ctrl+Shift+F12", "Alt+PageDown", "F1".
void pressKeyNamed(Window& w, const std::string& keyText);
// Text typed on a window as a person types it: one key press carrying its character per character
// (the text in CP1252, as RWCString holds it).
void typeText(Window& w, const RWCString& text);
// A left click at a point of the window: the button pressed and released there.
void clickAt(Window& w, Point p);

// Whether what the screen shows of a window (offscreen: the windows' backing stores), once the pending
// paints are done, is what painting the whole window afresh gives: no part left stale by a repaint of
// only the invalidated areas.
bool showsFreshPaint(const Window& w);

// Sets QT_QPA_PLATFORM=offscreen unless a platform is set, and builds the application object.
void ensureOffscreenApplication();

// An icon theme of a folder (<folder>/<name>/index.theme) chosen for the scope; the desktop's theme
// and search paths come back at its end.
class IconThemeScope {
public:
    IconThemeScope(const std::string& folder, const std::string& name);
    ~IconThemeScope();
    IconThemeScope(const IconThemeScope&) = delete;
    IconThemeScope& operator=(const IconThemeScope&) = delete;
    // As a new start sees the theme: Qt's pictures of it and the kit's kept ones read afresh.
    void reselect();

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::string name_;
};
// The file the kit keeps the theme's pictures in, and forgetting what was read of it.
std::string themePictureFile();
void forgetThemePictures();

class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    // Runs the loop until nothing is pending: posted messages, focus notifications, deferred deletes.
    void settle();
    // Grabs a window to a PNG file (for a person to look at); false when it could not be written.
    static bool grab(const Window& w, const std::string& pngPath);

private:
    struct Environment;
    std::unique_ptr<Environment> environment_;

protected:
    kit::FixedClock clock{2007, 3, 15, 12, 0, 0};
    kit::testing::ScriptedAnswerer answerer;
};

} // namespace kit::gui::testing
