/*
 * Builds push buttons, bitmap buttons, check boxes and radio buttons over Qt widgets and routes
 * their clicks. Qt's clicked signal enters a lambda or clicked(), which runs the click hook before
 * the control's own handler; a push button without a handler sends its id to the parent as a
 * command. Radio buttons first pass the click to the controllers registered under their parent
 * window, a registry that controllers join on construction and leave on destruction. Bound ints
 * change only in transfer().
 */
#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/WindowImpl.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace kit::gui {

namespace {

QString displayText(const RWCString& t) { return toQString(t); }

} // namespace

// ---------------------------------------------------------------- buttons

zPushButton::zPushButton(Window* parent, int id, const RWCString& text, bool isDefault, unsigned style)
    : zPushButton(parent, id, text, isDefault, style, new QPushButton())
{
}

zPushButton::zPushButton(Window* parent, int id, const RWCString& text, bool isDefault, unsigned style, QWidget* button)
    : zControl(parent, button, id, "button", style), default_(isDefault)
{
    auto* b = static_cast<QPushButton*>(qwidget());
    b->setText(displayText(text));
    // Qt makes buttons in a dialog auto-default, so Enter would press whichever has the focus;
    // here only the explicit default flag counts.
    b->setAutoDefault(false);
    b->setDefault(isDefault);
    QObject::connect(b, &QPushButton::clicked, b, [this] { clicked(); });
}

// Goes through Qt's own click, so the hook and handler run as for a mouse click, and a disabled
// button does nothing.
void zPushButton::click() { static_cast<QPushButton*>(qwidget())->click(); }
void zPushButton::setDefault(bool on)
{
    default_ = on;
    static_cast<QPushButton*>(qwidget())->setDefault(on);
}

int zPushButton::clicked()
{
    // The hook may destroy this button, for example by closing its window. The guard is tested
    // after the hook has run, and once it is null no member may be touched.
    if (QPointer<QWidget> guard(qwidget()); runClickHook() || !guard)
        return 1;
    // A handler replaces the command: its answer is returned and the parent is not told.
    if (!onClick_.empty())
        return onClick_(this);
    if (Window* p = parent()) {
        kit::CommandEvent e(static_cast<std::uint16_t>(id()));
        return p->onCommand(e);
    }
    return 0;
}

// Paints in three stages: the owner's draw(), then the bitmap on an empty button face, then Qt's
// normal look. Until owner is set, it behaves as a plain QPushButton.
class BitmapButtonWidget : public QPushButton {
public:
    zBitmapButton* owner = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (owner) {
            QPainter p(this);
            ScreenDisplay d(logicalDpiY());
            d.attach(&p, Size{width(), height()});
            const int handled = owner->draw(d);
            d.detach();
            if (handled)
                return;
            // Qt allows one active painter per widget, so this one must end before the next
            // begins.
            p.end();
            if (!owner->bitmap().isNull()) {
                // The button face without its text, then the bitmap centred; the text stays the
                // control's (mnemonic, the dialog layer's searches).
                QStylePainter sp(this);
                QStyleOptionButton opt;
                initStyleOption(&opt);
                opt.text.clear();
                sp.drawControl(QStyle::CE_PushButton, opt);
                sp.end();
                QPainter q(this);
                const QImage& img = owner->bitmap().image();
                // Centres the image: a 16-pixel one in an 80-pixel width starts at 32. A larger
                // image gets a negative offset and is cropped on both sides.
                q.drawImage(QPoint((width() - img.width()) / 2, (height() - img.height()) / 2), img);
                return;
            }
        }
        QPushButton::paintEvent(e);
    }
    void enterEvent(QEnterEvent* e) override
    {
        if (owner)
            owner->setHover(true);
        QPushButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        if (owner)
            owner->setHover(false);
        QPushButton::leaveEvent(e);
    }
};

zBitmapButton::zBitmapButton(Window* parent, int id, const RWCString& text, const zBitmap& bitmap, unsigned style)
    : zPushButton(parent, id, text, false, style, new BitmapButtonWidget())
{
    static_cast<BitmapButtonWidget*>(qwidget())->owner = this;
    bitmap_ = bitmap;
}

void zBitmapButton::setBitmap(const zBitmap& b)
{
    bitmap_ = b;
    invalidate();
}
bool zBitmapButton::isPressed() const { return static_cast<QPushButton*>(qwidget())->isDown(); }
void zBitmapButton::setHover(bool on)
{
    if (hover_ != on) {
        hover_ = on;
        invalidate();
    }
}

