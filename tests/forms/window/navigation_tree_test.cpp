#include "forms/window/NavigationTree.h"

#include "core/Settings.h"
#include "forms/model/testing/FakeMainWindow.h"
#include "kit/gui/ListBoxSelection.h"
#include "kit/gui/ResourceScript.h"
#include "kit/gui/ScreenMetrics.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

using namespace kit::gui;

namespace {

class TreeTest : public kit::gui::testing::GuiTest {
protected:
    TreeTest()
    {
        main.settings = &settings;
        top.resize(600, 400);
        tree = new CTreeCtrl(&top, 104);
        tree->setGeometry(Rect{0, 0, 240, 400});
        tree->setWidthKey("huvudFonster\\tradBredd");
        top.show();
        settle();
    }
    ~TreeTest() override { delete tree; }
    forms::testing::FakeMainWindow main;
    CSettings settings;
    Window top;
    CTreeCtrl* tree = nullptr;
};

} // namespace

// The grip is the strip from 4 pixels left of the right edge to the edge, bounds included.
TEST_F(TreeTest, GripBounds)
{
    EXPECT_FALSE(tree->onGrip({235, 10}));
    EXPECT_TRUE(tree->onGrip({236, 10}));
    EXPECT_TRUE(tree->onGrip({240, 0}));
    EXPECT_TRUE(tree->onGrip({238, 400}));
    EXPECT_FALSE(tree->onGrip({241, 10}));
}

// A drag from the grip stores the release point's x as the width and posts 11013; clicks elsewhere or
// with the right button never start one.
TEST_F(TreeTest, DragStoresWidthAndAsksForReopening)
{
    struct Case {
        const char* name;
        int button;
        int downX;
        int upX;
        bool stored;
    };
    const Case cases[] = {
        {"drag to 180", LeftButton, 238, 180, true},
        {"drag to the left edge", LeftButton, 237, 0, true},
        {"drag beyond the left edge", LeftButton, 237, -20, true},
        {"left click outside the grip", LeftButton, 100, 180, false},
        {"right click on the grip", RightButton, 238, 180, false},
    };
    for (const Case& c : cases) {
        settings.setInt("huvudFonster\\tradBredd", 240);
        main.posted.clear();
        tree->onMouseDown(c.button, {c.downX, 50});
        EXPECT_EQ(tree->isDragging(), c.button == LeftButton && c.stored) << c.name;
        tree->onMouseUp(c.button, {c.upX, 60});
        EXPECT_FALSE(tree->isDragging()) << c.name;
        EXPECT_EQ(settings.getInt("huvudFonster\\tradBredd"), c.stored ? c.upX : 240) << c.name;
        ASSERT_EQ(main.posted.size(), c.stored ? 1u : 0u) << c.name;
        if (c.stored) {
            EXPECT_EQ(main.posted[0].msg, 11013u) << c.name;
        }
    }
}

// The grip's lines: light grey, three greys, dark grey at the edge; dotted while dragging.
TEST_F(TreeTest, GripDrawing)
{
    RecordingDisplay d(240, 400);
    tree->drawGrip(d, 0);
    const auto lines = d.primitives();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].pen.color, colors::LightGrey);
    EXPECT_EQ(lines[0].points.front().x, 236);
    EXPECT_EQ(lines[3].pen.color, colors::Grey);
    EXPECT_EQ(lines[4].pen.color, Color::rgb(64, 64, 64));
    EXPECT_EQ(lines[4].pen.style, 0);
    tree->onMouseDown(LeftButton, {238, 10});
    d.clearRecord();
    tree->drawGrip(d, 0);
    EXPECT_EQ(d.primitives()[0].pen.style, 2);
    tree->onMouseUp(RightButton, {238, 10});
}

// Tree items carry their page and instance.
TEST_F(TreeTest, ItemsCarryPageAndInstance)
{
    auto* item = new CTreeItem("INK1 sida 1", 294001, 2);
    tree->add(item);
    tree->select(item);
    auto* chosen = dynamic_cast<CTreeItem*>(tree->selected());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->pageId, 294001);
    EXPECT_EQ(chosen->instance, 2);
}

// The tooltip stands below and right of the mouse, or left of it near the screen's right edge.
TEST_F(TreeTest, ToolHelperPlacement)
{
    CToolHelper tip(&top);
    tip.setText("Summa inkomst av tjänst");
    tip.showAt(50, 40);
    const Rect near = tip.geometry();
    EXPECT_EQ(near.left, 53);
    EXPECT_EQ(near.top, 56);
    const int textWidth = near.width() - 8;
    EXPECT_GT(textWidth, 0);
    const int right = screenSize().width;
    ASSERT_GT(right, 0);
    tip.showAt(right - textWidth - 11, 40);
    EXPECT_EQ(tip.geometry().left, right - textWidth - 11 + 3);
    tip.showAt(right - textWidth - 10, 40);
    EXPECT_EQ(tip.geometry().left, right - textWidth - 10 - textWidth);

    RecordingDisplay d(200, 40);
    tip.draw(d);
    ASSERT_EQ(d.primitives().size(), 1u);
    EXPECT_EQ(d.primitives()[0].text, "Summa inkomst av tjänst");
    tip.setText("");
    d.clearRecord();
    tip.draw(d);
    EXPECT_TRUE(d.primitives().empty());
}

// Scroll arrows beside a list box step its selection; at either end nothing moves but the message
// still counts as handled.
TEST_F(TreeTest, ListBoxSteps)
{
    res::ControlDef def;
    def.kind = res::ControlKind::List;
    def.id = 5;
    def.items = {"1", "2", "3"};
    std::unique_ptr<zControl> list(createControl(&top, def, Rect{300, 10, 360, 80}));
    ASSERT_TRUE(list);
    listBoxSelect(*list, 0);
    const struct {
        unsigned msg;
        unsigned code;
        int answer;
        int selected;
    } steps[] = {
        {kit::msg::VScroll, 0, 1, 0},  {kit::msg::VScroll, 1, 1, 1}, {kit::msg::VScroll, 1, 1, 2},
        {kit::msg::VScroll, 1, 1, 2},  {kit::msg::VScroll, 5, 0, 2}, {kit::msg::SysCommand, 0, 0, 2},
        {kit::msg::VScroll, 0, 1, 1},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(stepListBoxSelection(*list, kit::Message(s.msg, s.code)), s.answer);
        EXPECT_EQ(listBoxSelected(*list), s.selected);
    }
}
