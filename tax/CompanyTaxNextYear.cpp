#include "tax/CompanyTaxNextYear.h"

#include "tax/EngineSteps.h"

CBSNew::CBSNew(CBSNewInput* input, CBSNewOutput* output) : CBSCurrent(input, output), newOut_(output), newIn_(input)
{
    nextYear_ = true;
}

void CBSNew::calcFastighetsskatt()
{
    FastighetsskattSatser satser = FastighetsskattSatser::nastaAr();
    satser.medVattenkraft2 = false;
    beraknaFastighetsskatt(*in_, *out_, satser);
}
