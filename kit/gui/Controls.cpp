#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/Resources.h"
#include "kit/gui/WindowImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace kit::gui {

namespace {

// Win32 static texts: "&" marks a mnemonic, "&&" is one ampersand.
QString labelText(const RWCString& t)
{
    QString s = toQString(t);
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

} // namespace

ControllerRegistry& controllers()
{
    static ControllerRegistry r;
    return r;
}

// ---------------------------------------------------------------- base

zControl::zControl(Window* parent, QWidget* w, int id, const RWCString& className, unsigned style)
    : Window(parent, w), id_(id), className_(className), style_(style)
{
    if (style & res::TabStop)
        w->setFocusPolicy(Qt::StrongFocus);
    if (style & res::Disabled)
        w->setEnabled(false);
    if (!(style & res::Hidden))
        w->show();
    else
        w->hide();
    if (auto* host = dynamic_cast<ControlHost*>(parent))
        host->adoptControl(this);
}

zControl::~zControl()
{
    if (host_)
        host_->forgetControl(this);
    if (keyFilter_) {
        if (qwidget())
            qwidget()->removeEventFilter(keyFilter_);
        delete keyFilter_;
    }
}

ControlKind zControl::kind() const
{
    if (className_ == "button")
        return ControlKind::Button;
    if (className_ == "listbox")
        return ControlKind::ListBox;
    if (className_ == "static")
        return ControlKind::Static;
    if (className_ == "edit")
        return ControlKind::Edit;
    if (className_ == "combobox")
        return ControlKind::ComboBox;
    return ControlKind::Other;
}

bool zControl::acceptsFocus() const { return qwidget() && qwidget()->focusPolicy() != Qt::NoFocus; }

RWCString zControl::toolTip() const { return qwidget() ? fromQString(qwidget()->toolTip()) : RWCString(); }

bool KeyEvent::controlHandling()
{
    if (handled_ || !runControl_)
        return false;
    handled_ = true;
    runControl_();
    return true;
}

namespace {

unsigned kitModifiers(Qt::KeyboardModifiers m)
{
    unsigned k = 0;
    if (m & Qt::ShiftModifier)
        k |= ShiftKey;
    if (m & Qt::ControlModifier)
        k |= ControlKey;
    if (m & Qt::AltModifier)
        k |= AltKey;
    return k;
}

// Runs before the control's own event handling: the hook sees the key first and may let the
// control handle it, then decides whether it goes on.
class KeyHookFilter : public QObject {
public:
    explicit KeyHookFilter(zControl* c) : c_(c) {}

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || obj != c_->qwidget() || busy_)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        KeyEvent k;
        k.key = virtualKeyFromQt(ke->key());
        // "&" has the code of Up, "(" that of Down, "{" that of F12: a character is never its code.
        if (!k.key && !ke->text().isEmpty())
            k.key = vk::Packet;
        k.modifiers = kitModifiers(ke->modifiers());
        k.control = c_;
        QWidget* w = c_->qwidget();
        QPointer<QWidget> guard(w);
        bool accepted = false;
        // Buttons use no arrow keys of their own (moving between buttons is the dialog's business).
        const bool arrow = ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Left ||
                           ke->key() == Qt::Key_Right;
        const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
        k.runControl_ = [this, w, ke, guard, &accepted, arrow, button] {
            if (!guard)
                return;
            if (arrow && button) {
                accepted = false;
                return;
            }
            busy_ = true;
            ke->accept();
            static_cast<QObject*>(w)->event(ke);
            accepted = ke->isAccepted();
            busy_ = false;
        };
        const int r = c_->runKeyHook(k);
        if (r) {
            ke->accept();
            return true;
        }
        if (!k.controlHandled())
            return false;
        // The control has had the key: what it did not use goes on to the parent.
        if (accepted)
            ke->accept();
        else
            ke->ignore();
        return true;
    }

private:
    zControl* c_;
    bool busy_ = false;
};

} // namespace

void zControl::setKeyHook(kit::Callback<int(KeyEvent&)> hook)
{
    keyHook_ = std::move(hook);
    if (!keyHook_.empty() && !keyFilter_ && qwidget()) {
        keyFilter_ = new KeyHookFilter(this);
        qwidget()->installEventFilter(keyFilter_);
    }
}

