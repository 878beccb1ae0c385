#pragma once
// The share-sales forms of companies, foundations and partnerships, each a sales table and a
// share-transaction table (ShareTable) with a summary of its own:
//
// BAA (form 545), attached to INK2 or INK3: page 1 (545000) 21 sales rows (row 21 at 184-190, its
// sale date 180), the results of the attached K11, BAAB and BAR forms, the N4 value and the
// deductible and remaining loss; page 2 (545005) 27 transaction rows.
// BAAB (form 547), attached to BAA or BAAHB: BAA's two tables without the summary; its results are
// the floored gain and loss totals 242 and 243.
// BAAHB (form 548), attached to a partnership form: page 1 (548000) a sales table in two sections
// (A rows 1-9, B rows 10-15) and the set-off of losses against gains; page 2 (548005) 27
// transaction rows. N3B reads the set-off.

#include "forms/model/FormNumbers.h"
#include "returnforms/capital/ShareTableForm.h"

namespace baa {
constexpr int FormNo = form::BAA;
constexpr int Page1 = 545000;
constexpr int Page2 = 545005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int N4Value = p1(302);
constexpr int K11Link = p1(900);
constexpr int ImportButton = p1(901);
constexpr int BaabLink = p1(905);
} // namespace baa

namespace baab {
constexpr int FormNo = form::BAAB;
constexpr int Page1 = 547000;
constexpr int Page2 = 547005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
} // namespace baab

namespace baahb {
constexpr int FormNo = form::BAAHB;
constexpr int Page1 = 548000;
constexpr int Page2 = 548005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int BaabLink = p1(905);
} // namespace baahb

// BAA's tables on a form's two pages: 21 sales rows with row 21 at 184-190 and 27 transaction
// rows; every matching sale applies, numbers compared exactly, no truncation of the results.
constexpr ShareTableDescriptor baaStyleTable(int formNo, int salesPage, int transactionPage,
                                             void (*salesTotals)(CVtForm&))
{
    return {
        .formNo = formNo,
        .transactionPage = transactionPage,
        .transactionRows = 27,
        .salesPage = salesPage,
        .salesRows = 21,
        .lastMovedSalesRow = 21,
        .shortSaleKind = false,
        .trimSecurities = false,
        .row1SecurityCarries = false,
        .noLookupBox = 0,
        .lastMatch = true,
        .transferComparesDate = true,
        .salesTotals = salesTotals,
        .shortSplitKind = false,
        .lastSalesRowEnd = 190,
        .exactTransfer = true,
        .insertMovesLastButOne = true,
        .lastRowZeroWithoutPrice = true,
    };
}

const ShareTableDescriptor& baaShareTable();
// The four column totals of a 21-row sales table like BAA's: prices 200, costs 201, gains 153 and
// losses 154 of the page.
void writeSalesColumnTotals(CVtForm& form, const ShareTable& table, int pageId);
// Name, number, income year 2006 and the attachment-number pair (004 and 899) of a page 1.
void writeShareFormHead(CVtForm& form, int pageId);
const ShareTableDescriptor& baabShareTable();
const ShareTableDescriptor& baahbShareTable();

class CBAA : public CShareTableForm {
public:
    using CShareTableForm::CShareTableForm;

    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int runFormCommand(int command) override;
    const ShareTableDescriptor& shareTable() const override { return baaShareTable(); }

    // The four column totals of the sales table.
    void updateColumnTotals();
    // Total gains and losses, the deductible loss and the remaining loss.
    void updateTotals();
    void collectK11Results();
    void collectBAABResults();
    void collectBARResults();
    // The first N4's value into 302.
    void fetchN4Value();
    void importRimforsenFile();

protected:
    std::unique_ptr<CVtForm> makePage(int pageId, int instance) const override;
};

class CBAA_1 : public CBAA {
public:
    using CBAA::CBAA;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBAA_2 : public CShareTransactionPage<CBAA> {
public:
    using CShareTransactionPage<CBAA>::CShareTransactionPage;
};

class CBAAB : public CShareTableForm {
public:
    using CShareTableForm::CShareTableForm;
    const ShareTableDescriptor& shareTable() const override { return baabShareTable(); }

    void updateColumnTotals();
    // 242 and 243: the gain and loss totals, floored at 0.
    void updateTotals();

protected:
    std::unique_ptr<CVtForm> makePage(int pageId, int instance) const override;
};

class CBAAB_1 : public CBAAB {
public:
    using CBAAB::CBAAB;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBAAB_2 : public CShareTransactionPage<CBAAB> {
public:
    using CShareTransactionPage<CBAAB>::CShareTransactionPage;
};

class CBAAHB : public CShareTableForm {
public:
    using CShareTableForm::CShareTableForm;

    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    const ShareTableDescriptor& shareTable() const override { return baahbShareTable(); }

    // The totals of both sections.
    void updateSectionTotals();
    void collectBAABResults();
    // The set-off of the losses against the gains; then the partnership forms that read it.
    void computeSetOff();

protected:
    std::unique_ptr<CVtForm> makePage(int pageId, int instance) const override;
};

class CBAAHB_1 : public CBAAHB {
public:
    using CBAAHB::CBAAHB;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBAAHB_2 : public CShareTransactionPage<CBAAHB> {
public:
    using CShareTransactionPage<CBAAHB>::CShareTransactionPage;
};
