/*
 * Collects a person's answers and file picks in a wizard and leaves them in the page controls,
 * where the run reads them afterwards. The wizard adds its pages in a fixed order, then ticks and
 * disables what the open return already decides, and last fills the import lists from that return.
 * Pages bind clicks through onClick and pairRadios and look their rows up in constant tables of
 * control ids. Next and Back pass over a page whose questions do not apply, and Next also sets
 * which import rows are usable. Pages count from 1 in guidePage but from 0 in currentPage.
 */
#include "newreturn/GuidePerson.h"

#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/Settings.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "newreturn/FormGuideHost.h"
#include "newreturn/GuideFileChoosers.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <memory>

namespace {

using kit::gui::zCheckBox;
using kit::gui::zComboBoxStatic;
using kit::gui::zPushButton;

const char* const kOverwriteWarning =
    "Obs! Befintlig import kommer att skrivas över om du väljer att importera till denna blankett";
// These labels are compared as well as shown: onTargetChosen tells a new RN2 or N1 from an
// existing one by this text, so list entry and comparison have to share the constant.
const char* const kNewRn2 = "Ny RN2";
const char* const kNewRn2a = "Ny RN2 A";
const char* const kNewN1 = "Ny N1(BN1)";
const char* const kOverwriteSetting = "guideFysiker\\overwriteBN6";

// A quiet reader of the open return: forms without definitions yet read as empty.
std::unique_ptr<CUxForm> accessor(CForm2Dlist& list)
{
    // Opened on 102000, yet it reads other forms by the full field id: 281000005 is field 5 of
    // form 281, in the instance the call names.
    auto f = std::make_unique<CUxForm>(&list, 102000, 1);
    f->setRecalculating(1);
    return f;
}

// Looks for instance 1 only, so a form present just under a higher number counts as not held.
bool holds(CForm2Dlist& list, int formNo) { return list.findForm(formNo, 1) != nullptr; }

zComboBoxStatic* combo(CDialogPage& page, int id) { return dynamic_cast<zComboBoxStatic*>(page.control(id)); }

// The help topics of the pages, in page order; page 8 has none.
constexpr int kHelpTopics[8] = {2509, 2510, 2511, 2512, 2513, 2514, 2515, 0};

} // namespace

// ---- CGuidePage ----

CGuidePage::CGuidePage(kit::gui::Window* parent, int resourceId, FormGuideHost& host)
    : CDialogPage(parent, resourceId), host_(host)
{
}

// The control's type picks the handler; an id with no control, or one of another type, is passed
// over silently. Derived pages hand in their own methods cast to the base type, which works only
// because `this` is that same derived page when the handler runs.
void CGuidePage::onClick(int id, void (CGuidePage::*fn)(int))
{
    kit::gui::zControl* c = control(id);
    if (auto* b = dynamic_cast<zPushButton*>(c))
        b->setClickHandler([this, fn, id](zPushButton*) {
            (this->*fn)(id);
            return 1;
        });
    else if (auto* box = dynamic_cast<zCheckBox*>(c))
        box->setClickHandler([this, fn, id](zCheckBox*) {
            (this->*fn)(id);
            return 0;
        });
    else if (auto* list = dynamic_cast<zComboBoxStatic*>(c))
        list->setSelectionChangeHandler([this, fn, id](zComboBoxStatic*) {
            (this->*fn)(id);
            return 0;
        });
}

void CGuidePage::pairRadios(int first, int second)
{
    for (int id : {first, second})
        if (auto* r = dynamic_cast<kit::gui::zRadioButton*>(control(id)))
            r->setClickHandler([this, first, second](kit::gui::zRadioButton* clicked) {
                // For the pair 270 and 271, a click on 271 clears 270 and then sets 271, so
                // exactly one is on afterwards.
                setField(clicked->id() == first ? second : first, 0);
                setField(clicked->id(), 1);
                return 0;
            });
}

