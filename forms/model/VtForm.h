#pragma once
// CVtForm: the base of every tax-form class C<code> and page class C<code>_<n>, and the class of the
// temporary objects that code builds to reach another form instance. On top of CUxForm it handles
// the popup commands of the form window (routed to five operations that page classes override), and
// offers the operations page classes share: menu builders, navigation to the n-th instance of a form,
// the return's main form, the tax-office address, the choice of a return file, the collection of the
// property-tax unit forms, the basic-data record and the lookups in other return files.
//
// Writing a page class (the pattern every form follows):
//
//   class CK10 : public CVtForm {            // the form: what all its pages share
//   public:
//       using CVtForm::CVtForm;
//       int goToLinkedForm(int index, int fieldId) override;   // links and menus of the form
//   };
//   class CK10_1 : public CK10 {             // one class per page, named by the page number
//   public:
//       using CK10::CK10;                    // (form list, page id, instance)
//       int recalculate() override;          // call the inherited one first
//       int fieldChanged(int fieldId) override;
//   };
//
// The page factory builds the page class for its page id and sets the document engine. A page keeps
// no state between events: everything lives in the return's field values.

#include "forms/model/FormLinks.h"
#include "forms/model/UxForm.h"

#include <array>
#include <functional>
#include <map>
#include <utility>

class CBasFormData;
struct KommunRecord;
struct ShareRecord;

// Popup command ids of the form window.
namespace formcmd {
inline constexpr int FetchAddress = 13005;
inline constexpr int ChooseFile1 = 13006;
inline constexpr int ChooseFile2 = 13007;
inline constexpr int ChooseFile3 = 13008;
inline constexpr int Automatik = 13990;
inline constexpr int Share0 = 13991;
inline constexpr int Share4 = 13995;
inline constexpr int Transfer1 = 13996;
inline constexpr int Transfer2 = 13997;
inline constexpr int FieldCommandFirst = 14000;
inline constexpr int FieldCommandLast = 14099;
inline constexpr int LinkFirst = 14100;
inline constexpr int LinkLast = 14199;
} // namespace formcmd

// The chart of two labelled amounts the tax-form base shows (the tax analysis's figures): the title,
// the subtitle (the taxpayer's name) and the two entries.
struct TaxChart {
    RWCString title;
    RWCString subtitle;
    RWCString label1;
    double value1 = 0;
    RWCString label2;
    double value2 = 0;
};

// Inputs of a run of the person engine on a form's own figures, named by the field of the person data
// form (900xxxxxx) that the result page fills the input from; inputs not named keep the input
// record's defaults.
struct PersonEngineInputs {
    std::vector<std::pair<int, double>> numbers;
    std::vector<std::pair<int, RWCString>> texts;
};

// What the tax-form base reaches in the layers above it. The application installs these; each one
// left empty behaves as "nothing chosen" or "not available".
struct VtFormServices {
    // The municipal-tax table dialog: true with the chosen row.
    std::function<bool(KommunRecord& row)> chooseFromTaxTable;
    // The share table dialog opened at the row: true with the chosen share.
    std::function<bool(ShareRecord& row, int firstRow)> chooseFromShareTable;
    // The tax-office address dialog: true with the office's three address lines.
    std::function<bool(std::array<RWCString, 3>& lines)> chooseTaxOfficeAddress;
    // Reads the header and taxpayer part of another return file: true with its personal or
    // organisation number.
    std::function<bool(const RWCString& path, RWCString& personOrgNr)> readPersonOrgNr;
    // Runs the person's current-year tax calculation over the list (the result page over instance 1,
    // recalculated): true when the results in the data form SBCU are current, false when the
    // calculation is not available.
    std::function<bool(CForm2Dlist& list)> recalculatePersonTax;
    // The same for next year's calculation (the result page over SBNE instance 1).
    std::function<bool(CForm2Dlist& list)> recalculateNextYearPersonTax;
    // The same for the company's calculation (the result page over the company data form BSCU,
    // instance 1).
    std::function<bool(CForm2Dlist& list)> recalculateCompanyTax;
    // The same for the foundation's calculation (the result page over SSCU, instance 1).
    std::function<bool(CForm2Dlist& list)> recalculateFoundationTax;
    // The chart dialog "Grafisk analys" over the chart, with the settings that keep its choices.
    std::function<void(const TaxChart& chart, CSettings* settings)> showTaxChart;
    // Runs the current year's person engine once on the inputs (its records made and freed in the
    // run): true with every result, named by the data-form field the result page copies it into;
    // false when the engine is not available or its records could not be made.
    std::function<bool(const PersonEngineInputs& inputs, std::map<int, double>& results)> runPersonEngine;
};
VtFormServices& vtFormServices();

