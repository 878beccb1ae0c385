#pragma once
// zPrinterDisplay: a printer as a display. Each print document is drawn into a private temporary
// PDF and handed to the spooler (kit/print/Spooler.h) with its own paper, orientation, duplex mode
// and input slot when it ends. Metrics are those of the sheet at 600 pixels per inch (the converter
// asks for 1200); the printable rectangle is the sheet less the queue's hardware margins.

#include "kit/gui/Display.h"
#include "kit/print/Spooler.h"
#include "kit/tools/RWCString.h"

#include <memory>
#include <vector>

namespace kit::gui {
class Window;
}

namespace kit::print {

// Paper, orientation and duplex codes keep their Win32 values.
inline constexpr int PaperA3 = 8;
inline constexpr int PaperA4 = 9;
inline constexpr int Portrait = 1;
inline constexpr int Landscape = 2;
inline constexpr int Simplex = 1;
// The stored duplex values follow the print settings' labels: 2 "på kortsida", 3 "på långsida".
inline constexpr int DuplexShortEdge = 2;
inline constexpr int DuplexLongEdge = 3;
inline constexpr int BinAutomatic = 7;

struct PageSettings {
    int paper = PaperA4;          // 9 A4, 8 A3
    int orientation = Portrait;   // 1 portrait, 2 landscape
    int duplex = Simplex;         // 1 one-sided, 2 short edge, 3 long edge
    int bin = BinAutomatic;       // an input slot's bin number; 7 lets the printer choose
    bool colour = true;           // false asks for monochrome
    friend bool operator==(const PageSettings&, const PageSettings&) = default;
};

// A printer as enumeration gives it.
struct PrinterInfo {
    RWCString name;
    RWCString port;
};

// The printers of the spooler in use, and the default one's name (empty when there is none).
std::vector<PrinterInfo> printers();
RWCString defaultPrinter();

// The options a document with these settings is spooled with (media, orientation, sides, input slot,
// colour mode); exposed so the mapping can be checked without a printer. CUPS is given all but the
// orientation, which the PDF's pages carry themselves.
JobOptions jobOptions(const PageSettings& settings, const QueueInfo& queue);

// Watches the default printer for a window (the frame): every `intervalMs` from the message loop
// it compares the spooler's default printer with the one it saw last and, when it changed, posts
// message 26 (settings change) to the window, which then renews its printer display. The first
// look, a second after it is made, only notes the default printer.
class DefaultPrinterWatch {
public:
    explicit DefaultPrinterWatch(kit::gui::Window* window, int intervalMs = 30000);
    ~DefaultPrinterWatch();
    DefaultPrinterWatch(const DefaultPrinterWatch&) = delete;
    DefaultPrinterWatch& operator=(const DefaultPrinterWatch&) = delete;
    // One comparison (the timer's; the first one notes the default); true when the default changed
    // and the message was posted.
    bool check();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kit::print

class zPrinterDisplay : public kit::gui::Display {
public:
    static constexpr int DefaultResolution = 600;

    // The default printer.
    zPrinterDisplay();
    // A named printer: "device,driver,port" as identity() gives it, or a queue name alone; an empty
    // text means the default printer. An unknown queue gives a display without a device.
    explicit zPrinterDisplay(const RWCString& printer, int pixelsPerInch = DefaultResolution);
    ~zPrinterDisplay() override;

    // Whether a printer stands behind the display; without one documents cannot start.
    bool hasDevice() const;
    RWCString deviceName() const;   // the queue's name
    RWCString driverName() const;   // "cups"
    RWCString portName() const;     // the device URI's scheme and host
    // "device,driver,port", the text a display for the same printer is built from.
    RWCString identity() const;
    // The queue with its features; they are asked for (which may reach the printer) the first
    // time this or one of the queries below needs them, not when the display is built.
    const kit::print::QueueInfo& queue() const;

    // ---- Paper ----
    // The settings of the running document (or of the next one when none runs).
    const kit::print::PageSettings& pageSettings() const;
    // New settings: at once when no document runs, else from the next document on. Metrics
    // (sizePixels, widthMm, printableRect) follow the settings in force.
    virtual void setPageSettings(const kit::print::PageSettings& settings);
    // What the queue offers; a missing feature keeps its old setting.
    bool supportsDuplex() const;
    bool supportsPaper(int paper) const;
    const std::vector<kit::print::InputSlot>& inputSlots() const;
    // The printable part of the sheet in device pixels.
    kit::gui::Rect printableRect() const;

    // ---- Documents and pages ----
    // Starts a print document; false without a device, when one already runs or when its temporary
    // file cannot be made.
    virtual bool startDocument(const RWCString& name);
    // Pages within the running document; drawing happens between startPage and endPage.
    bool startPage();
    bool endPage();
    // Ends the running document and spools it (a document without pages is dropped). False when
    // it could not be written or the spooler refused it.
    virtual bool endDocument();
    // Ends the running document without spooling it.
    virtual void abortDocument();
    bool documentRunning() const;
    bool pageRunning() const;
    int pagesInDocument() const;
    // Documents ended with at least one page since the display was built.
    int documentsSpooled() const;

    struct PrinterImpl;

protected:
    // For displays that write one file of their own (kit::print::PdfDisplay).
    struct FileOutput {};
    zPrinterDisplay(FileOutput, int pixelsPerInch);
    // Page starts and ends for displays that keep one output across documents.
    virtual bool beginSheet();
    virtual bool endSheet();
    void applyMetrics();

    std::unique_ptr<PrinterImpl> printer_;
};
