#pragma once
// The damping-rule dialogs over their calculators (dialogs/DampingRule.h): 648 general assessment
// (BUFH), 658 small houses (BUFS and FR), 655 special assessment and 657 agricultural unit. A dialog
// shows its calculator's numbers, hands every control left to the calculator and shows the numbers
// again; the land-value warning plays "ding.wav" and shows its message once per setting of the inputs.

#include "dialogs/Dialog.h"
#include "dialogs/DampingRule.h"

#include <array>

class DDampBase : public CDialog {
public:
    DDampBase(kit::gui::Window* owner, int resourceId, DampingValues& values, int helpTopic);

    int loadFields() override;
    int storeFields() override;
    int validateField(int id) override;
    // Texts of the three year labels 2010, 2011, 2012.
    void setYearLabels(const std::array<RWCString, 3>& labels) { yearLabels_ = labels; }

protected:
    // The calculator's recomputation for a control left; true when the land warning is due.
    virtual bool recompute(int id) = 0;
    // The other buttons of the dialog.
    virtual void onButton(int id) { (void)id; }
    // The controls the dialog reads back from the window.
    virtual std::vector<int> inputControls() const;
    void warnLandValue();
    void showHelp();

    DampingValues& values_;
    int helpTopic_;
    std::array<RWCString, 3> yearLabels_;
};

// 657 "Lantbruksenhet - allmän taxering".
class DDampLBE : public DDampBase {
public:
    explicit DDampLBE(kit::gui::Window* owner);
    AgriculturalDampingCalc calc;

protected:
    bool recompute(int id) override { return calc.validate(id); }
};

// 655 "Dämpningsregeln - särskild taxering": OK writes its three numbers into the caller's fields.
class DDampSarskild : public DDampBase {
public:
    DDampSarskild(kit::gui::Window* owner, CForm2Dlist* list, SpecialFields fields);
    int storeFields() override;
    SpecialDampingCalc calc;

protected:
    bool recompute(int id) override
    {
        calc.validate(id);
        return false;
    }
    std::vector<int> inputControls() const override;

private:
    CForm2Dlist* list_;
    SpecialFields fields_;
};

// 648 "Dämpningsregeln - allmän taxering" (BUFH).
class DDampningsregeln : public DDampBase {
public:
    DDampningsregeln(kit::gui::Window* owner, CForm2Dlist* list, SpecialFields fields);
    void onCreated() override;
    GeneralDampingCalc calc;

protected:
    bool recompute(int id) override
    {
        calc.validate(id);
        return false;
    }
    void onButton(int id) override;

private:
    CForm2Dlist* list_;
    SpecialFields fields_;
};

// 658 "Dämpningsregeln - allmän taxering" for small houses.
class DDampSmahusFR : public DDampBase {
public:
    DDampSmahusFR(kit::gui::Window* owner, CForm2Dlist* list, SpecialFields fields);
    SmallHouseDampingCalc calc;

protected:
    bool recompute(int id) override { return calc.validate(id); }
    void onButton(int id) override;

private:
    CForm2Dlist* list_;
    SpecialFields fields_;
};
