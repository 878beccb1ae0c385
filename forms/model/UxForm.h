#pragma once
// CUxForm: the form base class. Every tax-form and page class derives from it, and form code builds
// short-lived CUxForm objects only to reach the values of another form instance. This half connects
// a form object to the main window, the settings and the taxpayer data, keeps the instance and
// attachment bookkeeping of the return and the state bits of field values, and shows the form's
// warnings and questions. The field API (numbers, texts, tables, sums, checks, help) builds on it.
//
// Instance arguments: where an operation says "0 = own", an instance of 0 stands for the object's
// own instance number; elsewhere the instance is used unchanged (0 then finds nothing).
// Field ids: form number = id / 1000000, page id = id / 1000, field number = id mod 1000.

#include "forms/model/FormControl.h"
#include "forms/model/FormLists.h"
#include "forms/model/MainWindowIface.h"
#include "kit/tools/RWCString.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <vector>

class CSettings;
namespace kit::net {
class StopToken;
}

// A list of field ids or column numbers passed to the field API: a braced list at the call
// ({a, b, c}) or a span, vector or array built elsewhere. The list ends at its last element; there is no
// end marker. The elements must outlive the call (a braced list lives to the end of the statement).
class IntList {
public:
    IntList() = default;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// The view is meant for the call it is passed to, which ends before the braced list's array does.
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
    IntList(std::initializer_list<int> list) : data_(list.begin()), size_(list.size()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // A span, vector, array or C array of int.
    template <class R>
        requires std::ranges::contiguous_range<const R&> && std::same_as<std::ranges::range_value_t<R>, int>
    IntList(const R& list) : data_(std::ranges::data(list)), size_(std::ranges::size(list))
    {
    }

    const int* begin() const { return data_; }
    const int* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    const int* data_ = nullptr;
    std::size_t size_ = 0;
};

// Operators of the compare form of CUxForm::sumSpecialFieldsOnAllMultiples: how the key text K of an
// instance is tested against the compare text T (byte-wise, case-sensitive).
namespace compareop {
inline constexpr int Empty = 0;            // K empty
inline constexpr int Equal = 1;            // K == T
inline constexpr int Greater = 2;          // K not empty and K > T
inline constexpr int Less = 4;             // K not empty and K < T
inline constexpr int EmptyOrEqual = 8;
inline constexpr int EmptyOrGreater = 16;
inline constexpr int EmptyOrLess = 32;
inline constexpr int NotLess = 64;         // K not empty and K >= T
inline constexpr int NotGreater = 128;     // K not empty and K <= T
inline constexpr int NotEmpty = 2048;
} // namespace compareop

// While one lives on this thread, each sum of sumFieldsOverAllAttachments is kept and given again
// while the list's instances and numbers and the summed pages' values (as the field API counts their
// changes) stand: a page recalculated over every instance of its form sums the same attachments
// for each. A value written past the field API (a form window's own field) goes unnoticed, so a
// scope holds no more than such a run of recalculations. Scopes nest; the outermost forgets the sums.
class AttachmentSumScope {
public:
    AttachmentSumScope();
    ~AttachmentSumScope();
    AttachmentSumScope(const AttachmentSumScope&) = delete;
    AttachmentSumScope& operator=(const AttachmentSumScope&) = delete;
};

// Instances looked at by the sums over attachments since the start: the large-return tests check
// that a recalculation of the return sums each attachment a bounded number of times.
std::uint64_t attachmentSumVisits();

class CUxForm : public CFormControl {
public:
    // The form list is not owned; it is the open return's or one read from another return file.
    CUxForm(CForm2Dlist* formList, int pageId, int instance);
    ~CUxForm() override;

    CForm2Dlist* getFormList() const { return formList_; }
    int isRecalculating() const { return inRecalculation_; }
    // Objects that must never touch a window (a worker thread's) keep the flag set.
    void setRecalculating(int on) { inRecalculation_ = on ? 1 : 0; }

