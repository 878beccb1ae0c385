#pragma once
// The background window behind the form windows, showing the start page (CBackgroundForm_1), with
// the program's only worker thread, which downloads the start page's control text; the close
// command that tells the client register the program ends (CPrivatePartExecute).
//
// The background window keeps a form list of its own holding form 999 instance 1, so nothing it does
// touches the open return. The worker reads nothing of the window: it downloads into its own text
// and hands the text to the GUI thread (postToGui), which writes item 904. Deleting the window stops
// the download and waits for the worker before its page and form list go.

#include "app/StartPage.h"
#include "forms/model/FormLists.h"
#include "kit/gui/Frame.h"
#include "kit/ipc/Ipc.h"
#include "kit/net/Download.h"
#include "kit/tools/Worker.h"

#include <functional>
#include <memory>

class CFormInterior;
namespace kit::gui {
class zGravitySizer;
}

// The command the background window posts to itself to start its worker.
inline constexpr int kStartBackgroundWorker = 13003;

// Holds the background's own form list and page storage; built before the window (base order).
struct BackgroundForms {
    BackgroundForms();
    CForm2Dlist list;
    CFieldStorage storage;
    // The start page never marks the open return changed.
    int modified = 0;
};

class CBackground : private BackgroundForms, public kit::gui::zMDIChildFrame {
public:
    // The control text's download, run on the worker thread: it may use only what it is given.
    using Fetch = std::function<RWCString(const kit::net::StopToken* stop)>;

    // The window over the frame (not shown yet); host: the main window the start page acts through.
    // Without a fetch the control text comes from the publisher's server (when the setting allows).
    CBackground(kit::gui::zMDIAppFrame* frame, StartPageHost* host, RWCString year, Fetch fetch = {});
    ~CBackground() override;

    // Builds the start page, shows it and posts the worker's start.
    void create();

    CBackgroundForm_1* startPage() const { return startPage_.get(); }
    CFormInterior* page() const { return page_.get(); }
    CForm2Dlist& formList() { return list; }
    // Whether the worker of this window has started, and whether its text has arrived.
    bool workerStarted() const { return workerStarted_; }
    bool controlTextArrived() const { return controlTextArrived_; }

    int onActivate(bool active) override;
    int onFocus(bool gained) override;
    int onCommand(kit::CommandEvent& e) override;
    // The start page stays until it is hidden through its menu item.
    int onClose() override { return 1; }

private:
    void startWorker();
    // On the GUI thread: item 904 gets the downloaded text and the page shows it.
    void storeControlText(const RWCString& text);

    StartPageHost* host_;
    RWCString year_;
    Fetch fetch_;
    std::unique_ptr<CFormInterior> page_;
    std::unique_ptr<kit::gui::zGravitySizer> sizer_;
    std::unique_ptr<CBackgroundForm_1> startPage_;
    // Stops the download; the worker is joined in the destructor.
    kit::net::StopToken downloadStop_;
    kit::Worker worker_;
    // Null once the window goes: a text posted by the worker then finds no window.
    std::shared_ptr<CBackground*> self_;
    bool workerStarted_ = false;
    bool controlTextArrived_ = false;
};

// The execute command on a conversation with the client register; its outcome goes to the status
// callback when one is set. It deletes itself when it has completed.
class CPrivatePartExecute : public zExecuteTrans {
public:
    CPrivatePartExecute(kit::ipc::Conversation& conversation, const RWCString& command);
    void setStatusCallback(std::function<void(const RWCString&)> callback) { status_ = std::move(callback); }
    void onComplete(bool result) override;

private:
    std::function<void(const RWCString&)> status_;
};
