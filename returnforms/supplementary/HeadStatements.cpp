/*
 * Fills the taxpayer's head on recalculation and, when a field changes, checks numbers and dates
 * and carries copies onwards. In form 2300 a change on page 1 makes the main window recalculate
 * pages 2 and 3, which then fetch page 1's fields themselves.
 */
#include "returnforms/supplementary/HeadStatements.h"

int CHeadStatement::recalculate()
{
    const int result = CVtForm::recalculate();
    writeTaxpayerHead();
    return result;
}

void CHeadStatement::writeTaxpayerHead()
{
    setFieldText(field(1), getNamn());
    setFieldText(field(2), getGatuadress());
    setFieldText(field(3), getPostadress());
    setFieldText(field(4), getPersonOrgNummer());
}

int C2300_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f2300::RecipientNo)
        validatePersonalNumber(fieldId);
    // Without a main window the copies wait for the next recalculation of their pages.
    if (MainWindowIface* w = getMainWindow()) {
        w->recalculatePageInstances(f2300::Page2);
        w->recalculatePageInstances(f2300::Page3);
    }
    return result;
}

int C2300_2::recalculate()
{
    const int result = CHeadStatement::recalculate();
    RWCString text;
    // The head is written before this loop, so page 1's fields are copied last.
    for (const f2300::CopiedField& c : f2300::kCopied) {
        const int from = f2300::f(f2300::Page1, c.no);
        if (c.number)
            setFieldValue(field(c.no), getFieldValue(from));
        else
            setFieldText(field(c.no), getFieldText(text, from));
    }
    return result;
}

int CHeadNumberStatement::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == field(4))
        validatePersonalNumber(fieldId);
    return result;
}

int C2695_1::fieldChanged(int fieldId)
{
    using namespace f2695;
    const int result = CVtForm::fieldChanged(fieldId);
    for (const Pair& p : kPairs) {
        if (fieldId != f(p.first) && fieldId != f(p.mirror))
            continue;
        // The test is on the pair, so typing in 52 is checked just like typing in 2. The copy
        // below then replaces a typed mirror with the first field's text.
        if (p.first == PersonalNo)
            validatePersonalNumber(fieldId);
        else if (p.first == Date)
            validateDate(fieldId);
        RWCString text;
        setFieldText(f(p.mirror), getFieldText(text, f(p.first)));
        break;
    }
    return result;
}
