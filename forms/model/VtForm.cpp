#include "forms/model/VtForm.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "forms/model/BasicData.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ReferenceTable.h"

#include <algorithm>
#include <optional>

VtFormServices& vtFormServices()
{
    static VtFormServices services;
    return services;
}

CVtForm::CVtForm(CForm2Dlist* formList, int pageId, int instance) : CUxForm(formList, pageId, instance) {}

CVtForm::~CVtForm() = default;

CVtForm::CommandTarget CVtForm::commandTarget() const
{
    CommandTarget t;
    if (MainWindowIface* w = getMainWindow()) {
        if (FormWindowView* v = w->getActiveFormWindow()) {
            t.pageId = v->getPageId();
            t.instance = v->getInstance();
            t.fieldId = v->getCurrentFieldId();
        }
    }
    return t;
}

void CVtForm::writeCollected(int fieldId, double value, int instance)
{
    setFieldValue(fieldId, value, instance);
    setUserEnteredOfInstance(fieldId, ownInstance(instance), 0);
}

void CVtForm::releaseCollected(int fieldId, int instance, bool clearExplicitZero)
{
    if (!isUserEntered(fieldId, instance)) {
        clearField(fieldId, instance);
        if (clearExplicitZero)
            setExplicitZeroOfInstance(fieldId, ownInstance(instance), 0);
    }
    setFieldEnabled(fieldId, 1);
}

// ---- commands ----

int CVtForm::onCommand(kit::Event& event)
{
    const int base = CFormControl::onCommand(event);
    const int id = commandIdOf(event);
    using namespace formcmd;
    if (id == FetchAddress) {
        fetchTaxOfficeAddress();
    } else if (id >= ChooseFile1 && id <= ChooseFile3) {
        chooseReturnFile(id - ChooseFile1 + 1);
    } else if (id == Automatik) {
        reconnectAutomatic();
    } else if (id >= Share0 && id <= Share4) {
        applyFraction(id - Share0);
    } else if (id == Transfer1 || id == Transfer2) {
        runTransferCommand(id == Transfer1 ? 1 : 2);
    } else if (id >= FieldCommandFirst && id <= FieldCommandLast) {
        runFormCommand(id);
    } else if (id >= LinkFirst && id <= LinkLast) {
        goToLinkedForm(id - LinkFirst, 0);
    } else {
        return base;
    }
    return 1;
}

int CVtForm::goToLinkedForm(int, int)
{
    return commandTarget().fieldId;
}

int CVtForm::reconnectAutomatic()
{
    const CommandTarget t = commandTarget();
    auto handBack = [&](int fieldId, double value) {
        setFieldValue(fieldId, value, t.instance);
        CUxForm::fieldChanged(fieldId);
    };
    if (t.pageId == 155005 && t.fieldId == 155005042)
        handBack(155005042, -1.0);
    if (t.pageId == 155005 && t.fieldId == 155005070)
        handBack(155005070, absValue(getFieldValue(155005055, t.instance)) + 1.0);
    if (t.pageId == 185000 && (t.fieldId == 185000050 || t.fieldId == 185000051))
        handBack(t.fieldId, -1.0);
    for (int id : {414000034, 661000059, 661000095, 662000059, 662000095})
        if (t.fieldId == id)
            handBack(id, -1.0);
    return t.fieldId;
}

int CVtForm::runTransferCommand(int)
{
    const CommandTarget t = commandTarget();
    if (t.pageId == 135005 && t.fieldId == 135005010) {
        setFieldValue(135005010, sumOverAttachments(135, 136, 136005067), t.instance);
        fieldChanged(135005010);
    } else if (t.pageId == 185000 && t.fieldId == 185000071) {
        setFieldValue(185000071, getFieldValue(185000031, t.instance), t.instance);
        fieldChanged(185000071);
    }
    return t.fieldId;
}

