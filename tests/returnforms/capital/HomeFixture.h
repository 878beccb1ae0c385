#pragma once
// A return for the tests of K1, K2, K5, K6 and K7 over the program's own pages of these forms, with
// small pages of the forms K1 collects that have no pages of their own here (K8, K9, K15A, K15B) and
// of the main forms of companies and foundations (INK2 and INK3 page 2).

#include "CapitalFixture.h"

#include <filesystem>
#include <string>

namespace captest {

class HomeReturn : public CapitalReturn {
public:
    HomeReturn()
    {
        for (int page : {160000, 180000, 180005, 195000, 195005, 240000, 240005, 115000, 115005}) {
            const auto from = std::filesystem::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl");
            std::error_code ec;
            std::filesystem::copy_file(from, programFolder() / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << from << ": " << ec.message();
        }
        using returntest::Chk;
        using returntest::Num;
        ReturnData::writePage(198000, {{6, Num}, {185, Num}});
        ReturnData::writePage(198005, {{1, Num}, {95, Num}, {97, Num}});
        ReturnData::writePage(199000, {{8, Num}, {252, Num}, {255, Num}});
        ReturnData::writePage(199005, {{1, Num}, {183, Num}, {185, Num}});
        ReturnData::writePage(120000, {{6, Num}, {30, Num}, {32, Num}});
        ReturnData::writePage(210000, {{6, Num}, {22, Num}, {23, Num}, {36, Num}, {38, Num}});
        ReturnData::writePage(135000, {{1, Num}});
        ReturnData::writePage(135005, {{952, Num}});
        ReturnData::writePage(190000, {{1, Num}});
        ReturnData::writePage(190005, {{18, Num}, {22, Num}, {24, Num}});
        ReturnData::writePage(140000, {{1, Num}});
    }

    // Makes the return a company's (135), a foundation's (190) or a partnership's (140): the main
    // form instance 1 with attachment number 1 in place of INK1.
    void makeMainForm(int formNo)
    {
        form().removeForm(form::INK1, 1);
        list().addForm(formNo, 1, 1, 0, 1, 0);
    }

    std::string s(int fieldId, int instance = 1)
    {
        const RWCString t = str(fieldId, instance);
        return std::string(t.data(), t.length());
    }
    // Types a value into a page as the form window does: stored, then the page's field check.
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    static void typeText(CVtForm& page, int fieldId, const char* text)
    {
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }
};

} // namespace captest
