/*
 * Default member values make a new record ready for a run: the year's parameters are filled in and
 * the taxpayer's amounts start at zero. Company and foundation records derive from the person
 * record, so a step that takes the person record by reference accepts them too, while their own
 * amounts sit in added fields. Amounts flow from the input record to the output record, except
 * that the foreign-tax credit writes its working values back into the input record, where a later
 * run finds them. Next-year records reuse the current year's layout and differ at most in default
 * values.
 */
#pragma once
// The plain records a tax engine runs on: an input record with the year's parameters and the
// taxpayer's amounts, and an output record that receives every result. Person, company and
// foundation records of the current and the next income year. Amounts are kronor as doubles, rates
// are fractions or per cent as each field says, flags and counts are 32-bit integers, dates are
// eight-digit texts YYYYMMDD and birth-year limits four-digit texts.
//
// The records have no virtual functions: callers copy them field by field. An engine run writes
// some input fields (the computed ones and the defaults it fills in), so a record serves one
// calculation; a caller that runs twice on one record relies on what the first run left.

#include "kit/tools/RWCString.h"

#include <cstdint>

// Person, current income year; the base of every other input record.
struct CSBCurrentInput {
    // The defaulted constructor relies on the initialisers beside the fields. A number added
    // without one would hold an indeterminate value in a record declared as a plain local, and the
    // steps would compute with it.
    CSBCurrentInput() = default;

