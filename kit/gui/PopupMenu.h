#pragma once
// Popup menus and the clipboard. A popup asks through the gateway; the command chosen goes to the
// object that showed the menu (not the focused window), after the current handler returned.

#include "kit/gui/Display.h"
#include "kit/ui/Gateway.h"

#include <vector>

namespace kit::gui {

class PopupMenu {
public:
    PopupMenu() = default;
    void addItem(int id, const RWCString& text, bool enabled = true, bool checked = false);
    void addSeparator();
    void addSubmenu(const RWCString& text, const PopupMenu& sub, bool enabled = true);
    // The drop-down at `popupIndex` of a menu resource; false when there is none.
    bool loadResource(int menuId, int popupIndex = 0);
    void enable(int id, bool on);
    void check(int id, bool on);
    bool isEmpty() const { return items_.empty(); }
    const std::vector<kit::MenuItem>& items() const { return items_; }

    // Shows the menu at a screen point; an empty menu is not shown. The chosen id (0 for none) is
    // returned and, when not 0, posted to `owner` as a command event.
    int track(zEvH* owner, kit::Point screenPoint, unsigned flags = 0);

private:
    std::vector<kit::MenuItem> items_;
};

namespace clipboard {
// Text is converted at the edge; pasted text keeps only what Windows-1252 can hold.
bool setText(const RWCString& text);
RWCString text();
bool canPaste();
bool setBitmap(const zBitmap& b);
bool hasBitmap();
zBitmap bitmap();
void clear();
} // namespace clipboard

} // namespace kit::gui
