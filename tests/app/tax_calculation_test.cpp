// The person's tax calculation in the running main window, over the program's own pages: the
// calculation items of the menu and the tax-calculation key open the result pages, the main
// window's refresh brings the family up to date, the result survives a save and an open, and New,
// Open and Close empty the status line's tax figure.

#include "tests/app/MainWindowFixture.h"
#include "forms/model/UxForm.h"
#include "forms/model/VtForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Frame.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSalary = 102000010;    // INK1, "Lön, förmåner ..."
constexpr int kFinalTax = 900005022;  // the data form's final tax
constexpr int kNextFinalTax = 910005022;

class TaxCalculationTest : public MainWindowTest {
protected:
    // A new return with INK1 and a salary.
    void newReturnWithSalary(double salary)
    {
        command(691);
        command(746);
        setSalary(salary);
    }
    // Typed into INK1, whose page then adds up its totals.
    void setSalary(double salary)
    {
        values().setFieldValue(kSalary, salary, 1);
        w->recalculatePageInstance(102000, 1);
        settle();
    }
    // Leaves the salary field of the INK1 window after typing each text into it in turn, as a
    // person types.
    void typeSalary(std::initializer_list<const char*> texts)
    {
        command(746);
        settle();
        auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
        ASSERT_NE(win, nullptr);
        CFormInterior* page = win->page();
        page->activateField(page->findControlData(kSalary % 1000), 0, 0);
        auto* field = dynamic_cast<CDoubleField*>(page->currentControl());
        ASSERT_NE(field, nullptr);
        for (const char* text : texts)
            field->setText(text);
        page->activateField(page->findControlData(kSalary % 1000 + 1), 0, 0);
        settle();
    }
    CUxForm values() { return CUxForm(&list(), 0, 0); }
    double value(int fieldId) { return values().getFieldValue(fieldId, 1); }
    int shownPage()
    {
        auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
        return win ? win->getPageId() : 0;
    }
    void key()
    {
        kit::CommandEvent e(10041);
        w->onCommand(e);
        settle();
    }
};

TEST_F(TaxCalculationTest, MenuItemsOpenTheResultPagesAndTheRefreshFollowsTheReturn)
{
    newReturnWithSalary(300000);
    command(872);
    settle();
    EXPECT_EQ(shownPage(), 930000);
    for (int form : {900, 930, 931, 980, 981})
        EXPECT_NE(list().findForm(form, 1), nullptr) << form;
    EXPECT_EQ(value(900000017), 300000);
    const double tax = value(kFinalTax);
    EXPECT_GT(tax, 0);

    // The main window's refresh recalculates the family from the changed return.
    setSalary(200000);
    w->onMainFormChanged();
    EXPECT_EQ(value(900000017), 200000);
    EXPECT_LT(value(kFinalTax), tax);

    // Next year starts manual unless the setting proposes automatic: then it transfers at once.
    w->settings()->setInt("skatteberakning\\foreslaAutomatikNastaArForFysiker", 1);
    command(873);
    settle();
    EXPECT_EQ(shownPage(), 932000);
    EXPECT_EQ(value(910000017), 200000);
    EXPECT_GT(value(kNextFinalTax), 0);
    const double thisYear = value(kFinalTax), nextYear = value(kNextFinalTax);

    // Saved, closed and opened again: the same figures, also after a new calculation.
    const RWCString file = folder + "\\skatt.dk7";
    answerer.onDialog([](kit::DialogProbe& p) { p.focus(1); p.press(1); }, "Ändra Status").pickFile(file);
    command(696);
    answerer.answer(kit::mb::IdNo, "'Påbörjad'");
    command(695);
    ASSERT_EQ(list().getCount(), 0);
    answerer.pickFile(file);
    command(692);
    EXPECT_EQ(value(kFinalTax), thisYear);
    command(872);
    command(873);
    settle();
    EXPECT_EQ(value(kFinalTax), thisYear);
    EXPECT_EQ(value(kNextFinalTax), nextYear);
}

TEST_F(TaxCalculationTest, KeyOpensTheYearThatFitsTheShownForm)
{
    newReturnWithSalary(250000);
    // INK1 shown: this year.
    ASSERT_EQ(shownPage(), 102000);
    key();
    EXPECT_EQ(shownPage(), 930000);
    // The result page shown: nothing.
    key();
    EXPECT_EQ(shownPage(), 930000);
    // The basic data of next year shown: next year.
    command(699);
    settle();
    ASSERT_EQ(shownPage(), 294000);
    key();
    EXPECT_EQ(shownPage(), 932000);

    // No form window, and a preliminary-tax form in the return: the person is asked.
    w->closeAllChildren();
    settle();
    list().addForm(410, 1, 90, 0, 1, 0);
    answerer.answer(kit::mb::IdNo, "Preliminärdeklaration");
    key();
    EXPECT_EQ(shownPage(), 930000);
    EXPECT_EQ(answerer.pending(), 0u);
}