int zControl::runKeyHook(KeyEvent& e) { return keyHook_(e); }

void zControl::setFocusHook(kit::Callback<int(zControl*, bool)> hook)
{
    if (hook.empty()) {
        impl()->focusHook = nullptr;
        return;
    }
    impl()->focusHook = [this, hook](bool gained) { hook(this, gained); };
}

void zControl::setClickHook(kit::Callback<int(zControl*)> hook) { clickHook_ = std::move(hook); }

int zControl::handleMessage(kit::Message& m) { return messageHook_.empty() ? 0 : messageHook_(this, m); }

int zControl::runClickHook() { return clickHook_(this); }

// ---------------------------------------------------------------- control hosts

ControlHost::~ControlHost()
{
    for (zControl* c : controls_)
        c->host_ = nullptr;
    for (zControl* c : pending_)
        c->host_ = nullptr;
}

zControl* ControlHost::control(int id) const
{
    for (zControl* c : controls())
        if (c->id() == id)
            return c;
    return nullptr;
}

zControl* ControlHost::focusedControl() const
{
    QWidget* f = QApplication::focusWidget();
    if (!f)
        return nullptr;
    for (zControl* c : controls())
        if (c->qwidget() && (c->qwidget() == f || c->qwidget()->isAncestorOf(f)))
            return c;
    return nullptr;
}

void ControlHost::adoptControl(zControl* c)
{
    c->host_ = this;
    if (building_)
        controls_.push_back(c);
    else
        pending_.push_back(c);
}

void ControlHost::forgetControl(zControl* c)
{
    std::erase(controls_, c);
    std::erase(pending_, c);
    c->host_ = nullptr;
}

void ControlHost::resolveControls() const
{
    if (pending_.empty())
        return;
    std::vector<zControl*> pending;
    pending.swap(pending_);
    bool replaced = false;
    for (zControl* c : pending) {
        zControl* old = nullptr;
        if (c->id() != -1)
            for (zControl* o : controls_)
                if (o->id() == c->id())
                    old = o;
        if (old) {
            replace(old, c);
            replaced = true;
        } else {
            controls_.push_back(c);
        }
    }
    if (replaced) {
        // Keyboard order follows creation order.
        QWidget* prev = nullptr;
        for (zControl* c : controls_) {
            QWidget* w = c->qwidget();
            if (!w || w->focusPolicy() == Qt::NoFocus)
                continue;
            if (prev)
                QWidget::setTabOrder(prev, w);
            prev = w;
        }
    }
}

void ControlHost::replace(zControl* old, zControl* c) const
{
    QWidget* ow = old->qwidget();
    QWidget* nw = c->qwidget();
    if (ow && nw) {
        nw->setGeometry(ow->geometry());
        nw->setFocusPolicy(ow->focusPolicy());
        nw->setEnabled(ow->isEnabledTo(ow->parentWidget()));
        nw->setVisible(!ow->isHidden());
        if (ow->testAttribute(Qt::WA_SetFont))
            nw->setFont(ow->font());
        if (nw->toolTip().isEmpty())
            nw->setToolTip(ow->toolTip());
        nw->stackUnder(ow);
        if (auto* oc = qobject_cast<QComboBox*>(ow))
            if (auto* nc = qobject_cast<QComboBox*>(nw); nc && nc->count() == 0)
                for (int i = 0; i < oc->count(); ++i)
                    nc->addItem(oc->itemText(i));
    }
    c->setStyle(old->style() | (c->style() & (res::MultiLine | res::WantReturn | res::ReadOnly)));
    if (c->text().isNull() || c->text().length() == 0) {
        const RWCString t = old->text();
        if (t.length())
            c->setText(t);
    }
    auto* ob = dynamic_cast<zPushButton*>(old);
    auto* nb = dynamic_cast<zPushButton*>(c);
    if (ob && nb && ob->isDefault())
        nb->setDefault(true);
    auto* obb = dynamic_cast<zBitmapButton*>(old);
    auto* nbb = dynamic_cast<zBitmapButton*>(c);
    if (obb && nbb && nbb->bitmap().isNull() && !obb->bitmap().isNull())
        nbb->setBitmap(obb->bitmap());
    for (auto& slot : controls_)
        if (slot == old)
            slot = c;
    old->host_ = nullptr;
    delete old;
}

