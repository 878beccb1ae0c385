#pragma once
// One print run of the frame: the printer display the job prints on, the engines (forms, and the
// tax-calculation report chained after them), the converter when the output is a file, the progress
// dialog and the job. The frame keeps the last run, and a run whose job still prints until its job
// has ended, so that no engine goes while its job uses it.

#include "app/UXMain.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "print/FormPrintEngine.h"
#include "print/PSFileClient.h"

#include <memory>

struct UXMainPrintWork {
    std::unique_ptr<zPrinterDisplay> display;
    std::unique_ptr<CPSFileClient> converter;
    std::unique_ptr<CPrintEngine> engine;
    std::unique_ptr<CPrintEngine> taxEngine;
    std::unique_ptr<zPrintJobDialog> dialog;
    std::unique_ptr<zPrintJob> job;
    ~UXMainPrintWork()
    {
        // A job still running ends first, so that it ends the document and the engine's print.
        job.reset();
        dialog.reset();
        engine.reset();
        taxEngine.reset();
        converter.reset();
        display.reset();
    }
    bool printing() const { return job && job->running(); }
};

struct UXMain::PrintWork : UXMainPrintWork {};
