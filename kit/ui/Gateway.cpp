#include "kit/ui/Gateway.h"

#include "kit/tools/CodePage.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kit {

int mb::dismissAnswer(unsigned style)
{
    switch (style & ButtonMask) {
    case OkCancel:
    case YesNoCancel:
    case RetryCancel:
        return IdCancel;
    case YesNo:
        return IdNo;
    case AbortRetryIgnore:
        return IdAbort;
    default:
        return IdOk;
    }
}

namespace {
std::atomic<Gateway*> installed{nullptr};
std::mutex hookLock;

GatewayFailureHook& hookSlot()
{
    static GatewayFailureHook h;
    return h;
}

void fail(const RWCString& what)
{
    GatewayFailureHook hook;
    {
        std::lock_guard<std::mutex> g(hookLock);
        hook = hookSlot();
    }
    if (hook) {
        hook(what);
        return;
    }
    std::fprintf(stderr, "veltoran: a request reached no gateway: %s\n", toUtf8(what).c_str());
    std::abort();
}

// Answers every request as cancelled after reporting it as a fault.
class RefusingGateway : public Gateway {
public:
    int messageBox(WindowId, const RWCString& text, const RWCString& caption, unsigned style) override
    {
        fail("message box \"" + caption + "\": " + text);
        return mb::dismissAnswer(style);
    }
    bool runModal(ModalDialog& dialog) override
    {
        fail("dialog \"" + dialog.caption() + "\"");
        return false;
    }
    int trackPopup(WindowId, const std::vector<MenuItem>&, Point, unsigned) override
    {
        fail("popup menu");
        return 0;
    }
    std::optional<RWCString> chooseFile(const FileRequest& r) override
    {
        fail("file chooser \"" + r.title + "\"");
        return std::nullopt;
    }
    std::optional<RWCString> chooseFolder(WindowId, const RWCString& title, const RWCString&) override
    {
        fail("folder chooser \"" + title + "\"");
        return std::nullopt;
    }
    std::optional<PrinterChoice> choosePrinter(const PrinterRequest&) override
    {
        fail("printer chooser");
        return std::nullopt;
    }
    bool printSetup(WindowId, PrintSetup&) override
    {
        fail("print setup");
        return false;
    }
    bool chooseFont(WindowId, FontChoice&) override
    {
        fail("font chooser");
        return false;
    }
    void playSound(const RWCString& file) override { fail("sound " + file); }
    bool desktop(const DesktopRequest& r) override
    {
        fail("desktop request " + r.target);
        return false;
    }
};
} // namespace

Gateway* installGateway(Gateway* gateway) { return installed.exchange(gateway); }

Gateway& gateway()
{
    static RefusingGateway refusing;
    Gateway* g = installed.load();
    return g ? *g : refusing;
}

bool hasGateway() { return installed.load() != nullptr; }

void setGatewayFailureHook(GatewayFailureHook hook)
{
    std::lock_guard<std::mutex> g(hookLock);
    hookSlot() = std::move(hook);
}

} // namespace kit