TEST_F(TaxCalculationTest, ResultPageLinksAndTheMenuOpenTheStatementPages)
{
    newReturnWithSalary(300000);
    command(872);
    settle();
    ASSERT_EQ(shownPage(), 930000);
    // The page shown is built by the factory as its own class; its buttons lead on.
    auto click = [&](int fieldId) {
        auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
        ASSERT_NE(win, nullptr);
        auto* page = dynamic_cast<CUxForm*>(win->page()->pageObject());
        ASSERT_NE(page, nullptr);
        page->fieldChanged(fieldId);
        settle();
    };
    click(930000135);
    EXPECT_EQ(shownPage(), 955000);
    EXPECT_EQ(values().getFieldValue(955000010, 1), value(900000008));
    click(955000500);
    EXPECT_EQ(shownPage(), 930000);
    click(930000133);
    EXPECT_EQ(shownPage(), 946000);
    EXPECT_EQ(value(946000002), value(900005018));
    EXPECT_EQ(value(946000001), 300000);
    command(878);
    settle();
    EXPECT_EQ(shownPage(), 960000);
    EXPECT_EQ(value(960000010), 300000);
}

TEST_F(TaxCalculationTest, NewOpenAndCloseEmptyTheTaxFigure)
{
    auto* status = w->statusLine();
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->hasItem(kTaxStatusItem));
    for (int id : {691, 695}) {
        w->setStatusItemText(kTaxStatusItem, "Skatt att betala 100 kr. Förändring av skatten: 100 kr.");
        w->settings()->setInt("skatteberakning\\lokalskatt", -100);
        answerer.answerUnscriptedBoxes(kit::mb::IdNo);
        command(id);
        settle();
        EXPECT_EQ(status->itemText(kTaxStatusItem), "") << id;
        EXPECT_EQ(w->settings()->getInt("skatteberakning\\lokalskatt"), 0) << id;
    }
}

// A house owned whole: its share 100 is typed into INK1's "Ägd andel, procent" (131) as a person
// types it, and the income-related property-tax reduction follows. By hand (income year 2006,
// municipal tax 31 %, no fees):
//   salary 150 000 = assessed earned income; basic deduction 30 500 - 100 x floor(25 800 / 1 000)
//   = 28 000; taxable earned income 122 000; municipal tax 122 000 x 31 % = 37 820; no state tax.
//   Property tax 1 000 000 x 1 % = 10 000; general pension contribution 7 % of 150 000 = 10 500.
//   Tax 37 820 + 10 000 + 10 500 = 58 320.
//   Reductions: the pension contribution 10 500; the property tax: household income 4 % of
//   122 000 = 4 880 (above the floor 2 800), min(30 000, 1 % of 1 000 000) - 4 880 = 5 120, times
//   100 / 100. Together 15 620, within the room 37 820 + 10 000.
//   Final tax 58 320 - 15 620 = 42 700 (with the share left at 0 the reduction is lost: 47 820).
TEST_F(TaxCalculationTest, AHouseOwnedWholeKeepsItsPropertyTaxReduction)
{
    command(691);
    w->privatePart().setKommunalskatt(31.0);
    command(746);
    setSalary(150000);
    auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->getPageId(), 102000);
    CFormInterior* page = win->page();
    // Typed into the field's live control and left for the next field, as a person types.
    auto type = [&](int fieldNo, const char* text) {
        page->activateField(page->findControlData(fieldNo), 0, 0);
        auto* field = dynamic_cast<CDoubleField*>(page->currentControl());
        ASSERT_NE(field, nullptr) << fieldNo;
        field->setText(text);
        page->activateField(page->findControlData(130), 0, 0);
        settle();
    };
    type(81, "1000000"); // småhus och tomtmark, 1 %
    type(92, "1000000"); // the owned part of its taxation value
    type(131, "100");
    for (const auto& q : answerer.questions())
        ADD_FAILURE() << "refused: " << q.text.data();
    EXPECT_EQ(value(102000131), 100);

    command(872);
    settle();
    EXPECT_EQ(value(900005002), 122000);  // taxable earned income
    EXPECT_EQ(value(900005009), 37820);   // municipal tax
    EXPECT_EQ(value(900005010), 10000);   // property tax
    EXPECT_EQ(value(900005015), 10500);   // general pension contribution
    EXPECT_EQ(value(900005068), 5120);    // property-tax reduction
    EXPECT_EQ(value(900005063), 15620);   // reductions used
    EXPECT_EQ(value(kFinalTax), 42700);
}

