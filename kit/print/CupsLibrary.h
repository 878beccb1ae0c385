#pragma once
// kit/print's private table of the CUPS functions it calls (included only by kit/print sources). The
// module libvt_cups.so (kit/print/module) links libcups and hands out the table, so CUPS and the
// libraries it brings (TLS, Avahi, Kerberos) load with the first look at the printers only.

#include <cups/cups.h>

#define VT_CUPS_FUNCTIONS(X)                                                                       \
    X(cupsGetDests2) X(cupsGetDest) X(cupsGetOption) X(cupsFreeDests) X(cupsCopyDestInfo)           \
    X(cupsFindDestSupported) X(cupsFreeDestInfo) X(cupsAddOption) X(cupsFreeOptions)                \
    X(cupsPrintFile2) X(ippGetCount) X(ippGetString) X(ippGetInteger)

namespace kit::print::cups {

struct Functions {
#define VT_CUPS_MEMBER(name) decltype(&::name) name;
    VT_CUPS_FUNCTIONS(VT_CUPS_MEMBER)
#undef VT_CUPS_MEMBER
};

inline constexpr const char* moduleFile = "libvt_cups.so";
// The module's one exported function: the table for this interface version, null for another.
inline constexpr const char* functionsSymbol = "vt_cups_functions";
inline constexpr int interfaceVersion = 1;
using FunctionsFn = const Functions* (*)(int version);

} // namespace kit::print::cups
