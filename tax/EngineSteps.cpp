/*
 * Computes property tax, the broadband reduction and the foreign-tax credit from an engine's
 * records and keeps no state of its own. The credit needs income tax and yield tax computed
 * beforehand, because it reduces both in place. It works through references that bolagAvrakning or
 * stiftelseAvrakning binds to one input record, so its intermediate amounts stay there and
 * influence the next run.
 */
#include "tax/EngineSteps.h"

#include "core/AmountMath.h"

void beraknaFastighetsskatt(const CSBCurrentInput& i, CSBCurrentOutput& o, const FastighetsskattSatser& s)
{
    const double vattenkraft = s.medVattenkraft ? i.taxeringsvardeVattenkraft : 0;
    const double vattenkraft2 = s.medVattenkraft2 ? i.taxeringsvardeVattenkraft2 : 0;
    o.taxeringsvardeSumma = i.taxeringsvardeSmahus + i.taxeringsvardeSmahusNedsatt + i.taxeringsvardeUtlandsbostad
        + i.taxeringsvardeHyreshus + i.taxeringsvardeHyreshusNedsatt + i.taxeringsvardeIndustri
        + i.taxeringsvardeLokaler + vattenkraft + vattenkraft2;
    // Rounding the total instead would change the tax: two products of 0.75 give 0 here, but 1 if
    // added first.
    o.fastighetsskatt = floorToMultiple(1, i.taxeringsvardeSmahusNedsatt * s.smahusNedsatt)
        + floorToMultiple(1, i.taxeringsvardeSmahus * s.smahus)
        + floorToMultiple(1, i.taxeringsvardeUtlandsbostad * s.utlandsbostad)
        + floorToMultiple(1, i.taxeringsvardeHyreshus * s.hyreshus)
        + floorToMultiple(1, i.taxeringsvardeHyreshusNedsatt * s.hyreshusNedsatt)
        + floorToMultiple(1, i.taxeringsvardeLokaler * s.lokaler)
        + floorToMultiple(1, i.taxeringsvardeIndustri * s.industri)
        + floorToMultiple(1, vattenkraft2 * s.vattenkraft2) + floorToMultiple(1, vattenkraft * s.vattenkraft);
}

double bredbandReduktion(const CSBCurrentInput& i)
{
    // The ceiling comes before the share, so half a share yields at most 2500 for one connection.
    // A cost under the threshold makes the amount negative, and positivePart turns it into 0.
    return positivePart(minValue((i.bredbandKostnad - i.bredbandAntal * 8000) * 0.5, i.bredbandAntal * 5000)
                        * i.bredbandAndelProcent / 100);
}

AvrakningBlock bolagAvrakning(CBSCurrentInput& i)
{
    // Bound by position: all the members are double references, so two swapped entries compile and
    // silently credit the wrong amounts.
    return {i.bolagUtlandskSkatt,       i.bolagSvenskSkatt,        i.bolagSvenskAvkastningsskatt,
            i.bolagSvenskSkattSumma,    i.bolagUtlandskInkomst,    i.bolagTotalInkomst,
            i.bolagSparrbelopp,         i.bolagAvrakningAret,      i.bolagSkattForeAvrakning,
            i.bolagSkattJamforelse,     i.bolagSkattSkillnad,      i.bolagAvrakningEfterSkillnad,
            i.bolagSkattEfterSkillnad,  i.bolagAvrakningTidigareAr, i.bolagAvrakning,
            i.bolagAvrakningOvrig,      i.bolagEjAvraknat,         i.bolagAvrakningManuell};
}

AvrakningBlock stiftelseAvrakning(CSSCurrentInput& i)
{
    // Must follow the member order of AvrakningBlock just as the company's list does.
    return {i.stiftelseUtlandskSkatt,      i.stiftelseSvenskSkatt,        i.stiftelseSvenskAvkastningsskatt,
            i.stiftelseSvenskSkattSumma,   i.stiftelseUtlandskInkomst,    i.stiftelseTotalInkomst,
            i.stiftelseSparrbelopp,        i.stiftelseAvrakningAret,      i.stiftelseSkattForeAvrakning,
            i.stiftelseSkattJamforelse,    i.stiftelseSkattSkillnad,      i.stiftelseAvrakningEfterSkillnad,
            i.stiftelseSkattEfterSkillnad, i.stiftelseAvrakningTidigareAr, i.stiftelseAvrakning,
            i.stiftelseAvrakningOvrig,     i.stiftelseEjAvraknat,         i.stiftelseAvrakningManuell};
}

void avraknaUtlandskSkatt(AvrakningBlock b, double& inkomstskatt, double& avkastningsskatt)
{
    // The block is passed by value but holds references, so these assignments reach the input
    // record.
    if (b.avrakningManuell == 0) {
        b.svenskSkatt = inkomstskatt;
        b.svenskAvkastningsskatt = avkastningsskatt;
    }
    b.svenskSkattSumma = b.svenskSkatt + b.svenskAvkastningsskatt;

    // The credit limit: the Swedish tax on the foreign share of the income. Without a total
    // income there is no foreign share, so nothing can be credited; a limit left in the record
    // by an earlier run must not stand in for it.
    b.sparrbelopp = b.totalInkomst > 0 ? b.utlandskInkomst * b.svenskSkattSumma / b.totalInkomst : 0;
    b.avrakningAret = minValue(b.utlandskSkatt, b.sparrbelopp);

    // The comparison tax follows the Swedish tax for as long as the two were equal; once the tax
    // changes the difference no longer earns a credit.
    const double tidigare = b.skattForeAvrakning;
    b.skattForeAvrakning = b.svenskSkattSumma;
    if (b.skattJamforelse == tidigare)
        b.skattJamforelse = b.skattForeAvrakning;

    b.skattSkillnad = positivePart(b.skattForeAvrakning - b.skattJamforelse);
    b.avrakningEfterSkillnad = positivePart(b.avrakningAret - b.skattSkillnad);
    b.skattEfterSkillnad = positivePart(b.svenskSkattSumma - b.skattSkillnad);

    // Has to precede the calculation of d, which could otherwise turn negative.
    if (b.sparrbelopp < b.avrakningTidigareAr)
        b.avrakningTidigareAr = b.sparrbelopp;

    const double u = minValue(minValue(b.utlandskSkatt, b.sparrbelopp), b.avrakningEfterSkillnad);
    const double d = b.sparrbelopp - b.avrakningTidigareAr;
    b.avrakning = u > d ? positivePart(d) : u;

    const double s = b.avrakning + b.avrakningTidigareAr + b.avrakningOvrig;
    b.ejAvraknat = positivePart(b.skattEfterSkillnad - s);

    // The credit goes against the income tax first and only its excess against the yield tax.
    const double e = s <= b.skattEfterSkillnad ? s : b.skattEfterSkillnad;
    // With income tax 28000, yield tax 5000 and credit 30000, the income tax becomes 0 and the
    // yield tax 5000 - 2000 = 3000.
    if (e > b.svenskSkatt) {
        inkomstskatt = 0;
        avkastningsskatt = positivePart(b.svenskAvkastningsskatt - (e - b.svenskSkatt));
    } else {
        // The income tax absorbs the whole credit here, so the yield tax keeps its value.
        inkomstskatt = positivePart(inkomstskatt - e);
    }
}
