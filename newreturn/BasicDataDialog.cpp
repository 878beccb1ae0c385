/*
 * Moves a return's basic data between the dialog's numbered controls and a CPrivatePart, and from
 * the controls on to the tax forms. onCreated binds the handlers and the fields are filled from
 * the part; validateField then acts on the control number, and a changed municipality, parish or
 * code leads through lookupRates to a table record and new rates. storeToPrivatePart writes
 * everything back. The mode flags and the part may be set before the controls exist, so several
 * methods just note the wish and onCreated carries it out. Combos and radio groups are translated
 * by parallel tables whose order matters.
 */
#include "newreturn/BasicDataDialog.h"

#include "clients/ClientDatabase.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/ShownNames.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "core/StringUtil.h"
#include "dialogs/EditCommands.h"
#include "document/PrivatePart.h"
#include "forms/model/BasicData.h"
#include "forms/model/Catalogue.h"
#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"
#include "kit/gui/Application.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/Resources.h"
#include "kit/ui/Gateway.h"

// In the order of kKindForms, entry by entry. The combo is filled from these texts and
// storeChoices compares its text with them, so a changed text needs no other change, but a changed
// order does.
const char* const DBasuppgifter::kindTexts[4] = {"Allmän självdeklaration", "Bolagsdeklaration",
                                                 "Stiftelsedeklaration", "Handelsbolagsdeklaration"};

namespace {

using kit::gui::zCheckBox;
using kit::gui::zComboBoxStatic;
using kit::gui::zStringEdit;

// The form number behind each entry of kindTexts: entry 2, the foundation, is form 190.
// formNoToDeklarationstyp turns it into the value the part holds.
constexpr int kKindForms[4] = {102, 135, 190, 140};
// Civil-status entries of combo 114 and the codes they stand for.
constexpr int kCivilCodes[4] = {0, 1, 2, 4};
constexpr int kDeferralIds[3] = {143, 145, 146};
// Parallel to kStatusCodes: button 147 stands for code 32, 148 for 0, 149 for 1, 150 for 2, 151
// for 4 and 152 for 8.
constexpr int kStatusIds[6] = {147, 148, 149, 150, 151, 152};
constexpr int kStatusCodes[6] = {32, 0, 1, 2, 4, 8};
// loadFromPrivatePart fills these from an array in the same order. The last one is 137, not 135,
// since 135 and 136 are check boxes.
constexpr int kDateIds[9] = {127, 128, 129, 130, 131, 132, 133, 134, 137};

constexpr const char* kByNameTable = "KOMM0701.ARR";
constexpr const char* kByCodeTable = "KOMM0702.ARR";
constexpr const char* kPostalTable = "postnr00.dta";

RWCString trimmed(const RWCString& s)
{
    return trimLeft(trimRight(s));
}

// The tables write rates with a decimal comma: " 20,50 " becomes 20.5.
double rateValue(const RWCString& text)
{
    return stringToDouble(commaToPoint(trimmed(text)));
}

} // namespace

DBasuppgifter::DBasuppgifter(kit::gui::Window* owner) : CDialog(owner, resourceId) {}

DBasuppgifter::~DBasuppgifter()
{
    disconnectClientRegister();
}

