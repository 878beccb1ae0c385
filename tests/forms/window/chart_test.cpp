// The chart: bar scale and layout, the two pies and their legends, the options text, the settings
// of a table field's chart, and the dialog "Grafisk analys" with its boxes, settings and printing.

#include "forms/window/Chart.h"
#include "forms/window/ChartDialog.h"

#include "core/Settings.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/Spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace kit::gui;
using Prim = RecordingDisplay::Primitive;

namespace {

class ChartTest : public kit::gui::testing::GuiTest {
protected:
    ~ChartTest() override { CChart::resetColours(); }

    // A table of one column per series, one row per category, all selected.
    static ChartTable table(const std::vector<std::vector<const char*>>& rows)
    {
        ChartTable t;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            t.setRowHeader(static_cast<int>(i + 1), ("R" + std::to_string(i + 1)).c_str());
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                t.cells.setCell(static_cast<int>(j + 1), static_cast<int>(i + 1), rows[i][j]);
        }
        t.selectAll();
        return t;
    }
    static std::vector<std::string> texts(const RecordingDisplay& d)
    {
        std::vector<std::string> out;
        for (const Prim& p : d.of(Prim::Text))
            out.push_back(p.text.data());
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // The top of the first text drawn with these characters (-1 when none).
    static int textTop(const RecordingDisplay& d, const std::string& s)
    {
        for (const Prim& p : d.of(Prim::Text))
            if (p.text.data() == s)
                return p.rect.top;
        return -1;
    }
};

TEST_F(ChartTest, BarScaleSteps)
{
    struct Case {
        long largest, step;
    };
    for (const Case& c : {Case{0, 1}, Case{7, 2}, Case{25, 5}, Case{40, 10}, Case{30000, 50000}, Case{25000, 5000},
                          Case{250000, 50000}, Case{900000000, 50000000}})
        EXPECT_EQ(CChart::stepFor(c.largest), c.step) << c.largest;
    EXPECT_EQ(CChart::wholeNumber("1 234,50"), 1234);
    EXPECT_EQ(CChart::wholeNumber("-40"), -40);
    EXPECT_EQ(CChart::wholeNumber("abc"), 0);
}

TEST_F(ChartTest, BarChartLabelsAndNegatives)
{
    auto draw = [](ChartTable t, RecordingDisplay& d) {
        CChart c(&t);
        c.draw(d, Rect{0, 0, 600, 400});
    };
    RecordingDisplay seven(600, 400);
    draw(table({{"7"}, {"3"}}), seven);
    auto shown = texts(seven);
    for (const char* label : {"0", "2", "4", "6", "8", "10", "R1", "R2"})
        EXPECT_TRUE(has(shown, label)) << label;
    EXPECT_FALSE(has(shown, "12"));

    RecordingDisplay zeros(600, 400);
    draw(table({{"0"}, {"0"}}), zeros);
    shown = texts(zeros);
    EXPECT_TRUE(has(shown, "5"));
    EXPECT_FALSE(has(shown, "10"));

    // -40 and 25: step 10, the labels again below the axis, the cell height halved.
    RecordingDisplay positive(600, 400), negative(600, 400);
    draw(table({{"40"}, {"25"}}), positive);
    draw(table({{"-40"}, {"25"}}), negative);
    shown = texts(negative);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "50"), 2);
    const auto above = texts(positive);
    EXPECT_EQ(std::count(above.begin(), above.end(), "50"), 1);
    const int spanPositive = textTop(positive, "0") - textTop(positive, "50");
    const int spanNegative = textTop(negative, "0") - textTop(negative, "50");
    EXPECT_EQ(spanNegative, 5 * ((spanPositive / 5) / 2));

    // A single cell, or nothing selected, draws the notice only.
    for (ChartTable t : {table({{"5"}}), ChartTable{}}) {
        RecordingDisplay d(300, 200);
        draw(t, d);
        EXPECT_EQ(texts(d), std::vector<std::string>{"Inga värden att visa graf för"});
    }
}

