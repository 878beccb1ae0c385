#pragma once
// BSU (form 820), deferral amounts on shares: eight rows (row r: share 10r+1, number of shares
// 10r+3, amount 10r+4, reduction 10r+5, remainder 10r+6, per share 10r+7) and a summary of two
// sections whose numbers of shares K4C gives (buttons 910, 911). Link 920 leads to K2.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bsu {
constexpr int FormNo = form::BSU;
constexpr int Page1 = 820000;
constexpr int f(int no) { return Page1 * 1000 + no; }
constexpr int FetchSection1 = f(910);
constexpr int FetchSection2 = f(911);
constexpr int K2Link = f(920);
} // namespace bsu

class CBSU_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override;
    int applyFraction(int choice) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;

    void compute();
    std::vector<kit::MenuItem> k2MenuItems() const;
    static bool isRowShareField(int fieldId);
};
