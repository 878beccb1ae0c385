#include "kit/gui/ScreenMetrics.h"

#include "kit/gui/Application.h"

#include <QGuiApplication>
#include <QScreen>

namespace kit::gui {

Size screenSize()
{
    if (!hasApplication())
        return Size{};
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return Size{};
    const QRect g = s->geometry();
    return Size{g.width(), g.height()};
}

} // namespace kit::gui
