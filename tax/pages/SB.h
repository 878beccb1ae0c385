#pragma once
// The person's tax calculation, this year (result page SB, 930, over the data form SBCU 900 and the
// dialog-data form SBD 931) and next year (SBNY 932 over SBNE 910 and SBNYD 933). The same classes
// serve the pages of the dialog-data forms.
//
// Building a page makes sure its forms exist and calculates once, so a page built on the stack
// (page id = the result or data form's number, instance 1) is always up to date:
//
//   CSB_1 page(&formList, 930, 1);        // calculated
//   page.calculate(0);                      // again, after writing into 931
//   double tax = page.getFieldValue(900005022, 1);

#include "forms/model/VtForm.h"

// What the two years share; the year decides the form numbers, the engine and a few rules.
class CPersonTaxPage : public CVtForm {
public:
    // The run modes: 0 the dialog values are copied into the data form first; 1 without the
    // limitation rule; 2 right after a transfer; 4 with the marginal pass (this year only).
    enum Mode { Normal = 0, WithoutLimitation = 1, AfterTransfer = 2, Marginal = 4 };

    bool isNextYear() const { return nextYear_; }
    // The field id of this page's year for a field id of this year's forms (900, 930, 931).
    int yearField(int fieldId) const;

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The window may always leave the page.
    int leavingPage() override { return 0; }
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    // Fills the engine's input from the data form (and, in mode 0, first from the dialog-data form),
    // runs the engine and writes the results into the data form, the result page and the
    // dialog-data form. Creates the data and dialog-data forms when they are missing.
    void calculate(int mode) override;
    // Clears the family block of the limitation rule (050, 051 and 10052-10093 of the data form).
    void resetCalculationFields() override;

    // What opens the detail dialog behind a field of the result page (true when a dialog ran). The
    // detail dialogs' own function unless a test puts another.
    using DialogOpener = bool (*)(CVtForm& page, long fieldId, bool nextYear);
    static DialogOpener& dialogOpener();

protected:
    CPersonTaxPage(CForm2Dlist* formList, int pageId, int instance, bool nextYear);
    // Puts the own instance into the series of the tax calculation, creates the result page and
    // the report pages when missing and calculates once.
    void construct();

private:
    int resultPageId() const;
    // Instance 1 of the form in the tax calculation's series, made when missing; false when the
    // return may not hold it.
    bool ensureTaxForm(int formNo);
    // The return's amounts into the data form, then a calculation that keeps them.
    void transferAndCalculate();
    // The field a link field of the page leads to; 0 for other fields.
    int linkTarget(int fieldId) const;

    bool nextYear_;
};

// This year's page class: 930000, 931000, 931005, 931011.
class CSB_1 : public CPersonTaxPage {
public:
    CSB_1(CForm2Dlist* formList, int pageId, int instance);
};

// Next year's page class: 932000, 933000, 933005, 933011.
class CSBNY_1 : public CPersonTaxPage {
public:
    CSBNY_1(CForm2Dlist* formList, int pageId, int instance);
};

// The person tax calculation the tax-form base offers (vtFormServices().recalculatePersonTax): a
// page over this year's forms, recalculated; with it next year's (nextYearTaxServices()): the
// company's and the foundation's result pages and the person engine run on a form's own figures.
void installPersonTaxServices();
