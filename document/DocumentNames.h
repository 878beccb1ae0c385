#pragma once
// Return file names: the default name built from the taxpayer data by the user's naming rule, and the
// file filters of the open and save dialogs.

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <vector>

// File-name types of the setting "filNamn\filNamnTyp".
namespace filenametype {
inline constexpr int Personnummer8 = 0;
inline constexpr int Personnummer10 = 1;
inline constexpr int Kundnummer = 2;
inline constexpr int EgetFormat = 4;
inline constexpr int TaxeringsarOchPersonnummer = 8;
inline constexpr int LangtTaxeringsar = 16;
inline constexpr int LangtRakenskapsar = 32;
inline constexpr int PersonnummerOchBokslutsdag = 64;
inline constexpr int KundnummerOchBokslutsdag = 129;
inline constexpr int LangtBokslutsdag = 256;
inline constexpr int NamnOchBokslutsdag = 1024;
} // namespace filenametype

// The default name of a return. The personal number is expected as YYMMDD-NNNN; the fiscal year as
// YYYYMMDD-YYYYMMDD. A name beginning with "*" is a pattern for the dialog, not a name. Characters
// that cannot stand in a file name (" / : < > \ |) become blanks.
RWCString defaultDocumentName(const RWCString& personalNo, const RWCString& name, const RWCString& customerNo,
                              const RWCString& taxYear, const RWCString& fiscalYear, int type,
                              const RWCString& ownPattern, const RWCString& extension);

// The filters of the return dialogs, from the owner's texts 0 (description) and 1 (pattern). With
// lastYear set the return pattern names last year's extension (".dk7" -> ".dk6"); the family's
// portfolio program "rimfors" then offers "all files" first.
std::vector<kit::FileFilter> documentFileFilters(int type, const RWCString& ownPattern, const RWCString& text0,
                                                 const RWCString& text1, bool lastYear,
                                                 const RWCString& programName);
