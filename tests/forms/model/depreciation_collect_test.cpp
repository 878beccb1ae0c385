// The collection of the depreciation statements into page 3 of the main forms, on fixture pages
// holding exactly the fields the collectors read and write.

#include "forms/model/VtForm.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <vector>

using formtest::control;

namespace {

// Field n of page 3 of the main form.
constexpr int b(int mainFormNo, int n)
{
    // b(135, 33) is 135 * 1000000 + 10000 + 33 = 135010033: page id 135010 times 1000 plus field
    // 33. SetUp builds the same page id as mainForm * 1000 + 10.
    return mainFormNo * 1000000 + 10000 + n;
}

// Holds a return with two instances of form 135 and one of form 155, under attachment numbers 1, 2
// and 3. A test hangs statements under one of these numbers with statement(), fills them by field
// id, lets a main form collect them, and then reads page 3 and the recorded enable commands.
class DepreciationCollectTest : public formtest::CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        for (int mainForm : {135, 155}) {
            std::vector<CControlData> page3;
            for (int n : {6, 7, 8, 9, 11, 12, 13, 15, 16, 18, 19, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38})
                page3.push_back(control(n, DOUBLE_FIELD, "0"));
            writePage(mainForm * 1000 + 10, page3);
        }
        writeNumberPage(500000, {12, 13, 19, 24, 29, 34});
        writeNumberPage(505000, {143, 144, 145});
        // Rows run from the first date field in even steps: here 20 rows from 11 in steps of 8, so
        // the last date is 11 + 8 * 19 = 163 with its amounts at 165 and 166, below the totals 172
        // and 173.
        writeRowsPage(510000, 11, 8, 20, {2, 3}, {172, 173});
        writeRowsPage(515000, 18, 7, 20, {1}, {171, 172});
        writeRowsPage(520000, 22, 10, 22, {2, 3}, {247, 248});
        writeRowsPage(525000, 102, 10, 22, {2, 3}, {324, 325});
        writeNumberPage(520005, {229, 230, 231, 232});
        writeNumberPage(525005, {220, 221, 222, 223});
        // The third argument is the attachment number and the fourth the parent's, which is 0 for
        // the main forms.
        list().addForm(135, 1, 1, 0, 1, 0);
        list().addForm(135, 2, 2, 0, 1, 0);
        list().addForm(155, 1, 3, 0, 1, 0);
    }

    // Box 004, the date texts of the rows, their amounts after the date, and the totals.
    void writeRowsPage(int pageId, int firstDate, int step, int rows, std::vector<int> amountOffsets,
                       std::vector<int> totals)
    {
        std::vector<CControlData> controls{control(4, CHECK_BOX, "")};
        for (int k = 0; k < rows; ++k) {
            controls.push_back(control(firstDate + step * k, TEXT_FIELD, ""));
            // Offsets count from the row's own date field, so {2, 3} on a date at 11 gives amounts
            // at 13 and 14.
            for (int offset : amountOffsets)
                controls.push_back(control(firstDate + step * k + offset, DOUBLE_FIELD, "0"));
        }
        for (int n : totals)
            controls.push_back(control(n, DOUBLE_FIELD, "0"));
        writePage(pageId, controls);
    }

    // A new instance of the statement under the main form's attachment number.
    CVtForm statement(int formNo, int parentAttachmentNo)
    {
        const int n = list().lastInstance(formNo) + 1;
        // Statement attachment numbers start at 100 to stay apart from the main forms' 1 to 3, so
        // a parent number points at one form.
        list().addForm(formNo, n, 100 + nextAttachment_++, parentAttachmentNo, 1, 0);
        return CVtForm(&list(), formNo * 1000, n);
    }

    int lastEnabledState(int fieldId) const
    {
        // -1 means that no enable command named the field, as opposed to 0 for disabled and 1 for
        // enabled. The loop runs to the end because a later command overrides an earlier one.
        int state = -1;
        for (const kit::CommandEvent& c : mainWindow.commands)
            if (c.id == maincmd::SetFieldEnabled && c.valueA == fieldId)
                state = c.valueB;
        return state;
    }

private:
    int nextAttachment_ = 0;
};

