#include "kit/gui/PaintClip.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace kit::gui {

Rect paintClipBox(const Display& d)
{
    QRect device(0, 0, d.sizePixels().width, d.sizePixels().height);
    if (QPainter* p = d.painter()) {
        if (QPaintEngine* e = p->paintEngine()) {
            const QRegion system = e->systemClip();
            if (!system.isEmpty()) {
                // The system clip is in the paint device's pixels: a window rendered into another
                // picture (a grab) sits at an offset there. Back to the window's own pixels first.
                bool ok = false;
                const QTransform base = p->worldTransform().inverted(&ok) * p->deviceTransform();
                const QTransform back = base.inverted(&ok);
                device = ok ? back.mapRect(system.boundingRect()) : system.boundingRect();
            }
        }
    }
    const Point a = d.toLogical(Point{device.left(), device.top()});
    const Point b = d.toLogical(Point{device.left() + device.width(), device.top() + device.height()});
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace kit::gui
