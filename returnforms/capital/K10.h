#pragma once
// K10 (form 205, four pages), qualified shares in a close company. From the share counts, the
// company's salary sums and the entered amounts it works out the limit amounts and splits dividends
// and gains page by page. Pages 1 and 3 read each other, so every change runs the three page
// computations in a fixed order (page 1, page 3, page 2 unless said otherwise). Page 3 links to
// INK1 and K4; field 910 imports a Trulsig file with its BK10 through the sibling-file importer.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <optional>

namespace k10 {
constexpr int FormNo = form::K10;
constexpr int Page1 = 205000;
constexpr int Page2 = 205005;
constexpr int Page3 = 205010;
constexpr int Page4 = 205015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int p4(int no) { return Page4 * 1000 + no; }
constexpr int ImportButton = p1(910);

// The limit-amount constants of the income year.
constexpr double BaseAmountShare = 64950.0;    // the simplified rule's amount per whole company
constexpr double SavedUpIndex = 1.0626;        // carried-forward limit amount with interest
// The wage-based rule's interest: the state borrowing rate plus nine points, as the sum is formed.
inline const double CapitalInterest = 0.0326 + 0.09;
constexpr double SalaryFloor = 433000.0;
constexpr double SalaryLowRate = 0.2;
constexpr double SalaryHighLimit = 2598000.0;
constexpr double SalaryHighRate = 0.3;
constexpr double GainCap = 4450000.0;
constexpr double RequirementBase = 259800.0;
constexpr double RequirementRate = 0.05;
constexpr double RequirementEnough = 649000.0;
} // namespace k10

// An organisation number of a limited company: longer than three characters, "5" first, and a
// third character neither "0" nor "1".
bool isLimitedCompanyNumber(const RWCString& text);

class CK10 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int goToLinkedForm(int index, int fieldId) override;

    void computePage1();
    void computePage2();
    void computePage3();
    void updateField034();
    void updateSalaryRequirement();
    // Page 1, page 3, page 2: the order of most changes and of every page recompute.
    void computeAll();
    // Asks for a Trulsig file and imports it into this K10 with its BK10; true when values came.
    bool importTrulsigFile();

protected:
    // f = 1 − 905 / 907, only when 907 is not 0.
    std::optional<double> factor() const;
    // Page 1 step 5, shared with page 2 step 9: the loss cover of the entered amounts.
    double lossCover(double loss, double saved, double amount) const;
    // The link menu of page 3's fields 900 and 901.
    std::vector<kit::MenuItem> page3LinkItems(int fieldId) const;
    void checkOrganisationNumber(int fieldId);
};

class CK10_1 : public CK10 {
public:
    using CK10::CK10;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK10_2 : public CK10 {
public:
    using CK10::CK10;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK10_3 : public CK10 {
public:
    using CK10::CK10;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class CK10_4 : public CK10 {
public:
    using CK10::CK10;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};
