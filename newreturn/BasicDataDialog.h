#pragma once
// DBasuppgifter: the editor of a return's basic data (dialog 627). It edits the taxpayer part of the
// open return: loadFromPrivatePart copies the part into the controls when it opens, storeToPrivatePart
// copies them back once the owner has seen the dialog confirmed. It keeps the municipal tax rates in
// line with the municipal-tax tables and fills the postal town from the postal code; once confirmed,
// transferToTaxForms writes identity and rates into the tax calculation's data forms.
//
// While the dialog is open it is linked to the client register (when 125 "Ska kommunicera" is
// checked and a register exists): it holds the lock of the client shown and has the owner fetch the
// client's stored basic data whenever the personal number names another client.
//
// Three modes: an existing return (the kind cannot change), a new return (controls keep their
// defaults, caption "Ny deklaration"), and import (everything read-only but OK "Importera").

#include "dialogs/Dialog.h"

#include <functional>
#include <memory>

class CForm2Dlist;
class CMyADODataBase;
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
    // A character typed into the full number field is cut by its picture: a cut number that fails the
    // check digit is reported at once.
    int onChildKey(kit::gui::KeyEvent& e) override;
    // OK refused by a field's picture says why and leaves the focus in that field.
    bool okAction() override;
    // A message about a field with the focus kept in (or given back to) that field.
    void reportInField(kit::gui::zControl* field, const RWCString& text);
    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;

    // ---- The client-register link ----
    // Opens the register when 125 is checked; without a register the dialog works on the return alone.
    void connectClientRegister();
    // Releases the lock this dialog holds and closes the register.
    void disconnectClientRegister();
    // Checks the lock of the client lockedNumber, takes it when free and has the owner fetch the
    // client's basic data; a client locked by someone else leaves only Avbryt usable. With
    // `newClient` the fields of the client shown are emptied first, once the register holds the new one.
    void fetchClient(bool newClient = false);
    void setClientAccess(bool on);
    // Empties the client's own fields (the c/o line, combos, check boxes and radios keep theirs).
    void clearClientFields();
    bool isConnected() const { return connected_; }
    bool holdsLock() const { return lockHeld_; }
    const RWCString& lockedNumber() const { return lockedNumber_; }
    // The owner fetches a client's stored basic data into the part (the main window's fetch; what it
    // finds arrives through lookupMunicipality).
    std::function<void(CPrivatePart& part)> ownerCallback;
    // The owner sends the confirmed basic data to the register with the return's file name.
    std::function<void(CPrivatePart& part)> sendToRegister;
    // Set by the owner: the dialog connects to the register when it opens (and, for an existing
    // return, checks and fetches the client shown).
    bool useClientRegister = false;
    // The register's program name and the web address named in the connection message.
    RWCString programName = "veltoran";
    RWCString homePage;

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
    void onKommuniceraClicked();
    void onImportClicked();
    void changeClient(const RWCString& number);
    void notifyOwner(CPrivatePart& part);
    // Hands a part with the number of 103 to the owner, keeping the fiscal year shown in 113.
    void fetchThroughOwner();
    void connectionFailed(bool whileFetching);

    CPrivatePart* part_ = nullptr;
    CForm2Dlist* formList_ = nullptr;
    bool existingReturn_ = true;
    bool created_ = false;
    // Lives as long as the dialog: work posted to the event loop runs only while it does.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool kindsWanted_ = false;
    bool importMode_ = false;
    std::unique_ptr<CMyADODataBase> clientDatabase_;
    bool connected_ = false;
    bool lockHeld_ = false;
    RWCString lockedNumber_;
    // The text of 103 its rules last ran on.
    RWCString checkedNumber_;
};