// Reports without blocking: a wrong number stays in the field and the callers go on to the base
// validation. Only a valid text of exactly ten characters is rewritten; one typed with its hyphen
// has eleven and is left alone.
void CGuidePage::checkIdentityNumber(int id)
{
    const RWCString number = getXField(id);
    if (!isValidPersonNumber(number))
        showMessage("Felaktigt person/organisationsnummer.");
    else if (number.length() == 10)
        setField(id, formatPersonNumber(number));
}

void CGuidePage::enableControls(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (kit::gui::zControl* c = control(id))
            c->enable(on);
}

// ---- Page 1: businesses ----

DGuideFysikerPage1::DGuideFysikerPage1(kit::gui::Window* parent, FormGuideHost& host)
    : CGuidePage(parent, 659, host)
{
    for (int id : {180, 234})
        onClick(id, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage1::onBusinessClicked));
    // Whether the business is active or passive decides where INK1 takes its result.
    pairRadios(270, 271);
}

// The two kinds of business exclude each other.
void DGuideFysikerPage1::onBusinessClicked(int id)
{
    // Acts only on a tick. Removing a tick leaves both boxes empty, which is a valid answer: the
    // wizard then skips the import page.
    if (getCField(id))
        setField(id == 180 ? 234 : 180, 0);
}

// ---- Page 2: SIE imports ----

DGuideFysikerPage2::DGuideFysikerPage2(kit::gui::Window* parent, FormGuideHost& host)
    : CGuidePage(parent, 660, host)
{
    setField(262, 1);
    for (const ImportRow& r : {rn2Row, rn2aRows[0], rn2aRows[1], n1Row}) {
        onClick(r.target, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage2::onTargetChosen));
        onClick(r.browse, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage2::onBrowse));
    }
    // The account plans exclude each other.
    for (int id : {262, 263})
        if (auto* r = dynamic_cast<kit::gui::zRadioButton*>(control(id)))
            r->setClickHandler([this](kit::gui::zRadioButton* clicked) {
                setField(clicked->id() == 262 ? 263 : 262, 0);
                setField(clicked->id(), 1);
                return 0;
            });
    CSettings* s = host.settings();
    setField(138, s && s->getInt(kOverwriteSetting) != 0 ? 1 : 0);
    onClick(138, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage2::onOverwriteClicked));
    if (!holds(host.formList(), form::BN6))
        if (kit::gui::zControl* c = control(138))
            c->hide();
}

void DGuideFysikerPage2::fillTargetLists()
{
    CForm2Dlist& list = host_.formList();
    auto f = accessor(list);
    if (zComboBoxStatic* c = combo(*this, rn2Row.target)) {
        c->clear();
        c->add("");
        c->add(holds(list, form::RN2) ? "RN2" : kNewRn2);
        c->select(0);
    }
    // Runs parallel to the entries, so an entry's index finds its instance. With RN2A 1 and 3 in
    // the return the entries are the empty one, "Bil. 1", "Bil. 3" and "Ny RN2 A", and the vector
    // is 0, 1, 3, 0. An entry added to one but not the other would send imports to a wrong
    // instance.
    rn2aInstances_.assign(1, 0);
    std::vector<RWCString> entries(1);
    for (int i = list.firstInstance(form::RN2A); i; i = list.nextInstance(form::RN2A, i)) {
        rn2aInstances_.push_back(i);
        entries.push_back("Bil. " + doubleToString(i, 0) + ": RN2A Nummer " +
                          doubleToString(f->getFieldValue(281000005, i), 0));
    }
    rn2aInstances_.push_back(0);
    entries.push_back(kNewRn2a);
    for (const ImportRow& r : rn2aRows)
        if (zComboBoxStatic* c = combo(*this, r.target)) {
            c->clear();
            for (const RWCString& e : entries)
                c->add(e);
            c->select(0);
        }
    if (zComboBoxStatic* c = combo(*this, n1Row.target)) {
        c->clear();
        c->add("");
        if (holds(list, form::N1)) {
            RWCString name;
            f->getFieldText(name, 150000013, 1);
            // A business without a name still needs a nonempty entry, because onBrowse takes an
            // empty text as no target chosen.
            c->add(name.isNull() ? RWCString("N1 (BN1)") : name);
        } else {
            c->add(kNewN1);
        }
        c->select(0);
    }
}

