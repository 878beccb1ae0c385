// The rules on the person's tax calculation and personal forms: the ownership share behind the
// property-tax reduction and the extra basic deduction of support area A (both on this year's
// calculation brought up to date first), F-tax beside special A-tax on INK1, and preliminary tax
// above the income on KL and FR.

#include "check/INFO.h"

#include "core/NumberUtil.h"
#include "forms/model/FormNumbers.h"

#include <cmath>

namespace {

// The tax calculation's data form.
constexpr int kOwnershipShare = 900000133;
constexpr int kPropertyTaxReduction = 900005068;
constexpr int kExtraBasicDeduction = 900000168;
// Like the mark for the extra deduction, this is read as a whole number and compared with 1, so
// other values count as not set.
constexpr int kTransportSector = 900000170;

constexpr int kFTax = 102005926;
// The remark about both taxes opens on this field, not on the F-tax one.
constexpr int kSpecialATax = 102005927;

// KL: ten rows of income and tax, four more, and two pairs compared without the test for 0.
constexpr int kKlFirstRow = 535000004;
// The rows lie three ids apart, so the last income is 535000031 with its tax in 535000032.
constexpr int kKlRows = 10;
constexpr int kKlLaterRows[] = {535000038, 535000041, 535000044, 535000047};
constexpr int kKlPairs[] = {535000056, 535000059};

// FR: eleven rows of interest and deducted tax.
constexpr int kFrFirstInterest = 265000071;
// The rows lie five ids apart, so the last interest is 265000121 with its tax in 265000122.
constexpr int kFrRows = 11;

// Command 1: stored with the remark, posts nothing when it is opened.
constexpr int kCommandOne = 1;

// A fragment for the middle of an advice text. It ends in \"och \", so whatever is appended must
// be the action to take in that dialog.
const char* const kToTheCalculation =
    "för att få en korrekt beräkning av skatten. Gå till skatteberäkningen och tryck på knappen "
    "Inkomster/Grundavdrag och ";

// Drops the decimals toward zero: 1999.9 gives 1999 and -3.7 gives -3.
long truncatedWhole(double v)
{
    // Converting a double that does not fit is undefined in C++, and long may be 32 bits wide,
    // with a highest value of 2 147 483 647. Values that are not finite, or are 2.0e9 or more in
    // size, therefore become 0.
    return std::isfinite(v) && std::fabs(v) < 2.0e9 ? static_cast<long>(std::trunc(v)) : 0;
}

} // namespace

// Must be called before a rule reads the tax calculation's fields. False means there is no
// calculation and the rule has to stop.
bool CINFO::refreshPersonTax()
{
    if (!formExists(form::SBCU, 1))
        return false;
    // Without a form list or a recalculation service this step is skipped and the result is still
    // true, so the caller goes on with the stored figures.
    if (CForm2Dlist* list = getFormList(); list && vtFormServices().recalculatePersonTax)
        recalculateReturn([&] { vtFormServices().recalculatePersonTax(*list); });
    return true;
}

// The advice is about a share left at its full value, so the rule needs both a share of 100 and a
// reduction that the share affects.
void CINFO::checkPropertyTaxReductionShare(const CheckArgs&)
{
    if (!refreshPersonTax())
        return;
    // The share must be exactly 100; someone who has entered 50 has already dealt with it and gets
    // no remark.
    if (getFieldValue(kOwnershipShare, 1) == 100.0 && getFieldValue(kPropertyTaxReduction, 1) > 0)
        remark(remarkkind::Warning,
               "Du kan ha rätt till skattereduktion p.g.a. fastighetsskatt, kontrollera att din andel av fastigheten "
               "är korrekt ifylld i skatteberäkningen under dialogen Skattereduktioner",
               "Om du inte fyller i hur stor andel av din permanentbostad som du äger antas du äga den till 100 %. Om "
               "du äger mindre än 100 % av din permanentbostad (t.ex. hälftenägare tillsammans med make/maka) behöver "
               "du justera andelstalet för att få en korrekt beräkning av skattereduktion p.g.a. fastighetsskatt. Gå "
               "till skatteberäkningen och tryck på knappen Skattereduktioner och korrigera ditt andelstal.",
               0, 0, 0, remarkcmd::TaxCalculation);
}

