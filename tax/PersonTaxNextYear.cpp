/*
 * Replaces the steps of the person engine whose rules change in the next year, while the inherited
 * calculate still drives the run. The steps share the input and output records, and some of them
 * write to the input as well. Contributions are first charged kind by kind in calcEgenavgifter,
 * then lowered in calcNedsattningEgenavgifter. calcLoneskatt has to come after both, because it
 * reads a net contribution they leave behind and may clear charged amounts and zero the rates.
 */
#include "tax/PersonTaxNextYear.h"

#include "tax/EngineSteps.h"

#include "core/AmountMath.h"

#include <cmath>

namespace {

// Spends a reduction on one contribution: the contribution keeps what the reduction does not
// cover, the reduction keeps what the contribution did not use.
void spendReduction(double& reduction, double belopp, double& netto)
{
    // netto must be set before reduction is overwritten. A reduction of 500 against 300 leaves
    // netto 0 and 200 to spend on; against 800 it leaves netto 300 and nothing.
    netto = positivePart(belopp - reduction);
    reduction = positivePart(reduction - belopp);
}

void spendRegional(double& reduction, double& netto)
{
    // The old value is kept because both results need it. Unlike spendReduction, this lowers a
    // netto that has already been set, so it has to run after that call.
    const double before = reduction;
    reduction = positivePart(before - netto);
    netto = positivePart(netto - before);
}

void zeroRates(CSBCurrentInput& i)
{
    // These are fields of the input record, so whatever reads the rates after this call sees 0.
    i.sjukforsakringsavgift = i.arbetsskadeavgift = i.arbetsmarknadsavgift = i.allmanLoneavgift = 0;
    i.efterlevandepensionsavgift = i.alderspensionsavgift = i.foraldraforsakringsavgift = 0;
}

} // namespace

CSBNew::CSBNew(CSBNewInput* input, CSBNewOutput* output) : CSBCurrent(input, output), newOut_(output), newIn_(input)
{
    nextYear_ = true;
}

double CSBNew::grundavdragFor(double x, double cap, std::int32_t months)
{
    // No supplement of 5000 next year, whatever the two supplement flags say.
    const double lagsta = (in_->grundavdragLagstaAndel - 0.13) * in_->prisbasbelopp;
    double base;
    // A part year skips the income table: six months give half of lagsta, whatever the income is.
    if (months != 12) {
        base = lagsta * months / 12;
    } else if (x <= 17000) {
        base = x;
    } else if (x <= 40100) {
        base = 17100;
    } else if (x <= 109600) {
        // An income of 40600 is still in the first step and gives 17200, while 40700 starts the
        // second and gives 17300. At 109600 the rise has reached 31000, one step below the flat
        // 31100.
        base = 17200 + 100 * (ceilToMultiple(0, (x - 40100) / 500) - 1); // steps of 500 open below
    } else if (x < 125700) {
        base = 31100;
    } else if (x < 316700) {
        // An income of 126600 still gives 31000 and 126700 gives 30900. The last step, just under
        // 316700, gives 12000.
        base = 31000 - 100 * floorToMultiple(0, (x - 125700) / 1000); // steps of 1000 closed below
    } else {
        base = 11900;
    }
    // Overrides the table and the part-year amount alike, so it has to come after both.
    if (in_->lagstaGrundavdrag)
        base = lagsta;
    // Rounding up comes before the cap, so it cannot lift the deduction above cap. A negative cap
    // gives 0.
    return positivePart(minValue(cap, ceilToMultiple(100, base)));
}

void CSBNew::calcFastighetsskatt() { beraknaFastighetsskatt(*in_, *out_, FastighetsskattSatser::nastaAr()); }

