#pragma once
// The taxpayer part of another return file named inside the open one (a partner's return), for the
// pages that show it. The document layer installs the reader (see installReturnFormServices); left
// empty, nothing can be read.

#include "kit/tools/RWCString.h"

#include <functional>

struct LinkedTaxpayer {
    RWCString personalNo, namn, gatuadress, postnummer, postort, kommun, forsamling, lkfKod;
    double kommunalskatt = 0, kyrkoavgift = 0, begravningsavgift = 0;
};

// Reads the file's taxpayer part under the rules for paths read from a return (an existing plain file
// of a sane size, read only, its lock and read-only mark left alone); true with the values.
using LinkedTaxpayerReader = std::function<bool(const RWCString& path, LinkedTaxpayer& out)>;
LinkedTaxpayerReader& linkedTaxpayerReader();