int CVtForm::applyFraction(int choice)
{
    const CommandTarget t = commandTarget();
    const double factors[] = {1.0, 0.5, 1.0 / 3.0, 0.25};
    const double factor = choice >= 0 && choice <= 3 ? factors[choice] : 0.0;
    auto write = [&](int fieldId, double value) {
        setFieldValue(fieldId, value, t.instance);
        fieldChanged(fieldId);
    };
    auto firstBpn = [&]() { return getFieldValue(650005039, firstInstance(650)); };
    if (t.pageId == 150000 && t.fieldId == 150000061) {
        write(150000061, firstBpn() * factor);
    } else if (t.pageId == 196000 && t.fieldId == 196000026) {
        write(196000026, firstBpn() * factor);
    } else if (t.pageId == 197000 && t.fieldId == 197000022) {
        write(197000022, roundHalfUp(positivePart(getFieldValue(197000013, t.instance)) * 0.2));
    } else if (t.fieldId == 661000053 || t.fieldId == 662000053) {
        const double shares[] = {0.0, 100.0, 50.0, 33.33, 25.0};
        if (choice >= 0 && choice <= 4)
            write(t.fieldId - 1, shares[choice]);
    } else if (t.fieldId == 662000021) {
        const double rates[] = {0.0, 0.25, 0.12, 0.06};
        if (choice >= 1 && choice <= 3)
            write(662000021, roundHalfUp(getFieldValue(662000020, t.instance) * rates[choice]));
    } else if (t.fieldId == 662000027 && choice == 0) {
        auto quarter = [&](int target, int source) {
            setFieldValue(target, roundHalfUp(getFieldValue(source, t.instance) * 0.25), t.instance);
        };
        quarter(662000027, 662000026);
        setFieldValue(662000030, 0.0, t.instance);
        for (int target : {662000033, 662000036, 662000039, 662000042})
            quarter(target, target - 1);
        setFieldValue(662000045, 0.0, t.instance);
        quarter(662000048, 662000047);
        fieldChanged(662000027);
    }
    return t.fieldId;
}

namespace {

// The N3A pick of K15A and K15B: name and amount of an N3A instance.
struct N3aChoice {
    RWCString name;
    double amount = 0;
};

N3aChoice readN3a(const CUxForm& form, int instance)
{
    N3aChoice c;
    form.getFieldText(c.name, 196000003, instance);
    const double loss = form.getFieldValue(196010036, instance);
    c.amount = loss == 0.0 ? form.getFieldValue(196010035, instance) : -loss;
    return c;
}

struct BuildingType {
    const char* type;
    const char* subtype;
    double rate;
};
constexpr BuildingType kBuildingTypes[] = {
    {"Småhus", "", 2},
    {"Hyreshus", "Parkeringshus", 3},
    {"Hyreshus", "Varuhus", 3},
    {"Hyreshus", "Hotell/Restaurang", 3},
    {"Hyreshus", "Kiosk", 5},
    {"Hyreshus", "Övriga", 2},
    {"Industribyggnad", "Värmekraftsbyggnad", 4},
    {"Industribyggnad", "Vattenkraftsbyggnad", 2},
    {"Industribyggnad", "Begränsat användningsområde", 5},
    {"Industribyggnad", "Annan industribyggnad", 4},
    {"Specialbyggnad", "", 3},
};

bool isFamilyRoleField(int fieldId)
{
    for (int base : {310000000, 312000000})
        for (int no : {8, 11, 14, 17, 20, 23})
            if (fieldId == base + no)
                return true;
    return false;
}

bool isFamilyFileField(int fieldId, int base, int first)
{
    return fieldId >= base + first && fieldId <= base + first + 18 && (fieldId - base - first) % 3 == 0;
}

bool isSharePriceField(int fieldId)
{
    return fieldId >= 265005002 && fieldId <= 265005192 && (fieldId - 265005002) % 10 == 0;
}

RWCString amountText(double value)
{
    return doubleToString(value, 1);
}

} // namespace

