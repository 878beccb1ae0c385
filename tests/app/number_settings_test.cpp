// The program's start reads the user's number separators: the registry's, else the desktop locale's,
// else the Swedish ones.

#include "app/WMain.h"
#include "core/NumberUtil.h"
#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/tools/Regional.h"
#include "kit/win/Registry.h"

#include <cstdlib>
#include <memory>

namespace {

// Starts the main window once per case, with separators placed in the registry, in LC_NUMERIC or
// in neither, and checks how an amount is then formatted. Registry, environment and regional
// values outlive a single window, so each case resets them before building its own.
class NumberSettingsAtStart : public kit::gui::testing::GuiTest {
protected:
    NumberSettingsAtStart() { answerer.answerUnscriptedBoxes(kit::mb::IdOk); }
    // Runs even when a failed ASSERT leaves the test body early, so LC_NUMERIC does not leak into
    // later tests.
    ~NumberSettingsAtStart() override
    {
        ::unsetenv("LC_NUMERIC");
        kit::Regional::setSource(nullptr);
    }
};

TEST_F(NumberSettingsAtStart, RegistryThenDesktopLocaleThenSwedish)
{
    constexpr kit::RegRoot hkcu = kit::RegRoot::currentUser;
    struct Case {
        const char* decimal;  // stored in the registry, or none
        const char* thousand;
        const char* lcNumeric; // the desktop locale, or none
        const char* amount;    // 1234567.5 as the program shows it
    };
    // Each separator falls back separately: the last row takes ' from the registry but the decimal
    // comma from de_DE, giving 1'234'567,50.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "1 234 567,50"},
        {nullptr, nullptr, "en_US.UTF-8", "1,234,567.50"},
        {".", ",", "de_DE.UTF-8", "1,234,567.50"},
        {nullptr, "'", "de_DE.UTF-8", "1'234'567,50"},
    };
    for (const Case& c : cases) {
        // Without this, the last case would still find the "." stored by the one before.
        kit::Registry::deleteKey(hkcu, "kit\\intl");
        if (c.decimal) {
            ASSERT_TRUE(kit::Registry::setValue(hkcu, "kit\\intl\\sDecimal", c.decimal));
        }
        if (c.thousand) {
            ASSERT_TRUE(kit::Registry::setValue(hkcu, "kit\\intl\\sThousand", c.thousand));
        }
        if (c.lcNumeric)
            ::setenv("LC_NUMERIC", c.lcNumeric, 1);
        else
            ::unsetenv("LC_NUMERIC");
        kit::Regional::set(kit::RegionalValues{});

        auto w = std::make_unique<WMain>(kit::gui::Resources::string(612));
        settle();
        EXPECT_EQ(formatAmount("1234567.5", 1), c.amount) << c.amount;
        w.reset();
        settle();
    }
}

} // namespace
