// The main window's rules for opening a form and for choosing the parent of a new form instance.

#include "app/WMain.h"

#include "core/Settings.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"

#include <initializer_list>
#include <utility>

namespace {

bool oneOf(int n, std::initializer_list<int> set)
{
    for (const int x : set)
        if (x == n)
            return true;
    return false;
}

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
    return formPagesBuilt(formNo);
}

int WMain::openForm(int formNo, int instance, int pageId, int fieldNo)
{
    if (formNo == 0)
        formNo = pageId / 1000;
    if (!isFormAllowed(document_.formList, formNo)) {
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

int WMain::chooseParentForm(int mainFormNo, int formNo)
{
    const auto exists = [this](int f) {
        const int first = document_.formList.firstInstance(f);
        return first && document_.formList.findForm(f, first);
    };
    const RWCString newCode = formNoToCode(formNo);
    // One of two parents: the one that exists, else the user's answer (Yes: the first).
    const auto either = [&](int a, int b, const RWCString& bothText, const RWCString& neitherText) {
        const bool hasA = exists(a), hasB = exists(b);
        if (hasA && !hasB)
            return a;
        if (hasB && !hasA)
            return b;
        return question(hasA ? bothText : neitherText) == kit::mb::IdYes ? a : b;
    };
    const auto choiceN = [&] {
        return either(150, 155,
                      "Du har skapat både N1 och N2. " + newCode + " kan kopplas till båda. Vill du koppla " + newCode
                          + " till N1 ? (i annat fall kopplas " + newCode + " till N2) ",
                      "Vill du koppla " + newCode + " till N1? I annat fall kopplas den till N2.");
    };
    const auto choiceK = [&] {
        const bool k5 = exists(180), k6 = exists(195);
        if (k5 && k6)
            return question("Du har skapat både K5 och K6. K2 kan kopplas till båda. Vill du koppla K2 till K5 ? "
                            "(i annat fall kopplas K2 till K6) ")
                    == kit::mb::IdYes
                ? 180
                : 195;
        return k5 ? 180 : k6 ? 195 : 160;
    };
    const auto choiceB = [&] {
        return either(150, 275,
                      "Du har skapat både N1 och N1A. " + newCode
                          + " kan kopplas till båda. Vill du koppla BN1 till N1 ? (i annat fall kopplas BN1 till N1A) ",
                      "Vill du koppla " + newCode + " till N1? I annat fall kopplas den till N1A.");
    };
    const auto choiceP = [&] {
        return either(410, 412,
                      "Du har skapat både 4314 och 4620. 4315 kan kopplas till båda. Vill du koppla 4315 till 4314 ? "
                      "(i annat fall kopplas 4315 till 4620) ",
                      "Vill du koppla 4315 till 4314? I annat fall kopplas den till 4620.");
    };

    if (formNo == 601)
        return 600;
    switch (mainFormNo) {
    case 102:
        if (oneOf(formNo, {110, 150, 155, 160, 186, 196, 205, 206, 207, 220, 235, 265, 355, 535, 560, 565, 570, 575,
                           580, 589, 595}))
            return 102;
        if (oneOf(formNo, {115, 120, 180, 195, 198, 199, 210, 225}))
            return 160;
        if (oneOf(formNo, {215, 227, 230, 546}))
            return 225;
        if (oneOf(formNo, {351, 352, 353}))
            return 355;
        if (formNo == 156)
            return 155;
        if (formNo == 281)
            return 280;
        if (oneOf(formNo, {185, 275, 280}))
            return choiceN();
        if (formNo == 240)
            return choiceK();
        if (formNo == 270)
            return settings_ && settings_->getInt("alternativ\\lankaEjBSAtillK4") ? 0 : 225;
        if (formNo == 272)
            return exists(270) ? 0 : 270;
        if (formNo == 585)
            return 185;
        if (formNo == 590)
            return exists(585) ? 585 : 185;
        if (formNo == 613)
            return 265;
        if (formNo == 620)
            return 205;
        if (oneOf(formNo, {640, 645}))
            return choiceB();
        if (oneOf(formNo, {670, 680, 690}))
            return 810;
        return 0;
    case 135:
        if (oneOf(formNo, {115, 136, 186, 195, 197, 355, 505, 510, 515, 520, 525, 545, 560, 565, 570, 575, 580, 595}))
            return 135;
        if (formNo == 250) {
            if (!exists(197))
                return 135;
            return question("Vill du koppla N4 till SD2? I annat fall kopplas den till N3B.") == kit::mb::IdYes ? 135
                                                                                                                  : 197;
        }
        if (oneOf(formNo, {351, 352, 353}))
            return 355;
        if (formNo == 547)
            return 545;
        return 0;
    case 140:
        if (oneOf(formNo, {115, 138, 141, 145, 186, 505, 510, 515, 520, 525, 560, 565, 570, 575, 580, 595}))
            return 140;
        if (formNo == 197)
            return exists(138) ? 138 : 140;
        if (formNo == 547)
            return 548;
        if (formNo == 548)
            return 196;
        return 0;
    case 190:
        if (oneOf(formNo, {150, 155, 186, 196, 545, 560, 565, 570, 575, 580, 595}))
            return 190;
        if (formNo == 156)
            return 155;
        if (formNo == 281)
            return 280;
        if (oneOf(formNo, {185, 275, 280}))
            return choiceN();
        if (formNo == 547)
            return 545;
        if (oneOf(formNo, {585, 590}))
            return 185;
        if (oneOf(formNo, {640, 645}))
            return 150;
        return 0;
    case 390:
        if (oneOf(formNo, {410, 411, 412, 415, 416, 417}))
            return 390;
        if (formNo == 414)
            return choiceP();
        if (oneOf(formNo, {661, 662}))
            return 410;
        return 0;
    default:
        if (oneOf(formNo, {150, 155, 160, 196, 205, 206, 220, 235}))
            return 102;
        if (oneOf(formNo, {115, 120, 180, 195, 198, 199, 210, 225}))
            return 160;
        if (formNo == 136)
            return 135;
        if (formNo == 141)
            return 140;
        if (formNo == 156)
            return 155;
        if (formNo == 281)
            return 280;
        if (oneOf(formNo, {215, 230}))
            return 225;
        if (oneOf(formNo, {351, 352, 353}))
            return 355;
        if (oneOf(formNo, {410, 411, 412, 415, 416, 417}))
            return 390;
        if (formNo == 414)
            return choiceP();
        if (formNo == 547)
            return 545;
        if (formNo == 620)
            return 205;
        if (oneOf(formNo, {585, 590}))
            return 185;
        if (oneOf(formNo, {640, 645}))
            return 150;
        if (oneOf(formNo, {661, 662}))
            return 410;
        if (formNo == 690)
            return 810;
        return 0;
    }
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

} // namespace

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
    if (const int field = treeNameField(formNo))
        values.getFieldText(name, field, instance);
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
