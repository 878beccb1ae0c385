#pragma once
// SBSAMBO (320): the tax calculation of the other cohabitant or spouse beside the person's own,
// read at every recalculation from the partner's saved return named in INK1's 102000943 (its
// taxpayer part, its data form SBCU and result page SB, instance 1), with the report header. The
// partner's file is only read. When it cannot be read as this year's return of this version with a
// data form, the partner's fields are emptied, so that no earlier figures stand as current.

#include "forms/model/VtForm.h"

namespace sbsambo {
constexpr int Page = 320000;
constexpr int field(int no) { return Page * 1000 + no; }
// INK1's link to the partner's return file.
constexpr int PartnerFileLink = 102000943;
// The document version a partner's return must carry.
constexpr int PartnerVersion = 20074;
} // namespace sbsambo

class CSBSAMBO : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // The back link 220 opens the own result page SB at its first field; returns the field id.
    int goToLinkedForm(int index, int fieldId) override;
};

class CSBSAMBO_1 : public CSBSAMBO {
public:
    using CSBSAMBO::CSBSAMBO;
    int recalculate() override;
    int leavingPage() override { return 0; }

private:
    // Reads the partner's return and fills the page; false when it could not be read.
    bool fillFromPartner();
    void clearPartnerFields();
};
