#pragma once
// TW: a fixture form of the test wing (form 998, two pages). Its first page has a class of its own
// that counts the recalculations it is asked for; its second page has none.

#include "forms/model/VtForm.h"

class CTW_1 : public CVtForm {
public:
    CTW_1(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance) {}

    int recalculate() override;

    int recalculations = 0;
};
