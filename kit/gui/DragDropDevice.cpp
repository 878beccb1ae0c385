#include "kit/gui/DragDropDevice.h"

#include "kit/gui/Application.h"
#include "kit/gui/Window.h"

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

struct CDragDropDevice::Filter : QObject {
    explicit Filter(CDragDropDevice* device) : device_(device) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (!localFiles(d->mimeData()).empty()) {
                d->acceptProposedAction();
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            std::vector<std::string> files = localFiles(d->mimeData());
            if (!files.empty()) {
                d->acceptProposedAction();
                const QPoint p = d->position().toPoint();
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
    window_->qwidget()->installEventFilter(filter_);
    window_->qwidget()->setAcceptDrops(true);
}

CDragDropDevice::~CDragDropDevice()
{
    *self_ = nullptr;
    if (!filter_)
        return;
    if (QWidget* w = window_->qwidget()) {
        w->removeEventFilter(filter_);
        w->setAcceptDrops(false);
    }
    delete filter_;
}

void CDragDropDevice::drop(const std::vector<std::string>& systemNames, std::optional<Point> point)
{
    const CDropEvent event(systemNames, point);
    if (callback_)
        callback_(event);
}

} // namespace kit::gui
