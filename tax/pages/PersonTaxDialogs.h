#pragma once
// The detail dialogs behind the fields of the person's result pages (this year 930, next year 932).
// Each topic is one class over the year; DSBCU<Topic> and DSBNE<Topic> are its two twins.

#include "tax/pages/PersonTaxDialog.h"

class CVtForm;

namespace kit::gui {
class zRadioController;
class zToolTipCtrl;
} // namespace kit::gui

namespace taxdialogs {

// Opens the dialog behind a field of a person's result page and answers true; false when the
// field has no dialog here, so the page can say what it does instead.
bool openForResultField(CVtForm& resultPage, long fieldId, bool nextYear);

// One twin of a topic: the topic's class over its year.
template <class Topic, bool NextYear>
class Twin : public Topic {
public:
    Twin(kit::gui::Window* owner, int resourceId, CForm2Dlist& list) : Topic(owner, resourceId, list, NextYear) {}
};

// ---- fees and municipal taxes

// "Avgifter": the bases of the general pension contribution. The employment income is shown with
// the amount of code 120 (field 013) included, which the form keeps apart in field 002.
class DSBAvgifter : public CPersonTaxDialog {
public:
    DSBAvgifter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);

protected:
    void afterLoad(CVtForm& p) override;
    void afterStore(CVtForm& p) override;
};

