#include "forms/window/FormScroller.h"

#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

using namespace kit::gui;

namespace {

// A page of content larger than its window.
class BigPane : public zPane {
public:
    BigPane(Window* parent, int w, int h) : zPane(parent), w_(w), h_(h) {}
    int getContentSize(int* width, int* height) override
    {
        *width = w_;
        *height = h_;
        return 1;
    }

private:
    int w_, h_;
};

class ScrollerTest : public kit::gui::testing::GuiTest {
protected:
    void open(int contentW, int contentH)
    {
        pane = std::make_unique<BigPane>(&top, contentW, contentH);
        top.resize(400, 300);
        pane->resize(400, 300);
        top.show();
        scroller = new CFormScroller(pane.get());   // owned by the pane
        settle();
    }
    kit::Point at() const { return pane->scrollOrigin(); }
    Window top;
    std::unique_ptr<BigPane> pane;
    CFormScroller* scroller = nullptr;
};

} // namespace

// Lines of 29 and 42 pixels, pages of 4 and 6 lines; no step in a direction without a bar.
TEST_F(ScrollerTest, LineAndPageSteps)
{
    open(300, 3000);   // no horizontal bar
    EXPECT_EQ(scroller->lineHeight(), 29);
    EXPECT_EQ(scroller->pageHeight(), 116);
    EXPECT_EQ(scroller->lineWidth(), 42);
    EXPECT_EQ(scroller->pageWidth(), 252);
    scroller->lineDown();
    EXPECT_EQ(at().y, 29);
    scroller->pageDown();
    EXPECT_EQ(at().y, 145);
    scroller->pageUp();
    scroller->lineUp();
    EXPECT_EQ(at().y, 0);
    scroller->lineRight();
    scroller->pageRight();
    EXPECT_EQ(at().x, 0);

    open(2000, 3000);
    scroller->lineRight();
    EXPECT_EQ(at().x, 42);
    scroller->pageRight();
    EXPECT_EQ(at().x, 294);
    scroller->pageLeft();
    EXPECT_EQ(at().x, 42);
}

// Dragging with the hand: one line towards the drag in each direction (dx = 0 counts as left), and the
// page sizes come back afterwards.
TEST_F(ScrollerTest, StepTowardsTheDrag)
{
    open(2000, 3000);
    scroller->stepTowards(15, 12);
    EXPECT_EQ(at().x, 42);
    EXPECT_EQ(at().y, 29);
    scroller->stepTowards(0, -3);
    EXPECT_EQ(at().x, 0);
    EXPECT_EQ(at().y, 0);
    EXPECT_EQ(scroller->pageHeight(), 116);
    EXPECT_EQ(scroller->pageWidth(), 252);
}

// Bringing a field into view pages by whole lines counted from its far edge, plus a margin.
TEST_F(ScrollerTest, EnsureVisible)
{
    open(2000, 3000);
    // Wholly visible: nothing moves.
    scroller->ensureVisible(0, 0, 380, 280, 10, 10, 100, 30);
    EXPECT_EQ(at().y, 0);
    // Below: (520 - 280) / 29 = 8 whole lines, one more and two of margin: 11 lines down.
    scroller->ensureVisible(0, 0, 380, 280, 10, 500, 100, 520);
    EXPECT_EQ(at().y, 11 * 29);
    EXPECT_EQ(scroller->pageHeight(), 116);
    // Right of the view: (900 - 380) / 42 = 12, so 15 lines right; the vertical part is in view.
    scroller->ensureVisible(0, 319, 380, 599, 800, 400, 900, 420);
    EXPECT_EQ(at().x, 15 * 42);
    EXPECT_EQ(at().y, 11 * 29);
    // Above the view (a positive top): the negative count moves the view up.
    scroller->ensureVisible(630, 319, 1010, 599, 700, 100, 800, 120);
    EXPECT_LT(at().y, 11 * 29);
    EXPECT_EQ(at().x, 15 * 42);
}