TEST_F(DepreciationCollectTest, NothingAttachedWritesNothingAndAnswersNo)
{
    CVtForm ink2(&list(), 135010, 1);
    EXPECT_EQ(ink2.collectForm1800(135), 0);
    EXPECT_EQ(ink2.collectForm1830(135), 0);
    EXPECT_EQ(ink2.collectForms1910And1911(135), 0);
    EXPECT_EQ(ink2.collectForms1980And1981(135), 0);
    // Commands that enable a field are accepted here; a disabling one would lock a field that no
    // statement fills.
    for (const kit::CommandEvent& c : mainWindow.commands)
        EXPECT_FALSE(c.id == maincmd::SetFieldEnabled && c.valueB == 0) << c.valueA;
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(DepreciationCollectTest, Two1800sAreSummedAndTheOtherReturnsAreNot)
{
    // Source i feeds target field 33 + i, so the order matters: field 19 goes to 33 and field 12
    // to 38.
    const int sources[] = {500000019, 500000024, 500000029, 500000034, 500000013, 500000012};
    for (int instance = 0; instance < 3; ++instance) {
        // Two under INK2 instance 1, the third under instance 2.
        CVtForm f1800 = statement(500, instance < 2 ? 1 : 2);
        for (int i = 0; i < 6; ++i)
            f1800.setFieldValue(sources[i], 1000.0 * (i + 1) + instance);
    }
    CVtForm ink2(&list(), 135010, 1);
    EXPECT_EQ(ink2.collectForm1800(135), 1);
    for (int i = 0; i < 6; ++i) {
        // Field 33 gets 1000 + 1001 = 2001 from the two statements of this INK2. Counting the
        // third as well would give 3003.
        EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 33 + i)), 2000.0 * (i + 1) + 1) << 33 + i;
        EXPECT_EQ(lastEnabledState(b(135, 33 + i)), 0);
    }
    // Collecting for instance 1 leaves instance 2 at zero, although that one has a 1800 of its
    // own.
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 33), 2), 0.0);

    // 1830 on N2: 143, 145 and 144 in that order.
    CVtForm f1830 = statement(505, 3);
    f1830.setFieldValue(505000143, 10);
    f1830.setFieldValue(505000144, 20);
    f1830.setFieldValue(505000145, 30);
    CVtForm n2(&list(), 155010, 1);
    EXPECT_EQ(n2.collectForm1830(155), 1);
    EXPECT_DOUBLE_EQ(n2.getFieldValue(b(155, 11)), 10);
    EXPECT_DOUBLE_EQ(n2.getFieldValue(b(155, 12)), 30);
    EXPECT_DOUBLE_EQ(n2.getFieldValue(b(155, 13)), 20);
}

TEST_F(DepreciationCollectTest, IncomeYearByCalendarBoxOrFiscalYear)
{
    // The income year is 2006 throughout. With the box a date counts by its calendar year; without
    // it the date must lie in the fiscal year, whose last day is included.
    const struct {
        const char* fiscalYear;
        const char* date;
        bool calendarYear;
        bool expected;
    } cases[] = {
        {"20060701-20070630", "2006", true, true},       // the box decides, not the fiscal year
        {"20060701-20070630", "20060301", true, true},
        {"20060701-20070630", "20060301", false, false}, // before the fiscal year
        {"20060701-20070630", "20070630", false, true},
        {"20060701-20070630", "20070701", false, false},
        {"", "20060301", false, false},                  // no fiscal year and no box
        {"", "2006", true, true},
        {"", "2005", true, false},
    };
    CVtForm ink2(&list(), 135010, 1);
    for (const auto& c : cases) {
        // The fiscal year comes from the taxpayer record and is no argument of the call, so it
        // must be set first.
        mainWindow.taxpayer.rakenskapsar = c.fiscalYear;
        EXPECT_EQ(ink2.isDateInIncomeYear(c.date, c.calendarYear), c.expected)
            << c.fiscalYear << " " << c.date << " " << c.calendarYear;
    }
}

TEST_F(DepreciationCollectTest, BuildingRowsSplitByAcquisition)
{
    // A fiscal year across two calendar years lets the two rules disagree about the same date.
    mainWindow.taxpayer.rakenskapsar = "20060701-20070630";
    // 1910 with the calendar-year box: a year of 2006 and a date of 2006 are this year's.
    CVtForm a = statement(510, 1);
    a.setFieldText(510000004, "X");
    a.setFieldText(510000011, "2006");
    a.setFieldValue(510000013, 100);
    a.setFieldValue(510000014, 1);
    // A date with dashes is read like a compact one; 2005 puts the 200 among the earlier
    // acquisitions.
    a.setFieldText(510000019, "2005-03-01");
    a.setFieldValue(510000021, 200);
    a.setFieldValue(510000172, 5);
    a.setFieldValue(510000173, 7);
    // 1910 without it: the fiscal year decides.
    CVtForm c = statement(510, 1);
    // The calendar-year rule would swap these two rows: March 2007 is inside the fiscal year,
    // March 2006 before its start.
    c.setFieldText(510000011, "2007-03-01");
    c.setFieldValue(510000013, 3000);
    c.setFieldText(510000019, "2006-03-01");
    c.setFieldValue(510000021, 40000);
    // 1911: its base is one field after the date.
    CVtForm d = statement(515, 1);
    d.setFieldText(515000018, "20060801");
    d.setFieldValue(515000019, 500000);
    d.setFieldValue(515000171, 11);
    d.setFieldValue(515000172, 13);

    CVtForm ink2(&list(), 135010, 1);
    EXPECT_EQ(ink2.collectForms1910And1911(135), 1);
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 15)), 200 + 40000);     // earlier
    // 101 is 100 + 1, both amounts of one 1910 row. The addends differ in magnitude, so a wrong
    // sum shows which row was misplaced.
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 16)), 101 + 3000 + 500000); // income year
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 18)), 7 + 13);          // this year's depreciation
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 19)), 5 + 11);          // previous years'
    for (int n : {15, 16, 18, 19})
        EXPECT_EQ(lastEnabledState(b(135, n)), 0);

    // Given a form number, the sums cover that statement form alone. A 1911 row has a single
    // amount, hence the zero second sum.
    const CVtForm::DepreciationSums only1911 = ink2.sumAttachedDepreciationForms(135, 515);
    EXPECT_DOUBLE_EQ(only1911.incomeYear, 500000);
    EXPECT_DOUBLE_EQ(only1911.incomeYearSecond, 0);
}