// The new entry is known by being last. The count test keeps out an unfilled list, where a
// selection of -1 would equal count() - 1.
bool DGuideFysikerPage2::isNewRn2aEntry(int row)
{
    zComboBoxStatic* c = combo(*this, rn2aRows[row - 1].target);
    return c && c->count() > 0 && c->selected() == c->count() - 1;
}

int DGuideFysikerPage2::targetInstance(int row)
{
    transferAll();
    zComboBoxStatic* c = combo(*this, rn2aRows[row - 1].target);
    if (!c || c->selected() <= 0)
        return 0;
    if (isNewRn2aEntry(row)) {
        const CForm2Dlist& list = host_.formList();
        // The new number has to be free for both forms: with RN2A up to 2 and N2A up to 3 it is 4.
        // It is worked out afresh at each call, so a second new row gets 5 only once the first
        // row's forms exist.
        return std::max(list.lastInstance(form::RN2A), list.lastInstance(form::N2A)) + 1;
    }
    const auto at = static_cast<std::size_t>(c->selected());
    return at < rn2aInstances_.size() ? rn2aInstances_[at] : 0;
}

void DGuideFysikerPage2::enableRow(const ImportRow& row, bool on)
{
    enableControls({row.target, row.exportFrom, row.share, row.browse}, on);
}

void DGuideFysikerPage2::onTargetChosen(int id)
{
    zComboBoxStatic* c = combo(*this, id);
    if (!c || c->selected() < 0)
        return;
    bool existing;
    if (id == rn2aRows[0].target || id == rn2aRows[1].target) {
        // RN2A entries have varying texts, so an existing one is told by position, neither first
        // nor last. In a list of just the empty entry and "Ny RN2 A", index 1 is the last and no
        // warning comes.
        existing = c->selected() != 0 && c->selected() != c->count() - 1;
    } else {
        const RWCString chosen = c->itemText(c->selected());
        existing = !chosen.isNull() && chosen != (id == rn2Row.target ? kNewRn2 : kNewN1);
    }
    if (existing)
        showMessage(kOverwriteWarning);
}

void DGuideFysikerPage2::onBrowse(int id)
{
    const ImportRow* row = nullptr;
    for (const ImportRow* r : {&rn2Row, &rn2aRows[0], &rn2aRows[1], &n1Row})
        if (r->browse == id)
            row = r;
    if (!row)
        return;
    if (getComboBoxField(row->target).isNull()) {
        showMessage("Ange först till vilken blankett du vill importera");
        return;
    }
    transferAll();
    RWCString file, name, number;
    chooseSieFile(host_.settings(), file, name, number);
    // A cancelled chooser hands back empty texts and these are written too, so a cancel replaces
    // an earlier pick instead of keeping it.
    setField(row->file, kit::displayPath(file));
    setField(row->exportFrom, name);
}

void DGuideFysikerPage2::onOverwriteClicked(int)
{
    // Stored at the click, so the choice remains even when the guide is then cancelled.
    if (CSettings* s = host_.settings())
        s->setInt(kOverwriteSetting, getCField(138));
}

// ---- Page 4: partnerships and closely-held companies ----

namespace {
struct FileRow {
    int browse, number, file;
};
// The person's run repeats the number and file ids of these tables to read the same controls; a
// changed id has to be changed in both places.
constexpr FileRow kPartnershipRows[3] = {{161, 103, 104}, {174, 107, 108}, {119, 112, 140}};
constexpr FileRow kClosedCompanyRows[3] = {{142, 216, 211}, {254, 212, 213}, {259, 214, 220}};
constexpr FileRow kCohabitantRow{161, 103, 104};
constexpr FileRow kChildRows[6] = {{174, 106, 107}, {119, 108, 110}, {142, 112, 140},
                                   {254, 216, 211}, {259, 212, 213}, {268, 214, 220}};
} // namespace

