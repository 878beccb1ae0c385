// The rules on a company's and a partnership's return: INK2 against its account schedule R2, INK4
// against its partners, R4, 4C and 2004B, property sales on N3B, and AMF fees against the
// payroll-tax basis of the main forms.

#include "check/INFO.h"

#include "check/RuleTexts.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// INK2
constexpr int kInk2FiscalStart = 135000007;
// Read through marked and not isXSet, since the page may lack this field.
constexpr int kInk2OneYearVat = 135000901;
constexpr int kInk2OutputVat = 135000027;
constexpr int kInk2InputVat = 135000028;
constexpr int kInk2PayrollBasis = 135000021;
constexpr int kInk2PropertyTaxResult = 135005952;
constexpr int kInk2PropertyBookResult = 135005950;
constexpr int kInk2TaxDepreciation = 135005037;
constexpr int kInk2ReturnedDepreciation = 135005032;
constexpr int kInk2Point7c = 135005099;
constexpr int kInk2Point7d = 135005017;
constexpr int kInk2Point7e = 135005098;
constexpr int kInk2Point7f = 135005075;
constexpr int kInk2IncomingReserves = 135005102;
constexpr int kInk2DepreciationAdjustment = 135010074;
constexpr int kInk2OutputVatPage3 = 135010080;
// R2
constexpr int kR2AmfFee = 136005027;
constexpr int kR2BuildingDepreciation = 136005036;
// Summed in checkInk2: a total above 0 means that INK2 should have an incoming reserve.
constexpr int kR2Reserves[] = {136000055, 136000056, 136000080, 136000081, 136000082};
// INK4
constexpr int kInk4FiscalStart = 140000008;
constexpr int kInk4Income = 140005043;
constexpr int kInk4Deficit = 140005044;
constexpr int kInk4TaxDepreciation = 140005035;
constexpr int kInk4BookDepreciation = 140005031;
constexpr int kInk4PayrollBasis = 140000110;
constexpr int kInk4Page2First = 140005001;
// R4
constexpr int kR4AmfFee = 141005027;
constexpr int kR4PensionCosts = 141005030;
// 4C and 2004B
constexpr int k4CSurplus = 138000042;
constexpr int k4CDeficit = 138000043;
// Eight fields with ids ten apart; each deficit below has the id one above its surplus, so
// 145000006 goes with 145000007. Keep the two lists in step.
constexpr int k2004BSurplus[] = {145000006, 145000016, 145000026, 145000036,
                                 145000046, 145000056, 145000066, 145000076};
constexpr int k2004BDeficit[] = {145000007, 145000017, 145000027, 145000037,
                                 145000047, 145000057, 145000067, 145000077};
// N3B
constexpr int kN3BBookResults[] = {197000012, 197000026};
// The first entry is also the field that the remark opens.
constexpr int kN3BTaxResults[] = {197000027, 197000028};
// INK1 and RN2
constexpr int kInk1PayrollBasis = 102005041;
constexpr int kRn2AmfFee = 156005027;

// Command 1: stored with the remark, posts nothing when it is opened.
constexpr int kCommandOne = 1;

// The fiscal year's start as eight digits: the main form's own date, else the basic data's.
RWCString fiscalYearStart(const CINFO& check, int startField)
{
    RWCString start;
    check.getFieldText(start, startField, 1);
    if (start.isNull()) {
        // A fiscal year in the basic data is two eight-digit dates with one character between
        // them, 8 + 1 + 8 = 17, as in "20060101-20061231", of which the first eight are the start.
        // Any other length, such as the "-" that stands for no year, leaves the start null.
        const RWCString year = check.getRakenskapsar();
        if (year.length() == 17)
            start = year(0, 8);
    }
    // Null when neither source has a date; isBefore1998 then answers false and the payroll-tax
    // rules still apply.
    return start;
}

