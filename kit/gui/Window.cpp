#include "kit/gui/Window.h"

#include "kit/gui/Application.h"
#include "kit/gui/Display.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/CodePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <deque>
#include <map>
#include <unistd.h>

namespace kit::gui {

QString toQString(const RWCString& t) { return QString::fromStdString(kit::toUtf8(t)); }

RWCString fromQString(const QString& s, bool* lossless) { return kit::fromUtf8(s.toStdString(), lossless); }

namespace {

std::map<WindowId, Window*>& registry()
{
    static std::map<WindowId, Window*> r;
    return r;
}

WindowId nextId()
{
    static std::uint64_t serial = 0;
    return (static_cast<std::uint64_t>(::getpid()) << 20) + (++serial & 0xFFFFF);
}

Window* g_capture = nullptr;

// Focus notifications: delivered lost-then-gained, queued just after Qt's focus change, so a hook may
// open a modal box; a change caused inside a hook is delivered after that hook returns.
struct FocusRouter {
    struct Entry {
        WindowId id = 0;
        bool gained = false;
        std::function<void()> fn;
    };
    std::deque<Entry> queue;
    bool delivering = false;
    bool scheduled = false;
    bool connected = false;

    void connect()
    {
        if (connected || !qApp)
            return;
        connected = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget* old, QWidget* now) {
            Window* o = Window::fromWidget(old);
            Window* n = Window::fromWidget(now);
            if (o == n)
                return;
            if (o)
                queue.push_back(Entry{o->handle(), false, {}});
            if (n)
                queue.push_back(Entry{n->handle(), true, {}});
            schedule();
        });
    }
    void schedule()
    {
        if (scheduled)
            return;
        scheduled = true;
        QTimer::singleShot(0, qApp, [this] {
            scheduled = false;
            deliver();
        });
    }
    void deliver()
    {
        if (delivering)
            return;
        delivering = true;
        while (!queue.empty()) {
            Entry e = std::move(queue.front());
            queue.pop_front();
            if (e.fn) {
                e.fn();
                continue;
            }
            if (Window* w = Window::fromHandle(e.id))
                w->onFocus(e.gained);
            if (Window* w = Window::fromHandle(e.id); w && w->impl()->focusHook) {
                auto hook = w->impl()->focusHook;
                hook(e.gained);
            }
        }
        delivering = false;
    }
};

FocusRouter& focusRouter()
{
    static FocusRouter r;
    return r;
}

unsigned keyState(Qt::KeyboardModifiers m)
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

int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return 0;
    }
}

// Win32 mouse-key bits of wParam.
unsigned mouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    unsigned k = 0;
    if (b & Qt::LeftButton)
        k |= 1;
    if (b & Qt::RightButton)
        k |= 2;
    if (m & Qt::ShiftModifier)
        k |= 4;
    if (m & Qt::ControlModifier)
        k |= 8;
    if (b & Qt::MiddleButton)
        k |= 0x10;
    return k;
}

std::intptr_t packPoint(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}

