#pragma once
// The size of the screen the program shows on (the primary screen), in pixels; 0 × 0 without one.

#include "kit/gui/Types.h"

namespace kit::gui {

Size screenSize();

} // namespace kit::gui
