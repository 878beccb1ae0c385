/*
 * Lets the user set a tree's width by dragging a strip at its right edge, and adds a tooltip pane
 * and list box stepping. Hovering over the strip captures the mouse, a left press there starts the
 * drag, and the release stores the width and posts a request to reopen the form window. The drag
 * handlers do not resize the tree themselves.
 */
#include "forms/window/NavigationTree.h"

#include "core/Settings.h"
#include "forms/model/MainWindowIface.h"
#include "kit/gui/Application.h"
#include "kit/gui/ListBoxSelection.h"
#include "kit/gui/ScreenMetrics.h"

using namespace kit::gui;

// The grip strip lies over the tree's right edge as a window of its own, so that it gets the mouse
// over the tree's list area; it draws the grip and hands its mouse events to the tree in tree
// coordinates.
class CTreeCtrl::Grip : public Window {
public:
    explicit Grip(CTreeCtrl* tree) : Window(tree), tree_(tree) { setCursor(CursorShape::SizeWE); }
    int draw(Display& d) override { return tree_->drawGrip(d, geometry().left); }
    int onMouseMove(kit::Point p) override { return tree_->onMouseMove(toTree(p)); }
    int onMouseDown(int button, kit::Point p) override { return tree_->onMouseDown(button, toTree(p)); }
    int onMouseUp(int button, kit::Point p) override { return tree_->onMouseUp(button, toTree(p)); }

private:
    kit::Point toTree(kit::Point p) const { return kit::Point{p.x + geometry().left, p.y + geometry().top}; }
    CTreeCtrl* tree_;
};

CTreeCtrl::CTreeCtrl(Window* parent, int id) : zTreeCtrl(parent, id), grip_(std::make_unique<Grip>(this))
{
    onSize(clientSize());
    grip_->show();
}

CTreeCtrl::~CTreeCtrl()
{
    // Only a capture held by the tree or its strip is released; one held by another window stays.
    if (Window::mouseCapture() == this || Window::mouseCapture() == grip_.get())
        releaseMouse();
    // The strip calls the tree through a plain pointer, so it is destroyed while the tree is still
    // whole.
    grip_.reset();
}

bool CTreeCtrl::onGrip(kit::Point p) const
{
    const Size s = clientSize();
    return p.x >= s.width - GripWidth && p.x <= s.width && p.y >= 0 && p.y <= s.height;
}

int CTreeCtrl::onSize(Size s)
{
    if (grip_) {
        grip_->setGeometry(Rect{s.width - GripWidth, 0, s.width, s.height});
        grip_->invalidate();
    }
    return 1;
}

int CTreeCtrl::onMouseMove(kit::Point p)
{
    if (!dragging_) {
        if (onGrip(p)) {
            // The capture keeps moves coming once the pointer has left the strip, so that the
            // other branch can release it and restore the arrow.
            captureMouse();
            grip_->setCursor(CursorShape::SizeWE);
        } else {
            releaseMouse();
            setCursor(CursorShape::Arrow);
        }
    }
    return 0;
}

int CTreeCtrl::onMouseDown(int button, kit::Point p)
{
    if (button == LeftButton) {
        if (onGrip(p)) {
            dragging_ = 1;
            grip_->invalidate();
        } else {
            dragging_ = 0;
        }
    }
    return 0;
}

int CTreeCtrl::onMouseUp(int button, kit::Point p)
{
    if (button == LeftButton && dragging_) {
        // The release point is stored as it is; a width of 0 or less gives the default width when
        // the form window is next shown.
        if (MainWindowIface* main = applicationMainWindow()) {
            // Tree coordinates start at its left edge, so the release x serves as the width:
            // letting go at 240 stores 240. Without settings or a key nothing is stored, yet the
            // message is still posted.
            if (CSettings* settings = main->getSettings(); settings && !widthKey_.isNull())
                settings->setInt(widthKey_, p.x);
            main->postMessage(mainmsg::ReopenFormWindow, 0, 0);
        }
    }
    // Cleared before the repaint is requested, so that the strip is drawn in its normal style
    // again.
    dragging_ = 0;
    grip_->invalidate();
    releaseMouse();
    setCursor(CursorShape::Arrow);
    return 0;
}

int CTreeCtrl::drawGrip(Display& d, int originX)
{
    const Size s = clientSize();
    const int style = dragging_ ? 2 : 0;
    const struct {
        int fromRight;
        Color color;
    } lines[] = {{4, colors::LightGrey}, {3, colors::Grey}, {2, colors::Grey}, {1, colors::Grey},
                 {0, Color::rgb(64, 64, 64)}};
    for (const auto& l : lines) {
        // Subtracting originX turns tree into strip coordinates: with a width of 200 and a strip
        // starting at 194, the light grey line lands at 2.
        const int x = s.width - l.fromRight - originX;
        d.setPen(Pen{l.color, style, 1});
        d.line(x, 0, x, s.height);
    }
    return 1;
}

// ---------------------------------------------------------------- tooltip pane

zFont defaultGuiFont() { return zFont("MS Sans Serif", 80); }

CToolHelper::CToolHelper(Window* parent) : zPane(parent)
{
    setBackgroundColor(colors::InfoBackground);
}

void CToolHelper::showAt(int x, int y)
{
    Display& d = display();
    d.setFont(defaultGuiFont());
    const Size t = d.textExtent(text_);
    const int screenWidth = screenSize().width;
    // The 11 is the offset of 3 plus the 8 of padding in the pane's width. With text 100 wide on a
    // screen of 1024, x 950 would end at 1061, so the pane starts at 850 instead.
    const int left = x + t.width + 11 > screenWidth ? x - t.width : x + 3;
    setGeometry(Rect::fromSize(left, y + 16, t.width + 8, t.height + 2));
}

int CToolHelper::draw(Display& d)
{
    if (!text_.isNull()) {
        d.setTransparent(true);
        d.setFont(defaultGuiFont());
        d.text(2, 1, text_);
    }
    return 1;
}

// ---------------------------------------------------------------- list box arrows

int stepListBoxSelection(zControl& listBox, const kit::Message& event)
{
    if (event.msg != kit::msg::VScroll)
        return 0;
    const int code = static_cast<int>(event.wParam & 0xFFFF);
    const int current = listBoxSelected(listBox);
    if (code == kit::msg::ScrollUp) {
        if (current > 0)
            listBoxSelect(listBox, current - 1);
        return 1;
    }
    if (code == kit::msg::ScrollDown) {
        // With 3 entries and index 2 selected, 3 < 3 fails and the selection stays; the event
        // still counts as handled.
        if (current + 1 < listBoxCount(listBox))
            listBoxSelect(listBox, current + 1);
        return 1;
    }
    return 0;
}
