#pragma once
// The new-return run: shows the form guide of the return's kind and, when the guide ends with
// "Slutför", creates and fills the forms its answers call for: SIE imports into the business forms,
// sums from partnership returns, closely-held-company files of the sibling program, the family
// form's files, the single forms of the sales. It ends by showing the form manager; a cancelled
// guide opens the main form instead. A foundation return gets no guide.

#include "kit/tools/RWCString.h"

class CForm2Dlist;
class FormGuideHost;

namespace kit::gui {
class Window;
}

// The declaration kinds by their main forms.
namespace guidekind {
inline constexpr int Person = 102;
inline constexpr int Company = 135;
inline constexpr int Partnership = 140;
inline constexpr int Foundation = 190;
} // namespace guidekind

// Runs the guide of the kind with `parent` as its owner; 0.
int runFormGuide(kit::gui::Window* parent, FormGuideHost& host, int kind);

// The three "Jag vill maximera" marks from the first field on, when the return holds that instance
// of the field's form: the first from räntefördelning, the next from periodiseringsfond, the third
// from expansionsfond.
void setMaximeraMarks(FormGuideHost& host, int firstFieldId, bool periodiseringsfond, bool rantefordelning,
                      bool expansionsfond, int instance);
// The other owners' share (100 - owned) on N2 and N2A; the owned share on both pages of BN6.
void setN2Andel(FormGuideHost& host, double share, int instance);
void setN2AAndel(FormGuideHost& host, double share, int instance);
void setBN6Andel(FormGuideHost& host, double share, int instance);
// The taxpayer's sums from a partnership's return (its partner rows on form 4, else on its 2004B
// instances) and the marks into N3A instance z; an unreadable return gives the sums 0.
void copyFromPartnershipReturn(FormGuideHost& host, const RWCString& file, const RWCString& personalNumber, int z,
                               bool periodiseringsfond, bool rantefordelning, bool expansionsfond);
