/*
 * Supplies the menu choices and automatic-value commands of fields on several forms. The table
 * kRules ties each rule's field test to a menu builder, where it has one, and to an action;
 * installSupplementaryFieldRules registers the whole table. An action writes its values into the
 * given form instance, and where the page has to compute further it then calls the page's change
 * handler, so the arithmetic stays with the page. Fields are recognised by full numeric id, with
 * neighbouring fields reached by fixed offsets.
 */
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "forms/model/BasicData.h"
#include "forms/model/FieldRules.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <iterator>
#include <optional>

namespace {

using kit::MenuItem;

struct BuildingType {
    const char* type;
    const char* subtype;
    double rate;
};
// The order is a contract with buildingTypeItems: the chosen command is turned into an index in
// this table, so both lists must be extended or reordered together. The rate is in per cent.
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
    // Six fields on each of the two forms, three numbers apart.
    for (int base : {310000000, 312000000})
        for (int no : {8, 11, 14, 17, 20, 23})
            if (fieldId == base + no)
                return true;
    return false;
}

bool isFamilyFileField(int fieldId, int base, int first)
{
    // Seven fields at steps of 3: base 312000000 with first 6 matches 312000006, 312000009 and so
    // on up to 312000024.
    return fieldId >= base + first && fieldId <= base + first + 18 && (fieldId - base - first) % 3 == 0;
}

bool isSharePriceField(int fieldId)
{
    // Twenty fields, ten numbers apart, from 002 to 192.
    return fieldId >= 265005002 && fieldId <= 265005192 && (fieldId - 265005002) % 10 == 0;
}

std::vector<MenuItem> buildingTypeItems(const CVtForm&, int)
{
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
    std::vector<MenuItem> items;
    // Ids run on from 14000 in list order, which lets chooseBuildingType recover the index by
    // subtraction.
    for (int k = 0; k < static_cast<int>(std::size(texts)); ++k)
        items.emplace_back(14000 + k, texts[k]);
    return items;
}

// 1970 and 1911: the chosen building type, its subtype and its rate.
void chooseBuildingType(CVtForm& f, const FieldRuleTarget& at, int command)
{
    // The type goes into the clicked field, the subtype into the next and the rate into the one
    // after: 330000010, 011 and 012 on one of the forms.
    const int field = at.fieldId;
    const int k = command - formcmd::FieldCommandFirst;
    if (k >= 0 && k < static_cast<int>(std::size(kBuildingTypes))) {
        const BuildingType& b = kBuildingTypes[k];
        f.setFieldText(field, b.type, at.instance);
        if (*b.subtype)
            f.setFieldText(field + 1, b.subtype, at.instance);
        f.setFieldValue(field + 2, b.rate, at.instance);
        // Run last and for the rate field, so that the page computes with the new rate already in
        // place.
        f.fieldChanged(field + 2);
    }
}

// 4514: number, name and address from the taxpayer part.
void fetchBasicData(CVtForm& f, const FieldRuleTarget& at, int)
{
    f.setFieldText(356000001, f.getPersonOrgNummer(), at.instance);
    f.setFieldText(356000004, f.getNamn(), at.instance);
    f.setFieldText(356000005, f.getGatuadress(), at.instance);
    f.setFieldText(356000006, f.getPostadress(), at.instance);
    // One change call after all four writes, made for the field the menu was opened on.
    f.fieldChanged(at.fieldId);
}

// FR: the share price field handed to the price list (zero, recalculated with the list's mark set).
void fetchSharePrice(CVtForm& f, const FieldRuleTarget& at, int)
{
    // The mark is borrowed only for the length of the change call. If the user had already set it,
    // it is neither written nor cleared here.
    const bool setHere = f.isFieldEmpty(265005009, at.instance);
    if (setHere)
        f.setFieldText(265005009, "X", at.instance);
    // The zero and the mark must both be in place before fieldChanged, since the page's handler
    // works from the stored fields.
    f.setFieldText(at.fieldId, "0", at.instance);
    f.fieldChanged(at.fieldId);
    if (setHere)
        f.setFieldText(265005009, "", at.instance);
}

void chooseFamilyRole(CVtForm& f, const FieldRuleTarget& at, int command)
{
    if (command == formcmd::FieldCommandFirst)
        f.setFieldText(at.fieldId, "Barn", at.instance);
    else if (command == formcmd::FieldCommandFirst + 1)
        f.setFieldText(at.fieldId, "Förälder", at.instance);
}

