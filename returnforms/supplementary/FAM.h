#pragma once
// The family form FAM (310) and its empty companion FAMD (315). Page 1 lists the household's return
// files: row 1 the open return's own file, row 2 the spouse's or cohabitant's, rows 3 to 8 further
// members. Its action field links the members' files ("Koppla": each member's FAM gets the others'
// rows) or re-points the stored paths to the data folder ("Uppdatera"). Pages 2 to 4 read the
// members' files for the household's limits.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <memory>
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
    // The member rows' file fields: "Hämta deklarationsfil" and the role fields' choices.
    int fieldPopupMenu(int fieldId, kit::Point point) override;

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

namespace fam {
// A member's saved person tax data form (form 900 instance 1), read as it was saved.
struct MemberTax {
    CForm2Dlist list;
    double value(int fieldId) const;
    double corrected(int baseFieldId, int correctionFieldId) const;
    bool empty(int fieldId) const;
    bool has(int formNo) const { return list.findForm(formNo, 1) != nullptr; }
};
} // namespace fam

// The household's figures of pages 2 to 4: the open return's own tax calculation (recomputed) and
// the saved ones of the members listed on page 1.
// The next-year family form FAMNY (312) computes the same from next year's tax calculation (910)
// with a few rules of its own; its page ids tell which year a page serves.
class CFAMHousehold : public CVtForm {
public:
    CFAMHousehold(CForm2Dlist* formList, int pageId, int instance)
        : CVtForm(formList, pageId, instance), next_(pageId / 1000 == form::FAMNY)
    {
    }
    int leavingPage() override { return 0; }
    int fieldPopupMenu(int, kit::Point) override { return 0; }
    int hasFieldAction(int) override { return 0; }

protected:
    bool ownTaxExists() const;
    // Runs the open return's person tax calculation when it has one.
    void recomputeOwn();
    // The member of page 1's row (2..8), when its file reads as this year's return of this version
    // with a tax calculation; null otherwise.
    std::unique_ptr<fam::MemberTax> readMember(int row) const;

    // This year's field id in the year of this page: tax-calculation ids 900... become 910..., family
    // form ids 310... become 312....
    int ny(int id) const;
    int p2(int no) const { return ny(Page2Id * 1000 + no); }
    int p3(int no) const { return ny(Page3Id * 1000 + no); }
    int p4(int no) const { return ny(Page4Id * 1000 + no); }
    int taxFormNo() const { return next_ ? form::SBNE : form::SBCU; }
    int gotoTarget() const { return next_ ? 932000001 : 930000001; }
    const bool next_;
    static constexpr int Page2Id = fam::Page2, Page3Id = fam::Page3, Page4Id = fam::Page4;
};

// Page 2: 60 per cent of the household's income against its taxes, the excess spread over the
// declarant's tax columns.
class CFAM_2 : public CFAMHousehold {
public:
    using CFAMHousehold::CFAMHousehold;
    int recalculate() override;
    void recalcLimit();

private:
    void calcIncomeRows();
    void calcTaxRows();
    void distributeExcess();
    void applyReductions();
};

// Page 3: the ceiling of the property tax from 4 per cent of the household's income and a part of
// its wealth, and the reduction of the tax under that ceiling.
class CFAM_3 : public CFAMHousehold {
public:
    using CFAMHousehold::CFAMHousehold;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    void calcPropertyTaxCap();
    double calcWealthPart();
};

// Page 4: the household's wealth and the charge on its net assets above the threshold, and the
// property-tax reduction split by owner shares.
class CFAM_4 : public CFAMHousehold {
public:
    using CFAMHousehold::CFAMHousehold;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    void calcFamilyWealthTax();
};

// FAMNY: page 1 lists the member files, filled in by hand (no linking); pages 2 to 4 are FAM's
// calculations for next year.
namespace famny {
constexpr int FormNo = form::FAMNY;
constexpr int Page1 = 312000, Page2 = 312005, Page3 = 312010, Page4 = 312015;
constexpr int OwnPath = Page1 * 1000 + 3;
constexpr int rowPath(int row) { return OwnPath + 3 * (row - 1); }
} // namespace famny

class CFAMNY_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
    int leavingPage() override { return 0; }
    int hasFieldAction(int fieldId) override;
    // The member rows' path fields: "Hämta deklarationsfil" on either click.
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
};

class CFAMNY_2 : public CFAM_2 {
public:
    using CFAM_2::CFAM_2;
};

class CFAMNY_3 : public CFAM_3 {
public:
    using CFAM_3::CFAM_3;
};

class CFAMNY_4 : public CFAM_4 {
public:
    using CFAM_4::CFAM_4;
};