TEST_F(ChartTest, BarsTakeTheSeriesColoursAndWrapAfterEleven)
{
    std::vector<const char*> row(12, "5");
    ChartTable t = table({row, row});
    CChart c(&t);
    c.set3d(false);
    RecordingDisplay d(900, 400);
    c.draw(d, Rect{0, 0, 900, 400});
    const auto bars = d.of(Prim::Rectangle);
    ASSERT_EQ(bars.size(), 24u);
    // Drawn from the last series: the twelfth takes entry 1 again, the eleventh AQUA.
    EXPECT_EQ(bars[0].brush.color, Color::rgb(255, 255, 0));
    EXPECT_EQ(bars[2].brush.color, Color::rgb(0, 127, 127));
    EXPECT_EQ(bars[23].brush.color, Color::rgb(255, 255, 0));
    EXPECT_EQ(CChart::colour(12), CChart::colour(1));
    EXPECT_EQ(CChart::colour(23), CChart::colour(1));

    // With the 3D look each bar gets its top and side faces.
    c.set3d(true);
    RecordingDisplay deep(900, 400);
    c.draw(deep, Rect{0, 0, 900, 400});
    EXPECT_EQ(deep.of(Prim::Polygon).size(), 48u);
}

TEST_F(ChartTest, PiesAndTheirLegends)
{
    auto legend = [](ChartTable t, bool share, const char* options = "") {
        CChart c(&t);
        c.setOptions(options);
        share ? c.setSharePie(true) : c.setSumPie(true);
        RecordingDisplay d(600, 400);
        c.draw(d, Rect{0, 0, 600, 400});
        return texts(d);
    };
    // A percentage below 1 switches every label to one decimal.
    auto shown = legend(table({{"0.5"}, {"99.5"}}), false);
    EXPECT_TRUE(has(shown, "0.5%"));
    EXPECT_TRUE(has(shown, "99.5%"));
    EXPECT_TRUE(has(shown, "100kr"));
    // The share pie measures against the first value; the sum pie against the sum, its last
    // percentage the rest of 100.
    shown = legend(table({{"100"}, {"30"}}), true);
    EXPECT_TRUE(has(shown, "100%"));
    EXPECT_TRUE(has(shown, "30%"));
    shown = legend(table({{"100"}, {"30"}}), false);
    EXPECT_TRUE(has(shown, "77%"));
    EXPECT_TRUE(has(shown, "23%"));
    // All 0: no slices, percentages 0.
    {
        ChartTable t = table({{"0"}, {"0"}});
        CChart c(&t);
        c.setSumPie(true);
        RecordingDisplay d(600, 400);
        c.draw(d, Rect{0, 0, 600, 400});
        EXPECT_TRUE(d.of(Prim::Polygon).empty());
        EXPECT_TRUE(has(texts(d), "0.0%"));
    }

    // The options text: no percentages, the unit, colours by name (runs of "-" count once).
    ChartTable t = table({{"10"}, {"30"}});
    shown = legend(t, false, "NOPERCENT-st--red---nonsense-orange");
    EXPECT_TRUE(has(shown, "10st"));
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [](const std::string& s) { return s.find('%') != std::string::npos; }));
    EXPECT_EQ(CChart::colour(1), Color::rgb(255, 0, 0));
    EXPECT_EQ(CChart::colour(2), Color::rgb(255, 0, 0));  // "nonsense" leaves RED of the table
    EXPECT_EQ(CChart::colour(3), Color::rgb(255, 162, 68));
    // The share pie's amounts always end in "kr"; the colours stay for the next chart.
    shown = legend(t, true, "X-st");
    EXPECT_TRUE(has(shown, "10kr"));
    EXPECT_EQ(CChart::colour(1), Color::rgb(255, 0, 0));
}