    // Year parameters (rates as fractions unless they are contribution rates in per cent).
    std::int32_t tidigareNedreSkiktgrans1{273800};
    // The four earlier limits rise from 273800 to 298600. CSBNewInput moves them one place: the
    // 284300 in second place here becomes its first, 291800 its second and 298600 its third.
    std::int32_t tidigareNedreSkiktgrans2{284300};
    std::int32_t tidigareNedreSkiktgrans3{291800};
    std::int32_t tidigareNedreSkiktgrans4{298600};
    std::int32_t prisbasbelopp{39700};
    std::int32_t forhojtPrisbasbelopp{40500};
    std::int32_t inkomstbasbelopp{44500};
    std::int32_t ovreSkiktgrans{460600};
    // CSBNewInput repeats this 306000 as its tidigareNedreSkiktgrans4. The two are separate
    // literals, so correcting one means correcting the other by hand.
    std::int32_t nedreSkiktgrans{306000};
    std::int32_t formogenhetFribelopp{1500000};
    // Twice formogenhetFribelopp, 2 x 1500000, but stored on its own: changing the single amount
    // does not move this one.
    std::int32_t formogenhetFribeloppSambeskattad{3000000};
    std::int32_t ovreBrytpunkt{472300};
    // Both breakpoints lie 11700 above their band limit: 317700 - 306000 here and 472300 - 460600
    // for the upper one. Moving a limit alone breaks that equal distance.
    std::int32_t nedreBrytpunkt{317700};
    double grundavdragParameter1{0.98};
    double grundavdragLagstaAndel{0.423};
    double grundavdragParameter3{0.665};
    double grundavdragParameter4{1.5749};
    double grundavdragParameter5{1.3969};
    double pensionsavgiftAvrundning{49.99999};
    double parameterSats{0.0326};
    double kapitalskattesats{0.3};
    double formogenhetsskattesats{0.015};
    double statligSkattesatsNedre{0.2};
    double statligSkattesatsOvre{0.25};
    double expansionsfondsskattSats{0.28};
    // Birth years of four digits sort as text in the same order as the years themselves, "1937"
    // before "1941"; a two-digit year would break that.
    RWCString fodelsearGransYngre{"1941"};
    RWCString fodelsearGransAldre{"1937"};
    double allmanPensionsavgiftSats{0.07};
    // The unit changes here: allmanPensionsavgiftSats above is the fraction 0.07, while this is
    // 7.86 per cent and must be divided by 100 before it multiplies a base.
    double sjukforsakringsavgiftKarens3{7.86};
    double sjukforsakringsavgiftKarens30{6.99};
    double sarskildLoneskattSats{24.26};
    double sarskildLoneskattAldreSats{16.16};
    double sjukforsakringsavgiftNormal{9.61};
    // The seven standard rates add up to 30.71 per cent. The same seven values are typed in again
    // as defaults of sjukforsakringsavgift and its neighbours and of the vald fields, so a changed
    // rate has to be changed in all three sets.
    double standardSjukforsakringsavgift{9.61};
    double standardArbetsskadeavgift{0.68};
    double standardArbetsmarknadsavgift{1.91};
    double standardAllmanLoneavgift{4.4};
    double standardEfterlevandepensionsavgift{1.7};
    double standardAlderspensionsavgift{10.21};
    double standardForaldraforsakringsavgift{2.2};
    // The taxpayer.
    RWCString namn;
    RWCString personnummer;
    RWCString uppgift3;
    RWCString uppgift4;
    // Starts at a whole year, so a record left alone does not stand for zero months.
    double antalManader{12.0};
    double ejGrundavdragsgrundande{};
    double uppgift12{};
    std::int32_t ensamstaende{1};
    std::int32_t dodsbo{};
    std::int32_t dodsboTidigare{};
    std::int32_t markeringJa{1};
    RWCString kommun;
    RWCString forsamling;
    RWCString uppgift7;
    // Per cent, unlike the state rates: 31.0 here against the fraction 0.2 in
    // statligSkattesatsNedre. Adding the two without converting one of them gives a meaningless
    // rate.
    double kommunalSkattesats{31.0};
    double kyrkoavgiftSats{1.0};
    double begravningsavgiftSats{};
    // Income and deductions.
    double inkomstAvTjanst{};
    double aktivNaringsverksamhet{};
    double passivNaringsverksamhet{};
    double allmannaAvdrag{};
    double kapitalinkomst{};
    std::int32_t grundavdragUtanJamforelse{};
    std::int32_t expertskatt{};
    std::int32_t lagstaGrundavdrag{};
    std::int32_t grundavdragTillaggFlagga{};
    std::int32_t grundavdragTillaggSparr{};
    double skattepliktigTjanst{};
    double uppgift100{};
    // Self-employment contributions and special payroll tax: bases, choices and rates.
    double avdragEgenavgifterGemensamt{};
    double reserv1{};
    double avdragAktiv{};
    double avdragPassiv{};
    double aktivNaringsverksamhet2{};
    double egenPensionsforsakringspremie{};
    double pensionskostnadAnstallda{};
    double sjukpenninggrundandeAnnan{};
    double karenstid{};
    double nedsattningProcent{};
    double nedsattningUnderlag{};
    std::int32_t avgiftFlagga1{};
    std::int32_t avgiftFlagga2{};
    std::int32_t avgiftFlagga3{};
    std::int32_t avgiftFlagga4{};
    std::int32_t uppgift65{};
    double reserv2{};
    double uppgift94{};
    double sjukforsakringsavgift{9.61};
    double arbetsskadeavgift{0.68};
    double arbetsmarknadsavgift{1.91};
    double allmanLoneavgift{4.4};
    double nedsattningAnnanVerksamhet1{};
    double nedsattningAnnanVerksamhet2{};
    double regionalNedsattningAnnan1{};
    double regionalNedsattningAnnan2{};
    double efterlevandepensionsavgift{1.7};
    double alderspensionsavgift{10.21};
    double foraldraforsakringsavgift{2.2};
    // The vald set starts equal to the standard set, 9.61 for this rate, so the two differ only
    // after a caller or a step has written to one of them.
    double valdSjukforsakringsavgift{9.61};
    double valdArbetsskadeavgift{0.68};
    double valdArbetsmarknadsavgift{1.91};
    double valdAllmanLoneavgift{4.4};
    double valdEfterlevandepensionsavgift{1.7};
    double valdAlderspensionsavgift{10.21};
    double valdForaldraforsakringsavgift{2.2};
    // Preliminary tax, VAT, accumulated income, wealth and property.
    double preliminarSkatt1{};
    double preliminarSkatt2{};
    double preliminarSkatt3{};
    double mervardesskattUtgaende{};
    double mervardesskattAvdrag{};
    // Declared from 9 down to 1, so code that copies these fields must pair them by number and not
    // by position.
    double tidigareBeskattningsbarInkomst9{};
    double tidigareBeskattningsbarInkomst8{};
    double tidigareBeskattningsbarInkomst7{};
    double tidigareBeskattningsbarInkomst6{};
    double tidigareBeskattningsbarInkomst5{};
    double tidigareBeskattningsbarInkomst4{};
    double tidigareBeskattningsbarInkomst3{};
    double tidigareBeskattningsbarInkomst2{};
    double tidigareBeskattningsbarInkomst1{};
    double fordelningsArBakat{};
    double fordelningsArFramtida{};
    double inkomstAttFordela{};
    double formogenhetEgen{};
    double formogenhetAndel2{};
    double formogenhetAndel3{};
    // The nine values from here to taxeringsvardeVattenkraft2 are summed and taxed separately by
    // beraknaFastighetsskatt. A property belongs in one of them: entered both here and as Nedsatt,
    // it would be counted and taxed twice.
    double taxeringsvardeSmahus{};
    double taxeringsvardeSmahusNedsatt{};
    double taxeringsvardeUtlandsbostad{};
    // Taxed at 0.005 by default but at 0.004 with the rates from nastaAr, so a value of 1000000
    // gives 5000 or 4000.
    double taxeringsvardeHyreshus{};
    double taxeringsvardeHyreshusNedsatt{};
    double taxeringsvardeIndustri{};
    double taxeringsvardeLokaler{};
    double taxeringsvardeVattenkraft{};
    // Ignored when medVattenkraft2 is off: beraknaFastighetsskatt then takes 0 for both the sum
    // and the tax and leaves the amount here as it was.
    double taxeringsvardeVattenkraft2{};
    double reserv3{};
    // Payments, expansion fund, general pension contribution, foreign income.
    double inbetalning1{};
    double fyllnadsinbetalning{};
    double uppgift59{};
    double inbetalning2{};
    double expansionsfondAvsattning{};
    double expansionsfondAterforing{};
    double pensionsgrundandeLon{};
    double pensionsgrundandeLonAvdrag{};
    std::int32_t reserv4{};
    double pensionsunderlagLon{};
    double pensionsgrundandeNaring{};
    double pensionsgrundandeNaringAvdrag{};
    std::int32_t reserv5{};
    double pensionsunderlagNaring{};
    double pensionsgrundandeOvrig{};
    double marginalTillagg{};
    double utlandskInkomst{};
    double utlandskInkomst2{};
    double utlandskSkatt1{};
    double utlandskSkatt2{};
    std::int32_t avrakningMetod{};
    double utlandskAvrakning1{};
    double utlandskAvrakning2{};
    double uppgift135{};
    double uppgift136{};
    double uppgift137{};
    double uppgift138{};
    double uppgift139{};
    double uppgift143{};
    double uppgift144{};
    double uppgift145{};
    double uppgift146{};
    // Tax reductions.
    double reduktionsunderlag30{};
    double reserv6{};
    double fastighetTaxeringsvarde{};
    double uppgift132{};
    double fackforeningsavgift{};
    double aKassaavgift{};
    // Shares are per cent and start at the whole: a half share is 50.0, not 0.5.
    double fastighetAgarandelProcent{100.0};
    double fastighetTaxenhetAndelProcent{100.0};
    double fastighetTyp{};
    double reduktionFormogenhetsskatt{};
    // Total cost of all connections, not the cost of one. For one connection 14000 gives (14000 -
    // 8000) x 0.5 = 3000; from 18000 upwards the result stays at 5000.
    double bredbandKostnad{};
    // Scales the reduction after the limit per connection has been applied, so 3000 at a share of
    // 50 becomes 1500.
    double bredbandAndelProcent{100.0};
    // Raises both the cost threshold and the ceiling: two connections costing 30000 give (30000 -
    // 16000) x 0.5 = 7000, under a ceiling of 10000. With 0 connections the ceiling is 0 and so is
    // the reduction.
    double bredbandAntal{1.0};
    double miljoinstallationKostnad{};
    std::int32_t miljoinstallationTak10000{};
    std::int32_t miljoinstallationTak15000{};
    double arbetsinkomst{};
    double reserv7{};
    double reduktionStormfalldSkog{};
    // Yield tax, late fee, interest amount; values the run computes into the record.
    double avkastningsskattUnderlag15{};
    double avkastningsskattUnderlag27{};
    double forseningsavgift{};
    double rantaBelopp{};
    std::int32_t begransatSkattskyldig{};
    std::int32_t uppgift79{};
    std::int32_t uppgift93{};
    double kommunalInkomstskatt{};
    double kyrkoavgift{};
    double begravningsavgift{};
    // Limitation rule: the taxpayer's further amounts and up to six other household members.
    double begransningKommunalSkatt{};
    double begransningFormogenhetsskatt{};
    double begransningStatligSkatt{};
    double begransningKapitalskatt{};
    double begransningInkomst{};
    double begransningKapitalinkomst{};
    // Each member takes seven fields in the same order, from KommunalSkatt to Reserv. The six
    // groups are written out rather than indexed, so a field added to one has to be added to the
    // other five.
    double begransningPerson1KommunalSkatt{};
    double begransningPerson1Formogenhetsskatt{};
    double begransningPerson1StatligSkatt{};
    double begransningPerson1Kapitalskatt{};
    double begransningPerson1Inkomst{};
    double begransningPerson1Kapitalinkomst{};
    double begransningPerson1Reserv{};
    double begransningPerson2KommunalSkatt{};
    double begransningPerson2Formogenhetsskatt{};
    double begransningPerson2StatligSkatt{};
    double begransningPerson2Kapitalskatt{};
    double begransningPerson2Inkomst{};
    double begransningPerson2Kapitalinkomst{};
    double begransningPerson2Reserv{};
    double begransningPerson3KommunalSkatt{};
    double begransningPerson3Formogenhetsskatt{};
    double begransningPerson3StatligSkatt{};
    double begransningPerson3Kapitalskatt{};
    double begransningPerson3Inkomst{};
    double begransningPerson3Kapitalinkomst{};
    double begransningPerson3Reserv{};
    double begransningPerson4KommunalSkatt{};
    double begransningPerson4Formogenhetsskatt{};
    double begransningPerson4StatligSkatt{};
    double begransningPerson4Kapitalskatt{};
    double begransningPerson4Inkomst{};
    double begransningPerson4Kapitalinkomst{};
    double begransningPerson4Reserv{};
    double begransningPerson5KommunalSkatt{};
    double begransningPerson5Formogenhetsskatt{};
    double begransningPerson5StatligSkatt{};
    double begransningPerson5Kapitalskatt{};
    double begransningPerson5Inkomst{};
    double begransningPerson5Kapitalinkomst{};
    double begransningPerson5Reserv{};
    double begransningPerson6KommunalSkatt{};
    double begransningPerson6Formogenhetsskatt{};
    double begransningPerson6StatligSkatt{};
    double begransningPerson6Kapitalskatt{};
    double begransningPerson6Inkomst{};
    double begransningPerson6Kapitalinkomst{};
    double begransningPerson6Reserv{};
    // Interest: dates YYYYMMDD and rates in per cent.
    RWCString basrantaDatum{"20070212"};
    RWCString basrantaAndradDatum;
    RWCString beslutsdatumSlutligSkatt;
    RWCString betalningsdag;
    double basrantaSats{3.0};
    double basrantaAndradSats{};
    double rantaBeraknad{};
    std::int32_t rantaAutomatik{};
    // Seafarers.
    std::int32_t sjoinkomst{};
    // Starts at 1, as sjoinkomstHelAr does, although sjoinkomst itself starts at 0; a caller who
    // needs the opposite choice has to clear it.
    std::int32_t sjoinkomstNarfart{1};
    std::int32_t sjoinkomstHelAr{1};
    double sjoinkomstDagar{};
    double sjoinkomstAvdrag{};
    double sjoinkomstSkattereduktion{};
};

