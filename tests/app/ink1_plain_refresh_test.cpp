// The main window's refresh of the main form brings 1MAN, INK1 on plain paper, into a person's
// return and up to date; other returns get none.

#include "tests/app/MainWindowFixture.h"
#include "forms/model/UxForm.h"

#include <gtest/gtest.h>

namespace {

class Ink1PlainRefreshTest : public MainWindowTest {
protected:
    CUxForm values() { return CUxForm(&list(), 0, 0); }
};

TEST_F(Ink1PlainRefreshTest, PersonalReturnGetsAnUpToDateCopy)
{
    command(691);
    command(746);
    values().setFieldValue(102000010, 250000, 1);
    w->onMainFormChanged();
    const CFormInstance* copy = list().findForm(103, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->series, 3);
    EXPECT_EQ(values().getFieldValue(103000011, 1), 250000);

    values().setFieldValue(102000010, 260000, 1);
    w->onMainFormChanged();
    EXPECT_EQ(values().getFieldValue(103000011, 1), 260000);
    EXPECT_EQ(list().lastInstance(103), 1);
}

TEST_F(Ink1PlainRefreshTest, CompanyReturnGetsNone)
{
    list().addForm(135, 1, 1, 0, 1, 0);
    w->onMainFormChanged();
    EXPECT_EQ(list().findForm(103, 1), nullptr);
}

} // namespace
