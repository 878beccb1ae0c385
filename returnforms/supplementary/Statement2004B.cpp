/*
 * Writes the taxpayer's identity on recalculation and checks edited fields by their number on the
 * page.
 */
#include "returnforms/supplementary/Statement2004B.h"

#include "forms/model/Identifiers.h"

using f2004b::id;

int C2004B_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(id(1), getNamn());
    setFieldText(id(2), getPersonOrgNummer());
    return result;
}

int C2004B_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldIdToPageId(fieldId) != f2004b::Page)
        return result;
    const int no = fieldIdToFieldNo(fieldId);
    // The partners' numbers are in fields 5, 15 and so on up to 75, one for each block of ten.
    if (no == 3)
        validateDate(fieldId);
    else if (no >= 5 && no <= 75 && no % 10 == 5)
        validatePersonalNumber(fieldId);
    return result;
}

int C2004B_1::leavingPage()
{
    return 0;
}