TEST_F(DepreciationCollectTest, LandInstallationsFrom1980AloneAndWith1981)
{
    mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    CVtForm a = statement(520, 1);
    a.setFieldText(520000022, "20060515"); // income year: value and deduction apart
    a.setFieldValue(520000024, 1000);
    a.setFieldValue(520000025, 100);
    a.setFieldText(520000032, "1995");     // earlier: value less deduction
    a.setFieldValue(520000034, 5000);
    a.setFieldValue(520000035, 500);
    a.setFieldValue(520000247, 7);
    a.setFieldValue(520000248, 9);
    for (int n : {229, 230, 231, 232})
        a.setFieldValue(520005000 + n, n);

    CVtForm ink2(&list(), 135010, 1);
    // With 1980 alone the answer is 0 although the nine fields below are written and disabled, so
    // it does not tell whether anything was collected.
    EXPECT_EQ(ink2.collectForms1980And1981(135), 0);
    // Values and targets pair up by position, and two pairs cross: 232 goes to field 8 and 231 to
    // field 9, total 248 to field 30 and 247 to field 31. The 4500 is 5000 - 500 from the 1995
    // row.
    const double alone[] = {229, 230, 232, 231, 4500, 1000, 100, 9, 7};
    const int fields[] = {6, 7, 8, 9, 27, 28, 29, 30, 31};
    for (int i = 0; i < 9; ++i) {
        EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, fields[i])), alone[i]) << fields[i];
        EXPECT_EQ(lastEnabledState(b(135, fields[i])), 0);
    }

    CVtForm c = statement(525, 1);
    c.setFieldText(525000102, "20061001");
    c.setFieldValue(525000104, 2000);
    c.setFieldValue(525000105, 300);
    c.setFieldValue(525000324, 1);
    c.setFieldValue(525000325, 2);
    for (int n : {220, 221, 222, 223})
        c.setFieldValue(525005000 + n, 10 * n);
    EXPECT_EQ(ink2.collectForms1980And1981(135), 1);
    // A new collection sums the statements afresh instead of adding to page 3: field 28 gets 1000
    // + 2000 = 3000, not 4000. The 4500 stays, as the 1981 has no earlier row.
    const double both[] = {229 + 2200, 230 + 2210, 232 + 2230, 231 + 2220, 4500, 3000, 400, 11, 8};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, fields[i])), both[i]) << fields[i];
}

TEST_F(DepreciationCollectTest, RemovingTheLastStatementReleasesWhatItWrote)
{
    CVtForm f1830 = statement(505, 1);
    f1830.setFieldValue(505000143, 800);
    CVtForm ink2(&list(), 135010, 1);
    ink2.collectForm1830(135);
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 11)), 800);
    EXPECT_EQ(ink2.isUserEntered(b(135, 11)), 0);

    list().removeForm(505, 1);
    // Clearing ensures that the states read below come from the collection after the removal.
    mainWindow.commands.clear();
    EXPECT_EQ(ink2.collectForm1830(135), 0);
    // Fields 12 and 13 are released too, although the statement had left its amounts for them at
    // zero.
    for (int n : {11, 12, 13})
        EXPECT_EQ(lastEnabledState(b(135, n)), 1) << n;
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 11)), 0);

    // What the person types once the statement is gone stays.
    ink2.setFieldValue(b(135, 12), 450);
    // setFieldValue is a program write and leaves the user's mark alone, so the mark is set by
    // hand to stand for typing.
    ink2.setUserEntered(b(135, 12), 1);
    ink2.collectForm1830(135);
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(b(135, 12)), 450);
}

} // namespace
