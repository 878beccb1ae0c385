// A return of 40 pages printed to PDF: each page has 120 texts (labels and amounts) and 70 lines,
// as a form page has. Three ways: through the kit's converter display (one PDF at 1200 dpi, driven
// by a print job), through a printer display at 600 dpi to a spooler that drops what it gets (a
// private PDF per document), and Qt's PDF writer drawing the same directly (the reference). The
// counter "ratio_to_qt" is the kit's time over the reference's, measured in the same run; "kib" is
// the size of the file written.
//
//   bench_kit_print --benchmark_repetitions=5

#include "kit/gui/Application.h"
#include "kit/print/PdfDisplay.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/print/Spooler.h"
#include "kit/win/testing/TempEnvironment.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int Pages = 40;

std::string amount(int i)
{
    return std::to_string(1000 + i * 37) + " " + std::to_string(100 + i % 900);
}

// Texts are Windows-1252 bytes (the sources are compiled so); for these letters Latin-1 is the same.
// One page in device pixels of `ppi` (positions in 1/240 inch scaled as a form page does).
template <class Line, class Text, class Font>
void drawPage(int page, int ppi, Line line, Text text, Font font)
{
    auto px = [ppi](int units) { return units * ppi / 240; };
    font(true);
    text(px(120), px(100), "Inkomstdeklaration 1 sida " + std::to_string(page));
    font(false);
    for (int r = 0; r < 60; ++r) {
        const int y = px(240 + r * 40);
        line(px(100), y, px(1900), y);
        text(px(110), y + px(4), "Rad " + std::to_string(r + 1) + " Lön, förmåner, sjukpenning m.m.");
        text(px(1500), y + px(4), amount(page * 60 + r));
    }
    for (int c = 0; c < 10; ++c)
        line(px(100 + c * 200), px(240), px(100 + c * 200), px(2640));
}

std::string outPath(const char* name)
{
    return (fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".pdf")).string();
}

double qtDirect(const std::string& path, int ppi)
{
    const auto t0 = std::chrono::steady_clock::now();
    QPdfWriter w(QString::fromStdString(path));
    w.setResolution(ppi);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&w);
    QFont normal("Liberation Sans"), bold("Liberation Sans");
    normal.setPixelSize(9 * ppi / 72);
    bold.setPixelSize(12 * ppi / 72);
    bold.setBold(true);
    for (int page = 1; page <= Pages; ++page) {
        if (page > 1)
            w.newPage();
        drawPage(page, ppi, [&](int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); },
                 [&](int x, int y, const std::string& t) {
                     p.drawText(x, y + p.fontMetrics().ascent(), QString::fromLatin1(t.c_str()));
                 },
                 [&](bool isBold) { p.setFont(isBold ? bold : normal); });
    }
    p.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class Pages40 : public kit::print::Printable {
public:
    int page = 1;
    int drawOnDisplay(kit::gui::Display& d, int) override
    {
        const int ppi = d.pixelsPerInchY();
        drawPage(page, ppi, [&](int x1, int y1, int x2, int y2) { d.line(x1, y1, x2, y2); },
                 [&](int x, int y, const std::string& t) { d.text(x, y, RWCString(t)); },
                 [&](bool bold) { d.setFont(kit::gui::zFont("Arial", bold ? 120 : 90, bold ? 700 : 400)); });
        return 0;
    }
    bool hasMorePages() override { return page++ < Pages; }
};

void runJob(zPrinterDisplay& display)
{
    Pages40 pages;
    zPrintJob job(&pages, &display, nullptr, "Utskrift Veltoran");
    job.start();
    while (job.step()) {
    }
}

class DroppingSpooler : public kit::print::Spooler {
public:
    std::vector<kit::print::QueueInfo> queues() override
    {
        kit::print::QueueInfo q;
        q.name = "Bänk";
        q.isDefault = true;
        return {q};
    }
    bool submit(const kit::print::QueueInfo&, const std::string& pdf, const RWCString&,
                const kit::print::JobOptions&) override
    {
        bytes = static_cast<double>(fs::file_size(pdf));
        return true;
    }
    double bytes = 0;
};

void reportAgainstQt(benchmark::State& state, double kitSeconds, int runs, double bytes, int ppi)
{
    const std::string ref = outPath("bench-qt");
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, qtDirect(ref, ppi));
    state.counters["ratio_to_qt"] = kitSeconds / runs / best;
    state.counters["qt_ms"] = best * 1000;
    state.counters["ms_per_page"] = kitSeconds / runs / Pages * 1000;
    state.counters["kib"] = bytes / 1024;
    state.counters["qt_kib"] = static_cast<double>(fs::file_size(ref)) / 1024;
    fs::remove(ref);
}

void BM_ConverterPdf(benchmark::State& state)
{
    kit::testing::TempEnvironment env;
    kit::gui::ensureApplication();
    const std::string path = outPath("bench-kit");
    double seconds = 0, bytes = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        kit::print::PdfDisplay pdf(path, 1200);
        runJob(pdf);
        if (!pdf.finish())
            state.SkipWithError("the PDF was not written");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        bytes = static_cast<double>(fs::file_size(path));
    }
    reportAgainstQt(state, seconds, runs, bytes, 1200);
    fs::remove(path);
}
BENCHMARK(BM_ConverterPdf)->Unit(benchmark::kMillisecond);

void BM_PrinterSpool(benchmark::State& state)
{
    kit::testing::TempEnvironment env;
    kit::gui::ensureApplication();
    DroppingSpooler spool;
    kit::print::Spooler* old = kit::print::installSpooler(&spool);
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        zPrinterDisplay display;
        runJob(display);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    kit::print::installSpooler(old);
    reportAgainstQt(state, seconds, runs, spool.bytes, 600);
}
BENCHMARK(BM_PrinterSpool)->Unit(benchmark::kMillisecond);

} // namespace
