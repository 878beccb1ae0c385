#include "core/PersonNr.h"

#include "kit/tools/Clock.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

TEST(PersonNr, CheckDigitWithAndWithoutSeparator)
{
    struct Case { const char* number; bool valid; };
    const Case cases[] = {
        {"", true}, {"8112189876", true}, {"811218-9876", true}, {"811218+9876", true},
        {"198112189876", false}, {"811218-9877", false}, {"8112189875", false}, {"811218987", false},
        {"5560000126", true}, {"0701011231", true}, {"811218 9876", true}, // blanks go with the separator
        {"81121a9876", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidPersonNumber(c.number), c.valid) << c.number;

    // Changing any one digit breaks the check.
    const RWCString good = "8112189876";
    for (std::size_t i = 0; i < good.length(); ++i) {
        RWCString bad = good;
        bad[i] = static_cast<char>('0' + (good[i] - '0' + 1) % 10);
        EXPECT_FALSE(isValidPersonNumber(bad)) << bad.data();
    }
}

TEST(PersonNr, FormsAndDigits)
{
    EXPECT_EQ(digitSum(18), 9);
    EXPECT_EQ(digitSum(0), 0);
    EXPECT_EQ(stripPersonNumberSeparator("811218-9876"), RWCString("8112189876"));
    EXPECT_EQ(stripPersonNumberSeparator("811218+9876"), RWCString("8112189876"));
    EXPECT_EQ(stripPersonNumberSeparator("81121-89876"), RWCString("8112189876"));
    EXPECT_EQ(stripPersonNumberSeparator("8112189876"), RWCString("8112189876"));
    EXPECT_EQ(formatPersonNumber("8112189876"), RWCString("811218-9876"));
    EXPECT_EQ(formatPersonNumber("811218-9876"), RWCString("811218-9876"));
    EXPECT_TRUE(isPlusPersonNumber("011218+9876"));
    EXPECT_FALSE(isPlusPersonNumber("0112189876"));
    EXPECT_TRUE(isMale("811218-9876")); // index 9 is the serial number's last digit
    EXPECT_FALSE(isMale("811218-9886"));
    EXPECT_FALSE(isMale("8112189873")); // only the eleven-character form
    EXPECT_TRUE(isAllDigits(""));
    EXPECT_TRUE(isAllDigits("0123"));
    EXPECT_FALSE(isAllDigits("12-3"));
}

TEST(PersonNr, CenturyAndAgeFollowTheTaxationYearNotTheClock)
{
    // Up to the taxation year's "07" the 2000s, above it the 1900s, "+" one century earlier; the
    // clock stands in 2040, where a century taken from today's year would put "25" in 2025.
    kit::FixedClock clock(2040, 6, 1);
    kit::Clock::install(&clock);
    struct Case {
        const char* number;
        int birthYear;
        bool century20, under18In2006;
    };
    const Case cases[] = {
        {"0701011231", 2007, true, true},     {"070101-1231", 2007, true, true},
        {"0501011231", 2005, true, true},     {"0801011231", 1908, false, false},
        {"250101-1234", 1925, false, false},  {"390101-1234", 1939, false, false},
        {"811218-9876", 1981, false, false},  {"890101-1234", 1989, false, true},
        {"880101-1234", 1988, false, false},  {"050101+1231", 1905, false, false},
        {"990101+1234", 1899, false, false},  {"05", 0, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(birthYearOfIdentityNumber(c.number), c.birthYear) << c.number;
        EXPECT_EQ(isCentury20(c.number), c.century20) << c.number;
        EXPECT_EQ(isUnder18(c.number, "2006"), c.under18In2006) << c.number;
    }
    EXPECT_TRUE(isUnder18("900101-1234", "2007"));  // 1990 + 18 > 2007
    EXPECT_FALSE(isUnder18("890101-1234", "2007")); // 1989 + 18 = 2007
    kit::Clock::install(nullptr);
}

TEST(PersonNr, KindsAndReturnKind)
{
    struct Case { const char* number; const char* kind; bool fysisk; };
    const Case cases[] = {
        {"5560000126", "Bolagsdeklaration", false},
        {"556000-0126", "Bolagsdeklaration", false},
        {"9690000345", "Handelsbolagsdeklaration", false},
        {"8020000561", "Stiftelsedeklaration", false},
        {"7690000786", "Bolagsdeklaration", false},
        {"2120000902", "Annan deklaration", false},
        {"2520020013", "Bolagsdeklaration", false},
        {"2520040013", "Annan deklaration", false},     // 252004 is no company number
        {"9020000000", "Annan deklaration", false},     // 9 then 0: no partnership
        {"8112189876", "Allmän självdeklaration", true},
        {"811278-9873", "Allmän självdeklaration", false}, // co-ordination number
        {"", "Allmän självdeklaration", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getDeklarationstyp(c.number), RWCString(c.kind)) << c.number;
        EXPECT_EQ(isFysiskPerson(c.number), c.fysisk) << c.number;
    }
    EXPECT_TRUE(isSamordningsnummer("8112789873"));
    EXPECT_FALSE(isSamordningsnummer("8112189876"));
    EXPECT_TRUE(isOrganisationsnummer("2120000902"));
    EXPECT_TRUE(isEkonomiskForening("7690000786"));
    EXPECT_FALSE(isEkonomiskForening("7100000786"));
    EXPECT_TRUE(isOrgNumber25200x("2520030"));
    EXPECT_FALSE(isOrgNumber25200x("252003"));
    EXPECT_FALSE(isAktiebolag("556"));
}

// A program folder of its own, with the rest of the environment pointed at fresh folders.
class PostortTest : public ::testing::Test {
protected:
    static std::filesystem::path makeProgramFolder()
    {
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vt_postort_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    ~PostortTest() override { std::filesystem::remove_all(program_); }

    std::filesystem::path program_ = makeProgramFolder();
    kit::testing::TempEnvironment env_{program_};
};

TEST_F(PostortTest, FindsCodesWithABlankInside)
{
    std::ofstream(program_ / "postnr00.dta", std::ios::binary) << "11120;EXEMPELSTAD\n98765;\xf6vre by\n";
    kit::testing::ScriptedAnswerer answers; // no box expected
    EXPECT_EQ(getPostort("111 20", "postnr00.dta"), RWCString("EXEMPELSTAD"));
    EXPECT_EQ(getPostort("98765", "POSTNR00.DTA"), RWCString("ÖVRE BY"));
    EXPECT_EQ(getPostort("1112", "postnr00.dta"), RWCString());
    EXPECT_EQ(getPostort("11121", "postnr00.dta"), RWCString());
    EXPECT_EQ(getPostort("", "postnr00.dta"), RWCString());
}

TEST_F(PostortTest, MissingTableIsReported)
{
    kit::testing::ScriptedAnswerer answers;
    answers.answer(kit::mb::IdOk, "Programmet kan inte hitta postnummerdatabasen !");
    EXPECT_EQ(getPostort("11120", "postnr00.dta"), RWCString());
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].icon(), kit::mb::IconInformation);
}

} // namespace
