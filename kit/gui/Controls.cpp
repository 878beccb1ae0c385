#include "kit/gui/Controls.h"

#include "kit/gui/Resources.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/CodePage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kit::gui {

namespace {

// Drops the characters Windows-1252 cannot hold.
RWCString toAnsiDropping(const QString& s)
{
    RWCString out;
    for (char32_t cp : s.toStdU32String()) {
        const int b = kit::unicodeToCp1252(cp);
        if (b >= 0)
            out.append(static_cast<char>(b));
    }
    return out;
}

// Typing and pasting go through the control's filter: the text becomes what the picture can hold.
class FilterValidator : public QValidator {
public:
    FilterValidator(QObject* parent, std::function<RWCString(const RWCString&)> f) : QValidator(parent), f_(std::move(f)) {}
    bool bypass = false;

    State validate(QString& input, int& pos) const override
    {
        if (bypass)
            return Acceptable;
        const RWCString all = toAnsiDropping(input);
        const RWCString before = toAnsiDropping(input.left(pos));
        const RWCString filtered = f_ ? f_(all) : all;
        const RWCString filteredBefore = f_ ? f_(before) : before;
        input = toQString(filtered);
        pos = std::min(static_cast<int>(toQString(filteredBefore).size()), static_cast<int>(input.size()));
        return Acceptable;
    }

private:
    std::function<RWCString(const RWCString&)> f_;
};

QString displayText(const RWCString& t) { return toQString(t); }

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

struct ControllerRegistry {
    std::map<const Window*, std::vector<zRadioController*>> byParent;
};
ControllerRegistry& controllers()
{
    static ControllerRegistry r;
    return r;
}

} // namespace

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
        if (!k.key && !ke->text().isEmpty())
            k.key = ke->text()[0].toUpper().unicode();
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

// ---------------------------------------------------------------- string pictures

StringPicture::StringPicture(const RWCString& picture)
{
    const std::string& p = picture.str();
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\'') {
            const auto close = p.find('\'', i + 1);
            const std::size_t end = close == std::string::npos ? p.size() : close;
            for (std::size_t k = i + 1; k < end; ++k)
                pos_.push_back({Literal, p[k]});
            i = end;
            continue;
        }
        Kind k = c == 'X' || c == 'x' ? Any : c == '9' ? Digit : c == '#' ? OptionalDigit : Literal;
        int repeat = 1;
        if (k != Literal && i + 1 < p.size() && p[i + 1] == '(') {
            const auto close = p.find(')', i + 1);
            repeat = std::max(1, std::atoi(p.c_str() + i + 2));
            i = close == std::string::npos ? p.size() : close;
        }
        for (int r = 0; r < repeat; ++r)
            pos_.push_back({k, c});
    }
}

RWCString StringPicture::filter(const RWCString& text) const
{
    if (pos_.empty())
        return text;
    RWCString out;
    std::size_t pi = 0;
    for (std::size_t i = 0; i < text.length() && pi < pos_.size(); ++i) {
        const char ch = text[i];
        // Literals stand where they belong: a typed literal is taken, anything else makes room.
        while (pi < pos_.size() && pos_[pi].kind == Literal) {
            out.append(pos_[pi].c);
            ++pi;
            if (ch == out[out.length() - 1])
                goto next;
        }
        if (pi >= pos_.size())
            break;
        if ((pos_[pi].kind == Digit || pos_[pi].kind == OptionalDigit) && !(ch >= '0' && ch <= '9'))
            continue;
        out.append(ch);
        ++pi;
    next:;
    }
    return out;
}

