/*
 * Builds a tabbed tool window whose buttons send commands to the main window. One table gives each
 * button its place, picture, tooltip, command and tab; the toolbar creates the buttons of all tabs
 * at once, and onTabSelected shows those of the chosen tab and hides the others. A click passes
 * from the toolbar's onCommand to the palette's, which swaps the button id for the table's command
 * and hands it to the main window. Closing takes the same way: the palette sends a command and
 * does not destroy itself.
 */
#include "forms/window/ToolPalette.h"

#include "forms/model/MainWindowIface.h"
#include "forms/window/ToolButton.h"
#include "kit/gui/DialogWindow.h"

#include <algorithm>
#include <cmath>

using namespace kit::gui;

const std::vector<ToolPaletteButton>& toolPaletteButtons()
{
    // Places are in pixels, unlike the labels' dialog units. The image value is the picture's left
    // edge in the strip, a multiple of 16; the last one, 352, ends at 368 = 23 × 16. A new button
    // needs an id that onCommand lets through.
    static const std::vector<ToolPaletteButton> buttons = {
        {101, 91, 2, 32, "Första sidan", 10018, 1},
        {100, 115, 2, 0, "Föregående sida", 10016, 1},
        {102, 139, 2, 16, "Nästa sida", 10017, 1},
        {103, 163, 2, 48, "Sista sidan", 10019, 1},
        {105, 115, 24, 96, "Första exemplaret", 10022, 1},
        {104, 139, 24, 64, "Föregående exemplar", 10020, 1},
        {106, 163, 24, 80, "Nästa exemplar", 10021, 1},
        {107, 187, 24, 112, "Sista exemplaret", 10023, 1},
        {109, 139, 46, 160, "Första bilagan", 10027, 1},
        {108, 163, 46, 128, "Föregående bilaga", 10025, 1},
        {110, 187, 46, 144, "Nästa bilaga", 10026, 1},
        {111, 211, 46, 176, "Sista bilagan", 10028, 1},
        {112, 2, 25, 256, "Ångra", 772, 2},
        {113, 32, 25, 192, "Klipp ut", 768, 2},
        {114, 56, 25, 208, "Kopiera", 769, 2},
        {115, 80, 25, 224, "Klistra in", 770, 2},
        {116, 104, 25, 240, "Ta bort", 11004, 2},
        {117, 134, 25, 272, "Markera allt", 11007, 2},
        {122, 2, 25, 352, "Helskärm", 10056, 3},
        {118, 2, 25, 288, "Hjälp", 10042, 4},
        {119, 26, 25, 304, "Sök", 10043, 4},
        {120, 50, 25, 320, "Skicka en supportfråga", 10044, 4},
        {121, 74, 25, 336, "Support på internet", 10045, 4},
    };
    return buttons;
}

namespace {

constexpr int ButtonWidth = 24, ButtonHeight = 23, ImageSize = 16;

// The labels of tab 1, in dialog units.
struct PaletteLabel {
    int id;
    const char* text;
    int x, y, w, h;
};
constexpr PaletteLabel labels[] = {
    {151, "Sida", 7, 5, 21, 8},
    {152, "Exemplar", 15, 13, 34, 8},
    {153, "Bilaga", 23, 20, 27, 8},
};

const zRCFont paletteFont("Helv", 8);

Rect dialogUnitsToPixels(int x, int y, int w, int h)
{
    // These are the factors handed to dialogUnitBase to be replaced. With 1.5 the label at x = 7
    // would land at 10.5, which lround takes to 11.
    double ux = 1.5, uy = 1.5;
    dialogUnitBase(res::FontDef{"Helv", 8, 400, false}, &ux, &uy);
    return Rect::fromSize(static_cast<int>(std::lround(x * ux)), static_cast<int>(std::lround(y * uy)),
                          static_cast<int>(std::lround(w * ux)), static_cast<int>(std::lround(h * uy)));
}

// The tab showing a control of the toolbar: labels are tab 1's.
int tabOf(int id)
{
    for (const ToolPaletteButton& b : toolPaletteButtons())
        if (b.id == id)
            return b.tab;
    // 0 matches none of the palette's tabs, which are numbered 1 to 4, so an unknown control is
    // hidden on each of them.
    return id >= 151 && id <= 153 ? 1 : 0;
}

} // namespace