int CVtForm::runFormCommand(int command)
{
    const CommandTarget t = commandTarget();
    const int field = t.fieldId;
    const int inst = t.instance;

    if (t.pageId == 120000 || t.pageId == 210000) {
        const int wanted = command - formcmd::FieldCommandFirst;
        N3aChoice chosen;
        int running = 0;
        for (int n = firstInstance(196); n != 0; n = nextInstance(196, n)) {
            chosen = readN3a(*this, n);
            if (chosen.name.isNull())
                continue;
            if (running++ == wanted)
                break;
        }
        static constexpr int k15a[][2] = {{6, 9}, {12, 15}, {18, 21}, {24, 27}};
        static constexpr int k15b[][2] = {{6, 9}, {12, 15}, {24, 27}, {30, 33}};
        const auto& pairs = t.pageId == 120000 ? k15a : k15b;
        const int base = t.pageId * 1000;
        for (const auto& p : pairs) {
            if (field == base + p[0] || field == base + p[1]) {
                setFieldText(base + p[0], chosen.name, inst);
                setFieldValue(base + p[1], chosen.amount, inst);
                fieldChanged(base + p[1]);
            }
        }
    } else if (field == 330000010 || field == 515000010) {
        const int k = command - formcmd::FieldCommandFirst;
        if (k >= 0 && k < static_cast<int>(std::size(kBuildingTypes))) {
            const BuildingType& b = kBuildingTypes[k];
            setFieldText(field, b.type, inst);
            if (*b.subtype)
                setFieldText(field + 1, b.subtype, inst);
            setFieldValue(field + 2, b.rate, inst);
            fieldChanged(field + 2);
        }
    } else if (t.pageId == 356000 && (field == 356000001 || (field >= 356000004 && field <= 356000006))) {
        setFieldText(356000001, getPersonOrgNummer(), inst);
        setFieldText(356000004, getNamn(), inst);
        setFieldText(356000005, getGatuadress(), inst);
        setFieldText(356000006, getPostadress(), inst);
        fieldChanged(field);
    } else if (isSharePriceField(field)) {
        const bool setHere = isFieldEmpty(265005009, inst);
        if (setHere)
            setFieldText(265005009, "X", inst);
        setFieldText(field, "0", inst);
        fieldChanged(field);
        if (setHere)
            setFieldText(265005009, "", inst);
    } else if (isFamilyRoleField(field)) {
        if (command == formcmd::FieldCommandFirst)
            setFieldText(field, "Barn", inst);
        else if (command == formcmd::FieldCommandFirst + 1)
            setFieldText(field, "Förälder", inst);
    } else if (isFamilyFileField(field, 310000000, 206) || isFamilyFileField(field, 312000000, 6)) {
        kit::FileRequest request;
        request.owner = getPopupParent();
        request.title = "Hämta";
        request.filters = {{"All Files (*.*)", "*.*"}};
        if (CSettings* s = getSettings())
            request.folder = s->getDataFolder();
        const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
        if (field / 1000000 == 310) {
            setFieldText(field, chosen ? getFileBaseName(*chosen) + getFileExtension(*chosen) : RWCString(), inst);
            setFieldText(field - 200, chosen ? *chosen : RWCString(), inst);
        } else {
            setFieldText(field, chosen ? *chosen : RWCString(), inst);
        }
    } else if (field == 412000011) {
        RWCString home, work;
        if (formExists(294, 1)) {
            CBasFormData bas;
            readBasFormData(bas);
            home = bas.homePhone;
            work = bas.workPhone;
        } else {
            home = getTelefonBostad();
            work = getTelefonArbete();
        }
        if (command == formcmd::FieldCommandFirst)
            setFieldText(field, home, inst);
        else if (command == formcmd::FieldCommandFirst + 1)
            setFieldText(field, work, inst);
    } else if (field == 810005025 || field == 810005040 || field == 810005064) {
        KommunRecord row;
        const auto& choose = vtFormServices().chooseFromTaxTable;
        if (choose && choose(row)) {
            setFieldText(field, trimRight(row.kommun()), inst);
            setFieldText(field + 2, row.forsamling(), inst);
            const int codeField = field == 810005025 ? 810005100 : field == 810005040 ? 810005101 : 810005102;
            setFieldText(codeField, row.kod(), inst);
            const double municipal = tableRateValue(row.tax());
            const double church = tableRateValue(row.ftax());
            const int whole = field == 810005040 ? 810000023 : 810000013;
            setFieldValue(field + 1, isXSet(whole, inst) ? municipal : municipal - church, inst);
            setFieldValue(field + 3, church, inst);
            fieldChanged(field);
        }
    }
    return field;
}

void CVtForm::calculate(int) {}

void CVtForm::resetCalculationFields() {}

// ---- menus ----

void CVtForm::showAutomatikMenu(int, kit::Point point)
{
    showPopupMenu({kit::MenuItem(formcmd::Automatik, "Koppla på automatiken igen")}, point);
}

void CVtForm::showTransferMenu(int fieldId, kit::Point point)
{
    RWCString text = "Överför";
    if (fieldId == 135005010)
        text = "Överför " + amountText(sumOverAttachments(135, 136, 136005067)) + " från räkenskapschemats sista sida";
    else if (fieldId == 185000071)
        text = "Hämta övergångspost";
    showPopupMenu({kit::MenuItem(formcmd::Transfer1, text)}, point);
}

