#pragma once
// The tax authority's applications that the user fills in: 4301, 4302, 4303 and 4893 (a changed
// preliminary tax deduction), 4305, 4318, 4350 and 4511, and 4514, 4805 and 4813. Each page writes
// the applicant's identity, checks typed dates, years, periods and personal numbers, keeps its
// groups of check boxes exclusive and adds its amounts. 4302 writes the income year into FR, 4318
// fetches its amounts from the tax calculation, 4514 computes the county's reduction and 4805 the
// contributions by birth year. The members are in ApplicationsPrelim.cpp (4301-4893),
// ApplicationsPayment.cpp (4305-4511) and ApplicationsOther.cpp (4514-4813).

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/supplementary/TaxpayerIdentity.h"

#include <initializer_list>

namespace app4301 {
constexpr int Page1 = 415000, Page2 = 415005;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int g(int no) { return Page2 * 1000 + no; }
} // namespace app4301

namespace app4302 {
constexpr int Page1 = 411000, Page2 = 411005;
constexpr int f(int no) { return Page1 * 1000 + no; }
// The income year goes into this field of FR.
constexpr int FrYearField = 265000004;
} // namespace app4302

namespace app4303 {
constexpr int Page = 417000;
constexpr int f(int no) { return Page * 1000 + no; }
} // namespace app4303

namespace app4893 {
constexpr int Page = 416000;
constexpr int f(int no) { return Page * 1000 + no; }
} // namespace app4893

namespace app4305 {
constexpr int Page1 = 400000, Page2 = 400005;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace app4305

namespace app4318 {
constexpr int Page = 335000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Fetch = f(900);
// What the fetch takes of the person's result data form (instance 1) and of the company's.
constexpr int PersonPreliminaryTax = 900000032, PersonDeductedTax = 900000069, PersonFinalTax = 900000033;
constexpr int CompanyFinalTax = 905000015;
} // namespace app4318

namespace app4350 {
constexpr int Page1 = 337000, Page2 = 337005;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace app4350

namespace app4511 {
constexpr int Page1 = 418000, Page2 = 418005;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace app4511

namespace app4514 {
constexpr int Page1 = 356000, Page2 = 356005;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int County = f(40), Volume = f(45), Rate = f(46), Reduction = f(47);
// The rate of a county text of the choice list; 0 for any other text.
double countyRate(const RWCString& county);
} // namespace app4514

namespace app4805 {
constexpr int Page = 430000;
constexpr int f(int no) { return Page * 1000 + no; }
} // namespace app4805

namespace app4813 {
constexpr int Page1 = 380000, Page2 = 380005;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace app4813

// When the field is one of the group's boxes: the other boxes are cleared (keepXExclusive) and true.
bool keepExclusiveIn(CVtForm& page, int fieldId, std::initializer_list<int> group);

// ---- 4301 ----
class C4301_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // Greys and writes the identity, then the taxation year.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

class C4301_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

// ---- 4302 ----
class C4302 : public CVtForm {
public:
    using CVtForm::CVtForm;
};

class C4302_1 : public C4302 {
public:
    using C4302::C4302;
    // Greys the identity, writes the income year into the return's first FR (none: nothing), then
    // the identity.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldChangedQuiet(int) override { return 0; }
};

class C4302_2 : public C4302 {
public:
    using C4302::C4302;
    int fieldChanged(int) override { return 0; }
};

// ---- 4303 ----
class C4303 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int, kit::Point) override { return 0; }
};

class C4303_1 : public C4303 {
public:
    using C4303::C4303;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

// ---- 4893 ----
class C4893_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // Today's date while the date is empty, "<name>, <address line>" and the number, the telephone.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

// ---- 4305 ----
class C4305 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int, kit::Point) override { return 0; }
};

class C4305_1 : public C4305 {
public:
    using C4305::C4305;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C4305_2 : public C4305 {
public:
    using C4305::C4305;
    int fieldChanged(int) override { return 0; }
};

// ---- 4318 ----
class C4318_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // Date and years while empty, the identity, the telephone while blank, then the fetch.
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    // With 900 ticked the three amounts are greyed and taken from the person's tax calculation (or,
    // in a company return, the final tax from the company's); unticked they are editable again.
    void fetchFromTaxCalculation();
};

// ---- 4350 ----
class C4350_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

class C4350_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
};

// ---- 4511 ----
class C4511_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int fieldId) override;
};

class C4511_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int) override { return 0; }
};

// ---- 4514 ----
class C4514_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fillChoiceList(int fieldId, RWCStringDlist* list) override;
    // Personal numbers, the ownership shares (never above 100 %), the county's rate and reduction.
    int fieldChanged(int fieldId) override;
    // "Hämta från basuppgifter" on the identity fields.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class C4514_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int) override { return 0; }
};

// ---- 4805 ----
class C4805_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The contribution of the birth-year group of 015's number, and the total.
    void computeContributions();
    static bool isBornFrom1942(const RWCString& number);
    static bool isBorn1938To1941(const RWCString& number);
    static bool isBornUpTo1937(const RWCString& number);
};

// ---- 4813 ----
class C4813_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    // One of the four choices; the details of both detailed choices are cleared.
    int fieldChanged(int fieldId) override;
};

class C4813_2 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldChanged(int) override { return 0; }
};