// INK2's page 1 as the program ships it has no one-year VAT mark, nor R2's page 2 a field 028: a
// field its page lacks reads as empty, without the field API's box.
bool marked(const CINFO& check, int fieldId)
{
    // Null when there is no such field, which here simply means not marked. Only the text "X"
    // counts as a mark.
    const CFieldValue* v = check.findValue(fieldId, 1);
    return v && v->text == "X";
}
bool anyFilled(const CINFO& check, std::initializer_list<int> fieldIds)
{
    // Stops at the first field with a number other than 0; an absent field is passed over like an
    // empty one.
    for (int id : fieldIds)
        if (const CFieldValue* v = check.findValue(id, 1); v && v->number != 0.0)
            return true;
    return false;
}

// Payroll tax on pension costs applies to fiscal years from 1998.
bool isBefore1998(const RWCString& start)
{
    // Comparing as text gives date order because both sides are eight digits with the year first:
    // "19971231" sorts before "19980101". An unknown start does not count as before 1998.
    return !start.isNull() && start.compareTo(RWCString("19980101")) < 0;
}

} // namespace

// The first half tests INK2 against itself and the basic data; the second half needs the account
// schedule R2 and is left out when there is none. Everything is read from instance 1, and the
// tests are independent of each other, so one run can give several remarks.
void CINFO::checkInk2(const CheckArgs&)
{
    if (getMainFormNo() != form::INK2 || !formExists(form::INK2, 1))
        return;
    // Errors from this rule carry command 0, warnings through varning carry command 1; both point
    // at a field of INK2's instance 1.
    const auto fel = [this](const char* message, const RWCString& advice, int field) {
        remark(remarkkind::Error, message, advice, form::INK2, 1, field, 0);
    };
    const auto varning = [this](const char* message, const RWCString& advice, int field) {
        remark(remarkkind::Warning, message, advice, form::INK2, 1, field, kCommandOne);
    };
    // A zero that the user has entered is an answer, so it does not count as missing; only a field
    // without either is remarked.
    const auto missing = [this](int field) { return !isFieldFilled(field, 1) && !isExplicitZero(field, 1); };

    const bool oneYearVat = marked(*this, kInk2OneYearVat);
    // The test reads the output VAT on page 1, but the remark opens the field on page 3 where the
    // VAT is specified.
    if (oneYearVat && missing(kInk2OutputVat))
        fel("Ingen utgående moms finns redovisad på blankett 2-3 (SRU kod 77, 114, 115, 963 och 964)",
            "Du har markerat att bolaget redovisar ettårsmoms men du har ingen utgående moms specificerad på INK2 "
            "sid 3.",
            kInk2OutputVatPage3);
    if (oneYearVat && missing(kInk2InputVat))
        fel("Ingen ingående moms finns redovisad på blankett 2 sid 1 (SRU kod 110)",
            "Du har markerat att bolaget redovisar ettårsmoms men du har ingen ingående moms specificerad på INK2 "
            "sid 1.",
            kInk2InputVat);
    // Goes one way only: a book result without a tax result is not remarked here.
    if (isFieldFilled(kInk2PropertyTaxResult, 1) && !isFieldFilled(kInk2PropertyBookResult, 1))
        varning("Inget bokfört resultat vid fsg. av fastighet finns angivet på blankett 2-2 (SRU kod 623 och 625)",
                "Du har vid punkt 9 på INK2 sid 2 angivit ett skattemässigt resultat, från fastighetsförsäljning på " +
                    checktext::amount(getFieldValue(kInk2PropertyTaxResult, 1)) +
                    " kr. Inget bokfört resultat finns angivet.",
                kInk2PropertyBookResult);
    if (isFieldFilled(kInk2TaxDepreciation, 1) && !isFieldFilled(kInk2ReturnedDepreciation, 1))
        varning("Inget bokfört resultat för avskrivningar finns angivet på blankett 2-2 (SRU 626)",
                "Du har skattemässiga avskrivningar vid kod 747 men inte angett några bokföringsmässiga avskrivningar "
                "raden ovanför vid kod 626.",
                kInk2ReturnedDepreciation);
    // Points 7c and 7d less 7e must cover 7f. With 100, 50 and 30 the left side is 120: a 7f of
    // 120 passes, 150 gives the warning.
    if (getFieldValue(kInk2Point7c, 1) + getFieldValue(kInk2Point7d, 1) - getFieldValue(kInk2Point7e, 1) <
        getFieldValue(kInk2Point7f, 1))
        varning("Summan av punkterna 7c till 7f får ej vara negativ.",
                "Om punkterna 7c eller 7 d innehåller belopp som avser försäljning av andelar i handelsbolag ska du "
                "bortse från dessa belopp vid denna beräkning. Kapitalförluster på aktier och andra delägarrätter får "
                "bara dras av mot kapitalvinster på delägarrätter. Den del som inte får dras av sparas och dras av på "
                "motsvarande sätt följande beskattningsår. Andra regler gäller för förluster som uppkommit före 1 "
                "december 2002.",
                kInk2Point7e);
    // "-" is what the basic data give when no fiscal year is entered. The remark points at no form
    // field, as the remedy lies in the basic data, which its command opens.
    if (getFieldValue(kInk2IncomingReserves, 1) != 0.0 && getRakenskapsar() == "-")
        remark(remarkkind::Warning, "Du har inte angivit något räkenskapsår i basuppgifterna",
               "För att kunna beräkna schablonräntan på periodiseringsfond måste du ange ditt räkenskapsår i "
               "basuppgifterna",
               0, 0, 0, remarkcmd::BasicData);

    // Worked out from INK2's own date before the basic data's; used only for the pension test
    // below.
    const bool before1998 = isBefore1998(fiscalYearStart(*this, kInk2FiscalStart));
    if (!formExists(form::R2, 1))
        return;
    // The fees and pension costs are read with anyFilled because R2's page 2 may lack one of these
    // fields. One amount among the four is enough to expect a payroll-tax basis.
    if (!before1998 && anyFilled(*this, {136005027, 136005028, 136005029, 136005030}) && !isFieldFilled(kInk2PayrollBasis, 1))
        fel("Avdrag för pensionskostnader har gjorts, men underlag för löneskatt saknas, SRU-kod 71, blankett 2",
            "Du har dragit av kostnad för AMF-avgifter eller pensionskostnader på räkenskapsschemat (SRUkod 511 eller "
            "524). Du har dock inte angivit något underlag för löneskatt på INK2 sid 1 vid SRU-kod 71",
            kInk2PayrollBasis);
    // The returned depreciation less the adjustment on page 3, never below 0: 50000 less 12000
    // gives 38000 to compare with R2, while 50000 less 60000 gives 0.
    const double returned =
        std::max(0.0, getFieldValue(kInk2ReturnedDepreciation, 1) - getFieldValue(kInk2DepreciationAdjustment, 1));
    // Must match exactly. The advice quotes the amount at code 626 before the adjustment is taken
    // off, so the two figures in the text can be equal although the remark is made.
    if (getFieldValue(kR2BuildingDepreciation, 1) != returned)
        fel("Återförd avskrivning vid kod 626 skiljer sig från räkenskapsschemat",
            "Du har skrivit av " + fieldValueText(kR2BuildingDepreciation, 1) +
                "kr i räkenskaperna för byggnader och övrig fast egendom, men har återfört " +
                fieldValueText(kInk2ReturnedDepreciation, 1) + "kr vid kod 626 på blankett INK2.",
            kInk2ReturnedDepreciation);
    // Reserves in the accounts without an incoming reserve on INK2 would leave the standard income
    // on them uncalculated.
    if (sumFieldsOfInstance(1, kR2Reserves) > 0 && getFieldValue(kInk2IncomingReserves, 1) == 0.0)
        fel("Du har inte angivit någon ingående periodiseringsfond på INK2 sidan 2",
            "För att programmet ska räkna ut schablonintäkt för ränta på periodiseringsfond måste du på INK2 sidan 2 "
            "längst upp fylla i dina ingående periodiseringsfonder",
            kInk2IncomingReserves);
}

