/*
 * Drives the tax dialogs the way a user would and checks what they show, what they write to the
 * return and what they ask of the outside. A test first queues its scripts on the answerer, parent
 * dialog before sub-dialog, and then clicks a result field. The click runs the dialog modally, so
 * the script has finished when the click returns and the stored fields can be read. Values go in
 * and out through dialog-data fields picked by year, group and number, which lets a test show that
 * the other year stayed untouched. The last test needs no return and compares the dialog resources
 * of the two years.
 */
#include "tax/pages/PersonTaxDialogs.h"

#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/testing/TaxReturnFixture.h"
#include "DialogDriving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using kit::DialogProbe;
using taxdialogs::dialogField;
using taxtest::cancel;
using taxtest::enter;
using taxtest::ok;
using taxtest::shown;

namespace {

// GoogleTest builds a new fixture object for each test, so the return, the queued scripts and the
// recorded requests start afresh. Within one test they accumulate, and several tests rely on
// values that an earlier click of the same test stored.
class PersonTaxDialogs : public taxtest::TaxReturnFixture {
protected:
    void SetUp() override
    {
        // Qt-style widgets need a running application object, so this comes before anything that
        // can create a dialog.
        kit::gui::testing::ensureOffscreenApplication();
        TaxReturnFixture::SetUp();
        // Page numbers are form times 1000 plus group: form 931 with group 20 gives page 931020.
        // Groups 0 to 24 are made for both forms. Group 20 alone names special fields; the
        // interest tests read its fields 1 and 6 back as text dates.
        for (int form : {931, 933})
            for (int group = 0; group <= 24; ++group)
                page(form * 1000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        for (int p : {930000, 932000})
            page(p, {1, 30, 33}, {40, 41, 42, 44, 45, 46});
        // Instance 1 of these forms is removed before it is added, so that it comes in with the
        // same arguments as form 933 below.
        for (int form : {930, 931, 932}) {
            list().removeForm(form, 1);
            list().addForm(form, 1, 0, 0, 3, 0);
        }
        list().addForm(933, 1, 0, 0, 3, 0);
    }

    // A click on a field of the result page of the year.
    bool click(long fieldNo, bool nextYear = false)
    {
        // The result page lives only for the click. The field number is built on the base of the
        // same year, so click(110) asks for 930000110 and click(110, true) for 932000110. The
        // result tells whether the field has a dialog; when it has, the call returns after that
        // dialog has closed.
        CVtForm result(&list(), nextYear ? 932000 : 930000, 1);
        return taxdialogs::openForResultField(result, (nextYear ? 932000000 : 930000000) + fieldNo, nextYear);
    }
    // Fields of the dialog-data form of the year.
    void setD(bool ny, int group, int no, double v) { set(dialogField(ny, group, no), v); }
    // Reads the form and not the control, so a check made inside a script shows whether a value
    // was already stored while the dialog is open.
    double getD(bool ny, int group, int no) { return get(dialogField(ny, group, no)); }

    // The rate a control shows ("8,64" or "8.64").
    static double rateShown(DialogProbe& p, int id)
    {
        // Digits and a minus are kept, a comma or point becomes a point and other characters are
        // dropped: "8,64" turns into "8.64" and then 8.64. The text is expected to hold at most
        // one separator.
        const RWCString text = p.text(id);
        std::string digits;
        for (char c : text.str())
            if ((c >= '0' && c <= '9') || c == '-')
                digits += c;
            else if (c == '.' || c == ',')
                digits += '.';
        // std::stod throws on an empty string, so a blank control is read as 0.
        return digits.empty() ? 0 : std::stod(digits);
    }

    // Scripts must be queued before the click that opens their dialog. The object also records
    // dialog requests, message boxes and desktop requests, which tests count or inspect
    // afterwards.
    kit::testing::ScriptedAnswerer answerer;
};

// ---- the frame: every opener, the live cycle, the keyboard, help, sub-dialogs

TEST_F(PersonTaxDialogs, EachResultFieldOpensItsDialogInBothYears)
{
    struct Case {
        long field;
        const char* caption;
    };
    // Two fields, 103 and 104, lead to the same caption; its trailing space belongs to the text
    // that is compared.
    const Case cases[] = {{7, "Specifikation, Kapital"},
                          {100, "Kommunal inkomstskatt, redovisning"},
                          {101, "Statlig inkomstskatt, redovisning"},
                          {110, "Avgifter"},
                          {111, "Skattereduktion"},
                          {112, "Skatteavdrag (Preliminär skatt)"},
                          {113, "Kompletteringsbetalning"},
                          {121, "Inkomstuppgifter"},
                          {130, "Begränsningsregeln"},
                          {132, "Avräkning utländsk skatt"},
                          {102, "Förmögenhet"},
                          {103, "Egenavgifter och löneskatt "},
                          {104, "Egenavgifter och löneskatt "},
                          {105, "Expansionsmedel"},
                          {106, "Fastighetsskatt"},
                          {107, "Avkastningsskatt"},
                          {108, "Mervärdeskatt"},
                          {114, "Kostnads och intäktsränta"},
                          {131, "Ackumulerad inkomst"}};
    for (bool ny : {false, true})
        for (const Case& c : cases) {
            // The script captures the case by reference. That holds because the click below runs
            // it before the loop moves on.
            answerer.onDialog(
                [&c](DialogProbe& p) {
                    EXPECT_EQ(p.caption(), RWCString(c.caption));
                    ok(p);
                },
                c.caption);
            EXPECT_TRUE(click(c.field, ny)) << c.field << " " << ny;
        }
    // Other fields, and a field of the other year's page, have no dialog here.
    EXPECT_FALSE(click(109));
    // Field 120 is not among the cases above, so the next year's page has to refuse it too.
    EXPECT_FALSE(click(120, true));
    CVtForm thisYear(&list(), 930000, 1);
    // Field 930000110 opens a dialog when asked for as this year's. Passing the next-year flag
    // with it must fail, so the number and the flag have to agree.
    EXPECT_FALSE(taxdialogs::openForResultField(thisYear, 930000110, true));
    // Nineteen cases in two years make 38 dialogs. An exact count also shows that the three
    // refused calls opened nothing.
    EXPECT_EQ(answerer.requests().size(), 2 * std::size(cases));
}

// A press on the button runs the sub-dialog inside the parent's own script. The parent's script is
// therefore queued first, and the sub-dialog's script second.
TEST_F(PersonTaxDialogs, SubDialogButtonsOpenTheirDialogsInBothYears)
{
    struct Case {
        long field;
        int thisYearButton, nextYearButton;
        const char* caption;
    };
    // The button of a sub-dialog can differ between the years: the employment specification sits
    // behind 208 this year and 176 next year.
    const Case cases[] = {{100, 175, 175, "Spec kommunalskatter"},
                          {121, 175, 175, "Sjöinkomstavdrag"},
                          {132, 141, 141, "Manuellt belopp"},
                          {121, 208, 176, "Specifikation, Tjänst inkl. pension"},
                          {121, 184, 184, "Specifikation, Kapital"},
                          {101, 141, 141, "Specifikation, statlig skatt"}};
    for (bool ny : {false, true})
        for (const Case& c : cases) {
            const int button = ny ? c.nextYearButton : c.thisYearButton;
            answerer.onDialog(
                [button](DialogProbe& p) {
                    p.focus(button);
                    p.press(button);
                    // By now the sub-dialog has come and gone; the parent must still be open to
                    // take the cancel.
                    EXPECT_FALSE(p.closed());
                    cancel(p);
                });
            answerer.onDialog([](DialogProbe& p) { ok(p); }, c.caption);
            click(c.field, ny);
        }
}

// Control 115 shows the sum of fields 2 and 13, and storing takes field 13 off again. With 300000
// and 20000 it shows 320000; typing 350000 stores 330000 in field 2 and leaves 20000 where it is.
TEST_F(PersonTaxDialogs, LeavingAControlStoresAtOnceAndAvbrytUndoesNothing)
{
    setD(false, 1, 2, 300000);
    setD(false, 1, 13, 20000);
    answerer.onDialog([this](DialogProbe& p) {
        EXPECT_EQ(shown(p, 115), 320000);
        EXPECT_EQ(shown(p, 107), 20000);
        // Left unchanged: the form keeps the employment income without code 120.
        p.focus(115);
        p.focus(116);
        // A store on this leave that did not take field 13 off would put the shown 320000 in the
        // field and count the 20000 twice at the next load.
        EXPECT_EQ(getD(false, 1, 2), 300000);
        enter(p, 115, "350000");
        p.focus(116);
        EXPECT_EQ(getD(false, 1, 2), 330000); // stored while the dialog is open
        EXPECT_EQ(shown(p, 115), 350000);
        // A click on a check box is stored at once.
        p.check(145, true);
        // Read without moving the focus, since a check box must not wait for its leave as a typed
        // amount does.
        EXPECT_EQ(getD(false, 1, 11), 1);
        // Typed, then Avbryt clicked: the click takes the focus, which stores.
        enter(p, 143, "12345");
        cancel(p);
        EXPECT_TRUE(p.closed());
    });
    click(110);
    // The values outlive the cancelled dialog: Avbryt closes but brings nothing back.
    EXPECT_EQ(getD(false, 1, 2), 330000);
    EXPECT_EQ(getD(false, 1, 6), 12345);

    // Reopening shows what was stored.
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_EQ(shown(p, 115), 350000);
        EXPECT_EQ(shown(p, 143), 12345);
        cancel(p);
    });
    click(110);
}