// FAM: a family member's return file; this year's form keeps the name and the path apart.
void chooseFamilyFile(CVtForm& f, const FieldRuleTarget& at, int)
{
    const int field = at.fieldId;
    kit::FileRequest request;
    request.owner = CUxForm::getPopupParent();
    request.title = "Hämta";
    request.filters = {{"All Files (*.*)", "*.*"}};
    if (CSettings* s = CUxForm::getSettings())
        request.folder = s->getDataFolder();
    // Empty when the user cancels; the writes below then blank the field, and on form 310 the path
    // as well.
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    if (field / 1000000 == 310) {
        f.setFieldText(field, chosen ? getFileBaseName(*chosen) + getFileExtension(*chosen) : RWCString(),
                       at.instance);
        // The path is kept 200 numbers below the name: a file chosen in 310000206 has its full
        // path in 310000006.
        f.setFieldText(field - 200, chosen ? *chosen : RWCString(), at.instance);
    } else {
        f.setFieldText(field, chosen ? *chosen : RWCString(), at.instance);
    }
}

// 4620: the home or work phone of the basic data (BAS, else the taxpayer part).
void fetchPhone(CVtForm& f, const FieldRuleTarget& at, int command)
{
    RWCString home, work;
    // Once a BAS form exists its numbers are used even if they are empty; there is no fallback to
    // the taxpayer part for a single missing number.
    if (f.formExists(form::BAS, 1)) {
        CBasFormData bas;
        f.readBasFormData(bas);
        home = bas.homePhone;
        work = bas.workPhone;
    } else {
        home = f.getTelefonBostad();
        work = f.getTelefonArbete();
    }
    if (command == formcmd::FieldCommandFirst)
        f.setFieldText(at.fieldId, home, at.instance);
    else if (command == formcmd::FieldCommandFirst + 1)
        f.setFieldText(at.fieldId, work, at.instance);
}

// "Koppla på automatiken igen": the field becomes -1 without its typed mark, and the page's change
// runs quietly, so the page computes it afresh (BN, BNM and 4315 take a negative value as automatic).
void reconnectToCalculation(CVtForm& f, const FieldRuleTarget& at, int)
{
    // Value and mark must both be set before the change runs, because the page's handler reads
    // them. On 4315 with base 10000 and rate 25, the -1 in field 34 is replaced by 2500.
    f.setFieldValue(at.fieldId, -1.0, at.instance);
    f.setUserEnteredOfInstance(at.fieldId, at.instance, 0);
    f.fieldChangedQuiet(at.fieldId);
}

// BN and BNM: the owner's share 0 (own value), 100, 50, 33.33 or 25 per cent into the share field
// before the part; the page's chain then works the part out.
void applyOwnerShare(CVtForm& f, const FieldRuleTarget& at, int choice)
{
    // Indexed by the menu choice, so the order must match the menu items of the share rule. The
    // item that says 33 % writes 33.33.
    const double shares[] = {0.0, 100.0, 50.0, 33.33, 25.0};
    if (choice < 0 || choice > 4)
        return;
    // The menu belongs to the part in 053, but the percentage goes into 052, and the change is
    // reported for 052 so that the part is worked out from it.
    f.setFieldValue(at.fieldId - 1, shares[choice], at.instance);
    f.fieldChanged(at.fieldId - 1);
}

// BNM: the output VAT at 25, 12 or 6 per cent of the VAT-liable income.
void outputVat(CVtForm& f, const FieldRuleTarget& at, int choice)
{
    // Index 0 is only a filler, because this menu's choices start at 1. An income of 10000 with
    // choice 1 gives 2500, with choice 2 gives 1200 and with choice 3 gives 600.
    const double rates[] = {0.0, 0.25, 0.12, 0.06};
    if (choice < 1 || choice > 3)
        return;
    f.setFieldValue(662000021, roundHalfUp(f.getFieldValue(662000020, at.instance) * rates[choice]), at.instance);
    f.fieldChanged(662000021);
}

// BNM: a quarter of each VAT-liable expense as its input VAT; wages (030) and insurance and
// interest (045) carry none.
void quarterVat(CVtForm& f, const FieldRuleTarget& at, int choice)
{
    // The menu has a single item, which arrives as choice 0.
    if (choice != 0)
        return;
    // Rounded to whole kronor: an expense of 1000 gives 250, and 1002 gives 250.5, which becomes
    // 251.
    auto quarter = [&](int target, int source) {
        f.setFieldValue(target, roundHalfUp(f.getFieldValue(source, at.instance) * 0.25), at.instance);
    };
    quarter(662000027, 662000026);
    f.setFieldValue(662000030, 0.0, at.instance);
    // Each of these VAT fields comes directly after its expense, so 033 is computed from 032 and
    // 042 from 041.
    for (int target : {662000033, 662000036, 662000039, 662000042})
        quarter(target, target - 1);
    f.setFieldValue(662000045, 0.0, at.instance);
    quarter(662000048, 662000047);
    // A single change call once all the VAT fields are written, so the page does not compute on a
    // half-filled column.
    f.fieldChanged(662000027);
}