// Compares the partners' shares with the partnership's income, then looks at depreciation, and
// last at payroll tax, which needs R4 and a fiscal year not known to start before 1998.
void CINFO::checkInk4(const CheckArgs&)
{
    if (getMainFormNo() != form::INK4 || !formExists(form::INK4, 1))
        return;

    // The partners' surpluses on INK4 lie ten ids apart, and each deficit one id after its
    // surplus, hence two ranges of the same shape.
    double surplus = sumFieldRange(140015010, 140015080, 10, 1);
    double deficit = sumFieldRange(140015011, 140015081, 10, 1);
    // Surplus and deficit are separate fields, so a loss becomes negative here: 0 and 5000 give
    // -5000.
    double income = getFieldValue(kInk4Income, 1) - getFieldValue(kInk4Deficit, 1);
    const bool withAttachments = formExists(form::F4C, 1) || formExists(form::F2004B, 1);
    // The attachments extend both sides: 2004B adds partners' shares and 4C adds income. Either
    // form alone is enough to enter, and both sums are then asked for. Leaving out one side would
    // make a return with attachments look unbalanced.
    if (withAttachments) {
        surplus += sumFieldsOverAllAttachments(form::INK4, form::F2004B, k2004BSurplus);
        deficit += sumFieldsOverAllAttachments(form::INK4, form::F2004B, k2004BDeficit);
        income += sumOverAttachments(form::INK4, form::F4C, k4CSurplus) -
                  sumOverAttachments(form::INK4, form::F4C, k4CDeficit);
    }
    const double partners = surplus - deficit;
    // Compared exactly. Partners with 150000 in surplus and 20000 in deficit give 130000; an
    // income of 125000 then gives the error with a difference of 5000, which fabs writes without a
    // sign whichever side is larger.
    if (partners != income) {
        const RWCString where = withAttachments ? "INK4 sid 2 eller blankett 4C" : "INK4 sid 2";
        remark(remarkkind::Error,
               "Inkomstuppgifter på blankett " + where + " stämmer inte överens med summa delägaruppgifter",
               "Summan av alla delägaruppgifter kod 11 och 12, (överskott och underskott) är " +
                   checktext::amount(partners) + " kr. Inkomsten av handelsbolaget är enligt " + where +
                   ", kod 777/778, " + checktext::amount(income) + " kr. Differensen är " +
                   checktext::amount(std::fabs(partners - income)) + " kr.",
               form::INK4, 1, kInk4Income, 0);
    }

    // Depreciation claimed for tax requires that the booked depreciation has been returned first,
    // so code 747 without code 626 is remarked.
    if (isFieldFilled(kInk4TaxDepreciation, 1) && !isFieldFilled(kInk4BookDepreciation, 1))
        remark(remarkkind::Warning, "Bokförda avskrivningar måste återföras vid SRU-kod 626 på blankett 4-2",
               "Du har skattemässiga avskrivningar vid SRU-kod 747 på " +
                   checktext::amount(getFieldValue(kInk4TaxDepreciation, 1)) +
                   " kr. Men du har inte några bokförda avskrivningar vid SRU-kod 626.",
               form::INK4, 1, kInk4BookDepreciation, kCommandOne);

    if (!formExists(form::R4, 1) || isBefore1998(fiscalYearStart(*this, kInk4FiscalStart)))
        return;
    // Shared by the two tests below: pension costs and AMF fees are judged separately, and with
    // both filled two remarks open the same basis field.
    const bool noBasis = !isFieldFilled(kInk4PayrollBasis, 1);
    if (noBasis && isFieldFilled(kR4PensionCosts, 1))
        remark(remarkkind::Warning,
               "Avdrag för pensionskostnader har gjorts, men underlag för löneskatt saknas, SRU-kod 71, blankett 4",
               "Du har dragit av pensionskostnader på räkenskapsschemat (SRU-kod 524). Du har dock inte angivit något "
               "underlag för löneskatt på INK4 sid 1 vid SRU-kod 71.",
               form::INK4, 1, kInk4PayrollBasis, kCommandOne);
    if (noBasis && isFieldFilled(kR4AmfFee, 1))
        remark(remarkkind::Warning,
               "Avdrag för AMF/ITP avgifter har gjorts, men underlag för löneskatt saknas, SRU-kod 71, blankett 4",
               "Du har dragit av kostnad för AMF-avgifter på räkenskapsschemat (SRU-kod 511) . Du har dock inte angivit "
               "något underlag för löneskatt på INK4 sid 1 vid SRU-kod 71.",
               form::INK4, 1, kInk4PayrollBasis, kCommandOne);
}

