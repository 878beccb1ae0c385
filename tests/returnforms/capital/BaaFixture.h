#pragma once
// A company's return over the program's own pages of BAA, BAAB, BAAHB, K4G and INK2 (and the K11
// and BAR pages of the shipped-pages return): INK2 instance 1 is the main form, and the fake main
// window recalculates INK2's page 2 for real when a form asks for it.

#include "ShippedPagesFixture.h"

#include "returnforms/capital/BAA.h"
#include "returnforms/capital/K4G.h"
#include "returnforms/main/INK2.h"

namespace captest {

class BaaReturn : public ShippedPagesReturn {
public:
    BaaReturn()
    {
        for (int page : {545000, 545005, 547000, 547005, 548000, 548005, 226000, 135000, 135005, 135010, 135015, 136000,
                         136005}) {
            const auto from = std::filesystem::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl");
            std::error_code ec;
            std::filesystem::copy_file(from, programFolder() / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << from << ": " << ec.message();
        }
        // N4 as INK2 and BAA read it.
        returntest::ReturnData::writePage(250000, {{56, returntest::Num}, {142, returntest::Num}});
        returntest::ReturnData::writePage(250005, {{72, returntest::Num}});
        form().removeForm(form::INK1, 1);
        list().addForm(form::INK2, 1, 1, 0, 1, 0);
        mainWindow.pageSetRecalculator = [this](int pageId) {
            if (pageId != ink2::Page2)
                return;
            for (int n = form().firstInstance(form::INK2); n != 0; n = form().nextInstance(form::INK2, n)) {
                C2_2 page(&list(), pageId, n);
                page.recalculateQuiet();
            }
        };
    }

    // The attachment number of an instance.
    int no(int formNo, int instance) { return form().getAttachmentNumber(formNo, instance); }
    // A new instance attached to the given instance of the parent form (0: free-standing).
    int under(int formNo, int parentFormNo, int parentInstance)
    {
        return attach(formNo, parentFormNo != 0 ? no(parentFormNo, parentInstance) : 0);
    }
    // Makes the return a foundation's or a partnership's.
    void mainForm(int formNo)
    {
        form().removeForm(form::INK2, 1);
        list().addForm(formNo, 1, 1, 0, 1, 0);
    }
};

} // namespace captest
