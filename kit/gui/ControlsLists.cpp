/*
 * Builds combo boxes, list boxes and a one-line spinner list on QComboBox and QListWidget, with
 * bound strings copied in by showValue and out by transfer. A combo box that cannot be edited also
 * remembers a text missing from its items and shows it as the placeholder, so the value survives
 * until an item is chosen. Combo selections made by code are kept from onChange_, while list
 * selections report whoever made them. In the spinner, scroll bar actions become messages that
 * move the selection one item, and the view follows the selection.
 */
#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/WindowImpl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kit::gui {

// ---------------------------------------------------------------- combo boxes

zComboBoxStatic::zComboBoxStatic(Window* parent, int id, RWCString* bound, unsigned style)
    : zComboBoxStatic(parent, id, bound, style, false)
{
}

zComboBoxStatic::zComboBoxStatic(Window* parent, int id, RWCString* bound, unsigned style, bool editable)
    : zControl(parent, new QComboBox(), id, "combobox", style), bound_(bound)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    c->setEditable(editable);
    // Return in an editable box must not add the typed text to the items.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(10);
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] {
        if (!quiet_)
            onChange_(this);
    });
    // The box has no items yet, so in a box that cannot be edited the bound text goes to shown_
    // and the placeholder.
    showValue();
}

int zComboBoxStatic::add(const RWCString& item)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    QSignalBlocker b(c);
    const QString keep = c->currentText();
    c->addItem(toQString(item));
    // Qt may make the first item added to an empty box current. The index is put back to -1 so
    // that the box goes on showing shown_; an editable box gets its typed text back instead.
    if (c->isEditable())
        c->setEditText(keep);
    else if (c->count() == 1)
        c->setCurrentIndex(-1);
    return c->count() - 1;
}

void zComboBoxStatic::clear()
{
    auto* c = static_cast<QComboBox*>(qwidget());
    // Read before the items go, because text() may come from the current item.
    const RWCString t = text();
    QSignalBlocker b(c);
    c->clear();
    keepShown(t);
}

// Holds a text that no item stands for. text() returns shown_ while no item is current, so the
// blank used as placeholder does not leak into the value.
void zComboBoxStatic::keepShown(const RWCString& t)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    if (c->isEditable())
        return;
    shown_ = t;
    // An empty placeholder would make the box select its first item: a blank shows nothing instead.
    QSignalBlocker b(c);
    c->setPlaceholderText(t.isNull() ? QStringLiteral(" ") : toQString(t));
}

int zComboBoxStatic::count() const { return static_cast<QComboBox*>(qwidget())->count(); }
RWCString zComboBoxStatic::itemText(int i) const { return fromQString(static_cast<QComboBox*>(qwidget())->itemText(i)); }
int zComboBoxStatic::selected() const { return static_cast<QComboBox*>(qwidget())->currentIndex(); }
void zComboBoxStatic::select(int i)
{
    // quiet_ holds back onChange_ alone; other listeners to the combo box still hear of the new
    // index.
    quiet_ = true;
    static_cast<QComboBox*>(qwidget())->setCurrentIndex(i);
    quiet_ = false;
    // Selecting nothing also forgets the remembered text, so the box turns blank.
    if (i < 0)
        keepShown(RWCString());
}
bool zComboBoxStatic::selectText(const RWCString& t)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    const int i = c->findText(toQString(t), Qt::MatchExactly);
    select(i);
    return i >= 0;
}
void zComboBoxStatic::setDropHeight(int items) { static_cast<QComboBox*>(qwidget())->setMaxVisibleItems(std::max(1, items)); }
void zComboBoxStatic::fitWidthToItems()
{
    auto* c = static_cast<QComboBox*>(qwidget());
    // The style's own measure of the box for its longest item: text, frame and arrow.
    const QComboBox::SizeAdjustPolicy keep = c->sizeAdjustPolicy();
    // The policy is switched just for the measurement, since sizeHint covers the longest item
    // under AdjustToContents, and then put back.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int wanted = c->sizeHint().width();
    c->setSizeAdjustPolicy(keep);
    const Rect g = geometry();
    // The box is widened if needed but not narrowed.
    if (wanted > g.width())
        setGeometry(Rect::fromSize(g.left, g.top, wanted, g.height()));
    int longest = 0;
    for (int i = 0; i < c->count(); ++i)
        longest = std::max(longest, c->view()->fontMetrics().horizontalAdvance(c->itemText(i)));
    const int listFrame = 2 * c->view()->frameWidth() + c->view()->verticalScrollBar()->sizeHint().width();
    // Uses the width after any widening above. With a longest item of 120, a frame of 1 and a
    // scroll bar of 15, the list needs 120 + 17 + 16 = 153, so under a box 100 wide it opens 153
    // wide.
    c->view()->setMinimumWidth(std::max(c->width(), longest + listFrame + 16));
}
bool zComboBoxStatic::isDroppedDown() const
{
    auto* c = static_cast<QComboBox*>(qwidget());
    return c->view() && c->view()->isVisible();
}
RWCString zComboBoxStatic::text() const
{
    auto* c = static_cast<QComboBox*>(qwidget());
    if (!c->isEditable() && c->currentIndex() < 0)
        return shown_;
    return fromQString(c->currentText());
}
void zComboBoxStatic::setText(const RWCString& t)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    if (c->isEditable()) {
        QSignalBlocker b(c);
        c->setEditText(toQString(t));
    } else if (!selectText(t)) {
        // Must follow selectText, whose failed search has just cleared shown_ through select(-1).
        // With no item "Oslo", the index is -1, yet text() returns "Oslo" and transfer writes it
        // back.
        keepShown(t);
    }
}
void zComboBoxStatic::transfer()
{
    if (bound_)
        *bound_ = text();
}
void zComboBoxStatic::showValue()
{
    if (bound_)
        setText(*bound_);
}