// An opened return's first change is measured from its own tax, not from the figure another return
// (or nothing) left: opened by the File menu or from the recent files, a change undone before the
// field is left shows no change, and a real change shows what it changed.
TEST_F(TaxCalculationTest, AnOpenedReturnsFirstChangeIsItsOwn)
{
    const VtFormServices saved = vtFormServices();
    installProgramServices();
    newReturnWithSalary(300000);
    command(872);
    vtFormServices().recalculatePersonTax(list());
    const long tax = static_cast<long>(value(kFinalTax));
    ASSERT_GT(tax, 0);
    ASSERT_EQ(value(900005026), 1);
    const RWCString file = folder + "\\egen.dk7";
    answerer.onDialog([](kit::DialogProbe& p) { p.press(2); }, "Ändra Status").pickFile(file);
    command(696);
    auto* status = w->statusLine();
    ASSERT_NE(status, nullptr);
    for (int opening : {692, 401}) {
        SCOPED_TRACE(opening);
        answerer.answerUnscriptedBoxes(kit::mb::IdNo);
        command(695);
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        ASSERT_EQ(list().getCount(), 0);
        // Another return's figure, and another field last counted.
        w->settings()->setInt("skatteberakning\\lokalskatt", 12345);
        w->settings()->setInt("skatteberakning\\fokusFaltNo", 0);
        if (opening == 692)
            answerer.pickFile(file);
        command(opening);
        settle();
        ASSERT_EQ(w->getFileName(), file);
        // Working out the figure changes nothing of the return.
        EXPECT_EQ(*w->getModifiedFlag(), 0);
        EXPECT_EQ(w->settings()->getInt("skatteberakning\\lokalskatt"), -tax);
        EXPECT_EQ(status->itemText(kTaxStatusItem), "");

        typeSalary({"400000", "300000"});
        EXPECT_EQ(value(kSalary), 300000);
        EXPECT_EQ(status->itemText(kTaxStatusItem), "");
        EXPECT_EQ(w->settings()->getInt("skatteberakning\\lokalskatt"), -tax);

        typeSalary({"400000"});
        vtFormServices().recalculatePersonTax(list());
        const long higher = static_cast<long>(value(kFinalTax));
        EXPECT_EQ(status->itemText(kTaxStatusItem), RWCString("Skatt att betala ") + std::to_string(higher).c_str() +
                                                         " kr. Förändring av skatten: " +
                                                         std::to_string(higher - tax).c_str() + " kr.");
        typeSalary({"300000"});
        command(696);
    }
    vtFormServices() = saved;
}

// Going between the calculation and its final-tax statement by their buttons, in automatic mode,
// recomputes what is there and changes nothing, whether or not the statement was saved with the
// return: a reopened return closes without the save question. A statement whose figures follow an
// edit of the return leaves it changed.
TEST_F(TaxCalculationTest, TheStatementsButtonsChangeNothing)
{
    const VtFormServices saved = vtFormServices();
    installProgramServices();
    // A click on a button of the page shown, as the mouse gives it.
    auto click = [&](int fieldId) {
        auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
        ASSERT_NE(win, nullptr);
        CFormInterior* page = win->page();
        page->activateField(page->findControlData(fieldId % 1000), 0, 0);
        auto* button = dynamic_cast<kit::gui::zPushButton*>(page->currentControl());
        ASSERT_NE(button, nullptr) << fieldId;
        button->click();
        settle();
    };
    // Closes the return; whether the save question was asked.
    auto closeAsks = [&] {
        answerer.clearRecords();
        answerer.answerUnscriptedBoxes(kit::mb::IdNo);
        command(695);
        EXPECT_EQ(list().getCount(), 0);
        bool asked = false;
        for (const auto& q : answerer.questions())
            asked = asked || q.text.contains("Vill du spara ändringarna?");
        return asked;
    };
    for (const bool statementSaved : {true, false}) {
        SCOPED_TRACE(statementSaved);
        newReturnWithSalary(300000);
        command(872);
        if (statementSaved) {
            w->openForm(955, 1, 0, 0);
            settle();
        }
        const RWCString file = folder + (statementSaved ? "\\med.dk7" : "\\utan.dk7");
        answerer.onDialog([](kit::DialogProbe& p) { p.press(2); }, "Ändra Status").pickFile(file);
        command(696);
        answerer.answerUnscriptedBoxes(kit::mb::IdNo);
        command(695);
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(edited);
            answerer.pickFile(file);
            command(692);
            ASSERT_EQ(list().findForm(955, 1) != nullptr, statementSaved);
            if (edited)
                typeSalary({"400000"});
            command(872);
            settle();
            ASSERT_EQ(shownPage(), 930000);
            ASSERT_TRUE(values().isXSet(930000040, 1));
            EXPECT_EQ(*w->getModifiedFlag() != 0, edited);
            click(930000135);
            EXPECT_EQ(shownPage(), 955000);
            EXPECT_EQ(*w->getModifiedFlag() != 0, edited);
            click(955000500);
            EXPECT_EQ(shownPage(), 930000);
            EXPECT_EQ(*w->getModifiedFlag() != 0, edited);
            EXPECT_EQ(closeAsks(), edited);
        }
    }
    vtFormServices() = saved;
}

