// The popup-command rules of the business-income forms on their fields.

#include "returnforms/business/BusinessFieldRules.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

using formtest::control;

namespace {

class BusinessRulesTest : public formtest::CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        installBusinessFieldRules();
    }
};

TEST_F(BusinessRulesTest, MaximalReserveAndAutomatik)
{
    writePage(197000, {control(13, DOUBLE_FIELD, "0"), control(22, LONG_FIELD, "0")});
    writeNumberPage(155005, {42, 55, 70});
    list().addForm(197, 1, 2, 0, 1, 0);
    list().addForm(155, 1, 3, 0, 1, 0);

    CVtForm f197(&list(), 197000, 1);
    at(197000022);
    for (auto [base, expected] : {std::pair{12345.0, 2469.0}, std::pair{-500.0, 0.0}}) {
        f197.setFieldValue(197000013, base);
        command(f197, 13994); // the choice does not matter
        EXPECT_DOUBLE_EQ(f197.getFieldValue(197000022), expected) << base;
    }

    CVtForm f155(&list(), 155005, 1);
    f155.setFieldValue(155005055, -300);
    at(155005070);
    command(f155, 13990);
    EXPECT_DOUBLE_EQ(f155.getFieldValue(155005070), 301.0);
    EXPECT_EQ(f155.isUserEntered(155005070), 1);
    EXPECT_DOUBLE_EQ(f155.getFieldValue(155005042), 0.0); // only the current field
    EXPECT_TRUE(mainWindow.boxes.empty());
}

} // namespace
