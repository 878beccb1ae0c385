#include "tax/CompanyTaxThisYear.h"

#include "tax/EngineSteps.h"

#include "core/AmountMath.h"

CBSCurrent::CBSCurrent(CBSCurrentInput* input, CBSCurrentOutput* output)
    : CSBCurrent(input, output), bsOut_(output), bsIn_(input)
{
}

void CBSCurrent::calculate()
{
    // The person steps run on the person part of the record; with nothing entered there they
    // give 0. The reliefs are not computed, so applying them changes nothing.
    calcForvarvsinkomst();
    copyKapitalinkomst();
    calcAllmanPensionsavgift();
    calcGrundavdrag();
    calcBeskattningsbarInkomst();
    out_->statligSkattForvarv = statligSkattFor(out_->beskattningsbarForvarvsinkomst);
    calcKommunalSkatt();
    calcKapitalskatt();
    applyBegransningOchAckumulering();
    calcFastighetsskatt();
    calcBolagsskatt();
    calcEgenavgifterOchLoneskatt();
    calcAvkastningsskattBolag();
    calcMervardesskatt();
    calcExpansionsfondsskatt();
    calcBredbandReduktionBolag();
    calcUtlandskSkattBolag();
    calcSlutligSkatt();
    copyPreliminarSkattBolag();
    calcRanta();
    calcSlutbelopp();
}

void CBSCurrent::calcFastighetsskatt()
{
    FastighetsskattSatser satser;
    satser.medVattenkraft2 = false;
    beraknaFastighetsskatt(*in_, *out_, satser);
}

void CBSCurrent::calcBolagsskatt()
{
    const double b = bsIn_->beskattningsbarInkomstBolag;
    bsOut_->bolagsskatt = b < 100 ? 0 : floorTolerant(floorToMultiple(10, b) * bsIn_->bolagsskattesats);
}

void CBSCurrent::calcEgenavgifterOchLoneskatt()
{
    out_->egenavgifter = 0;
    out_->sarskildLoneskatt = floorToMultiple(1, bsIn_->pensionskostnaderBolag * 0.2426);
}

void CBSCurrent::calcAvkastningsskattBolag()
{
    out_->avkastningsskatt = floorToMultiple(100, bsIn_->avkastningsskattUnderlag15Bolag) * 0.15
        + floorToMultiple(100, bsIn_->avkastningsskattUnderlag27Bolag) * 0.27;
}

void CBSCurrent::calcBredbandReduktionBolag()
{
    // Never more than the income tax and the property tax together.
    const double e = bredbandReduktion(*in_);
    const double f = bsOut_->bolagsskatt + out_->fastighetsskatt;
    bsOut_->reduktionBredbandBolag = e <= f ? e : positivePart(e - positivePart(e - f));
}

void CBSCurrent::calcUtlandskSkattBolag()
{
    avraknaUtlandskSkatt(bolagAvrakning(*bsIn_), bsOut_->bolagsskatt, out_->avkastningsskatt);
}

void CBSCurrent::calcSlutligSkatt()
{
    // The expansion-fund tax is computed but is no part of the company's total.
    CBSCurrentOutput& o = *bsOut_;
    o.summaSkatt = o.bolagsskatt + o.avkastningsskatt + o.mervardesskatt + o.sarskildLoneskatt + o.fastighetsskatt;
    o.slutligSkatt = o.summaSkatt - o.reduktionBredbandBolag - bsIn_->avrakningBolag;
}

void CBSCurrent::copyPreliminarSkattBolag() { out_->preliminarSkatt = bsIn_->preliminarSkattBolag; }
