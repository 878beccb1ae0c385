#include "forms/model/VtForm.h"

#include "returnforms/testing/PageFixture.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

using formtest::control;

namespace {

class VtFormRatesTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        // A page with a personal number, a check pair, a rate, numbers and a date.
        writePage(500000, {control(1, TEXT_FIELD, ""), control(2, CHECK_BOX, ""), control(3, CHECK_BOX, ""),
                           control(4, DOUBLE_FIELD, "0"), control(5, DOUBLE_FIELD, "0"),
                           control(6, DOUBLE_FIELD, "0"), control(7, DOUBLE_FIELD, "0"),
                           control(8, TEXT_FIELD, ""), control(9, DOUBLE_FIELD, "0")});
        mainWindow.formList.addForm(500, 1, 0, 0, 1, 0);
    }
    CVtForm form{&mainWindow.formList, 500000, 1};
};

TEST_F(VtFormRatesTest, Rate20Or25ByBirthYearAndBoxes)
{
    struct Case {
        const char* number;
        const char* check;
        const char* next;
        double rate;
    };
    const Case cases[] = {
        {"400101-1234", "X", "", 20},  // born 1940
        {"410101-1234", "X", "", 25},  // born 1941
        {"40", "X", "", 25},           // too short to say
        {"400101-1234", "", "", 25},   // the box decides
        {"700101-1234", "", "X", 20},  // the next box alone
        {"050101-1234", "X", "", 25},  // a child born in 2005
        {"050101+1234", "X", "", 20},  // born 1905
    };
    for (const Case& c : cases) {
        form.setFieldText(500000001, c.number);
        form.setFieldText(500000002, c.check);
        form.setFieldText(500000003, c.next);
        form.setRate20Or25(500000001, 500000002, 500000004);
        EXPECT_EQ(form.getFieldValue(500000004), c.rate) << c.number << c.check << c.next;
    }
    // A rate the user typed stays.
    form.setFieldValue(500000004, 30);
    form.setUserEntered(500000004, 1);
    form.setRate20Or25(500000001, 500000002, 500000004);
    EXPECT_EQ(form.getFieldValue(500000004), 30);
}

TEST_F(VtFormRatesTest, PercentRateLineRatioAndFeeRate)
{
    form.setFieldValue(500000005, 30);
    form.setFieldValue(500000006, 1001);
    form.setPercentOf(500000004, 500000005, 500000006, 1);
    EXPECT_DOUBLE_EQ(form.getFieldValue(500000004), 300.3);
    EXPECT_EQ(form.isUserEntered(500000004), 0);

    // Rate line: without an override, rate × base rounded down and the base copied.
    form.computeRateLine(500000007, 500000006, 500000009, 500000005, 0.28);
    EXPECT_EQ(form.getFieldValue(500000007), 280);
    EXPECT_EQ(form.getFieldValue(500000005), 1001);
    // An explicit zero in the override is an override: 0, and the copy is left alone.
    form.setExplicitZero(500000009, 1);
    form.setFieldValue(500000005, 7);
    form.computeRateLine(500000007, 500000006, 500000009, 500000005, 0.28);
    EXPECT_EQ(form.getFieldValue(500000007), 0);
    EXPECT_EQ(form.getFieldValue(500000005), 7);

    EXPECT_EQ(form.fieldRatio(500000006, 500000009), 0.0);
    form.setFieldValue(500000009, 4);
    EXPECT_DOUBLE_EQ(form.fieldRatio(500000009, 500000005), 4.0 / 7.0);

    struct Fee {
        const char* check;
        const char* date;
        double rate;
    };
    for (const Fee& f : {Fee{"", "19971231", 0.2242}, Fee{"", "19980101", 0.2426}, Fee{"", "", 0.2426},
                         Fee{"", "97", 0.2242}, Fee{"X", "19971231", 0.2426}}) {
        form.setFieldText(500000002, f.check);
        form.setFieldText(500000008, f.date);
        EXPECT_EQ(form.getAvgiftssats(500000002, 500000008), f.rate) << f.date;
    }
}

TEST(VtFormPeriods, NextPeriodEnd)
{
    struct Case {
        int payments, year, month, day;
        const char* end;
    };
    const Case cases[] = {
        {4, 2006, 7, 15, "20060930"},  {12, 2006, 12, 20, "20070131"}, {12, 2006, 3, 11, "20060331"},
        {12, 2006, 3, 12, "20060430"}, {5, 2006, 7, 1, "20060731"},    {1, 2006, 12, 1, "20071231"},
        {2, 2006, 5, 1, "20060630"},   {2, 2006, 12, 1, "20070630"},   {3, 2006, 8, 1, "20061231"},
        {6, 2006, 12, 1, "20070228"},  {6, 2007, 12, 1, "20080229"},   // leap year: the 29th
        {12, 2008, 1, 20, "20080229"}, {5, 2006, 13, 1, "000000"},
    };
    for (const Case& c : cases) {
        RWCString out;
        EXPECT_EQ(CVtForm::nextPeriodEnd(out, c.payments, c.year, c.month, c.day), RWCString(c.end))
            << c.payments << " " << c.month << " " << c.day;
    }
}

TEST(VtFormParishes, SupportAreaA)
{
    EXPECT_TRUE(CVtForm::isStodomradeAParish(173701));
    EXPECT_FALSE(CVtForm::isStodomradeAParish(173704));
    EXPECT_TRUE(CVtForm::isStodomradeAParish(258403));
    EXPECT_FALSE(CVtForm::isStodomradeAParish(258404));
    EXPECT_FALSE(CVtForm::isStodomradeAParish(0));
}

TEST(VtFormTaxDisplay, FormsWithoutTaxDisplay)
{
    for (int id : {415000001, 350000010, 353999999, 970000001, 125000001})
        EXPECT_TRUE(CVtForm::isFormWithoutTaxDisplay(id)) << id;
    for (int id : {102000010, 354000001, 413000001, 900005022, 0})
        EXPECT_FALSE(CVtForm::isFormWithoutTaxDisplay(id)) << id;
}

class FiscalYearTest : public formtest::PageFixture {};

TEST_F(FiscalYearTest, WholeYearsAreCompared)
{
    writePage(135000, {control(7, TEXT_FIELD, "")});
    writePage(595000, {control(7, TEXT_FIELD, "")});
    CForm2Dlist& list = mainWindow.formList;
    list.addForm(135, 1, 1, 0, 1, 0);
    CVtForm f(&list, 135000, 1);
    struct Case {
        const char* date;
        bool before;
    };
    // Income year 2006: a year of another decade ending in a higher digit is still earlier.
    for (const Case& c : {Case{"20050630", true}, Case{"19990630", true}, Case{"20060630", false},
                          Case{"20070630", false}, Case{"2005063", false}, Case{"", false}}) {
        f.setFieldText(135000007, c.date, 1);
        EXPECT_EQ(f.isFiscalYearEndBeforeIncomeYear(), c.before) << c.date;
    }
    f.setFieldText(135000007, "", 1);
    list.addForm(595, 1, 0, 0, 1, 0);
    CVtForm bls(&list, 595000, 1);
    bls.setFieldText(595000007, "19960430");
    EXPECT_TRUE(bls.isFiscalYearEndBeforeIncomeYear());
}

} // namespace