// Person, next income year: the same fields with the next year's parameters.
struct CSBNewInput : CSBCurrentInput {
    // The body assigns inherited fields because a constructor cannot initialise a base's members
    // in its own list. Declaring them again here would create second fields of the same names, and
    // steps that take a CSBCurrentInput would go on reading the old ones.
    CSBNewInput();
};

// Company, current income year.
struct CBSCurrentInput : CSBCurrentInput {
    // Copying this record by value into a CSBCurrentInput drops the company fields below, so steps
    // must receive it by reference or pointer.
    CBSCurrentInput() = default;

    // A fraction: taxable income of 100000 gives 28000 at this rate. It is independent of
    // expansionsfondsskattSats, which also starts at 0.28.
    double bolagsskattesats{0.28};
    // The inherited avkastningsskattUnderlag27 still exists beside this field, so filling the
    // wrong one compiles without complaint.
    double avkastningsskattUnderlag27Bolag{};
    double avkastningsskattUnderlag15Bolag{};
    double pensionskostnaderBolag{};
    double reservBolag1{};
    double reservBolag2{};
    double reservBolag3{};
    double beskattningsbarInkomstBolag{};
    double preliminarSkattBolag{};
    double avrakningBolag{};
    // The eighteen fields from here to bolagAvrakningManuell form the credit block, in the order
    // of AvrakningBlock. The caller supplies the foreign tax, the two incomes, the credits from
    // earlier years and other credits; the credit step works out the rest.
    double bolagUtlandskSkatt{};
    // Overwritten with the computed income tax unless bolagAvrakningManuell is nonzero; in that
    // case this field and the yield tax below must be filled in before the run.
    double bolagSvenskSkatt{};
    double bolagSvenskAvkastningsskatt{};
    double bolagSvenskSkattSumma{};
    double bolagUtlandskInkomst{};
    // Divides the foreign share of the tax. At zero or below there is no division and the limit
    // becomes 0.
    double bolagTotalInkomst{};
    // With foreign income 200000 out of 1000000 and Swedish tax 280000, the limit is 200000 x
    // 280000 / 1000000 = 56000.
    double bolagSparrbelopp{};
    // The smaller of foreign tax and limit: foreign tax of 70000 against a limit of 56000 leaves
    // 56000.
    double bolagAvrakningAret{};
    // Read before it is overwritten: the value left by the previous run decides whether the
    // comparison tax follows the new tax.
    double bolagSkattForeAvrakning{};
    // Both this and bolagSkattForeAvrakning start at 0, so on a first run it takes over the new
    // tax and the difference is 0. A different amount stored beforehand is kept: 250000 against a
    // tax of 280000 gives a difference of 30000.
    double bolagSkattJamforelse{};
    double bolagSkattSkillnad{};
    // The year's credit less the difference, not below 0: 56000 - 30000 = 26000.
    double bolagAvrakningEfterSkillnad{};
    double bolagSkattEfterSkillnad{};
    // Cut down to the limit in place, so the amount first entered is lost. A later run on the same
    // record with a higher limit does not bring it back.
    double bolagAvrakningTidigareAr{};
    // Uses the room earlier years leave under the limit: with 56000 as limit and 20000 carried
    // over, at most 36000 can be credited here.
    double bolagAvrakning{};
    // Added after the limit has been applied; the tax remaining after the difference is what caps
    // it.
    double bolagAvrakningOvrig{};
    // Holds the tax left once the credits are deducted, not credit left unused; it is 0 when the
    // credits cover the tax.
    double bolagEjAvraknat{};
    // A flag kept as a double: 0 copies the computed taxes into the block, and another value keeps
    // the amounts already there.
    double bolagAvrakningManuell{};
};

