/*
 * Sets up a return whose calculation pages are defined while the calculation forms themselves are
 * absent. SetUp defines the pages after the base fixture's own setup and then removes the forms;
 * addInk2 or addInk3 gives the return its company or foundation form, and open builds a data page
 * on the same form list.
 */
#pragma once
// A return of a company (INK2) or a foundation (INK3) without a tax calculation yet, with the data
// pages of the company's and the foundation's calculation forms.

#include "returnforms/testing/TaxReturnFixture.h"
#include "tax/pages/EntityTaxPage.h"

#include <memory>
#include <string>
#include <vector>

namespace taxtest {

class EntityTaxFixture : public TaxReturnFixture {
protected:
    void SetUp() override
    {
        TaxReturnFixture::SetUp();
        for (int d : {905, 915, 920, 925}) {
            page(d * 1000, {13, 14, 110, 111, 112, 113}, {});
            page(d * 1000 + 10, {}, {});
        }
        for (int d : {935, 937, 939, 941}) {
            page(d * 1000, {}, {});
            page(d * 1000 + 1, {1, 3, 5, 6}, {});
            page(d * 1000 + 2, {}, {});
        }
        for (int p : {934000, 936000, 938000, 940000})
            page(p, {1, 2, 111, 112, 113, 114, 141}, {40, 41, 42, 43, 44, 45, 46});
        for (int form : {905, 915, 920, 925, 934, 936, 938, 940})
            list().removeForm(form, 1);
    }

    void addInk2() { list().addForm(135, 1, 1, 0, 1, 0); }
    void addInk3() { list().addForm(190, 1, 1, 0, 1, 0); }

    // The page type alone decides the page id. A type not named in the chain gets 934000, so a new
    // kind of page needs its own branch.
    template <class Page>
    std::unique_ptr<Page> open()
    {
        int pageId = 934000;
        if constexpr (std::is_same_v<Page, CBSNY_1>)
            pageId = 936000;
        else if constexpr (std::is_same_v<Page, CSS_1>)
            pageId = 938000;
        else if constexpr (std::is_same_v<Page, CSSNY_1>)
            pageId = 940000;
        return std::make_unique<Page>(&list(), pageId, 1);
    }

    bool x(int id) { return str(id) == RWCString("X"); }
};

} // namespace taxtest
