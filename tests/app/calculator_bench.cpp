// Ctrl+K to the calculator shown: the real calculator program started for the main window and
// awaited until its window answers (aim 500 ms); it is closed again outside the timing.

#include "app/WMain.h"
#include "kit/gui/Resources.h"
#include "kit/win/Folders.h"
#include "tests/app/GuiHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using apptest::GuiHost;

void BM_CtrlKToTheCalculatorShown(benchmark::State& state)
{
    auto host = std::make_unique<GuiHost>();
    ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
    kit::resetCaches();
    host->answers().answerUnscriptedBoxes(kit::mb::IdOk);
    auto w = std::make_unique<WMain>(kit::gui::Resources::string(612));
    host->settle();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kit::CommandEvent e(892);
        w->dispatchCommand(e);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (w->calculatorWindow() == 0)
            state.SkipWithError("the calculator did not come");
        w->closeStartedCalculator();
    }
    w.reset();
    ::unsetenv("VELTORAN_PROGRAM_DIR");
}
BENCHMARK(BM_CtrlKToTheCalculatorShown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