// In many dialogs Enter triggers the default button. Here it acts as a leave and moves from 115 to
// the next control, 116, so a user can type down the column without closing the dialog by
// accident.
TEST_F(PersonTaxDialogs, EnterMovesOnAndOnlyOkWithTheFocusCloses)
{
    answerer.onDialog([](DialogProbe& p) {
        p.focus(115);
        p.key("Enter");
        EXPECT_FALSE(p.closed());
        EXPECT_EQ(p.focus(), 116);
        ok(p);
        EXPECT_TRUE(p.closed());
    });
    click(110);
}

// This year's fields get marker values, 5 and 11, that differ from next year's. A dialog that read
// the wrong year would show them, and one that wrote the wrong year would overwrite them.
TEST_F(PersonTaxDialogs, NextYearDialogsUseOnlyNextYearForms)
{
    setD(false, 1, 2, 5);
    setD(true, 1, 2, 300000);
    setD(true, 1, 13, 20000);
    setD(false, 17, 31, 11);
    setD(true, 17, 31, 22);
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_EQ(shown(p, 115), 320000);
        enter(p, 115, "350000");
        ok(p);
    });
    click(110, true);
    // The typed 350000 less the 20000 of field 13, by the same rule as this year.
    EXPECT_EQ(getD(true, 1, 2), 330000);
    EXPECT_EQ(getD(false, 1, 2), 5);

    answerer.onDialog([](DialogProbe& p) {
        EXPECT_EQ(shown(p, 130), 22);
        enter(p, 130, "33");
        ok(p);
    });
    click(132, true);
    EXPECT_EQ(getD(true, 17, 31), 33);
    EXPECT_EQ(getD(false, 17, 31), 11);
}

// The two rounds use different amounts, 1000 with 500 and then 2000 with 700, so a value left over
// from the OK round cannot pass for the result of the Avbryt round.
TEST_F(PersonTaxDialogs, SubDialogStoresTheParentBeforeAndReloadsItAfter)
{
    // A value typed in the parent is stored before the sub-dialog opens; what the sub-dialog
    // stored shows in the parent afterwards, whether it ended with OK or Avbryt.
    for (bool confirm : {true, false}) {
        answerer.onDialog([this, confirm](DialogProbe& p) {
            enter(p, 138, confirm ? "1000" : "2000");
            p.focus(141);
            p.press(141);
            // Checked after the sub-dialog has closed, together with the control. The reload that
            // follows a sub-dialog must not put an older amount over the one just typed.
            EXPECT_EQ(getD(false, 17, 22), confirm ? 1000 : 2000);
            EXPECT_EQ(shown(p, 138), confirm ? 1000 : 2000);
            cancel(p);
        });
        answerer.onDialog(
            [confirm](DialogProbe& p) {
                enter(p, 114, confirm ? "500" : "700");
                if (confirm)
                    ok(p);
                else
                    cancel(p);
            },
            "Manuellt belopp");
        click(132);
        // 700 arrives although the sub-dialog was cancelled, because clicking Avbryt leaves
        // control 114 and the leave stores it.
        EXPECT_EQ(getD(false, 24, 1), confirm ? 500 : 700);
    }
}

// Help goes out as a desktop request with a context number, so nothing is opened during the test.
// Requests pile up over the cases, and the last one belongs to the click just made.
TEST_F(PersonTaxDialogs, HelpButtonsAskForTheirContext)
{
    struct Case {
        long field;
        int context;
    };
    for (const Case& c : {Case{110, 2003}, Case{121, 1057}, Case{100, 1067}, Case{101, 1067}, Case{7, 2300},
                          Case{132, 2004}, Case{130, 1063}, Case{112, 1065}, Case{113, 1061}, Case{111, 1066}}) {
        answerer.onDialog([](DialogProbe& p) {
            p.focus(353);
            p.press(353);
            EXPECT_FALSE(p.closed());
            cancel(p);
        });
        click(c.field);
        // This has to be fatal: back() on an empty list is undefined.
        ASSERT_FALSE(answerer.desktopRequests().empty()) << c.field;
        EXPECT_EQ(answerer.desktopRequests().back().kind, kit::DesktopRequest::ShowHelp);
        EXPECT_EQ(answerer.desktopRequests().back().helpContext, c.context) << c.field;
    }
    // The specifications of employment and state tax and the manual amounts have an inert Hjälp.
    const std::size_t before = answerer.desktopRequests().size();
    // These three are reached through a button of a parent dialog, hence two scripts for one
    // click. Help is pressed only in the sub-dialog, so an unchanged count of requests shows that
    // its button does nothing.
    for (auto [field, button] : {std::pair{121L, 208}, std::pair{101L, 141}, std::pair{132L, 141}}) {
        answerer.onDialog([button](DialogProbe& p) {
            p.focus(button);
            p.press(button);
            cancel(p);
        });
        answerer.onDialog([](DialogProbe& p) {
            p.focus(353);
            p.press(353);
            cancel(p);
        });
        click(field);
    }
    EXPECT_EQ(answerer.desktopRequests().size(), before);
}

