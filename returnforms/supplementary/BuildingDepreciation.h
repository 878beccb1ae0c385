#pragma once
// The building depreciation statements: 1910 agricultural buildings (form 510), 1911 business
// buildings (515) and 1970 improvement expenditure on another's property (330). One row per building
// or expenditure: this year's depreciation is the base × the rate × the share of the year the item
// was held, limited to what is left of the base. 1911 and 1970 are one page with one rate for all
// rows, chosen with the building type of field 010.

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/DepreciationPage.h"

namespace f1910 {
constexpr int FormNo = form::F1910;
constexpr int Page = 510000;
constexpr int f(int fieldNo) { return Page * 1000 + fieldNo; }
constexpr int Rows = 20, RowStep = 8;
// Row k's field with the offset (0 designation, 1 acquisition, 2 rate, 3 and 4 the base, 5 previous
// years, 6 this year, 7 residual).
constexpr int row(int k, int offset) { return f(10 + RowStep * k + offset); }
constexpr int AttachmentNo = f(175);
} // namespace f1910

// 1911 and 1970 share their field numbers.
namespace buildingimpr {
constexpr int Rows = 20, RowStep = 7;
// Row k's field number with the offset (0 designation, 1 acquisition, 2 base, 3 previous years,
// 4 this year, 5 accumulated, 6 residual).
constexpr int row(int k, int offset) { return 17 + RowStep * k + offset; }
constexpr int BuildingType = 10, SubType = 11, Rate = 12, AttachmentNo = 160;
} // namespace buildingimpr

class C1910_1 : public CDepreciationPage {
public:
    using CDepreciationPage::CDepreciationPage;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    void computeRowDepreciation(int k, bool keep);
    void recalculateRows(bool keep);
    void computeTotals();
    // The acquisition: a year, or a date shown as YYYY-MM-DD; anything else is emptied.
    void checkYearOrDateField(int fieldId);
};

class CBuildingImprovementPage : public CDepreciationPage {
public:
    using CDepreciationPage::CDepreciationPage;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The building type of field 010 offers its menu of types and rates.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

private:
    void computeRowDepreciation(int k, bool keep);
    void computeRowTotals(int k);
    void recalculateRows(bool keep);
    void computeTotals();
};

class C1911_1 : public CBuildingImprovementPage {
public:
    using CBuildingImprovementPage::CBuildingImprovementPage;
};

class C1970_1 : public CBuildingImprovementPage {
public:
    using CBuildingImprovementPage::CBuildingImprovementPage;
};