DGuideFysikerPage4::DGuideFysikerPage4(kit::gui::Window* parent, FormGuideHost& host)
    : CGuidePage(parent, 662, host)
{
    for (const FileRow* rows : {kPartnershipRows, kClosedCompanyRows})
        for (int k = 0; k < 3; ++k)
            onClick(rows[k].browse, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage4::onBrowse));
}

int DGuideFysikerPage4::validateField(int id)
{
    for (const FileRow* rows : {kPartnershipRows, kClosedCompanyRows})
        for (int k = 0; k < 3; ++k)
            if (rows[k].number == id)
                checkIdentityNumber(id);
    return CGuidePage::validateField(id);
}

void DGuideFysikerPage4::onBrowse(int id)
{
    transferAll();
    RWCString file, number;
    for (const FileRow& r : kPartnershipRows)
        if (r.browse == id) {
            chooseReturnFile(host_.settings(), "Hämta Handelsbolagsfiler", file, number);
            setField(r.file, kit::displayPath(file));
            setField(r.number, number);
            return;
        }
    for (const FileRow& r : kClosedCompanyRows)
        if (r.browse == id) {
            chooseTrulsigFile(host_.settings(), file, number);
            setField(r.file, kit::displayPath(file));
            setField(r.number, number);
            return;
        }
}

// ---- Page 5: joint taxation ----

DGuideFysikerPage5::DGuideFysikerPage5(kit::gui::Window* parent, FormGuideHost& host)
    : CGuidePage(parent, 663, host)
{
    onClick(kCohabitantRow.browse, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage5::onBrowse));
    for (const FileRow& r : kChildRows)
        onClick(r.browse, static_cast<void (CGuidePage::*)(int)>(&DGuideFysikerPage5::onBrowse));
    // The run writes the relation of all six child rows when it fills FAM, also for rows without a
    // file, so each list starts on its first entry.
    for (int id : {102, 114, 238, 239, 237, 240})
        if (zComboBoxStatic* c = combo(*this, id))
            c->select(0);
}

int DGuideFysikerPage5::validateField(int id)
{
    if (id == kCohabitantRow.number)
        checkIdentityNumber(id);
    for (const FileRow& r : kChildRows)
        if (r.number == id)
            checkIdentityNumber(id);
    return CGuidePage::validateField(id);
}

void DGuideFysikerPage5::onBrowse(int id)
{
    transferAll();
    RWCString file, number;
    if (id == kCohabitantRow.browse) {
        chooseReturnFile(host_.settings(), "Hämta sambofil", file, number);
        setField(kCohabitantRow.file, kit::displayPath(file));
        setField(kCohabitantRow.number, number);
        return;
    }
    for (const FileRow& r : kChildRows)
        if (r.browse == id) {
            chooseReturnFile(host_.settings(), "Hämta barn/föräldra-fil", file, number);
            setField(r.file, kit::displayPath(file));
            setField(r.number, number);
            return;
        }
}

// ---- The wizard ----

DGuideFysiker::DGuideFysiker(kit::gui::Window* owner, FormGuideHost& host)
    : CWizardDialog(owner, 659, zWizardDialog::HelpButton, "BlankettGuide"), host_(host)
{
    // The order of these calls gives the numbers guidePage uses, and importPage casts page 2
    // without a check, so DGuideFysikerPage2 has to stay second.
    addPage(new DGuideFysikerPage1(this, host));
    addPage(new DGuideFysikerPage2(this, host));
    auto* holdings = new CGuidePage(this, 661, host);
    holdings->pairRadios(270, 271);
    addPage(holdings);
    addPage(new DGuideFysikerPage4(this, host));
    addPage(new DGuideFysikerPage5(this, host));
    for (int id : {664, 665, 666})
        addPage(new CGuidePage(this, id, host));
    presetFromReturn();
    importPage().fillTargetLists();
}

