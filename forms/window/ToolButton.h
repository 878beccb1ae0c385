#pragma once
// CToolButton: the image button of the tool palette. It shows a 16 × 16 picture cut from an image
// strip, flat until the mouse is over it, then raised; the mouse is captured while it hovers so that
// leaving the button is noticed.

#include "kit/gui/Controls.h"

class CToolButton : public kit::gui::zBitmapButton {
public:
    // Kit image styles: raised while hovering, flat otherwise.
    static constexpr unsigned RaisedStyle = 0, FlatStyle = 0x4000;

    // The picture is the part (left, top, right, bottom) of the strip.
    CToolButton(kit::gui::Window* toolbar, int id, const kit::gui::zBitmap& strip, int left, int top, int right,
                int bottom);
    ~CToolButton() override;

    bool hovering() const { return hover_ != 0; }
    unsigned imageStyle() const { return imageStyle_; }

    int onMouseMove(kit::Point p) override;
    int onFocus(bool gained) override;
    int draw(kit::gui::Display& d) override;

private:
    void setHoverState(bool on);
    unsigned char hover_ = 0;
    unsigned imageStyle_ = FlatStyle;
};
