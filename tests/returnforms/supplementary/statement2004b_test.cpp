// 2004B on the program's own page: the taxpayer head and the checks of the date and the partners'
// numbers.

#include "returnforms/supplementary/Statement2004B.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using f2004b::id;
using returntest::typeText;

TEST(Statement2004BTest, HeadAndChecks)
{
    returntest::ReturnData r;
    std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / "145000.ctl", r.programFolder() / "145000.ctl",
                               std::filesystem::copy_options::overwrite_existing);
    r.mainWindow.taxpayer.namn = "Handelsbolaget";
    r.mainWindow.taxpayer.personalNo = "916000-1234";
    const int instance = r.attach(form::F2004B, 1);
    C2004B_1 page(&r.list(), f2004b::Page, instance);
    page.recalculate();
    EXPECT_EQ(r.str(id(1), instance), "Handelsbolaget");
    EXPECT_EQ(r.str(id(2), instance), "916000-1234");

    // A valid number in any row is written in its standard form; a wrong one is warned about.
    typeText(page, id(25), "8112189876");
    EXPECT_EQ(r.str(id(25), instance), "811218-9876");
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    typeText(page, id(75), "811218-9875");
    ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
    EXPECT_EQ(r.mainWindow.boxes[0].text, "Felaktigt person/organisationsnummer.");
    // The amounts of a row are not numbers to check.
    returntest::type(page, id(16), 12);
    EXPECT_EQ(r.mainWindow.boxes.size(), 1u);
    typeText(page, id(3), "20061340");
    ASSERT_EQ(r.mainWindow.boxes.size(), 2u);
    EXPECT_EQ(r.mainWindow.boxes[1].text, "Felaktigt datum (ÅÅÅÅMMDD).");
    EXPECT_EQ(r.str(id(3), instance), "");
    EXPECT_EQ(page.leavingPage(), 0);
}

} // namespace
