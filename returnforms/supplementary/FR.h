#pragma once
// FR (form 265): the wealth list. Page 1 holds the properties (period, taxation value, owned share,
// the damping rule), holdings, bank funds and a table of assets with dividends; page 2 the shares,
// whose rates and dividends come from the share table, and the totals of attached BFU forms; page 3
// the debts and the net wealth; page 4 the household's wealth with the spouse's and the children's
// columns read from their saved returns. INK1 collects the totals (dividends, tax withheld, interest,
// wealth) and reads the property block for the property tax.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <span>

namespace fr {
constexpr int FormNo = form::FR;
constexpr int Page1 = 265000, Page2 = 265005, Page3 = 265010, Page4 = 265015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
constexpr int p3(int no) { return Page3 * 1000 + no; }
constexpr int p4(int no) { return Page4 * 1000 + no; }

// Check boxes of page 2: the share-list lookup, and no dividends from the list.
constexpr int ShareLookup = p2(9), NoDividends = p2(10);
// Page 1: 30 % withheld on dividends of 100 or more; 960 the damping initialisation's marker.
constexpr int Withhold30 = p1(151), DampingDone = p1(960);
constexpr int FirstDampingButton = p1(930);

// The option keys whose values give the defaults of 152, 265005010 and 265005009.
inline constexpr const char* OptionNoWealthTransfer = "alternativ\\OverforingFormogenhetPaFRBlanketten";
inline constexpr const char* OptionNoDividends = "alternativ\\ingenUtdelningPaFRBlanketten";
inline constexpr const char* OptionNoShareList = "alternativ\\ingenAktieListaPaFRBlanketten";

// The share table of the program folder.
inline constexpr const char* ShareTableFile = "AKTIE07.ARR";

// The field ids of one property row of page 1 (0 where the row has none).
struct Property {
    int period, value, numerator, denominator, wealth, taxBase, valueYear;
    int oldValue, increase;
    int unitOld, unitIncrease;
    int land, area, permanent;
    int unitLand, unitArea, unitPermanent;
    int value2007, unitValue;
    int special;
};
// Properties 1 to 5; the fifth has no damping fields.
extern const Property Properties[5];
} // namespace fr

class CFR : public CVtForm {
public:
    using CVtForm::CVtForm;

    formlink::LinkTable formLinks() const override;
    // The links into INK1 act only in a return whose main form is INK1.
    int goToLinkedForm(int index, int fieldId) override;
    // 1 inserts an empty row at the current row key, 2 deletes its row.
    int runTransferCommand(int kind) override;
    int leavingPage() override { return 0; }

    // The row table of a row key; null when the field is no row key.
    struct RowTable {
        int firstKey, step, count;
        // Offsets from the key of a row's fields.
        std::span<const int> offsets;
        // The fields of the last row that must be empty for an insert (offsets from its key).
        std::span<const int> mustBeEmpty;
    };
    static const RowTable* rowTableOf(int fieldId);
    // "Kan inte infoga (sista raden är inte tom)" when the table's last row is filled.
    void insertRow(int rowKey);
    void deleteRow(int rowKey);

    // The share-rate lookup of a share name field of page 2 (the fixed rows 200 and 205 included);
    // quiet: no dialog when the name is not in the share table.
    void lookUpShare(int nameFieldId, int quiet);
    // The amounts of the BFU forms attached to this FR into 265005233-235, then the totals.
    void takeBfuTotals();
    // The totals of pages 1 to 3, in their order.
    void computeTotals();

    // Page 1's properties: wealth values and property-tax bases.
    void computePropertyValues();
    // 0 when the period ends before the end of the income year, else 1 (the period is validated).
    double periodFactor(int periodFieldId);
    static bool periodEndsBeforeYearEnd(const RWCString& period);
    // The damping rule of property k (0-3); shown: the dialog runs and writes back only on OK;
    // otherwise it runs unseen and writes back only into empty fields.
    void runDamping(int k, bool shown);

    // Page 4.
    void computeHouseholdSummary();
    void readSpouseColumn();
    void readChildrenColumn();

protected:
    // The popup and action of the pages with row tables: the row menu on a row key, the link menu on
    // a link field, nothing elsewhere.
    int rowOrLinkPopupMenu(int fieldId, kit::Point point);
    int rowOrLinkAction(int fieldId);

    // Row moves.
    void copyRow(int fromKey, int toKey, const RowTable& t);
    void clearRow(int key, const RowTable& t);
    void updateDividendTotal1();
    void updateWithheldTotal1();
    void updateColumnTotals2(bool dividends, bool withheld, bool values);
};

class CFR_1 : public CFR {
public:
    using CFR::CFR;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class CFR_2 : public CFR {
public:
    using CFR::CFR;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldChangedQuiet(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class CFR_3 : public CFR {
public:
    using CFR::CFR;
    int fieldChanged(int fieldId) override;
    int fieldChangedQuiet(int fieldId) override { return fieldChanged(fieldId); }
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
};

class CFR_4 : public CFR {
public:
    using CFR::CFR;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldChangedQuiet(int fieldId) override { return fieldChanged(fieldId); }
};
