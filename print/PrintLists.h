#pragma once
// Print lists: the print menu's choice turned into a private form list for the print engine. The
// instances a selection takes are copied from the open return, marked for printing in the copy and
// gathered in series 1 (instances of other series appended after the highest attachment number), so
// the engine prints the list with the kind "marked for printing". The open return is never changed,
// apart from the recalculation of a single chosen form.

#include "forms/model/FormLists.h"

#include <functional>
#include <memory>

// What the print menu reports for the forms or the tax calculation.
struct PrintSelection {
    int flag = 0;
    int formNo = 0;
    int instance = 0;
    int firstPageId = 0;
    int lastPageId = 0;
    int copies = 0;
    friend bool operator==(const PrintSelection&, const PrintSelection&) = default;
};

namespace printlists {

// The partnership forms and the tax-calculation report pages.
bool isReportForm(int formNo);

// Recalculates one form of the open return (every page of every instance).
using Recalculate = std::function<void(int formNo)>;

// Builds the list for the forms selection; `flag` may become 256. Null when the selection prints from
// the return's own list (flags 0, 32, 64, 128).
std::unique_ptr<CForm2Dlist> buildFormPrintList(CForm2Dlist& source, int& flag, int formNo, int instance,
                                                const Recalculate& recalculate);
// The list for the tax-calculation selection: for 0x1004 the recalculated report instance alone
// (flag 256); null for 0.
std::unique_ptr<CForm2Dlist> buildTaxCalcPrintList(CForm2Dlist& source, int& flag, int formNo, int instance,
                                                   const Recalculate& recalculate);

// Whether the list holds what the selection (its flag after building) prints.
bool hasFormsToPrint(const CForm2Dlist& list, int flag, int formNo, int instance, int firstPageId);
bool hasTaxCalcToPrint(const CForm2Dlist& list, int flag, int formNo, int instance);

} // namespace printlists