double CSBNew::calcJobbskatteavdrag() const
{
    const CSBCurrentInput& i = *in_;
    const double a = floorToMultiple(100, i.arbetsinkomst);
    // Also keeps a zero number of months out of the division below.
    if (a == 0 || i.antalManader == 0)
        return 0;
    const double p = i.prisbasbelopp;
    const double g = out_->grundavdrag + i.sjoinkomstAvdrag;
    const double k = i.kommunalSkattesats / 100;
    // Twelve months give 1 and six give 2, so a part year scales the credit up.
    const double m = 12 / i.antalManader;

    // Those born before the younger limit year (plus numbers too) have a wider first step.
    const bool aldre = isFoddForeGransYngre();
    // steg and tak belong together, because the last two bands must meet at 2.72 * p. There the
    // middle band gives 0.79 + 0.2 * 1.93 = 1.176, or 1.59 + 0.2 * 1.13 = 1.816 for the older
    // group. Changing one of the numbers alone makes the credit jump at that income.
    const double steg = aldre ? 1.59 : 0.79;
    const double tak = aldre ? 1.816 : 1.176;
    double base;
    if (a <= steg * p)
        base = a;
    else if (a <= 2.72 * p)
        base = steg * p + 0.2 * positivePart(a - steg * p);
    else
        base = tak * p;
    // Deductions larger than the base give no credit instead of a negative one.
    return floorTolerant(positivePart(base - g) * k * m);
}

void CSBNew::calcSkattereduktion()
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    // No reduction for environmental installations next year: it keeps the record's 0.
    o.skattereduktionUtrymme = o.summaSkattereduktioner = o.reduktionUnderskottKapital = 0;
    o.reduktion30Procent = o.reduktionBredband = o.reservUt2 = o.reduktionFastighetsskatt = 0;
    o.reduktionPensionsavgift = o.reduktionFackforeningsavgift = o.reduktionAKassaavgift = 0;
    o.reservUt3 = o.reduktionOvrig = o.jobbskatteavdrag = 0;

    if (i.begransatSkattskyldig) {
        i.reduktionFormogenhetsskatt = 0;
        i.reduktionStormfalldSkog = 0;
        return;
    }

    if (o.kapitalNetto < 0) {
        double underskott = absValue(o.kapitalNetto);
        // The part of a deficit above 100000 counts at 70 %: 150000 becomes 135000, which gives
        // 40500 at a rate of 0.3.
        if (underskott > 100000)
            underskott = (underskott - 100000) * 0.7 + 100000;
        o.reduktionUnderskottKapital = floorToMultiple(1, underskott * i.kapitalskattesats);
    }

    // A base below 10000 gives nothing. The cap of 100000 limits the reduction to 30000.
    if (i.reduktionsunderlag30 > 9999)
        o.reduktion30Procent = positivePart(floorToMultiple(1, minValue(100000, i.reduktionsunderlag30) * 0.3));

    o.reduktionBredband = bredbandReduktion(i);
    // Reads grundavdrag, so the basic deduction must already be in the record.
    o.jobbskatteavdrag = calcJobbskatteavdrag();

    o.reduktionPensionsavgift = positivePart(floorToMultiple(100, o.allmanPensionsavgift));

    if (i.fackforeningsavgift >= 400)
        o.reduktionFackforeningsavgift = floorTolerant(i.fackforeningsavgift * 0.25);
    o.reduktionAKassaavgift = floorTolerant(i.aKassaavgift * 0.4);

    // Scales the owned part up to the whole property: 500000 at a share of 50 % becomes 1000000.
    // calcFastighetsskattReduktion reads this value, so it must be set before that call.
    if (i.fastighetAgarandelProcent != 0)
        o.fastighetTaxeringsvardeHel = i.fastighetTaxeringsvarde / (i.fastighetAgarandelProcent / 100);

    o.reduktionFastighetsskatt = calcFastighetsskattReduktion();

    // The room is made of the taxes the reductions may be set against. Contributions, payroll tax
    // and wealth tax are not part of it.
    o.skattereduktionUtrymme = o.statligSkattForvarv + i.kommunalInkomstskatt + o.fastighetsskatt + o.statligSkattKapital;
    o.summaSkattereduktioner = o.reduktion30Procent + o.reduktionUnderskottKapital + o.reduktionBredband
        + o.reduktionPensionsavgift + i.sjoinkomstSkattereduktion + o.reduktionFastighetsskatt
        + o.reduktionFackforeningsavgift + o.reduktionAKassaavgift + o.reduktionOvrig + i.reduktionFormogenhetsskatt
        + o.jobbskatteavdrag;

    const double summa = o.summaSkattereduktioner;
    // With a room of 1000 and a sum of 1200, 1000 is used. reduktionStormfalldSkog is added
    // outside the cap in both branches, so the amount used can exceed the room.
    if (summa <= o.skattereduktionUtrymme)
        o.skattereduktionUtnyttjad = summa + i.reduktionStormfalldSkog;
    else
        o.skattereduktionUtnyttjad =
            positivePart(summa - positivePart(summa - o.skattereduktionUtrymme)) + i.reduktionStormfalldSkog;
    o.skattereduktionEjUtnyttjad = positivePart(summa - o.skattereduktionUtnyttjad);
}

