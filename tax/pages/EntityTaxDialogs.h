#pragma once
// The dialogs of the company's and the foundation's tax calculation: the basis of the calculation,
// the interest on the final tax and the foreign-tax credit, each for both years. They follow the
// person's detail dialogs (CPersonTaxDialog): every control left is stored into the dialog-data
// form (935/937 company, 939/941 foundation), the result page recalculated and the dialog loaded
// again.

#include "tax/pages/PersonTaxDialogs.h"

class CEntityTaxPage;

namespace entitydialogs {

using taxdialogs::TaxKind;

// Opens the dialog behind a button of a company or foundation result page (120 interest, 121
// basis, 132 foreign tax) over the page's return, modally.
void openForButton(CEntityTaxPage& page, int button);

// "Underlag för bolagsskatteberäkning" / "Underlag för stiftelseskatteberäkning": the bases of the
// calculation. The company's storm-felled-forest reduction follows its volume and growth.
class DEntityUnderlag : public taxdialogs::CPersonTaxDialog {
public:
    DEntityUnderlag(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, TaxKind kind);

protected:
    void checkControl(int id) override;
    bool loads(const taxdialogs::Binding& b, CVtForm& p) const override;
    void afterLoad(CVtForm& p) override;
};

// "Kostnads och intäktsränta" of a company or a foundation.
class DEntityKIRanta : public taxdialogs::DSBKIRanta {
public:
    DEntityKIRanta(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, TaxKind kind)
        : DSBKIRanta(owner, resourceId, list, nextYear, kind)
    {
    }
};

// "Avräkning utländsk skatt" of a company or a foundation: the state tax may be typed only while
// "Manuell inmatning" is marked; the computed amounts never.
class DEntityUtl : public taxdialogs::CPersonTaxDialog {
public:
    DEntityUtl(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, TaxKind kind);

protected:
    void afterLoad(CVtForm& p) override;
};

// The classes of each kind and year.
template <class Topic, TaxKind Kind, bool NextYear>
class EntityTwin : public Topic {
public:
    EntityTwin(kit::gui::Window* owner, int resourceId, CForm2Dlist& list) : Topic(owner, resourceId, list, NextYear, Kind)
    {
    }
};

using DBSCUUnderlagForBolagsskatteberakning = EntityTwin<DEntityUnderlag, TaxKind::Company, false>;
using DBSNEUnderlagForBolagsskatteberakning = EntityTwin<DEntityUnderlag, TaxKind::Company, true>;
using DSSCUUnderlagForStiftelseskatteberakning = EntityTwin<DEntityUnderlag, TaxKind::Foundation, false>;
using DSSNEUnderlagForStiftelseskatteberakning = EntityTwin<DEntityUnderlag, TaxKind::Foundation, true>;
using DBSCUKIRanta = EntityTwin<DEntityKIRanta, TaxKind::Company, false>;
using DBSNEKIRanta = EntityTwin<DEntityKIRanta, TaxKind::Company, true>;
using DSSCUKIRanta = EntityTwin<DEntityKIRanta, TaxKind::Foundation, false>;
using DSSNEKIRanta = EntityTwin<DEntityKIRanta, TaxKind::Foundation, true>;
using DBSCUUtl = EntityTwin<DEntityUtl, TaxKind::Company, false>;
using DBSNEUtl = EntityTwin<DEntityUtl, TaxKind::Company, true>;
using DSSCUUtl = EntityTwin<DEntityUtl, TaxKind::Foundation, false>;
using DSSNEUtl = EntityTwin<DEntityUtl, TaxKind::Foundation, true>;

// The dialog resources: [kind: 0 company, 1 foundation][button: interest, basis, foreign tax][year].
int resourceFor(TaxKind kind, int button, bool nextYear);

} // namespace entitydialogs
