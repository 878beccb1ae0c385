#pragma once
// The tool palette ("Verktygslåda"): a small floating tool window beside a form window with four tabs
// of image buttons: going to pages, instances and attachments; editing; full screen; help. Every
// button sends a command to the main window, which carries it out on the active form window. Only the
// chosen tab's buttons show, although several share a place. Closing the palette sends its close
// command (17) to the main window, which saves its place and deletes it.

#include "kit/gui/Controls.h"
#include "kit/gui/Frame.h"
#include "kit/gui/Window.h"

#include <memory>
#include <vector>

class CToolPalette;

// One button of the palette: where it stands in the toolbar, its picture in the strip (left edge of
// a 16-pixel cell), its tooltip, the command it sends and the tab that shows it.
struct ToolPaletteButton {
    int id;
    int x, y;
    int image;
    const char* tooltip;
    int command;
    int tab;
};
const std::vector<ToolPaletteButton>& toolPaletteButtons();

// The buttons' row: the picture strip (bitmap resource 301), the labels of tab 1 and 23 buttons.
class CToolbarPalette : public kit::gui::Window {
public:
    static constexpr int StripId = 301, Height = 72;

    explicit CToolbarPalette(CToolPalette* palette);
    ~CToolbarPalette() override;

    const kit::gui::zBitmap& strip() const { return strip_; }
    const kit::gui::zToolTipCtrl& tooltips() const { return *tooltips_; }
    // The right and bottom edges of the child windows, shown or not.
    kit::gui::Size childExtent() const;
    // Buttons pass their clicks to the palette.
    int onCommand(kit::CommandEvent& e) override;

private:
    CToolPalette* palette_;
    kit::gui::zBitmap strip_;
    std::unique_ptr<kit::gui::zToolTipCtrl> tooltips_;
    std::vector<std::unique_ptr<kit::gui::Window>> children_;
};

class CToolPalette : public kit::gui::zDialogFrame {
public:
    static constexpr int TabCtrlId = 101, TabRowHeight = 40;

    // A palette owned by the form window frame; left where it was made until showAt.
    explicit CToolPalette(kit::gui::Window* frame);
    ~CToolPalette() override;

    // Places the palette at its saved place (when either coordinate is not 0; at its first place
    // when the saved one no longer lies inside the frame's area), sizes it to its buttons, selects
    // its tab (1 for a tab below 1) and shows it without activating it.
    void showAt();
    // The window's screen left and top, also kept as the place to show it at. Read and placed by the
    // same (client-area) corner, so a saved place does not drift by the window's frame.
    int getX();
    int getY();
    void setPlace(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    void setTab(int tab) { tab_ = tab; }
    int getTab() const { return tab_; }
    // The command sent to the main window when the user closes the palette.
    void setCloseCommand(int command) { command_ = command; }

    kit::gui::zTabCtrl& tabCtrl() const { return *tabs_; }
    CToolbarPalette& toolbar() const { return *toolbar_; }

    // Shows the selected tab's labels and buttons, hides the others.
    int onTabSelected(kit::gui::zTabCtrl* tabs);
    // A button id 100 to 122 becomes its command to the main window; the main window's answer.
    int onCommand(kit::CommandEvent& e) override;
    // The close box and the system menu's close send the close command; nothing of the palette is
    // touched afterwards (the main window deletes it).
    int handleMessage(kit::Message& m) override;
    int onClose() override;
    // Escape closes the palette as its close box does, once the key has been delivered.
    int onKeyDown(int virtualKey, unsigned modifiers) override;

private:
    int sendClose();
    kit::gui::Window* frame_;
    std::unique_ptr<CToolbarPalette> toolbar_;
    std::unique_ptr<kit::gui::zTabCtrl> tabs_;
    int x_ = 0, y_ = 0;
    int tab_ = 1;
    int command_ = 17;
};
