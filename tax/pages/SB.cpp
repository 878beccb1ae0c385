#include "tax/pages/SB.h"

CPersonTaxPage::CPersonTaxPage(CForm2Dlist* formList, int pageId, int instance, bool nextYear)
    : CVtForm(formList, pageId, instance), nextYear_(nextYear)
{
}

int CPersonTaxPage::yearField(int fieldId) const
{
    if (!nextYear_)
        return fieldId;
    switch (fieldId / 1000000) {
    case 900: return fieldId + 10000000;
    case 930: return fieldId + 2000000;
    case 931: return fieldId + 2000000;
    default: return fieldId;
    }
}

void CPersonTaxPage::construct()
{
    calculate(Normal);
}

int CPersonTaxPage::recalculate()
{
    return CVtForm::recalculate();
}

int CPersonTaxPage::fieldChanged(int fieldId)
{
    return CVtForm::fieldChanged(fieldId);
}

int CPersonTaxPage::fieldAction(int fieldId, kit::Point point)
{
    return CVtForm::fieldAction(fieldId, point);
}

int CPersonTaxPage::hasFieldAction(int fieldId)
{
    return CVtForm::hasFieldAction(fieldId);
}

int CPersonTaxPage::goToLinkedForm(int index, int fieldId)
{
    return CVtForm::goToLinkedForm(index, fieldId);
}

void CPersonTaxPage::calculate(int) {}

void CPersonTaxPage::resetCalculationFields() {}

CSB_1::CSB_1(CForm2Dlist* formList, int pageId, int instance) : CPersonTaxPage(formList, pageId, instance, false)
{
    construct();
}

CSBNY_1::CSBNY_1(CForm2Dlist* formList, int pageId, int instance) : CPersonTaxPage(formList, pageId, instance, true)
{
    construct();
}
