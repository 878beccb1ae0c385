#pragma once
// zPane: a window that draws itself, with a display stack (drawOnDisplay pushes a display, draws,
// pops) and an optional automatic scroller. A scrolled pane draws in page coordinates: its screen
// display is offset by the scroll position. Mouse points stay in window (client) coordinates.

#include "kit/gui/Display.h"
#include "kit/gui/Window.h"

#include <memory>
#include <vector>

namespace kit::gui {

class zPaneScrollerAuto;

class zPane : public Window {
public:
    explicit zPane(Window* parent);
    ~zPane() override;

    // The display drawn on now: the top of the stack, else the pane's screen display (which
    // measures outside painting and draws into the window while it paints).
    Display& display();
    void pushDisplay(Display& d);
    void popDisplay();

    // Draws onto another display (a printer, a bitmap): push, initDisplay, draw, pop. Returns 0.
    virtual int drawOnDisplay(Display& d, int value);
    // Called when a display becomes the pane's (first paint, drawOnDisplay).
    virtual void initDisplay() {}
    // The size of the content in pixels for the scroller; 0 when the pane has none.
    virtual int getContentSize(int* width, int* height) { (void)width; (void)height; return 0; }
    // Moves the content by (dx, dy) pixels; the default scrolls the window and moves its child
    // windows along.
    virtual void scrollContents(int dx, int dy);

    // Scroll position in pixels (0, 0 without a scroller).
    Point scrollOrigin() const;
    zPaneScrollerAuto* scroller() const { return scroller_; }
    // The visible client area, without the scroll bars.
    Size viewSize() const;

    struct PaneImpl;

private:
    friend class zPaneScrollerAuto;
    friend class PaneWidget;
    void paint(const Rect& area);
    std::unique_ptr<PaneImpl> pane_;
    zPaneScrollerAuto* scroller_ = nullptr;
};

// Scroll bars for a pane: sizes in pixels, positions in lines.
class zPaneScrollerAuto {
public:
    explicit zPaneScrollerAuto(zPane* pane);
    virtual ~zPaneScrollerAuto();
    zPaneScrollerAuto(const zPaneScrollerAuto&) = delete;
    zPaneScrollerAuto& operator=(const zPaneScrollerAuto&) = delete;

    void setLineSizes(int horizontal, int vertical);
    void setPageSizes(int horizontal, int vertical);
    int lineWidth() const { return lineH_; }
    int lineHeight() const { return lineV_; }
    int pageWidth() const { return pageH_; }
    int pageHeight() const { return pageV_; }

    // Which bars may show; a bar shows only when the content is larger than the view.
    void allowBars(bool horizontal, bool vertical);
    bool hasHorizontal() const;
    bool hasVertical() const;
    // Recomputes the ranges from the pane's content size.
    void updateRange();

    int positionH() const;   // lines
    int positionV() const;
    int lastPositionH() const;
    int lastPositionV() const;
    void setPositionH(int lines);
    void setPositionV(int lines);
    void lineUp() { setPositionV(positionV() - 1); }
    void lineDown() { setPositionV(positionV() + 1); }
    void pageUp() { scrollPixelsV(-pageV_); }
    void pageDown() { scrollPixelsV(pageV_); }
    void lineLeft() { setPositionH(positionH() - 1); }
    void lineRight() { setPositionH(positionH() + 1); }
    void pageLeft() { scrollPixelsH(-pageH_); }
    void pageRight() { scrollPixelsH(pageH_); }
    void first() { setPositionV(0); }
    // The end of the content (a position between lines when the content is not whole lines).
    void last() { scrollPixelsV(1 << 30); }

    // Suspends repainting while several steps run.
    void suspendUpdates(bool on);
    void setFollowFocus(bool on) { followFocus_ = on; }
    bool followFocus() const { return followFocus_; }

private:
    void scrollPixelsH(int px);
    void scrollPixelsV(int px);
    void moveTo(int xPixels, int yPixels);
    void layoutBars();
    friend class zPane;
    zPane* pane_;
    int lineH_ = 16, lineV_ = 16, pageH_ = 160, pageV_ = 160;
    bool allowH_ = true, allowV_ = true;
    bool followFocus_ = true;
    struct Bars;
    std::unique_ptr<Bars> bars_;
};

} // namespace kit::gui