DGuideFysiker::~DGuideFysiker() = default;

CDialogPage& DGuideFysiker::guidePage(int number) const { return *static_cast<CDialogPage*>(page(number - 1)); }

DGuideFysikerPage2& DGuideFysiker::importPage() const { return static_cast<DGuideFysikerPage2&>(guidePage(2)); }

void DGuideFysiker::presetFromReturn()
{
    CForm2Dlist& list = host_.formList();
    if (findMainForm(list, 1) != 102)
        return;
    auto disable = [](CDialogPage& p, std::initializer_list<int> ids) {
        for (int id : ids)
            if (kit::gui::zControl* c = p.control(id))
                c->enable(false);
    };
    CDialogPage& businesses = guidePage(1);
    // The tick matters as much as the disabling: updateImportRows sets the rows from the ticks
    // alone at Next, and without it the row disabled here would be enabled again.
    if (holds(list, form::N2)) {
        businesses.setField(180, 1);
        disable(businesses, {180, 234});
        importPage().enableRow(DGuideFysikerPage2::n1Row, false);
    }
    if (holds(list, form::N1)) {
        businesses.setField(234, 1);
        disable(businesses, {234, 180});
        importPage().enableRow(DGuideFysikerPage2::rn2Row, false);
    }
    // An existing FAM closes the whole page, as the run fills FAM only when the return has none.
    if (holds(list, form::FAM)) {
        CDialogPage& joint = guidePage(5);
        for (kit::gui::zControl* c : joint.controls())
            c->enable(false);
    }
    if (holds(list, form::K4))
        disable(guidePage(7), {236, 241});
}

void DGuideFysiker::updateImportRows()
{
    CDialogPage& businesses = guidePage(1);
    DGuideFysikerPage2& imports = importPage();
    imports.enableRow(DGuideFysikerPage2::n1Row, !businesses.getCField(180));
    imports.enableRow(DGuideFysikerPage2::rn2Row, !businesses.getCField(234));
}

// To skip a page, the current page is first moved onto the unwanted one and the base class steps
// on from there. With neither 180 nor 234 ticked, index 0 becomes 1 and the import page is passed
// by; with neither 139 nor 233 ticked, index 2 becomes 3.
int DGuideFysiker::onNext(kit::CommandEvent& e)
{
    CDialogPage& businesses = guidePage(1);
    CDialogPage& holdings = guidePage(3);
    if (currentPage() == 0 && !businesses.getCField(180) && !businesses.getCField(234))
        setCurrentPage(1);
    else if (currentPage() == 2 && !holdings.getCField(139) && !holdings.getCField(233))
        setCurrentPage(3);
    updateImportRows();
    return CWizardDialog::onNext(e);
}

// Uses the conditions of onNext, so a page skipped going forward is not met going back: from index
// 4 without holdings, 3 is set first and the step ends at 2. A change to one method belongs in the
// other too.
int DGuideFysiker::onBack(kit::CommandEvent& e)
{
    CDialogPage& businesses = guidePage(1);
    CDialogPage& holdings = guidePage(3);
    if (currentPage() == 2 && !businesses.getCField(180) && !businesses.getCField(234))
        setCurrentPage(1);
    else if (currentPage() == 4 && !holdings.getCField(139) && !holdings.getCField(233))
        setCurrentPage(3);
    return CWizardDialog::onBack(e);
}

int DGuideFysiker::onHelp(kit::CommandEvent&)
{
    // kind_ starts at 0, so help stays off until setKind is called. The bounds protect the array
    // index, and a topic of 0 shows nothing.
    if (kind_ != 102 || currentPage() < 0 || currentPage() >= 8)
        return 0;
    if (const int topic = kHelpTopics[currentPage()])
        host_.showHelp(topic);
    return 0;
}