// The order counts. Defaults go in first so that the loaded fields can replace them, and the
// handlers are bound before CDialog's part runs. What depends on loaded values, such as the
// own-rates box, comes after it.
void DBasuppgifter::onCreated()
{
    // Construction defaults, then the mode; CDialog's own part loads the fields.
    setField(125, 1);
    setField(116, 1);
    setComboIndex(114, 0);
    checkRadio(kDeferralIds, 3, 143);
    checkRadio(kStatusIds, 6, 147);
    setPostnummerFormat(false);
    if (kit::gui::zControl* c = control(144))
        c->hide();
    if (kindsWanted_)
        fillDeklarationstypList();
    // The kind of an existing return cannot be changed here, so its combo is disabled; a new
    // return gets its own caption instead.
    if (!existingReturn_)
        setCaption("Ny deklaration");
    else if (kit::gui::zControl* c = control(102))
        c->enable(false);

    // Each radio group keeps one button checked.
    auto group = [this](const int* ids, int count) {
        // The handlers keep the pointer `ids` after this function has returned, so the array
        // passed must have static lifetime, as the two tables have.
        for (int k = 0; k < count; ++k)
            if (auto* r = dynamic_cast<kit::gui::zRadioButton*>(control(ids[k])))
                r->setClickHandler([this, ids, count](kit::gui::zRadioButton* clicked) {
                    checkRadio(ids, count, clicked->id());
                    return 0;
                });
    };
    group(kDeferralIds, 3);
    group(kStatusIds, 6);
    if (auto* c = dynamic_cast<zComboBoxStatic*>(control(114)))
        c->setSelectionChangeHandler([this](zComboBoxStatic*) {
            onCivilstandChanged();
            return 0;
        });
    // Binds a check box to a method without arguments. A control that is missing or of another
    // type is passed over.
    auto onCheck = [this](int id, void (DBasuppgifter::*fn)()) {
        if (auto* c = dynamic_cast<zCheckBox*>(control(id)))
            c->setClickHandler([this, fn](zCheckBox*) {
                (this->*fn)();
                return 0;
            });
    };
    onCheck(116, &DBasuppgifter::onKyrkanClicked);
    onCheck(121, &DBasuppgifter::onEgnaKommunalskatterClicked);
    onCheck(136, &DBasuppgifter::onSruLamnadClicked);
    onCheck(138, &DBasuppgifter::onEgenBilagenumreringClicked);
    onCheck(125, &DBasuppgifter::onKommuniceraClicked);
    if (auto* b = dynamic_cast<kit::gui::zPushButton*>(control(142)))
        b->setClickHandler([this](kit::gui::zPushButton*) {
            onImportClicked();
            return 1;
        });
    if (auto* c = dynamic_cast<zCheckBox*>(control(139)))
        c->setClickHandler([this](zCheckBox* box) {
            setPostnummerFormat(box->isChecked());
            return 0;
        });
    if (auto* b = dynamic_cast<kit::gui::zPushButton*>(control(119)))
        b->setClickHandler([this](kit::gui::zPushButton*) {
            onKommunClicked();
            return 1;
        });
    if (auto* b = dynamic_cast<kit::gui::zPushButton*>(control(141)))
        b->setClickHandler([](kit::gui::zPushButton*) {
            kit::DesktopRequest r;
            r.kind = kit::DesktopRequest::ShowHelp;
            r.target = getProgramFolder() + "\\veltoran.chm";
            r.helpContext = 1022;
            kit::gateway().desktop(r);
            return 1;
        });
    CDialog::onCreated();
    // From here on setPart and setImportMode act at once; before this they leave the work to
    // onCreated and loadFields.
    created_ = true;
    enableOwnRates(getCField(121) != 0);
    // Companies, foundations and partnerships have no person's fields.
    if (existingReturn_ && part_)
        for (int form : {135, 140, 190})
            if (part_->getDeklarationstyp() == formNoToDeklarationstyp(form, 1))
                showPersonFields(false);
    // Repeats a request made before the controls existed; now created_ is set and it takes effect.
    // It comes after enableOwnRates, which could otherwise enable rate fields again.
    if (importMode_)
        setImportMode();
    if (useClientRegister) {
        // Connected after the fields are loaded, so an existing return already shows its number
        // when its client is fetched.
        connectClientRegister();
        if (existingReturn_)
            fetchClient();
    }
}

// Call this before the dialog is created: onCreated and loadFields read the flag to choose between
// defaults and the part's values.
void DBasuppgifter::setExistingReturnMode()
{
    existingReturn_ = true;
}

void DBasuppgifter::setNewReturnMode()
{
    existingReturn_ = false;
    setCaption("Ny deklaration");
}

// Can be called before or after creation. Before it, just the flag is set, and onCreated calls
// this again.
void DBasuppgifter::setImportMode()
{
    importMode_ = true;
    if (!created_)
        return;
    // Everything is switched off first, then OK, control 2 and the help button 141 are switched on
    // again, so the data can be seen but not edited before importing.
    for (kit::gui::zControl* c : controls())
        c->enable(false);
    for (int id : {1, 2, 141})
        if (kit::gui::zControl* c = control(id))
            c->enable(true);
    if (kit::gui::zControl* ok = control(1)) {
        ok->setText("Importera");
        ok->setFocus();
    }
}

// If the combo does not exist yet, the flag makes onCreated fill it later. Otherwise the list is
// rebuilt and the first kind selected, so an earlier choice is lost.
void DBasuppgifter::fillDeklarationstypList()
{
    kindsWanted_ = true;
    auto* c = dynamic_cast<zComboBoxStatic*>(control(102));
    if (!c)
        return;
    c->clear();
    for (const char* k : kindTexts)
        c->add(k);
    c->select(0);
}

// Keeps the pointer, not a copy, so the part must stay alive as long as the dialog uses it. Before
// creation nothing is loaded here; loadFields does it then. For a new return the controls keep
// their defaults.
void DBasuppgifter::setPart(CPrivatePart* part)
{
    part_ = part;
    if (created_ && existingReturn_ && part_)
        loadFromPrivatePart();
}

// The part's values go in after the base class has loaded its own, and so win over them.
int DBasuppgifter::loadFields()
{
    CDialog::loadFields();
    if (existingReturn_ && part_)
        loadFromPrivatePart();
    return 1;
}

