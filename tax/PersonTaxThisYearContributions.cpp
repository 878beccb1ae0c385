// Self-employment contributions on active business income, their general and regional
// reductions, and the special payroll tax.

#include "tax/PersonTaxThisYear.h"

#include "core/AmountMath.h"

namespace {

// Spends a reduction on one contribution: the contribution keeps what the reduction does not
// cover, the reduction keeps what the contribution did not use.
void spendReduction(double& reduction, double belopp, double& netto)
{
    // The net amount is set first because the next line overwrites the reduction it depends on.
    // With 500 to spend and a contribution of 300, the net is 0 and 200 carries over; a following
    // contribution of 900 then keeps 700 and empties the reduction.
    netto = positivePart(belopp - reduction);
    reduction = positivePart(reduction - belopp);
}

// Works like spendReduction, except that netto is both the amount charged and the result, so a
// further reduction can be laid on an amount already reduced.
void spendRegional(double& reduction, double& netto)
{
    // Both new values depend on the old reduction, so it is kept before being overwritten.
    const double before = reduction;
    reduction = positivePart(before - netto);
    netto = positivePart(netto - before);
}

// Clears the working rates in the input. The chosen rates are left alone, and setupAvgiftssatser
// copies them back on the next run.
void zeroRates(CSBCurrentInput& i)
{
    i.sjukforsakringsavgift = i.arbetsskadeavgift = i.arbetsmarknadsavgift = i.allmanLoneavgift = 0;
    i.efterlevandepensionsavgift = i.alderspensionsavgift = i.foraldraforsakringsavgift = 0;
}

} // namespace

double CSBCurrent::generellNedsattningTak()
{
    // The higher ceiling needs both conditions: a percentage of exactly 10 and a positive sum from
    // other business.
    if (in_->nedsattningProcent == 10 && in_->nedsattningAnnanVerksamhet2 + in_->nedsattningAnnanVerksamhet1 > 0)
        return 127800;
    return 37080;
}

// Runs the steps in order and puts back the incomes they overwrite in the shared input. Without
// the restore at the end a second call would deduct again: 100000 less 10000 gives 90000 the first
// time, but 80000 the next.
void CSBCurrent::calcEgenavgifterOchLoneskatt()
{
    const double aktiv = in_->aktivNaringsverksamhet;
    const double passiv = in_->passivNaringsverksamhet;
    const double aktiv2 = in_->aktivNaringsverksamhet2;
    const double avdragAktiv = in_->avdragAktiv;

    setupAvgiftssatser();
    // Taken after setupAvgiftssatser, which has by then lowered the active income by its
    // deductions.
    const double base = floorToMultiple(1, in_->aktivNaringsverksamhet2 + in_->aktivNaringsverksamhet);
    // Has to run before calcLoneskatt, which reads the net pension contribution and clears amounts
    // written here.
    calcEgenavgifter(base);
    calcLoneskatt(base);

    CSBCurrentOutput& o = *out_;
    // Copied after calcLoneskatt, so rates it has cleared are reported as 0 and not as chosen.
    o.sjukforsakringsavgiftSats = in_->sjukforsakringsavgift;
    o.arbetsskadeavgiftSats = in_->arbetsskadeavgift;
    o.allmanLoneavgiftSats = in_->allmanLoneavgift;
    o.arbetsmarknadsavgiftSats = in_->arbetsmarknadsavgift;
    o.efterlevandepensionsavgiftSats = in_->efterlevandepensionsavgift;
    o.alderspensionsavgiftSats = in_->alderspensionsavgift;
    o.foraldraforsakringsavgiftSats = in_->foraldraforsakringsavgift;
    o.sjukforsakringsavgiftVisad = o.sjukforsakringsavgiftBelopp;
    o.arbetsskadeavgiftVisad = o.arbetsskadeavgiftBelopp;
    o.arbetsmarknadsavgiftVisad = o.arbetsmarknadsavgiftBelopp;
    o.allmanLoneavgiftVisad = o.allmanLoneavgiftBelopp;
    o.efterlevandepensionsavgiftVisad = o.efterlevandepensionsavgiftBelopp;
    o.alderspensionsavgiftVisad = o.alderspensionsavgiftBelopp;
    o.foraldraforsakringsavgiftVisad = o.foraldraforsakringsavgiftBelopp;

    in_->aktivNaringsverksamhet = aktiv;
    in_->passivNaringsverksamhet = passiv;
    in_->aktivNaringsverksamhet2 = aktiv2;
    in_->avdragAktiv = avdragAktiv;
}

