#include "core/YearConstants.h"

#include "core/StringUtil.h"

namespace {

constexpr const char* kTaxeringsar = "2007";
constexpr const char* kInkomstar = "2006";

} // namespace

RWCString getTaxeringsar() { return kTaxeringsar; }
RWCString getInkomstar() { return kInkomstar; }
RWCString getTaxeringsarTwoDigits() { return subString(getTaxeringsar(), 2, 3); }
RWCString getInkomstarStart() { return getInkomstar() + "0101"; }
RWCString getInkomstarSlut() { return getInkomstar() + "1231"; }
RWCString getTaxeringsarStart() { return getTaxeringsar() + "0101"; }
RWCString getTaxeringsarSlut() { return getTaxeringsar() + "1231"; }
