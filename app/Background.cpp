#include "app/Background.h"

#include "core/Settings.h"
#include "forms/model/UxForm.h"
#include "forms/window/FormInterior.h"
#include "kit/gui/Application.h"

BackgroundForms::BackgroundForms()
{
    list.addForm(startpage::FormNo, 1, 0, 0, 1, 0);
    if (CFormInstance* f = list.findForm(startpage::FormNo, 1))
        if (CPageValues* values = f->findPage(startpage::PageId))
            values->bindFieldStorage(storage);
}

CBackground::CBackground(kit::gui::zMDIAppFrame* frame, StartPageHost* host, RWCString year, Fetch fetch)
    : zMDIChildFrame(frame, RWCString(), false), host_(host), year_(std::move(year)), fetch_(std::move(fetch)),
      self_(std::make_shared<CBackground*>(this))
{
    if (!fetch_) {
        fetch_ = [year = year_](const kit::net::StopToken* stop) {
            CSettings settings(year);
            RWCString text;
            return CUxForm::fetchFtpControlText(text, startpage::ControlText, settings, stop);
        };
    }
}

CBackground::~CBackground()
{
    // The worker may be in the middle of its download: stopped and waited for before anything goes.
    *self_ = nullptr;
    downloadStop_.requestStop();
    worker_.stop();
    sizer_.reset();
    page_.reset();
    startPage_.reset();
}

void CBackground::create()
{
    // Fitted to the width (zoom 0 across, 1 down); the page fills the window.
    page_ = std::make_unique<CFormInterior>(this);
    sizer_ = std::make_unique<kit::gui::zGravitySizer>(page_.get(), kit::gui::zGravitySizer::Fill);
    page_->loadPage(storage, startpage::PageId, 1, 0, 0.0f, 1.0f, &modified, 1, 1);
    page_->setBackgroundWindow(1);
    showChild();
    kit::gui::zGravitySizer::layout(this);
    page_->show();
    page_->initDisplay();

    startPage_ = std::make_unique<CBackgroundForm_1>(&list, startpage::PageId, 1, host_);
    page_->attachForm(startPage_.get(), deliverFormEvent);
    postCommand(kit::CommandEvent(kStartBackgroundWorker));
}

int CBackground::onActivate(bool active)
{
    if (!page_)
        return 0;
    page_->onActivate(active);
    // Alone again (the last form window has gone) it fills the client area; with other windows
    // open it stays behind them.
    if (active && frame() && frame()->children().size() == 1)
        maximize();
    // The start page is written anew each time it comes to the front.
    if (active && startPage_) {
        page_->attachForm(startPage_.get(), deliverFormEvent);
        page_->update();
    }
    return 0;
}

int CBackground::onFocus(bool gained)
{
    return page_ ? page_->onFocus(gained) : 0;
}

int CBackground::onCommand(kit::CommandEvent& e)
{
    if (e.id == kStartBackgroundWorker) {
        startWorker();
        return 1;
    }
    return page_ ? page_->onCommand(e) : 0;
}

void CBackground::startWorker()
{
    workerStarted_ = true;
    worker_.start([fetch = fetch_, stop = &downloadStop_, self = self_](std::stop_token token) {
        const RWCString text = fetch(stop);
        if (token.stop_requested())
            return;
        kit::gui::postToGui([self, text] {
            if (*self)
                (*self)->storeControlText(text);
        });
    });
}

void CBackground::storeControlText(const RWCString& text)
{
    CUxForm form(&list, startpage::FormNo, 1);
    const CFormInstance* f = list.findForm(startpage::FormNo, 1);
    if (f && f->findPage(startpage::PageId))
        form.setStyledText(startpage::ControlText, "Arial", 120, startpage::Cream, 0, 700, 0, 0, 0, "leftUpper", 0,
                           text);
    controlTextArrived_ = true;
    // A styled text's place follows its text, so the whole page is drawn again.
    if (page_) {
        page_->refreshChangedFields();
        page_->invalidate();
        page_->update();
    }
}

CPrivatePartExecute::CPrivatePartExecute(kit::ipc::Conversation& conversation, const RWCString& command)
    : zExecuteTrans(conversation, command)
{
}

void CPrivatePartExecute::onComplete(bool result)
{
    if (status_)
        status_(result ? "Fenmarken lyckades med kommandot." : "Fenmarken misslyckades med kommandot.");
    delete this;
}
