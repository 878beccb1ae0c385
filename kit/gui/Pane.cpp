/*
 * Runs a self-drawing window on Qt: a paint event goes to zPane::paint, which lays the background,
 * lends the window's painter to the long-lived screen display and calls draw in page coordinates.
 * Between paints that display sits on a one-pixel scratch image, so text can still be measured.
 * The scroll position lives in the pane's private state, and bar moves, position setters and range
 * changes all end in moveTo, which clamps it, sets the bars and shifts the pixels already shown.
 * The pane deletes a scroller still attached to it, and a scroller clears the pane's pointer when
 * it goes.
 */
#include "kit/gui/Pane.h"

#include "kit/gui/WindowImpl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace kit::gui {

class PaneWidget : public KitWidget {
public:
    // A pane with a background colour paints all of its area (see zPane::paint): Qt then paints
    // nothing under it first.
    explicit PaneWidget(QWidget* parent) : KitWidget(parent) { setProperty(kOpaqueWithBackground, true); }
    // Null until the zPane constructor sets it, and null again once the pane is destroyed, so the
    // event handlers test it first.
    zPane* pane = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (pane) {
            // QRect::right() and bottom() name the last pixel inside, while Rect gets the edge
            // after it: an area 10 wide starting at 5 has right() 14 and becomes 5 to 15.
            const QRect r = e->rect();
            pane->paint(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        }
    }
    // What a pane draws does not depend on whether it has the keyboard focus, so a focus change
    // paints nothing again (Qt's own handlers repaint the whole widget); the drawing code
    // invalidates what its own focus marks change.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void resizeEvent(QResizeEvent* e) override
    {
        KitWidget::resizeEvent(e);
        if (pane && pane->scroller())
            pane->scroller()->updateRange();
    }
};

struct zPane::PaneImpl {
    std::unique_ptr<ScreenDisplay> screen;
    // Not owned: a pushed display must stay alive until the matching popDisplay.
    std::vector<Display*> stack;
    // Set by the first paint only; drawOnDisplay calls initDisplay on every run and leaves this
    // alone.
    bool initialised = false;
    Point origin{0, 0};
    QImage measure{1, 1, QImage::Format_RGB32};
    // Paints on measure, so it has to be destroyed before that image; the member order and the
    // pane's destructor both see to it.
    std::unique_ptr<QPainter> measurePainter;
};

struct zPaneScrollerAuto::Bars {
    QScrollBar* h = nullptr;
    QScrollBar* v = nullptr;
    bool suspended = false;
    // True while the code itself changes the bars, so that their valueChanged handlers do not call
    // moveTo again.
    bool syncing = false;
};

zPane::zPane(Window* parent) : Window(parent, new PaneWidget(parent ? parent->qwidget() : nullptr)), pane_(std::make_unique<PaneImpl>())
{
    auto* w = static_cast<PaneWidget*>(qwidget());
    w->pane = this;
    w->window = this;
    pane_->screen = std::make_unique<ScreenDisplay>(w->logicalDpiY());
    // Outside painting the screen display measures (and draws into a scratch image).
    pane_->measurePainter = std::make_unique<QPainter>(&pane_->measure);
    pane_->screen->attach(pane_->measurePainter.get(), Size{w->width(), w->height()});
}

zPane::~zPane()
{
    // The scroller goes first, while the widget that is parent to its bars still exists; the
    // display then lets go of the scratch painter before that painter is destroyed.
    delete scroller_;
    pane_->screen->detach();
    pane_->measurePainter.reset();
    if (auto* w = static_cast<PaneWidget*>(qwidget()))
        w->pane = nullptr;
}

Display& zPane::display()
{
    if (!pane_->stack.empty())
        return *pane_->stack.back();
    return *pane_->screen;
}

void zPane::pushDisplay(Display& d) { pane_->stack.push_back(&d); }
void zPane::popDisplay()
{
    if (!pane_->stack.empty())
        pane_->stack.pop_back();
}

int zPane::drawOnDisplay(Display& d, int value)
{
    (void)value;
    // While d is on the stack display() returns it, so drawing code that asks the pane for its
    // display also reaches the target.
    pushDisplay(d);
    initDisplay();
    draw(d);
    popDisplay();
    return 0;
}