// Compares the mark for the extra deduction with the parish of residence, and then with the
// transport mark. The refresh comes first so that both marks are read from the updated
// calculation.
void CINFO::checkExtraGrundavdrag(const CheckArgs&)
{
    if (!refreshPersonTax())
        return;
    const RWCString lkf = getLkfKod();
    // Without a parish code the support area cannot be decided, and going on would treat the
    // person as living outside it.
    if (lkf.isNull())
        return;
    const bool supportArea = isStodomradeAParish(static_cast<int>(stringToLong(lkf)));
    const long chosen = truncatedWhole(getFieldValue(kExtraBasicDeduction, 1));
    const long transport = truncatedWhole(getFieldValue(kTransportSector, 1));
    const RWCString parish = getForsamling();
    // These remarks point at no form field; opening one leads to the tax calculation, where the
    // mark is changed.
    const auto warn = [this](const RWCString& message, const RWCString& advice) {
        remark(remarkkind::Warning, message, advice, 0, 0, 0, remarkcmd::TaxCalculation);
    };

    // This case and the next exclude each other, since they need opposite marks and opposite
    // areas.
    if (chosen == 0 && supportArea)
        warn("Du har inte markerat att programmet ska räkna med extra grundavdrag.",
             "Du var 1 november året innan beskattningsåret bosatt i " + getKommun() + ", " + parish +
                 ". Denna församling berättigar till ett extra grundavdrag. " + kToTheCalculation +
                 "sätt kryss för \"Extra grundavdrag (stödområde A)\".");
    if (chosen == 1 && !supportArea)
        warn("Du har markerat att du ska ha extra grundavdrag trots att du var bosatt i " + parish + " församling",
             parish +
                 " församling berättigar inte till extra grundavdrag men du har ändå markerat att du vill att "
                 "programmet ska räkna med det i skatteberäkningen. Är det verkligen riktigt? " +
                 kToTheCalculation + "avmarkera \"Extra grundavdrag (stödområde A)\".");
    // Does not look at the parish, so it depends on the two marks alone.
    if (chosen == 1 && transport == 1)
        warn("Du bedriver näring inom transportsektorn",
             "Du har angett att du bedriver näring inom transportsektorn. Trots att du är bosatt inom stödområde A är "
             "du inte berättigad till extra grundavdrag.För att få en korrekt beräkning av skatten, gå till "
             "skatteberäkningen och tryck på knappen Inkomster/Grundavdrag och avmarkera \"Extra grundavdrag "
             "(stödområde A)\".");
}

void CINFO::checkFSkattAndSarskildASkatt(const CheckArgs&)
{
    // Any value other than 0 counts on either field, negative ones included.
    if (formExists(form::INK1, 1) && getFieldValue(kFTax, 1) != 0.0 && getFieldValue(kSpecialATax, 1) != 0.0)
        remark(remarkkind::Warning, "Ni har fyllt i värde för både F-skatt och särskild A-skatt",
               "Ni har fyllt i värde för både F-skatt och särskild A-skatt, men har sannolikt bara en av dem. "
               "Kontrollera om detta stämmer",
               form::INK1, 1, kSpecialATax, kCommandOne);
}

// Stops at the first row found and posts a single remark for all KL forms together, so the search
// runs in two passes that share one flag.
void CINFO::checkKLPrelSkatt(const CheckArgs&)
{
    if (!hasKlUnderInk1())
        return;

    // A row counts when its tax is above its income, in whole kronor.
    const auto exceeds = [this](int incomeField, int instance, bool skipZero) {
        const double income = getFieldValue(incomeField, instance);
        // The tax is taken from the id directly after the income, which each KL list above relies
        // on.
        const double tax = getFieldValue(incomeField + 1, instance);
        // For the ordinary rows both amounts must be filled in; a tax beside an income of 0 does
        // not count.
        if (skipZero && (income == 0.0 || tax == 0.0))
            return false;
        // Öre are ignored: a tax of 1000.90 on an income of 1000.20 passes, while 1001 on 1000.90
        // does not.
        return truncatedWhole(tax) > truncatedWhole(income);
    };
    bool found = false;
    for (int k = firstInstance(form::KL); k != 0 && !found; k = nextInstance(form::KL, k))
        for (int row = 0; row < kKlRows && !found; ++row)
            found = exceeds(kKlFirstRow + 3 * row, k, true);
    // Runs only if the first pass found nothing. Once found is true, the || keeps the remaining
    // fields from being read.
    for (int k = firstInstance(form::KL); k != 0 && !found; k = nextInstance(form::KL, k)) {
        for (int field : kKlLaterRows)
            found = found || exceeds(field, k, true);
        // Here zeros are compared as well, so a tax of 500 beside an income of 0 counts.
        for (int field : kKlPairs)
            found = found || exceeds(field, k, false);
    }
    // Instance 0 and the first income field are given whichever row was at fault, because the
    // search keeps no position.
    if (found)
        remark(remarkkind::Warning, "På blankett KL har du angivit mer i preliminär skatt än vad inkomsten är.",
               RWCString(), form::KL, 0, kKlFirstRow, kCommandOne);
}

// Unlike the KL rule, this posts a remark for each row that fails, and opens that row's interest
// field.
void CINFO::checkFRPrelSkatt(const CheckArgs&)
{
    for (int r = firstInstance(form::FR); r != 0; r = nextInstance(form::FR, r))
        for (int row = 0; row < kFrRows; ++row) {
            const int interestField = kFrFirstInterest + 5 * row;
            const double interest = getFieldValue(interestField, r);
            const double tax = getFieldValue(interestField + 1, r);
            // The amounts are compared with their decimals, so half a krona too much is enough.
            // Rows with a 0 on either side are skipped.
            if (interest != 0.0 && tax != 0.0 && tax > interest)
                remark(remarkkind::Warning, "Avdragen prel. skatt på ränteinkomst överstiger angiven ränta på FR sidan 1",
                       RWCString(), form::FR, r, interestField, kCommandOne);
        }
}