// Each entry holds a name, a kind, a test taking page and field, a menu builder and an action. The
// two Automatik rules have no builder and share one action. A new menu item must also be handled
// by the action beside it, since the two are linked only by the item's position.
constexpr FieldRule kRules[] = {
    {"4315 Automatik 034", FieldRuleKind::Automatik, [](int, int field) { return field == 414000034; }, nullptr,
     reconnectToCalculation},
    {"1970 1911 building type", FieldRuleKind::FieldCommand,
     [](int, int field) { return field == 330000010 || field == 515000010; }, buildingTypeItems,
     chooseBuildingType},
    {"4514 basic data", FieldRuleKind::FieldCommand,
     [](int page, int field) {
         // The same four fields that fetchBasicData fills, so the menu is offered on any of them.
         return page == 356000 && (field == 356000001 || (field >= 356000004 && field <= 356000006));
     },
     [](const CVtForm&, int) { return std::vector<MenuItem>{MenuItem(14000, "Hämta från basuppgifter")}; },
     fetchBasicData},
    {"FR share price", FieldRuleKind::FieldCommand, [](int, int field) { return isSharePriceField(field); },
     [](const CVtForm&, int) { return std::vector<MenuItem>{MenuItem(14000, "Hämta aktiekurs från lista")}; },
     fetchSharePrice},
    {"FAM family role", FieldRuleKind::FieldCommand, [](int, int field) { return isFamilyRoleField(field); },
     [](const CVtForm&, int) { return std::vector<MenuItem>{MenuItem(14000, "Barn"), MenuItem(14001, "Förälder")}; },
     chooseFamilyRole},
    {"FAM return file", FieldRuleKind::FieldCommand,
     [](int, int field) {
         // The two forms number these fields differently: they start at 206 on form 310 and at 6
         // on form 312.
         return isFamilyFileField(field, 310000000, 206) || isFamilyFileField(field, 312000000, 6);
     },
     [](const CVtForm&, int) { return std::vector<MenuItem>{MenuItem(14000, "Hämta deklarationsfil")}; },
     chooseFamilyFile},
    {"4620 phone from basic data", FieldRuleKind::FieldCommand, [](int, int field) { return field == 412000011; },
     [](const CVtForm&, int) {
         return std::vector<MenuItem>{MenuItem(14000, "Hämta telefonnummer bostad från basuppgifterna"),
                                      MenuItem(14001, "Hämta telefonnummer arbete från basuppgifterna")};
     },
     fetchPhone},
    {"BN BNM Automatik 059 095", FieldRuleKind::Automatik,
     [](int, int field) {
         return field == 661000059 || field == 661000095 || field == 662000059 || field == 662000095;
     },
     nullptr, reconnectToCalculation},
    {"BN BNM owner's share 053", FieldRuleKind::Share,
     [](int, int field) { return field == 661000053 || field == 662000053; },
     [](const CVtForm&, int) {
         // Item 13991 corresponds to choice 0 in applyOwnerShare, 13992 to choice 1 and so on.
         return std::vector<MenuItem>{MenuItem(13991, "Eget värde"), MenuItem(13992, "Min andel 100 %"),
                                      MenuItem(13993, "Min andel 50 %"), MenuItem(13994, "Min andel 33 %"),
                                      MenuItem(13995, "Min andel 25 %")};
     },
     applyOwnerShare},
    {"BNM VAT on income 021", FieldRuleKind::Share, [](int, int field) { return field == 662000021; },
     [](const CVtForm&, int) {
         // Starts at 13992 rather than 13991, which is why outputVat accepts choices 1 to 3.
         return std::vector<MenuItem>{MenuItem(13992, "Beräkna 25% på momspliktig intäkt"),
                                      MenuItem(13993, "Beräkna 12% på momspliktig intäkt"),
                                      MenuItem(13994, "Beräkna 6% på momspliktig intäkt")};
     },
     outputVat},
    {"BNM VAT on expenses 027", FieldRuleKind::Share, [](int, int field) { return field == 662000027; },
     [](const CVtForm&, int) {
         return std::vector<MenuItem>{MenuItem(13991, "Beräkna 25% på momspliktiga utgifter")};
     },
     quarterVat},
};

} // namespace

void installSupplementaryFieldRules()
{
    // The table has static storage, so its rules remain valid after this call returns.
    registerFieldRules(kRules);
}
