// K3, BAR and K4C: their computations and warnings, the K4 refresh of BAR, the menus, and what K4
// and INK1 take of them.

#include "ShippedPagesFixture.h"

#include "returnforms/capital/BAR.h"
#include "returnforms/capital/K3.h"
#include "returnforms/capital/K4C.h"
#include "returnforms/main/INK1.h"

using captest::type;
using captest::typeText;

namespace {

class SmallFormsTest : public ::testing::Test {
protected:
    captest::ShippedPagesReturn r;
};

void tick(CVtForm& page, int fieldId)
{
    page.setFieldText(fieldId, "X");
    page.fieldChanged(fieldId);
}

TEST_F(SmallFormsTest, K3DeductionsSurplusAndShare)
{
    using k3::f;
    const int n = r.attach(form::K3, 1);
    CK3_1 page(&r.list(), k3::Page1, n);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 0) << "opening computes nothing";
    tick(page, f(10));
    type(page, f(24), 60000);
    EXPECT_DOUBLE_EQ(r.get(f(26), n), 60000);
    EXPECT_DOUBLE_EQ(r.get(f(27), n), 4000);
    EXPECT_DOUBLE_EQ(r.get(f(28), n), 12000);
    EXPECT_DOUBLE_EQ(r.get(f(32), n), 44000);
    type(page, f(910), 50);
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 22000);
    // Bostadsrätt in place of the own home: no 20 %; its deduction counts without a warning.
    tick(page, f(12));
    EXPECT_EQ(r.s(f(10), n), "");
    EXPECT_DOUBLE_EQ(r.get(f(28), n), 0);
    type(page, f(29), 20000);
    EXPECT_DOUBLE_EQ(r.get(f(32), n), 36000);
    EXPECT_EQ(r.boxTexts(), "");
    // The wrong box: the warning, and the amount still counts.
    tick(page, f(10));
    type(page, f(29), 20000);
    EXPECT_EQ(r.boxTexts(), "Bostadsrätt ej förkryssat|");
    EXPECT_DOUBLE_EQ(r.get(f(32), n), 24000);
    type(page, f(31), 100);
    EXPECT_EQ(r.boxTexts(), "Bostadsrätt ej förkryssat|Arbets- eller uppdragsgivare eller eget bolag ej förkryssat|");
    // Employer as tenant: no fixed deduction and no 20 %.
    tick(page, f(18));
    EXPECT_DOUBLE_EQ(r.get(f(27), n), 0);
    EXPECT_DOUBLE_EQ(r.get(f(28), n), 0);
    // A share above 100 % warns; 033 stays as computed.
    r.mainWindow.boxes.clear();
    type(page, f(910), 150);
    EXPECT_DOUBLE_EQ(r.get(f(33), n), 1.5 * r.get(f(32), n));
    EXPECT_EQ(r.boxTexts(), "Den skatteskyldiges andel överstiger den totala andelen.|");
    // Income only from other sources: the other warning.
    r.mainWindow.boxes.clear();
    type(page, f(910), 100);
    page.setFieldValue(f(25), 10000);
    type(page, f(24), 0);
    type(page, f(29), 1000);
    EXPECT_EQ(r.boxTexts(), "Ej inmatning vid avyttring av alster|");
    // A small income: the fixed deduction is the income; 050 x 051 is the rent.
    tick(page, f(16));
    page.setFieldValue(f(25), 0);
    type(page, f(24), 3000);
    EXPECT_DOUBLE_EQ(r.get(f(27), n), 3000);
    page.setFieldValue(f(50), 4000);
    type(page, f(51), 12);
    EXPECT_DOUBLE_EQ(r.get(f(24), n), 48000);
    EXPECT_DOUBLE_EQ(r.get(f(26), n), 48000);
    // INK1 takes 033.
    C1_1 ink1(&r.list(), ink1::Page1, 1);
    ink1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(46)), r.get(f(33), n));
}

