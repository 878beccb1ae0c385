#pragma once
// BAS (294): the return's basic data on a page of its own. The page fills its empty fields from the
// taxpayer part, takes the rates from the municipal-tax table and checks the number and fiscal year
// as they are typed. Other forms read the page (instance 1) as the return's basic data.

#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"

// Appends a copy of the text to a choice list handed to fillChoiceList; the list owns it.
void appendChoiceItem(RWCStringDlist* list, const RWCString& text);

class CBAS_1 : public CVtForm {
public:
    // Puts the instance into series 2 (basic data).
    CBAS_1(CForm2Dlist* formList, int pageId, int instance);

    int fillChoiceList(int fieldId, RWCStringDlist* list) override;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    // The table's row of the municipality and parish ("KOMM0801.ARR"); false without one. The LKF
    // code takes no part in the search.
    bool findKommunRecord(const RWCString& kommun, const RWCString& forsamling, const RWCString& lkfKod,
                          KommunRecord& record, int& row);
    // The row into the LKF code, parish, municipality and the rates with their total.
    void writeKommunRecord(const KommunRecord& record, bool churchMember);

private:
    void lookUpRates();
    void enableRates();
};