class CVtForm : public CUxForm {
public:
    CVtForm(CForm2Dlist* formList, int pageId, int instance);
    ~CVtForm() override;

    // The main window's document engine, set by the page factory; temporary objects have none.
    ReturnFileEngine* getDocumentEngine() const { return documentEngine_; }
    void setDocumentEngine(ReturnFileEngine* engine) { documentEngine_ = engine; }

    // ---- Commands of the form window's popup menus ----
    // The base command, then the table of popup commands; 1 when one of them was handled.
    int onCommand(kit::Event& event) override;
    // Go to the index-th linked form (14100 + index) or, with 14199 and a field id, the field's link.
    // The default follows the form's link table (nothing for a form without one) and returns the
    // field id (field id 0: the current field).
    virtual int goToLinkedForm(int index, int fieldId);
    // "Koppla på automatiken igen": hands the current field back to the calculation; the field id.
    virtual int reconnectAutomatic();
    virtual int runTransferCommand(int kind);
    // The share, VAT and amount choices 0..4.
    virtual int applyFraction(int choice);
    // Field commands 14000..14099.
    virtual int runFormCommand(int command);
    // Of the tax result pages.
    virtual void calculate(int mode);
    virtual void resetCalculationFields();

    // ---- Links to other forms (forms/model/FormLinks.h) ----
    // The form's link table; the base has none.
    virtual formlink::LinkTable formLinks() const { return {}; }
    // The field's row of the table; null when the field is no link.
    const formlink::LinkEntry* findLink(int fieldId) const;
    // The entries of the field's link menu: instance entries from 14100, then the create entries.
    std::vector<kit::MenuItem> linkMenuItems(int fieldId) const;
    // Shows the link menu at the point; a menu without entries is not shown.
    void showLinkMenu(int fieldId, kit::Point point);
    // The same with the entries a form chose (a form whose menus leave out entries by the state of
    // the return); the chosen command acts on this field.
    void showLinkMenu(int fieldId, kit::Point point, const std::vector<kit::MenuItem>& items);
    // Follows the link of the field (0: the field whose link menu is showing, else the current
    // field) for a menu index or DirectClick; 1 when a go-to was asked for.
    int followLink(int index, int fieldId);
    // The field a link command acts on: the field given, else the field whose link menu is showing
    // (a link field never becomes the window's current field), else the current field.
    int linkCommandField(int fieldId) const;
    // Link fields answer from the table (a Go link goes, a Menu link shows its menu); other fields
    // get the base result.
    int fieldAction(int fieldId, kit::Point point) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;

    // ---- Menu builders (the chosen item comes back as a command) ----
    // "Infoga rad" (13996) and "Ta bort rad" (13997) of a table row's end field; with insert false
    // only "Ta bort rad", under the given command.
    void showRowMenu(int fieldId, kit::Point point, bool insert = true, int deleteCommand = formcmd::Transfer2);
    void showAutomatikMenu(int fieldId, kit::Point point);
    void showTransferMenu(int fieldId, kit::Point point);
    void showShareMenu(int fieldId, kit::Point point);
    void showFieldCommandMenu(int fieldId, kit::Point point);
    // The items of the two lists, for the builders and their tests.
    std::vector<kit::MenuItem> shareMenuItems(int fieldId) const;
    std::vector<kit::MenuItem> fieldCommandMenuItems(int fieldId) const;

    // ---- Forms of the return ----
    // The return's main form (102, 135, 140 or 190); 0 when there is none.
    int getMainFormNo() const;
    static bool isSruExportForm(int formNo);
    // Counts instances of the form across calls (the caller's flag and counter); the call that
    // reaches the wanted count clears the flag and opens that instance at the field. The instance
    // found, else 0.
    int gotoNthInstance(int& searching, int& counter, int wanted, int formNo, int fieldId);
    // The same over the target form's instances linked to this instance: its attachments, or with
    // towardParent its parent.
    int gotoNthLinkedInstance(int& searching, int& counter, int wanted, int ownFormNo, int targetFormNo, int fieldId,
                              int towardParent);
    // Command 13005: the chosen tax office's address into fields 1-3 of page 1 of the main form,
    // instance 1.
    void fetchTaxOfficeAddress();
    // Commands 13006-13008: a return file of this or last year into the fields 601000006-008.
    void chooseReturnFile(int choice);
    // The income year before the year text: "2007" gives "2006", "2000" gives "99".
    static RWCString previousIncomeYear(const RWCString& year);