void CINFO::checkN3BPropertySale(const CheckArgs&)
{
    // Each N3B is judged by itself. One filled field among the two tax results is enough to answer
    // for either book result.
    for (int i = firstInstance(form::N3B); i != 0; i = nextInstance(form::N3B, i))
        if (anyFieldFilledOfInstance(i, kN3BBookResults) && !anyFieldFilledOfInstance(i, kN3BTaxResults))
            remark(remarkkind::Warning,
                   "Du har redovisat bokförd vinst/förlust vid försäljning av näringsfastighet/äkta bostadsrätt, men "
                   "du har inte angivit något skattemässigt resultat på blankett " +
                       formInstanceLabel(form::N3B, i, form::N3B * 1000),
                   "Du har återfört redovisat resultat av försäljningen men inte angivit något skattemässigt resultat. "
                   "Om det skattemässiga resultatet är noll skriv en nolla vid SRU-kod 815",
                   form::N3B, i, kN3BTaxResults[0], kCommandOne);
}

// One test for three kinds of return, driven by the table. Unlike checkInk2 and checkInk4 it does
// not ask when the fiscal year starts. On INK2 and INK4 an AMF fee without a basis can thus be
// remarked both here and there.
void CINFO::checkAmfLoneskatt(const CheckArgs&)
{
    // A main form with its account schedule: the fee is read from the schedule, the basis from the
    // main form, and the remark opens the basis field.
    struct AmfTest {
        int mainForm;
        int schedule;
        int feeField;
        int basisField;
        const char* message;
        const char* advice;
    };
    static constexpr AmfTest kTests[] = {
        {form::INK1, form::RN2, kRn2AmfFee, kInk1PayrollBasis,
         "Ni har betalt AMF avgift (RN2,sid 2,SRU 511) men inte angett underlag för löneskatt för anställda (1,sid "
         "2,SRU 104)",
         "I AMF-avgiften kan det ingå STP-premier. På STP-premier ska man betala löneskatt. Underlaget för löneskatt "
         "ska anges på 1 sid 2 vid SRUkod 104."},
        {form::INK2, form::R2, kR2AmfFee, kInk2PayrollBasis,
         "Ni har betalt AMF avgift (R2 sid 2, SRU 511) men inte löneskatt för anställda (INK2,sid 1,SRU 71)",
         "Eftersom löneskatt finns angivet på R2, ange även löneskatt på INK2 sid 1."},
        {form::INK4, form::R4, kR4AmfFee, kInk4PayrollBasis,
         "Ni har betalt AMF avgift (R41 sid 2, SRU 511) men inte löneskatt för anställda (INK4,sid 1,SRU 71)",
         "Eftersom löneskatt finns angivet på R41, ange även löneskatt på INK4 sid 1."},
    };
    // Both forms must exist before their fields are read; a row whose main form or schedule is
    // absent from the return is skipped.
    for (const AmfTest& t : kTests)
        if (formExists(t.mainForm, 1) && formExists(t.schedule, 1) && isFieldFilled(t.feeField, 1) &&
            !isFieldFilled(t.basisField, 1))
            remark(remarkkind::Error, t.message, t.advice, t.mainForm, 1, t.basisField, 0);
}

void CINFO::checkInk4Page2And4C(const CheckArgs&)
{
    // Having a 4C somewhere in the return is not enough: it must be attached to INK4.
    if (!formExists(form::INK4, 1) || !hasAttachment(form::INK4, form::F4C))
        return;
    // Income belongs either on page 2 or on the attached 4C. One filled field, surplus or deficit,
    // gives the remark, which opens the first field of page 2 and not the filled one.
    if (isFieldFilled(kInk4Income, 1) || isFieldFilled(kInk4Deficit, 1))
        remark(remarkkind::Warning, "Värden finns på både INK4 sida 2 och blankett 4C",
               "Om du har en 4C kopplad till INK4, då får inga uppgifter fyllas i på sid 2 på INK4", form::INK4, 1,
               kInk4Page2First, kCommandOne);
}
