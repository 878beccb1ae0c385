/*
 * Builds the main toolbar from a button table, a picture strip and resource data, and offers two
 * helpers for reading menus. The constructor does the work in a fixed order: the buttons, then the
 * zoom box placed after the last of them, then its entries, and last the selection of the stored
 * zoom. The other toolbar methods use the box made there.
 */
#include "app/MainBars.h"

#include "app/FrameStart.h"
#include "core/StringUtil.h"
#include "kit/gui/Resources.h"

// The pointers lead into the menu's own item list and hold only while that list is unchanged.
std::vector<const kit::gui::res::MenuItemDef*> menuCommandItems(const kit::gui::Menu& menu)
{
    using D = kit::gui::res::MenuItemDef;
    std::vector<const D*> out;
    // A std::function, since the lambda has to call itself for the children.
    std::function<void(const std::vector<D>&)> walk = [&](const std::vector<D>& items) {
        for (const D& d : items) {
            // Entries of another kind are left out, but their children are still walked.
            if (d.kind == D::Item)
                out.push_back(&d);
            walk(d.children);
        }
    };
    walk(menu.items());
    return out;
}

const std::vector<tbMainMainTools::Button>& tbMainMainTools::buttons()
{
    // Columns are command, x position, strip cell and theme icon. Buttons stand 40 apart within a
    // group and 53 apart between groups, as from 122 to 175. The cell numbers do not follow the
    // button order.
    static const std::vector<Button> b = {
        {691, 2, 0, "document-new"},
        {692, 42, 1, "document-open"},
        {696, 82, 2, "document-save"},
        {712, 122, 3, "document-print"},
        {698, 175, 4, "user-info"},
        {101, 215, 10, nullptr},
        {892, 255, 7, "accessories-calculator"},
        {723, 295, 8, "go-jump"},
        {893, 335, 9, nullptr},
        {897, 388, 6, nullptr},
        {722, 428, 12, "go-previous"},
        {721, 468, 11, "go-next"},
        {909, 508, 5, "help-contents"},
    };
    return b;
}

tbMainMainTools::tbMainMainTools(kit::gui::zMDIAppFrame* frame, kit::gui::Window* band, int pictures,
                                 long storedZoomPercent)
    : zToolbar(band, frame, barHeight)
{
    kit::gui::zBitmap strip;
    strip.loadResource(pictures);
    for (const Button& b : buttons()) {
        RWCString tip;
        // A command without a string resource gets an empty tip, except 101, which has its text
        // here.
        if (kit::gui::Resources::hasString(b.command))
            tip = kit::gui::Resources::string(b.command);
        else if (b.command == 101)
            tip = "Skatteberäkning";
        kit::gui::zBitmap themed;
        // A theme icon is a picture of its own, so its cell is 0; without one, or when it fails to
        // load, the button takes its cell from the strip.
        if (b.themeIcon && themed.loadThemeIcon(b.themeIcon, 32))
            addButton(b.command, themed, 0, 32, kit::gui::Point{b.x, 2}, tip);
        else
            addButton(b.command, strip, b.picture, 32, kit::gui::Point{b.x, 2}, tip);
    }

    // The zoom box takes its place from the toolbar's template (dialog units).
    kit::gui::res::Rect at{278, 3, 37, 65};
    // The preset rectangle stays in force when the template, the control or its position is
    // missing.
    if (const auto* tpl = kit::gui::Resources::dialog(683))
        if (const auto* c = tpl->control(102); c && c->hasAt)
            at = c->at;
    zoom_ = addComboBox(102, at);
    // The template's place lies among the buttons at the kit's dialog units: the box follows the last one.
    const kit::gui::Rect r = zoom_->geometry();
    // With the last button at 508 the box starts at 556; its height in the bar still comes from
    // the template.
    zoom_->move(buttons().back().x + 48, r.top);
    const std::vector<unsigned char> list = kit::gui::Resources::rcdata(618);
    RWCString entry;
    // The data is a row of zero-ended texts closed by an empty one: a, 0, b, 0, 0 gives the
    // entries "a" and "b". Bytes after the empty text are not read.
    for (const unsigned char ch : list) {
        if (ch == 0) {
            if (entry.isNull())
                break;
            zoom_->add(entry);
            entry = RWCString();
        } else {
            entry += static_cast<char>(ch);
        }
    }
    // The template's width is too narrow for the kit's font: the box takes what its longest step needs.
    zoom_->fitWidthToItems();
    zoom_->setToolTip("Zoom");
    zoom_->show();
    // Has to follow the filling of the list, because the index is worked out from the number of
    // entries.
    selectZoomEntry(zoomBoxIndex(static_cast<double>(storedZoomPercent), zoom_->count()));
}

RWCString tbMainMainTools::zoomText() const
{
    return zoom_->text();
}

void tbMainMainTools::selectZoomEntry(int index)
{
    // An index outside the list leaves the selection as it is.
    if (index >= 0 && index < zoom_->count())
        zoom_->select(index);
}

// The constructor selects its entry before a handler can be set here, so that first selection does
// not reach the handler.
void tbMainMainTools::setZoomChangeHandler(kit::Callback<int(kit::gui::zComboBoxStatic*)> fn)
{
    zoom_->setSelectionChangeHandler(std::move(fn));
}

// "&Spara\tCtrl+S" gives "Spara": the text ends at the tab and each & is dropped, also both of a
// doubled "&&". Blanks left before the tab are trimmed.
RWCString plainMenuText(const RWCString& text)
{
    RWCString r;
    for (const char c : text.view()) {
        if (c == '\t')
            break;
        if (c != '&')
            r += c;
    }
    return trimRight(r);
}

