#include "print/PrinterSettings.h"

#include "kit/print/PrinterDisplay.h"

CPrinterSettings::CPrinterSettings(zPrinterDisplay* display, int accessMethod)
    : display_(display), accessMethod_(accessMethod)
{
    if ((accessMethod == 1 || accessMethod == 2) && display && display->hasDevice()) {
        printerName_ = display->deviceName();
        valid_ = true;
    }
}

CPrinterSettings::~CPrinterSettings() { close(); }

bool CPrinterSettings::setBin(int bin)
{
    if (!valid_)
        return false;
    bool offered = bin == kit::print::BinAutomatic;
    for (const kit::print::InputSlot& s : display_->inputSlots())
        offered = offered || s.bin == bin;
    if (!offered)
        return false;
    bin_ = bin;
    return true;
}

bool CPrinterSettings::setOrientation(int value)
{
    if (!valid_ || (value != kit::print::Portrait && value != kit::print::Landscape))
        return false;
    orientation_ = value;
    return true;
}

bool CPrinterSettings::setPaperSize(int value)
{
    if (!valid_ || !display_->supportsPaper(value))
        return false;
    paper_ = value;
    return true;
}

bool CPrinterSettings::setDuplex(int value)
{
    if (!valid_ || !display_->supportsDuplex() || value < kit::print::Simplex || value > kit::print::DuplexShortEdge)
        return false;
    duplex_ = value;
    return true;
}

bool CPrinterSettings::apply()
{
    if (!valid_)
        return false;
    kit::print::PageSettings s = display_->pageSettings();
    if (bin_)
        s.bin = bin_;
    if (orientation_)
        s.orientation = orientation_;
    if (paper_)
        s.paper = paper_;
    if (duplex_)
        s.duplex = duplex_;
    display_->setPageSettings(s);
    return true;
}

const std::vector<RWCString>& CPrinterSettings::listBinNames()
{
    binNames_.clear();
    if (valid_)
        for (const kit::print::InputSlot& s : display_->inputSlots())
            binNames_.push_back(s.name);
    return binNames_;
}

int CPrinterSettings::binAtIndex(int index) const
{
    if (!valid_ || index < 0)
        return kit::print::BinAutomatic;
    const auto& slots = display_->inputSlots();
    if (index >= static_cast<int>(slots.size()))
        return kit::print::BinAutomatic;
    return slots[static_cast<std::size_t>(index)].bin;
}

int CPrinterSettings::indexOfBin(int bin) const
{
    if (!valid_)
        return 0;
    const auto& slots = display_->inputSlots();
    for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i)
        if (slots[static_cast<std::size_t>(i)].bin == bin)
            return i;
    return 0;
}

void CPrinterSettings::close()
{
    valid_ = false;
    binNames_.clear();
    display_ = nullptr;
}
