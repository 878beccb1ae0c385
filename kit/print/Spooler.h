#pragma once
// Where finished print documents go. A printer display renders each document into a private
// temporary PDF and hands it, with its options, to the spooler: CUPS in the program, a folder when
// VELTORAN_PRINT_SPOOL names one (tests and the running program under test), or a spooler a test
// installs. The spooler also describes the queues: name, device URI, duplex, A3, input slots and
// the hardware margins.

#include "kit/tools/RWCString.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kit::print {

// An input slot of a queue: the bin number the program uses (the Win32 values: 1 upper, 2 lower,
// 3 middle, 4 manual, 5 envelope, 7 automatic, 8 tractor, 11 large capacity, 14 cassette; 256 and
// upward for slots without such a meaning), the slot's keyword as the queue knows it ("tray-1") and
// its name for people.
struct InputSlot {
    int bin = 7;
    std::string keyword;
    RWCString name;
};

// The bin number of an input-slot keyword (IPP "media-source" or PPD "InputSlot"); `index` numbers
// slots without a known meaning (256 + index).
int binOfSlotKeyword(const std::string& keyword, int index);

struct QueueInfo {
    RWCString name;           // the queue's name, the device of "device,driver,port"
    RWCString port;           // the device URI's scheme and host ("ipp://kontor"), the port
    bool isDefault = false;
    bool duplex = true;       // two-sided printing offered
    bool a3 = true;           // A3 paper offered
    std::vector<InputSlot> inputSlots;
    // Hardware margins in hundredths of a millimetre (left, top, right, bottom).
    int margins[4] = {0, 0, 0, 0};
};

// The options of one document as handed to the spooler, in the order given ("media" "A4",
// "orientation-requested" "3", "sides" "one-sided", "InputSlot" "tray-1", "print-color-mode"
// "monochrome").
using JobOptions = std::vector<std::pair<std::string, std::string>>;

class Spooler {
public:
    virtual ~Spooler();
    // The queues, the default marked isDefault; empty when there is no printer. Their features may
    // be the defaults of QueueInfo until describe() ran.
    virtual std::vector<QueueInfo> queues() = 0;
    // Fills in duplex, A3, input slots and margins of one queue (may ask the printer itself).
    virtual void describe(QueueInfo& queue) { (void)queue; }
    // Hands a finished PDF (an OS path) to the queue under the title; the spooler may delete the file
    // only after it answered. False when the queue refused it.
    virtual bool submit(const QueueInfo& queue, const std::string& pdfPath, const RWCString& title,
                        const JobOptions& options) = 0;
};

// Installs a spooler for tests (not owned); null returns to the default choice. Returns the old one.
Spooler* installSpooler(Spooler* spooler);
// The spooler in use: the installed one, else the folder of VELTORAN_PRINT_SPOOL, else CUPS.
Spooler& spooler();

// A spooler writing into a folder: each document becomes "<n>.pdf" and "<n>.options" (n counting
// from 1 with four digits; the options file holds "title=<UTF-8 title>", "queue=<name>" and one
// "key=value" line per option). Its queues come from "queues.txt" in the folder, one per line
// "name;duplex 0|1;a3 0|1;slot keyword,slot keyword...", the first the default; without that file
// it offers one queue "Spool" with duplex, A3 and the slots auto, tray-1, tray-2, manual.
class FolderSpooler : public Spooler {
public:
    explicit FolderSpooler(std::string folder);
    std::vector<QueueInfo> queues() override;
    bool submit(const QueueInfo& queue, const std::string& pdfPath, const RWCString& title,
                const JobOptions& options) override;

    // What a folder holds, in the order the documents came.
    struct Job {
        std::string pdfPath;
        std::string title;    // UTF-8
        std::string queue;    // UTF-8
        std::map<std::string, std::string> options;
    };
    static std::vector<Job> jobs(const std::string& folder);

private:
    std::string folder_;
};

} // namespace kit::print
