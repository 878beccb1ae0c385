/*
 * Turns clicks on link fields into jumps to the main form, using the table that the derived page
 * supplies through mainFormLinks(). A click goes from fieldAction to goToLinkedForm, which looks
 * the field up again and checks the main form before it jumps.
 */
#include "returnforms/supplementary/MainFormLinks.h"

#include "forms/model/FormNumbers.h"

// Returns a pointer into the derived page's table, so that table must outlive the call; null means
// the field is no link.
const MainFormLink* CMainFormLinkForm::findLink(int fieldId) const
{
    for (const MainFormLink& l : mainFormLinks())
        if (l.fieldId == fieldId)
            return &l;
    return nullptr;
}

std::vector<kit::MenuItem> CMainFormLinkForm::mainFormLinkMenuItems(int fieldId) const
{
    const MainFormLink* l = findLink(fieldId);
    if (!l || !l->menu || getMainFormNo() != form::INK1)
        return {};
    return {kit::MenuItem(formcmd::LinkFirst, "Gå till huvudblankett Allmän självdeklaration")};
}

int CMainFormLinkForm::fieldPopupMenu(int fieldId, kit::Point point)
{
    const MainFormLink* l = findLink(fieldId);
    if (!l || !l->menu)
        return 0;
    // The click counts as handled even when the item list is empty.
    showLinkMenu(fieldId, point, mainFormLinkMenuItems(fieldId));
    return 1;
}

int CMainFormLinkForm::fieldAction(int fieldId, kit::Point)
{
    if (!findLink(fieldId))
        return 0;
    goToLinkedForm(formcmd::LinkLast, fieldId);
    return 1;
}

int CMainFormLinkForm::hasFieldAction(int fieldId)
{
    return findLink(fieldId) ? 1 : 0;
}

int CMainFormLinkForm::goToLinkedForm(int, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    if (const MainFormLink* l = findLink(fieldId); l && getMainFormNo() == form::INK1)
        gotoField(l->targetFieldId, 1);
    return fieldId;
}
