// BPF and BPFAB on the program's own pages: the reversal of the oldest reserves first with typed
// reversals and their warnings, the profit bases and maxima, BPF's link and opening values from its
// N1, N2 or N3A, and BPFAB's cascade and reserve limit.

#include "returnforms/appendices/BPF.h"

#include "forms/model/FormNumbers.h"
#include "forms/model/MainWindowIface.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using returntest::Num;

namespace {

class ReserveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* page : {"730000.ctl", "830000.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / page, r.programFolder() / page,
                                       std::filesystem::copy_options::overwrite_existing);
        // What BPF reads of its parent forms.
        r.writePage(150000, {{67, Num}, {68, Num}, {96, Num}});
        r.writePage(150005, {{905, Num}, {906, Num}, {907, Num}, {908, Num}, {909, Num}, {910, Num}});
        r.writePage(155000, {{960, Num}, {961, Num}, {962, Num}, {963, Num}, {964, Num}, {966, Num}});
        r.writePage(155005, {{48, Num}, {49, Num}, {64, Num}});
        r.writePage(196000, {{36, Num}, {38, Num}, {41, Num}});
        r.writePage(196010, {{960, Num}, {961, Num}, {962, Num}, {963, Num}, {964, Num}, {965, Num}});
    }
    // Every field the forms reach is on their shipped pages.
    void TearDown() override { r.expectNoFieldApiErrors(); }
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    std::string boxTexts() const
    {
        std::string all;
        for (const auto& b : r.mainWindow.boxes)
            all += std::string(b.text.data(), b.text.length()) + "|";
        return all;
    }
    // The command's field: the active window's current field.
    void at(int pageId, int fieldId, int instance)
    {
        window.pageId = pageId;
        window.instance = instance;
        window.currentFieldId = fieldId;
        r.mainWindow.activeFormWindow = &window;
    }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
};

using namespace bpf;