bool StringPicture::accepts(const RWCString& text) const
{
    if (pos_.empty() || text.isNull())
        return true;
    if (text.length() > pos_.size())
        return false;
    for (std::size_t i = 0; i < pos_.size(); ++i) {
        const Pos& p = pos_[i];
        if (i >= text.length()) {
            if (p.kind == Digit || p.kind == Literal)
                return false;
            continue;
        }
        const char ch = text[i];
        if ((p.kind == Digit || p.kind == OptionalDigit) && !(ch >= '0' && ch <= '9'))
            return false;
        if (p.kind == Literal && ch != p.c)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- string edit

namespace {

// The edit's line. An up-down bound to it makes Up and Down part of the edit's own key handling,
// so they step also when a key hook runs the control's handling first.
class EditLine : public QLineEdit {
public:
    std::function<bool(int qtKey)> stepKeys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (stepKeys && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && stepKeys(e->key())) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

zStringEdit::zStringEdit(Window* parent, int id, unsigned style)
    : zControl(parent, new EditLine(), id, "edit", style)
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    if (style & res::ReadOnly)
        e->setReadOnly(true);
    installFilter(nullptr);
}

zStringEdit::zStringEdit(Window* parent, int id, RWCString* bound, const RWCString& picture, int limit, unsigned style)
    : zStringEdit(parent, id, style)
{
    bound_ = bound;
    setPicture(picture);
    setLimit(limit);
    showValue();
}

void zStringEdit::installFilter(std::function<RWCString(const RWCString&)> f)
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    const QValidator* old = e->validator();
    e->setValidator(new FilterValidator(e, std::move(f)));
    delete old;
}

void zStringEdit::setPicture(const RWCString& picture)
{
    picture_ = picture;
    pic_ = StringPicture(picture);
    if (pic_.isNull())
        installFilter(nullptr);
    else
        installFilter([p = pic_](const RWCString& t) { return p.filter(t); });
}

void zStringEdit::setLimit(int n)
{
    limit_ = n;
    auto* e = static_cast<QLineEdit*>(qwidget());
    e->setMaxLength(n > 0 ? n : 32767);
}

void zStringEdit::setReadOnly(bool on) { static_cast<QLineEdit*>(qwidget())->setReadOnly(on); }

RWCString zStringEdit::text() const { return fromQString(static_cast<QLineEdit*>(qwidget())->text()); }

void zStringEdit::setText(const RWCString& t)
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    auto* v = const_cast<FilterValidator*>(static_cast<const FilterValidator*>(e->validator()));
    if (v)
        v->bypass = true;
    e->setText(toQString(t));
    if (v)
        v->bypass = false;
}

bool zStringEdit::isModified() const { return static_cast<QLineEdit*>(qwidget())->isModified(); }
void zStringEdit::setModified(bool on) { static_cast<QLineEdit*>(qwidget())->setModified(on); }
void zStringEdit::selectAll() { static_cast<QLineEdit*>(qwidget())->selectAll(); }
void zStringEdit::select(int start, int end) { static_cast<QLineEdit*>(qwidget())->setSelection(start, end - start); }
void zStringEdit::selection(int* start, int* end) const
{
    auto* e = static_cast<QLineEdit*>(qwidget());
    const int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (start)
        *start = s;
    if (end)
        *end = e->hasSelectedText() ? s + e->selectionLength() : s;
}
void zStringEdit::cut() { static_cast<QLineEdit*>(qwidget())->cut(); }
void zStringEdit::copy() { static_cast<QLineEdit*>(qwidget())->copy(); }
void zStringEdit::paste() { static_cast<QLineEdit*>(qwidget())->paste(); }
void zStringEdit::undo() { static_cast<QLineEdit*>(qwidget())->undo(); }
void zStringEdit::deleteSelection() { static_cast<QLineEdit*>(qwidget())->del(); }
void zStringEdit::insert(const RWCString& text) { static_cast<QLineEdit*>(qwidget())->insert(toQString(text)); }

bool zStringEdit::checkPicture() { return pic_.accepts(text()); }

void zStringEdit::transfer()
{
    if (bound_)
        *bound_ = text();
}

void zStringEdit::showValue()
{
    if (bound_)
        setText(*bound_);
}

// ---------------------------------------------------------------- number edit

zDoubleEdit::zDoubleEdit(Window* parent, int id, double* bound, const RWCString& picture, unsigned style)
    : zStringEdit(parent, id, style), boundDouble_(bound)
{
    setNumberPicture(picture);
    showValue();
}

void zDoubleEdit::setNumberPicture(const RWCString& picture)
{
    fmt_ = std::make_shared<zNumFormatter>(picture);
    installFilter([f = fmt_](const RWCString& t) { return f->filter(t); });
}

bool zDoubleEdit::checkPicture() { return fmt_->accepts(text()); }

void zDoubleEdit::transfer()
{
    if (!boundDouble_)
        return;
    const RWCString plain = fmt_->parse(text());
    *boundDouble_ = plain.isNull() ? 0.0 : std::strtod(plain.data(), nullptr);
}

void zDoubleEdit::showValue()
{
    if (boundDouble_)
        setText(fmt_->format(*boundDouble_));
}

// ---------------------------------------------------------------- multi-line edit

namespace {
class MemoWidget : public QPlainTextEdit {
public:
    int limit = 0;
    bool wantReturn = true;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!wantReturn && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            e->ignore();
            return;
        }
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        QPlainTextEdit::insertFromMimeData(source);
    }
};
} // namespace