    // ---- Hooks ----
    // Runs recalculate() / fieldChanged() with the in-recalculation flag set.
    int recalculateQuiet() override;
    int fieldChangedQuiet(int fieldId) override;
    // The text of the field's value in the own instance; 1 when found.
    int getFieldValueText(int fieldId, RWCString& out) override;
    // Clears the instance mark of the return's main form and, unless recalculating or the field was
    // just handed back to the calculation (command 13990), marks the field as entered by the user.
    // Page classes that override it call this version. Returns 0.
    int fieldChanged(int fieldId) override;
    // When the field gained the focus (low byte of `gained`), shows its help text in the status
    // line, also an empty one. Returns 0.
    int fieldFocusChanged(int fieldId, int otherFieldId, int gained) override;
    // 64 / 128 query / toggle explicit zero, 0x4000 / 0x8000 hidden, 0x40000 calculation help, on the
    // own instance; the toggles answer 1, other codes 0.
    int fieldFlagCommand(int fieldId, int code) override;
    // The field's line of "textinfo.txt" in the program folder; for an enabled date field without
    // one, the date format hint. 1 when a text was found.
    int getFieldInfoText(int fieldId, RWCString& out) override;

    // ---- Field values by page id, instance (used unchanged) and field number ----
    // Each checks instance, page, value and value kind in that order; the first that fails shows an
    // error box naming the operation plus fieldReference(), and the call then changes nothing and
    // reads 0 or the empty text. A Long value is stored rounded half up.
    void setField(int pageId, int instance, int fieldNo, double number);
    void setField(int pageId, int instance, int fieldNo, const RWCString& text);
    double getField(int pageId, int instance, int fieldNo) const;
    RWCString& getXField(RWCString& out, int pageId, int instance, int fieldNo) const;

    // ---- Field values by field id (instance 0 = own) ----
    void setFieldValue(int fieldId, double number, int instance = 0);
    double getFieldValue(int fieldId, int instance = 0) const;
    void setFieldText(int fieldId, const RWCString& text, int instance = 0);
    RWCString& getFieldText(RWCString& out, int fieldId, int instance = 0) const;
    // The number of a numeric field, the text of any other read as a number.
    double getFieldAsNumber(int fieldId, int instance = 0) const;
    // 1 when the text is exactly "X"; a numeric field is an error.
    int isXSet(int fieldId, int instance = 0) const;
    // Numeric: the number is 0; otherwise the text is empty. A missing field is reported and empty.
    int isFieldEmpty(int fieldId, int instance = 0) const;
    int isFieldFilled(int fieldId, int instance = 0) const;
    // Number 0 or the empty text.
    void clearField(int fieldId, int instance = 0);
    // Own instance: the taxation year (flag set) or the income year, as a number or a text.
    void setTaxeringsarOrInkomstar(int fieldId, int flag);
    // A styled text (makeStyledText) stored as the field's text.
    void setStyledText(int fieldId, const RWCString& fontName, int size, int value2, int flags1, int weight,
                       int flags2, int flags3, int charset, const RWCString& placement, int rule,
                       const RWCString& text, int instance = 0);
    // The style (a styled text with an empty text part) goes into the value's text without a type
    // check, then the number is stored; the painter draws the number in that style.
    void setStyledNumber(int fieldId, const RWCString& fontName, int size, int value2, int flags1, int weight,
                         int flags2, int flags3, int charset, const RWCString& placement, int rule, double number,
                         int instance = 0);
    // Sets (1) or clears (0) the user-entered bit of the field in the own instance.
    void setUserEntered(int fieldId, int on);
    // The field API's error box: silent while recalculating, else the warning sound and a box over
    // the main window with the program name as caption. The answer is not used.
    void errorMessage(const RWCString& text, unsigned buttons, unsigned icon) const;

