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

#include <cstdint>
#include <initializer_list>
#include <vector>

class CSettings;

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

    // ---- The application ----
    static MainWindowIface* getMainWindow();
    static CSettings* getSettings();
    // Owner of popup menus and dialogs: the active form window's page window, else the active child.
    static kit::WindowId getPopupParent();
    // Reads another return file's form list into `list`; 0 when it cannot be read.
    static int loadFormList(const RWCString& path, CForm2Dlist& list);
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
    // setFieldEnabled for each id up to a -1; returns -1.
    int setFieldsEnabled(int state, std::initializer_list<int> fieldIds);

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
    // Shows a box unless recalculating; plays the warning sound first.
    void showMessage(const RWCString& text, unsigned style);

    CForm2Dlist* formList_;
    int inRecalculation_ = 0;
    // Working members of the form classes.
    int workInt[13] = {};
    RWCString workText1;
    int workInt14 = 0;
    RWCString workText2;
};
