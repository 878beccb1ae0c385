#pragma once
// CPrinterSettings: the paper of the next sheets of a print job (bin, size, orientation, duplex) and
// the queue's input slots for the print settings dialog. Only the settings of this program's
// printer display change: a printer's own settings and the system's default printer are never
// touched, whichever access method is asked for.

#include "kit/tools/RWCString.h"

#include <vector>

class zPrinterDisplay;

class CPrinterSettings {
public:
    // Access methods: 1 the printer's settings, 2 settings private to this program. Both change only
    // the display's settings for this job; any other method opens nothing.
    CPrinterSettings(zPrinterDisplay* display, int accessMethod);
    ~CPrinterSettings();
    CPrinterSettings(const CPrinterSettings&) = delete;
    CPrinterSettings& operator=(const CPrinterSettings&) = delete;

    // The display has a printer and the method is known.
    bool isValid() const { return valid_; }
    const RWCString& printerName() const { return printerName_; }

    // Each records its value for apply() when the printer offers the field (a bin of its input slots
    // or 7 automatic, A4 9 or A3 8 when offered, orientation 1 or 2, duplex 1 to 3 on a two-sided
    // printer) and answers whether it did.
    bool setBin(int bin);
    bool setOrientation(int value);
    bool setPaperSize(int value);
    bool setDuplex(int value);
    // Hands the changed settings to the display (from its next document on); false when not valid.
    bool apply();

    // The names of the queue's input slots, in the queue's order.
    const std::vector<RWCString>& listBinNames();
    // The bin number of the slot at `index`; 7 (automatic) below 0 or at the count and beyond.
    int binAtIndex(int index) const;
    // The highest index whose slot has that bin number; 0 when none has.
    int indexOfBin(int bin) const;

    // Releases everything; the object is no longer valid (also done by destruction).
    void close();

private:
    zPrinterDisplay* display_ = nullptr;
    RWCString printerName_;
    int accessMethod_ = 0;
    bool valid_ = false;
    std::vector<RWCString> binNames_;
    int bin_ = 0, orientation_ = 0, paper_ = 0, duplex_ = 0;   // 0: unchanged
};
