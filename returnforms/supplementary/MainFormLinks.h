#pragma once
// The link fields of the person's income appendices (T1, T2, KL) that lead to a field of INK1
// instance 1. They lead anywhere only in a return whose main form is INK1; elsewhere a click does
// nothing and the menu is empty.

#include "forms/model/VtForm.h"

#include <span>

struct MainFormLink {
    int fieldId;
    // The field of INK1 the link goes to.
    int targetFieldId;
    // Whether a right click offers "Gå till huvudblankett Allmän självdeklaration".
    bool menu;
};

class CMainFormLinkForm : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // A field id of 0: the active form window's current field.
    int goToLinkedForm(int index, int fieldId) override;

    // The items of the link field's menu (empty unless the main form is INK1).
    std::vector<kit::MenuItem> mainFormLinkMenuItems(int fieldId) const;

protected:
    virtual std::span<const MainFormLink> mainFormLinks() const = 0;

private:
    const MainFormLink* findLink(int fieldId) const;
};