// ---- income information and the accounts

TEST_F(PersonTaxDialogs, MonthsInSwedenAreAtMostTwelve)
{
    answerer.onDialog([](DialogProbe& p) {
        // A typed 15 is cut to 12 when the control is left, while 12, 7 and 0 stay. The limit
        // itself and zero are included because they are the ends of the range.
        for (auto [typed, kept] : {std::pair{"15", 12}, std::pair{"12", 12}, std::pair{"7", 7}, std::pair{"0", 0}}) {
            enter(p, 134, typed);
            p.focus(136);
            EXPECT_EQ(shown(p, 134), kept) << typed;
        }
        ok(p);
    });
    click(121);
    // The last pair typed was 0, so that is what the field holds after OK.
    EXPECT_EQ(getD(false, 11, 38), 0);
}

// The employment income is reduced by the pension, this year also by the private pension
// insurance, then held at 0 or above and cut down to whole hundreds: 123456 gives 123400, and 1000
// less 5000 gives 0. With box 185 checked, 400000 gives 300000 in both years.
TEST_F(PersonTaxDialogs, IncomeInformationRecomputesThePensionContributionIncomes)
{
    struct Case {
        bool ny;
        const char* employment;
        const char* pension;   // 157
        const char* privateP;  // 183
        bool keyPerson;
        double expected;       // group 001 field 002
    };
    const Case cases[] = {
        {false, "400000", "0", "0", true, 300000},
        {false, "123456", "0", "0", false, 123400},
        {false, "1000", "5000", "0", false, 0},
        {false, "400000", "0", "100000", false, 300000},
        // Next year the private pension insurance does not reduce the income.
        {true, "400000", "0", "100000", false, 400000},
        {true, "400000", "0", "0", true, 300000},
    };
    // Both years are set back before each case. Otherwise an income or a choice from the case
    // before could carry over, and the check that the other year stayed at 0 would mean nothing.
    for (const Case& c : cases) {
        for (bool ny : {false, true}) {
            setD(ny, 1, 2, 0);
            setD(ny, 11, 202, 0);
        }
        answerer.onDialog([&c](DialogProbe& p) {
            enter(p, 157, c.pension);
            enter(p, 183, c.privateP);
            enter(p, 115, "54321");
            if (c.keyPerson)
                p.check(185, true);
            enter(p, 114, c.employment);
            ok(p);
        });
        click(121, c.ny);
        EXPECT_EQ(getD(c.ny, 1, 2), c.expected) << c.employment << " " << c.ny;
        // Control 115 has its own target, field 6, with the same cut to hundreds: 54321 gives
        // 54300.
        EXPECT_EQ(getD(c.ny, 1, 6), 54300);
        EXPECT_EQ(getD(!c.ny, 1, 2), 0);
    }
}

// The fees 777 and 888 are not what an income of 250000 would give. They survive only if a leave
// without a change skips the recomputation, so a fee typed by hand is not lost by tabbing through
// the dialog.
TEST_F(PersonTaxDialogs, IncomeInformationLeavesTypedFeesAloneWhenNothingChanged)
{
    setD(false, 11, 1, 250000);
    setD(false, 1, 2, 777);
    setD(false, 1, 6, 888);
    answerer.onDialog([](DialogProbe& p) {
        for (int id : {114, 157, 136, 115, 183, 117, 134}) {
            p.focus(id);
            p.key("Enter");
        }
        ok(p);
    });
    click(121);
    EXPECT_EQ(getD(false, 1, 2), 777);
    EXPECT_EQ(getD(false, 1, 6), 888);
    EXPECT_EQ(getD(false, 11, 1), 250000);
}

TEST_F(PersonTaxDialogs, ExtraBasicDeductionIsThePersonsChoice)
{
    // Leaving the box writes it and marks it entered, so the calculation's own rule keeps it.
    answerer.onDialog([](DialogProbe& p) {
        p.check(209, true);
        p.focus(134);
        ok(p);
    });
    click(121);
    EXPECT_EQ(getD(false, 11, 204), 1);
    // The value alone is not enough. The entered mark is what separates a person's choice from a
    // result that the calculation may replace.
    EXPECT_TRUE(f().isUserEntered(dialogField(false, 11, 204), 1));

    // A marked field: OK does not write the box back over what is in the field.
    answerer.onDialog([this](DialogProbe& p) {
        EXPECT_TRUE(p.isChecked(209));
        // The field is changed behind the open dialog while the box still shows checked. After OK
        // it must still be 0, which shows that the box was not written again even though another
        // control was changed.
        setD(false, 11, 204, 0);
        enter(p, 114, "1000");
        ok(p);
    });
    click(121);
    EXPECT_EQ(getD(false, 11, 204), 0);

    // Next year has no such box.
    answerer.onDialog([](DialogProbe& p) {
        const auto ids = p.ids();
        // Counting the control numbers tells a missing control from a hidden or disabled one.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 209), 0);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 176), 1);
        ok(p);
    });
    click(121, true);
}

// The dialogs are built here and run through the gateway, because the tips are read from the
// dialog object and a probe from a click does not give access to it. The scripts hold references
// to the dialogs, which outlive their modal runs.
TEST_F(PersonTaxDialogs, SubDialogButtonsCarryTips)
{
    taxdialogs::DSBCUInkuppgifter income(nullptr, 718, list());
    answerer.onDialog([&income](DialogProbe& p) {
        for (int id : {208, 184, 175}) {
            EXPECT_FALSE(income.tip(id).isNull()) << id;
            // The text has to reach the widget itself; a tip kept only in the dialog would never
            // be seen.
            EXPECT_EQ(income.control(id)->toolTip(), income.tip(id)) << id;
        }
        cancel(p);
    });
    kit::gateway().runModal(income);
    taxdialogs::DSBNEInkdetalj account(nullptr, 697, list());
    answerer.onDialog([&account](DialogProbe& p) {
        EXPECT_FALSE(account.tip(175).isNull());
        EXPECT_EQ(account.control(175)->toolTip(), account.tip(175));
        cancel(p);
    });
    kit::gateway().runModal(account);
}

