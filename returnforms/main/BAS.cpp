/*
 * Fills and maintains a page of basic taxpayer data: identity, address, civil status,
 * municipality, tax rates and declaration type. Showing the page puts stored values into empty
 * fields, then derives the rates from the municipality and parish by way of a tax table file.
 * Changes to the fields that steer the rates run the same lookup, and a record picked by hand ends
 * in the same writing step. A tick for own rates stops the lookup and opens the rate fields for
 * typing.
 */
#include "returnforms/main/BAS.h"

#include "core/DateUtil.h"
#include "core/PersonNr.h"
#include "core/StringUtil.h"
#include "forms/model/BasicData.h"
#include "forms/model/Catalogue.h"

namespace {

constexpr const char* kTaxTableFile = "KOMM0801.ARR";
// The taxpayer part's fiscal year when none is known.
constexpr const char* kNoPeriod = "-";
constexpr int kDeclarationForms[] = {102, 135, 190, 140};

// The result can be null for a form number without a declaration text; recalculate relies on that
// to fall back to 102.
RWCString declarationText(int mainFormNo)
{
    return formNoToDeklarationstyp(mainFormNo, 1);
}

bool isEstateText(const RWCString& status)
{
    // Both the current and the older wording count as an estate, so documents with either text get
    // the same rates.
    return status == civilstatus::Dodsbo || civilstatus::isOlderEstateText(status);
}

} // namespace

// The list receives a pointer to a new string, which is not freed here. With a null list nothing
// is allocated.
void appendChoiceItem(RWCStringDlist* list, const RWCString& text)
{
    if (list)
        list->append(new RWCString(text));
}

CBAS_1::CBAS_1(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance)
{
    setSeries(294, instance, series::BasicData);
}

int CBAS_1::fillChoiceList(int fieldId, RWCStringDlist* list)
{
    const int result = CVtForm::fillChoiceList(fieldId, list);
    if (fieldId == basfield::Civilstand) {
        for (const char* t : {civilstatus::Ensamstaende, civilstatus::Sambeskattad, civilstatus::Dodsbo,
                              civilstatus::DodsboTidigare})
            appendChoiceItem(list, t);
    } else if (fieldId == basfield::Deklarationstyp) {
        for (int formNo : kDeclarationForms)
            appendChoiceItem(list, declarationText(formNo));
    }
    return result;
}

// What the user has entered is kept, as stored data goes into empty fields alone. The order
// matters: civil status, municipality and parish must be in place before the rates are looked up,
// because the lookup reads them back from the fields.
int CBAS_1::recalculate()
{
    const int result = CVtForm::recalculate();
    using namespace basfield;
    RWCString t;
    auto fillEmpty = [&](int fieldId, const RWCString& value) {
        if (getFieldText(t, fieldId).isNull())
            setFieldText(fieldId, value);
    };
    fillEmpty(PersonOrgNr, getPersonOrgNummer());
    fillEmpty(Namn, getNamn());
    fillEmpty(Co, getCo());
    fillEmpty(Gatuadress, getGatuadress());
    fillEmpty(Postadress, getPostadress());
    fillEmpty(Land, getLand());
    fillEmpty(TelefonBostad, getTelefonBostad());
    fillEmpty(TelefonArbete, getTelefonArbete());
    fillEmpty(Kundnummer, getKundnummer());
    // A fiscal year not yet known shows empty, not as the bare dash the taxpayer part keeps for it:
    // a full period typed into the field must fit beside nothing.
    if (getFieldText(t, Rakenskapsar) == kNoPeriod)
        setFieldText(Rakenskapsar, "");
    if (const RWCString period = getRakenskapsar(); period != kNoPeriod)
        fillEmpty(Rakenskapsar, period);

    // The civil status by the taxpayer part's code.
    const char* status = civilstatus::Sambeskattad;
    // The first flag that is set decides, so the order ranks them; with none set the status stays
    // Sambeskattad.
    if (isEnsamstaende() != 0)
        status = civilstatus::Ensamstaende;
    else if (isDodsbo() != 0)
        status = civilstatus::Dodsbo;
    else if (isDodsboTidigare() != 0)
        status = civilstatus::DodsboTidigare;
    fillEmpty(Civilstand, status);

    fillEmpty(LkfKod, getLkfKod());
    fillEmpty(Forsamling, getForsamling());
    fillEmpty(Kommun, getKommun());

    // With own rates ticked, the typed rates survive; otherwise a matching table record overwrites
    // them on each recalculation.
    if (!isXSet(EgnaSkattesatser))
        lookUpRates();
    enableRates();

    // Unlike the fields above, the declaration type is written every time, from the main form
    // number.
    int mainForm = getMainFormNo();
    if (declarationText(mainForm).isNull())
        mainForm = 102;
    setFieldText(Deklarationstyp, declarationText(mainForm));
    return result;
}

// Without a match, code, names and rates keep their present values.
void CBAS_1::lookUpRates()
{
    using namespace basfield;
    RWCString kommun, forsamling, kod;
    getFieldText(kommun, Kommun);
    getFieldText(forsamling, Forsamling);
    getFieldText(kod, LkfKod);
    KommunRecord record;
    int row = 0;
    if (findKommunRecord(kommun, forsamling, kod, record, row))
        writeKommunRecord(record, isXSet(Kyrkomedlem) != 0);
}

