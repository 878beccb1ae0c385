#pragma once
// The link to the main form 1 that K10 (page 3) and K12 (page 1) share: one menu entry while the
// return's main form is INK1; the entry goes to the chosen INK1 instance, a direct click to INK1
// instance 1 only when the return holds the INK1 with the form's own instance number.

#include "forms/model/VtForm.h"

#include <vector>

std::vector<kit::MenuItem> mainFormLinkItems(const CVtForm& form);
int goToMainFormLink(CVtForm& form, int index, int targetFieldId);
