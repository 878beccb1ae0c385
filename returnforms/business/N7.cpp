/*
 * Writes the taxpayer's name and number into fields 10 and 11 after the base recalculation, and
 * validates number fields 11 and 21 when either changes.
 */
#include "returnforms/business/N7.h"

using namespace n7;

int CN7_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p1(10), getNamn());
    setFieldText(p1(11), getPersonOrgNummer());
    return result;
}

int CN7_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == p1(11) || fieldId == p1(21))
        validatePersonalNumber(fieldId);
    return result;
}