zEditBox::zEditBox(Window* parent, int id, RWCString* bound, int limit, bool wantReturn, unsigned style)
    : zControl(parent, new MemoWidget(), id, "edit", style | res::MultiLine | (wantReturn ? unsigned(res::WantReturn) : 0u)),
      bound_(bound), limit_(limit), wantReturn_(wantReturn)
{
    auto* m = static_cast<MemoWidget*>(qwidget());
    m->limit = limit;
    m->wantReturn = wantReturn;
    m->setTabChangesFocus(true);
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, this] {
        // Only Windows-1252 characters, at most `limit` of them (CR LF counting two).
        const QString cur = m->toPlainText();
        RWCString ansi = toAnsiDropping(cur);
        QString back = toQString(ansi);
        int lim = limit_;
        if (lim > 0) {
            int count = 0, keep = 0;
            for (; keep < back.size(); ++keep) {
                count += back[keep] == '\n' ? 2 : 1;
                if (count > lim)
                    break;
            }
            back = back.left(keep);
        }
        if (back != cur) {
            QSignalBlocker b(m);
            const int pos = std::min(static_cast<int>(back.size()), m->textCursor().position());
            m->setPlainText(back);
            QTextCursor c = m->textCursor();
            c.setPosition(pos);
            m->setTextCursor(c);
        }
    });
    showValue();
}

RWCString zEditBox::text() const
{
    // Line breaks as CR LF, as the domain code stores them.
    RWCString t = fromQString(static_cast<QPlainTextEdit*>(qwidget())->toPlainText());
    RWCString out;
    for (std::size_t i = 0; i < t.length(); ++i) {
        if (t[i] == '\n')
            out.append("\r\n");
        else
            out.append(t[i]);
    }
    return out;
}

void zEditBox::setText(const RWCString& t)
{
    RWCString plain;
    for (std::size_t i = 0; i < t.length(); ++i)
        if (t[i] != '\r')
            plain.append(t[i]);
    static_cast<QPlainTextEdit*>(qwidget())->setPlainText(toQString(plain));
    setModified(false);
}

bool zEditBox::isModified() const { return static_cast<QPlainTextEdit*>(qwidget())->document()->isModified(); }
void zEditBox::setModified(bool on) { static_cast<QPlainTextEdit*>(qwidget())->document()->setModified(on); }
void zEditBox::selectAll() { static_cast<QPlainTextEdit*>(qwidget())->selectAll(); }
void zEditBox::insert(const RWCString& text)
{
    QString t = toQString(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static_cast<QPlainTextEdit*>(qwidget())->insertPlainText(t);
}
bool zEditBox::hasSelection() const { return static_cast<QPlainTextEdit*>(qwidget())->textCursor().hasSelection(); }
void zEditBox::cut() { static_cast<QPlainTextEdit*>(qwidget())->cut(); }
void zEditBox::copy() { static_cast<QPlainTextEdit*>(qwidget())->copy(); }
void zEditBox::transfer()
{
    if (bound_)
        *bound_ = text();
}
void zEditBox::showValue()
{
    if (bound_)
        setText(*bound_);
}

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
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(10);
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] {
        if (!quiet_)
            onChange_(this);
    });
    showValue();
}