// Company, next income year: the current year's person parameters and the same company rate.
struct CBSNewInput : CBSCurrentInput {
    // Deriving from CBSCurrentInput means the constructor of CSBNewInput does not run for this
    // record: prisbasbelopp, for example, stays 39700 and not 40300.
    CBSNewInput() = default;
};

// Foundation or non-profit association, current income year.
struct CSSCurrentInput : CSBCurrentInput {
    CSSCurrentInput() = default;

    double stiftelseSkattesats{0.28};
    // A tenth of the person's formogenhetsskattesats, 0.0015 against 0.015, so the two fields must
    // not be mixed up; 1000000 gives 1500 at this rate.
    double stiftelseFormogenhetsskattesats{0.0015};
    double stiftelseFormogenhetFribelopp{25000.0};
    double ideellGrundavdrag{15000.0};
    std::int32_t stiftelseFlagga1{1};
    std::int32_t ideellForening{};
    std::int32_t familjestiftelse{};
    std::int32_t ingenFormogenhetsskatt{};
    double avkastningsskattUnderlag27Stiftelse{};
    double avkastningsskattUnderlag15Stiftelse{};
    double beskattningsbarInkomstStiftelse{};
    double preliminarSkattStiftelse{};
    double pensionskostnaderStiftelse{};
    double reservStiftelse1{};
    double reservStiftelse2{};
    double loneskattUnderlagStiftelse{};
    double formogenhetStiftelse{};
    // The foundation's eighteen credit fields mirror the company's from bolagUtlandskSkatt on, and
    // the same step fills them. A field added to one group needs its counterpart in the other and
    // in AvrakningBlock.
    double stiftelseUtlandskSkatt{};
    double stiftelseSvenskSkatt{};
    double stiftelseSvenskAvkastningsskatt{};
    double stiftelseSvenskSkattSumma{};
    double stiftelseUtlandskInkomst{};
    double stiftelseTotalInkomst{};
    double stiftelseSparrbelopp{};
    double stiftelseAvrakningAret{};
    double stiftelseSkattForeAvrakning{};
    double stiftelseSkattJamforelse{};
    double stiftelseSkattSkillnad{};
    double stiftelseAvrakningEfterSkillnad{};
    double stiftelseSkattEfterSkillnad{};
    double stiftelseAvrakningTidigareAr{};
    double stiftelseAvrakning{};
    double stiftelseAvrakningOvrig{};
    double stiftelseEjAvraknat{};
    double stiftelseAvrakningManuell{};
};

