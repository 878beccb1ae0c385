/*
 * Scrolls a form page and builds its finer movements out of page calls. stepTowards and
 * ensureVisible change the page size for a moment, page in the needed directions and put the
 * normal size back, with updates suspended meanwhile. The two paging helpers leave their changed
 * size in place, so their caller must restore it. Both go through this class's own page methods,
 * so the scroll bar checks there apply to them too.
 */
#include "forms/window/FormScroller.h"

#include "forms/model/Identifiers.h"

using kit::gui::zPaneScrollerAuto;

namespace {

bool inside(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Lines to page by: the whole lines of the distance, one more, and a margin of two.
int linesFor(int distance, int line)
{
    return static_cast<int>(ceilTolerant(static_cast<double>(distance / line))) + 2;
}

} // namespace

CFormScroller::CFormScroller(kit::gui::zPane* pane) : zPaneScrollerAuto(pane)
{
    setLineSizes(LineH, LineV);
    setPageSizes(PageH, PageV);
}

void CFormScroller::lineUp()
{
    if (hasVertical())
        zPaneScrollerAuto::lineUp();
}
void CFormScroller::lineDown()
{
    if (hasVertical())
        zPaneScrollerAuto::lineDown();
}
void CFormScroller::pageUp()
{
    if (hasVertical())
        zPaneScrollerAuto::pageUp();
}
void CFormScroller::pageDown()
{
    if (hasVertical())
        zPaneScrollerAuto::pageDown();
}
void CFormScroller::lineLeft()
{
    if (hasHorizontal())
        zPaneScrollerAuto::lineLeft();
}
void CFormScroller::lineRight()
{
    if (hasHorizontal())
        zPaneScrollerAuto::lineRight();
}
void CFormScroller::pageLeft()
{
    if (hasHorizontal())
        zPaneScrollerAuto::pageLeft();
}
void CFormScroller::pageRight()
{
    if (hasHorizontal())
        zPaneScrollerAuto::pageRight();
}

void CFormScroller::stepTowards(int dx, int dy)
{
    suspendUpdates(true);
    // A page is now one line, so the page calls below ask for a single line: dx 5 and dy 0 mean 42
    // pixels right and 29 up.
    setPageSizes(LineH, LineV);
    if (dx >= 1)
        pageRight();
    else
        pageLeft();
    if (dy >= 1)
        pageDown();
    else
        pageUp();
    setPageSizes(PageH, PageV);
    suspendUpdates(false);
}

// A page of `pixels` down (negative: up); the kit keeps page sizes positive.
void CFormScroller::pageVertically(int pixels)
{
    // The current width is passed back so that only the vertical page changes: -87 sets a height
    // of 87 and pages up.
    setPageSizes(pageWidth(), pixels < 0 ? -pixels : pixels);
    if (pixels < 0)
        pageUp();
    else
        pageDown();
}

void CFormScroller::pageHorizontally(int pixels)
{
    setPageSizes(pixels < 0 ? -pixels : pixels, pageHeight());
    if (pixels < 0)
        pageLeft();
    else
        pageRight();
}

void CFormScroller::ensureVisible(int vl, int vt, int vr, int vb, int fl, int ft, int fr, int fb)
{
    if (inside(fl, ft, vl, vt, vr, vb) && inside(fr, fb, vl, vt, vr, vb))
        return;
    suspendUpdates(true);
    if (hasVertical()) {
        // Both corners borrow vl as their x, so the test depends on the vertical extent alone.
        if (!(inside(vl, ft, vl, vt, vr, vb) && inside(vl, fb, vl, vt, vr, vb))) {
            // The distance can still reverse the direction: a field from 50 to 70 with 100 to 400
            // visible gives 70 - 400 = -330, which pages up.
            if (ft > 0)
                pageVertically(linesFor(fb - vb, LineV) * LineV);
            else if (ft < 0)
                pageVertically(-linesFor(vt - ft, LineV) * LineV);
        }
        setPageSizes(pageWidth(), PageV);
    }
    if (hasHorizontal()) {
        if (!(inside(fl, vt, vl, vt, vr, vb) && inside(fr, vt, vl, vt, vr, vb))) {
            if (fl > 0)
                pageHorizontally(linesFor(fr - vr, LineH) * LineH);
            else if (fl < 0)
                pageHorizontally(-linesFor(vl - fl, LineH) * LineH);
        }
        setPageSizes(PageH, pageHeight());
    }
    suspendUpdates(false);
}
