#pragma once
// A return for the housing-cost calculation's tests: the program's own pages of BOKALK, RAL, SL and
// ANL, BOKALK instance 1 (attachment number 2), a fixed clock (15 March 2007), typing helpers and
// valid personal numbers.

#include "returnforms/appendices/BOKALK.h"
#include "returnforms/appendices/Loans.h"

#include "kit/tools/Clock.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace bokalktest {

// A personal number YYMMDD-NNNC with its check digit (Luhn, weights 2, 1, 2, ...).
inline RWCString personalNumber(const std::string& birth, const std::string& serial)
{
    const std::string digits = birth + serial;
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        int d = (digits[i] - '0') * (i % 2 == 0 ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return RWCString((birth + "-" + serial + std::to_string((10 - sum % 10) % 10)).c_str());
}

class BokalkTest : public ::testing::Test {
public:
    BokalkTest()
    {
        namespace fs = std::filesystem;
        for (int page : {810000, 810005, 810010, 810015, 810020, 810025, 810030, 810035, 690000, 680000, 670000})
            fs::copy_file(fs::path(VT_BIN_DIR) / (std::to_string(page) + ".ctl"),
                          r.programFolder() / (std::to_string(page) + ".ctl"), fs::copy_options::overwrite_existing);
        kit::Clock::install(&clock);
        r.attach(form::BOKALK, 0, 1);
        r.mainWindow.activeFormWindow = &window;
    }
    ~BokalkTest() override { kit::Clock::install(nullptr); }

    template <class Page>
    static void type(Page& page, int fieldId, double value)
    {
        returntest::type(page, fieldId, value);
    }
    template <class Page>
    static void typeText(Page& page, int fieldId, const RWCString& text)
    {
        returntest::typeText(page, fieldId, text);
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> boxTexts() const { return r.boxTexts(); }

    kit::FixedClock clock{2007, 3, 15};
    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

} // namespace bokalktest