zComboBoxFull::zComboBoxFull(Window* parent, int id, RWCString* bound, unsigned style)
    : zComboBoxStatic(parent, id, bound, style, true)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    // The base constructor made the box editable, so the line edit exists. With a null filter the
    // validator just drops characters outside Windows-1252.
    c->lineEdit()->setValidator(new FilterValidator(c->lineEdit(), nullptr));
}
void zComboBoxFull::setEditText(const RWCString& t) { zComboBoxStatic::setText(t); }
RWCString zComboBoxFull::editText() const { return text(); }
void zComboBoxFull::selectAll() { static_cast<QComboBox*>(qwidget())->lineEdit()->selectAll(); }

// ---------------------------------------------------------------- list boxes

zListBox::zListBox(Window* parent, int id, RWCString* bound, unsigned style) : zListBox(parent, id, bound, style, false) {}

zListBox::zListBox(Window* parent, int id, RWCString* bound, unsigned style, bool spinner)
    : zControl(parent, new QListWidget(), id, "listbox", style), bound_(bound)
{
    auto* l = static_cast<QListWidget*>(qwidget());
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fires for select() as well as for the user, so a handler that selects another item is
    // entered again.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int) { onChange_(this); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this](QListWidgetItem*) { onDoubleClick_(this); });
    // The spinner calls showValue itself, once its scrolling is set up.
    if (!spinner)
        showValue();
}

int zListBox::add(const RWCString& item)
{
    auto* l = static_cast<QListWidget*>(qwidget());
    l->addItem(toQString(item));
    return l->count() - 1;
}

void zListBox::clear() { static_cast<QListWidget*>(qwidget())->clear(); }
int zListBox::count() const { return static_cast<QListWidget*>(qwidget())->count(); }

RWCString zListBox::itemText(int i) const
{
    const QListWidgetItem* it = static_cast<QListWidget*>(qwidget())->item(i);
    // An index outside the list gives an empty string; text() relies on this when nothing is
    // selected and selected() is -1.
    return it ? fromQString(it->text()) : RWCString();
}

int zListBox::selected() const { return static_cast<QListWidget*>(qwidget())->currentRow(); }

void zListBox::select(int i)
{
    auto* l = static_cast<QListWidget*>(qwidget());
    // An index outside the list clears the current row.
    l->setCurrentRow(i >= 0 && i < l->count() ? i : -1);
}

// The first of several equal items is taken; without a match the selection is cleared.
bool zListBox::selectText(const RWCString& t)
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == t) {
            select(i);
            return true;
        }
    select(-1);
    return false;
}

RWCString zListBox::text() const { return itemText(selected()); }

void zListBox::transfer()
{
    if (bound_)
        *bound_ = text();
}

