#pragma once
// The capital return over the program's own pages of K10, K10A, K12, K15A and K15B.

#include "ShippedPagesFixture.h"

namespace captest {

class ShareFormsReturn : public ShippedPagesReturn {
public:
    ShareFormsReturn()
    {
        for (int page : {205000, 205005, 205010, 205015, 206000, 206005, 207000, 207005, 120000, 210000}) {
            const auto from = std::filesystem::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl");
            std::error_code ec;
            std::filesystem::copy_file(from, programFolder() / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << from << ": " << ec.message();
        }
    }
};

} // namespace captest
