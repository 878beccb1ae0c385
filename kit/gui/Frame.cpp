/*
 * Builds a main window with nested child windows on top of Qt, together with its menu bar,
 * accelerator keys, edge bands, status line, toolbars, floating tool windows and splash picture.
 * Menus are kept as plain item trees; the bar is derived from such a tree, and later changes are
 * carried over either as new states of existing actions or by making one entry or the whole bar
 * again. Bar clicks, accelerator keys and toolbar buttons become command events that normally go
 * through the frame's dispatchCommand: an open popup first, then the menu's bindings, then the
 * active child. Menu, frame, bands, bars and children point at each other, so each destructor
 * takes its object out of the others' lists. Work that must outlive the current event is posted
 * with a window handle and looked up again when it runs.
 */
#include "kit/gui/Frame.h"

#include "kit/gui/Application.h"
#include "kit/gui/DialogWindow.h"
#include "kit/gui/Resources.h"
#include "kit/gui/WindowImpl.h"
#include "kit/win/Paths.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <cmath>
#include <map>

namespace kit::gui {

// ---------------------------------------------------------------- menus

namespace {

// Walks depth first and hands over each item before its children, separators and popups included.
// The callback may change an item in place but must not add or remove items, since the loops hold
// references into the vectors.
template <class F>
void forEachItem(std::vector<res::MenuItemDef>& items, F f)
{
    for (res::MenuItemDef& i : items) {
        f(i);
        forEachItem(i.children, f);
    }
}
template <class F>
void forEachItem(const std::vector<res::MenuItemDef>& items, F f)
{
    for (const res::MenuItemDef& i : items) {
        f(i);
        forEachItem(i.children, f);
    }
}

} // namespace

Menu::Menu(int resourceId) { load(resourceId); }

// The frame owns its menu through menu_. When the menu is deleted from elsewhere, the frame has to
// let go of the pointer, or it would delete the menu a second time.
Menu::~Menu()
{
    if (frame_ && frame_->menu_.get() == this)
        frame_->menu_.release();
}

// The old items go even when the resource is not found, so a failed load leaves an empty menu and
// an empty bar, and returns false.
bool Menu::load(int resourceId)
{
    resourceId_ = resourceId;
    items_.clear();
    const res::MenuDef* def = Resources::menu(resourceId);
    if (def)
        items_ = def->items;
    changed(true);
    return def != nullptr;
}

// Looks an id up in an index that is built on first use after a structural change. The index holds
// pointers into items_ and its nested vectors, so whatever adds, removes or moves items must reset
// indexed_, or the pointers dangle. Several items may share an id and are listed in menu order;
// popups and separators are not listed.
const std::vector<res::MenuItemDef*>& Menu::itemsWithId(int id) const
{
    if (!indexed_) {
        index_.clear();
        // The const is cast away because enable and check change the items through the pointers
        // handed out here.
        forEachItem(const_cast<std::vector<res::MenuItemDef>&>(items_), [&](res::MenuItemDef& i) {
            if (i.kind == res::MenuItemDef::Item)
                index_[i.id].push_back(&i);
        });
        indexed_ = true;
    }
    static const std::vector<res::MenuItemDef*> none;
    const auto it = index_.find(id);
    return it == index_.end() ? none : it->second;
}

res::MenuItemDef* Menu::find(int id)
{
    const std::vector<res::MenuItemDef*>& items = itemsWithId(id);
    return items.empty() ? nullptr : items.front();
}

const res::MenuItemDef* Menu::find(int id) const { return const_cast<Menu*>(this)->find(id); }

bool Menu::has(int id) const { return find(id) != nullptr; }

// Sets each item with this id, then updates only that id's actions in the bar. The index stays
// valid because no item moves.
void Menu::enable(int id, bool on)
{
    for (res::MenuItemDef* i : itemsWithId(id))
        i->grayed = !on;
    changed(false, id);
}

void Menu::check(int id, bool on)
{
    for (res::MenuItemDef* i : itemsWithId(id))
        i->checked = on;
    changed(false, id);
}

// An id the menu does not have counts as not enabled, and likewise as not checked in isChecked.
bool Menu::isEnabled(int id) const
{
    const res::MenuItemDef* i = find(id);
    return i && !i->grayed;
}

bool Menu::isChecked(int id) const
{
    const res::MenuItemDef* i = find(id);
    return i && i->checked;
}

RWCString Menu::text(int id) const
{
    const res::MenuItemDef* i = find(id);
    return i ? i->text : RWCString();
}

// Changes only the first item with the id, unlike enable and check. The bar is made again as a
// whole, because updateMenuState carries over the grayed and checked states but no texts.
void Menu::setText(int id, const RWCString& text)
{
    if (res::MenuItemDef* i = find(id))
        i->text = text;
    changed(true);
}

RWCString Menu::hint(int id) const
{
    const res::MenuItemDef* i = find(id);
    return i ? i->hint : RWCString();
}

RWCString Menu::popupText(int position) const
{
    return position >= 0 && position < popupCount() ? items_[static_cast<std::size_t>(position)].text : RWCString();
}

// The position counts top-level entries and is clamped: with 5 entries, 9 becomes 5 and appends,
// and -1 becomes 0.
void Menu::insertPopup(int position, const RWCString& text, const std::vector<res::MenuItemDef>& items)
{
    res::MenuItemDef p;
    p.kind = res::MenuItemDef::Popup;
    p.text = text;
    p.children = items;
    position = std::clamp(position, 0, popupCount());
    items_.insert(items_.begin() + position, p);
    entryChanged(position, 1);
}

void Menu::deletePopup(int position)
{
    if (position < 0 || position >= popupCount())
        return;
    items_.erase(items_.begin() + position);
    entryChanged(position, -1);
}

// Adds to the first top-level entry that is a popup, skipping plain items and separators before
// it. An empty text makes a separator instead of an item.
void Menu::appendToFirstDropDown(int id, const RWCString& text, int bitmapId)
{
    for (std::size_t n = 0; n < items_.size(); ++n) {
        res::MenuItemDef& p = items_[n];
        if (p.kind != res::MenuItemDef::Popup)
            continue;
        res::MenuItemDef i;
        i.kind = text.length() ? res::MenuItemDef::Item : res::MenuItemDef::Separator;
        i.id = id;
        i.text = text;
        i.bitmap = bitmapId;
        p.children.push_back(i);
        // The drop-down is made again in its place.
        entryChanged(static_cast<int>(n), 0);
        return;
    }
    changed(true);
}

// Handlers are asked in the order they were bound, and both ends of the id range belong to it.
void Menu::bind(zEvH* owner, kit::Callback<int(kit::CommandEvent&)> handler, int firstId, int lastId)
{
    bindings_.push_back(Binding{owner, std::move(handler), firstId, lastId});
}

// The first handler that returns nonzero ends the search and its result is passed on; 0 means that
// nobody took the command.
int Menu::dispatchBindings(kit::CommandEvent& e)
{
    // A handler may bind more: walk a copy.
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& b : bindings)
        if (e.id >= b.first && e.id <= b.last)
            if (int r = b.handler(e))
                return r;
    return 0;
}

// Tells the frame about one changed top-level entry: change is 1 after an insertion, -1 after a
// removal and 0 when the entry stays in place with new contents. It must be called after items_
// was changed, since the frame reads the new size from it.
void Menu::entryChanged(int position, int change)
{
    indexed_ = false;
    if (frame_)
        frame_->changeBarEntry(position, change);
}

