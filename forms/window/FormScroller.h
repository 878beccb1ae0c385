#pragma once
// CFormScroller: the scroller of a drawn form page. Lines of 29 pixels down and 42 across, pages of
// 4 and 6 lines; keyboard scrolling, dragging the page with the hand, and bringing the current field
// into view. Each step does nothing when the pane has no scroll bar in that direction.

#include "kit/gui/Pane.h"

class CFormScroller : public kit::gui::zPaneScrollerAuto {
public:
    static constexpr int LineV = 29, PageV = 116, LineH = 42, PageH = 252;

    explicit CFormScroller(kit::gui::zPane* pane);

    void lineUp();
    void lineDown();
    void pageUp();
    void pageDown();
    void lineLeft();
    void lineRight();
    void pageLeft();
    void pageRight();

    // One line towards where the hand drags the page: dx and dy are start minus current position;
    // right when dx >= 1 else left, down when dy >= 1 else up.
    void stepTowards(int dx, int dy);

    // Scrolls so that the field's rectangle comes into the visible one (both in page coordinates),
    // with about two lines of margin beyond the field. A field already wholly visible changes nothing.
    void ensureVisible(int visibleLeft, int visibleTop, int visibleRight, int visibleBottom, int fieldLeft,
                       int fieldTop, int fieldRight, int fieldBottom);

private:
    void pageVertically(int pixels);
    void pageHorizontally(int pixels);
};