int zComboBoxStatic::add(const RWCString& item)
{
    auto* c = static_cast<QComboBox*>(qwidget());
    QSignalBlocker b(c);
    const QString keep = c->currentText();
    c->addItem(toQString(item));
    if (c->isEditable())
        c->setEditText(keep);
    else if (c->count() == 1)
        c->setCurrentIndex(-1);
    return c->count() - 1;
}

void zComboBoxStatic::clear()
{
    auto* c = static_cast<QComboBox*>(qwidget());
    const RWCString t = text();
    QSignalBlocker b(c);
    c->clear();
    keepShown(t);
}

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
    quiet_ = true;
    static_cast<QComboBox*>(qwidget())->setCurrentIndex(i);
    quiet_ = false;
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
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int wanted = c->sizeHint().width();
    c->setSizeAdjustPolicy(keep);
    const Rect g = geometry();
    if (wanted > g.width())
        setGeometry(Rect::fromSize(g.left, g.top, wanted, g.height()));
    int longest = 0;
    for (int i = 0; i < c->count(); ++i)
        longest = std::max(longest, c->view()->fontMetrics().horizontalAdvance(c->itemText(i)));
    const int listFrame = 2 * c->view()->frameWidth() + c->view()->verticalScrollBar()->sizeHint().width();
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
    QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int) { onChange_(this); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this](QListWidgetItem*) { onDoubleClick_(this); });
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
    return it ? fromQString(it->text()) : RWCString();
}

int zListBox::selected() const { return static_cast<QListWidget*>(qwidget())->currentRow(); }

void zListBox::select(int i)
{
    auto* l = static_cast<QListWidget*>(qwidget());
    l->setCurrentRow(i >= 0 && i < l->count() ? i : -1);
}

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
    if (bound_ && !bound_->isNull())
        selectText(*bound_);
}

