#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/WindowImpl.h"

#include <QSignalBlocker>
#include <QTabBar>

namespace kit::gui {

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

} // namespace kit::gui
