// The start page's worker does not hold up the window: while the control text trickles in from a
// slow loopback server (the worker's download), a key pressed on the start page is answered (aim:
// within one frame, 16 ms). Beside it, the same key without a download running.

#include "app/Background.h"
#include "app/WMain.h"
#include "core/Settings.h"
#include "forms/window/FormInterior.h"
#include "kit/gui/Resources.h"
#include "kit/net/testing/FtpTestServer.h"
#include "kit/win/Folders.h"
#include "tests/app/ControlTextServer.h"
#include "tests/app/GuiHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using apptest::GuiHost;
using kit::net::testing::FtpTestServer;

struct Fixture {
    std::unique_ptr<GuiHost> host = std::make_unique<GuiHost>();
    std::unique_ptr<FtpTestServer> server;
    std::unique_ptr<WMain> w;
    explicit Fixture(bool slowDownload)
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        host->answers().answerUnscriptedBoxes(kit::mb::IdOk);
        if (slowDownload) {
            // A control text of 100 000 bytes at 2 000 bytes a second: the download outlasts the run.
            server = std::make_unique<FtpTestServer>(FtpTestServer::Plain, 2000);
            server->putFile(apptest::controlTextFile, std::string(100000, '#'));
        }
        w = std::make_unique<WMain>(kit::gui::Resources::string(612));
        w->resize(1280, 900);
        w->show();
        host->settle();
        if (slowDownload) {
            // After the start has written the version markers: the start page is shown anew and
            // its worker downloads from the slow server.
            apptest::useControlTextServer(server->port());
            w->showBackground(0);
            w->showBackground(1);
            host->settle();
        }
    }
    ~Fixture()
    {
        w.reset();
        server.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        host.reset();
    }
};

void keys(benchmark::State& state, bool slowDownload)
{
    Fixture f(slowDownload);
    CBackground* b = f.w->background();
    if (!b || !b->page() || (slowDownload && (!f.server->running() || !b->workerStarted()))) {
        state.SkipWithError("no start page with its download");
        return;
    }
    if (slowDownload && b->controlTextArrived()) {
        state.SkipWithError("the download ended before the run");
        return;
    }
    for (auto _ : state) {
        kit::gui::testing::pressKey(*b->page(), kit::gui::vk::Down);
        f.host->settle();
    }
    if (slowDownload && b->controlTextArrived())
        state.SkipWithError("the download ended during the run");
}

void BM_KeyOnTheStartPageDuringASlowDownload(benchmark::State& state) { keys(state, true); }
// The client gives a control text at most a few seconds: a fixed number of keys stays inside them.
BENCHMARK(BM_KeyOnTheStartPageDuringASlowDownload)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_KeyOnTheStartPageWithoutADownload(benchmark::State& state) { keys(state, false); }
BENCHMARK(BM_KeyOnTheStartPageWithoutADownload)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