void CSBNew::calcEgenavgifter(double x)
{
    const CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    // A base below 1000 bears no contributions, and the reduction step is not run for it.
    if (x < 1000) {
        o.egenavgifter = o.sjukforsakringsavgiftBelopp = o.efterlevandepensionsavgiftBelopp = 0;
        o.alderspensionsavgiftBelopp = o.foraldraforsakringsavgiftBelopp = o.arbetsskadeavgiftBelopp = 0;
        o.arbetsmarknadsavgiftBelopp = o.allmanLoneavgiftBelopp = 0;
        return;
    }

    if (i.sjukforsakringsavgift == 0) {
        o.sjukforsakringsavgiftBelopp = 0;
    } else if (i.sjukforsakringsavgift == i.sjukforsakringsavgiftNormal) {
        o.sjukforsakringsavgiftBelopp = floorTolerant(x * i.sjukforsakringsavgift / 100);
    } else {
        // A chosen waiting period lowers the rate up to 7.5 price base amounts; above it the
        // normal rate.
        const double tak = i.prisbasbelopp * 7.5;
        const double naring = i.aktivNaringsverksamhet2 + i.aktivNaringsverksamhet;
        double nedsatt = x;
        double normal = 0;
        // Other pay fills the ceiling first and the business income gets the rest of it at the
        // lowered rate. With a ceiling of 300000, other pay of 250000 and business income of
        // 100000, 50000 is charged at the lowered rate and 50000 at the normal one. If the other
        // pay alone passes the ceiling, nedsatt is 0.
        if (naring + i.sjukpenninggrundandeAnnan > tak) {
            nedsatt = positivePart(tak - i.sjukpenninggrundandeAnnan);
            normal = naring - nedsatt;
        }
        o.sjukforsakringsavgiftBelopp =
            floorTolerant(nedsatt * i.sjukforsakringsavgift / 100 + normal * i.sjukforsakringsavgiftNormal / 100);
    }

    o.efterlevandepensionsavgiftBelopp = floorTolerant(x * i.efterlevandepensionsavgift / 100);
    o.alderspensionsavgiftBelopp = floorTolerant(x * i.alderspensionsavgift / 100);
    o.foraldraforsakringsavgiftBelopp = floorTolerant(x * i.foraldraforsakringsavgift / 100);
    o.arbetsskadeavgiftBelopp = floorTolerant(x * i.arbetsskadeavgift / 100);
    o.arbetsmarknadsavgiftBelopp = floorTolerant(x * i.arbetsmarknadsavgift / 100);
    o.allmanLoneavgiftBelopp = floorTolerant(x * i.allmanLoneavgift / 100);

    // This is the sum before reductions. calcNedsattningEgenavgifter reads the separate amounts
    // above and may replace the sum, so it must be called last.
    o.egenavgifter = o.sjukforsakringsavgiftBelopp + o.arbetsskadeavgiftBelopp + o.arbetsmarknadsavgiftBelopp
        + o.allmanLoneavgiftBelopp + o.efterlevandepensionsavgiftBelopp + o.alderspensionsavgiftBelopp
        + o.foraldraforsakringsavgiftBelopp;

    calcNedsattningEgenavgifter(x);
}

