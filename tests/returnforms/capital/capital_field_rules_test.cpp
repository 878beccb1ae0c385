// The popup-command rules of the capital forms on their fields.

#include "returnforms/capital/CapitalFieldRules.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

using formtest::control;

namespace {

class CapitalRulesTest : public formtest::CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        installCapitalFieldRules();
    }
};

TEST_F(CapitalRulesTest, N3aPickOffersOnlyNamedInstances)
{
    writePage(196000, {control(3, TEXT_FIELD, "")});
    writeNumberPage(196010, {35, 36});
    writePage(120000, {control(6, TEXT_FIELD, ""), control(9, DOUBLE_FIELD, "0"), control(12, TEXT_FIELD, ""),
                       control(15, DOUBLE_FIELD, "0")});
    list().addForm(120, 1, 1, 0, 1, 0);
    CVtForm k15a(&list(), 120000, 1);
    EXPECT_EQ(k15a.fieldCommandMenuItems(120000006)[0].text, "Inga namn inmatade på N3A blanketten/blanketterna");

    list().addForm(196, 1, 2, 0, 1, 0);
    list().addForm(196, 2, 3, 0, 1, 0);
    CVtForm n3a(&list(), 196000, 2);
    n3a.setFieldText(196000003, "Firma Exempel");
    n3a.setFieldValue(196010036, 1500, 2);
    const auto items = k15a.fieldCommandMenuItems(120000012);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 14000);
    EXPECT_EQ(items[0].text, "Från N3A: Firma Exempel : -1500 kr");

    at(120000015);
    mainWindow.popupAnswers = {14000};
    k15a.showFieldCommandMenu(120000015, {10, 10});
    RWCString name;
    EXPECT_EQ(k15a.getFieldText(name, 120000012), "Firma Exempel");
    EXPECT_DOUBLE_EQ(k15a.getFieldValue(120000015), -1500.0);
    EXPECT_DOUBLE_EQ(k15a.getFieldValue(120000009), 0.0);
}

} // namespace
