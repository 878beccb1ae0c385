#pragma once
// INK1 (form 102, code "1"): the income-tax return of a person and the main form of a personal
// return. C1 holds what both pages share: the menus and links, the collection routines, the totals,
// the strike-over marks and the property-tax transfer from FR. C1_1 (page 102000) and C1_2 (page
// 102005) recompute their page and react to changed fields.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace ink1 {
constexpr int FormNo = form::INK1;
constexpr int Page1 = 102000;
constexpr int Page2 = 102005;
// Field ids by the field number on page 1 and page 2.
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
} // namespace ink1

class C1 : public CVtForm {
public:
    C1(CForm2Dlist* formList, int pageId, int instance);
    ~C1() override;

    int fillChoiceList(int fieldId, RWCStringDlist* list) override;
    // CUxForm's recalculation, then the print base font.
    int recalculate() override;
    // The screen base font, then the marks of both pages; never keeps the window on the page.
    int leavingPage() override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int runFormCommand(int command) override;

    // The two reduction amounts of the person's tax calculation (900005046, 900005135). Without
    // instance 1 of SBCU the outputs keep the caller's values and the result is true; false when the
    // calculation is not available, and then nothing is to be written.
    bool fetchReductionFromTaxCalculation(double& first, double& second);

    // ---- Page 1 (collection and totals) ----
    void collectSummaryAttachments();
    void collectKl();
    void collectK10Amounts();
    void collectK12AndK4();
    void collectFrAmounts();
    void collectBrnAmounts();
    void updateTotals();
    void computeServiceTotal();
    void computeCapitalTotal();
    bool isK10Attached() const;
    bool isK12Attached() const;
    bool hasAttachedFR() const;
    // The property-tax values of FR into the property fields of page 1.
    void transferPropertyTax();
    // The FR total of the property-value menu, over every FR instance.
    double frPropertyTotal() const;

    // ---- Marks ----
    void markCorrectedPage1();
    void markCorrectedPage2();
    void loadPrintBaseFont();
    void loadScreenBaseFont();

    // The items of a link field's menu (go-to items from 14100, create items up to 14199).
    std::vector<kit::MenuItem> linkMenuItems(int fieldId) const;
    std::vector<kit::MenuItem> propertyValueMenuItems() const;

    // The current base font.
    RWCString fontFace;
    int fontSize = 0;
    int fontColour = 0;
    int fontStyle = 0;
    int fontWeight = 0;

protected:
    // The instances a link menu lists, in menu order: (form number, instance, field to go to).
    struct LinkTarget {
        int formNo;
        int instance;
        int fieldId;
    };
    std::vector<LinkTarget> linkTargets(int fieldId) const;
    // The first instance of the form attached to this INK1 instance; 0 when none.
    int firstAttachedTo(int childFormNo) const;
    // The first instance of the child form when it exists and is attached to the given parent
    // instance.
    bool isFirstAttachedTo(int childFormNo, int parentFormNo, int parentInstance) const;
    void markPairs(int page);
    void fileLink();
    void runTravelDialog();
    void runInterestIncomeDialog();
    void runInterestExpenseDialog();
    void runSicknessDialog();
};

class C1_1 : public C1 {
public:
    using C1::C1;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class C1_2 : public C1 {
public:
    using C1::C1;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    // Step 5 of the recalculation: the reduction amounts follow the tax calculation while 920 holds "X".
    void followTaxCalculation();
};
