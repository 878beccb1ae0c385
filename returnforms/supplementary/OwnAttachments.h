#pragma once
// The user's own attachments: EGEN (200, a free text block) and EGEN2 (201, a page of lines). Each
// shows the taxpayer's name and number and its attachment number, or with the return's own
// numbering the number the user types.

#include "forms/model/VtForm.h"

namespace egen {
constexpr int Page = 200000, Page2 = 201000;
// The same field numbers on both pages.
constexpr int Name = 1, Number = 2, Title = 3, AttachmentNo = 4, OwnNo = 899;
} // namespace egen

class COwnAttachmentPage : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;
};

class CEGEN_1 : public COwnAttachmentPage {
public:
    using COwnAttachmentPage::COwnAttachmentPage;
};

class CEGEN2_1 : public COwnAttachmentPage {
public:
    using COwnAttachmentPage::COwnAttachmentPage;
};
