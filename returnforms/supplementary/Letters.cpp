/*
 * Prefills the letter pages whenever they are recalculated: the base page's recalculation runs
 * first, then the texts are written. The fax rewrites its subject and date each time and fills its
 * sender block only when the fetch field changes. The two other letters share recalculateLetter,
 * which takes the start of the subject from the derived page and overwrites sender, addressee and
 * subject, but leaves a date that is already there.
 */
#include "returnforms/supplementary/Letters.h"

#include "core/DateUtil.h"
#include "core/Settings.h"

#include <array>

namespace {

// The fields of the user information FAX's sender block takes, in the block's order.
constexpr std::array<RWCString (CSettings::*)(), 8> kSenderBlock = {
    &CSettings::getAnvandarinfoForetagsadress, &CSettings::getAnvandarinfoAnvandarNamn,
    &CSettings::getAnvandarinfoTelefon,        &CSettings::getAnvandarinfoFaxnummer,
    &CSettings::getAnvandarinfoEmail,          &CSettings::getAnvandarinfoNot1,
    &CSettings::getAnvandarinfoNot2,           &CSettings::getAnvandarinfoNot3,
};
// The getters of kSenderBlock fill consecutive fields from here, 005 to 012, so moving an entry
// moves its text to another field.
constexpr int kSenderFirst = fax::f(5);

// The addressee lines of a letter: fields 001 to 003 of the main form's instance 1.
constexpr int kAddresseeForms[] = {102, 135, 140, 190};

} // namespace

// ---------------------------------------------------------------- FAX

int CFAX_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(fax::Subject, RWCString("Synpunkter på ") + letter::kProgramVersion);
    setFieldText(fax::Date, getToday());
    CSettings* settings = getSettings();
    setFieldEnabled(fax::Fetch, settings && !settings->getAnvandarinfoForetagsadress().isNull() ? 1 : 0);
    return result;
}

int CFAX_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    CSettings* settings = getSettings();
    if (fieldId == fax::Fetch && settings)
        for (std::size_t k = 0; k < kSenderBlock.size(); ++k)
            setFieldText(kSenderFirst + static_cast<int>(k), (settings->*kSenderBlock[k])());
    return result;
}

// ---------------------------------------------------------------- KOMP and SMFF

int CLetterPage::recalculateLetter(const RWCString& subjectStart)
{
    const int result = CVtForm::recalculate();
    setFieldText(field(letter::Name), getNamn());
    setFieldText(field(letter::Street), getGatuadress());
    setFieldText(field(letter::Postal), getPostadress());
    const int mainForm = getMainFormNo();
    bool known = false;
    for (int formNo : kAddresseeForms)
        known = known || formNo == mainForm;
    for (int k = 0; k < 3; ++k) {
        // The line starts empty and is written even when the main form is not in the list, which
        // clears an addressee left from before. For a listed form such as 102 the ids read are
        // 102000001 to 102000003.
        RWCString line;
        if (known)
            getFieldText(line, mainForm * 1000000 + 1 + k, 1);
        setFieldText(field(letter::Addressee1 + k), line);
    }
    setFieldText(field(letter::Subject), subjectStart + " " + getPersonOrgNummer());
    if (isFieldEmpty(field(letter::Date)))
        setFieldText(field(letter::Date), getToday());
    return result;
}

int CKOMP_1::recalculate()
{
    const int result = recalculateLetter("Angående kompletteringsbetalning till skattekontot för");
    // A signature the user typed survives; one filled in here also stays when the taxpayer's name
    // changes later.
    if (isFieldEmpty(field(letter::Signature)))
        setFieldText(field(letter::Signature), getNamn());
    return result;
}

int CSMFF_1::recalculate()
{
    // Two blanks before the number, as the letter has always had them.
    return recalculateLetter("Svar på förfrågan angående ");
}