void CSBCurrent::setupAvgiftssatser()
{
    CSBCurrentInput& i = *in_;
    i.sjukforsakringsavgift = i.valdSjukforsakringsavgift;
    i.efterlevandepensionsavgift = i.valdEfterlevandepensionsavgift;
    i.alderspensionsavgift = i.valdAlderspensionsavgift;
    i.arbetsskadeavgift = i.valdArbetsskadeavgift;
    i.foraldraforsakringsavgift = i.valdForaldraforsakringsavgift;
    i.allmanLoneavgift = i.valdAllmanLoneavgift;
    i.arbetsmarknadsavgift = i.valdArbetsmarknadsavgift;

    // Compares the chosen rates, not the working ones, so the sickness rate that a waiting period
    // puts in further down does not count as a deviation. One differing rate is enough to set the
    // flag.
    const bool standard = i.valdSjukforsakringsavgift == i.standardSjukforsakringsavgift
        && i.valdArbetsskadeavgift == i.standardArbetsskadeavgift
        && i.valdArbetsmarknadsavgift == i.standardArbetsmarknadsavgift
        && i.valdAllmanLoneavgift == i.standardAllmanLoneavgift
        && i.valdEfterlevandepensionsavgift == i.standardEfterlevandepensionsavgift
        && i.valdAlderspensionsavgift == i.standardAlderspensionsavgift
        && i.valdForaldraforsakringsavgift == i.standardForaldraforsakringsavgift;
    out_->avvikandeAvgiftssatser = standard ? 0 : 1;

    // Other values than 3 and 30 keep the chosen sickness rate. calcEgenavgifter recognises a
    // lowered rate by its difference from the normal one.
    if (i.karenstid == 3)
        i.sjukforsakringsavgift = i.sjukforsakringsavgiftKarens3;
    else if (i.karenstid == 30)
        i.sjukforsakringsavgift = i.sjukforsakringsavgiftKarens30;

    // An income of 50000 with deductions of 10000 and 5000 leaves 35000. Deductions larger than
    // the income give 0, and the surplus is not carried anywhere.
    i.aktivNaringsverksamhet = positivePart(i.aktivNaringsverksamhet - i.avdragAktiv - i.avdragEgenavgifterGemensamt);
    i.passivNaringsverksamhet = positivePart(i.passivNaringsverksamhet - i.avdragPassiv - i.avdragEgenavgifterGemensamt);

    if (isFoddSenastGransAldre()) {
        // The oldest pay no contributions: all business income is taxed as passive.
        i.passivNaringsverksamhet = i.aktivNaringsverksamhet + i.passivNaringsverksamhet + i.aktivNaringsverksamhet2;
        // Cleared after the sum above has read them. With both at 0 the contribution base is 0
        // too, so calcEgenavgifter charges nothing.
        i.aktivNaringsverksamhet2 = 0;
        i.aktivNaringsverksamhet = 0;
    }
}

void CSBCurrent::calcEgenavgifter(double x)
{
    const CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    // A threshold, not an allowance: 999 gives no contributions, while 1000 is charged on the
    // whole 1000. The return also skips the reductions.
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
        // A chosen waiting period lowers the rate only up to a ceiling; above it the normal rate.
        const double tak = i.prisbasbelopp * 7.5 * 181 / 365 + (i.prisbasbelopp * 1840) / 365;
        const double naring = i.aktivNaringsverksamhet2 + i.aktivNaringsverksamhet;
        double nedsatt = x;
        double normal = 0;
        // Other income uses up the ceiling first. With a ceiling of 319750, other income of 200000
        // and business income of 150000, the lowered rate covers 119750 and the normal rate the
        // remaining 30250. If other income alone exceeds the ceiling, everything is charged at the
        // normal rate.
        if (naring + i.sjukpenninggrundandeAnnan > tak) {
            nedsatt = positivePart(tak - i.sjukpenninggrundandeAnnan);
            normal = naring - nedsatt;
        }
        // The two parts are added before rounding, so a fraction is dropped at most once.
        o.sjukforsakringsavgiftBelopp =
            floorTolerant(nedsatt * i.sjukforsakringsavgift / 100 + normal * i.sjukforsakringsavgiftNormal / 100);
    }

    o.efterlevandepensionsavgiftBelopp = floorTolerant(x * i.efterlevandepensionsavgift / 100);
    o.alderspensionsavgiftBelopp = floorTolerant(x * i.alderspensionsavgift / 100);
    o.foraldraforsakringsavgiftBelopp = floorTolerant(x * i.foraldraforsakringsavgift / 100);
    o.arbetsskadeavgiftBelopp = floorTolerant(x * i.arbetsskadeavgift / 100);
    o.arbetsmarknadsavgiftBelopp = floorTolerant(x * i.arbetsmarknadsavgift / 100);
    o.allmanLoneavgiftBelopp = floorTolerant(x * i.allmanLoneavgift / 100);

    // Adds amounts already rounded one by one, so the total agrees with its parts. It is the total
    // before reductions, which the call below may replace.
    o.egenavgifter = o.sjukforsakringsavgiftBelopp + o.arbetsskadeavgiftBelopp + o.arbetsmarknadsavgiftBelopp
        + o.allmanLoneavgiftBelopp + o.efterlevandepensionsavgiftBelopp + o.alderspensionsavgiftBelopp
        + o.foraldraforsakringsavgiftBelopp;

    calcNedsattningEgenavgifter(x);
}