TEST_F(ReserveTest, BpfReversesTheOldestReservesFirst)
{
    const int n = r.attach(form::BPF, 0);
    CBPF_1 page(&r.list(), Page, n);
    type(page, f(16), 10000);
    type(page, f(11), 20000);
    type(page, Reversal, 25000);
    EXPECT_DOUBLE_EQ(r.get(f(24), n), 10000);
    EXPECT_DOUBLE_EQ(r.get(f(25), n), 15000);
    for (int no : {26, 27, 28, 51})
        EXPECT_DOUBLE_EQ(r.get(f(no), n), 0) << no;
    EXPECT_DOUBLE_EQ(r.get(f(30), n), 0);
    EXPECT_DOUBLE_EQ(r.get(f(31), n), 5000);
    EXPECT_DOUBLE_EQ(r.get(f(15), n), 30000);
    EXPECT_DOUBLE_EQ(r.get(f(29), n), 25000);
    EXPECT_DOUBLE_EQ(r.get(f(35), n), 5000);
    EXPECT_TRUE(r.mainWindow.boxes.empty());

    // A typed 1997 reversal above what is left: every row from 1997 on is warned about, then the
    // computed value replaces it.
    type(page, f(25), 18000);
    EXPECT_EQ(boxTexts(), "Återfört belopp 1996/1997 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-1998 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-1999 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-2000 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-2001 överstiger återföringen enligt beräkningen ovan|");
    EXPECT_DOUBLE_EQ(r.get(f(25), n), 15000);
    EXPECT_FALSE(r.form().isUserEntered(f(25), n));

    // A typed reversal within what is left stays, and the later rows take the rest.
    type(page, f(12), 8000);
    r.mainWindow.boxes.clear();
    type(page, f(25), 9000);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    EXPECT_DOUBLE_EQ(r.get(f(25), n), 9000);
    EXPECT_DOUBLE_EQ(r.get(f(26), n), 6000);
    EXPECT_DOUBLE_EQ(r.get(f(32), n), 2000);

    // Above the row's own opening value: the second text; the later rows, whose sums now pass the
    // total, get one box each.
    r.mainWindow.boxes.clear();
    type(page, f(24), 12000);
    EXPECT_EQ(boxTexts(), "Återfört belopp 1996 överstiger ingående värde 1996|"
                          "Återfört belopp 1996-1998 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-1999 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-2000 överstiger återföringen enligt beräkningen ovan|"
                          "Återfört belopp 1996-2001 överstiger återföringen enligt beräkningen ovan|");
    EXPECT_DOUBLE_EQ(r.get(f(24), n), 10000);
    EXPECT_DOUBLE_EQ(r.get(f(25), n), 9000);
    EXPECT_DOUBLE_EQ(r.get(f(26), n), 6000);

    // A total above the openings is lowered to them without a word.
    r.mainWindow.boxes.clear();
    type(page, Reversal, 50000);
    EXPECT_DOUBLE_EQ(r.get(Reversal, n), 38000);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

TEST_F(ReserveTest, BpfProfitBaseMaximumAndCommand)
{
    const int n = r.attach(form::BPF, 0);
    CBPF_1 page(&r.list(), Page, n);
    type(page, f(16), 10000);
    type(page, Result, 100000);
    type(page, Reversal, 1);
    EXPECT_DOUBLE_EQ(r.get(Base, n), 100001);
    EXPECT_DOUBLE_EQ(r.get(Maximum, n), 30000);
    type(page, Reserve, 20000);
    EXPECT_DOUBLE_EQ(r.get(AfterReserve, n), 80001);
    EXPECT_DOUBLE_EQ(r.get(ReserveCopy, n), 20000);
    EXPECT_DOUBLE_EQ(r.get(f(35), n), 9999 + 20000);
    // "Sätt maximal periodiseringsfond": 30 % of the base, not rounded.
    EXPECT_EQ(page.hasFieldAction(Reserve), 1);
    at(Page, Reserve, n);
    page.runFormCommand(MaximumCommand);
    EXPECT_DOUBLE_EQ(r.get(Reserve, n), 30000.3);
    EXPECT_DOUBLE_EQ(r.get(AfterReserve, n), 70000.7);
    EXPECT_DOUBLE_EQ(r.get(ReserveCopy, n), 30000.3);
    EXPECT_DOUBLE_EQ(r.get(f(35), n), 9999 + 30000.3);
    // A loss gives no maximum and nothing after the reserve.
    type(page, Result, -50000);
    EXPECT_DOUBLE_EQ(r.get(Maximum, n), 0);
    EXPECT_DOUBLE_EQ(r.get(AfterReserve, n), 0);
}

TEST_F(ReserveTest, BpfLinksToItsParentAndFetchesItsOpenings)
{
    struct Case {
        int formNo;
        int plus, minus;
        int linkField;
        const char* text;
        int openingFirst;
    };
    const Case cases[] = {
        {form::N1, 150000096, 150000067, 150000068, "Gå till blankett N1", 150005905},
        {form::N2, 155005048, 155005064, 155005049, "Gå till blankett N2", 155000960},
        {form::N3A, 196000036, 196000041, 196000038, "Gå till blankett N3A", 196010960},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // A second instance of the form that this BPF does not belong to.
        const int other = r.attach(k.formNo, 1);
        const int parent = r.attach(k.formNo, 1);
        r.set(k.plus, 90000, parent);
        r.set(k.minus, 4000, parent);
        r.set(k.plus, 1, other);
        r.set(k.openingFirst, 7000, parent);
        r.set(k.openingFirst, 555, other);
        const int n = r.attach(form::BPF, r.form().getAttachmentNumber(k.formNo, parent));

        CBPF_1 page(&r.list(), Page, n);
        ASSERT_TRUE(page.hasLink());
        page.recalculate();
        EXPECT_DOUBLE_EQ(r.get(Result, n), 86000);
        EXPECT_EQ(r.str(Link, n), k.text);
        EXPECT_EQ(page.hasFieldAction(Link), 1);
        r.mainWindow.posted.clear();
        page.fieldAction(Link, {});
        ASSERT_EQ(r.mainWindow.posted.size(), 1u);
        EXPECT_EQ(r.mainWindow.posted.back().msg, mainmsg::GotoField);
        EXPECT_EQ(r.mainWindow.posted.back().wParam, static_cast<std::uintptr_t>(parent));
        EXPECT_EQ(r.mainWindow.posted.back().lParam, k.linkField);

        // The right-click menu names the parent and goes there too.
        r.mainWindow.posted.clear();
        r.mainWindow.popupAnswers.push_back(formcmd::LinkFirst);
        page.fieldPopupMenu(Link, {});
        EXPECT_EQ(r.mainWindow.popups.back().items.at(0).text, k.text);
        ASSERT_EQ(r.mainWindow.posted.size(), 1u);
        EXPECT_EQ(r.mainWindow.posted.back().lParam, k.linkField);

        // The box fetches the parent's opening values and locks the fields.
        r.form().setFieldText(FetchBox, "X", n);
        page.fieldChanged(FetchBox);
        EXPECT_DOUBLE_EQ(r.get(f(16), n), 7000);
        EXPECT_EQ(r.enabledState(f(16)), 0);
        type(page, Reversal, 3000);
        EXPECT_DOUBLE_EQ(r.get(f(24), n), 3000);
        EXPECT_DOUBLE_EQ(r.get(f(30), n), 4000);
        // Changed openings reach the rows at the next recalculation.
        r.set(k.openingFirst, 2000, parent);
        page.recalculate();
        EXPECT_DOUBLE_EQ(r.get(Reversal, n), 2000);
        EXPECT_DOUBLE_EQ(r.get(f(24), n), 2000);
        EXPECT_DOUBLE_EQ(r.get(f(30), n), 0);
        r.form().setFieldText(FetchBox, "", n);
        page.fieldChanged(FetchBox);
        EXPECT_EQ(r.enabledState(f(16)), 1);
    }
}

TEST_F(ReserveTest, BpfWithoutParentKeepsItsTypedResult)
{
    const int n1 = r.attach(form::N1, 1);
    r.set(150000096, 90000, n1);
    const int n = r.attach(form::BPF, 0);
    CBPF_1 page(&r.list(), Page, n);
    EXPECT_FALSE(page.hasLink());
    type(page, Result, 12345);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(Result, n), 12345);
    EXPECT_EQ(page.hasFieldAction(Link), 0);
    r.mainWindow.posted.clear();
    page.fieldAction(Link, {});
    EXPECT_TRUE(r.mainWindow.posted.empty());

    // In a return that is not a person's, an attached BPF has no link either.
    const int other = r.attach(form::BPF, r.form().getAttachmentNumber(form::N1, n1));
    r.list().removeForm(form::INK1, 1);
    r.list().addForm(form::INK2, 1, 1, 0, 1, 0);
    CBPF_1 company(&r.list(), Page, other);
    EXPECT_FALSE(company.hasLink());
}