void zPane::paint(const Rect& area)
{
    // Declared before the painter and so destroyed after it: painting() stays true for the whole
    // of this function, also when it is left by an exception.
    struct Scope {
        Scope() { enterPaint(); }
        ~Scope() { leavePaint(); }
    } scope;
    QWidget* w = qwidget();
    QPainter p(w);
    kit::Message erase(kit::msg::EraseBackground);
    // A window that takes the erase draws its own backdrop over what lies under the pane; a pane
    // with a background colour is opaque, and what lay under it was that colour (a form gives its
    // frame the same one), so the colour is laid first.
    if (!handleMessage(erase) || impl()->hasBackground) {
        const Color c = impl()->hasBackground ? impl()->background : colors::White;
        p.fillRect(QRect(area.left, area.top, area.width(), area.height()), QColor(c.red, c.green, c.blue));
    }
    ScreenDisplay& d = *pane_->screen;
    d.detach();
    d.attach(&p, Size{w->width(), w->height()});
    const Point o = scrollOrigin();
    d.setDeviceOffset(Point{-o.x, -o.y});
    if (!pane_->initialised) {
        pane_->initialised = true;
        initDisplay();
    }
    // The painted area in page coordinates.
    d.setClip(Rect{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y});
    draw(d);
    d.clearClip();
    // The painter p ends with this function, so the display has to return to the scratch painter
    // before that.
    d.detach();
    d.attach(pane_->measurePainter.get(), Size{w->width(), w->height()});
}

void zPane::scrollContents(int dx, int dy)
{
    QWidget* w = qwidget();
    if (!w)
        return;
    const Size view = viewSize();
    // With a rectangle given, QWidget::scroll leaves child widgets where they are, which is why
    // the loop below moves them. The rectangle stops short of the bars, so their pixels do not
    // shift.
    w->scroll(dx, dy, QRect(0, 0, view.width, view.height));
    // Children move along, except the scroll bars.
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || qobject_cast<QScrollBar*>(c))
            continue;
        c->move(c->pos() + QPoint(dx, dy));
    }
}

Point zPane::scrollOrigin() const { return pane_->origin; }

Size zPane::viewSize() const
{
    Size s = clientSize();
    if (scroller_) {
        if (scroller_->hasVertical())
            s.width -= scroller_->bars_->v->sizeHint().width();
        if (scroller_->hasHorizontal())
            s.height -= scroller_->bars_->h->sizeHint().height();
    }
    return s;
}

// ---------------------------------------------------------------- scroller

zPaneScrollerAuto::zPaneScrollerAuto(zPane* pane) : pane_(pane), bars_(std::make_unique<Bars>())
{
    // The old scroller's destructor clears the pane's pointer, so the new one can be stored only
    // after this.
    delete pane->scroller_;
    pane->scroller_ = this;
    QWidget* w = pane->qwidget();
    bars_->h = new QScrollBar(Qt::Horizontal, w);
    bars_->v = new QScrollBar(Qt::Vertical, w);
    QObject::connect(bars_->h, &QScrollBar::valueChanged, bars_->h, [this](int v) {
        if (!bars_->syncing)
            moveTo(v, pane_->scrollOrigin().y);
    });
    QObject::connect(bars_->v, &QScrollBar::valueChanged, bars_->v, [this](int v) {
        if (!bars_->syncing)
            moveTo(pane_->scrollOrigin().x, v);
    });
    updateRange();
}

zPaneScrollerAuto::~zPaneScrollerAuto()
{
    if (pane_->scroller_ == this)
        pane_->scroller_ = nullptr;
    delete bars_->h;
    delete bars_->v;
}

void zPaneScrollerAuto::setLineSizes(int h, int v)
{
    // At least 1, because the position methods divide by the line sizes.
    lineH_ = std::max(1, h);
    lineV_ = std::max(1, v);
    updateRange();
}

void zPaneScrollerAuto::setPageSizes(int h, int v)
{
    pageH_ = std::max(1, h);
    pageV_ = std::max(1, v);
    updateRange();
}

void zPaneScrollerAuto::allowBars(bool h, bool v)
{
    allowH_ = h;
    allowV_ = v;
    updateRange();
}

// isHidden reflects what updateRange last set; isVisible would also be false while the pane itself
// is not on screen.
bool zPaneScrollerAuto::hasHorizontal() const { return !bars_->h->isHidden(); }
bool zPaneScrollerAuto::hasVertical() const { return !bars_->v->isHidden(); }

