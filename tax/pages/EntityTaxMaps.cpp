#include "tax/pages/EntityTaxMaps.h"

namespace entitymaps {

namespace {

using B = CBSCurrentInput;
using S = CSSCurrentInput;

// The rows of the foreign-tax credit (data fields 114-131, dialog group 002) are alike apart from
// their record fields.
#define CREDIT(In, no, member) DataRow<In>{114 + (no), 2001 + (no), &In::member, true}

const DataRow<B> kCompany[] = {
    {1, 7, &B::beskattningsbarInkomstBolag, false},
    {2, 15, &B::avkastningsskattUnderlag27Bolag, false},
    {3, 17, &B::avkastningsskattUnderlag15Bolag, false},
    {4, 35, &B::taxeringsvardeSmahusNedsatt, false},
    {5, 10, &B::taxeringsvardeHyreshusNedsatt, false},
    {6, 11, &B::taxeringsvardeHyreshus, false},
    {7, 13, &B::taxeringsvardeSmahus, false},
    {9, 18, &B::mervardesskattUtgaende, false},
    {10, 19, &B::mervardesskattAvdrag, false},
    {12, 0, &B::reservBolag3, false},
    {13, 0, &B::namn, false},
    {14, 0, &B::personnummer, false},
    {15, 0, &B::preliminarSkattBolag, false},
    {16, 0, &B::inbetalning1, false},
    {17, 0, &B::fyllnadsinbetalning, false},
    {18, 0, &B::uppgift59, false},
    {19, 0, &B::rantaBelopp, true},
    {20, 34, &B::pensionskostnaderBolag, false},
    {21, 1, &B::bredbandKostnad, false},
    {22, 27, &B::taxeringsvardeIndustri, false},
    {23, 28, &B::taxeringsvardeLokaler, false},
    {24, 2, &B::bredbandAndelProcent, false},
    {25, 3, &B::bredbandAntal, false},
    {26, 0, &B::uppgift79, false},
    {29, 29, &B::taxeringsvardeVattenkraft, false},
    {96, 1002, &B::basrantaSats, true},
    {97, 1004, &B::basrantaAndradSats, true},
    {98, 1007, &B::rantaBeraknad, true},
    {99, 0, &B::rantaAutomatik, true},
    {102, 0, &B::forseningsavgift, false},
    {110, 1001, &B::basrantaDatum, true},
    {111, 1003, &B::basrantaAndradDatum, true},
    {112, 1005, &B::beslutsdatumSlutligSkatt, true},
    {113, 1006, &B::betalningsdag, true},
    CREDIT(B, 0, bolagUtlandskSkatt),
    CREDIT(B, 1, bolagSvenskSkatt),
    CREDIT(B, 2, bolagSvenskAvkastningsskatt),
    CREDIT(B, 3, bolagSvenskSkattSumma),
    CREDIT(B, 4, bolagUtlandskInkomst),
    CREDIT(B, 5, bolagTotalInkomst),
    CREDIT(B, 6, bolagSparrbelopp),
    CREDIT(B, 7, bolagAvrakningAret),
    CREDIT(B, 8, bolagSkattForeAvrakning),
    CREDIT(B, 9, bolagSkattJamforelse),
    CREDIT(B, 10, bolagSkattSkillnad),
    CREDIT(B, 11, bolagAvrakningEfterSkillnad),
    CREDIT(B, 12, bolagSkattEfterSkillnad),
    CREDIT(B, 13, bolagAvrakningTidigareAr),
    CREDIT(B, 14, bolagAvrakning),
    CREDIT(B, 15, bolagAvrakningOvrig),
    CREDIT(B, 16, bolagEjAvraknat),
    CREDIT(B, 17, bolagAvrakningManuell),
    {5140, 57, std::monostate{}, false},
    {5141, 58, std::monostate{}, false},
    {5142, 59, &B::avrakningBolag, false},
    {10052, 0, &B::bolagsskattesats, false},
};

const DataRow<S> kFoundation[] = {
    {1, 7, &S::beskattningsbarInkomstStiftelse, false},
    {2, 15, &S::avkastningsskattUnderlag27Stiftelse, false},
    {3, 17, &S::avkastningsskattUnderlag15Stiftelse, false},
    {4, 35, &S::taxeringsvardeSmahusNedsatt, false},
    {5, 10, &S::taxeringsvardeHyreshusNedsatt, false},
    {6, 11, &S::taxeringsvardeHyreshus, false},
    {7, 13, &S::taxeringsvardeSmahus, false},
    {8, 8, &S::taxeringsvardeVattenkraft2, false},
    {9, 18, &S::mervardesskattUtgaende, false},
    {10, 19, &S::mervardesskattAvdrag, false},
    {11, 27, &S::formogenhetStiftelse, false},
    {12, 0, &S::loneskattUnderlagStiftelse, false},
    {13, 0, &S::namn, false},
    {14, 0, &S::personnummer, false},
    {15, 0, &S::preliminarSkattStiftelse, false},
    {16, 0, &S::inbetalning1, false},
    {17, 0, &S::fyllnadsinbetalning, false},
    {18, 0, &S::uppgift59, false},
    {19, 0, &S::rantaBelopp, true},
    {20, 34, &S::pensionskostnaderStiftelse, false},
    {21, 1, &S::bredbandKostnad, false},
    {22, 29, &S::taxeringsvardeIndustri, false},
    {23, 30, &S::taxeringsvardeLokaler, false},
    {24, 2, &S::bredbandAndelProcent, false},
    {25, 3, &S::bredbandAntal, false},
    {26, 0, &S::uppgift79, false},
    {31, 0, &S::forseningsavgift, false},
    {32, 0, &S::stiftelseFlagga1, false},
    {33, 0, &S::ideellForening, false},
    {34, 0, &S::familjestiftelse, false},
    {35, 0, &S::ingenFormogenhetsskatt, false},
    {96, 1002, &S::basrantaSats, true},
    {97, 1004, &S::basrantaAndradSats, true},
    {98, 1007, &S::rantaBeraknad, true},
    {99, 0, &S::rantaAutomatik, true},
    {110, 1001, &S::basrantaDatum, true},
    {111, 1003, &S::basrantaAndradDatum, true},
    {112, 1005, &S::beslutsdatumSlutligSkatt, true},
    {113, 1006, &S::betalningsdag, true},
    CREDIT(S, 0, stiftelseUtlandskSkatt),
    CREDIT(S, 1, stiftelseSvenskSkatt),
    CREDIT(S, 2, stiftelseSvenskAvkastningsskatt),
    CREDIT(S, 3, stiftelseSvenskSkattSumma),
    CREDIT(S, 4, stiftelseUtlandskInkomst),
    CREDIT(S, 5, stiftelseTotalInkomst),
    CREDIT(S, 6, stiftelseSparrbelopp),
    CREDIT(S, 7, stiftelseAvrakningAret),
    CREDIT(S, 8, stiftelseSkattForeAvrakning),
    CREDIT(S, 9, stiftelseSkattJamforelse),
    CREDIT(S, 10, stiftelseSkattSkillnad),
    CREDIT(S, 11, stiftelseAvrakningEfterSkillnad),
    CREDIT(S, 12, stiftelseSkattEfterSkillnad),
    CREDIT(S, 13, stiftelseAvrakningTidigareAr),
    CREDIT(S, 14, stiftelseAvrakning),
    CREDIT(S, 15, stiftelseAvrakningOvrig),
    CREDIT(S, 16, stiftelseEjAvraknat),
    CREDIT(S, 17, stiftelseAvrakningManuell),
    {10052, 0, &S::stiftelseSkattesats, false},
    {10053, 0, &S::stiftelseFormogenhetsskattesats, false},
    {10054, 0, &S::stiftelseFormogenhetFribelopp, false},
    {10055, 0, &S::ideellGrundavdrag, false},
};

#undef CREDIT

// Data fields 5001-5117 in record order; the two gaps (067, 071) are the kind's own fields.
const OutField kShared[] = {
    // 001-027
    &Out::kapitalNetto, &Out::beskattningsbarForvarvsinkomst, &Out::taxeradForvarvsinkomst,
    &Out::forvarvsinkomstStatlig, &Out::forvarvsinkomstOavrundad, &Out::grundavdragTak,
    &Out::statligSkattKapital, &Out::statligSkattForvarv, &Out::kommunalSkatt, &Out::fastighetsskatt,
    &Out::avkastningsskatt, &Out::mervardesskatt, &Out::expansionsfondsskatt, &Out::ovrigtAvdrag,
    &Out::allmanPensionsavgift, &Out::pensionsavgiftAvdrag, &Out::summaSkatt, &Out::slutligSkatt,
    &Out::preliminarSkatt, &Out::restSkatt, &Out::ranta, &Out::attBetalaEllerFa, &Out::summaInbetalningar,
    &Out::restSkattPositiv, &Out::rantaEjPositiv, &Out::attBetalaPositiv, &Out::begransningTak,
    // 028-035
    &Out::expertskattFriDel, &Out::kommunalSkattOchAvgifter, &Out::formogenhet1, &Out::formogenhet2,
    &Out::formogenhet3, &Out::formogenhetsskatt1, &Out::formogenhetsskatt2, &Out::formogenhetsskatt3,
    // 036-041
    &Out::sjukforsakringsavgiftBelopp, &Out::arbetsskadeavgiftBelopp, &Out::arbetsmarknadsavgiftBelopp,
    &Out::allmanLoneavgiftBelopp, &Out::egenavgifter, &Out::sarskildLoneskatt,
    // 042-045
    &Out::efterlevandepensionsavgiftBelopp, &Out::alderspensionsavgiftBelopp,
    &Out::foraldraforsakringsavgiftBelopp, &Out::avvikandeAvgiftssatser,
    // 046-060
    &Out::generellNedsattning, &Out::sjukforsakringsavgiftSats, &Out::arbetsskadeavgiftSats,
    &Out::allmanLoneavgiftSats, &Out::arbetsmarknadsavgiftSats, &Out::efterlevandepensionsavgiftSats,
    &Out::alderspensionsavgiftSats, &Out::foraldraforsakringsavgiftSats, &Out::sjukforsakringsavgiftVisad,
    &Out::arbetsskadeavgiftVisad, &Out::arbetsmarknadsavgiftVisad, &Out::allmanLoneavgiftVisad,
    &Out::efterlevandepensionsavgiftVisad, &Out::alderspensionsavgiftVisad,
    &Out::foraldraforsakringsavgiftVisad,
    // 061-066
    &Out::skattereduktionUtrymme, &Out::summaSkattereduktioner, &Out::skattereduktionUtnyttjad,
    &Out::skattereduktionEjUtnyttjad, &Out::reduktionUnderskottKapital, &Out::reduktion30Procent,
    // 067
    std::monostate{},
    // 068-070
    &Out::reduktionFastighetsskatt, &Out::reservUt2, &Out::reduktionPensionsavgift,
    // 071
    std::monostate{},
    // 072-117
    &Out::grundavdrag, &Out::reservUt4, &Out::grundavdragJamforelse, &Out::reservUt5, &Out::harGrundavdrag,
    &Out::fordelningsbelopp, &Out::antalFordelningsar, &Out::fordelningsbeloppKontroll,
    &Out::inkomstUtanFordelning, &Out::genomsnittsinkomst, &Out::statligSkattUtanFordelning,
    &Out::skattPerFordelningsar, &Out::skattAckumuleradInkomst, &Out::ackumuleradSankning,
    &Out::statligSkattMedFordelning, &Out::statligSkattMedFordelning2, &Out::ackumuleradBeraknad,
    &Out::begransningFormogenhetsskattFore, &Out::begransningStatligSkattFore,
    &Out::begransningKapitalskattFore, &Out::begransningSummaSkatt, &Out::begransningMaxFormogenhetsskatt,
    &Out::begransningMaxStatligSkatt, &Out::begransningMaxKapitalskatt, &Out::begransningMaxSumma,
    &Out::begransningSankningFormogenhetsskatt, &Out::begransningSankningStatligSkatt,
    &Out::begransningSankningKapitalskatt, &Out::begransningSankningSumma,
    &Out::begransningFormogenhetsskattEfter, &Out::begransningStatligSkattEfter,
    &Out::begransningKapitalskattEfter, &Out::begransningSkattEfter, &Out::begransningSankningAvrundad,
    &Out::begransningBeraknad, &Out::utlandskFastighetsskattDel, &Out::utlandskStatligSkattDel,
    &Out::utlandskKommunalSkattDel, &Out::utlandskKapitalskattDel, &Out::avrakningSparrbelopp,
    &Out::progressionsTillagg, &Out::utlandskBeraknad, &Out::intaktsranta, &Out::formogenhetTotal,
    &Out::formogenhetOverFribelopp, &Out::taxeringsvardeSumma,
};
static_assert(std::size(kShared) == 117);

} // namespace

std::span<const DataRow<CBSCurrentInput>> companyRows() { return kCompany; }
std::span<const DataRow<CSSCurrentInput>> foundationRows() { return kFoundation; }
std::span<const OutField> sharedOutputs() { return kShared; }

} // namespace entitymaps