// Applies the reductions in two ways: first as totals against a sum of contributions, then
// contribution by contribution to get the net amounts. It relies on the rates and amounts
// calcEgenavgifter has just settled.
void CSBCurrent::calcNedsattningEgenavgifter(double x)
{
    const CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    const bool mellan = isFoddMellanGranserna();
    // A base of 100000 gives 5000; the cap of 9000 is reached at 180000.
    const double g1 = minValue(9000, x * 0.05);

    // The general and regional reductions against a sum of contributions.
    auto reduce = [&](double summaSatser, double fore) {
        o.summaAvgiftssatser = summaSatser;
        o.egenavgifterFore = fore;
        o.generellNedsattningBerakning = g1;
        // What other business has used comes off the 37080 first. With 35000 used, 2080 remains
        // even if g1 is 5000, and with more than 37080 used the result is 0, not negative.
        o.generellNedsattning = floorTolerant(
            positivePart(minValue(37080 - (i.nedsattningAnnanVerksamhet2 + i.nedsattningAnnanVerksamhet1), g1)));
        o.regionalNedsattningBerakning = 0;
        // An entered nedsattningUnderlag takes the place of the contribution base. The 10 percent
        // reaches its cap of 18000 at 180000; with any other percentage the regional reduction
        // stays 0.
        if (i.nedsattningProcent == 10) {
            const double underlag = i.nedsattningUnderlag > 0 ? i.nedsattningUnderlag : x;
            o.regionalNedsattningBerakning = minValue(underlag * 10 / 100, 18000);
        }
        o.regionalNedsattning = positivePart(
            minValue(85200 - (i.regionalNedsattningAnnan2 + i.regionalNedsattningAnnan1), o.regionalNedsattningBerakning));
        o.summaNedsattning = o.generellNedsattning + o.regionalNedsattning;
    };

    if (i.avgiftFlagga3 == 0 && i.avgiftFlagga4 == 0) {
        reduce(i.sjukforsakringsavgift + i.arbetsskadeavgift + i.arbetsmarknadsavgift + i.allmanLoneavgift
                   + i.efterlevandepensionsavgift + i.alderspensionsavgift + i.foraldraforsakringsavgift,
               o.sjukforsakringsavgiftBelopp + o.arbetsskadeavgiftBelopp + o.arbetsmarknadsavgiftBelopp
                   + o.allmanLoneavgiftBelopp + o.efterlevandepensionsavgiftBelopp + o.alderspensionsavgiftBelopp
                   + o.foraldraforsakringsavgiftBelopp);
        o.egenavgifter = o.egenavgifterFore - o.summaNedsattning;
    }
    // The middle band is enough by itself, while flags 2 and 3 also need active income and the
    // birth limit. If the block above has run as well, this call replaces the figures it stored.
    if (mellan
        || ((i.avgiftFlagga2 || i.avgiftFlagga3) && (i.aktivNaringsverksamhet > 0 || i.aktivNaringsverksamhet2 > 0)
            && isFoddFromGransYngre())) {
        // Only the old-age pension contribution is charged.
        reduce(i.alderspensionsavgift, o.alderspensionsavgiftBelopp);
        o.egenavgifter = positivePart(o.egenavgifterFore - o.summaNedsattning);
    }

    // What is left to spend, shrinking with each call below, so the order of the calls decides
    // which contributions are cut first. From 5000, a labour market contribution of 1900 goes to
    // 0, and the remaining 3100 is taken off the sickness contribution.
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
    // Does not ask for fullaAvgifter, so the middle band and flags 2 and 3 still get a net pension
    // contribution. In those cases nothing has been spent before it, and the whole general
    // reduction is available here.
    if (i.alderspensionsavgift > 0 && !i.avgiftFlagga4)
        spendReduction(g, o.alderspensionsavgiftBelopp, o.alderspensionsavgiftNetto);
    if (i.allmanLoneavgift > 0 && fullaAvgifter)
        o.allmanLoneavgiftNetto = o.allmanLoneavgiftBelopp; // never reduced

    // Second round: any general reduction left over is joined with the regional one and spent on
    // amounts that are already net. It must therefore follow the calls above. The pension, labour
    // market and general payroll contributions take no part in it.
    if (i.nedsattningProcent == 10) {
        g += o.regionalNedsattning;
        if (i.aktivNaringsverksamhet > 0 && i.avgiftFlagga2)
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

// Ignores its parameter and reads the incomes from the input, because the payroll tax rounds
// active income down to whole hundreds. It also clears contributions that the person's age group
// or flags rule out.
void CSBCurrent::calcLoneskatt(double /*base*/)
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    const bool p = isFoddFromGransYngre();
    const bool q = isFoddForeGransYngre();
    const bool mellan = isFoddMellanGranserna();
    const bool f2 = i.avgiftFlagga2 != 0;
    const double sats = i.sarskildLoneskattSats;

    // Changes the shared input; calcEgenavgifterOchLoneskatt restores the value afterwards.
    if (i.passivNaringsverksamhet < 1000)
        i.passivNaringsverksamhet = 0;

    // Passing false keeps the pension amount. The net fields are not touched either way.
    auto zeroAmounts = [&o](bool alderspension) {
        o.sjukforsakringsavgiftBelopp = o.efterlevandepensionsavgiftBelopp = o.foraldraforsakringsavgiftBelopp = 0;
        o.arbetsskadeavgiftBelopp = o.arbetsmarknadsavgiftBelopp = o.allmanLoneavgiftBelopp = 0;
        if (alderspension)
            o.alderspensionsavgiftBelopp = 0;
    };

    if ((p && q) || (p && f2)) {
        const bool fodd3637 = isFodd1936Eller1937() && !q && f2;
        // Holds income times percentage, divided by 100 just below. An income of 123456 counts as
        // 123400, so a rate of 16 would give 19744. The 1936 and 1937 case uses the ordinary rate
        // and leaves aktivNaringsverksamhet2 out.
        const double d = fodd3637
            ? floorToMultiple(100, i.aktivNaringsverksamhet) * sats
            : floorToMultiple(100, i.aktivNaringsverksamhet2 + i.aktivNaringsverksamhet) * i.sarskildLoneskattAldreSats;
        const double tillagg = floorToMultiple(1, d / 100);
        o.egenavgifter = 0;
        zeroRates(i);
        zeroAmounts(false);
        if (fodd3637)
            o.alderspensionsavgiftBelopp = 0;
        // Still available although the amounts were cleared, since calcEgenavgifter stored the net
        // value in a separate field.
        if (f2)
            o.egenavgifter = o.alderspensionsavgiftNetto;
        o.sarskildLoneskatt =
            floorToMultiple(1, (i.egenPensionsforsakringspremie + i.passivNaringsverksamhet + i.pensionskostnadAnstallda)
                                   * sats / 100)
            + tillagg;
        // Comes last so that it overrides the tax and contributions just worked out.
        if (i.avgiftFlagga1) {
            o.egenavgifter = o.sarskildLoneskatt = o.sarskildLoneskattForvarv = 0;
            i.alderspensionsavgift = 0;
            o.alderspensionsavgiftBelopp = 0;
        }
        return;
    }

    double d = i.passivNaringsverksamhet;
    // The two active incomes are rounded down separately: 1250 and 1190 count as 1200 and 1100,
    // together 2300, where rounding their sum would give 2400.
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
    // Leaves out the pension premium and the employees' pension costs, which are part of the total
    // above.
    o.sarskildLoneskattForvarv = floorToMultiple(1, sats * d / 100);

    if (mellan && i.avgiftFlagga4 == 0) {
        // The middle band pays the reduced rate on its active income.
        const double tillagg = floorToMultiple(
            1, floorToMultiple(100, i.aktivNaringsverksamhet2 + i.aktivNaringsverksamhet) * i.sarskildLoneskattAldreSats / 100);
        // Starts again from the passive income instead of d, because d already contains the active
        // income for a dodsbo and would tax it twice.
        o.sarskildLoneskatt =
            floorToMultiple(1, (i.egenPensionsforsakringspremie + i.passivNaringsverksamhet + i.pensionskostnadAnstallda)
                                   * sats / 100)
            + tillagg;
        o.sarskildLoneskattForvarv = floorToMultiple(1, i.passivNaringsverksamhet * sats / 100) + tillagg;
    }

    // Flag 3 keeps the pension contribution and the payroll tax. It is tested before flag 1, which
    // clears everything, so flag 1 has no effect here when both are set.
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
