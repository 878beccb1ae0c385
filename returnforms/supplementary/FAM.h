#pragma once
// The family form FAM (310) and its empty companion FAMD (315). Page 1 lists the household's return
// files: row 1 the open return's own file, row 2 the spouse's or cohabitant's, rows 3 to 8 further
// members. Its action field links the members' files ("Koppla": each member's FAM gets the others'
// rows) or re-points the stored paths to the data folder ("Uppdatera"). Pages 2 to 4 read the
// members' files for the household's limits.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <vector>

namespace fam {
constexpr int FormNo = form::FAM;
constexpr int Page1 = 310000, Page2 = 310005, Page3 = 310010, Page4 = 310015;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int OwnPath = p1(3), OwnFileName = p1(203), SpousePath = p1(6), LastPath = p1(24), Action = p1(900);
// Row r (1..8): its path field; the role text stands before it, the row label before that, the
// personal number 98 and the file name 200 above it.
constexpr int rowPath(int row) { return OwnPath + 3 * (row - 1); }
constexpr int RoleOffset = -1, LabelOffset = -2, NumberOffset = 98, FileNameOffset = 200;
// The program version a member's return must be saved with.
constexpr int ReturnVersion = 20074;
inline const char* const LinkText = "Koppla";
inline const char* const UpdateText = "Uppdatera";
} // namespace fam

class CFAM_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int leavingPage() override { return 0; }
    int fillChoiceList(int fieldId, RWCStringDlist* list) override;

    // "Koppla": writes the household's rows into the family form of every member's file.
    void linkMemberFiles();
    // "Uppdatera": re-points the stored paths to the data folder, here and in every member's file.
    void updateLinkedPaths();
    // The spouse's file named on INK1 (102000943), when the main form is INK1.
    RWCString getMainFormSpouseFile() const;

private:
    // The holder of the open return may run the actions (not a child).
    bool actionsAllowed() const;
    RWCString ownPersonalNumber() const;
};

class CFAMD_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
};