// ---------------------------------------------------------------- toolbar

CToolbarPalette::CToolbarPalette(CToolPalette* palette)
    : Window(palette), palette_(palette), tooltips_(std::make_unique<zToolTipCtrl>(this))
{
    // Without the resource a plain grey strip stands in, wide enough for one picture per table
    // entry, so that each button can still cut its part.
    if (!strip_.loadResource(StripId) || strip_.isNull())
        strip_ = zBitmap(ImageSize * static_cast<int>(toolPaletteButtons().size()), ImageSize, colors::LightGrey);
    for (const ToolPaletteButton& b : toolPaletteButtons())
        tooltips_->add(b.id, b.tooltip);
    for (const PaletteLabel& l : labels) {
        auto label = std::make_unique<zStaticText>(this, l.id, l.text);
        label->setFont(paletteFont);
        label->setGeometry(dialogUnitsToPixels(l.x, l.y, l.w, l.h));
        label->show();
        children_.push_back(std::move(label));
    }
    for (const ToolPaletteButton& b : toolPaletteButtons()) {
        auto button = std::make_unique<CToolButton>(this, b.id, strip_, b.image, 0, b.image + ImageSize, ImageSize);
        button->setGeometry(Rect::fromSize(b.x, b.y, ButtonWidth, ButtonHeight));
        button->show();
        children_.push_back(std::move(button));
    }
    // The tooltips were added by control id before the controls existed, so they are applied only
    // now that the children have been created.
    tooltips_->apply();
}

CToolbarPalette::~CToolbarPalette()
{
    // The children go first, while the toolbar that is their parent is still whole.
    children_.clear();
}

Size CToolbarPalette::childExtent() const
{
    Size s;
    // Hidden children count too, so the size does not change with the tab. From the table, the
    // buttons reach 211 + 24 = 235 across and 46 + 23 = 69 down.
    for (const auto& c : children_) {
        const Rect g = c->geometry();
        s.width = std::max(s.width, g.right);
        s.height = std::max(s.height, g.bottom);
    }
    return s;
}

int CToolbarPalette::onCommand(kit::CommandEvent& e)
{
    return palette_->onCommand(e);
}

// ---------------------------------------------------------------- palette

