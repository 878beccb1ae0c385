#pragma once
// The capital return over the program's own pages of K3, K4C, K8, K9, K11 and BAR, so that every
// field the forms reach must stand on a shipped page of the right kind.

#include "CapitalFixture.h"

#include <gtest/gtest.h>

namespace captest {

class ShippedPagesReturn : public CapitalReturn {
public:
    ShippedPagesReturn()
    {
        for (int page : {110000, 198000, 198005, 198010, 199000, 199005, 199010, 227000, 227005, 230000, 230005,
                         230010, 546000}) {
            const auto from = std::filesystem::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl");
            std::error_code ec;
            std::filesystem::copy_file(from, programFolder() / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << from << ": " << ec.message();
        }
    }
    std::string s(int fieldId, int instance = 1)
    {
        const RWCString t = str(fieldId, instance);
        return std::string(t.data(), t.length());
    }
    // The texts of the last popup menu, "id:text|" each.
    std::string lastMenu() const
    {
        std::string all;
        if (mainWindow.popups.empty())
            return all;
        for (const kit::MenuItem& i : mainWindow.popups.back().items)
            all += std::to_string(i.id) + ":" + std::string(i.text.data(), i.text.length()) + "|";
        return all;
    }
};

// Sets a field as the user would and runs the page's change handling.
inline void type(CVtForm& page, int fieldId, double value)
{
    page.setFieldValue(fieldId, value);
    page.fieldChanged(fieldId);
}

inline void typeText(CVtForm& page, int fieldId, const char* text)
{
    page.setFieldText(fieldId, text);
    page.fieldChanged(fieldId);
}

} // namespace captest