void DBasuppgifter::showPersonFields(bool show)
{
    // Labels share the id -1 and can be told apart by their text alone. A text here must equal the
    // one in the dialog exactly, line breaks included, or the label stays visible beside a hidden
    // field.
    static const char* const labels[] = {"Civilstånd:",  "Församling:",       "Läns kommun\r\nförsamlingskod:",
                                         "Egen kom.skatt:", "Varav kyrkoavgift:", "Kommunalskatt:",
                                         "Kyrkoavgift:", "Begravningsavgift:", "Total skatt:",
                                         "Huvudblankett:"};
    for (kit::gui::zControl* c : controls()) {
        bool hit = false;
        if (c->id() == -1)
            for (const char* l : labels)
                hit = hit || c->text() == l;
        // The kind combo 102 is hidden too, along with its label "Huvudblankett:".
        for (int id : {117, 115, 120, 122, 123, 124, 121, 116, 102, 114})
            hit = hit || c->id() == id;
        if (!hit)
            continue;
        if (show)
            c->show();
        else
            c->hide();
    }
}

// ---- transfer between the part and the controls ----

void DBasuppgifter::loadFromPrivatePart()
{
    // Fills every group of controls from the part, and is also used after the part has been
    // replaced. Numbers, texts and flags go in directly; combos and radio groups follow in
    // loadChoices.
    if (!part_)
        return;
    const CPrivatePart& p = *part_;
    // Before field 107 is filled, so that the postal code meets the picture that belongs to it.
    setPostnummerFormat(p.getUtlandsktPostnummerformat() != 0);
    setField(103, p.getPersonalNo());
    setField(104, p.getNamn());
    setField(105, p.getCO());
    setField(106, p.getGatuadress());
    // A part without a postal code holds one blank, which the code's picture does not take.
    setField(107, trimmed(p.getPostnummer()));
    setField(108, p.getPostort());
    setField(110, p.getTelefonBostad());
    setField(111, p.getTelefonArbete());
    setField(112, p.getKundnummer());
    setField(140, p.getComments());
    setField(118, p.getKommun());
    setField(117, p.getForsamling());
    setField(115, p.getLkfKod());
    setField(120, p.getKommunalskatt());
    // The total is worked out here as in updateTotal, since the part does not supply it: 20.50 +
    // 1.00 + 0.25 shows as 21.75.
    setField(124, p.getKommunalskatt() + p.getKyrkoavgift() + p.getBegravningsavgift());
    setField(122, p.getKyrkoavgift());
    setField(123, p.getBegravningsavgift());
    setField(121, static_cast<int>(p.getEgnaKommunalskatter()));
    setField(116, static_cast<int>(p.getTillhorSvKyrkan()));
    setField(125, static_cast<int>(p.getKommunicera()));
    setField(126, p.getHandlaggare());
    // No fiscal year is the bare hyphen, which the picture puts in by itself.
    const RWCString rakenskapsar = p.getRakenskapsar();
    setField(113, rakenskapsar.length() < 2 ? RWCString() : rakenskapsar);
    setField(135, static_cast<int>(p.getLamnasViaSRU()));
    setField(136, static_cast<int>(p.getSRULamnad()));
    setField(144, static_cast<int>(p.getExportViaSRU()));
    const RWCString dates[9] = {p.getDatumAnstandEnligtPlan(), p.getDatumAnstandIndividuellt(),
                                p.getDatumEjPaborjad(),        p.getDatumPaborjad(),
                                p.getDatumFardig(),            p.getDatumHosKlient(),
                                p.getDatumUnderskriven(),      p.getDatumLamnadTillSKV(),
                                p.getDatumSRULamnad()};
    // The part's dates are shown with dashes; storeToPrivatePart takes them out again.
    for (int k = 0; k < 9; ++k)
        setField(kDateIds[k], formatDateWithDashes(dates[k]));
    setField(139, static_cast<int>(p.getUtlandsktPostnummerformat()));
    setField(138, static_cast<int>(p.getEgenBilagenumrering()));
    setField(109, p.getLand());
    loadChoices();
    // After field 121 is set: the three rate fields can be edited when the own-rates box is
    // checked.
    enableOwnRates(getCField(121) != 0);
    // Read back from the field, so later comparisons use the form it gives. A number equal to
    // lockedNumber_ does not cause a change of client, and one equal to checkedNumber_ is not
    // validated again at OK.
    lockedNumber_ = getXField(103);
    checkedNumber_ = lockedNumber_;
}