std::vector<kit::MenuItem> CVtForm::shareMenuItems(int fieldId) const
{
    using kit::MenuItem;
    if (fieldId == 197000022)
        return {MenuItem(13991, "Beräkna maximal avsättning")};
    if (fieldId == 661000053 || fieldId == 662000053)
        return {MenuItem(13991, "Eget värde"), MenuItem(13992, "Min andel 100 %"), MenuItem(13993, "Min andel 50 %"),
                MenuItem(13994, "Min andel 33 %"), MenuItem(13995, "Min andel 25 %")};
    if (fieldId == 662000021)
        return {MenuItem(13992, "Beräkna 25% på momspliktig intäkt"),
                MenuItem(13993, "Beräkna 12% på momspliktig intäkt"),
                MenuItem(13994, "Beräkna 6% på momspliktig intäkt")};
    if (fieldId == 662000027)
        return {MenuItem(13991, "Beräkna 25% på momspliktiga utgifter")};
    return {};
}

void CVtForm::showShareMenu(int fieldId, kit::Point point)
{
    showPopupMenu(shareMenuItems(fieldId), point);
}

std::vector<kit::MenuItem> CVtForm::fieldCommandMenuItems(int fieldId) const
{
    using kit::MenuItem;
    const int page = fieldIdToPageId(fieldId);
    std::vector<MenuItem> items;
    if (page == 120000 || page == 210000) {
        int running = 0;
        for (int n = firstInstance(196); n != 0; n = nextInstance(196, n)) {
            const N3aChoice c = readN3a(*this, n);
            if (!c.name.isNull())
                items.emplace_back(formcmd::FieldCommandFirst + running++,
                                   "Från N3A: " + c.name + " : " + amountText(c.amount) + " kr");
        }
        if (items.empty())
            items.emplace_back(formcmd::FieldCommandFirst, "Inga namn inmatade på N3A blanketten/blanketterna");
    } else if (isSharePriceField(fieldId)) {
        items.emplace_back(14000, "Hämta aktiekurs från lista");
    } else if (isFamilyRoleField(fieldId)) {
        items = {MenuItem(14000, "Barn"), MenuItem(14001, "Förälder")};
    } else if (isFamilyFileField(fieldId, 310000000, 206) || isFamilyFileField(fieldId, 312000000, 6)) {
        items.emplace_back(14000, "Hämta deklarationsfil");
    } else if (fieldId == 330000010 || fieldId == 515000010) {
        const char* texts[] = {"Småhus 2 %",
                               "Hyreshus - Parkeringshus 3 %",
                               "Hyreshus - Varuhus 3 %",
                               "Hyreshus - Hotell/Restaurang 3 %",
                               "Hyreshus - Kiosk 5 %",
                               "Hyreshus - Övriga 2 %",
                               "Industribyggnad - Värmekraftsbyggnad 4 %",
                               "Industribyggnad - Vattenkraftsbyggnad 2 %",
                               "Industribyggnad - Begränsat användningsområde 5 %",
                               "Industribyggnad - Annan industribyggnad 4 %",
                               "Specialbyggnad 3 %"};
        for (int k = 0; k < static_cast<int>(std::size(texts)); ++k)
            items.emplace_back(14000 + k, texts[k]);
    } else if (fieldId == 356000001 || (fieldId >= 356000004 && fieldId <= 356000006)) {
        items.emplace_back(14000, "Hämta från basuppgifter");
    } else if (fieldId == 412000011) {
        items = {MenuItem(14000, "Hämta telefonnummer bostad från basuppgifterna"),
                 MenuItem(14001, "Hämta telefonnummer arbete från basuppgifterna")};
    } else if (fieldId == 810005025 || fieldId == 810005040 || fieldId == 810005064) {
        items.emplace_back(14000, "Hämta kommunalskatt");
    }
    return items;
}

void CVtForm::showFieldCommandMenu(int fieldId, kit::Point point)
{
    showPopupMenu(fieldCommandMenuItems(fieldId), point);
}

// ---- forms of the return ----

int CVtForm::getMainFormNo() const
{
    return formList_ ? findMainForm(*formList_, series::Taxeringsblanketter) : 0;
}

