#pragma once
// Small controls of the form window: the navigation tree at its left, whose width the user drags by
// a grip at the tree's right edge; the items the main window puts into it; the tooltip pane of the
// drawn page; and the step of a list box's selection by a scroll arrow beside it.

#include "kit/gui/Controls.h"
#include "kit/gui/Pane.h"

#include <memory>

// The navigation tree. The grip is the strip from 4 pixels left of the right edge to the right edge
// (bounds inclusive). Releasing a drag stores the release point's x as the new width under the width
// key (program store) and posts 11013 to the main window, which opens the form window again.
class CTreeCtrl : public kit::gui::zTreeCtrl {
public:
    static constexpr int GripWidth = 4;

    CTreeCtrl(kit::gui::Window* parent, int id);
    ~CTreeCtrl() override;

    void setWidthKey(const RWCString& key) { widthKey_ = key; }
    const RWCString& widthKey() const { return widthKey_; }
    bool isDragging() const { return dragging_ != 0; }
    // Whether a point of the tree lies on the grip.
    bool onGrip(kit::Point p) const;

    int onSize(kit::gui::Size s) override;
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onMouseUp(int button, kit::Point p) override;
    // The grip's lines, on a display whose x = 0 lies at the tree's x = originX.
    int drawGrip(kit::gui::Display& d, int originX);

private:
    class Grip;
    RWCString widthKey_;
    unsigned char dragging_ = 0;
    std::unique_ptr<Grip> grip_;
};

// An item of the navigation tree: the page and instance the main window opens when it is chosen.
class CTreeItem : public kit::gui::zTreeItem {
public:
    CTreeItem(const RWCString& text, int pageId, int instance, int image = -1, int selectedImage = -1)
        : zTreeItem(text, image, selectedImage), pageId(pageId), instance(instance) {}

    int pageId;
    int instance;
};

// The tooltip pane of a drawn page: one line in the default GUI font on the tooltip colour.
class CToolHelper : public kit::gui::zPane {
public:
    explicit CToolHelper(kit::gui::Window* parent);
    void setText(const RWCString& t) { text_ = t; invalidate(); }
    const RWCString& text() const { return text_; }
    // Places the pane below and right of (x, y) in the parent's coordinates, or to the left of x when
    // it would pass the screen's right edge; sized to the text.
    void showAt(int x, int y);
    int draw(kit::gui::Display& d) override;

private:
    RWCString text_;
};

// The default GUI font of small texts (tooltips).
kit::gui::zFont defaultGuiFont();

// A scroll arrow beside a list box: WM_VSCROLL (277) with code 0 selects the item above, code 1 the
// item below (when there is one) and answers 1; other messages and codes answer 0 and change nothing.
int stepListBoxSelection(kit::gui::zControl& listBox, const kit::Message& event);