namespace {

// The spinner's scroll bar: an action a person starts does not move the list; it becomes one
// step up or down (message 277) for the control, after the scroll bar's own handler returned.
void hookSpinner(zSpinListBox* box, QListWidget* l)
{
    QScrollBar* bar = l->verticalScrollBar();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, l, [box, bar](int action) {
        int direction = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: case QAbstractSlider::SliderPageStepSub: direction = -1; break;
        case QAbstractSlider::SliderSingleStepAdd: case QAbstractSlider::SliderPageStepAdd: direction = 1; break;
        case QAbstractSlider::SliderMove:
            direction = bar->sliderPosition() < bar->value() ? -1 : bar->sliderPosition() > bar->value() ? 1 : 0;
            break;
        default: break;
        }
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
            return false;
        }
        void fit()
        {
            const int h = std::max(1, l_->viewport()->height());
            for (int i = 0; i < l_->count(); ++i)
                l_->item(i)->setSizeHint(QSize(0, h));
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
    hookSpinner(this, l);
    showValue();
}

void zSpinListBox::scroll(std::uintptr_t code)
{
    kit::Message m(kit::msg::VScroll, code, static_cast<std::intptr_t>(handle()));
    sendMessage(m);
}

int zSpinListBox::handleMessage(kit::Message& m)
{
    if (const int r = zControl::handleMessage(m))
        return r;
    if (m.msg != kit::msg::VScroll)
        return 0;
    const std::uintptr_t code = m.wParam & 0xFFFF;
    const int current = selected();
    if (code == kit::msg::ScrollUp) {
        if (current > 0)
            select(current - 1);
        return 1;
    }
    if (code == kit::msg::ScrollDown) {
        if (current + 1 < count())
            select(current + 1);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- up-down

namespace {

// Two arrows stacked, repeating while held; they never take the focus from the buddy.
class UpDownWidget : public QWidget {
public:
    UpDownWidget()
    {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (QToolButton** b : {&up, &down}) {
            *b = new QToolButton(this);
            (*b)->setArrowType(b == &up ? Qt::UpArrow : Qt::DownArrow);
            (*b)->setAutoRepeat(true);
            (*b)->setFocusPolicy(Qt::NoFocus);
            (*b)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            (*b)->setIconSize(QSize(6, 6));
            box->addWidget(*b);
        }
    }
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

bool parseWhole(const RWCString& text, int* out)
{
    const std::string t = text.str();
    std::size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    while (n > i && t[n - 1] == ' ')
        --n;
    if (i == n)
        return false;
    char* end = nullptr;
    const std::string part = t.substr(i, n - i);
    const long v = std::strtol(part.c_str(), &end, 10);
    if (!end || *end || v < INT_MIN || v > INT_MAX)
        return false;
    *out = static_cast<int>(v);
    return true;
}

} // namespace

zUpDown::zUpDown(Window* parent, int id, unsigned style) : zControl(parent, new UpDownWidget(), id, "updown", style)
{
    auto* w = static_cast<UpDownWidget*>(qwidget());
    w->setFocusPolicy(Qt::NoFocus);
    QObject::connect(w->up, &QToolButton::clicked, w, [this] { step(1); });
    QObject::connect(w->down, &QToolButton::clicked, w, [this] { step(-1); });
}

zUpDown::~zUpDown() { hookBuddyKeys(false); }

zStringEdit* zUpDown::buddy() const { return buddy_ ? dynamic_cast<zStringEdit*>(Window::fromHandle(buddy_)) : nullptr; }

void zUpDown::hookBuddyKeys(bool on)
{
    zStringEdit* b = buddy();
    auto* line = b ? dynamic_cast<EditLine*>(b->qwidget()) : nullptr;
    if (!line)
        return;
    if (!on) {
        line->stepKeys = nullptr;
        return;
    }
    line->stepKeys = [this](int key) {
        step(key == Qt::Key_Up ? 1 : -1);
        return true;
    };
}

void zUpDown::setBuddy(zStringEdit* b, bool alignRight)
{
    hookBuddyKeys(false);
    buddy_ = b ? b->handle() : 0;
    if (!b)
        return;
    if (alignRight) {
        const Rect e = b->geometry();
        int w = geometry().width();
        if (w <= 0 || w >= e.width())
            w = std::min(16, e.width() / 2);
        b->setGeometry(Rect{e.left, e.top, e.right - w, e.bottom});
        setGeometry(Rect{e.right - w, e.top, e.right, e.bottom});
    }
    if (arrowKeys_)
        hookBuddyKeys(true);
    setPosition(position());
}

void zUpDown::setRange(int low, int high)
{
    low_ = std::min(low, high);
    high_ = std::max(low, high);
    pos_ = std::clamp(pos_, low_, high_);
}

void zUpDown::setPosition(int pos)
{
    pos_ = std::clamp(pos, low_, high_);
    if (zStringEdit* b = buddy())
        b->setText(RWCString(std::to_string(pos_).c_str()));
}

int zUpDown::position() const
{
    int v = 0;
    if (zStringEdit* b = buddy(); b && parseWhole(b->text(), &v) && v >= low_ && v <= high_)
        return v;
    return pos_;
}

void zUpDown::setArrowKeys(bool on)
{
    arrowKeys_ = on;
    hookBuddyKeys(on);
}

bool zUpDown::step(int delta)
{
    const int from = position();
    const int to = std::clamp(from + (delta < 0 ? -1 : 1), low_, high_);
    if (to == from) {
        setPosition(from);
        return false;
    }
    if (onDelta_(this, from, to - from))
        return false;
    setPosition(to);
    if (Window* p = parent()) {
        const auto high = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(to)));
        kit::Message m(kit::msg::VScroll, (high << 16) | PositionCode, static_cast<std::intptr_t>(handle()));
        p->sendMessage(m);
    }
    return true;
}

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
    b->setAutoDefault(false);
    b->setDefault(isDefault);
    QObject::connect(b, &QPushButton::clicked, b, [this] { clicked(); });
}

void zPushButton::click() { static_cast<QPushButton*>(qwidget())->click(); }
void zPushButton::setDefault(bool on)
{
    default_ = on;
    static_cast<QPushButton*>(qwidget())->setDefault(on);
}

int zPushButton::clicked()
{
    if (QPointer<QWidget> guard(qwidget()); runClickHook() || !guard)
        return 1;
    if (!onClick_.empty())
        return onClick_(this);
    if (Window* p = parent()) {
        kit::CommandEvent e(static_cast<std::uint16_t>(id()));
        return p->onCommand(e);
    }
    return 0;
}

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
    if (bound_)
        setChecked(*bound_ != 0);
}

