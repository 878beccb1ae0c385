// The rules on who the return is for and how it is tied to other returns: identity numbers,
// municipality, joint taxation, the family members' return paths and joint wealth.

#include "check/INFO.h"

#include "core/NumberUtil.h"
#include "core/PersonNr.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "kit/win/Files.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kSpousePersonNo = 102000004;
constexpr int kSpouseLinkButton = 102000941;
constexpr int kSpouseReturnPath = 102000943;
constexpr int kWealthPre = 102000070;
constexpr int kWealthOwn = 102000071;
constexpr int kDebtPre = 102000074;
constexpr int kDebtOwn = 102000075;
constexpr int kPartnershipNo = 196000004;
constexpr int kPartnershipAutomatic = 196000902;
constexpr int kPartnershipReturnPath = 196000942;
constexpr int kCompanyNo = 205000006;
constexpr int kFrWealth = 265010113;
constexpr int kFrJointBox = 265000152;
constexpr int kFrFamilyWealth = 265015170;
constexpr int kFamilyPaths[] = {310000006, 310000009, 310000012, 310000015, 310000018, 310000021, 310000024};
// In kronor. Both wealth tests ask for strictly more, so a joint wealth of exactly 3 000 000 gives
// no remark and 3 000 001 does.
constexpr double kWealthLimit = 3000000.0;

const char* const kCorrectInBasicData = "Korrigera i basuppgiftsdialogen";
// The advice names the old limit; the test is against kWealthLimit.
const char* const kWealthAdviceTail =
    " gemensamma förmögenhet överstiger 1.500.000 kr. Du måste överföra förmögenheten på deklaranten till "
    "huvudblankett 1 för att få korrekt skatteberäkning. Ta bort krysset på FR-bilaga så att förmögenheten "
    "överförs.";

// A path read from a return names another return only when it is a plain file: a folder, device or
// pipe is never followed.
bool linkedReturnExists(const RWCString& path)
{
    return !path.isNull() && kit::isRegularFile(path);
}

// Whole kronor, towards zero.
std::int64_t kronor(double value)
{
    // Converting NaN or an infinity to an integer is undefined in C++, so those count as 0.
    // Otherwise the fraction is dropped on either side of zero: 1250.9 gives 1250 and -1250.9
    // gives -1250.
    return std::isfinite(value) ? static_cast<std::int64_t>(std::trunc(value)) : 0;
}

// A number of a form list read from another file, which may lack the field: 0 then, without a box.
double foreignValue(const CUxForm& reader, int fieldId, int instance)
{
    const CFieldValue* v = reader.findValue(fieldId, instance);
    return v ? v->number : 0.0;
}

} // namespace

// Tests the taxpayer's own number first, then the number behind each N3A and each K10. The three
// parts are independent, so one run can file remarks from all of them.
void CINFO::checkIdentityNumbers(const CheckArgs&)
{
    const RWCString number = getPersonOrgNummer();
    const int mainForm = getMainFormNo();
    // The branches exclude one another, so the taxpayer's number gets at most one remark. An empty
    // number is kept out of the validity test, so that it is reported as missing, and then only
    // when a main form has been chosen.
    if (!number.isNull() && !isValidPersonNumber(number))
        remark(remarkkind::Error, "Felaktigt personnummer/organisationsnummer i basuppgifterna", kCorrectInBasicData,
               0, 0, 0, remarkcmd::BasicData);
    else if (mainForm != 0 && number.isNull())
        remark(remarkkind::Error, "Personnummer/Organisationsnummer saknas på huvudblanketten",
               "Fyll i personnummer/organisationsnummer i basuppgiftsdialogen", 0, 0, 0, remarkcmd::BasicData);
    else if (mainForm != form::INK2 && isAktiebolag(number))
        remark(remarkkind::Error, "Organisationsnummer stämmer ej överens med vald huvudblanketten",
               kCorrectInBasicData, 0, 0, 0, remarkcmd::BasicData);

    for (int i = firstInstance(form::N3A); i != 0; i = nextInstance(form::N3A, i)) {
        RWCString path;
        getFieldText(path, kPartnershipReturnPath, i);
        RWCString partnership;
        // A filled path decides alone: the number comes from the linked return, and the one typed
        // on N3A is not consulted even if the file is gone. In that case the number stays empty
        // and falls through to the tests below.
        if (!path.isNull()) {
            if (linkedReturnExists(path))
                partnership = readPersonOrgNrOfReturn(path);
        } else {
            getFieldText(partnership, kPartnershipNo, i);
        }
        if (partnership.isNull() || !isValidPersonNumber(partnership))
            remark(remarkkind::Error,
                   "Handelsbolagets organisationsnummer är felaktigt eller saknas på blankett " +
                       formInstanceLabel(form::N3A, i, form::N3A * 1000),
                   "Kontrollera att ni angivit rätt sökväg", form::N3A, i, kPartnershipNo, 0);
        // Comes in addition to the remark above, not instead of it. An N3A whose path leads to no
        // file and whose automatic box is set gets both, while a typed number that merely fails
        // validation gets the first alone.
        if (isXSet(kPartnershipAutomatic, i) && partnership.isNull())
            remark(remarkkind::Error, "Handelsbolagsdeklarationen kan inte hittas",
                   "Ni har markerat att överskott/underskott ska hämtas automatiskt från "
                   "handelsbolagsdeklarationen, men angiven sökväg är inte korrekt.",
                   form::N3A, i, kPartnershipNo, 0);
    }

    for (int k = firstInstance(form::K10); k != 0; k = nextInstance(form::K10, k)) {
        RWCString company;
        getFieldText(company, kCompanyNo, k);
        if (company.isNull() || !isValidPersonNumber(company))
            remark(remarkkind::Error,
                   "Företagets organisationsnummer är felaktigt eller saknas på blankett " +
                       formInstanceLabel(form::K10, k, form::K10 * 1000),
                   RWCString(), form::K10, k, kCompanyNo, 0);
    }
}

