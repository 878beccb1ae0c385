#include "kit/print/PrintJob.h"

#include "kit/gui/Application.h"
#include "kit/print/PrinterDisplay.h"

#include <QWidget>

#include <cstdio>

namespace kit::print {
Printable::~Printable() = default;
} // namespace kit::print

// ---------------------------------------------------------------- the progress dialog

zPrintJobDialog::zPrintJobDialog(kit::gui::Window* owner, int resourceId) : zFormDialog(owner, resourceId) {}
zPrintJobDialog::~zPrintJobDialog() = default;

void zPrintJobDialog::showProgress(const RWCString& name, int sheet, int part)
{
    char n[16];
    if (auto* c = control(NameId))
        c->setText(name);
    std::snprintf(n, sizeof n, "%d", sheet);
    if (auto* c = control(SheetId))
        c->setText(n);
    std::snprintf(n, sizeof n, "%d", part);
    if (auto* c = control(PartId))
        c->setText(n);
}

int zPrintJobDialog::onCommand(kit::CommandEvent& e)
{
    if (e.id == CancelId) {
        cancelRequested_ = true;
        if (auto* c = control(CancelId))
            c->disable();
        return 1;
    }
    return zFormDialog::onCommand(e);
}

int zPrintJobDialog::onClose()
{
    if (!isOpen())
        return 0;
    cancelRequested_ = true;
    return 1;
}

// ---------------------------------------------------------------- the job

struct zPrintJob::Impl {
    kit::print::Printable* printable = nullptr;
    zPrinterDisplay* display = nullptr;
    zPrintJobDialog* dialog = nullptr;
    RWCString name;
    bool running = false;
    bool cancelled = false;
    bool ended = false;
    int sheets = 0;
    int spooledAtStart = 0;
    kit::gui::Timer timer;

    int part() const
    {
        return display->documentsSpooled() - spooledAtStart + (display->documentRunning() ? 1 : 0);
    }
};

zPrintJob::zPrintJob(kit::print::Printable* printable, zPrinterDisplay* display, zPrintJobDialog* dialog,
                     const RWCString& name)
    : impl_(std::make_unique<Impl>())
{
    impl_->printable = printable;
    impl_->display = display;
    impl_->dialog = dialog;
    impl_->name = name;
    impl_->timer.setHandler(kit::Callback<int(kit::gui::Timer*)>([this](kit::gui::Timer*) {
        step();
        return 0;
    }));
}

zPrintJob::~zPrintJob()
{
    // A job dropped while it runs ends as a cancelled one.
    if (impl_->running) {
        impl_->cancelled = true;
        finishJob();
    }
}

bool zPrintJob::start()
{
    Impl& j = *impl_;
    if (j.running || j.ended)
        return false;
    j.running = true;
    if (!j.display || !j.printable || !j.display->hasDevice()) {
        finishJob();
        return false;
    }
    j.spooledAtStart = j.display->documentsSpooled();
    if (!j.display->documentRunning() && !j.display->startDocument(j.name)) {
        finishJob();
        return false;
    }
    if (j.dialog) {
        j.dialog->showProgress(j.name, 1, j.part());
        j.dialog->openModeless();
    }
    printSheet();
    j.timer.start(0);
    return true;
}

void zPrintJob::printSheet()
{
    Impl& j = *impl_;
    ++j.sheets;
    if (j.dialog)
        j.dialog->showProgress(j.name, j.sheets, j.part());
    if (!j.display->documentRunning())
        j.display->startDocument(j.name);
    if (j.display->startPage()) {
        j.printable->drawOnDisplay(*j.display, j.sheets);
        j.display->endPage();
    }
}

bool zPrintJob::step()
{
    Impl& j = *impl_;
    if (!j.running)
        return false;
    if (j.cancelled || (j.dialog && j.dialog->cancelRequested())) {
        j.cancelled = true;
        finishJob();
        return false;
    }
    if (!j.printable->hasMorePages()) {
        finishJob();
        return false;
    }
    printSheet();
    return true;
}

void zPrintJob::cancel()
{
    if (!impl_->running)
        return;
    impl_->cancelled = true;
    finishJob();
}

void zPrintJob::finishJob()
{
    Impl& j = *impl_;
    j.timer.stop();
    j.running = false;
    if (j.ended)
        return;
    j.ended = true;
    if (j.display && j.display->documentRunning())
        j.display->endDocument();
    if (j.dialog && j.dialog->isOpen()) {
        QWidget* w = j.dialog->qwidget();
        QWidget* owner = w ? w->parentWidget() : nullptr;
        j.dialog->end(false);
        // The progress window had taken the activation: the window the job was started from gets
        // it back, so its controls take keys and clicks at once.
        if (owner)
            owner->window()->activateWindow();
    }
    if (j.printable)
        j.printable->endPrint();
}

bool zPrintJob::running() const { return impl_->running; }
bool zPrintJob::cancelled() const { return impl_->cancelled; }
int zPrintJob::sheetsPrinted() const { return impl_->sheets; }
const RWCString& zPrintJob::name() const { return impl_->name; }
