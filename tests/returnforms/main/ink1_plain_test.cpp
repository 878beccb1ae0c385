// 1MAN, INK1 on plain paper: what each page takes of the return's first INK1 at its recalculation.

#include "returnforms/main/INK1Plain.h"

#include "returnforms/main/INK1.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ink1::p1;
using ink1::p2;
namespace plain = ink1plain;

class Ink1PlainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"103000.ctl", "103005.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing);
        r.list().addForm(plain::FormNo, 1, 1, 0, 3, 0);
    }
    void recalculate()
    {
        C1MAN_1 one(&r.list(), plain::Page1, 1);
        one.recalculate();
        C1MAN_2 two(&r.list(), plain::Page2, 1);
        two.recalculate();
    }
    void zero(int fieldId) { r.form().setExplicitZeroOfInstance(fieldId, 1, 1); }
    bool markedZero(int fieldId) { return r.form().isExplicitZero(fieldId, 1) != 0; }

    returntest::ReturnData r;
};

TEST_F(Ink1PlainTest, CopiesTextsAmountsAndCorrectedValues)
{
    r.text(p1(7), "Eva Svensson");
    r.text(p1(9), "111 22 Stockholm");
    r.text(p1(200), "c/o Berg");
    r.set(p1(10), 5000);                    // own 011 empty: the pre-printed amount
    r.set(p1(12), 800), zero(p1(13));       // own 0 marked: 0
    r.set(p1(20), 900), r.set(p1(21), 950); // own above 0: the own amount
    r.set(p1(91), 1200), r.set(p1(62), 77); // 063's base is 091, not 062
    r.set(p1(29), 3100);
    r.set(p1(46), 40);
    r.set(p1(56), 1500);
    r.set(p2(28), 280), r.set(p2(111), 11);
    r.set(p2(129), 400), r.set(p2(130), 450);
    r.text(p2(151), "08-123456");
    r.set(plain::p1(17), 999); // typed into 1MAN: replaced by INK1's 0

    recalculate();
    EXPECT_EQ(r.str(plain::p1(7)), "Eva Svensson");
    EXPECT_EQ(r.str(plain::p1(9)), "111 22 Stockholm");
    EXPECT_EQ(r.str(plain::p1(200)), "c/o Berg");
    EXPECT_DOUBLE_EQ(r.get(plain::p1(11)), 5000);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(13)), 0);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(21)), 950);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(63)), 1200);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(62)), 77);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(29)), 3100);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(46)), 40);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(56)), 1500);
    EXPECT_DOUBLE_EQ(r.get(plain::p1(17)), 0);
    EXPECT_DOUBLE_EQ(r.get(plain::p2(28)), 280);
    EXPECT_DOUBLE_EQ(r.get(plain::p2(111)), 11);
    EXPECT_DOUBLE_EQ(r.get(plain::p2(130)), 450);
    EXPECT_EQ(r.str(plain::p2(151)), "08-123456");
    r.expectNoFieldApiErrors();
}

TEST_F(Ink1PlainTest, CapitalGainAndLossEachTakeTheirOwnPair)
{
    struct Case {
        const char* what;
        double g44, g45, l54, l55;
        bool ownGainZero, notValid;
        double gain, loss;
        bool gainMarked, lossMarked;
    };
    const Case cases[] = {
        {"pre-printed both", 700, 0, 300, 0, false, false, 700, 300, false, false},
        {"changed gain keeps the pre-printed loss", 700, 500, 300, 0, false, false, 500, 300, false, false},
        {"changed loss keeps the pre-printed gain", 700, 0, 300, 100, false, false, 700, 100, false, false},
        {"gain changed to an explicit 0", 700, 0, 300, 0, true, false, 0, 300, false, false},
        {"047 marked: pre-printed amounts print as 0", 700, 0, 300, 0, false, true, 0, 0, true, true},
        {"047 marked, no pre-printed loss", 700, 0, 0, 0, false, true, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.set(p1(44), c.g44), r.set(p1(45), c.g45), r.set(p1(54), c.l54), r.set(p1(55), c.l55);
        r.form().setExplicitZeroOfInstance(p1(45), 1, c.ownGainZero ? 1 : 0);
        r.text(p1(47), c.notValid ? "X" : "");
        recalculate();
        EXPECT_DOUBLE_EQ(r.get(plain::p1(45)), c.gain);
        EXPECT_DOUBLE_EQ(r.get(plain::p1(55)), c.loss);
        EXPECT_EQ(markedZero(plain::p1(45)), c.gainMarked);
        EXPECT_EQ(markedZero(plain::p1(55)), c.lossMarked);
    }
    r.expectNoFieldApiErrors();
}

TEST_F(Ink1PlainTest, WithoutInk1NothingChanges)
{
    r.form().removeForm(ink1::FormNo, 1);
    r.set(plain::p1(11), 123);
    r.text(plain::p1(7), "kvar");
    recalculate();
    EXPECT_DOUBLE_EQ(r.get(plain::p1(11)), 123);
    EXPECT_EQ(r.str(plain::p1(7)), "kvar");
    r.expectNoFieldApiErrors();
}

// A return saved before INK1 held every field that 1MAN copies: the missing ones are passed over.
TEST_F(Ink1PlainTest, FieldsMissingOnInk1ArePassedOver)
{
    CFormInstance* ink1 = r.list().findForm(ink1::FormNo, 1);
    ASSERT_NE(ink1, nullptr);
    CPageValues* page = ink1->findPage(ink1::Page1);
    ASSERT_NE(page, nullptr);
    for (int no : {98, 10}) {
        CFieldValue* v = page->findField(no);
        ASSERT_NE(v, nullptr);
        page->fields.remove(v);
        delete v;
    }
    page->invalidateIndex();
    r.set(p1(11), 40);
    recalculate();
    EXPECT_DOUBLE_EQ(r.get(plain::p1(11)), 0);
    r.expectNoFieldApiErrors();
}

} // namespace
