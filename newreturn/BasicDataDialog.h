#pragma once
// DBasuppgifter: the editor of a return's basic data (dialog 627). It edits the taxpayer part of the
// open return: loadFromPrivatePart copies the part into the controls when it opens, storeToPrivatePart
// copies them back once the owner has seen the dialog confirmed. It keeps the municipal tax rates in
// line with the municipal-tax tables and fills the postal town from the postal code; once confirmed,
// transferToTaxForms writes identity and rates into the tax calculation's data forms.
//
// Three modes: an existing return (the kind cannot change), a new return (controls keep their
// defaults, caption "Ny deklaration"), and import (everything read-only but OK "Importera").

#include "dialogs/Dialog.h"

#include <functional>

class CForm2Dlist;
class CPrivatePart;
struct KommunRecord;

class DBasuppgifter : public CDialog {
public:
    static constexpr int resourceId = 627;

    explicit DBasuppgifter(kit::gui::Window* owner);
    ~DBasuppgifter() override;

    void setExistingReturnMode();
    void setNewReturnMode();
    void setImportMode() override;
    bool isExistingReturn() const { return existingReturn_; }
    // The four declaration kinds into combo 102, the first selected.
    void fillDeklarationstypList();
    // The taxpayer part edited (not owned); loaded into the controls at once for an existing return.
    void setPart(CPrivatePart* part);
    // The return whose tax-calculation data forms the confirmed dialog writes (not owned).
    void setFormList(CForm2Dlist* list) { formList_ = list; }
    // Shows or hides the fields that only a person has (civil status, parish, rates, kind).
    void showPersonFields(bool show);

    void loadFromPrivatePart();
    void storeToPrivatePart();
    // Writes identity and rates into instance 1 of the data forms of this and next year.
    void transferToTaxForms();

    // A taxpayer part handed over while the dialog is open: loaded, then the table rates applied.
    int lookupMunicipality(const CPrivatePart& part);

    // The municipal-tax lookups.
    static bool findKommunRecord(const RWCString& kommun, const RWCString& forsamling, const RWCString& kod,
                                 KommunRecord& out, bool byCode);
    void applyKommunRecord(const KommunRecord& record, bool church);

    // The row chooser of the "&Kommun" button; the program installs the table dialog.
    std::function<bool(KommunRecord& row)> chooseFromTaxTable;

    int loadFields() override;
    int validateField(int id) override;
    void onCreated() override;

    // The kind texts shown in combo 102, in entry order.
    static const char* const kindTexts[4];

private:
    void setPostnummerFormat(bool foreign);
    void loadChoices();
    void storeChoices();
    void validatePersonalNumber();
    void validateDateField(int id);
    void updateTotal();
    void lookupRates(bool byCode);
    void enableOwnRates(bool on);
    int comboIndex(int id);
    void setComboIndex(int id, int index);
    int checkedRadio(const int* ids, int count);
    void checkRadio(const int* ids, int count, int id);

    void onCivilstandChanged();
    void onKyrkanClicked();
    void onEgnaKommunalskatterClicked();
    void onKommunClicked();
    void onSruLamnadClicked();
    void onEgenBilagenumreringClicked();

    CPrivatePart* part_ = nullptr;
    CForm2Dlist* formList_ = nullptr;
    bool existingReturn_ = true;
    bool created_ = false;
    bool kindsWanted_ = false;
    bool importMode_ = false;
};