// Foundation, next income year: as the current year.
struct CSSNewInput : CSSCurrentInput {
    // As with the company, the changed parameters of CSBNewInput do not reach this record, because
    // it derives from the current-year foundation.
    CSSNewInput() = default;
};

// Person output record; the base of every other output record. Everything starts at 0 except the
// three sign flags of the balance, which start at 1.
struct CSBCurrentOutput {
    CSBCurrentOutput() = default;

    double kapitalNetto{};
    double beskattningsbarForvarvsinkomst{};
    double taxeradForvarvsinkomst{};
    double forvarvsinkomstStatlig{};
    double forvarvsinkomstOavrundad{};
    double grundavdragTak{};
    double statligSkattKapital{};
    double statligSkattForvarv{};
    double kommunalSkatt{};
    // A sum of whole kronor, since each kind of property is rounded down before the addition.
    double fastighetsskatt{};
    double avkastningsskatt{};
    double mervardesskatt{};
    double expansionsfondsskatt{};
    double ovrigtAvdrag{};
    double allmanPensionsavgift{};
    double pensionsavgiftAvdrag{};
    double summaSkatt{};
    double slutligSkatt{};
    double preliminarSkatt{};
    double restSkatt{};
    double ranta{};
    double attBetalaEllerFa{};
    double summaInbetalningar{};
    std::int32_t restSkattPositiv{1};
    std::int32_t rantaEjPositiv{1};
    std::int32_t attBetalaPositiv{1};
    double begransningTak{};
    double pensionsavgiftLon{};
    double pensionsavgiftNaring{};
    double fastighetTaxeringsvardeHel{};
    double expertskattFriDel{};
    double kommunalSkattOchAvgifter{};
    double formogenhet1{};
    double formogenhet2{};
    double formogenhet3{};
    double formogenhetsskatt1{};
    double formogenhetsskatt2{};
    double formogenhetsskatt3{};
    double formogenhetsskattTotal{};
    double sjukforsakringsavgiftBelopp{};
    double arbetsskadeavgiftBelopp{};
    double arbetsmarknadsavgiftBelopp{};
    double allmanLoneavgiftBelopp{};
    double egenavgifter{};
    double sarskildLoneskatt{};
    double sarskildLoneskattForvarv{};
    double efterlevandepensionsavgiftBelopp{};
    double alderspensionsavgiftBelopp{};
    double foraldraforsakringsavgiftBelopp{};
    std::int32_t avvikandeAvgiftssatser{};
    double regionalNedsattningBerakning{};
    double summaAvgiftssatser{};
    double egenavgifterFore{};
    double generellNedsattningBerakning{};
    double regionalNedsattning{};
    double summaNedsattning{};
    double generellNedsattning{};
    double sjukforsakringsavgiftSats{};
    double arbetsskadeavgiftSats{};
    double allmanLoneavgiftSats{};
    double arbetsmarknadsavgiftSats{};
    double efterlevandepensionsavgiftSats{};
    double alderspensionsavgiftSats{};
    double foraldraforsakringsavgiftSats{};
    double sjukforsakringsavgiftVisad{};
    double arbetsskadeavgiftVisad{};
    double arbetsmarknadsavgiftVisad{};
    double allmanLoneavgiftVisad{};
    double efterlevandepensionsavgiftVisad{};
    double alderspensionsavgiftVisad{};
    double foraldraforsakringsavgiftVisad{};
    double sjukforsakringsavgiftNetto{};
    double arbetsskadeavgiftNetto{};
    double arbetsmarknadsavgiftNetto{};
    double allmanLoneavgiftNetto{};
    double efterlevandepensionsavgiftNetto{};
    double alderspensionsavgiftNetto{};
    double foraldraforsakringsavgiftNetto{};
    double egenavgifterNetto{};
    double skattereduktionUtrymme{};
    double summaSkattereduktioner{};
    double skattereduktionUtnyttjad{};
    double skattereduktionEjUtnyttjad{};
    double reduktionUnderskottKapital{};
    double reduktion30Procent{};
    double reservUt1{};
    double reduktionFastighetsskatt{};
    double reservUt2{};
    double reduktionPensionsavgift{};
    double reduktionBredband{};
    double reduktionFackforeningsavgift{};
    double reduktionAKassaavgift{};
    double reservUt3{};
    double reduktionMiljoinstallation{};
    double reduktionOvrig{};
    double jobbskatteavdrag{};
    double grundavdrag{};
    double reservUt4{};
    double grundavdragJamforelse{};
    double reservUt5{};
    std::int32_t harGrundavdrag{};
    double fordelningsbelopp{};
    double antalFordelningsar{};
    double fordelningsbeloppKontroll{};
    double inkomstUtanFordelning{};
    double genomsnittsinkomst{};
    double statligSkattUtanFordelning{};
    double skattPerFordelningsar{};
    double skattAckumuleradInkomst{};
    double ackumuleradSankning{};
    double statligSkattMedFordelning{};
    double statligSkattMedFordelning2{};
    std::int32_t ackumuleradBeraknad{};
    double begransningFormogenhetsskattFore{};
    double begransningStatligSkattFore{};
    double begransningKapitalskattFore{};
    double begransningSummaSkatt{};
    double begransningMaxFormogenhetsskatt{};
    double begransningMaxStatligSkatt{};
    double begransningMaxKapitalskatt{};
    double begransningMaxSumma{};
    double begransningSankningFormogenhetsskatt{};
    double begransningSankningStatligSkatt{};
    double begransningSankningKapitalskatt{};
    double begransningSankningSumma{};
    double begransningFormogenhetsskattEfter{};
    double begransningStatligSkattEfter{};
    double begransningKapitalskattEfter{};
    double begransningSkattEfter{};
    double begransningSankningAvrundad{};
    std::int32_t begransningBeraknad{};
    double utlandskFastighetsskattDel{};
    double utlandskStatligSkattDel{};
    double utlandskKommunalSkattDel{};
    double utlandskKapitalskattDel{};
    double avrakningSparrbelopp{};
    double progressionsTillagg{};
    std::int32_t utlandskBeraknad{};
    bool intaktsranta{};
    double formogenhetTotal{};
    double formogenhetOverFribelopp{};
    // Unrounded, and written together with fastighetsskatt. A hydro-power value that is switched
    // off is missing from both.
    double taxeringsvardeSumma{};
    double marginalSkatt{};
    double marginalKommunalSkatt{};
    double marginalStatligSkatt{};
    double marginalAvgifter{};
    double marginalPensionsavgift{};
    double marginalSkattereduktion{};
    double inkomstINedreSkikt{};
    double statligSkattNedre{};
    double inkomstOverOvreBrytpunkt{};
    double statligSkattOvre{};
};

