#pragma once
// zPrintJob: prints a pane page by page onto a printer display. start() begins the document (named
// as the job) when none runs, draws the first sheet at once and returns; the later sheets follow one
// per idle step of the message loop, each after hasMorePages() said yes. When it says no, or after
// "&Avbryt" of the progress dialog, the job ends the running document and calls endPrint() once.
//
// The printable may end the running document and start another from hasMorePages() (a change of
// paper, a document per page); the job draws each sheet into whatever document runs then and
// starts one named as the job if the printable left none running.

#include "kit/gui/FormDialog.h"
#include "kit/gui/Display.h"
#include "kit/tools/RWCString.h"

#include <memory>

class zPrinterDisplay;

namespace kit::print {

// What a print job drives: the print engines, the list printouts and printed panes implement it.
// A pane (kit::gui::zPane) that also derives from it overrides drawOnDisplay once for both bases.
class Printable {
public:
    virtual ~Printable();
    // Draws the current sheet; `sheet` counts the job's sheets from 1. The answer is ignored.
    virtual int drawOnDisplay(kit::gui::Display& display, int sheet) = 0;
    // Moves to the next sheet and answers true, or answers false at the end. Default: one sheet.
    virtual bool hasMorePages() { return false; }
    // The job is over (also after a cancel); called exactly once, and the job touches the printable
    // no more afterwards.
    virtual void endPrint() {}
};

} // namespace kit::print

// The progress dialog of a print job, from dialog resource 321 "Utskrift": "Skriver ut" with the
// job's name (control 101, name in 102), "Sida" with the sheet number (103, 104), "Del" with the
// document number (105, 106) and "&Avbryt" (2). It is shown without a modal loop while the job runs.
class zPrintJobDialog : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 321;
    enum { NameId = 102, SheetId = 104, PartId = 106, CancelId = 2 };

    explicit zPrintJobDialog(kit::gui::Window* owner, int resourceId = ResourceId);
    ~zPrintJobDialog() override;

    void showProgress(const RWCString& name, int sheet, int part);
    bool cancelRequested() const { return cancelRequested_; }
    // "&Avbryt" (and Escape, and the window's Close) ask the job to stop after the current sheet.
    int onCommand(kit::CommandEvent& e) override;
    int onClose() override;

private:
    bool cancelRequested_ = false;
};

class zPrintJob {
public:
    // The job does not own the printable, the display or the dialog (null: no progress shown);
    // each must outlive the job or its end, whichever comes first.
    zPrintJob(kit::print::Printable* printable, zPrinterDisplay* display, zPrintJobDialog* dialog,
              const RWCString& name);
    ~zPrintJob();
    zPrintJob(const zPrintJob&) = delete;
    zPrintJob& operator=(const zPrintJob&) = delete;

    // Prints the first sheet and schedules the rest; false when nothing could start (no device,
    // the document refused): endPrint() has then been called already.
    bool start();
    // One idle step: asks for the next sheet and prints it, or ends the job. False once the job is
    // over. The job's idle timer calls it; tests may call it directly.
    bool step();
    // Stops after the current sheet: the running document is ended (spooled) and endPrint() called.
    void cancel();
    // Destroying a job that still runs ends it as cancel() does.

    bool running() const;
    bool cancelled() const;
    int sheetsPrinted() const;
    const RWCString& name() const;

private:
    void printSheet();
    void finishJob();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
