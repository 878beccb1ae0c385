#pragma once
// The shell-company returns 2010 (limited companies and economic associations) and 2011
// (partnerships): four pages each, computed as a chain. Page 4's adjustments give a surplus or a
// deficit that goes into the first two fields of page 2; page 2 adds and subtracts its lines into
// the final surplus or deficit, whose surplus page 1 shows; page 3 has two sums of its own. All
// amounts are whole kronor: each bracket of page 4 and the sum of page 2 are truncated toward zero.
// Both forms run the same code over a layout of their own.

#include "forms/model/VtForm.h"

namespace shell {

// A signed field number of a sum.
struct Term {
    int no;
    int sign;
};

struct Layout;
const Layout& layout2010();
const Layout& layout2011();

} // namespace shell

// One page of a shell-company return; the page id says which.
class CShellCompanyPage : public CVtForm {
public:
    CShellCompanyPage(CForm2Dlist* list, int pageId, int instance, const shell::Layout& layout)
        : CVtForm(list, pageId, instance), layout_(layout)
    {
    }
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    int pageIndex() const;
    int id(int page, int no) const;
    double sum(int page, const std::vector<shell::Term>& terms) const;
    // Page 2's final surplus or deficit, and page 1's copy of the surplus.
    void computeResult();
    // Page 4's chain of brackets into its result and page 2's first two fields.
    void computeAdjustments();
    void computePage3Sums();

    const shell::Layout& layout_;
};

class C2010_1 : public CShellCompanyPage {
public:
    C2010_1(CForm2Dlist* list, int pageId, int instance) : CShellCompanyPage(list, pageId, instance, shell::layout2010()) {}
};
class C2010_2 : public C2010_1 {
public:
    using C2010_1::C2010_1;
};
class C2010_3 : public C2010_1 {
public:
    using C2010_1::C2010_1;
};
class C2010_4 : public C2010_1 {
public:
    using C2010_1::C2010_1;
};
class C2011_1 : public CShellCompanyPage {
public:
    C2011_1(CForm2Dlist* list, int pageId, int instance) : CShellCompanyPage(list, pageId, instance, shell::layout2011()) {}
};
class C2011_2 : public C2011_1 {
public:
    using C2011_1::C2011_1;
};
class C2011_3 : public C2011_1 {
public:
    using C2011_1::C2011_1;
};
class C2011_4 : public C2011_1 {
public:
    using C2011_1::C2011_1;
};
