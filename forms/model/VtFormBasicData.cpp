// CVtForm: the basic-data record of BAS, the address lines and the lookups in other return files.

#include "forms/model/VtForm.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/PersonNr.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "forms/model/BasicData.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/Identifiers.h"

namespace {

constexpr const char* kReturnExtension = ".dk7";

} // namespace

// Fills the record from instance 1 of BAS. Without that form the caller gets a freshly constructed
// record and no error, so a caller that must tell the cases apart tests formExists itself, as
// writeAttachmentHead does.
void CVtForm::readBasFormData(CBasFormData& out) const
{
    // The reset comes before the existence test so that nothing from an earlier use of out
    // survives, even when BAS is missing.
    out = CBasFormData();
    if (!formExists(form::BAS, 1))
        return;
    using namespace basfield;
    RWCString t;
    auto text = [&](int fieldId) { return getFieldText(t, fieldId, 1); };

    out.setPersonOrgNr(text(PersonOrgNr));
    RWCString name = text(Namn);
    const RWCString co = text(Co);
    // The co text becomes part of the name: "A" with co "B" gives "A, B", and this joined form is
    // what attachment heads show.
    if (!co.isNull())
        name += ", " + co;
    out.setName(name);
    out.setStreet(text(Gatuadress));
    out.setPostalAddress(text(Postadress));
    out.setCountry(text(Land));
    out.setHomePhone(text(TelefonBostad));
    out.setWorkPhone(text(TelefonArbete));
    out.setMunicipality(text(Kommun));
    out.setParish(text(Forsamling));
    out.setLkfCode(text(LkfKod));
    out.setBasFiscalYear(text(Rakenskapsar));
    out.setFiscalYear(getRakenskapsar());
    out.setCustomerNumber(text(Kundnummer));
    out.churchMember = isXSet(Kyrkomedlem, 1) ? 1.0 : 0.0;
    out.municipalTaxRate = getFieldValue(Kommunalskatt, 1);
    out.churchFeeRate = getFieldValue(Kyrkoavgift, 1);
    out.burialFeeRate = getFieldValue(Begravningsavgift, 1);
    out.ownRates = isXSet(EgnaSkattesatser, 1) ? 1.0 : 0.0;

    // The texts are compared exactly. A status that matches no branch leaves the text, the flags
    // and civilStatusFieldId at their defaults.
    const RWCString status = text(Civilstand);
    if (status == civilstatus::Ensamstaende) {
        out.setCivilStatus(status);
        out.single = 1;
        out.civilStatusFieldId = 910000014;
    } else if (status == civilstatus::Sambeskattad) {
        out.setCivilStatus(status);
        out.jointlyTaxed = 1;
    } else if (status == civilstatus::Dodsbo) {
        out.setCivilStatus(status);
        out.estate = 1;
        out.civilStatusFieldId = 910000015;
    } else if (civilstatus::isOlderEstateText(status)) {
        // Returns of earlier versions name the same status by its 2002 text.
        out.setCivilStatus(status);
        out.olderEstate = 1;
        out.civilStatusFieldId = 910000092;
    }
}

namespace {

// Joins with ", " only when both parts have text after trailing blanks are cut, so a missing part
// leaves no stray comma. Two empty parts give an empty string, which getBasAddressLine tests for.
RWCString joinAddress(RWCString street, RWCString post)
{
    street = trimRight(street);
    post = trimRight(post);
    if (!street.isNull() && !post.isNull())
        return street + ", " + post;
    return street.isNull() ? post : street;
}

} // namespace

RWCString CVtForm::getAddressLine() const
{
    return joinAddress(getGatuadress(), getPostadress());
}

void CVtForm::writeAttachmentHead(const AttachmentHead& head)
{
    RWCString name = getNamn();
    RWCString number = getPersonOrgNummer();
    // BAS replaces name and number together, even where its own fields are empty; the two sources
    // are never mixed.
    if (head.source == HeadSource::BasWhenPresent && formExists(form::BAS, 1)) {
        CBasFormData bas;
        readBasFormData(bas);
        name = bas.name;
        number = bas.personOrgNr;
    }
    // A field id of 0 means the page has no such field, and the write is skipped.
    if (head.nameFieldId != 0)
        setFieldText(head.nameFieldId, name);
    if (head.numberFieldId != 0)
        setFieldText(head.numberFieldId, number);
    if (head.attachmentFieldId != 0 && head.ownNumberFieldId != 0)
        showAttachmentNumber(head.attachmentFieldId, head.ownNumberFieldId);
}

