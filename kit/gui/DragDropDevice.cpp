#include "kit/gui/DragDropDevice.h"

#include "kit/gui/Application.h"
#include "kit/gui/Window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kit::gui {

namespace {

// The local files of a drop as UTF-8 paths; anything that is no local file is left out.
std::vector<std::string> localFiles(const QMimeData* data)
{
    std::vector<std::string> out;
    if (!data || !data->hasUrls())
        return out;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            out.push_back(url.toLocalFile().toStdString());
    return out;
}

} // namespace

// Watches the whole program: a drop of files anywhere in the window, also on a text field under the
// pointer (which would take the file's name as text), goes to the device.
struct CDragDropDevice::Filter : QObject {
    explicit Filter(CDragDropDevice* device) : device_(device) {}

    bool inWindow(QObject* watched) const
    {
        if (!watched->isWidgetType())
            return false;
        QWidget* w = device_->window_->qwidget();
        auto* target = static_cast<QWidget*>(watched);
        return w && (target == w || w->isAncestorOf(target));
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || !inWindow(watched))
            return QObject::eventFilter(watched, e);
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (!localFiles(d->mimeData()).empty()) {
                d->acceptProposedAction();
                return true;
            }
        } else {
            auto* d = static_cast<QDropEvent*>(e);
            std::vector<std::string> files = localFiles(d->mimeData());
            if (!files.empty()) {
                d->acceptProposedAction();
                const QPoint p = static_cast<QWidget*>(watched)->mapTo(device_->window_->qwidget(),
                                                                        d->position().toPoint());
                // The desktop's drop ends first: the callback may ask questions. A device gone by then
                // takes nothing.
                postToGui([self = device_->self_, files = std::move(files), p] {
                    if (*self)
                        (*self)->drop(files, Point{p.x(), p.y()});
                });
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

    CDragDropDevice* device_;
};

CDragDropDevice::CDragDropDevice(Window* window, Callback callback)
    : window_(window), callback_(std::move(callback)), self_(std::make_shared<CDragDropDevice*>(this))
{
    if (!window_ || !window_->qwidget())
        return;
    filter_ = new Filter(this);
    qApp->installEventFilter(filter_);
    window_->qwidget()->setAcceptDrops(true);
}

CDragDropDevice::~CDragDropDevice()
{
    *self_ = nullptr;
    if (!filter_)
        return;
    qApp->removeEventFilter(filter_);
    if (QWidget* w = window_->qwidget())
        w->setAcceptDrops(false);
    delete filter_;
}

void CDragDropDevice::drop(const std::vector<std::string>& systemNames, std::optional<Point> point)
{
    const CDropEvent event(systemNames, point);
    if (callback_)
        callback_(event);
}

} // namespace kit::gui
