#include "kit/gui/TypeAhead.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kit::gui {

struct TypeAheadGuard::Impl : QObject {
    bool dropping = true;

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!dropping)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

namespace {

// Runs fn once the events waiting now have been handled and then the window system's events of that
// round, which hold the keys typed before; not at all when the context has gone by then.
void afterWaitingEvents(QObject* context, std::function<void()> fn)
{
    QTimer::singleShot(0, context, [context, fn = std::move(fn)] { QTimer::singleShot(0, context, fn); });
}

} // namespace

TypeAheadGuard::TypeAheadGuard() : impl_(std::make_shared<Impl>())
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        impl_->dropping = false;
        return;
    }
    app->installEventFilter(impl_.get());
    Impl* impl = impl_.get();
    afterWaitingEvents(impl, [impl] { impl->dropping = false; });
}

TypeAheadGuard::~TypeAheadGuard()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(impl_.get());
}

bool TypeAheadGuard::dropping() const { return impl_->dropping; }

namespace {

// How long after the program is idle again an answer key still counts as meant for the closed question.
constexpr int kAnswerKeyMomentMs = 300;

class AnswerKeyDrop : public QObject {
public:
    explicit AnswerKeyDrop(QWidget* level) : level_(level), levelWasModal_(level != nullptr) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
            return false;
        // A window opened since (the next question of a run, a dialog) answers its own keys.
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget() != level_.data()
            || (levelWasModal_ && !level_))
            return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> level_;
    bool levelWasModal_;
};

} // namespace

void dropAnswerKeysAfterQuestion()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto* drop = new AnswerKeyDrop(QApplication::activeModalWidget());
    app->installEventFilter(drop);
    // Deleting the filter takes it off the application.
    afterWaitingEvents(drop, [drop] { QTimer::singleShot(kAnswerKeyMomentMs, drop, [drop] { drop->deleteLater(); }); });
}

} // namespace kit::gui