// Adds no fields but is a type of its own. Without a virtual destructor, a record created with new
// must be deleted through its real type and not through a CSBCurrentOutput pointer.
struct CSBNewOutput : CSBCurrentOutput {
    CSBNewOutput() = default;
};

// Shared steps write to the inherited person part; the company's own results stand beside it.
struct CBSCurrentOutput : CSBCurrentOutput {
    CBSCurrentOutput() = default;

    double bolagsskatt{};
    double reservBolagUt1{};
    // Separate from the inherited reduktionBredband, so a reader of company results has to pick
    // this one deliberately.
    double reduktionBredbandBolag{};
};

// Can be handed to code that expects a CBSCurrentOutput, such as the constructor of CBSCurrent,
// because it derives from it.
struct CBSNewOutput : CBSCurrentOutput {
    CBSNewOutput() = default;
};

// A sibling of the company record, not a relative by descent: the two share the person part and
// cannot stand in for each other.
struct CSSCurrentOutput : CSBCurrentOutput {
    CSSCurrentOutput() = default;

    double stiftelseInkomstskatt{};
    double stiftelseFormogenhetsskatt{};
    double reservStiftelseUt1{};
    double reduktionBredbandStiftelse{};
};

// Keeps the foundation's results at the same member names, so code written for CSSCurrentOutput
// reads it unchanged.
struct CSSNewOutput : CSSCurrentOutput {
    CSSNewOutput() = default;
};
