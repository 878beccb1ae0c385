#pragma once
// K11 (form 230), standardised options with a term of at most one year.
//
// Pages 1 (230000) and 2 (230005) hold a table of closed positions (seven fields a row: number,
// text, date, two amounts, gain, loss) with their gain and loss totals, a percentage and the result;
// page 3 (230010) is a running average-cost table per option series. The kind boxes of page 1 say
// which parent takes the results: 006 K4 page 1 (and BAA), 008 K4 page 4, 009 K9, 010 K8.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <vector>

namespace k11 {
constexpr int FormNo = form::K11;
constexpr int Page1 = 230000;
constexpr int Page2 = 230005;
constexpr int Page3 = 230010;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int BoxShares = p1(6);
constexpr int BoxInterest = p1(8);
constexpr int BoxCurrency = p1(9);
constexpr int BoxCommodity = p1(10);
constexpr int ImportButton = p1(914);

// The row-end field numbers of a page's table, top row first.
const std::vector<int>& rowEnds(int pageId);
// The row of a row-end field id (1 up), 0 when the field ends no row.
int rowOfEnd(int fieldId);

// A parent's take of one K11: page 1's and page 2's result, each a gain or a loss by its totals.
struct Results {
    double gain1 = 0, loss1 = 0, gain2 = 0, loss2 = 0;
};
// Adds the results of the K11 instances attached to (parentFormNo, parentInstance) whose kind box
// is ticked.
Results collect(const CUxForm& form, int parentFormNo, int parentInstance, int kindBox);
} // namespace k11

class CK11 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int runTransferCommand(int kind) override;

    // The link menu of 900: the parent's K4, K8 and K9, or the three create entries when there is
    // none.
    std::vector<kit::MenuItem> parentMenuItems(int fieldId) const;
    // Row and totals of a gain/loss table (page 1 or 2) by the row end e.
    void computeRow(int pageId, int e);
    void computeTotals(int pageId);
    void computeResult(int pageId);
    void computeColumn4Total(int pageId);
    // Page 3: row r and the rest of its series.
    void computeSeries(int row);
    void insertRow(int pageId, int row);
    void deleteRow(int pageId, int row);
    // "Hämta Rimforsen filer": K11s of a file of the share-portfolio program.
    void importRimforsenFile();

    // The rules of a change on the page, without the base marking (the row commands run them for
    // the rows they move).
    void pageRules(int fieldId);

private:
    void moveRow(int pageId, int from, int to, bool down);
};

class CK11_1 : public CK11 {
public:
    using CK11::CK11;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK11_2 : public CK11 {
public:
    using CK11::CK11;
    int fieldChanged(int fieldId) override;
};

class CK11_3 : public CK11 {
public:
    using CK11::CK11;
    int fieldChanged(int fieldId) override;
};