using namespace bpfab;

TEST_F(ReserveTest, BpfabCascadeFromTheChangedStep)
{
    const int n = r.attach(form::BPFAB, 0);
    CBPFAB_1 page(&r.list(), bpfab::Page, n);
    auto v = [&](int no) { return r.get(bpfab::f(no), n); };
    type(page, Added, 400000);
    type(page, bpfab::f(30), 10000);
    type(page, bpfab::f(32), 2000);
    type(page, bpfab::f(36), 3000);
    EXPECT_DOUBLE_EQ(v(33), 15000);
    type(page, bpfab::f(22), 1000);
    type(page, bpfab::f(25), 500);
    EXPECT_DOUBLE_EQ(v(6), 1500);
    type(page, bpfab::f(34), 4000);
    type(page, bpfab::f(35), 6);
    // 400000 + 15000 + 0 + 6 - 1500 - 4000
    EXPECT_DOUBLE_EQ(v(9), 409506);
    EXPECT_DOUBLE_EQ(v(19), 102377);
    // A typed reserve within the maximum stays; above it the quarter of the base replaces it.
    type(page, bpfab::Reserve, 100000);
    EXPECT_DOUBLE_EQ(v(10), 100000);
    EXPECT_DOUBLE_EQ(v(11), 309506);
    EXPECT_DOUBLE_EQ(v(72), 100000);
    type(page, bpfab::Reserve, 110000);
    EXPECT_DOUBLE_EQ(v(10), 102376.5);
    EXPECT_FALSE(r.form().isUserEntered(bpfab::Reserve, n));
    type(page, bpfab::Reserve, 0);
    EXPECT_DOUBLE_EQ(v(10), 0);
    // "Sätt maximal periodiseringsfond" is offered once there is a maximum, and sets the quarter.
    EXPECT_EQ(page.hasFieldAction(bpfab::Reserve), 1);
    at(bpfab::Page, bpfab::Reserve, n);
    page.applyFraction(0);
    EXPECT_DOUBLE_EQ(v(10), 102376.5);
    // A negative base: no maximum, and a positive reserve goes to 0.
    type(page, Added, -500000);
    EXPECT_DOUBLE_EQ(v(19), 0);
    EXPECT_DOUBLE_EQ(v(10), 0);
    EXPECT_DOUBLE_EQ(v(11), 0);
    EXPECT_EQ(page.hasFieldAction(bpfab::Reserve), 0);
}

