#include "forms/model/FormCodes.h"
#include "forms/model/FormNumbers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

// The constants come from the same list as the rows below.
static_assert(form::INK1 == 102 && form::F1MAN == 103 && form::INK4 == 140 && form::F2004B == 145);
static_assert(form::FR == 265 && form::K10 == 205 && form::BAS == 294 && form::OVERSIKT == 995);

// The named form numbers and the catalogue's code table hold the same forms: every code has its
// constant, every constant its number and code, and each name follows from its code.
TEST(FormNumbers, NameEveryCodeOfTheCatalogue)
{
    std::map<int, std::string> catalogue;
    for (std::size_t i = 0; i < forms::formCodeCount(); ++i)
        catalogue[forms::formCodeTable()[i].formNo] = forms::formCodeTable()[i].code;

    std::set<int> named;
    std::set<std::string> names;
    for (const form::NamedFormNumber& f : form::namedFormNumbers) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(catalogue.count(f.formNo)) << "no such form in the catalogue";
        EXPECT_EQ(catalogue[f.formNo], f.code);
        EXPECT_TRUE(named.insert(f.formNo).second) << "number named twice";
        EXPECT_TRUE(names.insert(f.name).second);

        const std::string code = f.code;
        std::string expected = code;
        if (code.size() == 1 && code[0] >= '1' && code[0] <= '4')
            expected = "INK" + code;
        else if (std::isdigit(static_cast<unsigned char>(code[0])))
            expected = "F" + code;
        EXPECT_EQ(f.name, expected);
    }
    EXPECT_EQ(named.size(), catalogue.size()) << "a catalogue code without its constant";
}

} // namespace
