#pragma once
// DGuideFysiker: the form guide of a private person's return, eight pages that ask for the person's
// businesses, holdings, joint taxation, lettings and sales and let the user pick the SIE files and
// other returns to import from. The guide creates nothing: after "Slutför" the new-return run reads
// the answers from the pages by page and control id.

#include "dialogs/DialogPage.h"
#include "dialogs/WizardDialog.h"

#include <vector>

class FormGuideHost;

// The pages' resource ids, in page order.
inline constexpr int kPersonGuidePages[8] = {659, 660, 661, 662, 663, 664, 665, 666};

// A guide page: a dialog page with the guide's host.
class CGuidePage : public CDialogPage {
public:
    CGuidePage(kit::gui::Window* parent, int resourceId, FormGuideHost& host);

    // Two radio buttons of which a click on one clears the other.
    void pairRadios(int first, int second);

protected:
    void onClick(int id, void (CGuidePage::*fn)(int));
    void enableControls(std::initializer_list<int> ids, bool on);
    // A personal or organisation number typed into `id`: one whose check digit fails is reported,
    // ten digits get their hyphen.
    void checkIdentityNumber(int id);
    FormGuideHost& host_;
};

class DGuideFysikerPage1 : public CGuidePage {
public:
    DGuideFysikerPage1(kit::gui::Window* parent, FormGuideHost& host);

private:
    void onBusinessClicked(int id);
};

class DGuideFysikerPage2 : public CGuidePage {
public:
    // Rows of the SIE imports: target combo, company name, share, browse button, hidden file edit.
    struct ImportRow {
        int target, exportFrom, share, browse, file;
    };
    static constexpr ImportRow rn2Row{238, 104, 106, 161, 264};
    static constexpr ImportRow rn2aRows[2] = {{102, 108, 110, 174, 265}, {114, 140, 216, 119, 266}};
    static constexpr ImportRow n1Row{239, 212, 213, 142, 267};

    DGuideFysikerPage2(kit::gui::Window* parent, FormGuideHost& host);

    // The RN2, RN2A and N1 lists of the open return.
    void fillTargetLists();
    // The RN2A instance the row (1 or 2) imports into: 0 for the empty entry, the instance the chosen
    // entry names, or for "Ny RN2 A" the next number above every RN2A and N2A.
    int targetInstance(int row);
    bool isNewRn2aEntry(int row);
    void enableRow(const ImportRow& row, bool on);

private:
    void onTargetChosen(int id);
    void onBrowse(int id);
    void onOverwriteClicked(int id);
    // The instance behind each entry of the RN2A lists (0 for the empty and the new entry).
    std::vector<int> rn2aInstances_;
};

class DGuideFysikerPage4 : public CGuidePage {
public:
    DGuideFysikerPage4(kit::gui::Window* parent, FormGuideHost& host);
    int validateField(int id) override;

private:
    void onBrowse(int id);
};

class DGuideFysikerPage5 : public CGuidePage {
public:
    DGuideFysikerPage5(kit::gui::Window* parent, FormGuideHost& host);
    int validateField(int id) override;

private:
    void onBrowse(int id);
};

class DGuideFysiker : public CWizardDialog {
public:
    DGuideFysiker(kit::gui::Window* owner, FormGuideHost& host);
    ~DGuideFysiker() override;

    // The declaration kind the guide runs for; help is offered only for 102.
    void setKind(int kind) { kind_ = kind; }
    // Page 1 to 8.
    CDialogPage& guidePage(int number) const;
    DGuideFysikerPage2& importPage() const;

    int onNext(kit::CommandEvent& e) override;
    int onBack(kit::CommandEvent& e) override;
    int onHelp(kit::CommandEvent& e) override;

private:
    // Disables what the open return's N1, N2, FAM and K4 decide.
    void presetFromReturn();
    void updateImportRows();
    FormGuideHost& host_;
    int kind_ = 0;
};
