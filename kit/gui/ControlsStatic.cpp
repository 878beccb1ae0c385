#include "kit/gui/Controls.h"

#include "kit/gui/ControlsImpl.h"
#include "kit/gui/WindowImpl.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace kit::gui {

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

} // namespace kit::gui
