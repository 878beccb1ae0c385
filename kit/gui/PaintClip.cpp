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
            if (!system.isEmpty())
                device = system.boundingRect();
        }
    }
    const Point a = d.toLogical(Point{device.left(), device.top()});
    const Point b = d.toLogical(Point{device.left() + device.width(), device.top() + device.height()});
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace kit::gui