bool CVtForm::isSruExportForm(int formNo)
{
    static constexpr int forms[] = {135, 138, 140, 145, 150, 155, 156, 185, 186,
                                    190, 196, 197, 205, 207, 250, 275, 280, 281};
    return std::find(std::begin(forms), std::end(forms), formNo) != std::end(forms);
}

int CVtForm::gotoNthInstance(int& searching, int& counter, int wanted, int formNo, int fieldId)
{
    if (!searching)
        return 0;
    for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n)) {
        if (++counter == wanted) {
            searching = 0;
            gotoField(fieldId, n);
            return n;
        }
    }
    return 0;
}

int CVtForm::gotoNthLinkedInstance(int& searching, int& counter, int wanted, int ownFormNo, int targetFormNo,
                                   int fieldId, int towardParent)
{
    if (!searching)
        return 0;
    const int own = getAttachmentNumber(ownFormNo);
    const int ownParent = getParentAttachmentNumber(ownFormNo);
    for (int n = firstInstance(targetFormNo); n != 0; n = nextInstance(targetFormNo, n)) {
        const bool linked = towardParent ? ownParent != 0 && getAttachmentNumber(targetFormNo, n) == ownParent
                                         : own != 0 && getParentAttachmentNumber(targetFormNo, n) == own;
        if (!linked)
            continue;
        if (++counter == wanted) {
            searching = 0;
            gotoField(fieldId, n);
            return n;
        }
    }
    return 0;
}

void CVtForm::fetchTaxOfficeAddress()
{
    std::array<RWCString, 3> lines;
    const auto& choose = vtFormServices().chooseTaxOfficeAddress;
    if (!choose || !choose(lines))
        return;
    const int mainForm = getMainFormNo();
    if (mainForm == 0)
        return;
    // Page 1 of the main form, instance 1: the return has one tax office whatever page asked.
    for (int k = 0; k < 3; ++k)
        setFieldText(mainForm * 1000000 + k + 1, lines[k], 1);
}

RWCString CVtForm::previousIncomeYear(const RWCString& year)
{
    const int previous = stringToLong(year) - 1;
    if (previous >= 2000)
        return intToString(previous);
    RWCString two = intToString(((previous % 100) + 100) % 100);
    return two.length() < 2 ? "0" + two : two;
}

void CVtForm::chooseReturnFile(int choice)
{
    if (choice < 1 || choice > 3)
        return;
    CSettings* settings = getSettings();
    RWCString thisYearFolder = settings ? settings->getDataFolder() : RWCString();
    RWCString lastYearFolder;
    {
        const RWCString previous = previousIncomeYear(getTaxeringsar());
        CSettings last(previous);
        const RWCString key = last.getProgramStorePath() + "mappar\\data";
        if (last.keyExists(key)) {
            lastYearFolder = last.getValue(key);
        } else {
            const RWCString other = "malmqvistdata\\" + getProgramName() + previous + "\\mappar\\data";
            if (last.keyExists(other))
                lastYearFolder = last.getValue(other);
        }
    }
    kit::FileRequest request;
    request.owner = getPopupParent();
    request.title = "Hämta";
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.folder = choice == 2 ? thisYearFolder : lastYearFolder;
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    const int fieldId = 601000005 + choice;
    setFieldText(fieldId, chosen ? *chosen : RWCString(), 1);
    fieldChanged(fieldId);
    recalculate();
}

// ---- property-tax unit forms ----

namespace {

struct UnitPair {
    int first = 0;
    int second = 0;
};

// Per main form: the pairs of T1, T2, H1, H2, P, L, I.
struct UnitTargets {
    int mainFormNo;
    UnitPair t1, t2, h1, h2, p, l, i;
};

constexpr UnitTargets kUnitTargets[] = {
    {102, {102000080, 102000081}, {102000083, 102000084}, {102005120, 102005121}, {102005123, 102005124},
     {102000089, 102000090}, {102005129, 102005130}, {102005132, 102005133}},
    {135, {135000037, 135000038}, {135000042, 135000043}, {135000052, 135000053}, {135000062, 135000063},
     {}, {135000077, 135000078}, {135000082, 135000083}},
    {140, {140000070, 140000028}, {140000126, 140000127}, {140000073, 140000037}, {140000074, 140000040},
     {}, {140000081, 140000082}, {140000086, 140000087}},
    {190, {190000132, 190000133}, {190000136, 190000137}, {190000140, 190000141}, {190000144, 190000145},
     {}, {190000094, 190000096}, {190000104, 190000106}},
};

} // namespace

