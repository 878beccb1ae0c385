/*
 * Sets the next-year flag once the base constructor has run, and switches medVattenkraft off in
 * the next year's rates.
 */
#include "tax/FoundationTaxNextYear.h"

#include "tax/EngineSteps.h"

CSSNew::CSSNew(CSSNewInput* input, CSSNewOutput* output) : CSSCurrent(input, output), newOut_(output), newIn_(input)
{
    nextYear_ = true;
}

void CSSNew::calcFastighetsskatt()
{
    FastighetsskattSatser satser = FastighetsskattSatser::nastaAr();
    satser.medVattenkraft = false;
    beraknaFastighetsskatt(*in_, *out_, satser);
}