    // ---- Table fields (cells addressed by column and row from 1) ----
    // Writing beyond the table grows it; reading beyond it gives the empty text. Counts are those of
    // the cell model. Errors as for setField, plus a value with the Table bit but no table.
    void setTableField(int pageId, int instance, int fieldNo, int column, int row, const RWCString& text);
    RWCString& getTableField(RWCString& out, int pageId, int instance, int fieldNo, int column, int row) const;
    int getTableNoOfRows(int pageId, int instance, int fieldNo) const;
    int getTableNoOfColumns(int pageId, int instance, int fieldNo) const;
    void setTableCell(int fieldId, int column, int row, const RWCString& text, int instance = 0);
    RWCString& getTableCell(RWCString& out, int fieldId, int column, int row, int instance = 0) const;
    int getTableRowCount(int fieldId, int instance = 0) const;
    int getTableColumnCount(int fieldId, int instance = 0) const;
    // Removes the rows that are empty in every column, then sorts the rest ascending by the listed
    // columns in Swedish order (case-insensitive, Å Ä Ö after Z, shorter texts padded with blanks).
    // Shows "Sorterar..." and progress while there are rows to sort. Not stable.
    void sortTableRows(int fieldId, int instance, IntList columns);
    // Below 0, 0 or above 0 as row a sorts before, equal to or after row b; column 0 is skipped.
    int compareTableRows(int fieldId, int instance, int rowA, int rowB, IntList columns) const;
    // Partitions rows first..last around the last row; the pivot's final row.
    int partitionTableRows(int fieldId, int instance, int firstRow, int lastRow, IntList columns);

    // ---- Attachments (P parent form, C child form; the own parent instance is P's instance with
    // the own instance number). An attachment number of 0 never matches. ----
    int hasAttachment(int parentFormNo, int childFormNo) const;
    int countAttachments(int parentFormNo, int childFormNo) const;
    // The lowest attached instance of C; 0 when none.
    int firstAttachment(int parentFormNo, int childFormNo) const;
    int instanceCount(int formNo) const;
    void changeSeries(int formNo, int oldSeries, int newSeries);

    // ---- Sums (doubles, in list and instance order, no rounding) ----
    // Own instance; fields that are missing or not numeric are skipped silently.
    double sumFields(IntList fieldIds) const;
    double sumFieldsOfInstance(int instance, IntList fieldIds) const;
    // first, first + step, ... while not above last (step > 0); no kind check.
    double sumFieldRange(int firstFieldId, int lastFieldId, int step, int instance = 0) const;
    double subtractFields(int fieldIdA, int fieldIdB) const;
    // Over every instance of the field's form.
    double sumFieldOverInstances(int fieldId) const;
    // The field of C over the C instances attached to the own parent instance.
    double sumOverAttachments(int parentFormNo, int childFormNo, int fieldId) const;
    // Over every instance of P and the C instances attached to it; non-numeric fields skipped.
    // Kept within an AttachmentSumScope.
    double sumFieldsOverAllAttachments(int parentFormNo, int childFormNo, IntList fieldIds) const;
    // The same; appends each visited C instance's attachment number and "," to `out`.
    double sumFieldsOverAllAttachmentsListed(RWCString& out, int parentFormNo, int childFormNo,
                                             IntList fieldIds) const;
    // The sum field of the attached C instances whose check field holds "X".
    double sumSpecialFieldsOnAllMultiples(int parentFormNo, int childFormNo, int checkFieldId, int sumFieldId) const;
    // The sum field of the attached C instances whose key text passes the operator (compareop).
    double sumSpecialFieldsOnAllMultiples(int parentFormNo, int childFormNo, int keyFieldId, int sumFieldId,
                                          const RWCString& compareText, int op) const;

    // ---- Field tests and groups (own instance unless an instance is given) ----
    int negativeField(int fieldId, int instance = 0) const;
    int anyFieldFilled(IntList fieldIds) const;
    int allFieldsFilled(IntList fieldIds) const;
    int anyFieldFilledOfInstance(int instance, IntList fieldIds) const;
    int allFieldsFilledOfInstance(int instance, IntList fieldIds) const;
    // 1 when every listed field is numeric and they hold equal numbers.
    int Equal(IntList fieldIds) const;
    // The correction when above 0 or explicitly zero, else the base.
    double getCorrectedValue(int baseFieldId, int correctionFieldId, int instance = 0) const;
    // target = source × factor rounded half up.
    void setScaledValue(int targetFieldId, int sourceFieldId, double factor);
    void clearFields(IntList fieldIds);
    // Clears the other boxes, then ticks the first.
    void setXExclusive(int fieldId, IntList otherFieldIds);
    // Clears the other boxes; the first stays ticked only when it was.
    void keepXExclusive(int fieldId, IntList otherFieldIds);

