#pragma once
// The main toolbar (thirteen picture buttons and the zoom box) and the walk over the command items
// of a menu bar.

#include "kit/gui/Frame.h"

#include <functional>
#include <vector>

// Every command item of the menu in menu order (popups walked into).
std::vector<const kit::gui::res::MenuItemDef*> menuCommandItems(const kit::gui::Menu& menu);
// A menu text without its access-key marks and key name.
RWCString plainMenuText(const RWCString& text);

// The main toolbar: thirteen picture buttons from the strip sending command ids to the frame, and
// the zoom box (control 102 of template 683) with the zoom steps of RCDATA 618.
class tbMainMainTools : public kit::gui::zToolbar {
public:
    struct Button {
        int command;
        int x;
        int picture;   // cell of the picture strip
        const char* themeIcon; // the desktop theme's picture where one fits; the strip's otherwise
    };
    static const std::vector<Button>& buttons();
    static constexpr int barHeight = 43;

    // `storedZoomPercent` selects the zoom box's entry.
    tbMainMainTools(kit::gui::zMDIAppFrame* frame, kit::gui::Window* band, int pictures, long storedZoomPercent);

    kit::gui::zComboBoxFull* zoomBox() const { return zoom_; }
    RWCString zoomText() const;
    void selectZoomEntry(int index);
    void setZoomChangeHandler(kit::Callback<int(kit::gui::zComboBoxStatic*)> fn);

private:
    kit::gui::zComboBoxFull* zoom_ = nullptr;
};