// Expects part_ to be set; the caller has checked it. A code that matches no table entry falls
// back to a default: the first kind, the first civil status, deferral 143 or status 147.
void DBasuppgifter::loadChoices()
{
    const CPrivatePart& p = *part_;
    int kind = 0;
    for (int k = 0; k < 4; ++k)
        if (p.getDeklarationstyp() == formNoToDeklarationstyp(kKindForms[k], 1))
            kind = k;
    setComboIndex(102, kind);

    int civil = 0;
    for (int k = 0; k < 4; ++k)
        if (p.getCivilstand() == kCivilCodes[k])
            civil = k;
    // An index, not a code: code 4 is found at k = 3 and selects the fourth entry.
    setComboIndex(114, civil);

    const double anstand = p.getAnstand();
    // Deferral 1 checks button 145 and 2 checks 146; other values check 143. storeChoices applies
    // the same pairs the other way.
    checkRadio(kDeferralIds, 3, anstand == 1 ? 145 : anstand == 2 ? 146 : 143);

    int status = 147;
    for (int k = 0; k < 6; ++k)
        if (p.getStatus() == kStatusCodes[k])
            status = kStatusIds[k];
    checkRadio(kStatusIds, 6, status);
}

// The counterpart of loadFromPrivatePart: a field added to one of them has to be added to the
// other. Nothing is validated here; okAction and validateField do that.
void DBasuppgifter::storeToPrivatePart()
{
    if (!part_)
        return;
    CPrivatePart& p = *part_;
    p.setPersonalNo(getXField(103));
    p.setNamn(getXField(104));
    p.setCO(getXField(105));
    p.setGatuadress(getXField(106));
    const RWCString postnummer = getXField(107);
    // An empty code is kept as one blank, which loading trims away again.
    p.setPostnummer(postnummer.isNull() ? RWCString(" ") : postnummer);
    p.setPostort(getXField(108));
    p.setLand(getXField(109));
    p.setTelefonBostad(getXField(110));
    p.setTelefonArbete(getXField(111));
    p.setKundnummer(getXField(112));
    const RWCString rakenskapsar = getXField(113);
    // An empty fiscal year is kept as "-". Loading treats a text shorter than two characters as no
    // year, so the field comes back empty.
    p.setRakenskapsar(rakenskapsar.isNull() ? RWCString("-") : rakenskapsar);
    p.setLkfKod(getXField(115));
    p.setForsamling(getXField(117));
    p.setKommun(getXField(118));
    p.setHandlaggare(getXField(126));
    p.setComments(getXField(140));
    p.setKommunalskatt(getField(120));
    p.setKyrkoavgift(getField(122));
    p.setBegravningsavgift(getField(123));
    // The part holds flags as numbers, 1.0 for checked and 0.0 for not.
    p.setEgnaKommunalskatter(getCField(121) ? 1.0 : 0.0);
    p.setTillhorSvKyrkan(getCField(116) ? 1.0 : 0.0);
    p.setKommunicera(getCField(125) ? 1.0 : 0.0);
    p.setLamnasViaSRU(getCField(135) ? 1.0 : 0.0);
    p.setSRULamnad(getCField(136) ? 1.0 : 0.0);
    p.setExportViaSRU(getCField(144) ? 1.0 : 0.0);
    p.setEgenBilagenumrering(getCField(138) ? 1.0 : 0.0);
    p.setUtlandsktPostnummerformat(getCField(139) ? 1.0 : 0.0);
    p.setDatumAnstandEnligtPlan(removeDateDashes(getXField(127)));
    p.setDatumAnstandIndividuellt(removeDateDashes(getXField(128)));
    p.setDatumEjPaborjad(removeDateDashes(getXField(129)));
    p.setDatumPaborjad(removeDateDashes(getXField(130)));
    p.setDatumFardig(removeDateDashes(getXField(131)));
    p.setDatumHosKlient(removeDateDashes(getXField(132)));
    p.setDatumUnderskriven(removeDateDashes(getXField(133)));
    p.setDatumLamnadTillSKV(removeDateDashes(getXField(134)));
    p.setDatumSRULamnad(removeDateDashes(getXField(137)));
    storeChoices();
    // The person's tax is recalculated once the part holds the new values, and just when form 900
    // exists and a recalculation function is installed.
    if (formList_) {
        CUxForm probe(formList_, 900000, 1);
        if (probe.formExists(900, 1) && vtFormServices().recalculatePersonTax)
            vtFormServices().recalculatePersonTax(*formList_);
    }
    // Last, so that the register receives the finished part with its choices.
    if (connected_ && sendToRegister)
        sendToRegister(p);
}

// Goes by the texts shown in the combos, not by their indexes. A kind text that matches no entry
// leaves the part's kind as it was, while an unknown civil status is stored as 0.
void DBasuppgifter::storeChoices()
{
    CPrivatePart& p = *part_;
    const RWCString kind = getXField(102);
    for (int k = 0; k < 4; ++k)
        if (kind == kindTexts[k])
            p.setDeklarationstyp(formNoToDeklarationstyp(kKindForms[k], 1));

    const RWCString civil = getXField(114);
    double code = 0;
    // The combo's texts come from string resources 13009 to 13012, in the order of kCivilCodes:
    // text 13012 is k = 3 and gives code 4.
    for (int k = 0; k < 4; ++k)
        if (civil == kit::gui::Resources::string(13009 + k))
            code = kCivilCodes[k];
    p.setCivilstand(code);

    const int deferral = checkedRadio(kDeferralIds, 3);
    // The reverse of loadChoices: button 145 is stored as 1, 146 as 2 and 143 as 0.
    p.setAnstand(deferral == 145 ? 1 : deferral == 146 ? 2 : 0);
    const int status = checkedRadio(kStatusIds, 6);
    for (int k = 0; k < 6; ++k)
        if (status == kStatusIds[k])
            p.setStatus(kStatusCodes[k]);
}