// "Spec kommunalskatter": the municipal taxes, shown only.
class DSBKommskatter : public CPersonTaxDialog {
public:
    DSBKommskatter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// ---- income information and the income-tax accounts

class DSBInkuppgifter : public CPersonTaxDialog {
public:
    DSBInkuppgifter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    ~DSBInkuppgifter() override;
    void onCreated() override;
    // The tip texts of the sub-dialog buttons.
    RWCString tip(int id) const;

protected:
    void checkControl(int id) override;
    bool stores(const Binding& b, CVtForm& p) const override;

private:
    std::unique_ptr<kit::gui::zToolTipCtrl> tips_;
};

// "Kommunal inkomstskatt, redovisning" and "Statlig inkomstskatt, redovisning": the same account of
// group 010 or 016, shown only, with a button to the specification of the taxes.
class DSBInkdetalj : public CPersonTaxDialog {
public:
    DSBInkdetalj(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    ~DSBInkdetalj() override;
    void onCreated() override;
    RWCString tip(int id) const;

private:
    std::unique_ptr<kit::gui::zToolTipCtrl> tips_;
};

class DSBStinkdetalj : public CPersonTaxDialog {
public:
    DSBStinkdetalj(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    void onCreated() override;
};

class DSBTjanstSpec : public CPersonTaxDialog {
public:
    DSBTjanstSpec(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

class DSBKapitalSpec : public CPersonTaxDialog {
public:
    DSBKapitalSpec(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// ---- foreign tax and seafaring

// "Avräkning utländsk skatt": the method is a pair of radio buttons, each kept in a field of its own.
class DSBUtl : public CPersonTaxDialog {
public:
    DSBUtl(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    ~DSBUtl() override;
    void onCreated() override;

private:
    int method_ = 0;
    std::unique_ptr<kit::gui::zRadioController> methods_;
};

class DSBUtlManBelopp : public CPersonTaxDialog {
public:
    DSBUtlManBelopp(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// "Sjöinkomstavdrag": near-sea and distant-sea trade exclude each other once either box is left.
class DSBSjoInkomst : public CPersonTaxDialog {
public:
    DSBSjoInkomst(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);

protected:
    void checkControl(int id) override;
};

// ---- limitation rule and state tax, shown only

class DSBBegransningsregeln : public CPersonTaxDialog {
public:
    DSBBegransningsregeln(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

class DSBSSkattSpec : public CPersonTaxDialog {
public:
    DSBSSkattSpec(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// ---- preliminary tax, supplementary payments, reductions

// The preliminary tax comes from the return's forms: it can be typed only in manual entry.
class DSBPreliminarSkatt : public CPersonTaxDialog {
public:
    DSBPreliminarSkatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);

protected:
    void afterLoad(CVtForm& p) override;
};

class DSBFyllnadsinbetalning : public CPersonTaxDialog {
public:
    DSBFyllnadsinbetalning(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// "Skattereduktion": inputs that other forms of the return supply are locked; the reduction for
// storm-felled forest is computed here; the two "Specifikation" buttons close the dialog and ask the
// opener to go to the family attachment.
class DSBSkattereduktion : public CPersonTaxDialog {
public:
    DSBSkattereduktion(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    void onCreated() override;

    bool propertySpecification() const { return propertySpec_; }
    bool wealthSpecification() const { return wealthSpec_; }

protected:
    void checkControl(int id) override;
    void afterLoad(CVtForm& p) override;

private:
    void closeForSpecification(bool& flag);
    bool propertySpec_ = false;
    bool wealthSpec_ = false;
};

// ---- accumulated income and the expansion fund

// "Ackumulerad inkomst": the taxable incomes of nine earlier years and the spreading of an income.
// Its "Specifikation" ends the dialog like OK and asks the opener to show the accumulated-income page.
class DSBAckumuleradInkomst : public CPersonTaxDialog {
public:
    DSBAckumuleradInkomst(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    void onCreated() override;
    bool showSpecification() const { return showSpecification_; }

private:
    bool showSpecification_ = false;
};

class DSBExpMedel : public CPersonTaxDialog {
public:
    DSBExpMedel(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// ---- property tax, wealth tax, yield tax and VAT

class DSBFastighetsskatt : public CPersonTaxDialog {
public:
    DSBFastighetsskatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// "Förmögenhet": three wealth amounts typed; the family's wealth tax and the taxpayer's share shown.
class DSBFormogenhet : public CPersonTaxDialog {
public:
    DSBFormogenhet(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

class DSBAvkast : public CPersonTaxDialog {
public:
    DSBAvkast(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
};

// "Mervärdeskatt": the return's forms supply the VAT, so it is typed only in manual entry.
class DSBMervardeskatt : public CPersonTaxDialog {
public:
    DSBMervardeskatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);

protected:
    void afterLoad(CVtForm& p) override;
};

// ---- self-employment contributions and payroll tax

// "Egenavgifter": the contributions one by one and their reductions. The support-area reductions
// apply only with the 10 per cent choice of the contributions dialog: otherwise they are cleared
// and their group hidden.
class DSBCurrentValues : public CPersonTaxDialog {
public:
    DSBCurrentValues(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);

protected:
    void beforeLoad(CVtForm& p) override;
};

// The contribution rates: the year's own beside the ones the person uses.
class DSBSpecEgenavgifter : public CPersonTaxDialog {
public:
    DSBSpecEgenavgifter(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    void onCreated() override;
};

// "Egenavgifter och löneskatt": the bases, three choices kept one field per button, and the two
// sub-dialogs of the rates and the specification.
class DSBEgenavgifterOchLoneskatt : public CPersonTaxDialog {
public:
    DSBEgenavgifterOchLoneskatt(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    ~DSBEgenavgifterOchLoneskatt() override;
    void onCreated() override;
    RWCString tip(int id) const;

private:
    // The form keeps each button's state; the controllers only keep one button of a group checked.
    int choice_ = 0;
    std::vector<std::unique_ptr<kit::gui::zRadioController>> groups_;
    std::unique_ptr<kit::gui::zToolTipCtrl> tips_;
};

// ---- interest on the final tax

// "Kostnads och intäktsränta": the rates and dates of the interest calculation, typed dates kept as
// text; the payment day follows the decision date.
class DSBKIRanta : public CPersonTaxDialog {
public:
    DSBKIRanta(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear);
    ~DSBKIRanta() override;
    void onCreated() override;

protected:
    // The dialog of a company or a foundation (group 001 of its dialog-data form): its label
    // follows the calculation only from the first recalculation on.
    DSBKIRanta(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, TaxKind kind);
    void checkControl(int id) override;
    void afterLoad(CVtForm& p) override;

private:
    bool relabel_;
    int choice_ = 0;
    std::unique_ptr<kit::gui::zRadioController> choices_;
};

using DSBCUAvgifter = Twin<DSBAvgifter, false>;
using DSBNEAvgifter = Twin<DSBAvgifter, true>;
using DSBCUKommskatter = Twin<DSBKommskatter, false>;
using DSBNEKommskatter = Twin<DSBKommskatter, true>;
using DSBCUInkuppgifter = Twin<DSBInkuppgifter, false>;
using DSBNEInkuppgifter = Twin<DSBInkuppgifter, true>;
using DSBCUInkdetalj = Twin<DSBInkdetalj, false>;
using DSBNEInkdetalj = Twin<DSBInkdetalj, true>;
using DSBCUStinkdetalj = Twin<DSBStinkdetalj, false>;
using DSBNEStinkdetalj = Twin<DSBStinkdetalj, true>;
using DSBCUTjanstSpec = Twin<DSBTjanstSpec, false>;
using DSBNETjanstSpec = Twin<DSBTjanstSpec, true>;
using DSBCUKapitalSpec = Twin<DSBKapitalSpec, false>;
using DSBNEKapitalSpec = Twin<DSBKapitalSpec, true>;
using DSBCUUtl = Twin<DSBUtl, false>;
using DSBNEUtl = Twin<DSBUtl, true>;
using DSBCUUtlManBelopp = Twin<DSBUtlManBelopp, false>;
using DSBNEUtlManBelopp = Twin<DSBUtlManBelopp, true>;
using DSBCUSjoInkomst = Twin<DSBSjoInkomst, false>;
using DSBNESjoInkomst = Twin<DSBSjoInkomst, true>;
using DSBCUBegransningsregeln = Twin<DSBBegransningsregeln, false>;
using DSBNEBegransningsregeln = Twin<DSBBegransningsregeln, true>;
using DSBCUSSkattSpec = Twin<DSBSSkattSpec, false>;
using DSBNESSkattSpec = Twin<DSBSSkattSpec, true>;
using DSBCUPreliminarSkatt = Twin<DSBPreliminarSkatt, false>;
using DSBNEPreliminarSkatt = Twin<DSBPreliminarSkatt, true>;
using DSBCUFyllnadsinbetalning = Twin<DSBFyllnadsinbetalning, false>;
using DSBNEFyllnadsinbetalning = Twin<DSBFyllnadsinbetalning, true>;
using DSBCUSkattereduktion = Twin<DSBSkattereduktion, false>;
using DSBNESkattereduktion = Twin<DSBSkattereduktion, true>;

using DSBCUAckumuleradInkomst = Twin<DSBAckumuleradInkomst, false>;
using DSBNEAckumuleradInkomst = Twin<DSBAckumuleradInkomst, true>;
using DSBCUExpMedel = Twin<DSBExpMedel, false>;
using DSBNEExpMedel = Twin<DSBExpMedel, true>;
using DSBCUFastighetsskatt = Twin<DSBFastighetsskatt, false>;
using DSBNEFastighetsskatt = Twin<DSBFastighetsskatt, true>;
using DSBCUFormogenhet = Twin<DSBFormogenhet, false>;
using DSBNEFormogenhet = Twin<DSBFormogenhet, true>;
using DSBCUAvkast = Twin<DSBAvkast, false>;
using DSBNEAvkast = Twin<DSBAvkast, true>;
using DSBCUMervardeskatt = Twin<DSBMervardeskatt, false>;
using DSBNEMervardeskatt = Twin<DSBMervardeskatt, true>;
using DSBCUCurrentValues = Twin<DSBCurrentValues, false>;
using DSBNECurrentValues = Twin<DSBCurrentValues, true>;
using DSBCUSpecEgenavgifter = Twin<DSBSpecEgenavgifter, false>;
using DSBNESpecEgenavgifter = Twin<DSBSpecEgenavgifter, true>;
using DSBCUEgenavgifterOchLoneskatt = Twin<DSBEgenavgifterOchLoneskatt, false>;
using DSBNEEgenavgifterOchLoneskatt = Twin<DSBEgenavgifterOchLoneskatt, true>;
using DSBCUKIRanta = Twin<DSBKIRanta, false>;
using DSBNEKIRanta = Twin<DSBKIRanta, true>;

} // namespace taxdialogs