// Each control is compared with its field in the group and must be disabled. Where the fixture's
// income yields an amount, one control must also be above 0, since an empty dialog over an empty
// group would satisfy the comparison as well.
TEST_F(PersonTaxDialogs, DisplayDialogsShowTheCalculatedGroupGreyed)
{
    struct Case {
        long field;
        int button;  // 0: opened from the result page; else from the dialog of the field
        int group;
        std::vector<std::pair<int, int>> controls; // control, field number
        int nonZero;  // a control the calculation fills for the fixture's income
    };
    // A row such as field 101, button 141, group 22 means: click 101, press 141 in that dialog and
    // compare the dialog that opens with group 22.
    const std::vector<Case> cases = {
        {100, 0, 10, {{114, 1}, {115, 2}, {116, 3}, {142, 5}, {100, 7}, {113, 8}, {117, 4}, {108, 10}, {107, 11}}, 108},
        {101, 0, 16, {{114, 1}, {115, 2}, {116, 3}, {142, 5}, {100, 7}, {113, 8}, {117, 4}, {108, 10}, {107, 11}}, 107},
        {121, 208, 21, {{114, 1}, {115, 2}, {116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {113, 8}}, 113},
        {7, 0, 23, {{114, 1}, {115, 2}, {116, 3}, {117, 4}, {142, 5}, {143, 6}, {100, 7}, {113, 8}, {144, 9}, {108, 10}}, 0},
        {100, 175, 19, {{114, 1}, {116, 3}, {117, 4}, {142, 5}}, 0},
        {101, 141, 22, {{114, 1}, {115, 2}, {116, 3}, {117, 4}}, 114},
        {130, 0, 3, {{131, 32}, {153, 33}, {103, 34}, {110, 35}, {132, 36}, {133, 37}}, 0},
    };
    // An income that the calculation taxes at both rates of the state tax.
    setD(false, 11, 1, 900000);
    for (const Case& c : cases) {
        auto check = [this, &c](DialogProbe& p) {
            for (auto [control, no] : c.controls) {
                EXPECT_EQ(shown(p, control), getD(false, c.group, no)) << c.group << " " << control;
                EXPECT_FALSE(p.isEnabled(control)) << c.group << " " << control;
            }
            if (c.nonZero) {
                EXPECT_GT(shown(p, c.nonZero), 0) << c.group;
            }
            ok(p);
        };
        // For a dialog behind a button the parent's script has to be queued before the check, in
        // the order in which the dialogs open.
        if (c.button) {
            const int button = c.button;
            answerer.onDialog([button](DialogProbe& p) {
                p.focus(button);
                p.press(button);
                cancel(p);
            });
        }
        answerer.onDialog(check);
        EXPECT_TRUE(click(c.field));
    }
}

// ---- foreign tax and seafaring

TEST_F(PersonTaxDialogs, ForeignTaxMethodIsOneOfTwoFields)
{
    // The second round starts from what the first one stored, so it also proves that the field of
    // the method given up is set back to 0 and not just that the new one is set.
    for (auto [button, exempt, credit] : {std::tuple{205, 0, 1}, std::tuple{204, 1, 0}}) {
        answerer.onDialog([button](DialogProbe& p) {
            p.check(button, true);
            ok(p);
        });
        click(132);
        EXPECT_EQ(getD(false, 17, 101), exempt) << button;
        EXPECT_EQ(getD(false, 17, 102), credit) << button;
    }
    // The last round chose 204, so that is what a reopened dialog must show.
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_TRUE(p.isChecked(204));
        EXPECT_FALSE(p.isChecked(205));
        cancel(p);
    });
    click(132);
}

// Of the two boxes exactly one is on: clearing one checks the other. Box 185 keeps its state in
// field 202 and box 186 in field 203.
TEST_F(PersonTaxDialogs, NearAndDistantSeaExcludeEachOther)
{
    answerer.onDialog([](DialogProbe& p) {
        p.press(175);
        cancel(p);
    });
    answerer.onDialog(
        [this](DialogProbe& p) {
            enter(p, 114, "120");
            // The rows run in order on one open dialog. Checking 185 clears 186 and leaves 0 in
            // field 203; clearing 185 then turns 186 on and stores 1 there. The last two rows do
            // the same the other way round.
            for (auto [box, on, other] : {std::tuple{185, true, 186}, std::tuple{185, false, 186},
                                          std::tuple{186, true, 185}, std::tuple{186, false, 185}}) {
                p.check(box, on);
                p.focus(114);
                EXPECT_EQ(p.isChecked(box), on) << box;
                EXPECT_EQ(p.isChecked(other), !on) << box;
                EXPECT_EQ(getD(false, 18, other == 186 ? 203 : 202), on ? 0 : 1) << box;
            }
            ok(p);
        },
        "Sjöinkomstavdrag");
    click(121);
    EXPECT_EQ(getD(false, 18, 1), 120);
}

// ---- preliminary tax, supplementary payments, reductions

TEST_F(PersonTaxDialogs, PreliminaryTaxIsTypedOnlyInManualEntry)
{
    setD(false, 13, 22, 45000);
    answerer.onDialog([](DialogProbe& p) {
        for (int id : {138, 139, 140})
            EXPECT_FALSE(p.isEnabled(id));
        // With the amounts locked, the focus starts on OK, control 1, instead of on an amount that
        // cannot take it.
        EXPECT_EQ(p.focus(), 1);
        EXPECT_EQ(shown(p, 138), 45000);
        ok(p);
    });
    click(112);
    // OK on a locked dialog must leave the calculated amount as it was.
    EXPECT_EQ(getD(false, 13, 22), 45000);

    // The X in this field of next year's result form turns on manual entry, which unlocks the
    // amounts.
    f().setFieldText(932000041, "X", 1);
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_TRUE(p.isEnabled(138));
        enter(p, 138, "-500");   // the unsigned picture takes no minus
        ok(p);
    });
    click(112, true);
    EXPECT_EQ(getD(true, 13, 22), 500);

    answerer.onDialog([](DialogProbe& p) {
        enter(p, 140, "-2500");
        ok(p);
    });
    click(113);
    // Control 140 belongs to another dialog, and its picture does take a sign, so the minus is
    // stored.
    EXPECT_EQ(getD(false, 9, 24), -2500);
}

// The four cases fit 50 for each unit of volume above the larger of the growth and 200. 500
// against 150 gives 300 times 50, 15000; 500 against 300 gives 10000. A volume of 150, or one
// equal to the growth, gives 0.
TEST_F(PersonTaxDialogs, StormFelledForestReduction)
{
    struct Case {
        const char *volume, *growth;
        double reduction;
    };
    for (const Case& c : {Case{"500", "150", 15000}, Case{"500", "300", 10000}, Case{"150", "100", 0},
                          Case{"300", "300", 0}}) {
        answerer.onDialog([&c](DialogProbe& p) {
            enter(p, 126, c.volume);
            enter(p, 127, c.growth);
            p.focus(128);
            EXPECT_EQ(shown(p, 128), c.reduction);
            // No other reduction is entered, so the total in 195 equals this one.
            EXPECT_EQ(shown(p, 195), c.reduction);
            ok(p);
        });
        click(111);
        EXPECT_EQ(getD(false, 14, 59), c.reduction) << c.volume << "/" << c.growth;
    }
    // A typed reduction stays until volume or growth is left again.
    answerer.onDialog([](DialogProbe& p) {
        enter(p, 128, "777");
        // This leaves 128, which does not recompute and keeps 777. The next move leaves 126 and
        // does: the volume and growth of the last case, 300 and 300, are still stored and give 0.
        p.focus(126);
        EXPECT_EQ(shown(p, 128), 777);
        p.focus(127);
        EXPECT_EQ(shown(p, 128), 0);
        ok(p);
    });
    click(111);
}

