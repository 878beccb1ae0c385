/*
 * Turns drawing calls into PDF sheets and passes each finished document to the spooler.
 * startDocument makes the temporary file and its QPdfWriter, the first startPage puts a QPainter
 * on it, and endDocument closes both before the file is submitted and removed. PrinterImpl holds
 * the shared state: `next` has the settings asked for, `current` those in force. A change of page
 * state or settings in force is followed by applyMetrics, which gives the base display its painter
 * and size.
 */
#include "kit/print/PrinterDisplay.h"

#include "kit/gui/Application.h"
#include "kit/gui/Window.h"
#include "kit/print/PrinterImpl.h"
#include "kit/ui/Events.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kit::print {

namespace detail {

void describe(zPrinterDisplay::PrinterImpl& p)
{
    if (p.described || !p.device || p.fileOutput)
        return;
    // Set before the call, so a printer that does not answer is asked once per display and not
    // again.
    p.described = true;
    spooler().describe(p.queue);
}

// A paper code other than A3 is measured as A4, and landscape swaps the sides: A3 landscape gives
// 420 by 297.
void sheetMm(const PageSettings& s, double* width, double* height)
{
    double w = 210, h = 297;
    if (s.paper == PaperA3) {
        w = 297;
        h = 420;
    }
    if (s.orientation == Landscape)
        std::swap(w, h);
    *width = w;
    *height = h;
}

// QPageLayout applies the orientation to the upright paper size itself, so the sides are not
// swapped here as in sheetMm.
QPageLayout pageLayout(const PageSettings& s)
{
    return QPageLayout(QPageSize(s.paper == PaperA3 ? QPageSize::A3 : QPageSize::A4),
                       s.orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace detail

std::vector<PrinterInfo> printers()
{
    std::vector<PrinterInfo> result;
    for (const QueueInfo& q : spooler().queues())
        result.push_back(PrinterInfo{q.name, q.port});
    return result;
}

RWCString defaultPrinter()
{
    for (const QueueInfo& q : spooler().queues())
        if (q.isDefault)
            return q.name;
    return RWCString();
}

// Settings the queue cannot meet are dropped, not refused: duplex on a one-sided queue becomes
// one-sided, and a bin without a matching slot leaves media-source out. The queue's features must
// be known by now, as duplex and inputSlots are read here.
JobOptions jobOptions(const PageSettings& s, const QueueInfo& queue)
{
    JobOptions o;
    o.emplace_back("media", s.paper == PaperA3 ? "A3" : "A4");
    o.emplace_back("orientation-requested", s.orientation == Landscape ? "4" : "3");
    const char* sides = "one-sided";
    if (queue.duplex && s.duplex == DuplexLongEdge)
        sides = "two-sided-long-edge";
    else if (queue.duplex && s.duplex == DuplexShortEdge)
        sides = "two-sided-short-edge";
    o.emplace_back("sides", sides);
    if (s.bin != BinAutomatic) {
        for (const InputSlot& slot : queue.inputSlots)
            if (slot.bin == s.bin) {
                o.emplace_back("media-source", slot.keyword);
                break;
            }
    }
    o.emplace_back("print-color-mode", s.colour ? "color" : "monochrome");
    return o;
}

struct DefaultPrinterWatch::Impl {
    kit::gui::Window* window = nullptr;
    int intervalMs = 0;
    bool seen = false;
    RWCString last;
    kit::gui::Timer timer;
};

// The first look at the printers (which opens the spooler's library) waits until the start is over.
constexpr int firstLookMs = 1000;

DefaultPrinterWatch::DefaultPrinterWatch(kit::gui::Window* window, int intervalMs) : impl_(std::make_unique<Impl>())
{
    impl_->window = window;
    impl_->intervalMs = intervalMs;
    // The first tick comes early, then the timer restarts at the full interval: with 30000 it
    // fires after 1000 ms and from then on every 30000. An interval of 1000 or less needs no
    // restart.
    impl_->timer.setHandler(kit::Callback<int(kit::gui::Timer*)>([this](kit::gui::Timer*) {
        if (impl_->timer.interval() != impl_->intervalMs)
            impl_->timer.start(impl_->intervalMs);
        check();
        return 0;
    }));
    impl_->timer.start(std::min(intervalMs, firstLookMs));
}

DefaultPrinterWatch::~DefaultPrinterWatch() = default;

bool DefaultPrinterWatch::check()
{
    const RWCString now = defaultPrinter();
    // `seen` is kept apart from `last` because an empty name is a real answer: there is no default
    // printer.
    if (!impl_->seen) {
        impl_->seen = true;
        impl_->last = now;
        return false;
    }
    if (now == impl_->last)
        return false;
    impl_->last = now;
    if (impl_->window)
        impl_->window->postMessage(kit::msg::SettingChange);
    return true;
}

namespace {

QueueInfo findQueue(const RWCString& printer, bool* found)
{
    RWCString device = printer;
    const size_t comma = printer.index(",");
    if (comma != RW_NPOS)
        device = printer(0, comma);
    *found = false;
    QueueInfo chosen;
    for (QueueInfo& q : spooler().queues()) {
        const bool match = device.length() == 0 ? q.isDefault : q.name.compareTo(device, RWCString::ignoreCase) == 0;
        if (match) {
            chosen = std::move(q);
            *found = true;
            break;
        }
    }
    return chosen;
}

} // namespace

} // namespace kit::print

using namespace kit::print;

zPrinterDisplay::zPrinterDisplay() : zPrinterDisplay(RWCString()) {}

zPrinterDisplay::zPrinterDisplay(const RWCString& printer, int ppi)
    : Display(Printer, ppi, ppi), printer_(std::make_unique<PrinterImpl>())
{
    printer_->ppi = ppi;
    bool found = false;
    printer_->queue = findQueue(printer, &found);
    printer_->device = found;
    applyMetrics();
}

zPrinterDisplay::zPrinterDisplay(FileOutput, int ppi)
    : Display(Printer, ppi, ppi), printer_(std::make_unique<PrinterImpl>())
{
    printer_->ppi = ppi;
    printer_->device = true;
    printer_->fileOutput = true;
    printer_->queue.name = "PDF";
    printer_->queue.port = "file:";
    applyMetrics();
}

zPrinterDisplay::~zPrinterDisplay()
{
    // A display destroyed in the middle of a document spools nothing and removes its temporary
    // file.
    if (!printer_->fileOutput)
        zPrinterDisplay::abortDocument();
}

bool zPrinterDisplay::hasDevice() const { return printer_->device; }
RWCString zPrinterDisplay::deviceName() const { return printer_->queue.name; }
RWCString zPrinterDisplay::driverName() const { return printer_->device ? RWCString("cups") : RWCString(); }
RWCString zPrinterDisplay::portName() const { return printer_->queue.port; }
RWCString zPrinterDisplay::identity() const { return deviceName() + "," + driverName() + "," + portName(); }
const QueueInfo& zPrinterDisplay::queue() const
{
    kit::print::detail::describe(*printer_);
    return printer_->queue;
}

const PageSettings& zPrinterDisplay::pageSettings() const
{
    return printer_->documentRunning ? printer_->current : printer_->next;
}

void zPrinterDisplay::setPageSettings(const PageSettings& s)
{
    printer_->next = s;
    // The sheet of a running document is already laid out, so new settings wait in `next` until
    // that document is over.
    if (!printer_->documentRunning) {
        printer_->current = s;
        applyMetrics();
    }
}

bool zPrinterDisplay::supportsDuplex() const { return queue().duplex; }
bool zPrinterDisplay::supportsPaper(int paper) const
{
    return paper == PaperA4 || (paper == PaperA3 && queue().a3);
}
const std::vector<InputSlot>& zPrinterDisplay::inputSlots() const { return queue().inputSlots; }

kit::gui::Rect zPrinterDisplay::printableRect() const
{
    const kit::gui::Size size = sizePixels();
    const int* m = queue().margins;   // hundredths of a millimetre: left, top, right, bottom
    int edge[4];
    // The margins belong to the sheet as it feeds; a landscape page turns them with it.
    const bool turned = printer_->current.orientation == Landscape;
    // In landscape the left edge takes the sheet's top margin, the top its right, the right its
    // bottom and the bottom its left. At 600 pixels per inch a margin of 423 becomes 423 / 2540 *
    // 600, rounded to 100 pixels.
    const int order[4] = {turned ? 1 : 0, turned ? 2 : 1, turned ? 3 : 2, turned ? 0 : 3};
    for (int i = 0; i < 4; ++i)
        edge[i] = static_cast<int>(std::lround(m[order[i]] / 2540.0 * printer_->ppi));
    return kit::gui::Rect{edge[0], edge[1], size.width - edge[2], size.height - edge[3]};
}

void zPrinterDisplay::applyMetrics()
{
    double w = 0, h = 0;
    kit::print::detail::sheetMm(printer_->current, &w, &h);
    // A4 at 600 pixels per inch comes to 4961 by 7016 pixels.
    const kit::gui::Size size{static_cast<int>(std::lround(w / 25.4 * printer_->ppi)),
                              static_cast<int>(std::lround(h / 25.4 * printer_->ppi))};
    // The painter is passed on only while a page runs, so pageRunning must be set or cleared
    // before this is called.
    attach(printer_->pageRunning ? printer_->painter.get() : nullptr, size);
}

bool zPrinterDisplay::startDocument(const RWCString& name)
{
    PrinterImpl& p = *printer_;
    if (!p.device || p.documentRunning)
        return false;
    const RWCString temp = kit::createTempFile("pr");
    if (temp.length() == 0)
        return false;
    p.tempPath = kit::resolve(temp).string();
    // The settings must be in `current` before the page layout is built from it, and they then
    // hold for the whole document.
    p.current = p.next;
    p.documentName = name;
    p.writer = std::make_unique<QPdfWriter>(QString::fromStdString(p.tempPath));
    p.writer->setResolution(p.ppi);
    p.writer->setTitle(QString::fromStdString(kit::toUtf8(name)));
    p.writer->setCreator(QStringLiteral("Veltoran"));
    p.writer->setPageLayout(kit::print::detail::pageLayout(p.current));
    p.documentRunning = true;
    p.pages = 0;
    applyMetrics();
    return true;
}

bool zPrinterDisplay::startPage()
{
    if (!printer_->documentRunning || printer_->pageRunning)
        return false;
    if (!beginSheet())
        return false;
    printer_->pageRunning = true;
    ++printer_->pages;
    applyMetrics();
    return true;
}

bool zPrinterDisplay::beginSheet()
{
    PrinterImpl& p = *printer_;
    // Beginning the painter opens the PDF's first page, so only later sheets call newPage. A
    // painter that cannot begin is dropped, which lets the next startPage try afresh.
    if (!p.painter) {
        p.painter = std::make_unique<QPainter>();
        if (!p.painter->begin(p.writer.get())) {
            p.painter.reset();
            return false;
        }
        return true;
    }
    return p.writer->newPage();
}

bool zPrinterDisplay::endPage()
{
    if (!printer_->pageRunning)
        return false;
    bool ok = endSheet();
    printer_->pageRunning = false;
    applyMetrics();
    return ok;
}

bool zPrinterDisplay::endSheet() { return true; }

bool zPrinterDisplay::endDocument()
{
    PrinterImpl& p = *printer_;
    if (!p.documentRunning)
        return false;
    if (p.pageRunning)
        endPage();
    bool ok = true;
    if (p.painter)
        ok = p.painter->end();
    // The painter goes before the writer it draws on, and both are gone before the spooler reads
    // the file, so that the PDF is complete.
    p.painter.reset();
    p.writer.reset();
    p.documentRunning = false;
    if (ok && p.pages > 0) {
        // jobOptions needs the duplex and slot features, so they are fetched first. It reads
        // `current`, so this has to happen before the pending settings replace it.
        kit::print::detail::describe(p);
        ok = spooler().submit(p.queue, p.tempPath, p.documentName, jobOptions(p.current, p.queue));
        if (ok)
            ++p.spooled;
    }
    std::error_code ec;
    // The spooler has to be done with the file when submit returns, as it is removed whether or
    // not the document was accepted.
    std::filesystem::remove(p.tempPath, ec);
    p.tempPath.clear();
    p.pages = 0;
    if (!(p.current == p.next))
        p.current = p.next;
    applyMetrics();
    return ok;
}

void zPrinterDisplay::abortDocument()
{
    PrinterImpl& p = *printer_;
    if (!p.documentRunning)
        return;
    // Clearing the flag first makes applyMetrics take the painter away from the base display
    // before it is ended and destroyed.
    p.pageRunning = false;
    applyMetrics();
    if (p.painter)
        p.painter->end();
    p.painter.reset();
    p.writer.reset();
    p.documentRunning = false;
    std::error_code ec;
    if (!p.tempPath.empty())
        std::filesystem::remove(p.tempPath, ec);
    p.tempPath.clear();
    p.pages = 0;
    p.current = p.next;
    applyMetrics();
}

bool zPrinterDisplay::documentRunning() const { return printer_->documentRunning; }
bool zPrinterDisplay::pageRunning() const { return printer_->pageRunning; }
int zPrinterDisplay::pagesInDocument() const { return printer_->pages; }
int zPrinterDisplay::documentsSpooled() const { return printer_->spooled; }
