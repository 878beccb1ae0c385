#pragma once
// The letters the program prefills for the user to complete and print: FAX (295, comments on the
// program, its sender block fetched from the user information), KOMP (292, a supplementary payment
// to the tax account) and SMFF (290, an answer to an enquiry); and the overview OVERSIKT (995),
// which has no logic of its own.

#include "forms/model/VtForm.h"

namespace fax {
constexpr int Page = 295000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Subject = f(1), Date = f(2), Fetch = f(900);
} // namespace fax

// KOMP and SMFF share their field numbers on their own pages.
namespace letter {
constexpr int KompPage = 292000, SmffPage = 290000;
constexpr int Name = 1, Street = 2, Postal = 3, Date = 5, Addressee1 = 6, Subject = 9, Signature = 22;
// The program's name and version in FAX's subject.
constexpr const char* kProgramVersion = "Veltoran 2007.4";
} // namespace letter

class CFAX_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // Subject and date; the fetch button is disabled while the user information has no company
    // address, and enabled again once it has one.
    int recalculate() override;
    // The fetch button: the user information into the sender block.
    int fieldChanged(int fieldId) override;
};

// What KOMP and SMFF share: the sender, the addressee lines by the return's main form, the subject
// and today's date while the date is empty.
class CLetterPage : public CVtForm {
public:
    using CVtForm::CVtForm;

protected:
    int recalculateLetter(const RWCString& subjectStart);
    int field(int no) const { return getPageId() * 1000 + no; }
};

class CKOMP_1 : public CLetterPage {
public:
    using CLetterPage::CLetterPage;
    // As the letter, and the taxpayer's name as signature while it is empty.
    int recalculate() override;
};

class CSMFF_1 : public CLetterPage {
public:
    using CLetterPage::CLetterPage;
    int recalculate() override;
};

class COVERSIKT_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
};