// Another form in the return can take over a reduction and lock its inputs here: form 418 this
// year and 410 or 411 next year lock control 188, while 356 locks the forest inputs. Manual entry
// lifts the locks in the cases tried and also opens amounts that are otherwise locked, such as
// 134.
TEST_F(PersonTaxDialogs, ReductionInputsLockedByOtherFormsAndManualEntry)
{
    struct Case {
        bool ny;
        int form;     // in the return, 0 none
        bool manual;
        std::vector<std::pair<int, bool>> enabled;
    };
    const std::vector<Case> cases = {
        {false, 0, false, {{188, true}, {145, true}, {185, true}, {126, true}, {134, false}, {136, false}, {190, false}}},
        {false, 418, false, {{188, false}, {189, false}, {145, false}, {185, false}}},
        {false, 356, false, {{126, false}, {127, false}, {128, false}}},
        {false, 356, true, {{126, true}, {134, true}, {136, true}, {190, true}}},
        {true, 0, false, {{188, true}, {134, false}, {136, false}}},
        {true, 410, false, {{188, false}}},
        {true, 411, false, {{188, false}}},
        {true, 411, true, {{188, true}, {134, true}}},
    };
    for (const Case& c : cases) {
        int instance = 0;
        if (c.form)
            instance = add(c.form);
        // Written in both directions, because the X of an earlier case would otherwise stay in the
        // return and unlock the following ones.
        f().setFieldText(taxdialogs::manualEntryField(c.ny), c.manual ? "X" : "", 1);
        answerer.onDialog([&c](DialogProbe& p) {
            for (auto [id, on] : c.enabled)
                EXPECT_EQ(p.isEnabled(id), on) << c.form << " " << c.ny << " " << c.manual << " " << id;
            if (c.ny && !c.manual) {
                EXPECT_EQ(p.focus(), 1);
            }
            cancel(p);
        });
        click(111, c.ny);
        // The added form goes away again, so that one case's lock does not reach the next.
        if (c.form)
            list().removeForm(c.form, instance);
    }
}

// At most one box is on, but unlike the two sea boxes both may be off: clearing 185 does not bring
// 145 back. A check takes effect on both fields at once, 46 for 145 and 47 for 185, with no move
// of the focus.
TEST_F(PersonTaxDialogs, InstallationBoxesExcludeEachOther)
{
    answerer.onDialog([this](DialogProbe& p) {
        p.check(145, true);
        EXPECT_EQ(getD(false, 14, 46), 1);
        p.check(185, true);
        EXPECT_FALSE(p.isChecked(145));
        EXPECT_EQ(getD(false, 14, 46), 0);
        EXPECT_EQ(getD(false, 14, 47), 1);
        p.check(185, false);
        EXPECT_FALSE(p.isChecked(145));
        EXPECT_EQ(getD(false, 14, 47), 0);
        ok(p);
    });
    click(111);
}

// The button has to store first, then close, and only then ask for the other page. The move is
// posted as a message to the main window with the target field in lParam, so it can be carried out
// once the modal dialog is gone.
TEST_F(PersonTaxDialogs, SpecificationButtonsStoreCloseAndGoToTheFamilyAttachment)
{
    for (auto [ny, button, target] : {std::tuple{false, 141, 310010001}, std::tuple{false, 192, 310015001},
                                      std::tuple{true, 141, 312010001}}) {
        // Messages from the round before would upset the count of one further down.
        mainWindow.posted.clear();
        f().setFieldText(taxdialogs::manualEntryField(ny), "X", 1);
        answerer.onDialog([button](DialogProbe& p) {
            enter(p, 140, "4000");
            p.press(button);
            EXPECT_TRUE(p.closed());
        });
        click(111, ny);
        // The typed 4000 was never followed by a move of the focus in the script, so the press
        // itself must have stored it.
        EXPECT_EQ(getD(ny, 14, 24), 4000);
        ASSERT_EQ(mainWindow.posted.size(), 1u) << button;
        EXPECT_EQ(mainWindow.posted[0].lParam, target);
    }
    // Avbryt never moves.
    mainWindow.posted.clear();
    answerer.onDialog([](DialogProbe& p) { cancel(p); });
    click(111);
    EXPECT_TRUE(mainWindow.posted.empty());
}

// ---- accumulated income and the expansion fund