// A structural change drops the index and rebuilds the bar. Otherwise only states are carried
// over, for one id or, with id 0, for all of them. Without a frame nothing needs to be shown, but
// the index must still be dropped.
void Menu::changed(bool structure, int id)
{
    if (structure)
        indexed_ = false;   // items may have moved
    if (!frame_)
        return;
    if (structure)
        frame_->rebuildMenuBar();
    else
        frame_->updateMenuState(id);
}

// ---------------------------------------------------------------- accelerators

namespace {

// Key names as the resource parser keeps them (upper case) or as written.
int qtKeyOfName(const RWCString& n)
{
    static const std::pair<const char*, int> names[] = {
        {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Escape", Qt::Key_Escape}, {"Space", Qt::Key_Space},
        {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete}, {"Insert", Qt::Key_Insert},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
        {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
    for (auto& [s, k] : names)
        if (RWCString(s).compareTo(n, RWCString::ignoreCase) == 0)
            return k;
    // Function keys are computed from their number: "F5" gives Key_F1 + 5 - 1, which is Key_F5.
    // The length test leaves the single letter F to the next case.
    if (n.length() >= 2 && (n[0] == 'F' || n[0] == 'f'))
        return Qt::Key_F1 + std::atoi(n.data() + 1) - 1;
    // Qt's codes for letters and digits equal their upper-case ASCII values, so the character
    // itself serves as the key.
    if (n.length() == 1)
        return std::toupper(static_cast<unsigned char>(n[0]));
    return 0;
}

// The keypad's Enter and the Backtab that Qt reports for Shift+Tab are folded onto Return and Tab,
// so that one table entry matches both forms.
int normalisedKey(int k)
{
    if (k == Qt::Key_Enter)
        return Qt::Key_Return;
    if (k == Qt::Key_Backtab)
        return Qt::Key_Tab;
    return k;
}

// The mark may sit on the widget itself or on an ancestor, as the focus is often in an inner part
// of a table. A null widget gives false.
bool inTable(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property("kitTableKeys").toBool())
            return true;
    return false;
}

} // namespace

// Translate before dispatch: the application-wide key filter of the frame.
class AcceleratorFilter : public QObject {
public:
    explicit AcceleratorFilter(zMDIAppFrame* f) : f_(f) {}

    // Returning false passes the key on to the widget, returning true swallows it. The tests go
    // from where the key was sent, through the fixed window keys, to the accelerator table, so a
    // key that a table or multi-line field wants for itself is let through before the table is
    // searched.
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // Qt delivers a key to the native window object before the widget; only the widget's
        // delivery counts, or one press could run a command twice.
        if (e->type() != QEvent::KeyPress || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        QWidget* frameWidget = f_->qwidget();
        if (!frameWidget || !frameWidget->isEnabled())
            return false;
        // Keys for popups (an open menu or combo list) and for modal dialogs are not translated.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        // The frame's own keys: its window and its floating tool windows, no other window.
        if (w->window() != frameWidget && w->window()->windowType() != Qt::Tool)
            return false;
        if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w))
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        const int key = normalisedKey(ke->key());
        // Other modifiers, such as the keypad flag, are masked out because the comparison below
        // asks for an exact match.
        const Qt::KeyboardModifiers mods = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Ctrl+F4 closes the active child and Ctrl+F6 moves to the next one. Both are swallowed
        // even when there is no child. With suppressMdiKeysOn they are ordinary keys that the
        // accelerator table may use.
        if (!f_->suppressMdiKeysOn() && mods == Qt::ControlModifier && (key == Qt::Key_F4 || key == Qt::Key_F6)) {
            if (key == Qt::Key_F4) {
                if (zMDIChildFrame* c = f_->activeChild())
                    c->close();
            } else {
                f_->activateNext();
            }
            return true;
        }
        const res::AcceleratorTable* t = f_->accelerators();
        if (!t)
            return false;
        // Keys that move or confirm in a table stay with it while the focus is inside one. Home
        // and End count only together with Ctrl, so plain Home can still be an accelerator there.
        static const int tableKeys[] = {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
        const bool tableKey = std::find(std::begin(tableKeys), std::end(tableKeys), key) != std::end(tableKeys) ||
                              (mods == Qt::ControlModifier && (key == Qt::Key_Home || key == Qt::Key_End));
        if (tableKey && inTable(QApplication::focusWidget()))
            return false;
        // A multi-line field that wants Return takes it as a line break.
        if (key == Qt::Key_Return && mods == Qt::NoModifier && w->property("kitWantsReturn").toBool())
            return false;
        // The first entry that matches wins. Modifiers must agree exactly: an entry for Ctrl+S
        // does not fire on Ctrl+Shift+S.
        for (const res::Accelerator& a : t->entries) {
            Qt::KeyboardModifiers want;
            if (a.ctrl)
                want |= Qt::ControlModifier;
            if (a.shift)
                want |= Qt::ShiftModifier;
            if (a.alt)
                want |= Qt::AltModifier;
            if (want != mods || qtKeyOfName(a.key) != key)
                continue;
            kit::CommandEvent c(static_cast<std::uint16_t>(a.command));
            // The posted call keeps the handle and not the pointer, because the frame may be
            // destroyed before the call runs; the lookup then finds no frame and the command is
            // dropped.
            const WindowId frame = f_->handle();
            const bool direct = a.frame;
            // Sent after the key's own delivery returns, as a command from the loop.
            postToGui([frame, c, direct]() mutable {
                if (auto* fr = dynamic_cast<zMDIAppFrame*>(Window::fromHandle(frame))) {
                    if (direct)
                        fr->resendCommand(c);
                    else
                        fr->dispatchCommand(c);
                }
            });
            return true;
        }
        return false;
    }

private:
    zMDIAppFrame* f_;
};

// ---------------------------------------------------------------- frame

struct zMDIAppFrame::FrameImpl {
    QMainWindow* main = nullptr;
    QMdiArea* mdi = nullptr;
    QVBoxLayout* column = nullptr;
    QWidget* top = nullptr;
    QWidget* bottom = nullptr;
    AcceleratorFilter* filter = nullptr;
    // Maps Qt's subwindow to the child object. An entry must be gone before its child is
    // destroyed, as the activation handler calls into whatever it finds here.
    std::map<QMdiSubWindow*, zMDIChildFrame*> children;
    // The child last told that it is active; it is compared on each activation signal so that a
    // child gets onActivate only on a real change.
    zMDIChildFrame* active = nullptr;
    // The menu bar's actions by command id, as last built.
    std::map<int, std::vector<QAction*>> actions;
    // The bar's action of each top-level entry of the menu, in the menu's order (null for a separator).
    std::vector<QAction*> entries;
    // Whether the frame was maximised when full screen began.
    bool maximizedBeforeFullScreen = false;