void ControlHost::deleteControls()
{
    resolveControls();
    std::vector<zControl*> all;
    all.swap(controls_);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        (*it)->host_ = nullptr;
        delete *it;
    }
}

RWCString zControl::text() const
{
    QWidget* w = qwidget();
    if (!w)
        return RWCString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return fromQString(b->text());
    const QVariant v = w->property("kitText");
    return v.isValid() ? fromQString(v.toString()) : fromQString(w->windowTitle());
}

void zControl::setText(const RWCString& t)
{
    QWidget* w = qwidget();
    if (!w)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(toQString(t));
        return;
    }
    w->setProperty("kitText", toQString(t));
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(labelText(t));
    else
        w->setWindowTitle(toQString(t));
}

void zControl::setFont(const zFont& f)
{
    QWidget* w = qwidget();
    if (!w)
        return;
    QFont q(QString::fromStdString(f.realFace()));
    q.setPixelSize(f.pixelHeight(w->logicalDpiY()));
    q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight() ? f.weight() : 400, 100, 900)));
    q.setItalic(f.italic());
    q.setUnderline(f.underline());
    q.setStrikeOut(f.strikeOut());
    w->setFont(q);
}

void zControl::setColors(Color text, Color background)
{
    hasColors_ = true;
    fg_ = text;
    bg_ = background;
    applyColors(hasFocus());
}

void zControl::setFocusColor(Color background)
{
    hasFocusColor_ = true;
    focusBg_ = background;
    applyColors(hasFocus());
}

