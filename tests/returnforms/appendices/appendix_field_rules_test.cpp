// The popup-command rules of the calculation appendices on their fields.

#include "returnforms/appendices/AppendixFieldRules.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

namespace {

class AppendixRulesTest : public formtest::CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        installAppendixFieldRules();
    }
};

TEST_F(AppendixRulesTest, OwnersShare)
{
    writeNumberPage(661000, {52, 53, 59, 95});
    list().addForm(661, 1, 1, 0, 1, 0);
    CVtForm f661(&list(), 661000, 1);
    at(661000053);
    for (auto [choice, share] : {std::pair{0, 0.0}, std::pair{3, 33.33}, std::pair{1, 100.0}}) {
        command(f661, 13991 + choice);
        EXPECT_DOUBLE_EQ(f661.getFieldValue(661000052), share) << choice;
    }
    EXPECT_EQ(f661.shareMenuItems(661000053).size(), 5u);
    EXPECT_TRUE(mainWindow.boxes.empty());
}

} // namespace
