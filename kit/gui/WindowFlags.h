#pragma once
// What a small program's own top-level window asks of the window manager, and buttons that stay
// pressed: kept apart from Window.h, since few windows need them.

#include "kit/gui/Controls.h"
#include "kit/gui/Window.h"

namespace kit::gui {

// A top-level window of a fixed size with a title, system menu, minimize box and close box only
// (the flags take effect before the window is shown; a later call changes the size only).
void setFixedSize(Window& w, int width, int height);
// Asks the window manager to keep the top-level window above others (on Wayland the compositor
// decides).
void setStaysOnTop(Window& w, bool on);
// Shows the top-level window normally (not minimized), raises it and activates it.
void bringToFront(Window& w);

// A push button that stays pressed while checked (a toggle whose state its owner keeps).
void setButtonChecked(zPushButton& b, bool on);
bool isButtonChecked(const zPushButton& b);

} // namespace kit::gui
