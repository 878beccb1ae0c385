/*
 * Checks the rules for companies and partnerships, where INK2 or INK4 is the main form: its
 * amounts are held against the schedule attached to it, against the fiscal year and against each
 * other. A row sets a main form, attaches what it needs and fills the amounts, after which
 * runTable compares the remarks with those listed, in order. A fiscal year of 2006 stands behind
 * the rows unless they change it, and the pension remarks depend on it. Property sales on N3B and
 * AMF fees under INK1 are covered as well.
 */
#include "LaterFormsFixture.h"

#include <string>

using namespace checktest;

namespace {

class CompanyRules : public LaterFormsFixture {
protected:
    // Rows further down put another fiscal year in the basic data. Setting 2006 again keeps that
    // from reaching the next row, where a year before 1998 would silence the pension remarks.
    void prepareRow() override { mainWindow.taxpayer.rakenskapsar = "20060101-20061231"; }
    // R2 (or R4) as the main form's schedule.
    int schedule(int formNo) { return attach(formNo, 1); }
};

// Fixes form 135 and instance 1, so it suits remarks that open a field on INK2. Here a Varning
// goes with command 1 and a Fel with command 0.
Want ink2(const char* kind, const std::string& message, const std::string& advice, int field, int command)
{
    return {kind, message, advice, 135, 1, field, command};
}

// Opens 135010080, although output VAT in 135000027 satisfies the check too, as the one-year VAT
// rows show.
const Want kNoOutputVat = ink2("Fel",
                               "Ingen utgående moms finns redovisad på blankett 2-3 (SRU kod 77, 114, 115, 963 och 964)",
                               "Du har markerat att bolaget redovisar ettårsmoms men du har ingen utgående moms "
                               "specificerad på INK2 sid 3.",
                               135010080, 0);
const Want kNoInputVat = ink2("Fel", "Ingen ingående moms finns redovisad på blankett 2 sid 1 (SRU kod 110)",
                              "Du har markerat att bolaget redovisar ettårsmoms men du har ingen ingående moms "
                              "specificerad på INK2 sid 1.",
                              135000028, 0);
// One text serves codes 511 and 524 alike, so the same remark is expected whether the cost stands
// in 136005029 or in 136005028.
const Want kPensionWithoutBasis =
    ink2("Fel", "Avdrag för pensionskostnader har gjorts, men underlag för löneskatt saknas, SRU-kod 71, blankett 2",
         "Du har dragit av kostnad för AMF-avgifter eller pensionskostnader på räkenskapsschemat (SRUkod 511 eller "
         "524). Du har dock inte angivit något underlag för löneskatt på INK2 sid 1 vid SRU-kod 71",
         135000021, 0);
// Comes when the sum falls below zero. 135005075 is subtracted: 100 - 100 = 0 is silent, 100 - 101
// = -1 is reported.
const Want kPoints7 = ink2(
    "Varning", "Summan av punkterna 7c till 7f får ej vara negativ.",
    "Om punkterna 7c eller 7 d innehåller belopp som avser försäljning av andelar i handelsbolag ska du bortse från "
    "dessa belopp vid denna beräkning. Kapitalförluster på aktier och andra delägarrätter får bara dras av mot "
    "kapitalvinster på delägarrätter. Den del som inte får dras av sparas och dras av på motsvarande sätt följande "
    "beskattningsår. Andra regler gäller för förluster som uppkommit före 1 december 2002.",
    135005098, 1);

TEST_F(CompanyRules, Ink2AgainstItsScheduleAndBasicData)
{
    // The first row expects both its remarks, the property sale before the depreciation, and its
    // 12500 is quoted in the advice. Where the fiscal year is lacking, the remark names no form or
    // field and has 698 in the place of the command, as the fault lies in the basic data. A start
    // date typed on INK2 goes before the basic data: 19971001 silences the pension remark although
    // the basic data say 2006.
    runTable(&CINFO::checkInk2,
             {
                 {"property sale and depreciation without book figures",
                  [&] { mainForm(135), set(135005952, 12500), set(135005037, 100); },
                  {ink2("Varning",
                        "Inget bokfört resultat vid fsg. av fastighet finns angivet på blankett 2-2 (SRU kod 623 och "
                        "625)",
                        "Du har vid punkt 9 på INK2 sid 2 angivit ett skattemässigt resultat, från "
                        "fastighetsförsäljning på 12500 kr. Inget bokfört resultat finns angivet.",
                        135005950, 1),
                   ink2("Varning", "Inget bokfört resultat för avskrivningar finns angivet på blankett 2-2 (SRU 626)",
                        "Du har skattemässiga avskrivningar vid kod 747 men inte angett några bokföringsmässiga "
                        "avskrivningar raden ovanför vid kod 626.",
                        135005032, 1)}},
                 {"points 7c to 7f summing to 0", [&] { mainForm(135), set(135005099, 100), set(135005075, 100); },
                  {}},
                 {"points 7c to 7f summing to -1", [&] { mainForm(135), set(135005099, 100), set(135005075, 101); },
                  {kPoints7}},
                 {"reserves without a fiscal year",
                  [&] { mainWindow.taxpayer.rakenskapsar = "-", mainForm(135), set(135005102, 5000); },
                  {Want{"Varning", "Du har inte angivit något räkenskapsår i basuppgifterna",
                        "För att kunna beräkna schablonräntan på periodiseringsfond måste du ange ditt räkenskapsår i "
                        "basuppgifterna",
                        0, 0, 0, 698}}},
                 {"R2 pension costs without payroll-tax basis",
                  [&] { mainForm(135), set(136005029, 3000, schedule(136)); },
                  {kPensionWithoutBasis}},
                 {"pension costs noted below R2's result",
                  [&] { mainForm(135), set(136005028, 1500, schedule(136)); },
                  {kPensionWithoutBasis}},
                 {"the same for a fiscal year from 1 October 1997 on INK2",
                  [&] { mainForm(135), text(135000007, "19971001"), set(136005029, 3000, schedule(136)); },
                  {}},
                 {"before 1998 from the basic data",
                  [&] {
                      // INK2's own date field is empty here, so the basic data decide. The year
                      // starts in 1997 and ends in 1998, and the remark stays away: the start is
                      // what counts.
                      mainWindow.taxpayer.rakenskapsar = "19970701-19980630";
                      mainForm(135), set(136005029, 3000, schedule(136));
                  },
                  {}},
                 {"returned depreciation against R2 after the adjustment",
                  [&] {
                      // INK2 and R2 hold the same 5000, and the advice prints it twice. What sets
                      // them apart is the adjustment of 6000 in 135010074, which the text does not
                      // show.
                      mainForm(135), set(135005032, 5000), set(135010074, 6000);
                      set(136005036, 5000, schedule(136));
                  },
                  {ink2("Fel", "Återförd avskrivning vid kod 626 skiljer sig från räkenskapsschemat",
                        "Du har skrivit av 5000kr i räkenskaperna för byggnader och övrig fast egendom, men har "
                        "återfört 5000kr vid kod 626 på blankett INK2.",
                        135005032, 0)}},
                 {"R2 reserves without incoming reserves",
                  [&] { mainForm(135), set(136000081, 1, schedule(136)); },
                  {ink2("Fel", "Du har inte angivit någon ingående periodiseringsfond på INK2 sidan 2",
                        "För att programmet ska räkna ut schablonintäkt för ränta på periodiseringsfond måste du på "
                        "INK2 sidan 2 längst upp fylla i dina ingående periodiseringsfonder",
                        135005102, 0)}},
                 {"another main form", [&] { mainForm(102), attach(135, 0), set(135005037, 100); }, {}},
             });
}

// The one-year VAT mark on INK2's page 1 as shipped.
TEST_F(CompanyRules, Ink2OneYearVat)
{
    const auto vat = [&] { mainForm(135), text(135000901, "X"); };
    // A typed zero counts as an answer and an empty field does not, which is why the second row
    // sets an explicit zero. When both amounts are missing, the remark on output VAT comes before
    // the one on input VAT.
    runTable(&CINFO::checkInk2,
             {
                 {"one-year VAT without either VAT", vat, {kNoOutputVat, kNoInputVat}},
                 {"output VAT typed as 0, input VAT filled",
                  [&] { vat(), form().setExplicitZeroOfInstance(135000027, 1, 1), set(135000028, 50); },
                  {}},
                 {"not marked", [&] { mainForm(135); }, {}},
             });
}

TEST_F(CompanyRules, Ink4PartnersAgainstItsIncome)
{
    // The three amounts are passed as text and have to fit together: p is the partners' sum, i the
    // income and d is p - i. For a deficit of 500 that is 0 - (-500) = 500.
    const auto differs = [](const char* where, const char* p, const char* i, const char* d) {
        return Want{"Fel",
                    std::string("Inkomstuppgifter på blankett ") + where +
                        " stämmer inte överens med summa delägaruppgifter",
                    std::string("Summan av alla delägaruppgifter kod 11 och 12, (överskott och underskott) är ") + p +
                        " kr. Inkomsten av handelsbolaget är enligt " + where + ", kod 777/778, " + i +
                        " kr. Differensen är " + d + " kr.",
                    140, 1, 140005043, 0};
    };
    const Want noBookDepreciation{"Varning", "Bokförda avskrivningar måste återföras vid SRU-kod 626 på blankett 4-2",
                                  "Du har skattemässiga avskrivningar vid SRU-kod 747 på 700 kr. Men du har inte några "
                                  "bokförda avskrivningar vid SRU-kod 626.",
                                  140, 1, 140005031, 1};
    // INK4 splits what INK2 says in one remark: code 524 gives this one and code 511 the next.
    // Both are warnings, and both open the field for the basis.
    const Want pension{"Varning",
                       "Avdrag för pensionskostnader har gjorts, men underlag för löneskatt saknas, SRU-kod 71, "
                       "blankett 4",
                       "Du har dragit av pensionskostnader på räkenskapsschemat (SRU-kod 524). Du har dock inte "
                       "angivit något underlag för löneskatt på INK4 sid 1 vid SRU-kod 71.",
                       140, 1, 140000110, 1};
    const Want amf{"Varning",
                   "Avdrag för AMF/ITP avgifter har gjorts, men underlag för löneskatt saknas, SRU-kod 71, blankett 4",
                   "Du har dragit av kostnad för AMF-avgifter på räkenskapsschemat (SRU-kod 511) . Du har dock inte "
                   "angivit något underlag för löneskatt på INK4 sid 1 vid SRU-kod 71.",
                   140, 1, 140000110, 1};
    // 60000 + 40000 = 100000 against 90000 leaves 10000, while 800 - 300 = 500 meets the income of
    // 500 and is silent. A 4C attached with 0 hangs under nothing, and its 700 is left out.
    runTable(&CINFO::checkInk4,
             {
                 {"partners 100000 against income 90000",
                  [&] { mainForm(140), set(140015010, 60000), set(140015020, 40000), set(140005043, 90000); },
                  {differs("INK4 sid 2", "100000", "90000", "10000")}},
                 {"no partners against a deficit: the partner sum reads 0",
                  [&] { mainForm(140), set(140005044, 500); },
                  {differs("INK4 sid 2", "0", "-500", "500")}},
                 {"surplus less deficit equal to the income",
                  [&] { mainForm(140), set(140015010, 800), set(140015081, 300), set(140005043, 500); },
                  {}},
                 {"4C and 2004B take their shares",
                  [&] {
                      // The partners come to 1000 on INK4 plus 200 - 50 from the 2004B, 1150 in
                      // all. The income is the 700 on the 4C, and 1150 - 700 = 450. With the 4C in
                      // place the text also names it beside page 2.
                      mainForm(140), set(140015010, 1000);
                      set(138000042, 700, attach(138, 1));
                      set(145000016, 200, attach(145, 1)), set(145000077, 50, 1);
                  },
                  {differs("INK4 sid 2 eller blankett 4C", "1150", "700", "450")}},
                 {"4C under nothing adds no income", [&] { mainForm(140), set(138000042, 700, attach(138, 0)); },
                  {}},
                 {"tax depreciation without book depreciation",
                  [&] { mainForm(140), set(140005035, 700); },
                  {noBookDepreciation}},
                 {"R4 pension costs and AMF fee without basis",
                  [&] {
                      mainForm(140);
                      const int r4 = schedule(141);
                      set(141005030, 10, r4), set(141005027, 10, r4);
                  },
                  {pension, amf}},
                 {"the same with the basis", [&] {
                      // A single basis on INK4 answers for both costs, so neither remark is left.
                      mainForm(140), set(140000110, 20);
                      const int r4 = schedule(141);
                      set(141005030, 10, r4), set(141005027, 10, r4);
                  },
                  {}},
                 {"the same for a fiscal year before 1998", [&] {
                      // The date on INK4 goes before the 2006 of the basic data. It lies before
                      // 1998, so the pension cost of 10 needs no basis.
                      mainForm(140), text(140000008, "19970501");
                      set(141005030, 10, schedule(141));
                  },
                  {}},
             });
}

TEST_F(CompanyRules, PropertySalesOnN3B)
{
    // Attached with 0, the form stands by itself, and the rows set no main form: the check does
    // not depend on one.
    const auto n3b = [&](double book, double tax) {
        const int i = attach(197, 0);
        set(197000026, book, i), set(197000028, tax, i);
    };
    const auto without = [](const char* label, int instance) {
        return Want{"Varning",
                    std::string("Du har redovisat bokförd vinst/förlust vid försäljning av näringsfastighet/äkta "
                                "bostadsrätt, men du har inte angivit något skattemässigt resultat på blankett ") +
                        label,
                    "Du har återfört redovisat resultat av försäljningen men inte angivit något skattemässigt "
                    "resultat. Om det skattemässiga resultatet är noll skriv en nolla vid SRU-kod 815",
                    197, instance, 197000027, 1};
    };
    // A book loss counts as much as a gain, so -100 without a tax result is reported. Two zeros
    // are not, since there is no book result to match. The faulty form is second in one row and
    // first in the other, which ties the remark to the right instance.
    runTable(&CINFO::checkN3BPropertySale,
             {
                 {"second of two without tax result", [&] { n3b(100, 5), n3b(-100, 0); }, {without("Nr2-N3B-1", 2)}},
                 {"first without", [&] { n3b(100, 0), n3b(0, 0); }, {without("N3B-1", 1)}},
             });
}

TEST_F(CompanyRules, AmfFeesWithoutPayrollTaxAndInk4Page2BesideA4C)
{
    // Holds what the three AMF remarks share. The field passed in is the payroll-tax basis on the
    // main form, where the amount is lacking, not the AMF cost on the schedule.
    const auto fel = [](const char* message, const char* advice, int formNo, int field) {
        return Want{"Fel", message, advice, formNo, 1, field, 0};
    };
    const Want rn2 = fel("Ni har betalt AMF avgift (RN2,sid 2,SRU 511) men inte angett underlag för löneskatt för "
                         "anställda (1,sid 2,SRU 104)",
                         "I AMF-avgiften kan det ingå STP-premier. På STP-premier ska man betala löneskatt. "
                         "Underlaget för löneskatt ska anges på 1 sid 2 vid SRUkod 104.",
                         102, 102005041);
    const Want r2 = fel("Ni har betalt AMF avgift (R2 sid 2, SRU 511) men inte löneskatt för anställda (INK2,sid "
                        "1,SRU 71)",
                        "Eftersom löneskatt finns angivet på R2, ange även löneskatt på INK2 sid 1.", 135, 135000021);
    const Want r4 = fel("Ni har betalt AMF avgift (R41 sid 2, SRU 511) men inte löneskatt för anställda (INK4,sid "
                        "1,SRU 71)",
                        "Eftersom löneskatt finns angivet på R41, ange även löneskatt på INK4 sid 1.", 140,
                        140000110);
    // The start date 19971001, which silences the pension remark in checkInk2, leaves this one
    // standing. In the last row the R2 lies under INK1, and its cost of 10 is passed over because
    // there is no INK2 to carry the basis.
    runTable(&CINFO::checkAmfLoneskatt,
             {
                 {"RN2 under INK1", [&] { mainForm(102), set(156005027, 10, attach(156, 1)); }, {rn2}},
                 {"RN2 with the basis",
                  [&] { mainForm(102), set(102005041, 1), set(156005027, 10, attach(156, 1)); },
                  {}},
                 // The fiscal year does not matter here.
                 {"R2 before 1998",
                  [&] { mainForm(135), text(135000007, "19971001"), set(136005027, 10, attach(136, 1)); },
                  {r2}},
                 {"R4", [&] { mainForm(140), set(141005027, 10, attach(141, 1)); }, {r4}},
                 {"R2 without INK2", [&] { mainForm(102), set(136005027, 10, attach(136, 1)); }, {}},
             });

    const Want both{"Varning", "Värden finns på både INK4 sida 2 och blankett 4C",
                    "Om du har en 4C kopplad till INK4, då får inga uppgifter fyllas i på sid 2 på INK4", 140, 1,
                    140005001, 1};
    // Two conditions have to meet, a 4C under INK4 and an amount on page 2; the second and third
    // rows take away one each. A deficit of 1 is enough, and the remark opens 140005001 rather
    // than the field of the deficit.
    runTable(&CINFO::checkInk4Page2And4C,
             {
                 {"4C under INK4 and a deficit on page 2", [&] { mainForm(140), attach(138, 1), set(140005044, 1); },
                  {both}},
                 {"4C under nothing", [&] { mainForm(140), attach(138, 0), set(140005044, 1); }, {}},
                 {"page 2 empty", [&] { mainForm(140), attach(138, 1); }, {}},
             });
}

} // namespace