zRadioButton::zRadioButton(Window* parent, int id, const RWCString& text, unsigned style)
    : zControl(parent, new QRadioButton(), id, "button", style)
{
    auto* r = static_cast<QRadioButton*>(qwidget());
    r->setText(displayText(text));
    r->setAutoExclusive(false);
    r->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(r, &QRadioButton::clicked, r, [this, r] {
        r->setChecked(true);   // a radio button is never unchecked by its own click
        auto& list = controllers().byParent[this->parent()];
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
    return 0;
}

void zRadioController::check(int id)
{
    for (zRadioButton* r : buttons())
        r->setChecked(r->id() == id);
}

void zRadioController::transfer()
{
    if (bound_)
        *bound_ = checkedId();
}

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
    if (b->id() < first_ || b->id() > last_)
        return;
    check(b->id());
}

// ---------------------------------------------------------------- statics, groups, panels

zStaticText::zStaticText(Window* parent, int id, const RWCString& text, unsigned style)
    : zControl(parent, new QLabel(), id, "static", style)
{
    setText(text);
}

zGroupBox3d::zGroupBox3d(Window* parent, int id, const RWCString& text, unsigned style)
    : zControl(parent, new QGroupBox(), id, "button", style)
{
    setText(text);
    qwidget()->setFocusPolicy(Qt::NoFocus);
}
RWCString zGroupBox3d::text() const { return fromQString(static_cast<QGroupBox*>(qwidget())->title()); }
void zGroupBox3d::setText(const RWCString& t) { static_cast<QGroupBox*>(qwidget())->setTitle(toQString(t)); }

zPanel3d::zPanel3d(Window* parent, int id, Kind kind, unsigned style)
    : zControl(parent, kind == Picture ? static_cast<QWidget*>(new QLabel()) : new QFrame(), id, "static", style)
{
    if (auto* f = qobject_cast<QFrame*>(qwidget())) {
        if (kind == Line)
            f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (kind == Panel)
            f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
}

void zPanel3d::setBitmap(const zBitmap& b)
{
    if (auto* l = qobject_cast<QLabel*>(qwidget()))
        l->setPixmap(QPixmap::fromImage(b.image()));
}

// ---------------------------------------------------------------- tabs

zTabCtrl::zTabCtrl(Window* parent, int id, unsigned style) : zControl(parent, new QTabBar(), id, "tabcontrol", style)
{
    auto* t = static_cast<QTabBar*>(qwidget());
    t->setDrawBase(true);
    QObject::connect(t, &QTabBar::currentChanged, t, [this] { onSelect_(this); });
}
int zTabCtrl::add(const RWCString& text, int value, const RWCString& tooltip)
{
    auto* t = static_cast<QTabBar*>(qwidget());
    QSignalBlocker b(t);
    const int i = t->addTab(toQString(text));
    t->setTabData(i, value);
    if (!tooltip.isNull())
        t->setTabToolTip(i, toQString(tooltip));
    return i;
}
void zTabCtrl::clear()
{
    auto* t = static_cast<QTabBar*>(qwidget());
    QSignalBlocker b(t);
    while (t->count())
        t->removeTab(0);
}
int zTabCtrl::count() const { return static_cast<QTabBar*>(qwidget())->count(); }
int zTabCtrl::selectedIndex() const { return static_cast<QTabBar*>(qwidget())->currentIndex(); }
void zTabCtrl::selectIndex(int i) { static_cast<QTabBar*>(qwidget())->setCurrentIndex(i); }
void zTabCtrl::selectIndexQuietly(int i)
{
    const QSignalBlocker quiet(qwidget());
    static_cast<QTabBar*>(qwidget())->setCurrentIndex(i);
}
int zTabCtrl::selectedValue() const
{
    const int i = selectedIndex();
    return i < 0 ? 0 : tabValue(i);
}
bool zTabCtrl::selectValue(int value)
{
    for (int i = 0; i < count(); ++i)
        if (tabValue(i) == value) {
            selectIndex(i);
            return true;
        }
    return false;
}
RWCString zTabCtrl::tabText(int i) const { return fromQString(static_cast<QTabBar*>(qwidget())->tabText(i)); }
int zTabCtrl::tabValue(int i) const { return static_cast<QTabBar*>(qwidget())->tabData(i).toInt(); }
Rect zTabCtrl::tabRect(int i) const
{
    const QRect r = static_cast<QTabBar*>(qwidget())->tabRect(i);
    return Rect::fromSize(r.x(), r.y(), r.width(), r.height());
}
int zTabCtrl::hitTest(Point p) const { return static_cast<QTabBar*>(qwidget())->tabAt(QPoint(p.x, p.y)); }

// ---------------------------------------------------------------- tree

zTreeItem::zTreeItem(const RWCString& text, int image, int selectedImage)
    : text_(text), image_(image), selectedImage_(selectedImage)
{
}

zTreeItem::~zTreeItem()
{
    for (zTreeItem* c : children_)
        delete c;
}

void zTreeItem::setText(const RWCString& t)
{
    text_ = t;
    if (node_)
        static_cast<QTreeWidgetItem*>(node_)->setText(0, toQString(t));
}

zTreeCtrl::zTreeCtrl(Window* parent, int id, unsigned style) : zControl(parent, new QTreeWidget(), id, "treeview", style)
{
    auto* t = static_cast<QTreeWidget*>(qwidget());
    t->setHeaderHidden(true);
    t->setIconSize(QSize(16, 16));
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this] { onSelect_(this); });
}