class EventFilter : public QObject {
public:
    explicit EventFilter(Window* w) : w_(w) {}

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        Window* target = w_;
        QWidget* widget = target->qwidget();
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (g_capture && g_capture != target && g_capture->qwidget()) {
                target = g_capture;
                widget = target->qwidget();
            }
            const QPoint gp = me->globalPosition().toPoint();
            const QPoint lp = widget ? widget->mapFromGlobal(gp) : me->position().toPoint();
            const Point p{lp.x(), lp.y()};
            const int b = buttonOf(me->button());
            if (b == MiddleButton && e->type() != QEvent::MouseMove) {
                const unsigned m = e->type() == QEvent::MouseButtonPress ? kit::msg::MButtonDown
                                 : e->type() == QEvent::MouseButtonRelease ? kit::msg::MButtonUp
                                                                           : kit::msg::MButtonDoubleClick;
                kit::Message msg(m, mouseKeys(me->buttons(), me->modifiers()), packPoint(p.x, p.y));
                if (target->handleMessage(msg))
                    return true;
            }
            int r = 0;
            if (e->type() == QEvent::MouseButtonPress)
                r = target->onMouseDown(b, p);
            else if (e->type() == QEvent::MouseButtonRelease)
                r = target->onMouseUp(b, p);
            else if (e->type() == QEvent::MouseButtonDblClick)
                r = target->onMouseDoubleClick(b, p);
            else
                r = target->onMouseMove(p);
            return r != 0 || target != w_;
        }
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            const int delta = we->angleDelta().y() ? we->angleDelta().y() : we->angleDelta().x();
            const unsigned keys = mouseKeys(we->buttons(), we->modifiers());
            const QPoint gp = we->globalPosition().toPoint();
            kit::Message msg(kit::msg::MouseWheel, (static_cast<std::uint32_t>(delta & 0xFFFF) << 16) | keys,
                             packPoint(gp.x(), gp.y()));
            return target->handleMessage(msg) != 0;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            const int vkey = virtualKeyFromQt(ke->key());
            if (vkey && target->onKeyDown(vkey, keyState(ke->modifiers())))
                return true;
            const QString text = ke->text();
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() != 127) {
                bool lossless = true;
                const RWCString c = fromQString(text, &lossless);
                if (lossless && c.length() == 1 && target->onChar(static_cast<unsigned char>(c[0])))
                    return true;
            }
            return false;
        }
        case QEvent::Close: {
            kit::Message msg(kit::msg::Close);
            if (target->handleMessage(msg) || target->onClose()) {
                e->ignore();
                return true;
            }
            return false;
        }
        case QEvent::WindowActivate:
            target->onActivate(true);
            return false;
        case QEvent::WindowDeactivate:
            target->onActivate(false);
            return false;
        case QEvent::Resize:
            if (obj == widget && !dynamic_cast<KitWidget*>(widget))
                target->onSize(Size{widget->width(), widget->height()});
            return false;
        default:
            return false;
        }
    }

private:
    Window* w_;
};

void setupWidget(Window* self, Window::Impl& d, QWidget* w)
{
    d.widget = w;
    d.id = nextId();
    registry()[d.id] = self;
    w->setProperty("kitWindow", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(self)));
    w->setMouseTracking(true);
    d.filter = new EventFilter(self);
    w->installEventFilter(d.filter);
    focusRouter().connect();
}

} // namespace

namespace {
Window* g_mainWindow = nullptr;
}

Window* mainWindow() { return g_mainWindow; }
void setMainWindow(Window* w) { g_mainWindow = w; }

void afterFocusNotifications(std::function<void()> fn)
{
    if (!focusRouter().delivering && focusRouter().queue.empty()) {
        fn();
        return;
    }
    focusRouter().queue.push_back(FocusRouter::Entry{0, false, std::move(fn)});
    focusRouter().schedule();
}

void flushFocusNotifications() { deliverFocusNotifications(); }

void deliverFocusNotifications()
{
    focusRouter().scheduled = false;
    focusRouter().deliver();
}

void KitWidget::paintEvent(QPaintEvent* e)
{
    if (window)
        paintWindow(window, this, e->rect());
}

void KitWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (window)
        window->onSize(Size{width(), height()});
}

