#pragma once
// kit/print's private state of a printer display (included only by kit/print sources).

#include "kit/print/PrinterDisplay.h"

#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <string>

struct zPrinterDisplay::PrinterImpl {
    kit::print::QueueInfo queue;
    bool device = false;
    bool described = false;       // the queue's features were asked for (may reach the printer)
    bool fileOutput = false;      // PdfDisplay: one file across documents
    int ppi = DefaultResolution;
    kit::print::PageSettings current;   // in force
    kit::print::PageSettings next;      // for the next document (or page, with file output)
    bool documentRunning = false;
    bool pageRunning = false;
    int pages = 0;                // pages of the running document
    int spooled = 0;
    RWCString documentName;
    std::string tempPath;         // OS path of the running document's PDF
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
};

namespace kit::print::detail {
// Asks the spooler for the queue's features the first time they are needed.
void describe(zPrinterDisplay::PrinterImpl& p);
// The page layout of a sheet with these settings (no margins: device pixel 0 is the sheet's corner).
QPageLayout pageLayout(const PageSettings& s);
// The sheet's size in millimetres, orientation applied.
void sheetMm(const PageSettings& s, double* width, double* height);
} // namespace kit::print::detail
