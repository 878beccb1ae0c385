#include "RulesFixture.h"

using namespace checktest;

namespace {

class BusinessCheckRun : public RulesFixture {};

// A sole trader's return with faults on K10, N1, N2, N6, RN2 and INK1: a whole run as the form
// manager asks for it numbers the findings in the order of the driver's table, and opening one
// goes to its field.
TEST_F(BusinessCheckRun, FindingsAreNumberedInTheDriversOrderAndOpenAtTheirFields)
{
    addInk1();
    set(102000010, 10000);
    set(102000032, 12000);
    const int n1 = attach(form::N1, 1);
    set(150000068, 40000, n1), set(150000096, 100000, n1);
    attach(form::N2, 1);
    set(156000030, 10, attach(form::RN2, 1));
    const int n6 = attach(form::N6, attachmentOf(form::N1, n1));
    set(185000031, 100, n6), set(185000071, 50, n6);
    const int k10 = attach(form::K10, 1);
    text(205000006, "556036-0793", k10);
    text(205000007, "X", k10), set(205005055, 10, k10);

    const std::vector<Seen> expected = {
        {"Varning", "Vid SRU-exporten av blankett K10 har du inte valt det bästa alternativet inför 2008 års taxering",
         1},
        {"Fel", "Deklarationen innehåller både N1 och N2 blanketter, endast en är tillåten", 2},
        {"Fel", "Övergångsposten på blankett N6-1 skiljer sig mellan kolumn A och B", 3},
        {"Varning", "Räkenskapschemat går inte jämt ut på blankett RN2-1", 4},
        {"Fel", "Avsättning till periodiseringsfond överstiger 30 % av inkomsten på blankett N1-1", 5},
        {"Varning", "Inkomst av tjänst är lägre än yrkat allmänt avdrag", 6},
        {"Varning", "Kryss för att beräkna maximal nedsättning av egenavgifter saknas på blankett 1 sid 2", 7},
    };
    EXPECT_EQ(run(), expected);
    // The same return checked again: the same remarks under the same numbers.
    EXPECT_EQ(run(), expected);
    // Errors only: the numbers stay those of the whole run.
    EXPECT_EQ(run(remarkfilter::Errors), (std::vector<Seen>{expected[1], expected[2], expected[4]}));

    // Opening the N6 remark goes to the transition item of that N6.
    run();
    int n6Remark = 0;
    for (const RemarkRecord& r : readRemarks(list()))
        if (r.number == 3)
            n6Remark = r.instance;
    ASSERT_NE(n6Remark, 0);
    mainWindow.clearRecords();
    CINFO page(&list(), infofield::Page, n6Remark);
    page.recalculate();
    ASSERT_EQ(mainWindow.posted.size(), 1u);
    EXPECT_EQ(mainWindow.posted[0].msg, mainmsg::GotoField);
    EXPECT_EQ(mainWindow.posted[0].wParam, static_cast<std::uintptr_t>(n6));
    EXPECT_EQ(mainWindow.posted[0].lParam, 185000031);
}

} // namespace