void zPaneScrollerAuto::updateRange()
{
    int cw = 0, ch = 0;
    if (!pane_->getContentSize(&cw, &ch)) {
        cw = 0;
        ch = 0;
    }
    const Size client = pane_->clientSize();
    const int barW = bars_->v->sizeHint().width(), barH = bars_->h->sizeHint().height();
    // Each bar takes room from the other. With a 200 x 100 client and bars 16 thick, content of
    // 190 x 150 needs the vertical bar, which leaves 184 and so calls for the horizontal one too.
    // Content of 250 x 90 goes the other way: the horizontal bar leaves 84 rows, and the check is
    // made again for the vertical one.
    bool needV = allowV_ && ch > client.height;
    bool needH = allowH_ && cw > client.width - (needV ? barW : 0);
    if (!needV && needH)
        needV = allowV_ && ch > client.height - barH;
    const int viewW = client.width - (needV ? barW : 0), viewH = client.height - (needH ? barH : 0);
    // setRange can change a bar's value and emit valueChanged; the position is brought into range
    // once, by moveTo at the end.
    bars_->syncing = true;
    bars_->h->setRange(0, std::max(0, cw - viewW));
    bars_->v->setRange(0, std::max(0, ch - viewH));
    bars_->h->setSingleStep(lineH_);
    bars_->v->setSingleStep(lineV_);
    bars_->h->setPageStep(pageH_);
    bars_->v->setPageStep(pageV_);
    bars_->h->setVisible(needH);
    bars_->v->setVisible(needV);
    bars_->syncing = false;
    bars_->h->setGeometry(0, client.height - barH, viewW, barH);
    bars_->v->setGeometry(client.width - barW, 0, barW, viewH);
    bars_->h->raise();
    bars_->v->raise();
    // Keep the position within the new range.
    const Point o = pane_->scrollOrigin();
    moveTo(std::min(o.x, bars_->h->maximum()), std::min(o.y, bars_->v->maximum()));
}

int zPaneScrollerAuto::positionH() const { return pane_->scrollOrigin().x / lineH_; }
int zPaneScrollerAuto::positionV() const { return pane_->scrollOrigin().y / lineV_; }
int zPaneScrollerAuto::lastPositionH() const { return bars_->h->maximum() / lineH_; }
int zPaneScrollerAuto::lastPositionV() const { return bars_->v->maximum() / lineV_; }
void zPaneScrollerAuto::setPositionH(int lines) { moveTo(lines * lineH_, pane_->scrollOrigin().y); }
void zPaneScrollerAuto::setPositionV(int lines) { moveTo(pane_->scrollOrigin().x, lines * lineV_); }
void zPaneScrollerAuto::scrollPixelsH(int px) { moveTo(pane_->scrollOrigin().x + px, pane_->scrollOrigin().y); }
void zPaneScrollerAuto::scrollPixelsV(int px) { moveTo(pane_->scrollOrigin().x, pane_->scrollOrigin().y + px); }

void zPaneScrollerAuto::moveTo(int x, int y)
{
    // An axis whose bar is hidden goes back to 0. The clamp also lets callers overshoot, as last()
    // does with 1 << 30.
    x = std::clamp(x, 0, bars_->h->isHidden() ? 0 : bars_->h->maximum());
    y = std::clamp(y, 0, bars_->v->isHidden() ? 0 : bars_->v->maximum());
    const Point o = pane_->scrollOrigin();
    if (x == o.x && y == o.y)
        return;
    pane_->pane_->origin = Point{x, y};
    bars_->syncing = true;
    bars_->h->setValue(x);
    bars_->v->setValue(y);
    bars_->syncing = false;
    // Old minus new: going from 0 to 48 moves the content up by 48 pixels.
    pane_->scrollContents(o.x - x, o.y - y);
    if (!bars_->suspended)
        pane_->qwidget()->update();
}

void zPaneScrollerAuto::suspendUpdates(bool on)
{
    bars_->suspended = on;
    // Enabling updates again makes Qt schedule a repaint, which covers the update() calls moveTo
    // left out meanwhile.
    pane_->qwidget()->setUpdatesEnabled(!on);
}

} // namespace kit::gui
