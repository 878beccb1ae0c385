#pragma once
// The land-installation depreciation statements 1980 (forest roads and drainage, form 520) and 1981
// (other land installations, 525). Both have two pages: page 1 depreciates each row's full base,
// page 2 75 % of each row's value; one rate per page, applied over the length of the fiscal year.

#include "forms/model/FormNumbers.h"
#include "returnforms/supplementary/DepreciationPage.h"

// What tells the two forms apart.
struct LandInstallationLayout {
    int attachmentNo;
    // Page 1: the first row's field number (rows of ten), its sums and accumulated depreciation,
    // the earliest year and its warning.
    int page1First;
    int page1Sums;
    int page1Accumulated;
    const char* page1Limit;
    const char* page1Warning;
    // Page 2: rows of eight from field 010, its sums and accumulated depreciation, the latest year
    // and its warning; whether its recalculation computes the rows.
    int page2Rows;
    int page2Sums;
    int page2Accumulated;
    const char* page2Limit;
    const char* page2Warning;
    bool page2Recalculates;
};

namespace f1980 {
constexpr int FormNo = form::F1980;
constexpr int Page1 = 520000, Page2 = 520005;
extern const LandInstallationLayout layout;
} // namespace f1980

namespace f1981 {
constexpr int FormNo = form::F1981;
constexpr int Page1 = 525000, Page2 = 525005;
extern const LandInstallationLayout layout;
} // namespace f1981

// Page 1: rows of ten (+2 year, +4 value, +5 deducted, +6 base, +7 previous years, +8 this year,
// +9 residual), the rate in field 100.
class CLandInstallationPage1 : public CDepreciationPage {
public:
    CLandInstallationPage1(CForm2Dlist* list, int pageId, int instance, const LandInstallationLayout& layout)
        : CDepreciationPage(list, pageId, instance), layout_(layout)
    {
    }
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    int row(int k, int offset) const { return f(layout_.page1First + 10 * k + offset); }
    void computeRow(int k, bool keep);
    void recalculateRows(bool keep);
    void computeTotals();

    const LandInstallationLayout& layout_;
};

// Page 2: rows of eight (+1 year, +3 value, +4 base 75 %, +5 previous years, +6 this year,
// +7 residual from the full value), the rate in field 008.
class CLandInstallationPage2 : public CDepreciationPage {
public:
    CLandInstallationPage2(CForm2Dlist* list, int pageId, int instance, const LandInstallationLayout& layout)
        : CDepreciationPage(list, pageId, instance), layout_(layout)
    {
    }
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    int row(int k, int offset) const { return f(10 + 8 * k + offset); }
    void computeRow(int k, bool keep);
    void recalculateRows(bool keep);
    void computeTotals();

    const LandInstallationLayout& layout_;
};

class C1980_1 : public CLandInstallationPage1 {
public:
    C1980_1(CForm2Dlist* list, int pageId, int instance) : CLandInstallationPage1(list, pageId, instance, f1980::layout) {}
};
class C1980_2 : public CLandInstallationPage2 {
public:
    C1980_2(CForm2Dlist* list, int pageId, int instance) : CLandInstallationPage2(list, pageId, instance, f1980::layout) {}
};
class C1981_1 : public CLandInstallationPage1 {
public:
    C1981_1(CForm2Dlist* list, int pageId, int instance) : CLandInstallationPage1(list, pageId, instance, f1981::layout) {}
};
class C1981_2 : public CLandInstallationPage2 {
public:
    C1981_2(CForm2Dlist* list, int pageId, int instance) : CLandInstallationPage2(list, pageId, instance, f1981::layout) {}
};
