/*
 * Builds the menu entry that leads to the main form and carries out the jump, returning 1 on
 * success and 0 otherwise.
 */
#include "returnforms/capital/MainFormLink.h"

#include "forms/model/FormNumbers.h"

std::vector<kit::MenuItem> mainFormLinkItems(const CVtForm& form)
{
    std::vector<kit::MenuItem> items;
    if (form.getMainFormNo() == form::INK1)
        items.emplace_back(14100, "Gå till huvudblankett 1");
    return items;
}

int goToMainFormLink(CVtForm& form, int index, int targetFieldId)
{
    if (index == formlink::DirectClick)
        return form.formExists(form::INK1, form.getInstance()) && form.gotoField(targetFieldId, 1) != 0 ? 1 : 0;
    // Menu entries count from 0 and instances from 1; searching turns 0 when the instance is
    // reached.
    int searching = 1, counter = 0;
    form.gotoNthInstance(searching, counter, index + 1, form::INK1, targetFieldId);
    return searching == 0 ? 1 : 0;
}
