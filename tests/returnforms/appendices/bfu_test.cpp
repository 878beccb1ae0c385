// BFU on the program's own page: the 30 % of a typed dividend (unrounded) and after an import
// (floored), the totals over every BFU, the import button only on the first BFU, and the link to FR.

#include "returnforms/appendices/BFU.h"

#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bfu;
using kit::testing::ScriptedAnswerer;

namespace {

class BfuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* f : {"613000.ctl", "265000.ctl", "265005.ctl", "265010.ctl", "265015.ctl"}) {
            std::error_code ec;
            fs::copy_file(fs::path(VT_BIN_DIR) / f, r.programFolder() / f, fs::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << f;
        }
        r.mainWindow.activeFormWindow = &window;
    }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

TEST_F(BfuTest, ThirtyPercentTotalsAndTheImportButton)
{
    const int first = r.attach(FormNo, 0);
    const int second = r.attach(FormNo, 0);
    CBFU_1 page1(&r.list(), Page, first);
    CBFU_1 page2(&r.list(), Page, second);
    type(page1, f(12), 10000);
    type(page1, f(22), 10001);
    type(page2, f(12), 2500);
    type(page2, f(13), 80000);
    EXPECT_DOUBLE_EQ(r.get(f(14), first), 3000);
    EXPECT_DOUBLE_EQ(r.get(f(24), first), 3000.3);
    for (int n : {first, second}) {
        CBFU_1(&r.list(), Page, n).recalculate();
        EXPECT_DOUBLE_EQ(r.get(DividendTotal, n), 22501);
        EXPECT_DOUBLE_EQ(r.get(ValueTotal, n), 80000);
        EXPECT_EQ(r.str(YearEnd, n), "20061231");
    }
    EXPECT_EQ(r.enabledState(ImportButton), 0);
    page1.recalculate();
    EXPECT_EQ(r.enabledState(ImportButton), 1);

    // The import (here the chooser cancelled) floors the 30 % of every dividend above 0.
    {
        ScriptedAnswerer ask;
        ask.pickFile(std::nullopt);
        page1.fieldChanged(ImportButton);
    }
    EXPECT_DOUBLE_EQ(r.get(f(24), first), 3000);
    EXPECT_EQ(r.str(ImportButton, first), "Import från Rimforsen");
    // Typing in the identity fields only recomputes the totals.
    r.set(f(12), 0, second);
    page1.fieldChanged(Number);
    EXPECT_DOUBLE_EQ(r.get(DividendTotal, first), 20001);
}

TEST_F(BfuTest, TheLinkOpensFrAtItsLastShareRow)
{
    const int n = r.attach(FormNo, 0);
    CBFU_1 page(&r.list(), Page, n);
    EXPECT_EQ(page.hasFieldAction(FrLink), 1);
    page.fieldAction(FrLink, {});
    ASSERT_FALSE(r.mainWindow.posted.empty());
    EXPECT_EQ(r.mainWindow.posted.back().wParam, 1u);
    EXPECT_EQ(r.mainWindow.posted.back().lParam, 265005191);
}

} // namespace
