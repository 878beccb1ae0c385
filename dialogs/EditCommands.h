#pragma once
// The edit command codes that the dialogs' key handlers accept beside real keys: the selection
// query (answered in valueA: 1 when the focused edit's selection is empty), cut, copy and paste of
// the focused control's selection.

#include "kit/gui/Controls.h"

namespace dialogs {

inline constexpr int SelectionQuery = 176;
inline constexpr int Cut = 768;
inline constexpr int Copy = 769;
inline constexpr int Paste = 770;

// Runs the command on the focused control (nothing without one). Paste: a multi-line control
// replaces its selection with the clipboard text; another edit gets the text without leading blanks
// through its picture filter; then the control commits its value.
void runEditCommand(kit::gui::zControl* focused, kit::gui::KeyEvent& e);

} // namespace dialogs