    // ---- Field checks: a failed check warns (silent while recalculating) and mostly empties the
    // field ----
    // Completes a one- or two-digit year.
    void validateYear(int fieldId, int instance = 0);
    // Nonzero for a valid date, 0 for an empty field; an invalid date is emptied.
    int validateDate(int fieldId, int instance = 0);
    // Own instance; the wrong date of the pair is emptied, a reversed pair loses its to-date.
    void validateDateFromTo(int fromFieldId, int toFieldId);
    // Above 100 becomes 100.
    void validatePercent(int fieldId, int instance = 0);
    // A valid number is written in the form YYMMDD-NNNC; an invalid one stays as typed.
    void validatePersonalNumber(int fieldId, int instance = 0);
    // YYYYMM-YYYYMM.
    void validateMonthRange(int fieldId, int instance = 0);
    // A month range or a date range YYYYMMDD-YYYYMMDD.
    void validatePeriod(int fieldId);
    void validatePeriodOfInstance(int fieldId, int instance);
    // A fiscal year YYYYMMDD-YYYYMMDD of the own instance.
    void validateRakenskapsar(int fieldId);
    // The fiscal-year group ending at lastFieldId: two alternative boxes (last-3 without dates,
    // last-2 with the dates last-1 .. last).
    void checkRakenskapsarFields(int changedFieldId, int lastFieldId);
    // getYearFraction of the two dates when both are filled, else 1.0.
    double yearsBetweenDateFields(int fromFieldId, int toFieldId, int instance = 0);
    // The period's length in years after validatePeriodOfInstance; 1.0 for an empty field.
    double yearsOfPeriodField(int fieldId, int instance, int byDays);
    // Ages from the open return's identity number (the century as birthYearOfIdentityNumber says).
    int isTaxpayerUnder18() const;
    int isTaxpayerBornBefore1941() const;
    int isPersonNumberBefore1941(int fieldId, int instance = 0) const;

    // ---- Help texts ----
    // The text of the field's key in a help file of "textinfo.txt" lines; empty when the key or the
    // file is missing.
    static RWCString& lookupInfoText(RWCString& out, const RWCString& filePath, int fieldId);
    // The publisher's control text of the field for the installed program version, fetched from
    // the control-text server (shared settings "internet\..."); empty when the download is off,
    // fails or the file has no line for the field. With quiet set nothing is shown (the start
    // page's drawing thread calls it so); otherwise the main window shows the cursor, the status
    // and the progress.
    static RWCString& fetchFtpControlText(RWCString& out, int fieldId, int quiet);
    // The same, quietly, over the given settings and with a stop token, for a worker thread that
    // touches no window: a stop ends the download at its next block (the text is then empty).
    static RWCString& fetchFtpControlText(RWCString& out, int fieldId, CSettings& settings,
                                          const kit::net::StopToken* stop);
    // "<program file's base name>_<version>_<revision>_<version type>.txt"; empty when that name
    // would hold anything but letters, digits, ".", "_" and "-".
    static RWCString controlTextFileName(const RWCString& exeFile, long version, const RWCString& revision,
                                         long versionType);