TEST_F(PersonTaxDialogs, AccumulatedIncomeYearRowsInBothYears)
{
    // The nine year rows, oldest first, and the fields they keep (the same numbers in both years).
    const std::pair<int, int> rows[] = {{111, 30}, {130, 31}, {131, 32}, {132, 36}, {133, 37},
                                        {134, 38}, {135, 39}, {136, 40}, {137, 41}};
    // Next year runs first. This year's fields are then still empty, and a row written to the
    // wrong year would show in the check at the end of the loop.
    for (bool ny : {true, false}) {
        // Each row is labelled with its taxation year: 1998-2006 this year, 1999-2007 next year.
        const auto* def = kit::gui::Resources::dialog(ny ? 688 : 707);
        ASSERT_NE(def, nullptr);
        std::vector<std::string> labels;
        // The dialog has other labels too. Those with exactly four digits are taken as the year
        // labels, in resource order, so a swapped pair of years fails as well as a wrong one.
        for (const auto& c : def->controls)
            if (c.kind == kit::gui::res::ControlKind::Label && c.text.length() == 4 &&
                std::all_of(c.text.str().begin(), c.text.str().end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                labels.push_back(c.text.str());
        std::vector<std::string> years;
        for (int k = 0; k < 9; ++k)
            years.push_back(std::to_string((ny ? 1999 : 1998) + k));
        EXPECT_EQ(labels, years) << ny;

        answerer.onDialog([&rows](DialogProbe& p) {
            int amount = 100000;
            for (auto [control, no] : rows) {
                (void)no;
                // The rows get 101000, 102000 and so on up to 109000. With no two alike, a row
                // bound to its neighbour's field is caught.
                enter(p, control, std::to_string(amount += 1000).c_str());
            }
            enter(p, 138, "3");
            enter(p, 139, "2");
            ok(p);
        });
        click(131, ny);
        double expected = 100000;
        for (auto [control, no] : rows)
            EXPECT_EQ(getD(ny, 0, no), expected += 1000) << control << " " << ny;
        EXPECT_EQ(getD(ny, 0, 22), 3);
        EXPECT_EQ(getD(ny, 0, 23), 2);
        if (ny) {
            EXPECT_EQ(getD(false, 0, 30), 0);
        }
    }
    // OK closes without going on.
    EXPECT_TRUE(mainWindow.posted.empty());
}

// The year also decides the target of the move: form 956 for this year and 957 for next year. As
// with the family attachment, the typed amount must be stored before the dialog closes.
TEST_F(PersonTaxDialogs, AccumulatedIncomeSpecificationClosesAndGoesToTheAccumulatedIncomePage)
{
    for (auto [ny, target] : {std::pair{false, 956000011}, std::pair{true, 957000011}}) {
        mainWindow.posted.clear();
        answerer.onDialog([](DialogProbe& p) {
            enter(p, 140, "250000");
            p.press(141);
            EXPECT_TRUE(p.closed());
        });
        click(131, ny);
        EXPECT_EQ(getD(ny, 0, 24), 250000);
        ASSERT_EQ(mainWindow.posted.size(), 1u) << ny;
        EXPECT_EQ(mainWindow.posted[0].lParam, target);
    }
    // Avbryt after leaving a changed field keeps the value and stays on the page.
    mainWindow.posted.clear();
    answerer.onDialog([](DialogProbe& p) {
        enter(p, 140, "7000");
        p.focus(138);
        cancel(p);
    });
    click(131);
    EXPECT_EQ(getD(false, 0, 24), 7000);
    EXPECT_TRUE(mainWindow.posted.empty());
}

// ---- the amount dialogs: bindings and pictures

TEST_F(PersonTaxDialogs, AmountDialogsKeepEachControlInItsField)
{
    struct Case {
        long field;
        int group;
        std::vector<std::pair<int, int>> controls; // control, field number
        bool signedPicture;
    };
    // Each list pairs a control with its field in the group. The order in the list need not follow
    // the field numbers, as for 106, where control 144 keeps field 9.
    const std::vector<Case> cases = {
        {105, 6, {{139, 23}, {138, 22}}, false},
        {106, 7, {{115, 2}, {144, 9}, {116, 3}, {117, 4}, {142, 5}, {100, 7}, {143, 6}, {113, 8}}, false},
        {107, 2, {{138, 22}, {139, 23}}, false},
        {102, 8, {{138, 22}, {139, 23}, {140, 24}}, true},
        {108, 12, {{139, 23}, {138, 22}}, true},
    };
    // Next year first: this year's fields stay untouched.
    for (bool ny : {true, false}) {
        // Manual entry is turned on for the whole round, since the VAT dialog keeps its amounts
        // locked without it.
        f().setFieldText(taxdialogs::manualEntryField(ny), "X", 1);
        for (const Case& c : cases) {
            answerer.onDialog([&c](DialogProbe& p) {
                int amount = 1000;
                for (auto [control, no] : c.controls) {
                    (void)no;
                    // The amounts are -1100, -1200 and so on, all different within a dialog. One
                    // script thus checks the binding and the picture: a signed control stores
                    // -1100, an unsigned one 1100.
                    enter(p, control, ("-" + std::to_string(amount += 100)).c_str());
                }
                ok(p);
            });
            click(c.field, ny);
            // A minus typed into an unsigned picture is not taken.
            double amount = 1000;
            for (auto [control, no] : c.controls) {
                amount += 100;
                EXPECT_EQ(getD(ny, c.group, no), c.signedPicture ? -amount : amount) << c.field << " " << control;
                if (ny) {
                    EXPECT_EQ(getD(false, c.group, no), 0) << c.field << " " << control;
                }
            }
        }
    }
}

TEST_F(PersonTaxDialogs, NextYearPropertyTaxNamesItsRates)
{
    // Collects the texts of a dialog straight from the resources, without opening it. The searched
    // texts below go through RWCString as well, so both sides are compared in the same form.
    auto texts = [](int dialog) {
        std::set<std::string> out;
        for (const auto& c : kit::gui::Resources::dialog(dialog)->controls)
            out.insert(c.text.str());
        return out;
    };
    const auto thisYear = texts(714), nextYear = texts(695);
    for (const char* t : {"Hyreshus samt tomt 0,5 %", "Hyreshus samt tomt 0,25 %"}) {
        EXPECT_TRUE(thisYear.count(RWCString(t).str())) << t;
        // The old rates must also be gone; a next-year dialog carrying both sets of labels would
        // pass the other checks.
        EXPECT_FALSE(nextYear.count(RWCString(t).str())) << t;
    }
    for (const char* t : {"Hyreshus samt tomt 0,4 %", "Hyreshus samt tomt 0,2 %"})
        EXPECT_TRUE(nextYear.count(RWCString(t).str())) << t;
}

// The same field is visited first locked and then unlocked. Locked, the stored 25000 is shown and
// survives OK, and the focus starts on OK; with the X set, both controls open and an amount is
// stored.
TEST_F(PersonTaxDialogs, VatIsTypedOnlyInManualEntry)
{
    setD(false, 12, 23, 25000);
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_FALSE(p.isEnabled(138));
        EXPECT_FALSE(p.isEnabled(139));
        EXPECT_EQ(p.focus(), 1);
        EXPECT_EQ(shown(p, 139), 25000);
        ok(p);
    });
    click(108);
    EXPECT_EQ(getD(false, 12, 23), 25000);

    f().setFieldText(taxdialogs::manualEntryField(false), "X", 1);
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_TRUE(p.isEnabled(138));
        EXPECT_TRUE(p.isEnabled(139));
        enter(p, 138, "4000");
        ok(p);
    });
    click(108);
    EXPECT_EQ(getD(false, 12, 22), 4000);
}

// The amounts are recalculated on each leave while the dialog is open. 5000000 in 138 and 2000000
// in 139 give 7000000 for the family, and the taxpayer bears 5/7 of the tax.
TEST_F(PersonTaxDialogs, WealthTaxAmountsFollowEachLeftAmount)
{
    // The read-only account of the family's wealth tax and the taxpayer's share.
    const std::pair<int, int> account[] = {{177, 25}, {178, 26}, {104, 27}, {125, 28}, {112, 29}, {111, 30},
                                           {130, 31}, {131, 32}, {153, 33}, {103, 34}, {110, 35}};
    answerer.onDialog([this, &account](DialogProbe& p) {
        for (auto [control, no] : account) {
            (void)no;
            EXPECT_FALSE(p.isEnabled(control)) << control;
        }
        enter(p, 138, "5000000");
        p.focus(139);
        // Kept from the state with 5000000 only, so that the second amount can be shown to raise
        // the tax and not just to leave one standing.
        const double familyTax = shown(p, 112);
        EXPECT_GT(familyTax, 0);
        enter(p, 139, "2000000");
        p.focus(140);
        // Refreshed before the next control is edited.
        EXPECT_EQ(shown(p, 178), 7000000);
        EXPECT_EQ(shown(p, 177), 7000000);
        EXPECT_GT(shown(p, 112), familyTax);
        // Controls show rounded amounts while the fields may hold fractions, hence the tolerance
        // of one half. The share below compares two rounded figures and is allowed 1.
        for (auto [control, no] : account)
            EXPECT_NEAR(shown(p, control), getD(false, 8, no), 0.5) << control;
        // The taxpayer's share: 5/7 of the family's tax.
        EXPECT_NEAR(shown(p, 153), shown(p, 112) * 5 / 7, 1);
        ok(p);
    });
    click(102);
}

// Wealth that goes back to nothing leaves the taxpayer no share of a family tax that is gone: the
// share and the wealth tax read 0, not the share of the last wealth.
TEST_F(PersonTaxDialogs, NoWealthLeavesNoShareOfTheTax)
{
    answerer.onDialog([](DialogProbe& p) {
        // 1.5 % of what lies over the exemption, all of it the taxpayer's.
        enter(p, 138, "5000000");
        p.focus(139);
        const double familyTax = (5000000 - shown(p, 104)) * 0.015;
        // Without a tax above 0 here, the zeros expected later would prove nothing.
        ASSERT_GT(familyTax, 0);
        EXPECT_EQ(shown(p, 112), familyTax);
        EXPECT_EQ(shown(p, 153), familyTax);
        EXPECT_EQ(shown(p, 110), familyTax);
        enter(p, 138, "0");
        p.focus(139);
        for (int control : {112, 153, 110}) {
            EXPECT_EQ(shown(p, control), 0) << control;
        }
        ok(p);
    });
    click(102);
    EXPECT_EQ(getD(false, 8, 33), 0);
    EXPECT_EQ(getD(false, 8, 35), 0);
}

