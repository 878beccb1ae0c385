#pragma once
// The selection of a list-box control (a "listbox" control made from a resource LIST or SPINLIST):
// item count, selected item and selecting one, for code that moves a list's selection itself.

namespace kit::gui {

class zControl;

// The number of items; 0 for a control that is not a list box.
int listBoxCount(const zControl& list);
// The selected item's index, -1 for none or a control that is not a list box.
int listBoxSelected(const zControl& list);
// Selects the item (-1 clears the selection); nothing for a control that is not a list box.
void listBoxSelect(zControl& list, int index);

} // namespace kit::gui