TEST_F(ReserveTest, BpfabReversalWarnsOnlyForTheChangedRow)
{
    const int n = r.attach(form::BPFAB, 0);
    CBPFAB_1 page(&r.list(), bpfab::Page, n);
    auto v = [&](int no) { return r.get(bpfab::f(no), n); };
    type(page, bpfab::f(20), 5000);
    type(page, bpfab::f(13), 8000);
    type(page, bpfab::f(18), 1000);
    // 008 above the openings is lowered when it changes itself.
    type(page, bpfab::Reversal, 20000);
    EXPECT_DOUBLE_EQ(v(8), 14000);
    EXPECT_DOUBLE_EQ(v(9), 14000);
    EXPECT_DOUBLE_EQ(v(52), 5000);
    EXPECT_DOUBLE_EQ(v(53), 8000);
    EXPECT_DOUBLE_EQ(v(58), 1000);
    EXPECT_DOUBLE_EQ(v(17), 14000);
    EXPECT_DOUBLE_EQ(v(57), 14000);
    EXPECT_DOUBLE_EQ(v(51), 0);
    type(page, bpfab::Reversal, 10000);
    EXPECT_DOUBLE_EQ(v(53), 5000);
    EXPECT_DOUBLE_EQ(v(58), 0);
    EXPECT_DOUBLE_EQ(v(47), 3000);
    EXPECT_DOUBLE_EQ(v(60), 1000);
    EXPECT_TRUE(r.mainWindow.boxes.empty());

    type(page, bpfab::f(58), 900);
    EXPECT_EQ(boxTexts(), "Återfört belopp 2000-2005 överstiger återföringen enligt beräkningen ovan|");
    EXPECT_DOUBLE_EQ(v(58), 0);
    r.mainWindow.boxes.clear();
    type(page, bpfab::f(53), 4000);
    EXPECT_TRUE(r.mainWindow.boxes.empty());
    EXPECT_DOUBLE_EQ(v(53), 4000);
    EXPECT_DOUBLE_EQ(v(58), 1000);
    type(page, bpfab::f(52), 6000);
    EXPECT_EQ(boxTexts(), "Återfört belopp 2000 överstiger ingående värde 2000|");
    EXPECT_DOUBLE_EQ(v(52), 5000);
}