    // ---- Collection of the property-tax unit forms into a main form (102, 135, 140, 190) ----
    // True when some unit form is attached to this instance of the main form.
    bool collectPropertyUnits(int mainFormNo);

    // ---- Collection of the depreciation statements into page 3 of a main form (135, 140, 155, 280) ----
    // Each collector sums the statements attached to this instance of the main form into fixed
    // fields of its page 3 and locks those fields while a statement is attached; without one the
    // fields it filled are released (a typed value stays). The result is 1 when the named form is
    // attached (1980/1981: when a 1981 is).
    int collectForm1800(int mainFormNo);
    int collectForm1830(int mainFormNo);
    int collectForms1910And1911(int mainFormNo);
    int collectForms1980And1981(int mainFormNo);
    // What a building or land-installation statement gives its main form: the bases acquired before
    // the income year and in it, two totals, and (1980, 1981) the deductions of the income year's rows.
    struct DepreciationSums {
        double earlier = 0;
        double incomeYear = 0;
        double total1 = 0;
        double total2 = 0;
        double incomeYearSecond = 0;
        DepreciationSums& operator+=(const DepreciationSums& o);
    };
    // Over the instances of the statement (510, 515, 520, 525) attached to this main-form instance.
    DepreciationSums sumAttachedDepreciationForms(int mainFormNo, int depreciationFormNo) const;
    // One instance of each statement.
    DepreciationSums readDepreciationForm1910(int instance) const;
    DepreciationSums readDepreciationForm1911(int instance) const;
    DepreciationSums readDepreciationForm1980(int instance) const;
    DepreciationSums readDepreciationForm1981(int instance) const;
    // Whether a row's acquisition date (YYYYMMDD, or a year) lies in the income year: inside the
    // taxpayer's fiscal year unless the statement says calendar year, else a date of 2006.
    bool isDateInIncomeYear(const RWCString& date, bool calendarYear) const;

    // ---- The head of an attachment page ----
    // Where a page's head takes the taxpayer's name and number from: always the taxpayer part, or
    // the basic-data form BAS when the return holds its instance 1 (the taxpayer part otherwise).
    enum class HeadSource { TaxpayerPart, BasWhenPresent };
    struct AttachmentHead {
        int nameFieldId = 0;
        int numberFieldId = 0;
        // The automatic attachment number and the number the user types (field 899).
        int attachmentFieldId = 0;
        int ownNumberFieldId = 0;
        HeadSource source = HeadSource::TaxpayerPart;
    };
    // Run at every recalculation of an attachment page: the name and number (typed values there do
    // not survive), then the attachment-number pair.
    void writeAttachmentHead(const AttachmentHead& head);
    // With the return's own attachment numbering ("Egen bilagenumrering") the typed field is shown
    // and enabled and the automatic one hidden; otherwise the typed field is hidden and emptied and
    // the automatic one shows this instance's attachment number.
    void showAttachmentNumber(int attachmentFieldId, int ownNumberFieldId);

    // ---- Basic data and other return files ----
    void readBasFormData(CBasFormData& out) const;
    // "<street>, <postal address>" from BAS; the taxpayer part's when BAS gives none.
    RWCString getBasAddressLine() const;
    // The same from the taxpayer part.
    RWCString getAddressLine() const;
    // The personal or organisation number stored in another return file; empty when unreadable.
    RWCString readPersonOrgNrOfReturn(const RWCString& path) const;
    // The return file the program would have given the person, when it exists; else empty.
    RWCString findReturnFileOf(const RWCString& number) const;
    // The taxpayer's fiscal year into a form's fiscal-year block (the two check boxes before the
    // from-field).
    void fillRakenskapsarFields(int fromFieldId, int toFieldId, int instance);

