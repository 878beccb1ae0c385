#pragma once
// CPersonTaxDialog: the base of the detail dialogs of the person's tax calculation. Each dialog is a
// live view of one group of the dialog-data form (931 this year, 933 next year): opening loads the
// group from a freshly calculated result page; leaving any control runs the dialog's own check,
// stores every control, recalculates and loads again, so OK and Avbryt only end the dialog.
//
// The controls come from the dialog's resource; a dialog names its bindings (control, field number
// of the group, kind) and overrides the hooks where it does more.

#include "dialogs/Dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CForm2Dlist;
class CVtForm;

namespace taxdialogs {

// Whose calculation a dialog edits: the person's (dialog-data forms 931/933), the company's
// (935/937) or the foundation's (939/941).
enum class TaxKind { Person, Company, Foundation };

// Builds the result page of the kind and year (930/932, 934/936, 938/940, instance 1) over the
// list; building it runs its calculation. The dialogs read, write and recalculate through it.
std::unique_ptr<CVtForm> makeResultPage(CForm2Dlist& list, bool nextYear, TaxKind kind = TaxKind::Person);

// The field id of a field number of a group of the dialog-data form of the kind and year.
constexpr int dialogField(bool nextYear, int group, int fieldNo, TaxKind kind = TaxKind::Person)
{
    const int form = kind == TaxKind::Company ? 935 : kind == TaxKind::Foundation ? 939 : 931;
    return (form + (nextYear ? 2 : 0)) * 1000000 + group * 1000 + fieldNo;
}

// The result page's manual-entry check field (930000041 / 932000041).
constexpr int manualEntryField(bool nextYear) { return nextYear ? 932000041 : 930000041; }

// Text: an edit whose text the field keeps as typed (dates).
enum class BindKind { Number, Check, Radio, Text };

struct Binding {
    int control;
    int fieldNo;
    BindKind kind = BindKind::Number;
};

class CPersonTaxDialog : public CDialog {
public:
    // The resource is the dialog's layout of its year; the list is the open return's.
    CPersonTaxDialog(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, int group,
                     int helpContext, std::vector<Binding> bindings, TaxKind kind = TaxKind::Person);
    ~CPersonTaxDialog() override;

    void onCreated() override;
    int loadFields() override;
    int validateField(int id) override;
    int storeFields() override;

    // A fresh calculation of the result page; the next load reads it.
    void recalculateResult();
    // Sends the help request with the dialog's context; a dialog without one does nothing.
    int onHelpButton();

    bool nextYear() const { return nextYear_; }
    TaxKind kind() const { return kind_; }
    int fieldId(int fieldNo) const { return dialogField(nextYear_, group_, fieldNo, kind_); }
    CForm2Dlist& formList() const { return list_; }

protected:
    // The page the dialog reads and writes now: the calculated page of the running cycle, else a
    // plain accessor over the result page's instance.
    CVtForm& page();

    // The dialog's own check or computation for the control being left, before the store.
    virtual void checkControl(int id) { (void)id; }
    // Before the bindings are loaded from the calculated page: fields the load itself settles.
    virtual void beforeLoad(CVtForm& p) { (void)p; }
    // After the bindings were loaded or stored: computed controls, enabled states.
    virtual void afterLoad(CVtForm& p) { (void)p; }
    virtual void afterStore(CVtForm& p) { (void)p; }
    // Whether the load sets the binding's control; a dialog leaves some alone while their field is 0.
    virtual bool loads(const Binding& b, CVtForm& p) const
    {
        (void)b;
        (void)p;
        return true;
    }
    // Whether the store writes the binding; a dialog leaves out fields it must not overwrite.
    virtual bool stores(const Binding& b, CVtForm& p) const
    {
        (void)b;
        (void)p;
        return true;
    }

    // Hooks a button of the resource to a click handler (after the dialog's own validation).
    void onButton(int id, std::function<void()> handler);
    void enableControl(int id, bool on);
    // Gives the OK button the focus when the dialog opens or the focused control was locked; moving
    // it there is no leave of a field and validates nothing.
    void focusOk();
    void setInitialFocus() override;
    // Centres the dialog on the screen when it shows, unless keepResourcePosition_.
    void onOpening() override;

    // The sub-dialog sequence: store this dialog, run the sub-dialog (a topic class, in this
    // dialog's year) over the same return, recalculate when it ended with OK, load again.
    template <class Sub>
    void openSubDialog(int thisYearResource, int nextYearResource)
    {
        storeFields();
        bool ok = false;
        {
            Sub sub(this, nextYear_ ? nextYearResource : thisYearResource, list_, nextYear_);
            ok = runSub(sub);
        }
        if (ok)
            recalculateResult();
        loadFields();
    }

    std::vector<Binding> bindings_;
    bool keepResourcePosition_ = false;

private:
    bool runSub(CDialog& sub);

    CForm2Dlist& list_;
    bool nextYear_;
    TaxKind kind_;
    int group_;
    int helpContext_;
    bool loaded_ = false;
    // The first load asked for the focus on OK: the dialog starts there when it shows.
    bool startOnOk_ = false;
    std::unique_ptr<CVtForm> accessor_;
    // The page calculated by the last recalculation, read by the next load.
    std::unique_ptr<CVtForm> calculated_;
};

} // namespace taxdialogs