// ---- self-employment contributions

TEST_F(PersonTaxDialogs, ContributionChoicesKeepOneFieldPerButton)
{
    // (group's buttons and fields)
    const std::vector<std::vector<std::pair<int, int>>> groups = {
        {{165, 111}, {166, 112}, {167, 113}},
        {{168, 114}, {169, 115}, {170, 117}},
        {{171, 118}, {172, 119}, {173, 120}, {174, 121}}};
    // Every button of each group is chosen in turn, so the earlier choice of the group has to be
    // cleared each time. The dialog is opened through 103 and reopened through 104, which shows
    // that both fields lead to the same stored choice.
    for (bool ny : {false, true})
        for (const auto& g : groups)
            for (auto [button, no] : g) {
                (void)no;
                answerer.onDialog([button](DialogProbe& p) {
                    p.check(button, true);
                    ok(p);
                });
                click(103, ny);
                // Exactly one field of the group holds 1: with 166 chosen, fields 111, 112 and 113
                // read 0, 1 and 0.
                for (auto [other, otherNo] : g)
                    EXPECT_EQ(getD(ny, 5, otherNo), other == button ? 1 : 0) << button << " " << other << " " << ny;
                answerer.onDialog([button, &g](DialogProbe& p) {
                    for (auto [other, otherNo] : g) {
                        (void)otherNo;
                        EXPECT_EQ(p.isChecked(other), other == button) << button << " " << other;
                    }
                    cancel(p);
                });
                click(104, ny);
            }
}

// Only a whole 1 counts as a choice. The 0.5 in field 112 checks no button, and once another
// control is stored the group is written along with it, which turns the 0.5 into 0.
TEST_F(PersonTaxDialogs, ContributionGroupWithoutAChoiceStoresNoughts)
{
    for (int no : {111, 112, 113})
        setD(false, 5, no, 0);
    setD(false, 5, 112, 0.5);   // not a whole 1
    answerer.onDialog([](DialogProbe& p) {
        for (int id : {165, 166, 167})
            EXPECT_FALSE(p.isChecked(id)) << id;
        enter(p, 117, "1000");
        ok(p);
    });
    click(103);
    for (int no : {111, 112, 113})
        EXPECT_EQ(getD(false, 5, no), 0) << no;
    EXPECT_EQ(getD(false, 5, 4), 1000);
}

// The choice is made in the parent and read in the sub-dialog behind 176. It takes effect there
// because the parent is stored before the sub-dialog opens, even if the parent is cancelled
// afterwards.
TEST_F(PersonTaxDialogs, SupportAreaReductionsOnlyWithTheTenPerCentChoice)
{
    const int group[] = {122, 136, 137, 105, 157, 1000};
    for (bool ny : {false, true}) {
        setD(ny, 4, 40, 5000);
        setD(ny, 4, 41, 6000);
        // Without the choice: hidden, and cleared while loading even when the dialog is cancelled.
        answerer.onDialog([](DialogProbe& p) {
            p.check(168, true);
            p.focus(176);
            p.press(176);
            cancel(p);
        });
        answerer.onDialog(
            [&group](DialogProbe& p) {
                for (int id : group)
                    EXPECT_FALSE(p.isVisible(id)) << id;
                EXPECT_TRUE(p.isVisible(111));
                cancel(p);
            },
            "Egenavgifter");
        click(103, ny);
        // The amounts 5000 and 6000 are gone although neither dialog was confirmed. A reduction
        // that can no longer be seen must not go on counting.
        EXPECT_EQ(getD(ny, 4, 40), 0);
        EXPECT_EQ(getD(ny, 4, 41), 0);

        // With it: shown and editable, and a leave stores.
        answerer.onDialog([](DialogProbe& p) {
            p.check(169, true);
            p.focus(176);
            p.press(176);
            ok(p);
        });
        answerer.onDialog(
            [&group](DialogProbe& p) {
                for (int id : group)
                    EXPECT_TRUE(p.isVisible(id)) << id;
                EXPECT_TRUE(p.isEnabled(136));
                EXPECT_TRUE(p.isEnabled(137));
                // Control 105 comes into view with the others but takes no input.
                EXPECT_FALSE(p.isEnabled(105));
                enter(p, 137, "7000");
                p.focus(136);
                ok(p);
            },
            "Egenavgifter");
        click(103, ny);
        EXPECT_EQ(getD(ny, 5, 115), 1);
        EXPECT_EQ(getD(ny, 4, 41), 7000);
    }
}

// Follows one rate through three places: the field, the control and the contributions calculated
// from it. 300000 typed in the parent gives them something to be calculated on.
TEST_F(PersonTaxDialogs, ContributionRatesResetOnScreenAndRecalculate)
{
    // The year's own rate of the health insurance contribution.
    set(900010030, 8.64);
    // Fields 2 and 3 of the group start at the year's rate. In the sub-dialog the first is shown
    // locked in 115 and the second can be edited in 116.
    setD(false, 15, 2, 8.64);
    setD(false, 15, 3, 8.64);
    answerer.onDialog([](DialogProbe& p) {
        enter(p, 117, "300000");
        p.focus(108);
        p.focus(175);
        p.press(175);
        EXPECT_FALSE(p.closed());
        ok(p);
    });
    double before = 0;
    answerer.onDialog(
        [this, &before](DialogProbe& p) {
            EXPECT_DOUBLE_EQ(rateShown(p, 115), 8.64);
            EXPECT_FALSE(p.isEnabled(115));
            // Taken before the rate is raised to 20, as the amount that the recalculated
            // contributions have to exceed.
            before = getD(false, 5, 12);
            enter(p, 116, "20");
            p.focus(142);
            EXPECT_EQ(getD(false, 15, 3), 20);
            // "Återställ värden" puts the year's rate on the screen only.
            p.focus(141);
            p.press(141);
            EXPECT_DOUBLE_EQ(rateShown(p, 116), 8.64);
            // After the reset the screen says 8.64 and the field still 20. The two meet again only
            // at the next leave, which here is the click on Avbryt.
            EXPECT_EQ(getD(false, 15, 3), 20);
            // The contributions at the typed rate were recalculated.
            EXPECT_GT(getD(false, 5, 12), before);
            cancel(p);   // leaving the button stores what the screen shows
            EXPECT_DOUBLE_EQ(getD(false, 15, 3), 8.64);
        },
        "Egenavgifter");
    click(103);
    // Had the first calculation given 0, the comparison inside the script would have held without
    // any contribution at the year's rate.
    EXPECT_GT(before, 0);
}

// ---- interest on the final tax

