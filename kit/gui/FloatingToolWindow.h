#pragma once
// A small floating tool window for a top-level kit window: it stays above its owner's window, has a
// small caption and no task-bar entry, and is shown without taking the activation from the owner.

#include "kit/gui/Types.h"

namespace kit::gui {

class Window;

// Makes `w` (a window made without a parent) a tool window owned by `owner`'s top-level window.
void makeFloatingToolWindow(Window& w, Window* owner);
// Shows the window without activating it.
void showWithoutActivating(Window& w);
// The screen position of a top-level window's outer corner (frame and caption included), the point
// move() places; (0, 0) without a window.
Point outerPosition(const Window& w);

} // namespace kit::gui
