// The summaries and the company's report in the running main window, over the program's own pages:
// "Sammanställning deklaration" opens the summary of the return's main form, and the main window's
// refresh brings the company's calculation and its report up to date.

#include "tests/app/MainWindowFixture.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/UxForm.h"
#include "forms/window/FormExterior.h"

#include <gtest/gtest.h>

namespace {

constexpr int kReturnSummary = 869;
constexpr int kCompanyTaxThisYear = 874;

class ReturnSummariesTest : public MainWindowTest {
protected:
    // The open return made one of the kind with only its main form (a new return the first time).
    void newReturnOf(const char* kind, int mainFormNo)
    {
        if (list().getCount() == 0) {
            command(691);
            settle();
        }
        w->closeAllChildren();
        settle();
        list().deleteAll();
        w->privatePart().setDeklarationstyp(kind);
        w->privatePart().setRakenskapsar("20060101-20061231");
        list().addForm(mainFormNo, 1, 1, 0, 1, 0);
        answerer.clearRecords();
    }
    void run(int id)
    {
        command(id);
        settle();
    }
    int shownPage()
    {
        auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
        return win ? win->getPageId() : 0;
    }
    double value(int fieldId) { return CUxForm(&list(), 0, 0).getFieldValue(fieldId, 1); }
    void set(int fieldId, double v) { CUxForm(&list(), 0, 0).setFieldValue(fieldId, v, 1); }
};

TEST_F(ReturnSummariesTest, SummaryCommandOpensTheSummaryOfTheMainForm)
{
    const struct {
        const char* kind;
        int mainForm, summary;
    } cases[] = {
        {"Bolagsdeklaration", form::INK2, form::SAMINK2},
        {"Stiftelsedeklaration", form::INK3, form::SAMINK3},
        {"Handelsbolagsdeklaration", form::INK4, form::SAMINK4},
    };
    for (const auto& c : cases) {
        newReturnOf(c.kind, c.mainForm);
        run(kReturnSummary);
        EXPECT_EQ(shownPage(), c.summary * 1000) << c.kind;
        EXPECT_NE(list().findForm(c.summary, 1), nullptr) << c.kind;
    }
}

TEST_F(ReturnSummariesTest, RefreshBringsTheCompanyReportUpToDate)
{
    newReturnOf("Bolagsdeklaration", form::INK2);
    run(kCompanyTaxThisYear);
    ASSERT_EQ(shownPage(), 934000);
    ASSERT_NE(list().findForm(985, 1), nullptr);
    w->openForm(985, 1, 985000, 1);
    settle();
    ASSERT_EQ(shownPage(), 985000);
    EXPECT_EQ(value(985000101), 0);

    // The taxable income, through the calculation's dialog data; the report follows the refresh.
    set(935000007, 1000000);
    w->onMainFormChanged();
    EXPECT_GT(value(905005118), 0);
    EXPECT_EQ(value(985000011), value(905000001));
    EXPECT_EQ(value(985000101), value(905005118));
    EXPECT_EQ(value(985000110), value(905005018));
}

} // namespace
