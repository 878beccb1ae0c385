#pragma once
// SBE (960): a summary of the person's tax calculation of this year in English: the taxpayer's
// particulars, incomes, taxes, contributions, payments and the balance, with three texts chosen by
// whether tax is due or refunded. It brings the calculation up to date first; without the data
// form 900 only the printing header texts are written and the amounts keep what they held.

#include "forms/model/VtForm.h"

class CSBE_1 : public CVtForm {
public:
    CSBE_1(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance) {}

    int recalculate() override;
    int fieldChanged(int fieldId) override { return CVtForm::fieldChanged(fieldId); }
};
