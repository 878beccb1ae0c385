#pragma once
// The part of a display that drawing can reach: while a window paints, the area being repainted;
// otherwise the whole display. In the display's logical coordinates, so a page drawing itself can
// skip what lies outside.

#include "kit/gui/Display.h"

namespace kit::gui {

Rect paintClipBox(const Display& d);

} // namespace kit::gui
