// The menu's form commands follow the kind of the open return: a command is enabled when the
// return's allowed-forms tree holds its form, with fixed corrections per main form.

#include "app/WMain.h"

#include "core/Files.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/NavigationTree.h"

#include <vector>

namespace {

// The form commands set from the allowed-forms tree, in the order they are set.
constexpr int kTreeCommands[] = {
    743, 744, 746, 755, 757, 758, 759, 760, 761, 762, 763, 764, 765, 766, 768, 769, 770, 771, 756, 786,
    787, 826, 827, 828, 829, 831, 832, 789, 790, 792, 794, 796, 797, 798, 799, 800, 803, 804, 805, 791,
    810, 807, 812, 813, 818, 819, 820, 821, 822, 808, 814, 809, 811, 795, 816, 747, 748, 749, 750, 752,
    753, 751, 773, 774, 775, 777, 779, 780, 781, 782, 783,
};

struct KindCorrection {
    int mainForm;
    std::vector<int> enabled, disabled;
};

const std::vector<KindCorrection>& kindCorrections()
{
    static const std::vector<KindCorrection> rows = {
        {102, {801, 808, 809, 810, 811, 812, 813, 814, 868, 869}, {748, 751, 753, 780, 789}},
        {135, {791, 811, 813, 814, 868, 869}, {751, 753, 776, 778, 795, 799, 801, 808, 809}},
        {140, {791, 811, 814, 868, 869}, {748, 776, 778, 789, 795, 799, 808, 809}},
        {190, {780, 791, 808, 809, 813, 814, 868, 869}, {748, 751, 753, 795, 811}},
    };
    return rows;
}

} // namespace

void UXMain::refreshProjectPaneItem(int command, const CNavigationTree& tree)
{
    enableCommand(command, tree.containsText(formInstanceLabel(commandToFormNo(command), 0, 0)));
}

void WMain::rebuildProjectPane(int)
{
    const RWCString yearEnd = getYearEndFileName();
    if (!yearEnd.isNull() && fileExists(yearEnd))
        enableCommand(702, true);
    const int mainForm = findMainForm(document_.formList, 1);
    if (!mainForm)
        return;
    // Read without a window; a missing file leaves the tree without forms.
    CNavigationTree tree;
    tree.load(CNavigationTree::treeFileName(getProgramFolder(), formInstanceLabel(mainForm, 0, 0)));
    for (const int command : kTreeCommands)
        refreshProjectPaneItem(command, tree);
    for (const KindCorrection& row : kindCorrections())
        if (row.mainForm == mainForm) {
            for (const int c : row.enabled)
                enableCommand(c, true);
            for (const int c : row.disabled)
                enableCommand(c, false);
        }
}
