#pragma once
// What the depreciation statements 1800, 1830, 1910, 1911, 1970, 1980 and 1981 share: the head block
// (taxpayer, attachment number, fiscal year in fields 4 to 7), the length of the fiscal year, the
// share of the year a row's item was held, and the row depreciation limited to what is left of the
// base. The page classes derive from it; like every page it keeps no state of its own.

#include "forms/model/VtForm.h"

class CDepreciationPage : public CVtForm {
public:
    using CVtForm::CVtForm;

protected:
    // The field id of a field number of this page, and the number of a field id.
    int f(int fieldNo) const { return getPageId() * 1000 + fieldNo; }
    static int numberOf(int fieldId) { return fieldId % 1000; }
    // The field id of a field number on the form's first page (the fiscal-year block).
    int firstPage(int fieldNo) const { return (getPageId() / 1000) * 1000000 + fieldNo; }

    // Name and number from the taxpayer part, then the attachment-number pair.
    void writeHead(int attachmentFieldNo);
    // When the fiscal-year dates 6 and 7 are not both filled: fills the block from the taxpayer data
    // and checks it; true then (the caller recomputes its rows).
    bool fillFiscalYearWhenEmpty();
    // The check of a changed field of the fiscal-year block (4 to 7).
    void checkFiscalYear(int changedFieldId);
    // The length of the fiscal year in years; 1 without both dates.
    double fiscalYearLength();
    // The share of a year that an item acquired on the date (YYYYMMDD; any other text: unknown)
    // was held in the fiscal year; a date after the fiscal year warns and gives the whole year.
    double acquisitionYearFraction(const RWCString& date);
    // This year's depreciation: min(computed, what is left of the base). With keep set, a lower
    // depreciation the user entered stays as long as it is not above what is left.
    void depreciate(int targetFieldId, double computed, double left, bool keep);
    void warn(const char* text);
};