zTreeCtrl::~zTreeCtrl()
{
    static_cast<QTreeWidget*>(qwidget())->blockSignals(true);
    clear();
}

void zTreeCtrl::setImages(const zBitmap& strip) { images_ = strip; }

zTreeItem* zTreeCtrl::add(zTreeItem* item, zTreeItem* parent)
{
    auto* t = static_cast<QTreeWidget*>(qwidget());
    auto* node = parent && parent->node_ ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(parent->node_))
                                         : new QTreeWidgetItem(t);
    node->setText(0, toQString(item->text_));
    node->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
    if (item->image_ >= 0 && !images_.isNull())
        node->setIcon(0, QIcon(QPixmap::fromImage(images_.image().copy(item->image_ * 16, 0, 16, 16))));
    item->node_ = node;
    item->tree_ = this;
    item->parent_ = parent;
    if (parent)
        parent->children_.push_back(item);
    else
        roots_.push_back(item);
    return item;
}

void zTreeCtrl::clear()
{
    auto* t = static_cast<QTreeWidget*>(qwidget());
    {
        QSignalBlocker b(t);
        t->clear();
    }
    for (zTreeItem* r : roots_)
        delete r;
    roots_.clear();
}

zTreeItem* zTreeCtrl::selected() const
{
    QTreeWidgetItem* n = static_cast<QTreeWidget*>(qwidget())->currentItem();
    return n ? reinterpret_cast<zTreeItem*>(n->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void zTreeCtrl::select(zTreeItem* item)
{
    if (!item || !item->node_)
        return;
    auto* t = static_cast<QTreeWidget*>(qwidget());
    auto* n = static_cast<QTreeWidgetItem*>(item->node_);
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        p->setExpanded(true);
    t->setCurrentItem(n);
    t->scrollToItem(n);
}

void zTreeCtrl::expand(zTreeItem* item, bool on)
{
    if (item && item->node_)
        static_cast<QTreeWidgetItem*>(item->node_)->setExpanded(on);
}

bool zTreeCtrl::isExpanded(zTreeItem* item) const
{
    return item && item->node_ && static_cast<QTreeWidgetItem*>(item->node_)->isExpanded();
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