bool CVtForm::collectPropertyUnits(int mainFormNo)
{
    struct Unit {
        int formNo;
        bool attached = false;
    };
    auto anyX = [&](int childForm, int checkFieldId) {
        for (int n = firstInstance(childForm); n != 0; n = nextInstance(childForm, n))
            if (isAttachedTo(mainFormNo, instance_, childForm, n) && isXSet(checkFieldId, n))
                return true;
        return false;
    };
    auto sum = [&](int childForm, int fieldId) { return sumOverAttachments(mainFormNo, childForm, fieldId); };

    const bool bufs = hasAttachment(mainFormNo, 560) != 0;
    const bool bufh = hasAttachment(mainFormNo, 565) != 0;
    const bool bufl = hasAttachment(mainFormNo, 570) != 0;
    const bool bufi = hasAttachment(mainFormNo, 575) != 0;
    const bool bufp = hasAttachment(mainFormNo, 580) != 0;
    const bool any = bufs || bufh || bufl || bufi || bufp;

    const double T1 = bufs ? sum(560, 560000146) : 0, T2 = bufs ? sum(560, 560000147) : 0;
    const bool F1 = bufs && anyX(560, 560000911), F2 = bufs && anyX(560, 560000913);
    const double H1 = bufh ? sum(565, 565000146) : 0, H2 = bufh ? sum(565, 565000147) : 0;
    const double H3 = bufh ? sum(565, 565000380) : 0;
    const bool G1 = bufh && anyX(565, 565000911), G2 = bufh && anyX(565, 565000913);
    const double P = bufp ? sum(580, 580000076) : 0;
    const bool FP = bufp && anyX(580, 580000910);
    const double L = bufl ? sum(570, 570000076) : 0;
    const bool FL = bufl && anyX(570, 570000910);
    const double I = bufi ? sum(575, 575000076) + sum(575, 575000126) : 0;
    const bool FI = bufi && anyX(575, 575000910);

    const UnitTargets* targets = nullptr;
    for (const UnitTargets& u : kUnitTargets)
        if (u.mainFormNo == mainFormNo)
            targets = &u;
    if (!targets)
        return any;

    // The pairs each unit form feeds on this main form.
    const bool onIncomeReturn = mainFormNo == 102;
    struct Feed {
        bool attached;
        std::vector<UnitPair> pairs;
    };
    const Feed feeds[] = {
        {bufs, {targets->t1, targets->t2}},
        {bufh, onIncomeReturn ? std::vector<UnitPair>{} : std::vector<UnitPair>{targets->h1, targets->h2}},
        {bufp, onIncomeReturn ? std::vector<UnitPair>{targets->p} : std::vector<UnitPair>{}},
        {bufl, {targets->l}},
        {bufi, {targets->i}},
    };
    for (const Feed& f : feeds) {
        for (const UnitPair& p : f.pairs) {
            for (int id : {p.first, p.second}) {
                if (f.attached) {
                    clearField(id);
                    setFieldEnabled(id, 0);
                } else {
                    // No unit form any more: an amount it wrote does not stay behind.
                    releaseCollected(id);
                }
            }
        }
    }

    auto put = [&](const UnitPair& pair, double amount, bool flag) {
        if (pair.first == 0 || amount == 0.0)
            return 0;
        const int id = flag ? pair.second : pair.first;
        setFieldValue(id, amount);
        fieldChanged(id);
        setUserEntered(id, 0);
        return id;
    };
    put(targets->t1, T1, F1);
    put(targets->t2, T2, F2);
    if (mainFormNo == 135) {
        if (H1 + H3 != 0.0) {
            const int id = G1 ? targets->h1.second : targets->h1.first;
            setFieldValue(id, H1 + H3);
            fieldChanged(id);
            setUserEntered(id, 0);
        }
    } else {
        put(targets->h1, H1, G1);
    }
    put(targets->h2, H2, G2);
    if (onIncomeReturn)
        put(targets->p, P, FP);
    put(targets->l, L, FL);
    if (put(targets->i, I, FI) && mainFormNo == 135)
        clearField(FI ? targets->i.first : targets->i.second);
    return any;
}
