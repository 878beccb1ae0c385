#pragma once
// The partnership's own taxes: SHCU (370, this year) and SHNE (375, next year), one page each. The
// bases are fetched from INK4 when the page's box 005 is marked (SHNE: from the preliminary-tax
// forms 4314 and 4620 instead when box 006 is marked too), otherwise typed; the yield tax, the
// special payroll tax, the property tax, their sum and the balance after the amounts paid are
// computed at every recalculation and change. The pages carry the report header and a print button.

#include "forms/model/VtForm.h"

namespace shcu {
constexpr int ThisYearPage = 370000;
constexpr int NextYearPage = 375000;
} // namespace shcu

// What both years share; the year decides the rates and the sources.
class CPartnershipTaxPage : public CVtForm {
public:
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The fetch and the computation of 012-052.
    void fillAndCompute();

protected:
    CPartnershipTaxPage(CForm2Dlist* formList, int pageId, int instance, bool nextYear);

    bool isNextYear() const { return nextYear_; }
    int own(int fieldNo) const { return getPageId() * 1000 + fieldNo; }

private:
    void fetchFromInk4();
    void fetchFromPrelimForms();
    bool nextYear_;
};

class CSHCU_1 : public CPartnershipTaxPage {
public:
    CSHCU_1(CForm2Dlist* formList, int pageId, int instance);
};

class CSHNE_1 : public CPartnershipTaxPage {
public:
    CSHNE_1(CForm2Dlist* formList, int pageId, int instance);
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // The link 124 opens the partnership's payment plan at 847000027; returns the field id.
    int goToLinkedForm(int index, int fieldId) override;
};
