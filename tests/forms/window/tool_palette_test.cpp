#include "forms/window/ToolButton.h"
#include "forms/window/ToolPalette.h"

#include "forms/model/testing/FakeMainWindow.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

using namespace kit::gui;

namespace {

class PaletteTest : public kit::gui::testing::GuiTest {
protected:
    PaletteTest()
    {
        frame.resize(640, 480);
        frame.show();
        main.commandHandler = [](kit::CommandEvent& e) { return static_cast<int>(e.id) % 7 + 1; };
        palette = std::make_unique<CToolPalette>(&frame);
        palette->setCloseCommand(17);
        settle();
    }
    std::set<int> visibleIds() const
    {
        std::set<int> ids;
        for (zControl* c : controlsOf(&palette->toolbar()))
            if (c->isVisible())
                ids.insert(c->id());
        return ids;
    }
    forms::testing::FakeMainWindow main;
    Window frame;
    std::unique_ptr<CToolPalette> palette;
};

} // namespace

// Every button sends its command to the main window and answers with the main window's result.
TEST_F(PaletteTest, ButtonsSendTheirCommands)
{
    const struct {
        int id;
        int command;
    } table[] = {{101, 10018}, {100, 10016}, {102, 10017}, {103, 10019}, {105, 10022}, {104, 10020},
                 {106, 10021}, {107, 10023}, {109, 10027}, {108, 10025}, {110, 10026}, {111, 10028},
                 {112, 772},   {113, 768},   {114, 769},   {115, 770},   {116, 11004}, {117, 11007},
                 {122, 10056}, {118, 10042}, {119, 10043}, {120, 10044}, {121, 10045}};
    ASSERT_EQ(toolPaletteButtons().size(), 23u);
    for (const auto& row : table) {
        main.commands.clear();
        kit::CommandEvent e(static_cast<std::uint16_t>(row.id));
        EXPECT_EQ(palette->onCommand(e), row.command % 7 + 1) << row.id;
        ASSERT_EQ(main.commands.size(), 1u) << row.id;
        EXPECT_EQ(main.commands[0].id, row.command) << row.id;
    }
    // A click on a button goes the same way.
    main.commands.clear();
    palette->showAt();
    palette->tabCtrl().selectValue(2);
    palette->onTabSelected(&palette->tabCtrl());
    static_cast<zPushButton*>(controlOf(&palette->toolbar(), 116))->click();
    ASSERT_EQ(main.commands.size(), 1u);
    EXPECT_EQ(main.commands[0].id, 11004);
    // Other ids are not the palette's.
    kit::CommandEvent other(99);
    EXPECT_EQ(palette->onCommand(other), 0);
    kit::CommandEvent label(151);
    EXPECT_EQ(palette->onCommand(label), 0);
    EXPECT_EQ(main.commands.size(), 1u);
}

// Only the chosen tab's labels and buttons show, although several share a place.
TEST_F(PaletteTest, OnlyTheChosenTabShows)
{
    palette->showAt();
    const std::set<int> expected[] = {
        {},
        {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 151, 152, 153},
        {112, 113, 114, 115, 116, 117},
        {122},
        {118, 119, 120, 121},
    };
    for (int tab : {3, 1, 4, 2}) {
        palette->tabCtrl().selectValue(tab);
        palette->onTabSelected(&palette->tabCtrl());
        EXPECT_EQ(visibleIds(), expected[tab]) << "tab " << tab;
        EXPECT_EQ(palette->getTab(), tab);
    }
    // Tooltips and the picture strip.
    EXPECT_EQ(palette->toolbar().tooltips().text(116), "Ta bort");
    EXPECT_EQ(palette->toolbar().tooltips().text(120), "Skicka en supportfråga");
    EXPECT_EQ(palette->toolbar().strip().width(), 368);
    EXPECT_EQ(palette->toolbar().strip().height(), 16);
    EXPECT_EQ(palette->tabCtrl().tabText(0), "Gå till ");
}

// The saved place and tab: 0, 0 leaves the palette where it was; a tab below 1 selects tab 1.
TEST_F(PaletteTest, PlaceAndTab)
{
    palette->showAt();
    settle();
    const int x = palette->getX(), y = palette->getY();
    palette->setPlace(0, 0);
    palette->setTab(0);
    palette->showAt();
    EXPECT_EQ(palette->getX(), x);
    EXPECT_EQ(palette->getY(), y);
    EXPECT_EQ(palette->tabCtrl().selectedValue(), 1);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_GE(palette->geometry().width(), 211 + 24);

    palette->setPlace(300, 200);
    palette->setTab(3);
    palette->showAt();
    settle();
    EXPECT_EQ(palette->tabCtrl().selectedValue(), 3);
    EXPECT_EQ(palette->getX(), 300);
    EXPECT_EQ(palette->getY(), 200);
    // Moved by the user and opened again at the place read back: it comes back where it was, not
    // shifted by its frame and caption.
    palette->move(320, 210);
    settle();
    const Rect moved = palette->geometry();
    const int movedX = palette->getX(), movedY = palette->getY();
    EXPECT_GE(movedX, 320);
    EXPECT_GE(movedY, 210);
    palette = std::make_unique<CToolPalette>(&frame);
    palette->setPlace(movedX, movedY);
    palette->showAt();
    settle();
    EXPECT_EQ(palette->geometry().left, moved.left);
    EXPECT_EQ(palette->geometry().top, moved.top);
    EXPECT_EQ(palette->getX(), movedX);

    if (const char* dir = std::getenv("VT_SCREENSHOT_DIR")) {
        palette->setTab(1);
        palette->showAt();
        settle();
        EXPECT_TRUE(grab(*palette, std::string(dir) + "/palette.png"));
    }
}

// Closing the palette sends its close command and counts as handled; other messages are the kit's.
TEST_F(PaletteTest, ClosingSendsTheCloseCommand)
{
    kit::Message close(kit::msg::SysCommand, kit::msg::ScClose);
    EXPECT_EQ(palette->handleMessage(close), 1);
    ASSERT_EQ(main.commands.size(), 1u);
    EXPECT_EQ(main.commands[0].id, 17);
    kit::Message minimise(kit::msg::SysCommand, 0xF020);
    EXPECT_EQ(palette->handleMessage(minimise), 0);
    EXPECT_EQ(main.commands.size(), 1u);
}

// Tool buttons are flat, raised while the mouse is over them (bounds included), flat again when it
// leaves or the focus goes.
TEST_F(PaletteTest, ToolButtonHover)
{
    auto* b = static_cast<CToolButton*>(controlOf(&palette->toolbar(), 102));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->imageStyle(), CToolButton::FlatStyle);
    b->onMouseMove({24, 23});
    EXPECT_TRUE(b->hovering());
    EXPECT_EQ(b->imageStyle(), CToolButton::RaisedStyle);
    EXPECT_EQ(Window::mouseCapture(), b);
    RecordingDisplay d(24, 23);
    b->draw(d);
    EXPECT_EQ(d.of(RecordingDisplay::Primitive::Polyline).size(), 2u);
    b->onMouseMove({25, 5});
    EXPECT_FALSE(b->hovering());
    EXPECT_EQ(Window::mouseCapture(), nullptr);
    b->onMouseMove({3, 3});
    b->onFocus(false);
    EXPECT_EQ(b->imageStyle(), CToolButton::FlatStyle);
}
