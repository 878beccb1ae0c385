/*
 * Maps a field of a person's result page to the detail dialog behind it and runs that dialog
 * modally over the page's form list. The low three digits of the field id select the topic, and
 * the year selects the dialog resource. Two topics can also send the page on to another field
 * after they close, using flags the dialog object still holds.
 */
#include "tax/pages/PersonTaxDialogs.h"

#include "forms/model/VtForm.h"
#include "kit/ui/Gateway.h"

namespace taxdialogs {

namespace {

// Runs a dialog of a topic over the page's return with the resource of its year.
template <class Topic>
bool run(CVtForm& page, bool nextYear, int thisYearResource, int nextYearResource)
{
    // The answer is true however the dialog ended: it tells the caller that the field has a
    // dialog, not that OK was chosen.
    Topic d(nullptr, nextYear ? nextYearResource : thisYearResource, *page.getFormList(), nextYear);
    kit::gateway().runModal(d);
    return true;
}

// After "Skattereduktion" closed through a "Specifikation" button the page goes on to the family
// attachment: the property-tax page, then the wealth-tax page.
bool runReductions(CVtForm& page, bool nextYear)
{
    DSBSkattereduktion d(nullptr, nextYear ? 701 : 721, *page.getFormList(), nextYear);
    // A dialog that did not end with OK leaves the page where it is, whatever its flags say.
    if (!kit::gateway().runModal(d))
        return true;
    // The form number fills the millions, so next year's property-tax target is 312 * 1000000 +
    // 10001 = 312010001.
    const int family = nextYear ? 312 : 310;
    if (d.propertySpecification())
        page.gotoField(family * 1000000 + 10001, 1);
    if (d.wealthSpecification())
        page.gotoField(family * 1000000 + 15001, 1);
    return true;
}

// After "Ackumulerad inkomst" closed through "Specifikation" the page goes on to the
// accumulated-income page.
bool runAccumulatedIncome(CVtForm& page, bool nextYear)
{
    DSBAckumuleradInkomst d(nullptr, nextYear ? 688 : 707, *page.getFormList(), nextYear);
    // The flag is read after the modal run, so the dialog object has to outlive it.
    if (kit::gateway().runModal(d) && d.showSpecification())
        page.gotoField(nextYear ? 957000011 : 956000011, 1);
    return true;
}

} // namespace

bool openForResultField(CVtForm& resultPage, long fieldId, bool nextYear)
{
    const long page = nextYear ? 932000 : 930000;
    // Splits the id into page and field: 930000102 / 1000 = 930000 matches this year's page, and
    // 930000102 % 1000 = 102 opens DSBFormogenhet. An id of the other year's page, or a page
    // without a form list, is refused before any dialog is built.
    if (fieldId / 1000 != page || !resultPage.getFormList())
        return false;
    switch (fieldId % 1000) {
    case 7: return run<DSBKapitalSpec>(resultPage, nextYear, 744, 745);
    case 100: return run<DSBInkdetalj>(resultPage, nextYear, 717, 697);
    case 101: return run<DSBStinkdetalj>(resultPage, nextYear, 723, 703);
    case 102: return run<DSBFormogenhet>(resultPage, nextYear, 715, 696);
    // Both fields are explained by one dialog.
    case 103:
    case 104: return run<DSBEgenavgifterOchLoneskatt>(resultPage, nextYear, 712, 693);
    case 105: return run<DSBExpMedel>(resultPage, nextYear, 713, 694);
    case 106: return run<DSBFastighetsskatt>(resultPage, nextYear, 714, 695);
    case 107: return run<DSBAvkast>(resultPage, nextYear, 709, 690);
    case 108: return run<DSBMervardeskatt>(resultPage, nextYear, 719, 699);
    case 110: return run<DSBAvgifter>(resultPage, nextYear, 708, 689);
    case 111: return runReductions(resultPage, nextYear);
    case 112: return run<DSBPreliminarSkatt>(resultPage, nextYear, 720, 700);
    case 113: return run<DSBFyllnadsinbetalning>(resultPage, nextYear, 716, 737);
    case 114: return run<DSBKIRanta>(resultPage, nextYear, 725, 730);
    case 121: return run<DSBInkuppgifter>(resultPage, nextYear, 718, 698);
    case 130: return run<DSBBegransningsregeln>(resultPage, nextYear, 710, 691);
    case 131: return runAccumulatedIncome(resultPage, nextYear);
    case 132: return run<DSBUtl>(resultPage, nextYear, 724, 704);
    default: return false;
    }
}

} // namespace taxdialogs