// A warning rather than an error. It is skipped for INK2 and while no main form is chosen, since
// the advice concerns natural persons.
void CINFO::checkMunicipality(const CheckArgs&)
{
    const int mainForm = getMainFormNo();
    if (mainForm != 0 && mainForm != form::INK2 && getKommun().isNull())
        remark(remarkkind::Warning, "Du har inte valt någon kommun/församling i basuppgifterna",
               "Du har inte angivit någon kommun i basuppgifterna. För fysiska personer kan detta innebära att "
               "skatteberäkningen inte blir korrekt",
               0, 0, 0, remarkcmd::BasicData);
}

// Compares the civil status in the basic data with the spouse's number and path on INK1, instance
// 1. The tests are separate statements, so several remarks can come from one run.
void CINFO::checkJointTaxation(const CheckArgs&)
{
    if (getMainFormNo() != form::INK1 || !formExists(form::INK1, 1))
        return;
    RWCString spouse, path;
    getFieldText(spouse, kSpousePersonNo, 1);
    getFieldText(path, kSpouseReturnPath, 1);
    const bool notJoint = isEnsamstaende() != 0.0 || isDodsbo() != 0.0 || isDodsboTidigare() != 0.0;
    // Joint taxation is inferred from the absence of every other status. For a taxpayer under 18
    // with none of the three marks, both joint and notJoint are false, so neither the
    // missing-number test nor the contradiction test fires.
    const bool joint = !isTaxpayerUnder18() && !notJoint;

    if (joint && spouse.isNull())
        remark(remarkkind::Error,
               "Sambeskattad är markerat i basuppgifterna, men sambeskattads personnummer saknas på huvudblanketten",
               "Lägg till den sambeskattade personens personnummer på huvudblanketten", form::INK1, 1,
               kSpousePersonNo, 0);
    // The missing path is reported only when the number is missing too. With a number but no path,
    // the search at the end of the method takes over.
    if (joint && spouse.isNull() && path.isNull())
        remark(remarkkind::Error,
               "Sambeskattad är markerat i basuppgifterna, men sökväg till sambeskattads deklarationsfil saknas "
               "på huvudblanketten",
               "Lägg till sökväg till den sambeskattade personens deklarationsfil på huvudblanketten", form::INK1,
               1, kSpouseLinkButton, 0);
    if (!spouse.isNull() && !path.isNull() && notJoint)
        remark(remarkkind::Error,
               "Sökväg till den sambeskattade personens deklarationsfil finns på huvudblanketten men saknas i "
               "basuppgiferna",
               "Välj civilstånd 'sambeskattad' i basuppgifterna.", 0, 0, 0, remarkcmd::BasicData);
    // Tested whatever the civil status is, so a dead path is reported even for a taxpayer marked
    // as single.
    if (!path.isNull() && !linkedReturnExists(path))
        remark(remarkkind::Error, "Den deklarationsfil ni angivit för sambeskattning kan inte hittas",
               "Kontrollera att rätt fil är angiven på huvudblanketten.", form::INK1, 1, kSpouseLinkButton, 0);
    // Last resort when there is a number but no path: look for a return file by the number. The
    // search stands last in the condition so that it runs only when the cheaper tests have passed,
    // and a FAM form makes it unnecessary.
    if (path.isNull() && firstInstance(form::FAM) == 0 && !spouse.isNull() && findReturnFileOf(spouse).isNull())
        remark(remarkkind::Warning, "Ingen deklarationsfil for sambeskattning kan hittas",
               "Kontrollera att du har angett rätt uppgifter", form::INK1, 1, kSpousePersonNo, 1);
}

void CINFO::checkFamilyReturnPaths(const CheckArgs&)
{
    if (firstInstance(form::FAM) == 0 || !formExists(form::FAM, 1))
        return;
    for (int field : kFamilyPaths) {
        RWCString path;
        getFieldText(path, field, 1);
        // Empty fields are allowed, as a family need not fill all the slots. Each bad path gets
        // its own remark, tied to its own field.
        if (!path.isNull() && !linkedReturnExists(path))
            remark(remarkkind::Error, "Felaktig sökväg på FAM-bilagan",
                   "Du har angivit sökvägar till familjemedlemmars deklarationer på FAM-bilagan. Någon av "
                   "deklarationerna kan inte hittas",
                   form::FAM, 1, field, 0);
    }
}