void zControl::applyColors(bool focused)
{
    QWidget* w = qwidget();
    if (!w || (!hasColors_ && !hasFocusColor_))
        return;
    QPalette p = w->palette();
    const Color bg = focused && hasFocusColor_ ? focusBg_ : hasColors_ ? bg_ : colors::White;
    const QColor qb(bg.red, bg.green, bg.blue);
    p.setColor(QPalette::Base, qb);
    p.setColor(QPalette::Window, qb);
    p.setColor(QPalette::Button, qb);
    if (hasColors_) {
        const QColor qf(fg_.red, fg_.green, fg_.blue);
        p.setColor(QPalette::Text, qf);
        p.setColor(QPalette::WindowText, qf);
        p.setColor(QPalette::ButtonText, qf);
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->update();
}

void zControl::setToolTip(const RWCString& t)
{
    if (qwidget())
        qwidget()->setToolTip(toQString(t));
}

int zControl::commit()
{
    transfer();
    return checkPicture() ? 1 : 0;
}

int zControl::onFocus(bool gained)
{
    applyColors(gained);
    return 0;
}

zGenericControl::zGenericControl(Window* parent, int id, QWidget* widget, const RWCString& className, unsigned style)
    : zControl(parent, widget, id, className, style)
{
}

// ---------------------------------------------------------------- tooltips

zToolTipCtrl::zToolTipCtrl(Window* parent) : parent_(parent) {}
void zToolTipCtrl::add(int id, const RWCString& text)
{
    texts_[id] = text;
    if (zControl* c = controlOf(parent_, id))
        c->setToolTip(text);
}
void zToolTipCtrl::remove(int id)
{
    texts_.erase(id);
    if (zControl* c = controlOf(parent_, id))
        c->setToolTip(RWCString());
}
RWCString zToolTipCtrl::text(int id) const
{
    auto it = texts_.find(id);
    return it == texts_.end() ? RWCString() : it->second;
}
void zToolTipCtrl::apply()
{
    for (auto& [id, t] : texts_)
        if (zControl* c = controlOf(parent_, id))
            c->setToolTip(t);
}

// ---------------------------------------------------------------- lookup and creation

void transferRadioControllers(const Window* parent)
{
    auto it = controllers().byParent.find(parent);
    if (it == controllers().byParent.end())
        return;
    for (zRadioController* c : std::vector<zRadioController*>(it->second))
        c->transfer();
}

std::vector<zControl*> controlsOf(const Window* parent)
{
    std::vector<zControl*> out;
    if (!parent || !parent->qwidget())
        return out;
    // Creation order: Qt keeps children in the order they were added. Controls inside a group box
    // are children of the dialog too, so a flat walk of the direct children suffices.
    for (QObject* o : parent->qwidget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        const QVariant v = w->property("kitWindow");
        if (!v.isValid())
            continue;
        if (auto* c = dynamic_cast<zControl*>(reinterpret_cast<Window*>(v.value<quintptr>())))
            out.push_back(c);
    }
    return out;
}

zControl* controlOf(const Window* parent, int id)
{
    for (zControl* c : controlsOf(parent))
        if (c->id() == id)
            return c;
    return nullptr;
}

zControl* createControl(Window* parent, const res::ControlDef& d, const Rect& px)
{
    using K = res::ControlKind;
    zControl* c = nullptr;
    switch (d.kind) {
    case K::Label: c = new zStaticText(parent, d.id, d.text, d.style); break;
    case K::Edit: {
        auto* e = new zStringEdit(parent, d.id, nullptr, d.picture, d.limit, d.style);
        e->setText(d.text);
        c = e;
        break;
    }
    case K::Number: c = new zDoubleEdit(parent, d.id, nullptr, d.picture, d.style); break;
    case K::Memo: c = new zEditBox(parent, d.id, nullptr, d.limit, (d.style & res::WantReturn) != 0, d.style); break;
    case K::Check: c = new zCheckBox(parent, d.id, d.text, nullptr, d.style); break;
    case K::Radio: c = new zRadioButton(parent, d.id, d.text, d.style); break;
    case K::Push: c = new zPushButton(parent, d.id, d.text, false, d.style); break;
    case K::DefPush: c = new zPushButton(parent, d.id, d.text, true, d.style); break;
    case K::BitmapButton: {
        zBitmap b;
        if (d.bitmap)
            b.loadResource(d.bitmap);
        c = new zBitmapButton(parent, d.id, d.text, b, d.style);
        break;
    }
    case K::Group: c = new zGroupBox3d(parent, d.id, d.text, d.style); break;
    case K::Combo: case K::EditCombo: {
        auto* cb = d.kind == K::Combo ? new zComboBoxStatic(parent, d.id, nullptr, d.style)
                                      : new zComboBoxFull(parent, d.id, nullptr, d.style);
        std::vector<RWCString> items = d.itemsId ? Resources::stringList(d.itemsId) : d.items;
        for (const RWCString& i : items)
            cb->add(i);
        if (d.drop)
            cb->setDropHeight(d.drop);
        c = cb;
        break;
    }
    case K::Line: c = new zPanel3d(parent, d.id, zPanel3d::Line, d.style); break;
    case K::Panel: c = new zPanel3d(parent, d.id, zPanel3d::Panel, d.style); break;
    case K::Picture: {
        auto* p = new zPanel3d(parent, d.id, zPanel3d::Picture, d.style);
        zBitmap b;
        if (d.bitmap && b.loadResource(d.bitmap))
            p->setBitmap(b);
        c = p;
        break;
    }
    case K::Tab: c = new zTabCtrl(parent, d.id, d.style); break;
    case K::Tree: c = new zTreeCtrl(parent, d.id, d.style); break;
    case K::List: case K::SpinList: {
        auto* l = d.kind == K::List ? new zListBox(parent, d.id, nullptr, d.style)
                                    : new zSpinListBox(parent, d.id, nullptr, d.style);
        std::vector<RWCString> items = d.itemsId ? Resources::stringList(d.itemsId) : d.items;
        for (const RWCString& i : items)
            l->add(i);
        if (d.kind == K::SpinList && l->count())
            l->select(0);
        c = l;
        break;
    }
    case K::UpDown: {
        auto* u = new zUpDown(parent, d.id, d.style);
        u->setRange(d.rangeLow, d.rangeHigh);
        c = u;
        break;
    }
    case K::Progress: c = new zGenericControl(parent, d.id, new QProgressBar(), "progress", d.style); break;
    case K::Table: case K::Pane: case K::Custom: {
        auto* f = new QFrame();
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        c = new zGenericControl(parent, d.id, f, d.className, d.style);
        break;
    }
    }
    if (!c)
        return nullptr;
    if (d.hasFont)
        c->setFont(zRCFont(d.font.face, d.font.size, d.font.weight, d.font.italic ? zFont::Italic : 0));
    if (!d.tooltip.isNull())
        c->setToolTip(d.tooltip);
    c->setGeometry(px);
    return c;
}

} // namespace kit::gui
