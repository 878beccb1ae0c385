#pragma once
// BFU (form 613): wealth and dividends, a calculation appendix of FR. Each row holds a dividend, a
// wealth value and 30 % of the dividend as tax withheld; the two totals run over every BFU of the
// return. The first BFU imports the BFU forms of a Rimforsen file; the link leads to FR.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bfu {
constexpr int FormNo = form::BFU;
constexpr int Page = 613000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int ImportButton = f(1), Number = f(2), Name = f(3), YearEnd = f(4);
constexpr int DividendTotal = f(812), ValueTotal = f(813), FrLink = f(900);
constexpr int FirstRow = f(12), LastRow = f(412), RowStep = 10;
} // namespace bfu

class CBFU_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    formlink::LinkTable formLinks() const override;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldChangedQuiet(int fieldId) override;
    // The link menu names the first FR's attachment number.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // The FR link (click or menu entry) goes to FR instance 1 at the first field of its last share row.
    int goToLinkedForm(int index, int fieldId) override;

    // Both totals over every BFU instance of the return.
    void computeTotals();
    // The file chooser, the sibling importer and the floored 30 % of every imported row.
    void importRimforsen();

private:
    static bool isFirstAmount(int fieldId);
};