// Warns when the wealth of a family or a couple passes kWealthLimit. With FAM present the family
// figure on FR is used and the method ends there; otherwise the spouse's return is read from file
// and its wealth is added to the taxpayer's own.
void CINFO::checkJointWealth(const CheckArgs&)
{
    CForm2Dlist* list = getFormList();
    const CFormInstance* ink1 = list ? list->findForm(form::INK1, 1) : nullptr;
    // The first FR attached to INK1 instance 1.
    int firstFr = 0;
    // An attachment number of 0 must be ruled out first, because 0 also stands for having no
    // parent and an unlinked FR would then match. Without a match firstFr stays 0.
    if (ink1 && ink1->attachmentNo != 0)
        for (int r = firstInstance(form::FR); r != 0 && firstFr == 0; r = nextInstance(form::FR, r))
            if (getParentAttachmentNumber(form::FR, r) == ink1->attachmentNo)
                firstFr = r;

    if (formExists(form::FAM, 1)) {
        if (firstFr != 0 && isXSet(kFrJointBox, firstFr) && getFieldValue(kFrFamilyWealth, firstFr) > kWealthLimit)
            remark(remarkkind::Warning,
                   "Familjens gemensamma förmögenhet uppgår till " + fieldValueText(kFrFamilyWealth, firstFr) + " kr",
                   RWCString("Familjens") + kWealthAdviceTail, form::FR, firstFr, kFrJointBox, 1);
        return;
    }

    if (getMainFormNo() != form::INK1 || !ink1)
        return;
    RWCString path;
    getFieldText(path, kSpouseReturnPath, 1);
    if (!linkedReturnExists(path))
        return;
    // Any wealth or debt already filled in on the taxpayer's INK1 ends the check before the
    // spouse's file is opened.
    for (int field : {kWealthOwn, kDebtOwn, kWealthPre, kDebtPre})
        if (isFieldFilled(field, 1))
            return;

    // The spouse's return gets a list of its own, so the open return is not mixed with it. It is
    // declared before the reader that points to it and therefore outlives it. A file that cannot
    // be read ends the check without a remark.
    CForm2Dlist spouse;
    std::int32_t version = 0;
    if (!readReturnFile(path, spouse, version, 0))
        return;
    const CVtForm reader(&spouse, 0, 0);
    const int spouseMain = findMainForm(spouse, 1);
    const CFormInstance* spouseMainInstance = spouseMain != 0 ? spouse.findForm(spouseMain, 1) : nullptr;
    const int spouseAttachment = spouseMainInstance ? spouseMainInstance->attachmentNo : 0;

    std::int64_t wealth = 0;
    bool frFound = false;
    // A spouse's return without a main form leaves spouseAttachment at 0, and the loop is then
    // skipped so that unlinked FR forms are not counted.
    for (int r = spouse.firstInstance(form::FR); r != 0 && spouseAttachment != 0; r = spouse.nextInstance(form::FR, r))
        if (reader.getParentAttachmentNumber(form::FR, r) == spouseAttachment) {
            frFound = true;
            // Each FR is cut to whole kronor before adding: 1000.6 and 2000.6 give 3000, not 3001.
            wealth += kronor(foreignValue(reader, kFrWealth, r));
        }
    // INK1 is consulted only when no FR was attached. An attached FR whose wealth is 0 still
    // counts as found, and the sum then stays 0.
    if (!frFound && spouseMain == form::INK1) {
        // Zero and a missing field both count as not filled, because foreignValue returns 0 for a
        // missing one.
        const auto filled = [&](int field) { return foreignValue(reader, field, 1) != 0.0; };
        // The first field wins when both hold a value: 2 000 000 in kWealthPre and 1 900 000 in
        // kWealthOwn give 2 000 000, not the sum.
        if (filled(kWealthPre))
            wealth = kronor(foreignValue(reader, kWealthPre, 1));
        else if (filled(kWealthOwn))
            wealth = kronor(foreignValue(reader, kWealthOwn, 1));
        if (filled(kDebtOwn))
            wealth -= kronor(foreignValue(reader, kDebtOwn, 1));
        if (filled(kDebtPre))
            wealth -= kronor(foreignValue(reader, kDebtPre, 1));
    }

    // The spouse's part can be negative and then lowers the total. With 1 800 000 from the spouse
    // and 1 300 000 on the taxpayer's FR the total is 3 100 000, which passes the limit.
    const std::int64_t total = wealth + kronor(sumFieldsOverAllAttachments(form::INK1, form::FR, {kFrWealth}));
    if (static_cast<double>(total) > kWealthLimit)
        remark(remarkkind::Warning,
               "Makarnas gemensamma förmögenhet uppgår till " + RWCString(std::to_string(total)) + " kr",
               RWCString("Makarnas") + kWealthAdviceTail, form::FR, firstFr, kFrJointBox, 1);
}