// Writes to form 900 and form 910, each if it exists. It reads the controls and not the part, so
// it reflects what the dialog shows at the moment of the call.
void DBasuppgifter::transferToTaxForms()
{
    if (!formList_)
        return;
    const int civil = comboIndex(114);
    CUxForm sbcu(formList_, 900000, 1);
    // Both forms number these fields alike apart from the base: the municipal rate is base + 8, so
    // 900000008 in one form and 910000008 in the other.
    auto fromDialog = [&](CUxForm& f, int base) {
        f.setFieldText(base + 1, getXField(104), 1);
        f.setFieldText(base + 2, getXField(103), 1);
        f.setFieldText(base + 3, getXField(106), 1);
        f.setFieldText(base + 4, getXField(107), 1);
        f.setFieldText(base + 5, getXField(118), 1);
        f.setFieldText(base + 6, getXField(117), 1);
        f.setFieldText(base + 7, getXField(115), 1);
        f.setFieldValue(base + 8, getField(120), 1);
        f.setFieldValue(base + 105, getField(122), 1);
        f.setFieldValue(base + 104, getField(123), 1);
        f.setFieldValue(base + 16, getCField(116) ? 1.0 : 0.0, 1);
        f.setFieldValue(base + 65, getCField(121) ? 1.0 : 0.0, 1);
        // Three separate marks for one choice. Combo index 1 sets none of them, and neither does
        // -1 from a missing combo.
        f.setFieldValue(base + 14, civil == 0 ? 1.0 : 0.0, 1);
        f.setFieldValue(base + 15, civil == 2 ? 1.0 : 0.0, 1);
        f.setFieldValue(base + 92, civil == 3 ? 1.0 : 0.0, 1);
    };
    if (sbcu.formExists(900, 1))
        fromDialog(sbcu, 900000000);
    if (!sbcu.formExists(910, 1))
        return;
    CVtForm sbne(formList_, 910000, 1);
    // Form 910 takes the dialog's values unless form 294 exists; then they come from that side
    // through readBasFormData, and the function ends here otherwise.
    if (!sbne.formExists(294, 1)) {
        fromDialog(sbne, 910000000);
        return;
    }
    // Next year's identity and rates are those of the basic-data form.
    CBasFormData bas;
    sbne.readBasFormData(bas);
    sbne.setFieldText(910000001, bas.name, 1);
    sbne.setFieldText(910000002, bas.personOrgNr, 1);
    sbne.setFieldText(910000003, bas.street, 1);
    sbne.setFieldText(910000004, bas.postalAddress, 1);
    sbne.setFieldText(910000005, bas.municipality, 1);
    sbne.setFieldText(910000006, bas.parish, 1);
    sbne.setFieldText(910000007, bas.lkfCode, 1);
    sbne.setFieldValue(910000008, bas.municipalTaxRate, 1);
    sbne.setFieldValue(910000105, bas.churchFeeRate, 1);
    sbne.setFieldValue(910000104, bas.burialFeeRate, 1);
    sbne.setFieldValue(910000016, bas.churchMember, 1);
    sbne.setFieldValue(910000065, bas.ownRates, 1);
    sbne.setFieldValue(910000014, bas.single, 1);
    sbne.setFieldValue(910000015, bas.estate, 1);
    sbne.setFieldValue(910000092, bas.olderEstate, 1);
}

// ---- validation ----

int DBasuppgifter::validateField(int id)
{
    // Called with the number of the control to check. Errors are shown and corrected inside the
    // cases, and the result is 1 in either case.
    switch (id) {
    case 103:
        validatePersonalNumber();
        break;
    case 107:
        // The place name is looked up from the postal code and replaces what field 108 held.
        setField(108, getPostort(getXField(107), kPostalTable));
        break;
    case 113: {
        const RWCString text = getXField(113);
        // A text shorter than two characters, such as the bare hyphen, means no fiscal year and is
        // not checked. A wrong range is cleared after the message.
        if (text.length() >= 2 && !isValidDateRange(removeDateDashes(text))) {
            showMessage("Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD)", 0, kit::mb::IconStop);
            setField(113, "");
        }
        break;
    }
    case 115:
        // Rates typed by the person are left alone. A changed code searches by code; a changed
        // municipality or parish searches by name, as the old code would still lead to the old
        // place.
        if (!getCField(121))
            lookupRates(true);
        break;
    case 117:
    case 118:
        if (!getCField(121))
            lookupRates(false);
        break;
    case 120:
    case 122:
    case 123:
        updateTotal();
        break;
    default:
        for (int d : kDateIds)
            if (d == id)
                validateDateField(id);
        break;
    }
    return 1;
}

