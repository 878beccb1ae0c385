// The main window's rules for opening a form and for choosing the parent of a new form instance.

#include "app/WMain.h"

#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"

#include "returnforms/ParentRuleTables.h"

#include "core/Settings.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "forms/model/VtForm.h"
#include "kit/win/Registry.h"
#include "tax/pages/BESK.h"
#include "tax/pages/EntityReports.h"
#include "tax/pages/EntityTaxPage.h"
#include "tax/pages/PersonReports.h"
#include "tax/pages/SB.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const char* const kNoCalculation = "Ingen skatteberäkning är skapad, överföring är ej möjlig";
const char* const kTransferWarning =
    "Skatteberäkningen har ingen automatik, gå till skatteberäkningen och uppdatera manuellt \n"
    "eller använd automatisk överföring. Överföringen kan vara inaktuell";

} // namespace

void WMain::createPage(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list)
{
    createPageObject(pageId, instance, page, routine, list, engine_.get());
}

bool WMain::isFormAvailable(int formNo)
{
    // The check logs of the SIE import and of the share import have no page class: their drawn
    // page is shown as it is.
    if (formNo == form::CHKSIE || formNo == form::CHKSRU || formNo == form::CHKAKTIE)
        return !findDefinitionPageIds(formNo).empty();
    return formPagesBuilt(formNo);
}

bool WMain::isWorkedOutForm(int formNo)
{
    return formNo == form::BESK;
}

int WMain::openForm(int formNo, int instance, int pageId, int fieldNo)
{
    if (formNo == 0)
        formNo = pageId / 1000;
    // A remark is in every kind of return (the check makes it); it is followed, never created.
    if (formNo != 945 && !isFormAllowed(document_.formList, formNo)) {
        information("Denna blankett är inte tillåten för denna deklarationstyp.");
        return 0;
    }
    // A remark is followed and BOLVARN never opened: neither needs pages of its own.
    if (formNo != 945 && formNo != 390 && refuseUnavailableForm(formNo))
        return 0;
    if (instance == 0) {
        instance = chooseFormInstance(formNo);
        // A cancelled choice ends the opening here; the frame would only ask again.
        if (instance == 0)
            return 0;
    }

    // Forms a return holds at most once.
    const struct {
        int formNo;
        const char* text;
    } single[] = {
        {225, "Du har redan en blankett K4, enbart en är tillåten. För ytterligare transaktioner använd K4A."},
        {150, "Du har redan en blankett N1, enbart en är tillåten. Underverksamheter använder N1A eller N2A."},
        {155, "Du har redan en blankett N2, enbart en är tillåten. Underverksamheter använder N1A eller N2A."},
    };
    for (const auto& s : single) {
        if (s.formNo != formNo)
            continue;
        const int first = document_.formList.firstInstance(formNo);
        if (first && first != instance) {
            information(s.text);
            return 0;
        }
    }

    // Summary forms: is the tax calculation they are fed from current?
    struct Summary {
        int dataForm;
        int resultPageId;
        int switchedOffField;
        const char* setting;
    };
    const Summary* summary = nullptr;
    static const Summary person{900, 930000, 900000079, "skatteberakning\\foreslaAutomatikDettaArForFysiker"};
    static const Summary company{905, 934000, 905000026, "skatteberakning\\foreslaAutomatikDettaArForBolag"};
    static const Summary foundation{920, 938000, 920000026, "skatteberakning\\foreslaAutomatikDettaArForStiftelse"};
    if (formNo == 740 || formNo == 750)
        summary = &person;
    else if (formNo == 760)
        summary = &company;
    else if (formNo == 770)
        summary = &foundation;
    CUxForm values(&document_.formList, 0, 0);
    if (summary) {
        const long propose = settings_ ? settings_->getInt(summary->setting) : 0;
        if (!document_.formList.findForm(summary->dataForm, 1)) {
            information(kNoCalculation);
        } else {
            // The result page copies the return into the calculation and calculates.
            sendPageEvent(summary->resultPageId, 1, formevent::Recalculate);
            if (values.getFieldValue(summary->switchedOffField, 1) != 0 && propose == 0)
                information(kTransferWarning);
        }
    } else if (formNo == 780) {
        if (!document_.formList.findForm(370, 1))
            information(kNoCalculation);
        else if (!values.isXSet(370000005, 1))
            information(kTransferWarning);
    }

    // A return-check remark is followed, not shown.
    if (formNo == 945) {
        sendPageEvent(pageId, instance, formevent::Recalculate);
        return 0;
    }
    if (formNo == 390)
        return 0;
    UXMain::openForm(formNo, instance, pageId, fieldNo);
    return 1;
}

// ---- What depends on the main form ----

