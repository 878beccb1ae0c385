#include "kit/gui/WindowFlags.h"

#include <QPushButton>
#include <QWidget>

namespace kit::gui {

void setFixedSize(Window& window, int width, int height)
{
    QWidget* w = window.qwidget();
    if (!w)
        return;
    if (w->isWindow() && !w->isVisible()) {
        const bool onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | (onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));
    }
    w->setFixedSize(width, height);
}

void setStaysOnTop(Window& window, bool on)
{
    QWidget* w = window.qwidget();
    if (!w || !w->isWindow() || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        w->show();
}

void bringToFront(Window& window)
{
    QWidget* w = window.qwidget();
    if (!w || !w->isWindow())
        return;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void setButtonChecked(zPushButton& b, bool on)
{
    if (auto* q = qobject_cast<QPushButton*>(b.qwidget())) {
        q->setCheckable(true);
        q->setChecked(on);
    }
}

bool isButtonChecked(const zPushButton& b)
{
    const auto* q = qobject_cast<const QPushButton*>(b.qwidget());
    return q && q->isChecked();
}

} // namespace kit::gui