// Leaving a changed amount of INK1 in its window shows the tax of the return as the calculation
// gives it after that edit, and the change from the figure shown before.
TEST_F(TaxCalculationTest, LeavingAChangedAmountShowsTheNewTaxInTheStatusLine)
{
    const VtFormServices saved = vtFormServices();
    installProgramServices();
    newReturnWithSalary(300000);
    command(872);
    command(746);
    auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->getPageId(), 102000);
    CFormInterior* page = win->page();
    auto* status = w->statusLine();
    ASSERT_NE(status, nullptr);
    long last = 0;
    for (const char* salary : {"400000", "250000", "260000"}) {
        page->activateField(page->findControlData(kSalary % 1000), 0, 0);
        auto* field = dynamic_cast<CDoubleField*>(page->currentControl());
        ASSERT_NE(field, nullptr);
        field->setText(salary);
        page->activateField(page->findControlData(kSalary % 1000 + 1), 0, 0);
        settle();
        EXPECT_EQ(value(kSalary), std::stod(salary));
        // The figure the status line shows is that of a calculation made afresh now.
        vtFormServices().recalculatePersonTax(list());
        const long tax = static_cast<long>(value(kFinalTax));
        const bool toPay = value(900005026) == 1;
        const long change = toPay ? last + tax : last - tax;
        ASSERT_GT(tax, 0) << salary;
        EXPECT_EQ(status->itemText(kTaxStatusItem),
                  RWCString(toPay ? "Skatt att betala " : "Skatt att återfå ") + std::to_string(tax).c_str() +
                      " kr. Förändring av skatten: " + std::to_string(change).c_str() + " kr.")
            << salary;
        last = toPay ? -tax : tax;
    }
    vtFormServices() = saved;
}

// The early-refund application 4318 in a company's return reaches the company calculation the start
// installs: ticking its fetch recalculates the company and takes the preliminary tax from its data
// form.
TEST_F(TaxCalculationTest, EarlyRefundApplicationFetchesFromTheCompanyCalculation)
{
    const VtFormServices saved = vtFormServices();
    installProgramServices();
    command(691);
    w->closeAllChildren();
    settle();
    list().deleteAll();
    w->privatePart().setDeklarationstyp("Bolagsdeklaration");
    w->privatePart().setRakenskapsar("20060101-20061231");
    list().addForm(135, 1, 1, 0, 1, 0);
    values().setFieldValue(135000933, 42000, 1);   // INK2's preliminary tax
    w->settings()->setInt("skatteberakning\\foreslaAutomatikDettaArForBolag", 1);
    command(874);
    settle();
    ASSERT_EQ(shownPage(), 934000);
    EXPECT_EQ(value(905000015), 42000);

    // The application's fetch after INK2 changed: the calculation runs again before it is read.
    values().setFieldValue(135000933, 45000, 1);
    w->openForm(335, 1, 335000, 900);
    settle();
    ASSERT_EQ(shownPage(), 335000);
    auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
    auto* page = dynamic_cast<CUxForm*>(win->page()->pageObject());
    ASSERT_NE(page, nullptr);
    page->setFieldText(335000900, "X", 1);
    page->fieldChanged(335000900);
    settle();
    EXPECT_EQ(value(905000015), 45000);
    EXPECT_EQ(value(335000012), 45000);
    EXPECT_EQ(value(335000035), 45000);
    vtFormServices() = saved;
}

} // namespace
