// Loading and drawing the INK1 page: a page load (files read, records laid out, the live control
// made) and a full repaint of the page.

#include "forms/model/FormLists.h"
#include "forms/window/FormInterior.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace kit::gui;

namespace {

// Members are destroyed in reverse order, so the page goes before the host window it was built on
// and before the storage it loads from.
struct Ink1 {
    Ink1()
    {
        // Nothing of the real home: private data, registry and runtime folders.
        char tmpl[] = "/tmp/vt_bench_XXXXXX";
        // mkdtemp replaces the X's in tmpl itself, so on success tmpl is the new folder's name; on
        // failure /tmp is used.
        const std::string dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        ::setenv("VELTORAN_DATA_DIR", (dir + "/data").c_str(), 1);
        ::setenv("VELTORAN_REGISTRY", (dir + "/registry.sqlite").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir + "/share").c_str(), 1);
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        // Comes after the setenv calls, so that anything read from the environment from here on
        // sees the temporary folders.
        kit::gui::testing::ensureOffscreenApplication();
        kit::resetCaches();
        instance = std::make_unique<CFormInstance>(102, 1, 1, 0, 1, 0);
        instance->findPage(102000)->bindFieldStorage(storage);
        host.resize(900, 1200);
        page = std::make_unique<CFormInterior>(&host);
        page->resize(860, 1100);
    }
    std::unique_ptr<CFormInstance> instance;
    CFieldStorage storage;
    Window host;
    std::unique_ptr<CFormInterior> page;
    int modified = 0;
};

Ink1& ink1()
{
    // Built on the first call and shared by both benchmarks, which fetch it before their timed
    // loops.
    static Ink1 p;
    return p;
}

void BM_LoadInk1Page(benchmark::State& state)
{
    Ink1& p = ink1();
    for (auto _ : state) {
        // Clearing is inside the loop, so its cost counts towards the load time.
        p.page->clearPage();
        p.page->loadPage(p.storage, 102000, 1, 0, 0, 0, &p.modified, 1, 1);
        p.page->initDisplay();
        benchmark::DoNotOptimize(p.page->controls().size());
    }
}
BENCHMARK(BM_LoadInk1Page)->Unit(benchmark::kMillisecond);

void BM_RepaintInk1Page(benchmark::State& state)
{
    Ink1& p = ink1();
    // Loads the page itself, so this benchmark also works when a filter leaves out
    // BM_LoadInk1Page.
    p.page->loadPage(p.storage, 102000, 1, 0, 0, 0, &p.modified, 1, 1);
    p.page->initDisplay();
    zBitmapDisplay target(860, 1100);
    p.page->pushDisplay(target);
    for (auto _ : state)
        p.page->draw(target);
    // The page is static and outlives target, so the display must be popped before target is
    // destroyed on return.
    p.page->popDisplay();
}
BENCHMARK(BM_RepaintInk1Page)->Unit(benchmark::kMillisecond);

} // namespace
