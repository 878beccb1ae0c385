#pragma once
// BR (form 586): a sole trader's interest allocation year by year from taxation year 1995 to 2006,
// one page a year (page n is taxation year 1994 + n). Each page works out the capital base, the
// positive or negative allocation at the year's rate and the saved allocation amount; with its box
// 925 a page takes the stable inputs and the saved amount over from the page before it.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace br {
constexpr int FormNo = form::BR;
constexpr int Pages = 12;
constexpr int pageId(int page) { return 586000 + 5 * (page - 1); }
constexpr int f(int page, int no) { return pageId(page) * 1000 + no; }

// A year's rates and how its threshold is tested.
struct YearRule {
    int taxationYear;
    double positiveRate;
    double negativeRate; // 0: the negative amount is typed (1995)
    bool thresholdScaled; // the threshold test uses base × period factor; else the base alone
};
const YearRule& yearRule(int page);
constexpr double Threshold = 50000;
} // namespace br

class CBR : public CVtForm {
public:
    using CVtForm::CVtForm;
    // The attachment-number fields of all twelve pages.
    int recalculate() override;
    // The own attachment number is the same on all twelve pages.
    int fieldChanged(int fieldId) override;
};

// What the twelve pages share; the year follows from the page id.
class CBRPage : public CBR {
public:
    CBRPage(CForm2Dlist* list, int pageId, int instance);
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    // The whole page computation.
    void compute();

private:
    int f(int no) const { return br::f(page_, no); }
    double v(int no) const { return getFieldValue(f(no)); }
    void sideComputation();
    void takeOverInputs();
    void takeOverSaved();
    double periodFactor();
    bool triggers(int no) const;

    int page_;
};

// The year pages, 1995 to 2006.
class CBR_1 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_2 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_3 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_4 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_5 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_6 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_7 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_8 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_9 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_10 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_11 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
class CBR_12 final : public CBRPage {
public:
    using CBRPage::CBRPage;
};
