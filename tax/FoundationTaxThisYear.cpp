/*
 * Computes a foundation's tax by running inherited person steps and the foundation's own steps
 * over one shared pair of records. ssIn_ and ssOut_ point at the same objects as the base's in_
 * and out_, so both kinds of step see each other's results. calculate fixes the order: income tax
 * and property tax must be ready before the broadband cap is taken from them, and the taxes must
 * have their last values before they are summed.
 */
#include "tax/FoundationTaxThisYear.h"

#include "tax/EngineSteps.h"

#include "core/AmountMath.h"

CSSCurrent::CSSCurrent(CSSCurrentInput* input, CSSCurrentOutput* output)
    : CSBCurrent(input, output), ssOut_(output), ssIn_(input)
{
}

void CSSCurrent::calculate()
{
    // The person steps run on the person part of the record; with nothing entered there they
    // give 0. The reliefs are not computed, so applying them changes nothing.
    setStiftelseFribelopp();
    calcForvarvsinkomst();
    copyKapitalinkomst();
    calcAllmanPensionsavgift();
    calcGrundavdrag();
    calcBeskattningsbarInkomst();
    out_->statligSkattForvarv = statligSkattFor(out_->beskattningsbarForvarvsinkomst);
    calcKommunalSkatt();
    calcKapitalskatt();
    calcStiftelseFormogenhetsskatt();
    applyBegransningOchAckumulering();
    calcFastighetsskatt();
    calcStiftelseskatt();
    calcEgenavgifterOchLoneskatt();
    calcAvkastningsskattStiftelse();
    calcMervardesskatt();
    calcExpansionsfondsskatt();
    calcBredbandReduktionStiftelse();
    calcUtlandskSkattStiftelse();
    calcSlutligSkatt();
    copyPreliminarSkattStiftelse();
    calcRanta();
    calcSlutbelopp();
}

void CSSCurrent::setStiftelseFribelopp() { in_->formogenhetFribelopp = 1500000; }

void CSSCurrent::calcStiftelseFormogenhetsskatt()
{
    const CSSCurrentInput& i = *ssIn_;
    if (i.ingenFormogenhetsskatt || i.ideellForening) {
        ssOut_->stiftelseFormogenhetsskatt = 0;
        return;
    }
    // A family foundation pays wealth tax by the person rules.
    const double w = floorToMultiple(1000, i.formogenhetStiftelse);
    // w is in whole thousands, so with the allowance of 1500000 a fortune of 1500999 counts as
    // 1500000 and bears no tax.
    ssOut_->stiftelseFormogenhetsskatt = i.familjestiftelse
        ? positivePart(w - i.formogenhetFribelopp) * i.formogenhetsskattesats
        : positivePart(w - i.stiftelseFormogenhetFribelopp) * i.stiftelseFormogenhetsskattesats;
}

void CSSCurrent::calcFastighetsskatt()
{
    FastighetsskattSatser satser;
    satser.medVattenkraft = false;
    beraknaFastighetsskatt(*in_, *out_, satser);
}

void CSSCurrent::calcStiftelseskatt()
{
    const CSSCurrentInput& i = *ssIn_;
    double a = i.beskattningsbarInkomstStiftelse;
    if (i.ideellForening)
        a = positivePart(a - i.ideellGrundavdrag);
    // An income under 100 gives no tax. From 100 it is cut to whole tens before the rate is
    // applied, so 1239 is taxed as 1230.
    ssOut_->stiftelseInkomstskatt = a < 100 ? 0 : floorTolerant(floorToMultiple(10, a) * i.stiftelseSkattesats);
}

void CSSCurrent::calcEgenavgifterOchLoneskatt()
{
    out_->egenavgifter = 0;
    // Each product is cut to whole kronor on its own, so 10.6 and 5.6 give 15, not 16.
    out_->sarskildLoneskatt = floorToMultiple(1, ssIn_->pensionskostnaderStiftelse * 0.2426)
        + floorToMultiple(1, ssIn_->loneskattUnderlagStiftelse * 0.1789);
}

void CSSCurrent::calcAvkastningsskattStiftelse()
{
    // The bases are cut to whole hundreds, but the tax is not rounded: 1250 counts as 1200 and
    // gives 180 at 15 %.
    out_->avkastningsskatt = floorToMultiple(100, ssIn_->avkastningsskattUnderlag15Stiftelse) * 0.15
        + floorToMultiple(100, ssIn_->avkastningsskattUnderlag27Stiftelse) * 0.27;
}

void CSSCurrent::calcBredbandReduktionStiftelse()
{
    // Never more than the income tax and the property tax together.
    const double e = bredbandReduktion(*in_);
    const double f = ssOut_->stiftelseInkomstskatt + out_->fastighetsskatt;
    // With e = 500 and f = 300 the excess of 200 comes off and 300 remains.
    ssOut_->reduktionBredbandStiftelse = e <= f ? e : positivePart(e - positivePart(e - f));
}

void CSSCurrent::calcUtlandskSkattStiftelse()
{
    avraknaUtlandskSkatt(stiftelseAvrakning(*ssIn_), ssOut_->stiftelseInkomstskatt, out_->avkastningsskatt);
}

void CSSCurrent::calcSlutligSkatt()
{
    // The expansion-fund tax is computed but is no part of the foundation's total.
    CSSCurrentOutput& o = *ssOut_;
    o.summaSkatt = o.stiftelseFormogenhetsskatt + o.stiftelseInkomstskatt + o.fastighetsskatt + o.avkastningsskatt
        + o.sarskildLoneskatt + o.mervardesskatt;
    o.slutligSkatt = o.summaSkatt - o.reduktionBredbandStiftelse;
}

void CSSCurrent::copyPreliminarSkattStiftelse() { out_->preliminarSkatt = ssIn_->preliminarSkattStiftelse; }