// Each row of both forms warns with its own texts about its own fields.
TEST_F(ReserveTest, EveryRowWarnsWithItsOwnTexts)
{
    auto text = [](const char* t) { return std::string(t) + "|"; };
    for (std::size_t i = 0; i < std::size(reserves::BpfRows); ++i) {
        SCOPED_TRACE(i);
        const int n = r.attach(form::BPF, 0);
        CBPF_1 page(&r.list(), bpf::Page, n);
        const reserves::Row& row = reserves::BpfRows[i];
        type(page, row.opening, 1000);
        type(page, bpf::Reversal, 1000);
        EXPECT_DOUBLE_EQ(r.get(row.reversed, n), 1000);
        EXPECT_DOUBLE_EQ(r.get(row.remaining, n), 0);
        // Above the total: this row and every later one say so.
        r.mainWindow.boxes.clear();
        type(page, row.reversed, 1200);
        std::string expected;
        for (std::size_t k = i; k < std::size(reserves::BpfRows); ++k)
            expected += text(reserves::BpfRows[k].aboveComputation);
        EXPECT_EQ(boxTexts(), expected);
        EXPECT_DOUBLE_EQ(r.get(row.reversed, n), 1000);
    }
    for (const reserves::Row& row : reserves::BpfabRows) {
        SCOPED_TRACE(row.reversed);
        const int n = r.attach(form::BPFAB, 0);
        CBPFAB_1 page(&r.list(), bpfab::Page, n);
        page.setFieldValue(row.opening, 1000);
        page.setFieldValue(bpfab::Reversal, 5000);
        r.mainWindow.boxes.clear();
        type(page, row.reversed, 1500);
        EXPECT_EQ(boxTexts(), text(row.aboveOpening));
        EXPECT_DOUBLE_EQ(r.get(row.reversed, n), 1000);
        EXPECT_DOUBLE_EQ(r.get(row.remaining, n), 0);
        page.setFieldValue(bpfab::Reversal, 800);
        r.mainWindow.boxes.clear();
        type(page, row.reversed, 900);
        EXPECT_EQ(boxTexts(), text(row.aboveComputation));
        EXPECT_DOUBLE_EQ(r.get(row.reversed, n), 800);
        EXPECT_DOUBLE_EQ(r.get(row.remaining, n), 200);
    }
}

TEST_F(ReserveTest, BpfabHeadAndLinkToR2)
{
    r.mainWindow.taxpayer.namn = "Holm Bygg AB";
    r.mainWindow.taxpayer.personalNo = "556677-8899";
    r.mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    const int n = r.attach(form::BPFAB, 0);
    CBPFAB_1 page(&r.list(), bpfab::Page, n);
    page.recalculate();
    EXPECT_EQ(r.str(bpfab::Name, n), "Holm Bygg AB");
    EXPECT_EQ(r.str(bpfab::Number, n), "556677-8899");
    EXPECT_EQ(r.str(bpfab::FiscalYear, n), "20060101-20061231");
    EXPECT_EQ(r.str(bpfab::Link, n), "R21");
    EXPECT_EQ(r.enabledState(Added), 1);
    // A typed fiscal year stays; a wrong one is emptied with the message.
    r.form().setFieldText(bpfab::FiscalYear, "20060701-20070630", n);
    page.recalculate();
    EXPECT_EQ(r.str(bpfab::FiscalYear, n), "20060701-20070630");
    r.form().setFieldText(bpfab::FiscalYear, "2006", n);
    page.fieldChanged(bpfab::FiscalYear);
    EXPECT_EQ(boxTexts(), "Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD).|");
    EXPECT_EQ(r.str(bpfab::FiscalYear, n), "");

    // Choosing "Gå till R2" in the link's menu opens R2 instance 1.
    r.mainWindow.popupAnswers.push_back(formcmd::LinkFirst);
    page.fieldAction(bpfab::Link, {});
    ASSERT_EQ(r.mainWindow.popups.size(), 1u);
    EXPECT_EQ(r.mainWindow.popups.back().items.size(), 1u);
    ASSERT_EQ(r.mainWindow.posted.size(), 1u);
    EXPECT_EQ(r.mainWindow.posted.back().wParam, 1u);
    EXPECT_EQ(r.mainWindow.posted.back().lParam, R2Target);
}

} // namespace
