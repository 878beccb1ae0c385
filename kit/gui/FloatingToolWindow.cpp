/*
 * Turns an existing top-level widget into an owned tool window, and shows or locates such windows
 * without failing on a missing widget.
 */
#include "kit/gui/FloatingToolWindow.h"

#include "kit/gui/Window.h"

#include <QWidget>

namespace kit::gui {

void makeFloatingToolWindow(Window& w, Window* owner)
{
    QWidget* q = w.qwidget();
    if (!q)
        return;
    QWidget* ownerTop = owner && owner->qwidget() ? owner->qwidget()->window() : nullptr;
    const QPoint at = q->pos();
    q->setParent(ownerTop, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    q->setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt's setParent hides the widget and moves it, so the saved position is restored here.
    q->move(at);
}

void showWithoutActivating(Window& w)
{
    QWidget* q = w.qwidget();
    if (!q)
        return;
    q->setAttribute(Qt::WA_ShowWithoutActivating);
    q->show();
}

Point outerPosition(const Window& w)
{
    const QWidget* q = w.qwidget();
    return q ? Point{q->pos().x(), q->pos().y()} : Point{};
}

} // namespace kit::gui