namespace {

// Builds the page over the open return, instance 1, runs its recalculation and lets it go, when the
// return holds instance 1 of the form. A result page is built with the data form's number as its
// page id; a report page with its own page id, whose fields it writes.
template <class Page>
void calculateWith(CForm2Dlist& list, int formNo, int pageId)
{
    if (!list.findForm(formNo, 1))
        return;
    Page page(&list, pageId, 1);
    page.recalculate();
}

// The forms brought up to date after the main form's chain, in this order, with the page named.
constexpr std::pair<int, int> kDependentForms[] = {
    {265, 265015}, {310, 310005}, {310, 310010}, {312, 312005}, {312, 312010}, {900, 900000}, {910, 910000},
    {905, 905000}, {915, 915000}, {920, 920000}, {925, 925000}, {980, 980000}, {983, 983000}, {981, 981000},
    {984, 984000}, {985, 985000}, {986, 986000}, {990, 990000}, {991, 991000},
};

} // namespace

void WMain::onMainFormChanged()
{
    // The pages of the chain read the same settings many times over.
    const kit::RegistryReadScope settingsRead;
    CForm2Dlist& list = document_.formList;
    recalculateReturnForms();
    switch (findMainForm(list, 1)) {
    case 102:
        recalculateCapitalPages();
        recalculatePersonReturn(1);
        recalculatePageInstances(102005);
        refreshFormByNumber(form::F1MAN, 103000);
        break;
    case 135: recalculateCompanyReturn(1); break;
    case 140: recalculatePartnershipReturn(1); break;
    case 190: recalculateFoundationReturn(1); break;
    default:
        recalculateCapitalPages();
        recalculatePersonReturn(1);
        break;
    }
    {
        // The report pages follow the data forms' refreshes: a report's refresh of the calculation
        // that would repeat one of them is left out.
        const PersonCalculationScope calculation;
        for (const auto& [formNo, pageId] : kDependentForms)
            refreshFormByNumber(formNo, pageId);
    }
    // The return is filed by SRU export when an instance of series 1 is an SRU form, and not when
    // the series holds only others; a series without instances leaves the flag as it is. The flag is
    // set once: the extension record it lives in is packed anew with each setting.
    int viaSru = -1;
    for (int a = list.firstAttachmentNumber(1); a; a = list.nextAttachmentNumber(a, 1)) {
        const CFormInstance* f = list.findInSeries(a, 1);
        if (!f)
            continue;
        viaSru = CVtForm::isSruExportForm(f->formNo) ? 1 : 0;
        if (viaSru == 1)
            break;
    }
    if (viaSru >= 0)
        document_.privatePart.setExportViaSRU(viaSru);
}

void WMain::refreshFormByNumber(int formNo, int pageId)
{
    CForm2Dlist& list = document_.formList;
    // Only the person's calculation and its reports are watched by a person calculation scope; the
    // refresh of a form the return holds no instance of does nothing.
    const bool personCalculation =
        formNo == 900 || formNo == 910 || formNo == 980 || formNo == 981 || formNo == 983 || formNo == 984;
    if (!personCalculation && (formNo == form::F1MAN || list.firstInstance(formNo)))
        PersonCalculationScope::forget();
    const auto pages = [&](std::initializer_list<int> ids) {
        if (list.findForm(formNo, 1))
            for (const int p : ids)
                recalculatePageInstances(p);
    };
    switch (formNo) {
    case form::F1MAN:
        if (!list.findForm(form::INK1, 1))
            return;
        if (!list.findForm(form::F1MAN, 1) && !ensureForm(form::F1MAN, 1))
            return;
        recalculatePageInstances(103000);
        recalculatePageInstances(103005);
        return;
    case 265:
        if (list.firstInstance(265))
            recalculatePageInstances(265015);
        return;
    case 310:
    case 312:
        if ((pageId == formNo * 1000 + 5 || pageId == formNo * 1000 + 10) && list.firstInstance(formNo))
            recalculatePageInstances(pageId);
        return;
    case 900:
    case 910:
        if (list.findForm(formNo, 1))
            refreshPersonCalculation(list, formNo == 910);
        return;
    case 905: calculateWith<CBS_1>(list, formNo, formNo); return;
    case 915: calculateWith<CBSNY_1>(list, formNo, formNo); return;
    case 920: calculateWith<CSS_1>(list, formNo, formNo); return;
    case 925: calculateWith<CSSNY_1>(list, formNo, formNo); return;
    case 955: calculateWith<CBESK_1>(list, formNo, formNo * 1000); return;
    case 980: calculateWith<CKUND_1>(list, formNo, formNo * 1000); return;
    case 981: pages({981000, 981005, 981010}); return;
    case 983: calculateWith<CKUNDNY_1>(list, formNo, formNo * 1000); return;
    case 984: pages({984000, 984005, 984010}); return;
    case 985: calculateWith<CBOLAGSRAPPORT_1>(list, formNo, formNo * 1000); return;
    case 986: calculateWith<CBOLAGSRAPPORTNY_1>(list, formNo, formNo * 1000); return;
    case 990: calculateWith<CSTIFTELSERAPPORT_1>(list, formNo, formNo * 1000); return;
    case 991: calculateWith<CSTIFTELSERAPPORTNY_1>(list, formNo, formNo * 1000); return;
    default: return;
    }
}

