/*
 * Builds a popup menu as a tree of kit::MenuItem values, from code or from a menu resource, lets
 * the gateway show it and sends the chosen id to the owner as a posted command. The clipboard
 * functions wrap Qt's clipboard and call ensureApplication first, because that clipboard needs an
 * application object.
 */
#include "kit/gui/PopupMenu.h"

#include "kit/gui/Application.h"
#include "kit/gui/Resources.h"
#include "kit/gui/Window.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/CodePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace kit::gui {

namespace {

kit::MenuItem fromDef(const res::MenuItemDef& d)
{
    // Left untouched, the item is a separator, in the same form addSeparator pushes.
    kit::MenuItem m;
    if (d.kind == res::MenuItemDef::Separator)
        return m;
    m.id = d.kind == res::MenuItemDef::Popup ? 0 : d.id;
    m.text = d.text;
    m.enabled = !d.grayed;
    m.checked = d.checked;
    for (const res::MenuItemDef& c : d.children)
        m.submenu.push_back(fromDef(c));
    return m;
}

template <class F>
void forEach(std::vector<kit::MenuItem>& items, F f)
{
    for (kit::MenuItem& m : items) {
        f(m);
        forEach(m.submenu, f);
    }
}

} // namespace

void PopupMenu::addItem(int id, const RWCString& text, bool enabled, bool checked)
{
    kit::MenuItem m;
    m.id = id;
    m.text = text;
    m.enabled = enabled;
    m.checked = checked;
    items_.push_back(std::move(m));
}

void PopupMenu::addSeparator() { items_.push_back(kit::MenuItem{}); }

void PopupMenu::addSubmenu(const RWCString& text, const PopupMenu& sub, bool enabled)
{
    kit::MenuItem m;
    m.text = text;
    m.enabled = enabled;
    // A copy: later changes to sub do not show in this menu.
    m.submenu = sub.items_;
    items_.push_back(std::move(m));
}

bool PopupMenu::loadResource(int menuId, int popupIndex)
{
    const res::MenuDef* menu = Resources::menu(menuId);
    // A failed load returns before the clear below, so the menu keeps the items it had.
    if (!menu || popupIndex < 0 || popupIndex >= static_cast<int>(menu->items.size()))
        return false;
    const res::MenuItemDef& pop = menu->items[popupIndex];
    items_.clear();
    for (const res::MenuItemDef& c : pop.children)
        items_.push_back(fromDef(c));
    return true;
}

void PopupMenu::enable(int id, bool on)
{
    forEach(items_, [&](kit::MenuItem& m) {
        // Separators and submenu headings have no id of their own, so 0 must not match them.
        if (m.id == id && id)
            m.enabled = on;
    });
}

void PopupMenu::check(int id, bool on)
{
    forEach(items_, [&](kit::MenuItem& m) {
        if (m.id == id && id)
            m.checked = on;
    });
}

int PopupMenu::track(zEvH* owner, kit::Point point, unsigned flags)
{
    if (items_.empty())
        return 0;
    auto* w = dynamic_cast<Window*>(owner);
    const int id = kit::gateway().trackPopup(w ? w->handle() : 0, items_, point, flags);
    if (id == 0 || !owner)
        return id;
    if (w) {
        // A window is reached by its handle, so one deleted meanwhile simply misses the command.
        w->postCommand(kit::CommandEvent(static_cast<std::uint16_t>(id)));
    } else {
        // An owner that is not a Window has no handle to look up later; the call keeps the bare
        // pointer, so the owner must still exist when the loop runs it.
        postToGui([owner, id] {
            kit::CommandEvent e(static_cast<std::uint16_t>(id));
            owner->handleEvent(e);
        });
    }
    return id;
}

namespace clipboard {

bool setText(const RWCString& text)
{
    ensureApplication();
    QGuiApplication::clipboard()->setText(toQString(text));
    return true;
}

RWCString text()
{
    ensureApplication();
    RWCString out;
    for (char32_t cp : QGuiApplication::clipboard()->text().toStdU32String()) {
        const int b = kit::unicodeToCp1252(cp);
        // A negative result means the character has no Windows-1252 byte; it is dropped, so the
        // text can come out shorter than what was copied.
        if (b >= 0)
            out.append(static_cast<char>(b));
    }
    return out;
}

bool canPaste()
{
    ensureApplication();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText() && !m->text().isEmpty();
}

bool setBitmap(const zBitmap& b)
{
    ensureApplication();
    // A null bitmap leaves the clipboard's present content in place.
    if (b.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(b.image());
    return true;
}

bool hasBitmap()
{
    ensureApplication();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasImage();
}

zBitmap bitmap()
{
    ensureApplication();
    zBitmap b;
    b.image() = QGuiApplication::clipboard()->image();
    return b;
}

void clear()
{
    ensureApplication();
    QGuiApplication::clipboard()->clear();
}

} // namespace clipboard

} // namespace kit::gui
