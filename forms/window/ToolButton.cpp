/*
 * A toolbar button that paints its own face and follows the mouse by capturing it. Each mouse move
 * goes to setHoverState, which takes or releases the capture and repaints when the state changes;
 * losing the focus ends the hover as well. draw combines the hover and pressed states into flat,
 * raised or sunken edges.
 */
#include "forms/window/ToolButton.h"

using namespace kit::gui;

CToolButton::CToolButton(Window* toolbar, int id, const zBitmap& strip, int left, int top, int right, int bottom)
    : zBitmapButton(toolbar, id, RWCString(), strip.isNull() ? zBitmap() : strip.copy(Rect{left, top, right, bottom}), 0)
{
}

CToolButton::~CToolButton()
{
    // A button deleted while hovering still holds the capture; the test leaves another window's
    // capture alone.
    if (Window::mouseCapture() == this)
        releaseMouse();
}

void CToolButton::setHoverState(bool on)
{
    if (on == (hover_ != 0))
        return;
    hover_ = on ? 1 : 0;
    if (on) {
        captureMouse();
        imageStyle_ = RaisedStyle;
    } else {
        releaseMouse();
        imageStyle_ = FlatStyle;
    }
    invalidate();
}

int CToolButton::onMouseMove(kit::Point p)
{
    const Size s = clientSize();
    // Captured moves also arrive from outside the button, with negative or too large coordinates,
    // and those end the hover.
    setHoverState(p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height);
    return 0;
}

int CToolButton::onFocus(bool gained)
{
    zBitmapButton::onFocus(gained);
    if (!gained)
        setHoverState(false);
    return 0;
}

int CToolButton::draw(Display& d)
{
    const Size s = clientSize();
    const int w = s.width, h = s.height;
    d.fillRect(Rect{0, 0, w, h}, Brush::solid(colors::ButtonFace));
    const bool pressed = isPressed();
    if (!bitmap().isNull()) {
        const int shift = pressed ? 1 : 0;
        // A 16 × 16 picture in a 24 × 23 area lands at (4, 3), and at (5, 4) while pressed.
        d.drawBitmapAt(bitmap(), (w - bitmap().width()) / 2 + shift, (h - bitmap().height()) / 2 + shift);
    }
    if (hover_ || pressed) {
        // Raised: light top and left, dark bottom and right; pressed the other way round.
        const Color light = pressed ? colors::Grey : colors::White;
        const Color dark = pressed ? colors::White : colors::Grey;
        d.setPen(Pen{light, 0, 1});
        d.polyline({{w - 1, 0}, {0, 0}, {0, h - 1}});
        d.setPen(Pen{dark, 0, 1});
        d.polyline({{0, h - 1}, {w - 1, h - 1}, {w - 1, 0}});
    }
    return 1;
}