std::vector<ParentRuleTable> programParentRules()
{
    return wingParentRules();
}

int WMain::chooseParentForm(int mainFormNo, int formNo)
{
    // The return, the settings and the user as the wings' rules see them.
    class Choice : public ParentChoice {
    public:
        explicit Choice(WMain& w) : w_(w) {}
        bool exists(int f) override
        {
            const int first = w_.document_.formList.firstInstance(f);
            return first && w_.document_.formList.findForm(f, first);
        }
        bool askYes(const RWCString& text) override { return w_.question(text) == kit::mb::IdYes; }
        long setting(const char* key) override { return w_.settings_ ? w_.settings_->getInt(key) : 0; }

    private:
        WMain& w_;
    } choice(*this);
    static const std::vector<ParentRuleTable> rules = programParentRules();
    return chooseParentByRules(rules, choice, mainFormNo, formNo);
}

// ---- Tree texts ----

namespace {

// The field holding the name the tree shows beside an instance's caption; 0 for none.
int treeNameField(int formNo)
{
    static constexpr std::pair<int, int> fields[] = {
        {110, 110000006}, {115, 115000003}, {150, 150000013}, {155, 155000013}, {180, 180000003},
        {195, 195000006}, {196, 196000003}, {197, 197000003}, {200, 200000003}, {205, 205000005},
        {206, 206000003}, {207, 207000004}, {215, 215000003}, {270, 270000004}, {272, 272000004},
        {275, 275000013}, {280, 280000013}, {300, 300000001}, {335, 335000004}, {351, 351000002},
        {420, 420000010}, {421, 421000010}, {423, 423000010}, {424, 424000010}, {430, 430000016},
        {500, 500000002}, {505, 505000008}, {510, 510000008}, {515, 515000008}, {520, 520000002},
        {525, 525000002}, {540, 540000003}, {542, 542000003}, {555, 555000002}, {585, 585000002},
        {590, 590000004}, {620, 620000003}, {630, 630000002}, {640, 640000003}, {645, 645000003},
        {945, 945000006},
    };
    for (const auto& [form, field] : fields)
        if (form == formNo)
            return field;
    return 0;
}

// The name the tree shows beside an instance: empty when the form has no name field or its pages do
// not hold the one the table names (some statements carry no name line), so no read error is raised.
RWCString treeName(const CUxForm& values, int formNo, int instance)
{
    RWCString name;
    if (const int field = treeNameField(formNo); field && values.findValue(field, instance))
        values.getFieldText(name, field, instance);
    return name;
}

} // namespace

void WMain::getFormCaption(RWCString& out, int formNo, int instance)
{
    UXMain::getFormCaption(out, formNo, instance);
    // The tree's table of name fields, without K10A: its caption stays plain.
    if (formNo == 207)
        return;
    const RWCString name = treeName(CUxForm(&document_.formList, 0, 0), formNo, instance);
    if (!name.isNull())
        out = out + ": " + name;
}

void WMain::getFormInstanceTreeInfo(int formNo, int instance, int& kind, kit::gui::Color& colour, RWCString& text,
                                    int& markedForPrint, int& markedFinished)
{
    UXMain::getFormInstanceTreeInfo(formNo, instance, kind, colour, text, markedForPrint, markedFinished);
    const CUxForm values(&document_.formList, 0, 0);
    if (!values.formExists(formNo, instance)) {
        if (!document_.privatePart.getComments().isNull())
            kind = 4;
        return;
    }
    RWCString name;
    if (formNo == 945 && instance != 0) {
        RWCString remarkKind;
        values.getFieldText(remarkKind, 945000005, instance);
        if (remarkKind == "Fel") {
            colour = kit::gui::Color::rgb(255, 94, 94);
            kind = 1;
        } else if (remarkKind == "Varning") {
            colour = kit::gui::Color::rgb(255, 202, 149);
            kind = 2;
        } else if (remarkKind == "Tips") {
            colour = kit::gui::Color::rgb(255, 255, 196);
            kind = 3;
        }
    }
    name = treeName(values, formNo, instance);
    RWCString caption;
    UXMain::getFormCaption(caption, formNo, instance);
    text = name.isNull() ? caption : caption + ": " + name;
    if (formNo == 390)
        text = "Preliminärdeklaration";
    if (instance > 1)
        if (const std::size_t dash = text.index("-"); dash != RW_NPOS)
            text = text(dash + 1, text.length() - dash - 1);
    if (formNo == 945)
        text = name;
}
