#pragma once
// The dialogs that name a form instance: which instance of a form (307), which form page to go to
// (308). The form manager's own (322, 323, 416/417) are in ProjectManager.h.

#include "kit/tools/RWCString.h"

#include <vector>

class CForm2Dlist;
namespace kit::gui {
class Window;
}

// The instance of the form a person picks among its instances (highest first) or a new one (the
// lowest free number); 1 without asking when the form has no instance or may exist only once; 0
// when cancelled.
int chooseFormInstance(kit::gui::Window* owner, int formNo, const CForm2Dlist& list, bool newAllowed);
// The lowest number missing from the instances (given in any order): {1, 2, 4} gives 3.
int lowestFreeInstance(std::vector<int> instances);
// The labels of series 1 in attachment-number order.
std::vector<RWCString> formPageLabels(const CForm2Dlist& list);
// A form label typed or picked; true on OK (the text may be empty).
bool chooseFormPage(kit::gui::Window* owner, const RWCString& caption, const RWCString& example1,
                    const RWCString& example2, const CForm2Dlist& list, RWCString& out);
