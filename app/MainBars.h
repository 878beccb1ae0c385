#pragma once
// The bars of the main window: the menu row over menu 689 (its popups drop down from buttons and
// post the chosen command to the main window), the toolbar with its picture buttons and zoom box,
// and the status line with its text item and progress item.

#include "kit/gui/Controls.h"
#include "kit/gui/Window.h"
#include "kit/ui/Gateway.h"

#include <functional>
#include <map>
#include <vector>

// The state of the main menu: the items of a menu resource with their check marks, enabled states
// and hints, as the frame's enable and check operations leave them.
class MainMenu {
public:
    explicit MainMenu(int resourceId = 0);
    bool load(int resourceId);

    struct Item {
        int id = 0;
        RWCString text;
        RWCString hint;
        bool enabled = true;
        bool checked = false;
    };
    // Every command item in menu order (popups flattened).
    const std::vector<Item>& items() const { return items_; }
    const Item* find(int id) const;
    bool contains(int id) const { return find(id) != nullptr; }
    void enable(int id, bool on);
    void check(int id, bool on);
    bool isEnabled(int id) const;
    bool isChecked(int id) const;
    // The top-level popups: title and the items below it as the gateway shows them.
    std::vector<RWCString> popupTitles() const;
    std::vector<kit::MenuItem> popupItems(std::size_t index) const;
    // Items inserted before the item with id `before` (the family's program items); false when absent.
    bool insertBefore(int before, const std::vector<kit::MenuItem>& items);

private:
    struct Node {
        int kind = 0;   // 0 item, 1 popup, 2 separator
        int id = 0;
        RWCString text;
        std::vector<Node> children;
    };
    kit::MenuItem toMenuItem(const Node& n) const;
    void flatten(const std::vector<Node>& nodes);
    std::vector<Node> roots_;
    std::vector<Item> items_;
};

// The row of the menu's popup titles.
class MenuRow : public kit::gui::Window {
public:
    // `post` hands a chosen command to the main window's dispatch, after the current event.
    using CommandPoster = std::function<void(int id)>;
    MenuRow(kit::gui::Window* parent, MainMenu& menu, CommandPoster post);
    // Drops popup `index` down and posts the chosen command; the chosen id, 0 for none.
    int openPopup(std::size_t index);
    int height() const { return 24; }
    void layout(int width);

private:
    int clicked(kit::gui::zPushButton* b);
    MainMenu& menu_;
    CommandPoster post_;
    std::vector<kit::gui::zPushButton*> buttons_;
};

// The main toolbar: thirteen picture buttons sending command ids and the zoom box (control 102)
// with the zoom steps of RCDATA 618.
class tbMainMainTools : public kit::gui::Window {
public:
    struct Button {
        int command;
        int x;
        int picture;
    };
    static const std::vector<Button>& buttons();

    // `storedZoomPercent` selects the zoom box's entry; `post` hands the buttons' commands to the
    // main window's dispatch.
    tbMainMainTools(kit::gui::Window* parent, int pictures, std::function<void(int id)> post, long storedZoomPercent);

    kit::gui::zComboBoxStatic* zoomBox() const { return zoom_; }
    RWCString zoomText() const;
    void selectZoomEntry(int index);
    kit::gui::zBitmapButton* button(int command) const;
    void setZoomChangeHandler(kit::Callback<int(kit::gui::zComboBoxStatic*)> fn);
    static constexpr int barHeight = 43;

private:
    int buttonClicked(kit::gui::zPushButton* b);
    std::function<void(int id)> post_;
    kit::gui::zComboBoxStatic* zoom_ = nullptr;
    RWCString zoomBound_;
    std::map<int, kit::gui::zBitmapButton*> buttons_;
};

// The status line: a text item (id 100, 350 pixels wide) and a progress item made on first use.
class StatusLine : public kit::gui::Window {
public:
    explicit StatusLine(kit::gui::Window* parent);
    void setText(const RWCString& text);
    RWCString text() const;
    // Percentage 0 to 100; 0 clears the item.
    void setProgress(float percent);
    RWCString progressText() const;
    bool hasProgress() const { return progress_ != nullptr; }
    void layout(int width);
    static constexpr int lineHeight = 22;

private:
    kit::gui::zStaticText* text_ = nullptr;
    kit::gui::zStaticText* progress_ = nullptr;
};