    // ---- Rates, periods and parishes ----
    // Target := percent × base / 100 (both of the instance) unless the user entered the target.
    void setPercentOf(int targetFieldId, int percentFieldId, int baseFieldId, int instance);
    // 20 when the check field holds "X" and the person in the number field was born before 1941,
    // or when the field after the check field holds "X"; else 25. A user-entered rate stays.
    void setRate20Or25(int personNrFieldId, int checkFieldId, int rateFieldId);
    // The override × rate when it is set (or an explicit zero), else rate × base, with the base
    // copied; rounded down.
    void computeRateLine(int resultFieldId, int baseFieldId, int overrideFieldId, int copyFieldId, double rate);
    // 0 for a zero denominator.
    double fieldRatio(int numeratorFieldId, int denominatorFieldId) const;
    // 0.2426, or 0.2242 for a date before 1998 without the check.
    double getAvgiftssats(int checkFieldId, int dateFieldId) const;
    // The end date (YYYYMMDD) of the payment period after the date, for that many payments a
    // year; "000000" when there is none.
    static RWCString& nextPeriodEnd(RWCString& out, int paymentsPerYear, int year, int month, int day);
    // Whether the fiscal year of the main form (135, 190) or of BLS ended in a year before the
    // income year.
    bool isFiscalYearEndBeforeIncomeYear() const;
    // Parish codes (county, municipality, parish: two digits each) of support area A.
    static bool isStodomradeAParish(int code);

    // Whether the field's form shows no tax figure in the status line (forms that do not change
    // the person's tax).
    static bool isFormWithoutTaxDisplay(int fieldId);
    // The base's help text; then, unless the display is switched off ("skatteberakning\\visaSynligSB"
    // other than 0 or 1), the tax figure; switched off, the status line's tax item is emptied.
    int fieldFocusChanged(int fieldId, int otherFieldId, int gained) override;
    // When a numeric field of a tax-relevant form loses the focus with another value than the one
    // last counted: the tax calculation of the main form brought up to date, and "Skatt att
    // betala/återfå <tax> kr. Förändring av skatten: <change> kr." in the status line's tax item.
    void showTaxInStatusLine(int fieldId, int gained);
    // The tax figure of the return as it stands, stored as the one the next change is measured
    // from (nothing shown): a return just opened or made starts from its own tax. Nothing while the
    // display is switched off.
    void storeTaxFigure();
    // Shows the two labelled amounts as a chart in the dialog "Grafisk analys", titled with the
    // title and the taxpayer's name; nothing when the program offers no chart.
    void showTaxChart(const RWCString& title, const RWCString& label1, double value1, const RWCString& label2,
                      double value2);

    // ---- Transfers into the tax calculation, run on a result page (930000 ... 940000) ----
    // The taxpayer's identity, address, rates and civil status into the page's data form.
    void transferBasuppgifterToSkatteberakning(int pageId);
    // The return's amounts (INK1 and attachments, INK2, INK3, or next year the preliminary-tax
    // forms) into the page's data form; starts with calculate(2).
    void transferDeklarationToSkatteberakning(int pageId);
    // The figures of the family members' returns (FAM / FAMNY, else the spouse's return).
    void transferLinkedReturnsToSkatteberakning(int pageId);
    // Next year from the preliminary-tax forms 4301, 4302, 4314 and 4620.
    void clearNextYearPersonInput();
    void transfer4301ToSkatteberakning();
    void transfer4302ToSkatteberakning();
    void transfer4620ToSkatteberakning();
    void transfer4314ToSkatteberakning();
    // Next year's earned income from 4314: wages plus the business result, less the passive part
    // and the general deductions (910000158 of next year's calculation).
    double earnedIncomeOf4314();
    void transferPrelimToCompanyInput();
    void transfer4620ToFoundationInput();
    void transfer4314ToFoundationInput();

protected:
    // Where a popup command acts: the active form window's page, instance and current field.
    struct CommandTarget {
        int pageId = 0;
        int instance = 0;
        int fieldId = 0;
    };
    CommandTarget commandTarget() const;

    // A field the page collects from attachments: written with the collected amount and handed to
    // the calculation (the user-entered mark cleared, so that it no longer counts as typed).
    void writeCollected(int fieldId, double value, int instance = 0);
    // A collected field whose source has gone: a value the calculation wrote is cleared (number 0,
    // without an explicit-zero mark when clearExplicitZero is set); the field opens for entry.
    void releaseCollected(int fieldId, int instance = 0, bool clearExplicitZero = false);

private:
    // The link field whose menu is showing; 0 otherwise.
    int linkMenuField_ = 0;

    void transferPersonAmounts(int pageId);
    void transferCompanyAmounts(int pageId);
    void transferFoundationAmounts(int pageId);
    // The storm-felled-timber totals of form 4514 into the data form of the page.
    void transferTimberReduction(int pageId);
    void transferFamilyFlag();
    // This year's tax of the return after the main window's refresh and the main form's
    // calculation, in whole kronor toward zero (0 for a return no calculation counts).
    int currentTax(MainWindowIface& w, bool& toPay);

    ReturnFileEngine* documentEngine_ = nullptr;
};