namespace {

// How many characters a key puts into an edit: 1 for a typed character (digits, letters, the number
// pad, blank and punctuation), the clipboard's text for a paste, 0 for any other key.
int charactersAdded(const kit::gui::KeyEvent& e)
{
    const int k = e.key;
    const bool ctrl = e.modifiers & kit::gui::ControlKey, shift = e.modifiers & kit::gui::ShiftKey;
    // Ctrl+V, Shift+Insert and the Paste command all count as a paste. This test must come before
    // the next one, which gives 0 for keys with Ctrl or Alt held.
    if (k == dialogs::Paste || (ctrl && k == 'V') || (shift && !ctrl && k == kit::gui::vk::Insert))
        return static_cast<int>(trimLeft(kit::gui::clipboard::text()).length());
    if (e.modifiers & (kit::gui::ControlKey | kit::gui::AltKey))
        return 0;
    const bool typed = (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || (k >= 0x60 && k <= 0x6F) ||
                       k == kit::gui::vk::Space || (k >= 0xBA && k <= 0xC0) || (k >= 0xDB && k <= 0xDF);
    return typed ? 1 : 0;
}

} // namespace

// Watches the number field 103 for input that does not fit. Other controls, and keys that add no
// characters, go to the base class unchanged.
int DBasuppgifter::onChildKey(kit::gui::KeyEvent& e)
{
    auto* edit = dynamic_cast<zStringEdit*>(e.control);
    const int added = edit && edit->id() == 103 ? charactersAdded(e) : 0;
    if (added == 0)
        return CDialog::onChildKey(e);
    // Selection and length are read before the key is handled, since handling it changes both.
    int start = 0, end = 0;
    edit->selection(&start, &end);
    const int room = kit::gui::StringPicture(edit->picture()).length();
    // Selected characters are replaced and so do not count. With room for 11, 11 present and 2
    // selected, one typed character gives 11 - 2 + 1 = 10 and fits; without a selection it gives
    // 12 and is cut.
    const bool cut = static_cast<int>(edit->text().length()) - (end - start) + added > room;
    const int consumed = CDialog::onChildKey(e);
    // The check below needs the text as it is after the key, so the control's own handling has to
    // have run by then. The result is made nonzero to report the key as used.
    if (!e.controlHandled())
        e.controlHandling();
    // What did not fit was dropped, typed characters or the field's last ones: what is left is checked.
    if (cut && !isValidPersonNumber(edit->text()))
        reportInField(edit, "Felaktigt person/organisationsnummer.");
    return consumed ? consumed : 1;
}

// Shows an error and returns the person to the field. Validation is off while focus moves, as
// leaving a field would otherwise raise a second message, and it is turned on again at the end.
void DBasuppgifter::reportInField(kit::gui::zControl* field, const RWCString& text)
{
    // The person goes on in the field the message is about; leaving nothing, nothing is validated.
    setValidationEnabled(false);
    kit::messageBox(handle(), text, getProgramCaption(), kit::mb::Ok | kit::mb::IconStop);
    // The dialog may have been closed while the message box was up; its fields are then left
    // alone.
    if (isOpen()) {
        field->setFocus();
        kit::gui::flushFocusNotifications();
        // The dialog active again gives the focus back to the control last clicked (OK after a
        // refused OK); the field takes it once more after that, with its text selected.
        kit::gui::postToGui([this, field, alive = std::weak_ptr<int>(alive_)] {
            // Runs later from the event queue, when the dialog may be gone. The weak pointer is
            // tested first, before any member is touched.
            if (alive.expired() || !isOpen() || field->hasFocus())
                return;
            field->setFocus();
            field->selectAll();
        });
    }
    setValidationEnabled(true);
}

// Stops at the first problem: the personal number, then the pictures of the enabled controls in
// their order. Returning false keeps the base class's OK from running.
bool DBasuppgifter::okAction()
{
    // OK clicked straight from the number leaves it unchecked (the dialog stops validating as OK
    // begins): a valid number gets its rules now, one whose check digit fails is put right first.
    if (kit::gui::zControl* number = control(103); number && number->isEnabled()) {
        if (!isValidPersonNumber(number->text())) {
            reportInField(number, "Felaktigt person/organisationsnummer.");
            number->selectAll();
            return false;
        }
        // A number already validated is skipped, so its rules do not overwrite fields the person
        // has changed since.
        if (number->text() != checkedNumber_)
            validatePersonalNumber();
    }
    for (kit::gui::zControl* c : controls()) {
        // Disabled controls are not checked, as the person could not correct them.
        if (!c->isEnabled() || c->checkPicture())
            continue;
        // The picture refuses the text: too long for the field, or not filled as its picture asks.
        const RWCString text = c->text();
        RWCString why = "Fältet är inte fullständigt ifyllt.";
        if (auto* edit = dynamic_cast<zStringEdit*>(c)) {
            const int room = kit::gui::StringPicture(edit->picture()).length();
            // A picture with no length gives 0 and keeps the general message. With room for 15, a
            // text of 16 characters gets the message that names both the text and the limit.
            if (room > 0 && static_cast<int>(text.length()) > room)
                why = "Texten \"" + text + "\" är för lång: fältet rymmer " + intToString(room) + " tecken.";
        }
        reportInField(c, why);
        c->selectAll();
        return false;
    }
    return CDialog::okAction();
}

// Beyond checking the number, this draws conclusions from it: it fills in the municipality for
// some numbers, changes the client and selects the kind of return.
void DBasuppgifter::validatePersonalNumber()
{
    RWCString nr = getXField(103);
    // Noted before the check, so a number that is refused here counts as seen as well. okAction
    // tests validity on its own and does not rely on this.
    checkedNumber_ = nr;
    if (nr.isNull())
        return;
    if (!isValidPersonNumber(nr)) {
        showMessage("Felaktigt person/organisationsnummer.", 0, kit::mb::IconStop);
        return;
    }
    // Ten characters are the number without its separator. The formatted text is noted again, or
    // okAction would find a difference and validate a second time.
    if (nr.length() == 10) {
        nr = formatPersonNumber(nr);
        setField(103, nr);
        checkedNumber_ = nr;
    }
    if (isSamordningsnummer(nr)) {
        // A person without a Swedish municipality.
        setField(115, "019900");
        setField(120, 25.0);
        setField(117, "GD");
        setField(118, "GD");
        setField(122, 0.0);
        setField(123, 0.0);
        setField(116, 0);
        // The part is updated at once along with the controls, not first at storeToPrivatePart.
        if (part_) {
            part_->setKyrkoavgift(0);
            part_->setBegravningsavgift(0);
            part_->setKommun("GD");
            part_->setForsamling("GD");
            part_->setLkfKod("019900");
            part_->setTillhorSvKyrkan(0);
        }
    }
    // Only with a register connection, and not for the number that was loaded with the part.
    if (connected_ && nr != lockedNumber_)
        changeClient(nr);
    // The first matching test decides, and -1 means none matched. The numbers are indexes into
    // kindTexts: 1 company, 2 foundation, 3 partnership. For these the person's fields are hidden;
    // a personal number leaves the kind as it is.
    int kind = -1;
    if (isAktiebolag(nr) || (nr.length() > 6 && isOrgNumber25200x(nr)) || isEkonomiskForening(nr))
        kind = 1;
    else if (isStiftelse(nr))
        kind = 2;
    else if (isHandelsbolag(nr))
        kind = 3;
    if (kind > 0) {
        setComboIndex(102, kind);
        showPersonFields(false);
    }
}

// An empty field is accepted. "d" or "D" stands for today's date; other input gets its century and
// dashes before it is checked. A wrong date is cleared after the message.
void DBasuppgifter::validateDateField(int id)
{
    RWCString text = getXField(id);
    if (text.isNull())
        return;
    text.toUpper();
    if (text == "D")
        text = getCurrentDateWithDashes();
    text = formatDateWithDashes(expandCentury(removeDateDashes(text), 1));
    if (!isValidDate(removeDateDashes(text))) {
        showMessage("Felaktigt datum", 0, kit::mb::IconStop);
        text = "";
    }
    setField(id, text);
}

void DBasuppgifter::updateTotal()
{
    // Recomputed from the three rate fields when one of them is edited.
    setField(124, getField(120) + getField(122) + getField(123));
}

// ---- municipal tax rates ----

bool DBasuppgifter::findKommunRecord(const RWCString& kommun, const RWCString& forsamling, const RWCString& kod,
                                     KommunRecord& out, bool byCode)
{
    // `row` is set by the search and then used to fetch the record; `out` is untouched when false
    // is returned.
    int row = 0;
    // A six-character code such as "019900" is searched in the table by code. If it is not there
    // the search ends, without trying the names. A code of another length falls through to them.
    if (byCode && kod.length() == 6) {
        KodListVRowModel m(6, 2600, kByCodeTable);
        if (!m.findByLkfCode(row, kod))
            return false;
        out = m.getKommunRecord(row);
        return true;
    }
    if (kommun.isNull())
        return false;
    KommunListVRowModel m(6, 2600, kByNameTable);
    if (!m.findByKommunForsamling(row, kommun, forsamling))
        return false;
    out = m.getKommunRecord(row);
    return true;
}

// Fills place, code and rates from one record. With tax 20.50, fee 1.00 and burial 0.25, a church
// member gets the total 21.75 and a non-member 20.75.
void DBasuppgifter::applyKommunRecord(const KommunRecord& r, bool church)
{
    setField(118, trimmed(r.kommun()));
    setField(117, trimmed(r.forsamling()));
    setField(115, trimmed(r.kod()));
    const double tax = rateValue(r.tax()), fee = rateValue(r.ftax()), burial = rateValue(r.btax());
    const int civil = comboIndex(114);
    // Civil status 2 or 3 is an estate and takes the municipal tax alone, 20.50 in the example,
    // whatever `church` says.
    if (civil == 2 || civil == 3) {
        setField(120, tax);
        setField(122, 0.0);
        setField(123, 0.0);
        setField(124, tax);
    } else if (church) {
        setField(120, tax);
        setField(122, fee);
        setField(123, burial);
        setField(124, tax + fee + burial);
    } else {
        setField(120, tax);
        setField(122, 0.0);
        setField(123, burial);
        setField(124, tax + burial);
    }
}

// When no record is found the fields keep their contents, so old rates stay visible.
void DBasuppgifter::lookupRates(bool byCode)
{
    KommunRecord r;
    if (findKommunRecord(getXField(118), getXField(117), getXField(115), r, byCode))
        applyKommunRecord(r, getCField(116) != 0);
}

void DBasuppgifter::enableOwnRates(bool on)
{
    for (int id : {120, 122, 123})
        if (kit::gui::zControl* c = control(id))
            c->enable(on);
}

void DBasuppgifter::onCivilstandChanged()
{
    // Entries 2 and 3 are the estates, which cannot belong to the church, so that box is cleared
    // before the lookup reads it.
    const int civil = comboIndex(114);
    if (civil == 2 || civil == 3)
        setField(116, 0);
    lookupRates(true);
}

void DBasuppgifter::onKyrkanClicked()
{
    if (!getCField(121))
        lookupRates(true);
}

void DBasuppgifter::onEgnaKommunalskatterClicked()
{
    const bool own = getCField(121) != 0;
    enableOwnRates(own);
    // Unchecking the box drops the typed rates and brings back those of the table.
    if (!own)
        lookupRates(true);
}

void DBasuppgifter::onKommunClicked()
{
    KommunRecord r;
    // The chooser is an installed function and may be absent; a false result means nothing was
    // chosen and nothing changes.
    if (chooseFromTaxTable && chooseFromTaxTable(r))
        applyKommunRecord(r, getCField(116) != 0);
}

// Overwrites the whole held part with `part`, not just its municipality. Loading comes before the
// lookup, which takes the names from the fields.
int DBasuppgifter::lookupMunicipality(const CPrivatePart& part)
{
    if (part_) {
        *part_ = part;
        loadFromPrivatePart();
        if (!getCField(121))
            lookupRates(false);
    }
    return 1;
}

void DBasuppgifter::onSruLamnadClicked()
{
    // Checking the box needs nothing more. Unchecking it clears the date, in the control and
    // directly in the part.
    if (getCField(136))
        return;
    setField(137, "");
    if (part_) {
        part_->setRegisterText14("");
        part_->setDatumSRULamnad("");
        part_->setSRULamnad(0);
    }
}

void DBasuppgifter::onEgenBilagenumreringClicked()
{
    if (part_)
        part_->setEgenBilagenumrering(getCField(138) ? 1.0 : 0.0);
}

void DBasuppgifter::setPostnummerFormat(bool foreign)
{
    // A foreign code gets a free text of up to 15 characters, a domestic one the five-digit
    // picture.
    if (auto* e = dynamic_cast<zStringEdit*>(control(107)))
        e->setPicture(foreign ? "X(15)" : "999' '99");
}

// ---- choice controls ----

int DBasuppgifter::comboIndex(int id)
{
    auto* c = dynamic_cast<zComboBoxStatic*>(control(id));
    // A missing combo gives -1, which matches none of the entries compared with it.
    return c ? c->selected() : -1;
}

void DBasuppgifter::setComboIndex(int id, int index)
{
    if (auto* c = dynamic_cast<zComboBoxStatic*>(control(id))) {
        c->select(index);
        c->transfer();
    }
}

int DBasuppgifter::checkedRadio(const int* ids, int count)
{
    for (int k = 0; k < count; ++k)
        if (auto* r = dynamic_cast<kit::gui::zRadioButton*>(control(ids[k])))
            if (r->isChecked())
                return ids[k];
    // With no button checked, the group's first one counts as chosen: 143 for the deferral, 147
    // for the status.
    return ids[0];
}

void DBasuppgifter::checkRadio(const int* ids, int count, int id)
{
    // Sets every button in the group, so the others are cleared in the same pass. An `id` outside
    // the group would leave none checked.
    for (int k = 0; k < count; ++k)
        if (auto* r = dynamic_cast<kit::gui::zRadioButton*>(control(ids[k])))
            r->setChecked(ids[k] == id);
}