// Works in two stages. reduce first settles the size of the general and the regional reduction,
// then the rest of the method spreads them over the separate contributions to get the net amounts.
void CSBNew::calcNedsattningEgenavgifter(double x)
{
    const CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    const bool mellan = isFoddMellanGranserna();
    // Half the current year's general reduction: 2.5 % of the base, at most 4500.
    const double g1 = minValue(4500, x * 0.025);

    // Both reductions are limited to what other businesses have left of a shared ceiling, 18540
    // for the general one and 85200 for the regional one. If 16000 of the general ceiling is
    // already used, a computed 4500 becomes 2540. If more than the ceiling is used, the result is
    // 0.
    auto reduce = [&](double summaSatser, double fore, double generellBerakning) {
        o.summaAvgiftssatser = summaSatser;
        o.egenavgifterFore = fore;
        o.generellNedsattningBerakning = generellBerakning;
        o.generellNedsattning = floorTolerant(positivePart(
            minValue(18540 - (i.nedsattningAnnanVerksamhet2 + i.nedsattningAnnanVerksamhet1), generellBerakning)));
        o.regionalNedsattningBerakning = 0;
        if (i.nedsattningProcent == 10) {
            // With no separate base entered, the regional reduction uses the full contribution
            // base. Its own limit of 18000 is reached at a base of 180000.
            const double underlag = i.nedsattningUnderlag > 0 ? i.nedsattningUnderlag : x;
            o.regionalNedsattningBerakning = minValue(underlag * 10 / 100, 18000);
        }
        o.regionalNedsattning = positivePart(
            minValue(85200 - (i.regionalNedsattningAnnan2 + i.regionalNedsattningAnnan1), o.regionalNedsattningBerakning));
        o.summaNedsattning = o.generellNedsattning + o.regionalNedsattning;
    };

    // A person in the middle band can pass this test and the next one. The second call of reduce
    // then overwrites what the first one stored, so the two blocks must keep their order.
    if (i.avgiftFlagga3 == 0 && i.avgiftFlagga4 == 0) {
        reduce(i.sjukforsakringsavgift + i.arbetsskadeavgift + i.arbetsmarknadsavgift + i.allmanLoneavgift
                   + i.efterlevandepensionsavgift + i.alderspensionsavgift + i.foraldraforsakringsavgift,
               o.sjukforsakringsavgiftBelopp + o.arbetsskadeavgiftBelopp + o.arbetsmarknadsavgiftBelopp
                   + o.allmanLoneavgiftBelopp + o.efterlevandepensionsavgiftBelopp + o.alderspensionsavgiftBelopp
                   + o.foraldraforsakringsavgiftBelopp,
               g1);
        o.egenavgifter = o.egenavgifterFore - o.summaNedsattning;
    }
    if (mellan
        || ((i.avgiftFlagga2 || i.avgiftFlagga3) && (i.aktivNaringsverksamhet > 0 || i.aktivNaringsverksamhet2 > 0)
            && isFoddFromGransYngre())) {
        // Only the old-age pension contribution is charged; the middle band gets no general
        // reduction on it.
        reduce(i.alderspensionsavgift, o.alderspensionsavgiftBelopp, mellan ? 0 : g1);
        o.egenavgifter = positivePart(o.egenavgifterFore - o.summaNedsattning);
    }

    // g holds what is left of the general reduction, so the order of the calls decides which
    // contributions it covers. With g = 4500 and arbetsmarknadsavgiftBelopp = 3000, that
    // contribution falls to 0 and 1500 goes on to sjukforsakringsavgiftBelopp.
    double g = o.generellNedsattning;
    const bool fullaAvgifter = !i.avgiftFlagga3 && !mellan && !i.avgiftFlagga2 && !i.avgiftFlagga4;
    if (i.arbetsmarknadsavgift > 0 && fullaAvgifter)
        spendReduction(g, o.arbetsmarknadsavgiftBelopp, o.arbetsmarknadsavgiftNetto);
    if (i.sjukforsakringsavgift > 0 && fullaAvgifter)
        spendReduction(g, o.sjukforsakringsavgiftBelopp, o.sjukforsakringsavgiftNetto);
    if (i.arbetsskadeavgift > 0 && fullaAvgifter)
        spendReduction(g, o.arbetsskadeavgiftBelopp, o.arbetsskadeavgiftNetto);
    if (i.efterlevandepensionsavgift > 0 && fullaAvgifter)
        spendReduction(g, o.efterlevandepensionsavgiftBelopp, o.efterlevandepensionsavgiftNetto);
    if (i.foraldraforsakringsavgift > 0 && fullaAvgifter)
        spendReduction(g, o.foraldraforsakringsavgiftBelopp, o.foraldraforsakringsavgiftNetto);
    if (i.alderspensionsavgift > 0 && !i.avgiftFlagga4)
        o.alderspensionsavgiftNetto = o.alderspensionsavgiftBelopp; // not reduced next year
    if (i.allmanLoneavgift > 0 && fullaAvgifter)
        o.allmanLoneavgiftNetto = o.allmanLoneavgiftBelopp; // never reduced

    // What remains of the general reduction is carried into the regional one. The order differs
    // from the one above, and arbetsmarknadsavgiftNetto takes no part here.
    if (i.nedsattningProcent == 10) {
        g += o.regionalNedsattning;
        // For these groups nothing may be spent, so both the remainder and the regional amount are
        // dropped.
        if ((i.aktivNaringsverksamhet > 0 && i.avgiftFlagga2) || mellan)
            g = 0;
        if (i.sjukforsakringsavgift > 0 && fullaAvgifter)
            spendRegional(g, o.sjukforsakringsavgiftNetto);
        if (i.foraldraforsakringsavgift > 0 && fullaAvgifter)
            spendRegional(g, o.foraldraforsakringsavgiftNetto);
        if (i.arbetsskadeavgift > 0 && fullaAvgifter)
            spendRegional(g, o.arbetsskadeavgiftNetto);
        if (i.efterlevandepensionsavgift > 0 && fullaAvgifter)
            spendRegional(g, o.efterlevandepensionsavgiftNetto);
    }

    o.egenavgifterNetto = o.sjukforsakringsavgiftNetto + o.arbetsskadeavgiftNetto + o.arbetsmarknadsavgiftNetto
        + o.allmanLoneavgiftNetto + o.efterlevandepensionsavgiftNetto + o.alderspensionsavgiftNetto
        + o.foraldraforsakringsavgiftNetto;
}

