#pragma once
// The rule fixture with a small page for the preliminary return 4314, whose pages the program does
// not ship yet; it is written only while the program folder lacks the real one, so the tests read
// the real page as soon as it exists.

#include "RulesFixture.h"

#include <filesystem>
#include <string>

namespace checktest {

class LaterFormsFixture : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        if (!std::filesystem::exists(std::filesystem::path(VT_BIN_DIR) / "410000.ctl"))
            writeNumberPage(410000, {32});
    }
};

} // namespace checktest
