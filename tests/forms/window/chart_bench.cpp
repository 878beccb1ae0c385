// Drawing a bar chart of 11 series and 20 categories with the 3D faces onto a bitmap, as a form
// page's table field or the chart dialog does on each paint (aim: 16 ms).

#include "forms/window/Chart.h"

#include "kit/gui/testing/GuiTest.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kit::gui;

namespace {

void BM_BarChart3d(benchmark::State& state)
{
    kit::gui::testing::ensureOffscreenApplication();
    ChartTable table;
    for (int row = 1; row <= 20; ++row) {
        table.setRowHeader(row, ("Kat " + std::to_string(row)).c_str());
        for (int column = 1; column <= 11; ++column)
            table.cells.setCell(column, row, std::to_string((row * 37 + column * 101) % 900 - 200).c_str());
    }
    table.selectAll();
    CChart chart(&table);
    chart.set3d(true);
    chart.setTitle("Skatt per år");
    chart.setHeading("Eva Svensson");
    zBitmapDisplay bitmap(1000, 700);
    for (auto _ : state) {
        bitmap.fillRect(Rect{0, 0, 1000, 700}, Brush::solid(colors::White));
        chart.draw(bitmap, Rect{0, 0, 1000, 700});
    }
}
BENCHMARK(BM_BarChart3d)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