void CSBNew::calcLoneskatt(double /*base*/)
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    // p reads the birth year as 19yy, while q also accepts a plus number. Both can therefore hold:
    // with a limit year of 1938, a plus number with the digits 45 passes p as 1945 and q by its
    // plus sign.
    const bool p = isFoddFromGransYngre();
    const bool q = isFoddForeGransYngre();
    const bool mellan = isFoddMellanGranserna();
    const bool f2 = i.avgiftFlagga2 != 0;
    const double sats = i.sarskildLoneskattSats;

    // Written back to the input record, so later readers also see 0 for a passive income below
    // 1000.
    if (i.passivNaringsverksamhet < 1000)
        i.passivNaringsverksamhet = 0;

    auto zeroAmounts = [&o](bool alderspension) {
        o.sjukforsakringsavgiftBelopp = o.efterlevandepensionsavgiftBelopp = o.foraldraforsakringsavgiftBelopp = 0;
        o.arbetsskadeavgiftBelopp = o.arbetsmarknadsavgiftBelopp = o.allmanLoneavgiftBelopp = 0;
        if (alderspension)
            o.alderspensionsavgiftBelopp = 0;
    };

    if ((p && q) || (p && f2)) {
        const bool fodd3637 = isFodd1936Eller1937() && !q && f2;
        // d is the base times a rate in percent and is divided by 100 below. At a rate of 20, an
        // income of 50050 counts as 50000 and gives 10000.
        const double d = fodd3637
            ? floorToMultiple(100, i.aktivNaringsverksamhet) * sats
            : floorToMultiple(100, i.aktivNaringsverksamhet2 + i.aktivNaringsverksamhet) * i.sarskildLoneskattAldreSats;
        const double tillagg = floorToMultiple(1, d / 100);
        o.egenavgifter = 0;
        zeroRates(i);
        zeroAmounts(false);
        if (fodd3637)
            o.alderspensionsavgiftBelopp = 0;
        // With this flag the old-age pension contribution is still owed, at the net amount
        // calcNedsattningEgenavgifter stored.
        if (f2)
            o.egenavgifter = o.alderspensionsavgiftNetto;
        o.sarskildLoneskatt =
            floorToMultiple(1, (i.egenPensionsforsakringspremie + i.passivNaringsverksamhet + i.pensionskostnadAnstallda)
                                   * sats / 100)
            + tillagg;
        // The earned-income part leaves out the pension premiums that sarskildLoneskatt includes.
        o.sarskildLoneskattForvarv = floorToMultiple(1, i.passivNaringsverksamhet * sats / 100) + tillagg;
        if (i.avgiftFlagga1) {
            o.egenavgifter = o.sarskildLoneskatt = o.sarskildLoneskattForvarv = 0;
            i.alderspensionsavgift = 0;
            o.alderspensionsavgiftBelopp = 0;
        }
        return;
    }

    double d = i.passivNaringsverksamhet;
    // A person in the middle band is kept out of the avgiftFlagga2 case, because that group still
    // pays the pension contribution. The active incomes are cut to whole hundreds one by one, the
    // passive income is not.
    if (i.avgiftFlagga4 || i.dodsbo || (f2 && !mellan)) {
        // No contributions: the active income bears the payroll tax instead.
        d = floorToMultiple(100, i.aktivNaringsverksamhet) + i.passivNaringsverksamhet
            + floorToMultiple(100, i.aktivNaringsverksamhet2);
        o.egenavgifter = 0;
        zeroRates(i);
        zeroAmounts(true);
    }
    o.sarskildLoneskatt =
        floorToMultiple(1, (i.egenPensionsforsakringspremie + d + i.pensionskostnadAnstallda) * sats / 100);
    o.sarskildLoneskattForvarv = floorToMultiple(1, sats * d / 100);

    if (mellan && i.avgiftFlagga4 == 0) {
        // The middle band pays no payroll tax on its active income next year.
        o.sarskildLoneskatt =
            floorToMultiple(1, (i.egenPensionsforsakringspremie + i.passivNaringsverksamhet + i.pensionskostnadAnstallda)
                                   * sats / 100);
        o.sarskildLoneskattForvarv = floorToMultiple(1, i.passivNaringsverksamhet * sats / 100);
    }

    // alderspensionsavgift and its amount are left standing here. This flag also goes before
    // avgiftFlagga1, which would clear the payroll tax as well.
    if (i.avgiftFlagga3) {
        i.sjukforsakringsavgift = i.efterlevandepensionsavgift = i.foraldraforsakringsavgift = 0;
        i.arbetsskadeavgift = i.allmanLoneavgift = i.arbetsmarknadsavgift = 0;
        zeroAmounts(false);
    } else if (i.avgiftFlagga1) {
        o.egenavgifter = o.sarskildLoneskatt = o.sarskildLoneskattForvarv = 0;
        zeroRates(i);
        zeroAmounts(true);
    }
}