// The two fields exclude each other: the user's own number when own numbering is on, otherwise the
// calculated one. Both visibility flags are set on each path, so the call works from either
// earlier state.
void CVtForm::showAttachmentNumber(int attachmentFieldId, int ownNumberFieldId)
{
    if (isEgenBilagenumrering() != 0) {
        setFieldHiddenOfInstance(attachmentFieldId, instance_, 1);
        setFieldHiddenOfInstance(ownNumberFieldId, instance_, 0);
        setFieldEnabled(ownNumberFieldId, 1);
        return;
    }
    setFieldHiddenOfInstance(attachmentFieldId, instance_, 0);
    setFieldHiddenOfInstance(ownNumberFieldId, instance_, 1);
    // Going back to calculated numbering clears the own number, so a typed value does not linger
    // in the hidden field.
    setFieldText(ownNumberFieldId, "");
    setFieldValue(attachmentFieldId, getAttachmentNumber(pageIdToFormNo(pageId_)));
}

RWCString CVtForm::getBasAddressLine() const
{
    CBasFormData bas;
    readBasFormData(bas);
    const RWCString line = joinAddress(bas.street, bas.postalAddress);
    // The form's own address is used only when BAS gives neither street nor postal address; one of
    // them alone is enough to keep the BAS line.
    return line.isNull() ? getAddressLine() : line;
}

RWCString CVtForm::readPersonOrgNrOfReturn(const RWCString& path) const
{
    if (!fileExists(path))
        return RWCString();
    RWCString number;
    const auto& read = vtFormServices().readPersonOrgNr;
    // The reader is a replaceable service and may be unset, so it is tested before the call. An
    // unset reader, a failed read and a missing file all give an empty string.
    if (!read || !read(path, number))
        return RWCString();
    return number;
}

RWCString CVtForm::findReturnFileOf(const RWCString& number) const
{
    MainWindowIface* w = getMainWindow();
    // Without a main window an empty file name is passed on.
    return returnFileOfNumber(number, getTaxeringsar(), kReturnExtension, w ? w->getFileName() : RWCString());
}

void CVtForm::fillRakenskapsarFields(int fromFieldId, int toFieldId, int instance)
{
    const RWCString year = getRakenskapsar();
    // Seventeen characters are two eight-digit dates with one separator: "20230101-20231231"
    // splits into positions 0 to 7 and 9 to 16, both ends included. Any other length, or an
    // invalid date, leaves the fields untouched.
    if (year.length() != 17)
        return;
    const RWCString start = subString(year, 0, 7);
    const RWCString end = subString(year, 9, 16);
    if (!isValidDate(start) || !isValidDate(end))
        return;
    // Form 135 takes the dates as they are and has no boxes to set.
    if (fieldIdToFormNo(fromFieldId) == 135) {
        setFieldText(fromFieldId, start, instance);
        setFieldText(toFieldId, end, instance);
        return;
    }
    const RWCString incomeYear = getInkomstar();
    const bool calendarYear = subString(start, 4, 7) == "0101" && subString(end, 4, 7) == "1231" &&
                              getDatePart(start, 'y') == incomeYear && getDatePart(end, 'y') == incomeYear;
    // The two boxes are found by position: fromFieldId - 2 is ticked for a calendar year and
    // fromFieldId - 1 for other periods, so the caller's field must have them right before it.
    // With income year 2023, 20230101 to 20231231 ticks the first and empties the dates, while
    // 20230701 to 20240630 ticks the second and writes them.
    if (calendarYear) {
        setFieldText(fromFieldId, "", instance);
        setFieldText(toFieldId, "", instance);
        setFieldText(fromFieldId - 1, "", instance);
        setFieldText(fromFieldId - 2, "X", instance);
    } else {
        setFieldText(fromFieldId, start, instance);
        setFieldText(toFieldId, end, instance);
        setFieldText(fromFieldId - 1, "X", instance);
        setFieldText(fromFieldId - 2, "", instance);
    }
}