    // ---- The application ----
    static MainWindowIface* getMainWindow();
    static CSettings* getSettings();
    // Owner of popup menus and dialogs: the active form window's page window, else the active child.
    static kit::WindowId getPopupParent();
    // Reads another return file's form list into `list`; 0 when it cannot be read.
    static int loadFormList(const RWCString& path, CForm2Dlist& list);
    // Another return named in a field of this one (a family member's): its form list and document
    // version (0 until read). With sameYear, a return of another year than the program's answers 0,
    // although the list has been filled. Read silently and only read, 1 on success.
    static int readReturnFile(const RWCString& path, CForm2Dlist& list, std::int32_t& version, int sameYear);
    // The file of the return of the person whose number stands in the field (instance 1), named by
    // the setting "filNamn\\filNamnTyp" and searched in the data folder, then beside the open return;
    // empty when there is none.
    RWCString& findReturnFileOfField(RWCString& out, int fieldId, const RWCString& year, const RWCString& extension,
                                     const RWCString& openPath) const;
    // The same for a number given as text (normalised to YYMMDD-NNNC first).
    static RWCString returnFileOfNumber(const RWCString& number, const RWCString& year, const RWCString& extension,
                                        const RWCString& openPath);
    static void showStatusText(const RWCString& text);
    static void showProgress(float percent);
    // Shows a popup menu over the page; a chosen command is routed to this object (forwardEvent ->
    // onCommand). The chosen id, 0 for none.
    int showPopupMenu(const std::vector<kit::MenuItem>& items, kit::Point point);

    // ---- Taxpayer data of the open return ----
    RWCString getPersonOrgNummer() const;
    RWCString getNamn() const;
    RWCString getGatuadress() const;
    RWCString getCo() const;
    // Postal code, a blank, town.
    RWCString getPostadress() const;
    RWCString getLand() const;
    RWCString getTelefonBostad() const;
    RWCString getTelefonArbete() const;
    RWCString getKommun() const;
    RWCString getForsamling() const;
    RWCString getLkfKod() const;
    RWCString getRakenskapsar() const;
    RWCString getKundnummer() const;
    double getTillhorSvKyrkan() const;
    double getKommunalskatt() const;
    double getKyrkoavgift() const;
    double getBegravningsavgift() const;
    double isEgnaKommunalskatter() const;
    double isEnsamstaende() const;
    double isDodsbo() const;
    double isDodsboTidigare() const;
    double isLamnasViaSru() const;
    double isEgenBilagenumrering() const;
    double isExporterbarViaSru() const;
    void setExporterbarViaSru(double value);

    // ---- Form instances ----
    int formExists(int formNo, int instance = 0) const;
    int firstInstance(int formNo) const;
    int lastInstance(int formNo) const;
    int nextInstance(int formNo, int n) const;
    int previousInstance(int formNo, int n) const;
    // The numbers firstInstance and nextInstance walk, taken in one pass: for loops over a form's
    // instances whose body adds, removes or renumbers none of them.
    std::vector<int> instanceNumbers(int formNo) const;
    int newInstanceNumber(int formNo) const;
    CFormInstance* addForm(int formNo, int instance, int attachmentNo, int parentAttachmentNo, int series,
                           std::uint32_t flags);
    void removeForm(int formNo, int instance);
    int getSeries(int formNo, int instance = 0) const;
    int getAttachmentNumber(int formNo, int instance = 0) const;
    int getParentAttachmentNumber(int formNo, int instance = 0) const;
    void setSeries(int formNo, int instance, int value);
    void setAttachmentNumber(int formNo, int instance, int value);
    void setParentAttachmentNumber(int formNo, int instance, int value);
    // 1 when the parent's attachment number equals the child's parent attachment number; an
    // attachment number of 0 means "not attached" and never matches.
    int isAttachedTo(int parentFormNo, int parentInstance, int childFormNo, int childInstance) const;
    int firstAttachmentNumber(int series) const;
    int lastAttachmentNumber(int series) const;
    int nextAttachmentNumber(int n, int series) const;
    int previousAttachmentNumber(int n, int series) const;

    // ---- Instance flags (instance used unchanged; on 0 clears, 1 sets, other values change nothing) ----
    int isMarkedForPrint(int formNo, int instance) const;
    CFormInstance* setMarkedForPrint(int formNo, int instance, int on);
    int isMarkedFinished(int formNo, int instance) const;
    CFormInstance* setMarkedFinished(int formNo, int instance, int on);
    int isInstanceMarked(int formNo, int instance) const;
    CFormInstance* setInstanceMark(int formNo, int instance, int on);