TEST_F(SmallFormsTest, K3BoxesDatesAndLink)
{
    using k3::f;
    const int n = r.attach(form::K3, 1);
    CK3_1 page(&r.list(), k3::Page1, n);
    typeText(page, f(9), "20060101-20060630");
    EXPECT_EQ(r.s(f(8), n), "X");
    EXPECT_EQ(r.s(f(7), n), "");
    tick(page, f(7));
    EXPECT_EQ(r.s(f(9), n), "");
    EXPECT_EQ(r.s(f(8), n), "");
    typeText(page, f(22), "20060915");
    EXPECT_EQ(r.s(f(21), n), "X");
    tick(page, f(23));
    EXPECT_EQ(r.s(f(22), n), "");
    EXPECT_EQ(r.s(f(21), n), "");
    EXPECT_EQ(page.hasFieldAction(f(900)), 1);
    page.fieldPopupMenu(f(900), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14100:Gå till huvudblankett Allmän självdeklaration|");
    page.fieldAction(f(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 102000046));
}

TEST_F(SmallFormsTest, BarRowsTruncatedTotalsAndTheK4Refresh)
{
    using bar::f;
    const int k1 = r.attach(form::K1, 1);
    const int k4 = r.attach(form::K4, r.form().getAttachmentNumber(form::K1, k1));
    const int n = r.attach(form::BAR, 0);
    CBAR_1 page(&r.list(), bar::Page1, n);
    // Without a K4 of its own the BAR counts nowhere: K4's line stays empty.
    page.setFieldValue(f(13), 10000.60);
    type(page, f(14), 9000.90);
    EXPECT_NEAR(r.get(f(15), n), 999.70, 1e-9);
    EXPECT_DOUBLE_EQ(r.get(f(263), n), 10000);
    EXPECT_DOUBLE_EQ(r.get(f(264), n), 9000);
    EXPECT_DOUBLE_EQ(r.get(f(265), n), 999) << "each term truncated";
    page.setFieldValue(f(253), 5000);
    type(page, f(254), 7500);
    EXPECT_DOUBLE_EQ(r.get(f(255), n), 0);
    EXPECT_DOUBLE_EQ(r.get(f(256), n), 2500);
    EXPECT_DOUBLE_EQ(r.get(f(266), n), 2500);
    EXPECT_DOUBLE_EQ(r.get(k4::p4(155), k4), 0);

    // Attached to K4: any change, the check box 005 too, refreshes K4 page 4.
    r.list().findForm(form::BAR, n)->parentAttachmentNo = r.form().getAttachmentNumber(form::K4, k4);
    tick(page, f(5));
    EXPECT_EQ(r.s(k4::p4(154), k4), "Beräkning enligt BAR");
    EXPECT_DOUBLE_EQ(r.get(k4::p4(155), k4), 15000);
    EXPECT_DOUBLE_EQ(r.get(k4::p4(158), k4), 2500);
    // Ditto from row 2 on, and the date check.
    typeText(page, f(11), "+");
    EXPECT_EQ(r.s(f(11), n), "+");
    typeText(page, f(11), "SO 1050");
    typeText(page, f(21), "\"");
    EXPECT_EQ(r.s(f(21), n), "SO 1050");
    typeText(page, f(12), "2006");
    EXPECT_EQ(r.s(f(12), n), "");
    page.recalculate();
    EXPECT_EQ(r.s(f(3), n), "2006");
}

TEST_F(SmallFormsTest, BarMenuAndLink)
{
    using bar::f;
    const int n = r.attach(form::BAR, 0);
    CBAR_1 page(&r.list(), bar::Page1, n);
    page.fieldPopupMenu(f(910), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14199:Skapa ny blankett K4|");
    r.at(f(910), n);
    r.mainWindow.popupAnswers = {14199};
    page.fieldPopupMenu(f(910), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 225015169));
    const int k4 = r.attach(form::K4, 0);
    page.fieldPopupMenu(f(910), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14100:Gå till blankett K4 bilaga (" +
                                std::to_string(r.form().getAttachmentNumber(form::K4, k4)) +
                                ")|14199:Skapa ny blankett K4|");
    page.fieldAction(f(910), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(1, 225015169));
}

TEST_F(SmallFormsTest, K4cComputationsAndWhatOthersTake)
{
    using namespace k4c;
    const int k1 = r.attach(form::K1, 1);
    const int k4 = r.attach(form::K4, r.form().getAttachmentNumber(form::K1, k1));
    const int n = r.attach(form::K4C, r.form().getAttachmentNumber(form::K4, k4));
    CK4C_1 one(&r.list(), Page1, n);
    CK4C_2 two(&r.list(), Page2, n);
    one.setFieldValue(p1(16), 600000);
    type(one, p1(13), 500000);
    EXPECT_DOUBLE_EQ(r.get(p1(34), n), 0);
    type(one, p1(13), 700000);
    EXPECT_DOUBLE_EQ(r.get(p1(34), n), 100000);
    type(two, p2(22), 100);
    type(two, p2(23), 150);
    type(two, p2(26), 20);
    EXPECT_DOUBLE_EQ(r.get(p2(24), n), -50);
    EXPECT_DOUBLE_EQ(r.get(p2(28), n), -30);
    type(two, p2(35), 0.5);
    type(two, p2(37), 1000);
    type(two, p2(38), 400);
    type(two, p2(42), 9);
    const double expected[] = {500, 200, 500, 200};
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(r.get(p2(39 + k), n), expected[k]) << 39 + k;
    type(two, p2(25), 5);
    type(two, p2(27), 7);
    // Any form command recomputes page 2.
    r.set(p2(22), 200, n);
    two.runFormCommand(14000);
    EXPECT_DOUBLE_EQ(r.get(p2(28), n), 70);

    // K4 takes 015 and 028 (a loss here), INK1 016 + 029 + 042.
    r.set(p1(15), 3000, n);
    r.set(p2(22), 0, n);
    two.recalculate();
    CK4_1 k4page(&r.list(), k4::Page1, k4);
    k4page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(k4::p1(210), k4), 3000);
    EXPECT_DOUBLE_EQ(r.get(k4::p1(211), k4), 130);
    C1_1 ink1(&r.list(), ink1::Page1, 1);
    ink1.recalculate();
    EXPECT_DOUBLE_EQ(r.get(ink1::p1(29)), 600000 + 12 + 200);
}

TEST_F(SmallFormsTest, K4cPersonalNumberAndMenus)
{
    using namespace k4c;
    const int n = r.attach(form::K4C, 0);
    CK4C_1 one(&r.list(), Page1, n);
    typeText(one, p1(42), "5560000000");
    EXPECT_EQ(r.boxTexts(), "Felaktigt person/organisationsnummer.|");
    // INK1 instance 1 stands in the return; no K4 yet.
    one.fieldAction(p1(901), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14100:Gå till huvudblankett 1 |14198:Skapa ny blankett K4|");
    const int k4 = r.attach(form::K4, 0);
    one.fieldPopupMenu(p1(901), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14100:Gå till huvudblankett 1 |14101:Gå till blankett K4|");
    r.at(p1(901), n);
    struct Case {
        int chosen;
        std::pair<int, int> go;
    };
    const Case cases[] = {{14100, {1, 102000028}}, {14101, {k4, 225000006}}, {14198, {n, 225000006}},
                          {14199, {n, 102000028}}};
    for (const Case& c : cases) {
        r.mainWindow.popupAnswers = {c.chosen};
        one.fieldPopupMenu(p1(901), {1, 1});
        EXPECT_EQ(r.lastGoto(), c.go) << c.chosen;
    }
    // The direct links and the quiet fields.
    CK4C_2 two(&r.list(), Page2, n);
    const Case direct[] = {{p1(900), {1, 820000001}}, {p2(900), {1, 225000210}}, {p2(902), {1, 225000210}},
                           {p2(901), {1, 102000028}}, {p2(903), {1, 102000028}}};
    for (const Case& c : direct) {
        two.fieldAction(c.chosen, {1, 1});
        EXPECT_EQ(r.lastGoto(), c.go) << c.chosen;
    }
    const std::size_t popups = r.mainWindow.popups.size();
    for (int id : {p1(10), p1(12), p1(13), p2(24), p2(25)}) {
        EXPECT_EQ(two.hasFieldAction(id), 1) << id;
        EXPECT_EQ(two.fieldPopupMenu(id, {1, 1}), 1) << id;
    }
    EXPECT_EQ(r.mainWindow.popups.size(), popups);
}

} // namespace
