// CUPS for kit/print, a module of its own (libvt_cups.so): the program's start loads no printing
// library; kit/print's spooler opens this module when it first asks for the printers or prints.

#include "kit/print/CupsLibrary.h"

extern "C" __attribute__((visibility("default"))) const kit::print::cups::Functions* vt_cups_functions(int version)
{
#define VT_CUPS_ADDRESS(name) &::name,
    static const kit::print::cups::Functions functions{VT_CUPS_FUNCTIONS(VT_CUPS_ADDRESS)};
#undef VT_CUPS_ADDRESS
    return version == kit::print::cups::interfaceVersion ? &functions : nullptr;
}
