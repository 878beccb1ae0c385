#pragma once
// The breakdown dialogs of BBS: inventory (650), other assets (651), other debts (652),
// distribution-tax debt (653) and non-business assets (654). Each holds amounts bound to stored BBS
// fields; the computed ones are recomputed whenever an input control is left, and on OK every amount
// goes back into the BBS instance whose page opened the dialog.

#include "dialogs/Dialog.h"
#include "forms/model/UxForm.h"

#include <vector>

// One amount control and the BBS field that stores it.
struct BbsAmount {
    int controlId;
    int fieldId;
    double value = 0;
};

class CBbsSpecDialog : public CDialog {
public:
    CBbsSpecDialog(kit::gui::Window* owner, int resourceId, std::vector<BbsAmount> amounts);

    int loadFields() override;
    int storeFields() override;
    int validateField(int id) override;

    // The values from the stored fields of `page`'s instance, and back into it.
    void preload(const CUxForm& page);
    void writeBack(CUxForm& page) const;

    double value(int controlId) const;
    void setValue(int controlId, double v);
    std::vector<BbsAmount> amounts;

protected:
    // Recomputes the computed amounts when the control `id` was left; false when `id` is no input.
    virtual bool recompute(int id) = 0;
};

class DVarulager : public CBbsSpecDialog {
public:
    explicit DVarulager(kit::gui::Window* owner);

protected:
    bool recompute(int id) override;
};

class DTillgang : public CBbsSpecDialog {
public:
    explicit DTillgang(kit::gui::Window* owner);

protected:
    bool recompute(int id) override;
};

class DSkuld : public CBbsSpecDialog {
public:
    explicit DSkuld(kit::gui::Window* owner);

protected:
    bool recompute(int id) override;
};

class DUtskift : public CBbsSpecDialog {
public:
    explicit DUtskift(kit::gui::Window* owner);

protected:
    bool recompute(int id) override;
};

class DRorftillg : public CBbsSpecDialog {
public:
    explicit DRorftillg(kit::gui::Window* owner);

protected:
    bool recompute(int id) override;
};

// Opens the dialog of the BBS button `buttonFieldId` over the main window, preloaded from `page`'s
// instance, and on OK writes it back there. True when the dialog ended with OK.
bool openBbsDialog(CUxForm& page, int buttonFieldId);