void paintWindow(Window* w, QWidget* widget, const QRect& area)
{
    struct Scope {
        Scope() { enterPaint(); }
        ~Scope() { leavePaint(); }
    } scope;
    QPainter p(widget);
    kit::Message erase(kit::msg::EraseBackground);
    if (!w->handleMessage(erase) && w->impl()->hasBackground) {
        const Color c = w->impl()->background;
        p.fillRect(area, QColor(c.red, c.green, c.blue));
    }
    ScreenDisplay d(widget->logicalDpiY());
    d.attach(&p, Size{widget->width(), widget->height()});
    d.setClip(Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    w->draw(d);
    d.detach();
}

Window::Window(Window* parent) : impl_(std::make_unique<Impl>())
{
    ensureApplication();
    impl_->self = this;
    impl_->parent = parent;
    if (parent)
        parent->impl_->children.push_back(this);
    auto* w = new KitWidget(parent ? parent->qwidget() : nullptr);
    w->window = this;
    setupWidget(this, *impl_, w);
}

Window::Window(Window* parent, QWidget* widget) : impl_(std::make_unique<Impl>())
{
    ensureApplication();
    impl_->self = this;
    impl_->parent = parent;
    if (parent)
        parent->impl_->children.push_back(this);
    if (parent && widget->parentWidget() == nullptr)
        widget->setParent(parent->qwidget());
    if (auto* kw = dynamic_cast<KitWidget*>(widget))
        kw->window = this;
    setupWidget(this, *impl_, widget);
}

Window::~Window()
{
    // The children go first, while this window is still whole for them; each takes itself off the list.
    while (!impl_->children.empty())
        delete impl_->children.back();
    if (impl_->parent) {
        auto& siblings = impl_->parent->impl_->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    registry().erase(impl_->id);
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    if (g_capture == this)
        g_capture = nullptr;
    if (impl_->widget) {
        impl_->widget->removeEventFilter(impl_->filter);
        impl_->widget->setProperty("kitWindow", QVariant());
        if (auto* kw = dynamic_cast<KitWidget*>(impl_->widget.data()))
            kw->window = nullptr;
        delete impl_->widget.data();
    }
    delete impl_->filter;
}

WindowId Window::handle() const { return impl_->id; }

Window* Window::fromHandle(WindowId id)
{
    auto it = registry().find(id);
    return it == registry().end() ? nullptr : it->second;
}

Window* Window::parent() const { return impl_->parent; }
QWidget* Window::qwidget() const { return impl_->widget.data(); }

Window* Window::fromWidget(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("kitWindow");
        if (v.isValid())
            return reinterpret_cast<Window*>(v.value<quintptr>());
    }
    return nullptr;
}

void Window::move(int x, int y)
{
    if (auto* w = qwidget())
        w->move(x, y);
}
void Window::resize(int width, int height)
{
    if (auto* w = qwidget())
        w->resize(width, height);
}
void Window::setGeometry(const Rect& r)
{
    if (auto* w = qwidget())
        w->setGeometry(r.left, r.top, r.width(), r.height());
}
Rect Window::geometry() const
{
    auto* w = qwidget();
    if (!w)
        return {};
    const QRect g = w->geometry();
    return Rect::fromSize(g.x(), g.y(), g.width(), g.height());
}
Point Window::mapToScreen(Point p) const
{
    auto* w = qwidget();
    if (!w)
        return p;
    const QPoint g = w->mapToGlobal(QPoint(p.x, p.y));
    return Point{g.x(), g.y()};
}

Size Window::clientSize() const
{
    auto* w = qwidget();
    return w ? Size{w->width(), w->height()} : Size{};
}
void Window::show()
{
    if (auto* w = qwidget())
        w->show();
}
void Window::hide()
{
    if (auto* w = qwidget())
        w->hide();
}
bool Window::isVisible() const { return qwidget() && qwidget()->isVisible(); }
void Window::showMaximized()
{
    if (auto* w = qwidget())
        w->showMaximized();
}
void Window::showMinimized()
{
    if (auto* w = qwidget())
        w->showMinimized();
}
void Window::showNormal()
{
    if (auto* w = qwidget())
        w->showNormal();
}
bool Window::isMaximized() const { return qwidget() && qwidget()->isMaximized(); }
bool Window::isMinimized() const { return qwidget() && qwidget()->isMinimized(); }
Rect Window::normalGeometry() const
{
    auto* w = qwidget();
    if (!w)
        return {};
    // A window never maximised or minimised has no separate normal rectangle: its geometry.
    const QRect g = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
    return Rect::fromSize(g.x(), g.y(), g.width(), g.height());
}
bool Window::isHidden() const { return !qwidget() || qwidget()->isHidden(); }
void Window::enable(bool on)
{
    if (auto* w = qwidget())
        w->setEnabled(on);
}
bool Window::isEnabled() const { return qwidget() && qwidget()->isEnabled(); }
void Window::setCaption(const RWCString& text)
{
    if (auto* w = qwidget())
        w->setWindowTitle(toQString(text));
}
RWCString Window::caption() const { return qwidget() ? fromQString(qwidget()->windowTitle()) : RWCString(); }
void Window::setFocus()
{
    if (auto* w = qwidget())
        w->setFocus(Qt::OtherFocusReason);
}
bool Window::hasFocus() const
{
    auto* w = qwidget();
    return w && QApplication::focusWidget() && (QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()));
}
void Window::invalidate()
{
    if (auto* w = qwidget())
        w->update();
}
void Window::invalidate(const Rect& r)
{
    if (auto* w = qwidget())
        w->update(QRect(r.left, r.top, r.width(), r.height()));
}
void Window::update()
{
    // The window's own backing store paints the regions invalidated so far, at once; what is not
    // invalid is current on the screen already and is not drawn again.
    if (auto* w = qwidget()) {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(w, &request);
    }
}
void Window::setBackgroundColor(Color c)
{
    impl_->hasBackground = true;
    impl_->background = c;
    if (auto* w = qwidget(); w && w->property(kOpaqueWithBackground).toBool())
        w->setAttribute(Qt::WA_OpaquePaintEvent);
    invalidate();
}
Color Window::backgroundColor() const { return impl_->background; }