TEST_F(PersonTaxDialogs, DecisionDateGivesThePaymentDay)
{
    // The expected days fit the first 12th or 26th at least 90 days after the decision, with the
    // 17th in January and August and the 27th in December. 15 February 2008 plus 90 days is 15
    // May, so 26 May; 5 October 2007 leads to 3 January and so 17 January.
    const std::pair<const char*, const char*> cases[] = {
        {"20080215", "20080526"}, {"20080205", "20080512"}, {"20071005", "20080117"},
        {"20071120", "20080226"}, {"20070510", "20070817"}, {"20070920", "20071227"}};
    for (bool ny : {false, true}) {
        answerer.onDialog([&cases](DialogProbe& p) {
            for (auto [decision, payment] : cases) {
                enter(p, 142, decision);
                p.focus(143);
                EXPECT_EQ(p.text(143), RWCString(payment)) << decision;
            }
            // An emptied decision date leaves the payment day as it was.
            enter(p, 142, "");
            p.focus(143);
            EXPECT_EQ(p.text(143), RWCString("20071227"));
            ok(p);
        });
        click(114, ny);
        RWCString day;
        // The last day reached in the dialog is also the one stored, in field 6 of group 20,
        // despite the emptied decision date.
        EXPECT_EQ(f().getFieldText(day, dialogField(ny, 20, 6), 1), RWCString("20071227")) << ny;
    }
}

// The two kinds of date react differently to a refusal. A bad decision date is thrown away
// together with the payment day derived from it; a bad base-rate date gives the same message but
// stays on the screen and in the form.
TEST_F(PersonTaxDialogs, InterestDatesAreChecked)
{
    answerer.onDialog([](DialogProbe& p) {
        // With no decision date the calculation takes the year's own dates.
        const RWCString decision = p.text(142), payment = p.text(143);
        EXPECT_FALSE(decision.isNull());
        enter(p, 142, "20071005");
        p.focus(143);
        EXPECT_EQ(p.text(143), RWCString("20080117"));
        // 31 February: refused, and the payment day goes with it.
        enter(p, 142, "20080231");
        p.focus(143);
        EXPECT_EQ(p.text(142), decision);
        EXPECT_EQ(p.text(143), payment);
        // A base-rate date with month 13 is refused but kept as typed.
        enter(p, 114, "20071301");
        p.focus(115);
        EXPECT_EQ(p.text(114), RWCString("20071301"));
        ok(p);
    });
    // Both answers are queued before the click, because the message boxes come up while the
    // dialog's script is running.
    answerer.answer(kit::mb::IdOk, "Felaktigt datum").answer(kit::mb::IdOk, "Felaktigt datum");
    click(114);
    EXPECT_EQ(answerer.questions().size(), 2u);
    for (const auto& q : answerer.questions())
        EXPECT_EQ(q.icon(), kit::mb::IconStop);
    RWCString text;
    EXPECT_EQ(f().getFieldText(text, dialogField(false, 20, 1), 1), RWCString("20071301"));
}

TEST_F(PersonTaxDialogs, InterestCalculationChoiceAndLabel)
{
    // Each button has a field of its own, 111 for 165 and 112 for 166. The second round has to
    // clear what the first one set.
    for (auto [button, manual, automatic] : {std::tuple{165, 1, 0}, std::tuple{166, 0, 1}}) {
        answerer.onDialog([button](DialogProbe& p) {
            p.check(button, true);
            ok(p);
        });
        click(114);
        EXPECT_EQ(getD(false, 20, 111), manual) << button;
        EXPECT_EQ(getD(false, 20, 112), automatic) << button;
    }
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_FALSE(p.isChecked(165));
        EXPECT_TRUE(p.isChecked(166));
        cancel(p);
    });
    click(114);

    // Nothing owed: the interest is on an excess, income interest. With a tax to pay it is cost
    // interest; both years label it at once.
    for (bool ny : {false, true}) {
        // The income drives the label through the calculation. With 0 there is no tax to pay, and
        // with 500000 there is. The label is read on opening, before any control has been left.
        setD(ny, 11, 1, 0);
        answerer.onDialog([](DialogProbe& p) {
            EXPECT_EQ(p.text(2010), RWCString("Intäktsränta"));
            EXPECT_FALSE(p.isEnabled(100));
            cancel(p);
        });
        click(114, ny);
        setD(ny, 11, 1, 500000);
        answerer.onDialog([](DialogProbe& p) {
            EXPECT_EQ(p.text(2010), RWCString("Kostnadsränta"));
            cancel(p);
        });
        click(114, ny);
    }
}

// The twins share one layout: the same controls in the same order, but for the places where the
// years differ.
TEST(PersonTaxDialogResources, TwinsShareTheirControls)
{
    // The two sets name the controls that exist in one year only. They are left out of the
    // comparison, so a new difference between twins has to be listed here or the test fails.
    struct Pair {
        int thisYear, nextYear;
        std::set<int> onlyThisYear, onlyNextYear;
    };
    const Pair pairs[] = {{708, 689, {}, {}},   {729, 728, {}, {}}, {718, 698, {208, 209}, {176}},
                          {717, 697, {}, {}},   {723, 703, {}, {}}, {735, 736, {}, {}},
                          {744, 745, {}, {}},   {724, 704, {}, {}}, {747, 746, {}, {}},
                          {726, 727, {}, {}},   {710, 691, {}, {}}, {738, 739, {}, {}},
                          {720, 700, {}, {}},   {716, 737, {}, {}},
                          {721, 701, {124, 145, 185}, {119, 202, 203}},
                          {707, 688, {206, 207}, {118, 119}},
                          {713, 694, {118}, {123}},
                          {714, 695, {}, {}},   {715, 696, {}, {}}, {709, 690, {}, {}},
                          {719, 699, {}, {}},   {711, 692, {}, {}}, {712, 693, {}, {}},
                          {722, 702, {}, {}},   {725, 730, {}, {}}};
    using kit::gui::Resources;
    auto controls = [](int dialog, const std::set<int>& leftOut) {
        std::vector<std::tuple<int, int, unsigned>> out;
        const auto* d = Resources::dialog(dialog);
        EXPECT_NE(d, nullptr) << dialog;
        // A fatal assertion cannot be used in a function that returns a value, so a missing dialog
        // is reported above and yields an empty list here.
        if (!d)
            return out;
        // Controls with the number -1 cannot be told apart by number and are skipped. The rest are
        // compared by number, kind and style in resource order; texts and positions are not, so
        // the twins may word their labels differently.
        for (const auto& c : d->controls)
            if (c.id != -1 && !leftOut.count(c.id))
                out.emplace_back(c.id, static_cast<int>(c.kind), c.style);
        // OK, Avbryt and Hjälp with their pictures.
        for (auto [id, bitmap] : {std::pair{1, 357}, std::pair{2, 358}, std::pair{353, 361}}) {
            // The three standard buttons are checked in each dialog on its own, so twins that both
            // lack a picture do not pass merely by being alike.
            const auto* b = d->control(id);
            EXPECT_TRUE(b && b->bitmap == bitmap) << dialog << " " << id;
        }
        return out;
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(Resources::dialog(p.thisYear)->caption, Resources::dialog(p.nextYear)->caption);
        EXPECT_EQ(controls(p.thisYear, p.onlyThisYear), controls(p.nextYear, p.onlyNextYear)) << p.thisYear;
    }
}

} // namespace