void zListBox::showValue()
{
    // A null bound string leaves the selection as it is.
    if (bound_ && !bound_->isNull())
        selectText(*bound_);
}

namespace {

// The spinner's scroll bar: an action a person starts does not move the list; it becomes one
// step up or down (message 277) for the control, after the scroll bar's own handler returned.
void hookSpinner(zSpinListBox* box, QListWidget* l)
{
    QScrollBar* bar = l->verticalScrollBar();
    // Qt emits actionTriggered after moving the slider position but before changing the value, so
    // the two can be compared here and the move undone.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, l, [box, bar](int action) {
        int direction = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: case QAbstractSlider::SliderPageStepSub: direction = -1; break;
        case QAbstractSlider::SliderSingleStepAdd: case QAbstractSlider::SliderPageStepAdd: direction = 1; break;
        case QAbstractSlider::SliderMove:
            // A drag counts as one step however far it goes: from value 3 to slider position 5
            // gives 1.
            direction = bar->sliderPosition() < bar->value() ? -1 : bar->sliderPosition() > bar->value() ? 1 : 0;
            break;
        default: break;
        }
        // Putting the slider back on the value cancels the scroll. Actions with no direction, such
        // as a jump to either end, are cancelled as well and post nothing.
        bar->setSliderPosition(bar->value());
        if (direction)
            box->postMessage(kit::msg::VScroll, direction < 0 ? kit::msg::ScrollUp : kit::msg::ScrollDown,
                             static_cast<std::intptr_t>(box->handle()));
    });
    // Each item is exactly as high as the box shows, so one item shows whole and alone.
    struct FitRows : QObject {
        explicit FitRows(QListWidget* l) : QObject(l), l_(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize)
                fit();
            // The event is observed, not consumed, so the viewport still handles its resize.
            return false;
        }
        void fit()
        {
            // At least 1, so that rows keep a height while the viewport has none.
            const int h = std::max(1, l_->viewport()->height());
            for (int i = 0; i < l_->count(); ++i)
                l_->item(i)->setSizeHint(QSize(0, h));
            // New row heights can shift the view, so the current item is brought back to the top.
            if (QListWidgetItem* it = l_->currentItem())
                l_->scrollToItem(it, QAbstractItemView::PositionAtTop);
        }
        QListWidget* l_;
    };
    auto* fit = new FitRows(l);
    l->viewport()->installEventFilter(fit);
    QObject::connect(l->model(), &QAbstractItemModel::rowsInserted, fit, [fit] { fit->fit(); });
    // Whatever moved the selection, the selected item is the line shown.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [l](int row) {
        // The item is null when the selection is cleared, and the view then stays put.
        if (QListWidgetItem* it = l->item(row))
            l->scrollToItem(it, QAbstractItemView::PositionAtTop);
    });
}

} // namespace

zSpinListBox::zSpinListBox(Window* parent, int id, RWCString* bound, unsigned style)
    : zListBox(parent, id, bound, style, true)
{
    auto* l = static_cast<QListWidget*>(qwidget());
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hooked before showValue, so a selection made there already scrolls into view.
    hookSpinner(this, l);
    showValue();
}

// Builds the same kind of message that the scroll bar posts, so calls from code follow the same
// stepping rules in handleMessage.
void zSpinListBox::scroll(std::uintptr_t code)
{
    kit::Message m(kit::msg::VScroll, code, static_cast<std::intptr_t>(handle()));
    sendMessage(m);
}

int zSpinListBox::handleMessage(kit::Message& m)
{
    // The base control goes first; a nonzero result means the message is dealt with and no step
    // follows.
    if (const int r = zControl::handleMessage(m))
        return r;
    if (m.msg != kit::msg::VScroll)
        return 0;
    // The action sits in the low word; anything in the high word is masked off.
    const std::uintptr_t code = m.wParam & 0xFFFF;
    const int current = selected();
    if (code == kit::msg::ScrollUp) {
        // No wrap at the ends: the message still counts as handled, but the selection stays.
        if (current > 0)
            select(current - 1);
        return 1;
    }
    if (code == kit::msg::ScrollDown) {
        // With nothing selected current is -1, so a step down picks the first item, if there is
        // one, and a step up does nothing.
        if (current + 1 < count())
            select(current + 1);
        return 1;
    }
    return 0;
}

} // namespace kit::gui