namespace {

// The area the palette belongs in, on the screen: the children's area of the main window (below its
// menu bar and bars) for a form window inside one, else the frame's own client area.
Rect childrenArea(const Window& frame)
{
    // The pointer form of the cast gives null for another kind of window, which then falls through
    // to the client area below.
    if (auto* child = dynamic_cast<const zMDIChildFrame*>(&frame); child && child->frame())
        return child->frame()->workspaceOnScreen();
    const kit::Point corner = frame.mapToScreen(kit::Point{0, 0});
    const Size size = frame.clientSize();
    return Rect::fromSize(corner.x, corner.y, size.width, size.height);
}

// The first place: (15, 28) dialog units from the corner of that area, 116 × 39 dialog units. The
// palette is a window of its own, so the place is on the screen.
Rect firstPlace(const Window* frame)
{
    const Rect du = dialogUnitsToPixels(15, 28, 116, 39);
    if (!frame)
        return du;
    const Rect area = childrenArea(*frame);
    return Rect::fromSize(area.left + du.left, area.top + du.top, du.width(), du.height());
}

bool liesInside(const Rect& r, const Rect& area)
{
    // Touching an edge still counts as inside.
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

} // namespace

CToolPalette::CToolPalette(Window* frame)
    : zDialogFrame(frame, "Verktygslåda", firstPlace(frame)), frame_(frame)
{
    tabs_ = std::make_unique<zTabCtrl>(this, TabCtrlId, 0);
    tabs_->add("Gå till ", 1);
    tabs_->add("Redigera", 2);
    tabs_->add("Visa", 3);
    tabs_->add("Hjälp", 4);
    tabs_->setSelectionHandler(kit::Callback<int(zTabCtrl*)>(this, &CToolPalette::onTabSelected));
    toolbar_ = std::make_unique<CToolbarPalette>(this);
    toolbar_->show();
    tabs_->show();
    const int width = std::max(toolbar_->childExtent().width + 4, geometry().width());
    tabs_->setGeometry(Rect::fromSize(0, 0, width, TabRowHeight));
    toolbar_->setGeometry(Rect::fromSize(0, TabRowHeight, width, CToolbarPalette::Height));
    // (0, 0) means that no place has been saved; showAt then keeps the current position and only
    // resizes.
    x_ = 0;
    y_ = 0;
    tab_ = 1;
    // The toolbar's constructor shows every child, so the tabs must be filtered once before the
    // palette is seen.
    onTabSelected(tabs_.get());
}

CToolPalette::~CToolPalette()
{
    // The toolbar keeps a pointer to this palette, so it is destroyed while the palette still
    // exists.
    toolbar_.reset();
    tabs_.reset();
}

void CToolPalette::showAt()
{
    const Size extent = toolbar_->childExtent();
    // The tab row must show its four tabs whole as well.
    const int tabsWidth = tabs_->count() > 0 ? tabs_->tabRect(tabs_->count() - 1).right + 4 : 0;
    const int width = std::max(extent.width + 4, tabsWidth);
    const int height = TabRowHeight + std::max(extent.height, CToolbarPalette::Height);
    // A saved place is kept only while the palette put there lies inside the frame's area as it is
    // now: the main window may have moved or shrunk since, and the palette never opens over its
    // menu bar.
    if (x_ != 0 || y_ != 0) {
        Rect place = Rect::fromSize(x_, y_, width, height);
        if (frame_ && !liesInside(place, childrenArea(*frame_))) {
            const Rect first = firstPlace(frame_);
            // Only the corner of the first place is used; the size stays the one measured above.
            place = Rect::fromSize(first.left, first.top, width, height);
        }
        setGeometry(place);
    } else {
        resize(width, height);
    }
    tabs_->setGeometry(Rect::fromSize(0, 0, width, TabRowHeight));
    toolbar_->setGeometry(Rect::fromSize(0, TabRowHeight, width, height - TabRowHeight));
    tabs_->selectValue(std::max(tab_, 1));
    // Called directly so that the visible buttons fit the tab whether or not selectValue runs the
    // selection handler.
    onTabSelected(tabs_.get());
    showInactive();
}

int CToolPalette::getX()
{
    // Reading the position also saves it in x_, which showAt uses the next time; getY does the
    // same for y_.
    x_ = geometry().left;
    return x_;
}

int CToolPalette::getY()
{
    y_ = geometry().top;
    return y_;
}

int CToolPalette::onTabSelected(zTabCtrl* tabs)
{
    const int selected = tabs ? tabs->selectedValue() : tab_;
    // A value below 1 is not remembered, so tab_ keeps the last real tab for the next showAt.
    if (selected >= 1)
        tab_ = selected;
    for (zControl* c : controlsOf(toolbar_.get())) {
        if (tabOf(c->id()) == selected)
            c->show();
        else
            c->hide();
    }
    return 1;
}

int CToolPalette::onCommand(kit::CommandEvent& e)
{
    if (e.id < 100 || e.id > 122)
        return 0;
    for (const ToolPaletteButton& b : toolPaletteButtons()) {
        if (b.id != e.id)
            continue;
        MainWindowIface* main = applicationMainWindow();
        if (!main)
            return 0;
        // The main window gets a fresh event carrying the command instead of the button id: button
        // 113 arrives as 768. Its answer becomes the answer of the click.
        kit::CommandEvent command(static_cast<std::uint16_t>(b.command));
        return main->onCommand(command);
    }
    return 0;
}

int CToolPalette::sendClose()
{
    // Without a main window nothing is sent, yet the answer is still 1.
    if (MainWindowIface* main = applicationMainWindow()) {
        kit::CommandEvent command(static_cast<std::uint16_t>(command_));
        main->onCommand(command);
    }
    return 1;
}

int CToolPalette::handleMessage(kit::Message& m)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing.
    if ((m.msg == kit::msg::SysCommand && (m.wParam & 0xFFF0) == kit::msg::ScClose) || m.msg == kit::msg::Close)
        return sendClose();
    return 0;
}

int CToolPalette::onClose()
{
    return sendClose();
}

int CToolPalette::onKeyDown(int virtualKey, unsigned modifiers)
{
    // Escape together with a modifier key is left unhandled.
    if (virtualKey != vk::Escape || modifiers != 0)
        return 0;
    // Closing deletes the palette: not while its own key event is still being delivered.
    postMessage(kit::msg::SysCommand, kit::msg::ScClose);
    return 1;
}
