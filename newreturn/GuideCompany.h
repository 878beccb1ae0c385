#pragma once
// The form guides of companies (DGuideBolag), housing companies (DGuideBostadsratt) and
// partnerships (DGuideHB): three or four pages each whose answers the new-return run reads by page
// and control id after "Slutför".

#include "newreturn/GuidePerson.h"

// The SIE page of the company and partnership guides: "&Bläddra" warns when the return already holds
// the form the import fills (R2 136, R4 141), then fills 103 file, 104 organisation number, 106 name.
class CGuideSiePage : public CGuidePage {
public:
    CGuideSiePage(kit::gui::Window* parent, int resourceId, int importForm, FormGuideHost& host);

private:
    void onBrowse(int id);
    int importForm_;
};

class DGuideBolag : public CWizardDialog {
public:
    DGuideBolag(kit::gui::Window* owner, FormGuideHost& host);
    CDialogPage& guidePage(int number) const { return *static_cast<CDialogPage*>(page(number - 1)); }
    int onHelp(kit::CommandEvent& e) override;

private:
    FormGuideHost& host_;
};

// Page 3 of the housing-company guide: the result 112 follows its amounts whenever one is left.
class DGuideBostadsrattPage3 : public CGuidePage {
public:
    DGuideBostadsrattPage3(kit::gui::Window* parent, FormGuideHost& host);
    int validateField(int id) override;
    void computeResult();
};

class DGuideBostadsratt : public CWizardDialog {
public:
    DGuideBostadsratt(kit::gui::Window* owner, FormGuideHost& host);
    CDialogPage& guidePage(int number) const { return *static_cast<CDialogPage*>(page(number - 1)); }
    // The sum of the eight taxation values of page 2.
    double sumTaxValues() const;
    // Every "Nästa >" and "Slutför" puts 3 % of that sum into page 3's standard income.
    int onNext(kit::CommandEvent& e) override;
};

class DGuideHB : public CWizardDialog {
public:
    DGuideHB(kit::gui::Window* owner, FormGuideHost& host);
    CDialogPage& guidePage(int number) const { return *static_cast<CDialogPage*>(page(number - 1)); }
};
