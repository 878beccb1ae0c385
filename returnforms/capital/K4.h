#pragma once
// K4 (form 225), the sales of shares and other securities, and its sub-form K4A (form 215).
//
// K4: page 1 (225000) the totals and the links to K1 and the main form; page 2 (225005) the sales
// table with the BSA line, a sale given as one amount, the K4A sums and the totals; page 3 (225010)
// the share-transaction table; page 4 (225015) two further sales tables with the BAR, K11, K4A and
// K10A lines. K4 collects the forms attached to it (K4A, K4C, K10, K10A, K11, K12, BAR, BSA).
//
// K4A: page 1 (215000) its sales table, the boxes 190-192 that say where K4 takes its sums, the sums
// 200-203 and the link to K4; page 2 (215005) its share-transaction table.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/capital/ShareTable.h"

namespace k4 {
constexpr int FormNo = form::K4;
constexpr int Page1 = 225000;
constexpr int Page2 = 225005;
constexpr int Page3 = 225010;
constexpr int Page4 = 225015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int p4(int no) { return Page4 * 1000 + no; }
// The import button of page 1.
constexpr int ImportButton = p1(914);
} // namespace k4

namespace k4a {
constexpr int FormNo = form::K4A;
constexpr int Page1 = 215000;
constexpr int Page2 = 215005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
// The boxes that send the sums to K4 page 2, K4 table I and K4 table II.
constexpr int BoxPage2 = p1(190);
constexpr int BoxTable1 = p1(191);
constexpr int BoxTable2 = p1(192);
// Kind menu commands: IB, Köp, Förs, Split, N, F.
constexpr int KindFirst = 14000;
} // namespace k4a

const ShareTableDescriptor& k4ShareTable();
// Writes a number into a field of either kind: numeric fields get the number, others its text.
void setNumber(CVtForm& form, int fieldId, double value);
// The header of page 1 of an attachment form: 001 name, 002 personal or organisation number, 005 the
// attachment number, or 899 open for the user's own number when the return numbers its own.
void fillAttachmentHeader(CVtForm& form, int formNo, int pageId);
const ShareTableDescriptor& k4aShareTable();

class CK4 : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int reconnectAutomatic() override;
    int runTransferCommand(int kind) override;

    ShareTable table() { return ShareTable(*this, k4ShareTable()); }

    // ---- Totals and collections ----
    void updatePage1Totals();
    // 210/211 from the attached K4C, K12, K10A and K10.
    void updateAttachedGains();
    bool hasAttachedGainForms() const;
    // The K4A sums of the K4A instances attached to the first K4, by their box.
    void sumK4AResults();
    void transferFromBSA();
    void updatePage4Totals();
    void updateK11Page1();
    void updateK11Section();
    void updateBARLine();
    void updateK10ALoss();
    void updateSalesTotals();
    // Gain and loss of a table-II row of page 4 (s: the row's first field number).
    void updateDRow(int s);
    // The header block of page 1: name, number, attachment number or the own one.
    void fillHeader();
    // "Hämta Rimforsen filer": the chosen file of the share-portfolio program into K4A and page 2.
    void importRimforsenFile();

    static bool isSalesCostField(int fieldId);
    static bool isSalesRowEnd(int fieldId);
    static bool isTransactionRowEnd(int fieldId);

protected:
    // Runs the field-changed handling of the page that shows the field (this object when it is that
    // page).
    void pageFieldChanged(int fieldId);
};

class CK4_1 : public CK4 {
public:
    using CK4::CK4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK4_2 : public CK4 {
public:
    using CK4::CK4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK4_3 : public CK4 {
public:
    using CK4::CK4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override;
};

class CK4_4 : public CK4 {
public:
    using CK4::CK4;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK4A : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int reconnectAutomatic() override;
    int runTransferCommand(int kind) override;
    int runFormCommand(int command) override;

    ShareTable table() { return ShareTable(*this, k4aShareTable()); }

    // The sums 200-203 of the 21 sales rows.
    void updateSums();
    std::vector<kit::MenuItem> kindMenuItems() const;

    static bool isCostField(int fieldId);
    static bool isKindField(int fieldId);

protected:
    void pageFieldChanged(int fieldId);
};

class CK4A_1 : public CK4A {
public:
    using CK4A::CK4A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK4A_2 : public CK4A {
public:
    using CK4A::CK4A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override;
};
