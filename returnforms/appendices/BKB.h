#pragma once
// BKB (form 601): the attachment of the cash calculation KB. Five pages of cash items in two columns,
// the declarant's (an even or given field) and the spouse's (that field + 1): business, employment,
// capital, other items and taxes, and the change of wealth since last year. With check box 005 ticked
// the declarant's column comes from the open return, the spouse's from the spouse's return file (path
// 007) and the last-year figures of page 5 from last year's files (paths 006 and 008). KB reads its
// totals; link buttons on every page create or go to the forms the amounts come from.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bkb {
constexpr int FormNo = form::BKB;
constexpr int Page1 = 601000, Page2 = 601005, Page3 = 601010, Page4 = 601015, Page5 = 601020;
constexpr int p1(int n) { return Page1 * 1000 + n; }
constexpr int p2(int n) { return Page2 * 1000 + n; }
constexpr int p3(int n) { return Page3 * 1000 + n; }
constexpr int p4(int n) { return Page4 * 1000 + n; }
constexpr int p5(int n) { return Page5 * 1000 + n; }

constexpr int Transfers = p1(5);
constexpr int OwnLastYearPath = p1(6), SpousePath = p1(7), SpouseLastYearPath = p1(8);
// Versions of last year's program whose files the last-year transfers accept.
constexpr int LastYearVersionFirst = 20062, LastYearVersionLast = 20064;
} // namespace bkb

class CBKB : public CVtForm {
public:
    using CVtForm::CVtForm;

    // Only with 005 ticked: the four transfers, then the sums.
    int recalculate() override;
    formlink::LinkTable formLinks() const override;
    int goToLinkedForm(int index, int fieldId) override;
    // The path fields 006 to 008: "Hämta filnamn" (13006 to 13008) on either click.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    // Every page's sums, page 1 first.
    void computeSums();

    // ---- Transfers from returns (BKBTransfers.cpp) ----
    // The declarant's column from the open return.
    void transferOwnReturn();
    // Page 5's last-year figures of the declarant (path 006) and of the spouse (path 008).
    void transferOwnLastYear();
    void transferSpouseLastYear();
    // The spouse's column from the spouse's return file (path 007, taken from INK1's 943 when empty).
    void transferSpouseReturn();

protected:
    RWCString text(int fieldId) const;
    // The figures of one return into one column: the open return's (spouse false) or the spouse's.
    void transferReturn(CVtForm& source, bool spouse);
    void transferLastYear(int pathField, bool spouse, const char* notFoundText);
};

class CBKB_1 : public CBKB {
public:
    using CBKB::CBKB;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

// Pages 2 to 5: the sums run for the amount fields of the page.
class CBKB_N : public CBKB {
public:
    using CBKB::CBKB;
    int fieldChanged(int fieldId) override;
};

class CBKB_2 : public CBKB_N {
public:
    using CBKB_N::CBKB_N;
};
class CBKB_3 : public CBKB_N {
public:
    using CBKB_N::CBKB_N;
};
class CBKB_4 : public CBKB_N {
public:
    using CBKB_N::CBKB_N;
};
class CBKB_5 : public CBKB_N {
public:
    using CBKB_N::CBKB_N;
};