    // ---- Field state bits ----
    int isBerakningshjalpMarked(int fieldId, int instance = 0) const;
    CFieldValue* setBerakningshjalpMark(int fieldId, int instance, int on);
    int isExplicitZero(int fieldId, int instance = 0) const;
    CFieldValue* setExplicitZeroOfInstance(int fieldId, int instance, int on);
    CFieldValue* setExplicitZero(int fieldId, int on);
    CFieldValue* toggleExplicitZero(int fieldId);
    int isFieldHidden(int fieldId, int instance = 0) const;
    CFieldValue* setFieldHiddenOfInstance(int fieldId, int instance, int on);
    void setFieldHidden(int fieldId, int on);
    CFieldValue* toggleFieldHidden(int fieldId);
    int isUserEntered(int fieldId, int instance = 0) const;
    // Instance used unchanged.
    CFieldValue* setUserEnteredOfInstance(int fieldId, int instance, int on);

    int isDateField(int fieldId, int instance = 0) const;
    int isNumericField(int fieldId, int instance = 0) const;
    int isNonNumericField(int fieldId, int instance = 0) const;

    // ---- Table helpers (nothing happens when the value has no table) ----
    void clearTable(int fieldId, int instance = 0);
    void deleteTableRow(int fieldId, int row, int instance = 0);
    void swapTableRows(int fieldId, int rowA, int rowB, int instance = 0);
    int findTableRow(int fieldId, int column, const RWCString& text, int instance = 0) const;

    // ---- Other field operations ----
    // " (" + form label + "," + field number + ")", appended to the field API's error messages.
    RWCString fieldReference(int pageId, int instance, int fieldNo) const;
    // Replaces the value's text without any type check (instance used unchanged).
    void setFieldTextRaw(int pageId, int instance, int fieldNo, const RWCString& text);
    // Asks the main window to open the instance on the field's page; 0 while recalculating.
    int gotoField(int fieldId, int instance = 0);
    int isFieldEnabled(int fieldId);
    void setFieldEnabled(int fieldId, int state);
    // setFieldEnabled for each id of the list (a -1 ends it early, as older callers mark the end);
    // returns -1.
    int setFieldsEnabled(int state, IntList fieldIds);

    // ---- Messages (caption: the program name; owner: the main window) ----
    // Silent while recalculating.
    void warningMessage(const RWCString& text, unsigned buttons, unsigned icon);
    void informationMessage(const RWCString& text, unsigned buttons, unsigned icon);
    // Asks also while recalculating; 1 for Yes.
    int askYesNo(const RWCString& text, unsigned icon);

    void resetWorkMembers();

    // The value of a field id (instance 0 = own), or null.
    CFieldValue* findValue(int fieldId, int instance = 0) const;
    // The value by page id, instance (unchanged) and field number, or null.
    CFieldValue* findValueOnPage(int pageId, int instance, int fieldNo) const;
    CFormInstance* findInstance(int formNo, int instance) const;

protected:
    int ownInstance(int instance) const { return instance == 0 ? instance_ : instance; }
    // The download of the control text; status and progress go to the window when one is given.
    static RWCString& fetchControlTextWith(RWCString& out, int fieldId, CSettings& settings,
                                           MainWindowIface* window, const kit::net::StopToken* stop);

    // What an operation of the field API needs of a value.
    enum class ValueKind { Number, Text, Table };
    // The value of (page id, instance unchanged, field number) when it exists and is of the kind;
    // otherwise the error box "<operation> anropas med ..." with the field reference, and null.
    CFieldValue* checkedValue(const char* operation, int pageId, int instance, int fieldNo, ValueKind kind) const;
    // Shows a box unless recalculating; plays the warning sound first.
    void showMessage(const RWCString& text, unsigned style);

    CForm2Dlist* formList_;
    int inRecalculation_ = 0;
    // The field just handed back to the calculation by "Koppla på automatiken igen": the next field
    // change (the window's report of the popup's field) leaves it unmarked.
    int automaticField_ = 0;
    // Working members of the form classes.
    int workInt[13] = {};
    RWCString workText1;
    int workInt14 = 0;
    RWCString workText2;
};