TEST_F(ChartTest, TableFieldChartReadsItsSettingsColumns)
{
    ChartTable t;
    const char* settings[] = {"Skatt per år", "Eva Svensson", "", "9", "", "x", "NOPERCENT-kr"};
    for (int row = 1; row <= 7; ++row) {
        t.cells.setCell(1, row, settings[row - 1]);
        t.cells.setCell(2, row, ("År " + std::to_string(2000 + row)).c_str());
        t.cells.setCell(3, row, std::to_string(row * 100).c_str());
    }
    t.cells.setCell(4, 1, "5");
    CChart c(&t);
    c.readSettingsFromTable();
    EXPECT_EQ(c.title(), "Skatt per år");
    EXPECT_EQ(c.heading(), "Eva Svensson");
    EXPECT_FALSE(c.is3d());
    EXPECT_TRUE(c.sumPie());
    EXPECT_EQ(c.options(), "NOPERCENT-kr");
    EXPECT_EQ(t.cells.columns(), 2);
    EXPECT_EQ(t.cells.cell(1, 3), "300");
    EXPECT_EQ(t.cells.cell(2, 1), "5");
    EXPECT_EQ(t.rowHeader(2), "År 2002");
    EXPECT_EQ(t.r0, 1);
    EXPECT_EQ(t.c1, 2);
    EXPECT_EQ(t.r1, 7);
    RecordingDisplay d(600, 400);
    c.draw(d, Rect{0, 0, 600, 400});
    EXPECT_TRUE(has(texts(d), "Skatt per år"));
    EXPECT_TRUE(has(texts(d), "År 2007"));
}

TEST_F(ChartTest, DialogBoxesSettingsAndPrinting)
{
    CSettings settings{"2007"};
    const TaxChart chart{"Skatteandel", "Eva Svensson", "Inkomst", 400000, "Skatt", 120000};
    settings.setInt("grafik\\3D", 1);
    settings.setInt("grafik\\cirkelDiagram", 5);
    // Avbryt leaves the settings alone.
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_EQ(p.caption(), "Grafisk analys");
        EXPECT_TRUE(p.isChecked(293));
        EXPECT_FALSE(p.isChecked(294));
        EXPECT_FALSE(p.isVisible(116));
        EXPECT_TRUE(p.isChecked(116));
        p.key("Escape");
    });
    runTaxChartDialog(nullptr, chart, &settings, nullptr);
    EXPECT_EQ(settings.getInt("grafik\\cirkelDiagram"), 5);

    // "Stapeldiagram" clears "Cirkeldiagram" and shows "3D Grafik"; OK keeps the boxes.
    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(294, true);
        EXPECT_FALSE(p.isChecked(293));
        EXPECT_TRUE(p.isVisible(116));
        p.check(116, false);
        p.check(293, true);
        EXPECT_FALSE(p.isChecked(294));
        EXPECT_FALSE(p.isVisible(116));
        p.check(294, true);
        p.check(294, false);
        EXPECT_FALSE(p.isChecked(293));
        p.press(1);
    });
    runTaxChartDialog(nullptr, chart, &settings, nullptr);
    EXPECT_EQ(settings.getInt("grafik\\3D"), 0);
    EXPECT_EQ(settings.getInt("grafik\\cirkelDiagramTotal"), 0);
    EXPECT_EQ(settings.getInt("grafik\\cirkelDiagram"), 0);

    // The dialog's chart: two rows, the pie, the title and the name as headings.
    DChart dialog(nullptr, nullptr);
    ChartTable t;
    dialog.chart().setTable(&t);
    EXPECT_FALSE(dialog.chart().sumPie());

    // "Utskrift" prints the chart as one document.
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("chart-print-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder);
    kit::print::FolderSpooler spool(folder.string());
    kit::print::Spooler* old = kit::print::installSpooler(&spool);
    answerer.onDialog([](kit::DialogProbe& p) {
        p.press(161);
        p.press(1);
    });
    runTaxChartDialog(nullptr, chart, &settings, nullptr);
    kit::print::installSpooler(old);
    const auto jobs = kit::print::FolderSpooler::jobs(folder.string());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Utskrift Veltoran");
    EXPECT_GT(fs::file_size(jobs[0].pdfPath), 500u);
    fs::remove_all(folder);
}

} // namespace