    // Makes one top-level entry in the bar before the action (at the end without one), binds its
    // actions to the frame and files them by command id; a top-level separator makes nothing.
    QAction* makeBarEntry(zMDIAppFrame* frame, const res::MenuItemDef& p, QAction* before);
    // Makes the items of a top-level drop-down from the menu's entry at its place, once: a drop-down
    // is filled when it first opens, so the start makes none of the bar's hundreds of actions.
    void fillEntry(zMDIAppFrame* frame, QMenu* m);
    // Binds the actions to the frame: a trigger dispatches the action's command, a hover shows its hint.
    static void bindBarActions(zMDIAppFrame* frame, QMenuBar* bar, const QList<QAction*>& actions);
    static void hoverAction(zMDIAppFrame* frame, QAction* a);
    // The entry at the position taken out of the bar (its actions leave the id map), or made there
    // from the menu's entry.
    void takeOutEntry(std::size_t n);
    void putInEntry(zMDIAppFrame* frame, std::size_t n);
    // A drop-down or entry that leaves the bar. While a command chosen in the bar runs, the toolkit
    // is still handling that click in the drop-down: what leaves is deleted once the click is handled.
    void retire(QObject* gone);
    void deleteRetiredLater(QMenuBar* bar);
    // Number of bar commands now running. It can exceed 1 when a command runs its own event loop,
    // such as a dialog, and another command is chosen meanwhile.
    int barCommands = 0;
    // Weak pointers, since the bar owns these objects and may delete them before the queued
    // deletion runs.
    std::vector<QPointer<QObject>> retired;
    // The status text to put back when the drop-down closes; it is meaningful only while hinting
    // is true.
    QString savedStatus;
    bool hinting = false;
};

// Lays out a column of three parts: the top bands, the child window area and the bottom bands.
// Only the area has a stretch factor, so it takes the height that the bands leave. The first frame
// created also becomes the application's main window.
zMDIAppFrame::zMDIAppFrame(const RWCString& caption, int firstChildId)
    : Window(nullptr, new QMainWindow()), frame_(std::make_unique<FrameImpl>()), firstChildId_(firstChildId),
      nextChildId_(firstChildId)
{
    FrameImpl& d = *frame_;
    d.main = static_cast<QMainWindow*>(qwidget());
    auto* central = new QWidget(d.main);
    d.column = new QVBoxLayout(central);
    d.column->setContentsMargins(0, 0, 0, 0);
    d.column->setSpacing(0);
    d.top = new QWidget(central);
    auto* tl = new QVBoxLayout(d.top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    d.bottom = new QWidget(central);
    auto* bl = new QVBoxLayout(d.bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    d.mdi = new QMdiArea(central);
    // The order also governs activateNext, so stepping through the children follows how recently
    // they were used and not when they were created.
    d.mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    d.column->addWidget(d.top);
    d.column->addWidget(d.mdi, 1);
    d.column->addWidget(d.bottom);
    d.main->setCentralWidget(central);
    setCaption(caption);
    // A subwindow that is not in the map, or a null one, means that no child is active. The new
    // child is stored before the callbacks run, so they already see the new state, and the old
    // child is told before the new one.
    QObject::connect(d.mdi, &QMdiArea::subWindowActivated, d.main, [this](QMdiSubWindow* s) {
        FrameImpl& fd = *frame_;
        zMDIChildFrame* now = nullptr;
        if (auto it = fd.children.find(s); it != fd.children.end())
            now = it->second;
        if (now == fd.active)
            return;
        zMDIChildFrame* old = fd.active;
        fd.active = now;
        if (old)
            old->onActivate(false);
        if (now)
            now->onActivate(true);
    });
    if (!mainWindow())
        setMainWindow(this);
}

// children() returns a copy, so the loop can go on while each child's destructor removes its map
// entry. Children go first because their destructors still use the frame's child window area.
zMDIAppFrame::~zMDIAppFrame()
{
    for (zMDIChildFrame* c : children())
        delete c;
    // The bands delete their bars; each band and the status line take themselves off this frame.
    while (!margins_.empty())
        delete margins_.back();
    // A status line that was placed in a band has been deleted with it and has cleared this
    // pointer, so the delete then does nothing.
    delete statusLine_;
    if (frame_->filter) {
        qApp->removeEventFilter(frame_->filter);
        delete frame_->filter;
    }
    // The menu is deleted after this body, with the frame's members; cutting the link keeps its
    // destructor from reaching back into a half-destroyed frame.
    if (menu_)
        menu_->frame_ = nullptr;
}

// The key filter is installed at the first call and kept; later calls only change the table it
// reads. If the table is not found the result is false, and only the fixed child window keys are
// still handled.
bool zMDIAppFrame::loadAccelerators(int tableId)
{
    accelerators_ = Resources::accelerators(tableId);
    if (!frame_->filter) {
        frame_->filter = new AcceleratorFilter(this);
        qApp->installEventFilter(frame_->filter);
    }
    return accelerators_ != nullptr;
}

// Takes ownership of the menu and deletes the previous one. Setting the same menu again returns
// early, since reset with the pointer already held would delete it. The previous menu is detached
// first, so its destructor leaves the frame alone.
void zMDIAppFrame::setMenu(Menu* menu)
{
    if (menu_.get() == menu)
        return;
    if (menu_)
        menu_->frame_ = nullptr;
    menu_.reset(menu);
    if (menu_)
        menu_->frame_ = this;
    rebuildMenuBar();
}

namespace {
// An item's picture is read when its drop-down first opens: building the bar decodes none.
constexpr const char* kPendingBitmap = "kitPendingBitmap";

void givePictures(QMenu* m)
{
    for (QAction* a : m->actions()) {
        const int id = a->property(kPendingBitmap).toInt();
        if (!id)
            continue;
        // The mark is cleared before loading, so a picture is tried once even when its resource
        // cannot be read.
        a->setProperty(kPendingBitmap, QVariant());
        zBitmap b;
        if (b.loadResource(id))
            a->setIcon(QIcon(QPixmap::fromImage(b.image())));
    }
}

// Adds the items to the drop-down and files each action under its command id. Nested popups are
// filled at once by recursion, but their pictures wait until each of them opens.
void fillQMenu(QMenu* m, const std::vector<res::MenuItemDef>& items, std::map<int, std::vector<QAction*>>& actions)
{
    bool pictures = false;
    for (const res::MenuItemDef& i : items) {
        switch (i.kind) {
        case res::MenuItemDef::Separator: m->addSeparator(); break;
        case res::MenuItemDef::Popup: fillQMenu(m->addMenu(toQString(i.text)), i.children, actions); break;
        case res::MenuItemDef::Item: {
            QString t = toQString(i.text);
            QString keyText;
            // The text "Open\tCtrl+O" is split at 4 into "Open" and "Ctrl+O". The key part is for
            // display only: no shortcut is set on the action, because keys are handled by
            // AcceleratorFilter. A tab with nothing after it is dropped.
            if (int tab = t.indexOf('\t'); tab >= 0) {
                keyText = t.mid(tab + 1);
                t = t.left(tab);
            }
            auto* a = m->addAction(t);
            if (!keyText.isEmpty())
                a->setText(t + '\t' + keyText);
            a->setData(i.id);
            a->setEnabled(!i.grayed);
            // Only an item that is checked now is made checkable. updateMenuState makes others
            // checkable when they are first checked, and keeps them so afterwards.
            a->setCheckable(i.checked);
            a->setChecked(i.checked);
            if (i.bitmap) {
                a->setProperty(kPendingBitmap, i.bitmap);
                pictures = true;
            }
            actions[i.id].push_back(a);
            break;
        }
        }
    }
    if (pictures)
        QObject::connect(m, &QMenu::aboutToShow, m, [m] { givePictures(m); });
}
} // namespace

namespace {

// Every action under a drop-down: its items, its nested drop-downs and their items, its own.
QList<QAction*> actionsUnder(QMenu* m)
{
    QList<QAction*> all = m->findChildren<QAction*>();
    if (!all.contains(m->menuAction()))
        all.push_back(m->menuAction());
    return all;
}

// Set on a drop-down once its items are made.
constexpr const char* kFilled = "kitFilled";

} // namespace

QAction* zMDIAppFrame::FrameImpl::makeBarEntry(zMDIAppFrame* frame, const res::MenuItemDef& p, QAction* before)
{
    QMenuBar* bar = main->menuBar();
    QAction* entry = nullptr;
    if (p.kind == res::MenuItemDef::Popup) {
        auto* m = new QMenu(toQString(p.text), bar);
        bar->insertMenu(before, m);
        // Connected before the handler that calls onMenuOpening, and Qt runs them in that order.
        // The items therefore exist when the frame sets their states on opening.
        QObject::connect(m, &QMenu::aboutToShow, m, [this, frame, m] { fillEntry(frame, m); });
        QObject::connect(m, &QMenu::aboutToHide, m, [frame] {
            FrameImpl& d = *frame->frame_;
            if (d.hinting && frame->statusLine_)
                frame->statusLine_->setText(fromQString(d.savedStatus));
            d.hinting = false;
        });
        QObject::connect(m, &QMenu::aboutToShow, m, [frame] {
            FrameImpl& d = *frame->frame_;
            frame->onMenuOpening();
            // While hinting is set, the status line already shows a hint. Saving again, as when
            // one drop-down opens before another has closed, would keep the hint as the text to
            // return to.
            if (frame->statusLine_ && !d.hinting) {
                d.savedStatus = toQString(frame->statusLine_->text());
                d.hinting = true;
            }
        });
        entry = m->menuAction();
    } else if (p.kind == res::MenuItemDef::Item) {
        entry = new QAction(toQString(p.text), bar);
        bar->insertAction(before, entry);
        entry->setData(p.id);
        // A plain top-level item is filed here because it has no drop-down to be filled later; a
        // popup's items are filed by fillEntry.
        actions[p.id].push_back(entry);
    }
    if (entry)
        bindBarActions(frame, bar, {entry});
    return entry;
}

// The drop-down's index among the bar's entries is also the index of its item in the menu; this is
// why separators keep a null place in entries. A drop-down that was taken out of the bar but not
// yet deleted is not found and stays as it is.
void zMDIAppFrame::FrameImpl::fillEntry(zMDIAppFrame* frame, QMenu* m)
{
    if (m->property(kFilled).toBool() || !frame->menu_)
        return;
    // The bar's entries stand in the menu's order (every change of the menu keeps them so).
    const auto at = std::find(entries.begin(), entries.end(), m->menuAction());
    const auto n = static_cast<std::size_t>(at - entries.begin());
    if (at == entries.end() || n >= frame->menu_->items_.size())
        return;
    m->setProperty(kFilled, true);
    fillQMenu(m, frame->menu_->items_[n].children, actions);
    QList<QAction*> made = actionsUnder(m);
    // The drop-down's own action was bound when the entry was made; a second binding would run its
    // handlers twice.
    made.removeAll(m->menuAction());
    bindBarActions(frame, main->menuBar(), made);
    // Opening now: this drop-down's pictures are not waited for.
    givePictures(m);
}

// The connections have the bar as their context, so they end with it. The actions of drop-downs
// carry no data and give id 0, which the trigger handler ignores.
void zMDIAppFrame::FrameImpl::bindBarActions(zMDIAppFrame* frame, QMenuBar* bar, const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        QObject::connect(a, &QAction::triggered, bar, [frame, a, bar] {
            kit::CommandEvent e(static_cast<std::uint16_t>(a->data().toInt()));
            if (!e.id)
                return;
            // A command may close the frame, and the bar is destroyed with its window. After
            // dispatch, the frame may be touched only if the bar still lives.
            const QPointer<QMenuBar> alive(bar);
            ++frame->frame_->barCommands;
            frame->dispatchCommand(e);
            if (!alive)
                return;   // the command ended the frame
            // Only the outermost command cleans up. With one command started inside another the
            // count goes 1, 2, 1, 0, and objects retired by either are kept until the 0.
            if (--frame->frame_->barCommands == 0)
                frame->frame_->deleteRetiredLater(bar);
        });
        QObject::connect(a, &QAction::hovered, bar, [frame, a] { hoverAction(frame, a); });
    }
}

// Shows the hint of the highlighted item in place of the status text. With "Ready" saved, moving
// over items shows their hints and closing brings "Ready" back, unless onMenuItemSelected set
// another text, which then becomes the saved one.
void zMDIAppFrame::FrameImpl::hoverAction(zMDIAppFrame* frame, QAction* a)
{
    FrameImpl& d = *frame->frame_;
    zStatusLineEZ* status = frame->statusLine_;
    if (status && d.hinting) {
        // What the frame shows on a selection is what the status line returns to.
        const RWCString before = status->text();
        frame->onMenuItemSelected(a->data().toInt());
        if (status->text() != before)
            d.savedStatus = toQString(status->text());
    } else {
        frame->onMenuItemSelected(a->data().toInt());
    }
    if (!frame->statusLine_ || !frame->menu_)
        return;
    // The hint of the highlighted item (at most 200 characters).
    RWCString h = frame->menu_->hint(a->data().toInt());
    if (h.length() > 200)
        h = h(0, 200);
    frame->statusLine_->setText(h);
}

// Makes the items of the drop-downs without waiting for them to open. No opening signal is sent,
// so onMenuOpening is not called; drop-downs already filled are left alone.
void zMDIAppFrame::buildMenus()
{
    for (QAction* entry : frame_->entries)
        if (entry && entry->menu())
            frame_->fillEntry(this, entry->menu());
}

void zMDIAppFrame::rebuildMenuBar()
{
    QMenuBar* bar = frame_->main->menuBar();
    // The bar owns the menus and actions of the last build: delete them, so that a rebuild neither
    // keeps them alive nor connects their actions a second time.
    for (QAction* a : bar->actions())
        bar->removeAction(a);
    // Both lookups are emptied before the objects are retired, so neither can hand out a deleted
    // action.
    frame_->actions.clear();
    frame_->entries.clear();
    // Only direct children are collected: the top-level drop-downs take their nested menus and
    // actions with them when they are deleted.
    for (QMenu* m : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        frame_->retire(m);
    for (QAction* a : bar->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        frame_->retire(a);
    if (!menu_)
        return;
    for (const res::MenuItemDef& p : menu_->items_)
        frame_->entries.push_back(frame_->makeBarEntry(this, p, nullptr));
    updateMenuState();
}

// Removes the entry from the position list, the id map and the bar, in that order, and then
// retires it. A separator has only its null place to remove.
void zMDIAppFrame::FrameImpl::takeOutEntry(std::size_t n)
{
    QAction* entry = entries[n];
    entries.erase(entries.begin() + static_cast<long>(n));
    if (!entry)
        return;
    QMenu* m = entry->menu();
    // The actions are collected while they still exist. The id map must lose them all, or a later
    // updateMenuState would write to deleted actions; ids left without an action are dropped.
    const QList<QAction*> gone = m ? actionsUnder(m) : QList<QAction*>{entry};
    for (auto it = actions.begin(); it != actions.end();) {
        std::erase_if(it->second, [&](QAction* a) { return gone.contains(a); });
        it = it->second.empty() ? actions.erase(it) : std::next(it);
    }
    main->menuBar()->removeAction(entry);
    retire(m ? static_cast<QObject*>(m) : entry);
}

void zMDIAppFrame::FrameImpl::retire(QObject* gone)
{
    if (!barCommands) {
        delete gone;
        return;
    }
    // A retired drop-down is no longer in the bar but may still be open on screen, so it is closed
    // at once and deleted later.
    if (auto* m = qobject_cast<QMenu*>(gone))
        m->hide();
    retired.emplace_back(gone);
}

void zMDIAppFrame::FrameImpl::deleteRetiredLater(QMenuBar* bar)
{
    if (retired.empty())
        return;
    // Queued behind the click: the drop-down's own handling of it has returned by then. What the bar
    // deleted in the meantime (a rebuild, the frame's end) is no longer there to delete.
    QMetaObject::invokeMethod(
        bar, [gone = std::exchange(retired, {})] {
            for (const QPointer<QObject>& o : gone)
                delete o.data();
        },
        Qt::QueuedConnection);
}

// Finds the next entry that has an action, since Qt needs one to insert before. With entries A,
// separator, C and n = 1, the null is skipped and the new entry goes before C; with nothing after
// it, it goes to the end.
void zMDIAppFrame::FrameImpl::putInEntry(zMDIAppFrame* frame, std::size_t n)
{
    QAction* before = nullptr;
    for (std::size_t i = n; i < entries.size() && !before; ++i)
        before = entries[i];
    entries.insert(entries.begin() + static_cast<long>(n), makeBarEntry(frame, frame->menu_->items_[n], before));
}

void zMDIAppFrame::changeBarEntry(int position, int change)
{
    // The bar as last built must match the menu before the change; otherwise it is built whole.
    FrameImpl& d = *frame_;
    const auto n = static_cast<std::size_t>(position);
    const std::size_t now = menu_ ? menu_->items_.size() : 0;
    // Works back to the size before the change. After an insertion into 5 entries the menu has 6,
    // so the bar must hold 5; after a removal from 6 the menu has 5 and the bar must hold 6. The
    // larger of the two bounds the position, so removing the last entry, at 5, still passes.
    const std::size_t before = change > 0 ? now - 1 : change < 0 ? now + 1 : now;
    if (!menu_ || position < 0 || d.entries.size() != before || n >= std::max(now, before)) {
        rebuildMenuBar();
        return;
    }
    // A replaced entry, with change 0, runs through both steps: it is taken out and made again at
    // the same place. A pure removal needs no state update, as the other entries keep their
    // actions.
    if (change <= 0)
        d.takeOutEntry(n);
    if (change >= 0) {
        d.putInEntry(this, n);
        updateMenuState();
    }
}

// Copies the grayed and checked states from the menu to the actions made so far. Items in
// drop-downs not yet filled have no action here; they take their state from the menu when
// fillEntry makes them.
void zMDIAppFrame::updateMenuState(int id)
{
    if (!menu_)
        return;
    auto update = [this](int itemId, const std::vector<QAction*>& actions) {
        // When several items share an id, the first one's state is used for all their actions.
        const res::MenuItemDef* item = itemId ? menu_->find(itemId) : nullptr;
        if (!item)
            return;
        for (QAction* a : actions) {
            a->setEnabled(!item->grayed);
            a->setCheckable(item->checked || a->isCheckable());
            a->setChecked(item->checked);
        }
    };
    if (id) {
        if (const auto it = frame_->actions.find(id); it != frame_->actions.end())
            update(id, it->second);
        return;
    }
    for (const auto& [itemId, actions] : frame_->actions)
        update(itemId, actions);
}

void zMDIAppFrame::enableCommand(int id, bool on)
{
    if (menu_)
        menu_->enable(id, on);
    for (zToolbar* t : toolbars_)
        t->enableButton(id, on);
}

void zMDIAppFrame::checkCommand(int id, bool on)
{
    if (menu_) {
        menu_->enable(id, on);
        menu_->check(id, on);
    }
    for (zToolbar* t : toolbars_)
        t->enableButton(id, on);
}

void zMDIAppFrame::addToolbar(zToolbar* t) { toolbars_.push_back(t); }
void zMDIAppFrame::removeToolbar(zToolbar* t) { std::erase(toolbars_, t); }

// The first receiver that returns nonzero ends the chain. An open popup is asked only if it
// belongs to one of this toolkit's windows, and the commands that neither it nor a binding takes
// reach onCommand.
int zMDIAppFrame::dispatchCommand(kit::CommandEvent& e)
{
    if (QApplication::activePopupWidget())
        if (Window* w = Window::fromWidget(QApplication::activePopupWidget()))
            if (int r = w->onCommand(e))
                return r;
    if (menu_)
        if (int r = menu_->dispatchBindings(e))
            return r;
    return onCommand(e);
}

int zMDIAppFrame::onCommand(kit::CommandEvent& e)
{
    // These ids, both ends included, are never passed to the active child by this default handler.
    if (e.id >= 686 && e.id <= 688)
        return 0;
    if (zMDIChildFrame* c = activeChild())
        return c->onCommand(e);
    return 0;
}

// Goes through the area's list and not the map, because the map is ordered by pointer value and
// would give no stable order.
std::vector<zMDIChildFrame*> zMDIAppFrame::children() const
{
    std::vector<zMDIChildFrame*> out;
    for (QMdiSubWindow* s : frame_->mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto it = frame_->children.find(s); it != frame_->children.end())
            out.push_back(it->second);
    return out;
}

zMDIChildFrame* zMDIAppFrame::activeChild() const
{
    QMdiSubWindow* s = frame_->mdi->activeSubWindow();
    // The area has no active subwindow while its window is inactive; the current one still names
    // the child that a command should reach.
    if (!s)
        s = frame_->mdi->currentSubWindow();
    auto it = frame_->children.find(s);
    return it == frame_->children.end() ? nullptr : it->second;
}

void zMDIAppFrame::cascade() { frame_->mdi->cascadeSubWindows(); }
void zMDIAppFrame::tile() { frame_->mdi->tileSubWindows(); }
void zMDIAppFrame::arrangeIcons()
{
    for (QMdiSubWindow* s : frame_->mdi->subWindowList())
        if (s->isMinimized())
            s->showMinimized();
}
void zMDIAppFrame::activateNext() { frame_->mdi->activateNextSubWindow(); }
void zMDIAppFrame::setFullScreen(bool on)
{
    QMainWindow* main = frame_->main;
    if (on) {
        // Remembered only on the way in, so a repeated call while already full screen does not
        // overwrite the earlier state.
        if (!main->isFullScreen())
            frame_->maximizedBeforeFullScreen = main->isMaximized();
        main->showFullScreen();
        return;
    }
    // Qt drops the maximised state for full screen; it is given back with the window's frame.
    if (main->isFullScreen() && frame_->maximizedBeforeFullScreen)
        main->showMaximized();
    else
        main->showNormal();
}
bool zMDIAppFrame::isFullScreen() const { return frame_->main->isFullScreen(); }
// The right and bottom edges are exclusive: an area 800 wide at x = 100 gives right = 900.
Rect zMDIAppFrame::workspaceOnScreen() const
{
    const QWidget* area = frame_->mdi;
    const QPoint topLeft = area->mapToGlobal(QPoint(0, 0));
    return Rect{topLeft.x(), topLeft.y(), topLeft.x() + area->width(), topLeft.y() + area->height()};
}
// The calls are not counted, so one call with false resumes drawing however often it was held. A
// window whose own drawing was turned off separately carries WA_ForceUpdatesDisabled and is left
// that way.
void zMDIAppFrame::suspendRedraw(bool on)
{
    frame_->main->setUpdatesEnabled(!on);
    if (on)
        return;
    // A window of the frame made while drawing was held (a tool palette shown in the middle of a
    // change) takes the held state from its parent, and Qt gives drawing back to child widgets only,
    // not to windows: without this it would never paint.
    for (QWidget* w : frame_->main->findChildren<QWidget*>())
        if (w->isWindow() && !w->updatesEnabled() && !w->testAttribute(Qt::WA_ForceUpdatesDisabled))
            w->setUpdatesEnabled(true);
}

bool zMDIAppFrame::suppressMdiKeysOn() const { return suppressMdiKeys_; }

// ---------------------------------------------------------------- MDI children

struct zMDIChildFrame::ChildImpl {
    // Weak, because Qt can delete the subwindow together with its area; the methods that use it
    // test it for null first.
    QPointer<QMdiSubWindow> sub;
};

namespace {

// The children's style: the application's, but for the frame of a maximized child that draws none
// (its contents fill it). Qt repaints a child's frame strips at every focus change inside the child;
// drawn without a frame, those strips are the edges of the contents, so each focus change would paint
// the contents' rows (a whole tab bar) and page edges again, unchanged.
class ChildFrameStyle : public QProxyStyle {
public:
    explicit ChildFrameStyle(const QString& base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_MdiSubWindowFrameWidth)
            if (const auto* sub = qobject_cast<const QMdiSubWindow*>(widget);
                sub && sub->isMaximized() && sub->contentsMargins().isNull())
                return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style object is shared by the children, since a widget does not own the style set on it. The
// application owns it, and the weak pointer turns null when it goes. The base is created from the
// style's name, because a proxy built on the style object itself would take it over from the
// application.
QStyle* childFrameStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ChildFrameStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

zMDIChildFrame::zMDIChildFrame(zMDIAppFrame* frame, const RWCString& caption, bool visible)
    : Window(frame), frameWindow_(frame), childId_(frame->nextChildId_++), child_(std::make_unique<ChildImpl>())
{
    QWidget* w = qwidget();
    auto* sub = new QMdiSubWindow();
    sub->setStyle(childFrameStyle());
    // Closing only hides the subwindow; the watcher below then deletes the child object, whose
    // destructor deletes the subwindow.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(w);
    frame->frame_->mdi->addSubWindow(sub);
    frame->frame_->children[sub] = this;
    child_->sub = sub;
    setCaption(caption);
    sub->setWindowTitle(toQString(caption));
    sub->resize(320, 220);
    // A closed child goes: hidden now, deleted after the current handler.
    struct CloseWatch : QObject {
        WindowId id;
        explicit CloseWatch(QObject* p, WindowId i) : QObject(p), id(i) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            // A filter sees the event before the window does, and a close event starts out
            // accepted, so this cannot tell whether the close will be refused. The posted call
            // decides by visibility: a child that refused is still shown and is kept.
            if (e->type() == QEvent::Close && e->isAccepted()) {
                const WindowId target = id;
                postToGui([target] {
                    if (auto* c = dynamic_cast<zMDIChildFrame*>(Window::fromHandle(target)))
                        if (c->child_->sub && !c->child_->sub->isVisible())
                            delete c;
                });
            }
            return false;
        }
    };
    // The watcher is a child of the subwindow, so it is deleted along with it.
    sub->installEventFilter(new CloseWatch(sub, handle()));
    if (visible)
        sub->show();
    else
        sub->hide();
}

// The map entry and the active pointer are cleared before the subwindow is removed, since removal
// can signal an activation and the handler must not call into a child being destroyed. Everything
// here copes with a frame or subwindow that is already gone.
zMDIChildFrame::~zMDIChildFrame()
{
    QPointer<QMdiSubWindow> sub = child_->sub;
    if (frameWindow_ && frameWindow_->frame_) {
        auto& d = *frameWindow_->frame_;
        d.children.erase(sub.data());
        if (d.active == this)
            d.active = nullptr;
    }
    if (sub) {
        // The contents are taken out first, because deleting the subwindow would delete its child
        // widgets while this object still refers to its own.
        if (QWidget* w = qwidget())
            w->setParent(nullptr);
        if (frameWindow_ && frameWindow_->frame_)
            frameWindow_->frame_->mdi->removeSubWindow(sub);
        delete sub.data();
    }
}

void zMDIChildFrame::activate()
{
    if (!child_->sub)
        return;
    // Under an open modal dialog the child becomes the area's active one, and the dialog keeps the
    // focus: a posted command that activates a child must not take the keys from the question.
    QWidget* modal = QApplication::activeModalWidget();
    // The focus widget is noted before the activation, which can move the focus into the child; it
    // is given back only if it lies in the dialog itself.
    QWidget* focused = modal ? QApplication::focusWidget() : nullptr;
    frameWindow_->frame_->mdi->setActiveSubWindow(child_->sub);
    if (modal) {
        modal->activateWindow();
        if (focused && focused->window() == modal)
            focused->setFocus();
    }
}

bool zMDIChildFrame::isActive() const { return frameWindow_->activeChild() == this; }

// Returns whether the window accepted the close. The child object still exists on return, as its
// deletion is posted, so callers must not keep the pointer beyond the current handler.
bool zMDIChildFrame::close()
{
    if (!child_->sub)
        return false;
    return child_->sub->close();
}

void zMDIChildFrame::maximize()
{
    if (child_->sub)
        child_->sub->showMaximized();
}

void zMDIChildFrame::showChild()
{
    if (child_->sub) {
        child_->sub->show();
        qwidget()->show();
    }
}

void zMDIChildFrame::hideChild()
{
    if (child_->sub)
        child_->sub->hide();
}

// ---------------------------------------------------------------- margin frames

zMDIMarginFrame::zMDIMarginFrame(zMDIAppFrame* frame, Gravity gravity) : Window(frame), gravity_(gravity)
{
    // Any gravity other than Top puts the band below the child area. Bands on the same side stack
    // downwards in the order they are created.
    QWidget* band = gravity == Top ? frame->frame_->top : frame->frame_->bottom;
    qwidget()->setParent(band);
    auto* l = new QVBoxLayout(qwidget());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    static_cast<QVBoxLayout*>(band->layout())->addWidget(qwidget());
    qwidget()->show();
    frame->margins_.push_back(this);
}

zMDIMarginFrame::~zMDIMarginFrame()
{
    // By handle: a bar deleted elsewhere is gone from the registry.
    for (const WindowId id : bars_)
        delete Window::fromHandle(id);
    if (auto* f = dynamic_cast<zMDIAppFrame*>(parent()))
        std::erase(f->margins_, this);
}

// The band takes the bar over and deletes it in its destructor. Setting a bar again moves it to
// the end of the band but does not list it twice; a null bar, or one without a widget, is ignored.
void zMDIMarginFrame::setBar(Window* bar)
{
    if (!bar || !bar->qwidget())
        return;
    if (std::find(bars_.begin(), bars_.end(), bar->handle()) == bars_.end())
        bars_.push_back(bar->handle());
    bar->qwidget()->setParent(qwidget());
    qwidget()->layout()->addWidget(bar->qwidget());
    bar->qwidget()->show();
}

// ---------------------------------------------------------------- gravity sizers

namespace {
// The sizers of one parent are kept in creation order, which is also the order in which they take
// their space. One event filter serves all sizers of a parent.
struct SizerRegistry {
    std::map<const Window*, std::vector<zGravitySizer*>> byParent;
    std::map<const Window*, QObject*> filters;
};
SizerRegistry& sizers()
{
    static SizerRegistry r;
    return r;
}

class SizerFilter : public QObject {
public:
    explicit SizerFilter(Window* p) : p_(p) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            zGravitySizer::layout(p_);
        return false;
    }

private:
    Window* p_;
};
} // namespace

// Registers with the child's parent and lays that parent out at once. A null child or one without
// a parent is not registered, and the sizer then has no effect.
zGravitySizer::zGravitySizer(Window* child, Gravity gravity, int size) : child_(child), gravity_(gravity), size_(size)
{
    Window* p = child ? child->parent() : nullptr;
    if (!p || !p->qwidget())
        return;
    sizers().byParent[p].push_back(this);
    if (!sizers().filters.count(p)) {
        auto* f = new SizerFilter(p);
        f->setParent(p->qwidget());
        p->qwidget()->installEventFilter(f);
        sizers().filters[p] = f;
    }
    layout(p);
}

// The remaining children are not laid out here; they take up the freed space at the parent's next
// resize or show.
zGravitySizer::~zGravitySizer()
{
    for (auto& [p, list] : sizers().byParent)
        std::erase(list, this);
}

// Each sizer cuts a strip off what the earlier ones left. In a parent of 400 by 300, Top with 30,
// then Bottom with 20, then Fill give rows 0 to 30, 280 to 300 and 30 to 280, each 400 wide. Fill
// takes the rest without using it up, so sizers created after a Fill overlap it.
void zGravitySizer::layout(Window* parent)
{
    auto it = sizers().byParent.find(parent);
    if (it == sizers().byParent.end() || !parent->qwidget())
        return;
    Rect free{0, 0, parent->qwidget()->width(), parent->qwidget()->height()};
    for (zGravitySizer* s : it->second) {
        if (!s->child_ || !s->child_->qwidget())
            continue;
        Rect r = free;
        switch (s->gravity_) {
        case Top: r.bottom = free.top + s->size_; free.top = r.bottom; break;
        case Bottom: r.top = free.bottom - s->size_; free.bottom = r.top; break;
        case Left: r.right = free.left + s->size_; free.left = r.right; break;
        case Fill: break;
        }
        s->child_->setGeometry(r);
    }
}

// ---------------------------------------------------------------- floating tool windows

zDialogFrame::zDialogFrame(Window* owner, const RWCString& caption, const Rect& screenRect) : Window(owner)
{
    QWidget* w = qwidget();
    // The parent is the owner's top-level window, so the tool window floats above it. The Qt::Tool
    // type is also what lets AcceleratorFilter translate keys pressed in it.
    w->setParent(owner && owner->qwidget() ? owner->qwidget()->window() : nullptr, Qt::Tool);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setGeometry(screenRect.left, screenRect.top, screenRect.width(), screenRect.height());
    setCaption(caption);
}

// Shows the window without making it active, so the keys stay where the user was typing.
void zDialogFrame::showInactive()
{
    qwidget()->setAttribute(Qt::WA_ShowWithoutActivating);
    qwidget()->show();
}

// ---------------------------------------------------------------- status line

namespace {
class ProgressWidget : public QWidget {
public:
    int percent = 0;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        if (percent > 0) {
            // The filled part is a whole number of pixels: 35 percent of a width of 200 fills 70.
            // At 0 neither bar nor number is drawn.
            p.fillRect(QRect(0, 0, width() * std::min(percent, 100) / 100, height()), QColor(255, 255, 170));
            p.setPen(Qt::black);
            p.drawText(rect(), Qt::AlignCenter, QString::number(percent) + '%');
        }
        p.setPen(QColor(160, 160, 160));
        // An outline one pixel wide drawn on the full rectangle would fall one pixel outside on
        // the right and bottom, hence the adjustment.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

struct zStatusLineEZ::StatusImpl {
    QLabel* first = nullptr;
    QHBoxLayout* row = nullptr;
    std::map<int, QLabel*> items;
};

zStatusLineEZ::zStatusLineEZ(Window* parent) : Window(parent), status_(std::make_unique<StatusImpl>())
{
    QWidget* w = qwidget();
    w->setFixedHeight(24);
    status_->row = new QHBoxLayout(w);
    status_->row->setContentsMargins(2, 2, 2, 2);
    status_->row->setSpacing(2);
    status_->first = new QLabel(w);
    status_->first->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The pane takes the width the line has: a long text is cut at its end, the frame keeps its size.
    status_->first->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->row->addWidget(status_->first, 1);
    setBackgroundColor(colors::ButtonFace);
    // Becomes the frame's status line only when made directly on a frame that has none yet;
    // otherwise setStatusLine must be called.
    if (auto* f = dynamic_cast<zMDIAppFrame*>(parent); f && !f->statusLine())
        f->setStatusLine(this);
}

// Searches all ancestors, since the line may sit in a band below the frame that shows it. Only a
// frame that still refers to this line is cleared.
zStatusLineEZ::~zStatusLineEZ()
{
    for (Window* w = parent(); w; w = w->parent())
        if (auto* f = dynamic_cast<zMDIAppFrame*>(w); f && f->statusLine() == this)
            f->setStatusLine(nullptr);
}

void zStatusLineEZ::setText(const RWCString& text)
{
    // Painted at once, as the work that set it runs on; the same text again shows nothing new.
    const QString shown = toQString(text);
    if (shown == status_->first->text())
        return;
    status_->first->setText(shown);
    status_->first->repaint();
}

RWCString zStatusLineEZ::text() const { return fromQString(status_->first->text()); }

// The id should be new on this line: a repeated id replaces the map entry, while the earlier label
// stays in the row, out of reach of setItemText.
void zStatusLineEZ::addItem(int id, int widthPixels, const RWCString& text)
{
    auto* l = new QLabel(qwidget());
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setFixedWidth(widthPixels);
    l->setText(toQString(text));
    status_->row->addWidget(l);
    status_->items[id] = l;
}

bool zStatusLineEZ::hasItem(int id) const { return status_->items.count(id) != 0; }

void zStatusLineEZ::setItemText(int id, const RWCString& text)
{
    auto it = status_->items.find(id);
    if (it == status_->items.end())
        return;
    it->second->setText(toQString(text));
    it->second->repaint();
}

RWCString zStatusLineEZ::itemText(int id) const
{
    auto it = status_->items.find(id);
    return it == status_->items.end() ? RWCString() : fromQString(it->second->text());
}

// A line has at most one progress item. Further calls return the existing one and ignore the
// width; the line keeps ownership of it.
zStatusLineEZ::Progress* zStatusLineEZ::addProgressItem(int widthPixels)
{
    if (progress_)
        return progress_.get();
    auto* w = new ProgressWidget(qwidget());
    w->setFixedWidth(widthPixels);
    status_->row->addWidget(w);
    progress_ = std::make_unique<Progress>();
    progress_->widget_ = w;
    return progress_.get();
}

// Values outside 0 to 100 are clamped, so 130 shows as 100. An unchanged value paints nothing,
// which keeps frequent calls cheap; a new one is painted immediately, without waiting for the
// event loop.
void zStatusLineEZ::Progress::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_)
        return;
    percent_ = percent;
    auto* w = static_cast<ProgressWidget*>(widget_);
    w->percent = percent_;
    w->repaint();
}

// Matches what is painted: "35%" for 35, and an empty text at 0.
RWCString zStatusLineEZ::Progress::text() const
{
    return percent_ > 0 ? RWCString(std::to_string(percent_).c_str()) + "%" : RWCString();
}

// ---------------------------------------------------------------- toolbar

zToolButton::zToolButton(zToolbar* bar, int commandId, const zBitmap& strip, const Rect& source, Point position,
                         const RWCString& toolTip)
    : zControl(bar, new QToolButton(), commandId, "button", 0), bar_(bar), picture_(strip.copy(source))
{
    auto* b = static_cast<QToolButton*>(qwidget());
    b->setIcon(QIcon(QPixmap::fromImage(picture_.image())));
    b->setIconSize(QSize(source.width(), source.height()));
    // The button is 8 pixels larger than its picture each way, so a 16 by 16 cell makes a button
    // of 24 by 24.
    b->setGeometry(position.x, position.y, source.width() + 8, source.height() + 8);
    // Without focus, a click on the toolbar does not pull the cursor out of the field being
    // edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    if (toolTip.length())
        setToolTip(toolTip);
    // A click hook that returns true has handled the click, and the command is not sent.
    QObject::connect(b, &QToolButton::clicked, b, [this] {
        if (!runClickHook())
            bar_->sendCommand(id());
    });
}

// The sense is inverted: Qt's auto-raise draws a button flat until the mouse is over it, so a
// raised button has it turned off.
void zToolButton::setRaised(bool on)
{
    raised_ = on;
    static_cast<QToolButton*>(qwidget())->setAutoRaise(!on);
}

// Goes through Qt's click, so it takes the same path as the mouse, hook included, and a disabled
// button does nothing.
void zToolButton::click() { static_cast<QToolButton*>(qwidget())->click(); }

// Registers with the nearest frame at or above the target, so that enableCommand on that frame
// reaches these buttons. A toolbar without such a frame works but is not updated by it.
zToolbar::zToolbar(Window* parent, Window* target, int height) : Window(parent), target_(target)
{
    qwidget()->setFixedHeight(height);
    setBackgroundColor(colors::ButtonFace);
    for (Window* w = target; w; w = w->parent())
        if (auto* f = dynamic_cast<zMDIAppFrame*>(w)) {
            f->addToolbar(this);
            break;
        }
}

// Repeats the constructor's walk, so the target must still exist when the toolbar is destroyed.
zToolbar::~zToolbar()
{
    for (Window* w = target_; w; w = w->parent())
        if (auto* f = dynamic_cast<zMDIAppFrame*>(w)) {
            f->removeToolbar(this);
            break;
        }
}

zToolButton* zToolbar::addButton(int commandId, const zBitmap& strip, int index, int cellSize, Point position,
                                 const RWCString& toolTip)
{
    // The strip holds square cells side by side: index 3 with a cell size of 16 cuts the pixels
    // from x = 48 to 64.
    auto* b = new zToolButton(this, commandId, strip, Rect::fromSize(index * cellSize, 0, cellSize, cellSize),
                              position, toolTip);
    buttons_.push_back(b);
    return b;
}

// Converts dialog units to pixels with factors taken from the font. Each value is rounded by
// itself, halves away from zero: at 1.5 pixels per unit, 10 becomes 15 and 41 becomes 62.
Rect zToolbar::toPixels(const res::Rect& du) const
{
    double ux = 1.5, uy = 1.5;
    dialogUnitBase(res::FontDef{RWCString("Helv"), 8, 400, false}, &ux, &uy);
    return Rect::fromSize(static_cast<int>(std::lround(du.x * ux)), static_cast<int>(std::lround(du.y * uy)),
                          static_cast<int>(std::lround(du.w * ux)), static_cast<int>(std::lround(du.h * uy)));
}

zComboBoxFull* zToolbar::addComboBox(int id, const res::Rect& du)
{
    auto* c = new zComboBoxFull(this, id, nullptr);
    Rect r = toPixels(du);
    // The rectangle's height is the dropped list's; the box itself keeps its own height.
    c->setGeometry(Rect::fromSize(r.left, r.top, r.width(), c->qwidget()->sizeHint().height()));
    // The list height is given as a multiple of the box height: 120 pixels over a box of 24 gives
    // 5. The inner limit prevents a division by zero and the outer one keeps at least 1.
    c->setDropHeight(std::max(1, r.height() / std::max(1, c->qwidget()->sizeHint().height())));
    return c;
}

zStaticText* zToolbar::addLabel(int id, const RWCString& text, const res::Rect& du)
{
    auto* l = new zStaticText(this, id, text);
    l->setGeometry(toPixels(du));
    return l;
}

zToolButton* zToolbar::button(int commandId) const
{
    for (zToolButton* b : buttons_)
        if (b->id() == commandId)
            return b;
    return nullptr;
}

std::vector<zToolButton*> zToolbar::buttons() const { return buttons_; }

// Applies to each button with the command, as the same one may appear more than once; an unknown
// command changes nothing.
void zToolbar::enableButton(int commandId, bool on)
{
    for (zToolButton* b : buttons_)
        if (b->id() == commandId)
            b->enable(on);
}

// When the target is a frame, the command takes the full dispatch path, menu bindings included.
// Any other target gets onCommand directly, and without a target the click has no effect.
void zToolbar::sendCommand(int commandId)
{
    kit::CommandEvent e(static_cast<std::uint16_t>(commandId));
    if (auto* f = dynamic_cast<zMDIAppFrame*>(target_))
        f->dispatchCommand(e);
    else if (target_)
        target_->onCommand(e);
}

// ---------------------------------------------------------------- splash

zSplash::zSplash(int bitmapId, int milliseconds) : Window(nullptr)
{
    picture_.loadResource(bitmapId);
    QWidget* w = qwidget();
    w->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // The picture covers the window: no background is painted under it.
    if (!picture_.isNull())
        w->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without a picture the window falls back to 400 by 260.
    const int width = picture_.isNull() ? 400 : picture_.width(), height = picture_.isNull() ? 260 : picture_.height();
    w->resize(width, height);
    if (QScreen* s = QApplication::primaryScreen())
        w->move(s->availableGeometry().center() - QPoint(width / 2, height / 2));
    w->show();
    QPointer<QWidget> guard(w);
    // The timer only hides the window; the object stays until its owner deletes it. With the
    // widget as context the timer call is dropped if the widget goes first.
    QTimer::singleShot(milliseconds, w, [guard] {
        if (guard)
            guard->hide();
    });
}

zSplash::~zSplash() = default;

bool zSplash::isShowing() const { return qwidget() && qwidget()->isVisible(); }

// A click with any button dismisses the splash before its time is up.
int zSplash::onMouseDown(int button, Point p)
{
    (void)button;
    (void)p;
    hide();
    return 1;
}

int zSplash::draw(Display& d)
{
    if (!picture_.isNull())
        d.drawBitmapAt(picture_, 0, 0);
    return 1;
}

} // namespace kit::gui