void CBAS_1::enableRates()
{
    using namespace basfield;
    // The total is opened and locked together with the three rates it sums.
    setFieldsEnabled(isXSet(EgnaSkattesatser), {Kommunalskatt, Kyrkoavgift, Begravningsavgift, SummaSkattesats});
}

// An empty municipality fails before the table is opened. The search goes by municipality and
// parish, and the code takes no part in it. The record is assigned only when a row is found.
bool CBAS_1::findKommunRecord(const RWCString& kommun, const RWCString& forsamling, const RWCString& lkfKod,
                              KommunRecord& record, int& row)
{
    (void)lkfKod;
    if (kommun.isNull())
        return false;
    KommunListVRowModel table(6, 2600, kTaxTableFile);
    if (!table.findByKommunForsamling(row, kommun, forsamling))
        return false;
    record = table.getKommunRecord(row);
    return true;
}

// The total depends on membership and estate. With municipal 20, church 1 and burial 0.25, a
// living member gets 20 + 1 + 0.25 = 21.25, a non-member 20.25 with the church fee at 0, and an
// estate 20 with both fees at 0, member or not. The civil status is read from the field, so it
// must be filled in beforehand.
void CBAS_1::writeKommunRecord(const KommunRecord& record, bool churchMember)
{
    using namespace basfield;
    setFieldText(LkfKod, trimRight(record.kod()));
    setFieldText(Forsamling, trimRight(record.forsamling()));
    setFieldText(Kommun, trimRight(record.kommun()));
    const double municipal = tableRateValue(record.tax());
    const double church = tableRateValue(record.ftax());
    const double burial = tableRateValue(record.btax());
    RWCString status;
    const bool estate = isEstateText(getFieldText(status, Civilstand));
    setFieldValue(Kommunalskatt, municipal);
    if (churchMember && !estate) {
        setFieldValue(Kyrkoavgift, church);
        setFieldValue(Begravningsavgift, burial);
        setFieldValue(SummaSkattesats, municipal + church + burial);
    } else if (churchMember || estate) {
        setFieldValue(Kyrkoavgift, 0.0);
        setFieldValue(Begravningsavgift, estate ? 0.0 : burial);
        setFieldValue(SummaSkattesats, estate ? municipal : municipal + burial);
    } else {
        setFieldValue(Kyrkoavgift, 0.0);
        setFieldValue(Begravningsavgift, burial);
        setFieldValue(SummaSkattesats, municipal + burial);
    }
}

int CBAS_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    using namespace basfield;
    RWCString text;
    switch (fieldId) {
    case PersonOrgNr: {
        getFieldText(text, PersonOrgNr);
        if (text.isNull())
            break;
        // An invalid number stays in the field after the message, and neither rates nor
        // declaration type are touched.
        if (!isValidPersonNumber(text)) {
            errorMessage("Felaktigt person/organisationsnummer.", kit::mb::Ok, kit::mb::IconStop);
            break;
        }
        const RWCString number = formatPersonNumber(text);
        setFieldText(PersonOrgNr, number);
        // These numbers get fixed values in place of a table lookup, and the church membership is
        // cleared to agree with the zero church fee.
        if (isSamordningsnummer(number)) {
            setFieldText(LkfKod, "019900");
            setFieldValue(Kommunalskatt, 25.0);
            setFieldText(Forsamling, "GD");
            setFieldText(Kommun, "GD");
            setFieldValue(Kyrkoavgift, 0.0);
            setFieldValue(Begravningsavgift, 0.0);
            setFieldText(Kyrkomedlem, "");
            // The total follows the rates just set (no church fee, no burial fee).
            setFieldValue(SummaSkattesats, 25.0);
        }
        // The tests run on the formatted number and the first that fits decides; a number that
        // fits none keeps 102.
        int kind = 102;
        if (isAktiebolag(number) || isEkonomiskForening(number) || isOrgNumber25200x(number))
            kind = 135;
        else if (isStiftelse(number))
            kind = 190;
        else if (isHandelsbolag(number))
            kind = 140;
        setFieldEnabled(Deklarationstyp, 1);
        setFieldText(Deklarationstyp, declarationText(kind));
        // The type follows from the number, so the field is locked again once it is written.
        setFieldEnabled(Deklarationstyp, 0);
        break;
    }
    case Rakenskapsar:
        getFieldText(text, Rakenskapsar);
        // Texts shorter than two characters skip the check, so an empty field or a single dash
        // gives no message. A longer text that fails is erased.
        if (text.length() >= 2 && !isValidDateRange(text)) {
            errorMessage("Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD)", kit::mb::Ok, kit::mb::IconStop);
            setFieldText(Rakenskapsar, "");
        }
        break;
    case Kommun:
    case Forsamling:
    case Kyrkomedlem:
    case EgnaSkattesatser:
        // Ticking own rates leaves the current figures as a starting point for typing. Clearing
        // the tick replaces them with the table's, provided a record matches.
        if (!isXSet(EgnaSkattesatser))
            lookUpRates();
        enableRates();
        break;
    case SkatteberakningNastaAr:
        gotoField(932000001, 1);
        break;
    case ValjSkattetabell: {
        KommunRecord record;
        // The chooser is an optional service. When it is not set or returns false, nothing is
        // written; a chosen record is written even while own rates are ticked.
        const auto& choose = vtFormServices().chooseFromTaxTable;
        if (choose && choose(record))
            writeKommunRecord(record, isXSet(Kyrkomedlem) != 0);
        break;
    }
    default:
        break;
    }
    return result;
}
