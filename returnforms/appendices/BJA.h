#pragma once
// BJA (form 630): the adjusted acquisition cost of a partnership share over twelve consecutive
// periods, one page each. A page runs from its opening value through the period's adjustments to its
// closing value; with box 009 a page takes its opening value from the previous page's closing value,
// and every page recomputes the next one in every BJA instance, so a change runs through the chain.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace bja {
constexpr int FormNo = form::BJA;
constexpr int Pages = 12;
constexpr int pageId(int page) { return 630000 + 5 * (page - 1); }
constexpr int f(int page, int no) { return pageId(page) * 1000 + no; }
// 28 % of an amount, whole kronor rounded down.
double taxShare(double amount);
} // namespace bja

class CBJA : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The attachment-number fields of all twelve pages.
    int recalculate() override;
    // The own attachment number is the same on all twelve pages.
    int fieldChanged(int fieldId) override;
};

// What the twelve pages share; the period follows from the page id.
class CBJAPage : public CBJA {
public:
    CBJAPage(CForm2Dlist* list, int pageId, int instance);
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    // The page computation, ending with the next page of every instance.
    void compute();

private:
    int f(int no) const { return bja::f(page_, no); }
    double v(int no) const { return getFieldValue(f(no)); }
    bool triggers(int no) const;
    void carryIn();

    int page_;
};

class CBJA_1 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_2 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_3 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_4 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_5 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_6 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_7 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_8 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_9 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_10 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_11 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
class CBJA_12 final : public CBJAPage {
public:
    using CBJAPage::CBJAPage;
};