void Window::setCursor(CursorShape shape)
{
    auto* w = qwidget();
    if (!w)
        return;
    Qt::CursorShape s = Qt::ArrowCursor;
    switch (shape) {
    case CursorShape::Arrow: s = Qt::ArrowCursor; break;
    case CursorShape::Wait: s = Qt::WaitCursor; break;
    case CursorShape::IBeam: s = Qt::IBeamCursor; break;
    case CursorShape::SizeWE: s = Qt::SizeHorCursor; break;
    case CursorShape::SizeNS: s = Qt::SizeVerCursor; break;
    case CursorShape::Hand: s = Qt::PointingHandCursor; break;
    case CursorShape::Drag: s = Qt::ClosedHandCursor; break;
    case CursorShape::Cross: s = Qt::CrossCursor; break;
    case CursorShape::Forbidden: s = Qt::ForbiddenCursor; break;
    }
    w->setCursor(QCursor(s));
}

void Window::captureMouse() { g_capture = this; }
void Window::releaseMouse()
{
    if (g_capture == this)
        g_capture = nullptr;
}
Window* Window::mouseCapture() { return g_capture; }

void Window::postMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    post(handle(), msg, wParam, lParam);
}

bool Window::post(WindowId target, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!fromHandle(target))
        return false;
    postToGui([target, msg, wParam, lParam] {
        if (Window* w = fromHandle(target)) {
            kit::Message m(msg, wParam, lParam);
            w->handleMessage(m);
        }
    });
    return true;
}

void Window::postCommand(const kit::CommandEvent& e)
{
    const WindowId target = handle();
    postToGui([target, e] {
        if (Window* w = fromHandle(target)) {
            kit::CommandEvent c = e;
            w->onCommand(c);
        }
    });
}

std::intptr_t Window::sendMessage(kit::Message& m)
{
    handleMessage(m);
    return m.result;
}

int Window::sendCommand(kit::CommandEvent& e) { return onCommand(e); }

int Window::handleEvent(kit::Event& e)
{
    if (auto* c = dynamic_cast<kit::CommandEvent*>(&e))
        return onCommand(*c);
    if (auto* m = dynamic_cast<kit::Message*>(&e))
        return handleMessage(*m);
    return 0;
}

// ---------------------------------------------------------------- keys

namespace {
struct KeyPair {
    int qt;
    int vk;
};
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab}, {Qt::Key_Backtab, vk::Tab}, {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return}, {Qt::Key_Shift, vk::Shift}, {Qt::Key_Control, vk::Control}, {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Escape, vk::Escape}, {Qt::Key_Space, vk::Space}, {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next}, {Qt::Key_End, vk::End}, {Qt::Key_Home, vk::Home}, {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up}, {Qt::Key_Right, vk::Right}, {Qt::Key_Down, vk::Down}, {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
};
} // namespace

int virtualKeyFromQt(int k)
{
    for (const KeyPair& p : kKeys)
        if (p.qt == k)
            return p.vk;
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;   // same codes
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + (k - Qt::Key_F1);
    return 0;
}

int qtKeyFromVirtual(int v)
{
    for (const KeyPair& p : kKeys)
        if (p.vk == v)
            return p.qt;
    if ((v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9'))
        return v;
    if (v >= vk::F1 && v < vk::F1 + 24)
        return Qt::Key_F1 + (v - vk::F1);
    return 0;
}

} // namespace kit::gui