zCheckBox::zCheckBox(Window* parent, int id, const RWCString& text, int* bound, unsigned style)
    : zControl(parent, new QCheckBox(), id, "button", style), bound_(bound)
{
    auto* c = static_cast<QCheckBox*>(qwidget());
    c->setText(displayText(text));
    QObject::connect(c, &QCheckBox::clicked, c, [this] {
        // The box has already toggled here, and the hook's answer is ignored; only the loss of the
        // widget stops the handler.
        QPointer<QWidget> guard(qwidget());
        runClickHook();
        if (guard)
            onClick_(this);
    });
    showValue();
}
bool zCheckBox::isChecked() const { return static_cast<QCheckBox*>(qwidget())->isChecked(); }
void zCheckBox::setChecked(bool on) { static_cast<QCheckBox*>(qwidget())->setChecked(on); }
void zCheckBox::transfer()
{
    if (bound_)
        *bound_ = isChecked() ? 1 : 0;
}
void zCheckBox::showValue()
{
    // Any nonzero value checks the box, but transfer() writes back 1, so a bound 5 becomes 1.
    if (bound_)
        setChecked(*bound_ != 0);
}

zRadioButton::zRadioButton(Window* parent, int id, const RWCString& text, unsigned style)
    : zControl(parent, new QRadioButton(), id, "button", style)
{
    auto* r = static_cast<QRadioButton*>(qwidget());
    r->setText(displayText(text));
    // Qt's exclusivity spans all radio buttons of one parent widget and would mix separate groups;
    // the controllers keep each id range exclusive instead.
    r->setAutoExclusive(false);
    r->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(r, &QRadioButton::clicked, r, [this, r] {
        r->setChecked(true);   // a radio button is never unchecked by its own click
        auto& list = controllers().byParent[this->parent()];
        // Iterates over a copy, so a change to the registered list cannot upset the loop. The
        // group is settled before the hook and handler run.
        for (zRadioController* c : std::vector<zRadioController*>(list))
            c->buttonClicked(this);
        QPointer<QWidget> guard(qwidget());
        runClickHook();
        if (guard)
            onClick_(this);
    });
}
bool zRadioButton::isChecked() const { return static_cast<QRadioButton*>(qwidget())->isChecked(); }
void zRadioButton::setChecked(bool on) { static_cast<QRadioButton*>(qwidget())->setChecked(on); }

zRadioController::zRadioController(Window* parent, int firstId, int lastId, int* bound)
    : parent_(parent), first_(firstId), last_(lastId), bound_(bound)
{
    controllers().byParent[parent].push_back(this);
}

zRadioController::~zRadioController()
{
    auto& list = controllers().byParent[parent_];
    std::erase(list, this);
    if (list.empty())
        controllers().byParent.erase(parent_);
}

std::vector<zRadioButton*> zRadioController::buttons() const
{
    std::vector<zRadioButton*> out;
    // Looked up afresh on each call, so buttons created after the controller are found too.
    for (zControl* c : controlsOf(parent_))
        if (auto* r = dynamic_cast<zRadioButton*>(c); r && r->id() >= first_ && r->id() <= last_)
            out.push_back(r);
    return out;
}

int zRadioController::checkedId() const
{
    for (zRadioButton* r : buttons())
        if (r->isChecked())
            return r->id();
    // With no button checked the answer is 0, which transfer() then stores.
    return 0;
}

void zRadioController::check(int id)
{
    // An id that matches no button in the range unchecks them all.
    for (zRadioButton* r : buttons())
        r->setChecked(r->id() == id);
}

void zRadioController::transfer()
{
    if (bound_)
        *bound_ = checkedId();
}

// With ranges 10 to 12 and 20 to 22 over one int holding 21, the first controller does nothing and
// the second checks 21.
void zRadioController::showValue()
{
    if (!bound_)
        return;
    // Only a value of this range changes the buttons, so controllers sharing one int keep theirs.
    if (*bound_ >= first_ && *bound_ <= last_)
        check(*bound_);
}

void zRadioController::buttonClicked(zRadioButton* b)
{
    // Every controller of the parent hears each click, so those of other ranges must ignore it.
    if (b->id() < first_ || b->id() > last_)
        return;
    check(b->id());
}

} // namespace kit::gui
