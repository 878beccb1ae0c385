#include "kit/win/RegionalSettings.h"

#include "kit/win/Registry.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr kit::RegRoot hkcu = kit::RegRoot::currentUser;

class RegionalSettings : public kit::testing::KitTest {
protected:
    ~RegionalSettings() override { kit::Regional::setSource(nullptr); }
    static void locale(const char* all, const char* numeric, const char* lang)
    {
        for (auto [name, value] : {std::pair{"LC_ALL", all}, {"LC_NUMERIC", numeric}, {"LANG", lang}}) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
};

TEST_F(RegionalSettings, DesktopSeparatorsFollowTheNumericLocale)
{
    struct Case {
        const char *all, *numeric, *lang;
        bool found;
        char decimal, thousands;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, 0, 0},
        {nullptr, nullptr, "C.UTF-8", false, 0, 0},
        {nullptr, "POSIX", "de_DE.UTF-8", false, 0, 0}, // LC_NUMERIC before LANG
        {nullptr, nullptr, "en_US.UTF-8", true, '.', ','},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", true, ',', '.'},
        {"en_GB.UTF-8", "de_DE.UTF-8", nullptr, true, '.', ','}, // LC_ALL first
        {nullptr, "", "en_US.UTF-8", true, '.', ','},            // an empty variable is not set
        {nullptr, "sv_SE.UTF-8", nullptr, true, ',', ' '},       // no-break space as a blank
        {nullptr, "fr_FR.UTF-8", nullptr, true, ',', ' '},       // narrow no-break space too
        {nullptr, "xx_YY", nullptr, false, 0, 0},                // unknown locale
    };
    for (const Case& c : cases) {
        locale(c.all, c.numeric, c.lang);
        const auto s = kit::desktopNumberSeparators();
        const std::string what = std::string(c.all ? c.all : "-") + " " + (c.numeric ? c.numeric : "-") + " "
            + (c.lang ? c.lang : "-");
        ASSERT_EQ(s.has_value(), c.found) << what;
        if (s) {
            EXPECT_EQ(s->decimal, c.decimal) << what;
            EXPECT_EQ(s->thousands, c.thousands) << what;
        }
    }
}

TEST_F(RegionalSettings, RegistryValuesComeFirstThenTheDesktopThenTheDefaults)
{
    kit::installRegistryRegionalSource();
    EXPECT_EQ(kit::Regional::decimalSeparator(), ','); // no desktop locale: Swedish
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ' ');
    EXPECT_EQ(kit::Regional::currencySymbol(), "kr");

    locale(nullptr, "en_US.UTF-8", nullptr);
    kit::Regional::reload();
    EXPECT_EQ(kit::Regional::decimalSeparator(), '.');
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ',');
    EXPECT_EQ(kit::Regional::currencySymbol(), "kr"); // amounts are kronor whatever the locale

    ASSERT_TRUE(kit::Registry::setValue(hkcu, "kit\\intl\\sDecimal", ";;"));
    ASSERT_TRUE(kit::Registry::setValue(hkcu, "kit\\intl\\sThousand", ""));
    ASSERT_TRUE(kit::Registry::setValue(hkcu, "kit\\intl\\sCurrency", "SEK"));
    kit::Regional::reload();
    EXPECT_EQ(kit::Regional::decimalSeparator(), ';');   // the user's, first character
    EXPECT_EQ(kit::Regional::thousandsSeparator(), ','); // stored empty: the desktop's
    EXPECT_EQ(kit::Regional::currencySymbol(), "SEK");
}

} // namespace
