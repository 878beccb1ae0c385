// The statements with the taxpayer's head: 2300 and its two copies, 2304, 2320, 2322, 2323 and the
// order form 2695, on the program's own pages.

#include "returnforms/supplementary/HeadStatements.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using returntest::type;
using returntest::typeText;

// Checks what the statement pages write by themselves: the taxpayer's head, the copies of 2300,
// the warning for a bad number and the mirrored fields of 2695. A test attaches a form to the
// return, builds its page object, recalculates or types a field, and reads the stored texts back.
// Messages collect in the main window's boxes, so tests clear them before typing a number they
// want judged. The 2300 copies are recalculated through a main window hook that the test supplies.
constexpr const char* kBadNumber = "Felaktigt person/organisationsnummer.";

class HeadStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files must be in the return's program folder before a page is built; overwriting
        // lets the copy succeed when one is already there.
        for (const char* f : {"424000.ctl", "424005.ctl", "424010.ctl", "422000.ctl", "421000.ctl", "423000.ctl",
                              "420000.ctl", "300000.ctl"})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing);
        r.mainWindow.taxpayer.namn = "Verkstad AB";
        r.mainWindow.taxpayer.gatuadress = "Storgatan 1";
        r.mainWindow.taxpayer.postnummer = "111 22";
        r.mainWindow.taxpayer.postort = "Stockholm";
        r.mainWindow.taxpayer.personalNo = "556000-1111";
    }
    int add(int formNo) { return r.attach(formNo, 0); }
    std::string text(int fieldId, int instance = 1) { return r.str(fieldId, instance).str(); }
    // Searches all collected boxes for the text, so a warning left from an earlier step would
    // count too.
    bool warned() const
    {
        for (const std::string& t : r.boxTexts())
            if (t.find(kBadNumber) != std::string::npos)
                return true;
        return false;
    }

    returntest::ReturnData r;
};

TEST_F(HeadStatementTest, EveryStatementWritesTheTaxpayerHead)
{
    using f2300::f;
    const int pages[] = {f2300::Page1, f2300::Page2, f2300::Page3, 422000, 421000, 423000, 420000};
    for (int page : pages) {
        SCOPED_TRACE(page);
        // The three 2300 pages belong to one form: the first pass adds it and the other two reuse
        // instance 1.
        const int n = r.list().findForm(page / 1000, 1) ? 1 : add(page / 1000);
        std::unique_ptr<CUxForm> p;
        switch (page) {
        case f2300::Page1: p = std::make_unique<C2300_1>(&r.list(), page, n); break;
        case f2300::Page2: p = std::make_unique<C2300_2>(&r.list(), page, n); break;
        case f2300::Page3: p = std::make_unique<C2300_3>(&r.list(), page, n); break;
        default: p = std::make_unique<C2304_1>(&r.list(), page, n); break;
        }
        p->recalculate();
        EXPECT_EQ(text(f(page, 1), n), "Verkstad AB");
        EXPECT_EQ(text(f(page, 2), n), "Storgatan 1");
        // Postal code and town are joined into one field with a blank between them.
        EXPECT_EQ(text(f(page, 3), n), "111 22 Stockholm");
        EXPECT_EQ(text(f(page, 4), n), "556000-1111");
    }
    r.expectNoFieldApiErrors();
}

TEST_F(HeadStatementTest, CopiesOf2300FollowPageOneExceptField48)
{
    using f2300::f;
    using f2300::Page1;
    // Only the second instance gets a filled page 1, so a copy taken from the wrong instance would
    // show.
    const int first = add(form::F2300), second = add(form::F2300);
    // Page 1 of the second instance: every copied field filled, and 48 on both sides.
    for (const f2300::CopiedField& c : f2300::kCopied) {
        // Each number field gets its own value, 100 + its number, so a value copied into the wrong
        // one is noticed.
        if (c.number)
            r.set(f(Page1, c.no), 100 + c.no, second);
        else
            r.text(f(Page1, c.no), c.no == 7 || c.no == 8 || (c.no >= 31 && c.no <= 38) ? "X" : "t", second);
    }
    r.text(f(Page1, 48), "egen 1", second);

    // Does the main window's part: recalculates the requested copy page for both instances, with
    // C2300_2 serving pages 2 and 3 alike.
    r.mainWindow.pageSetRecalculator = [&](int pageId) {
        for (int i : {first, second}) {
            C2300_2 page(&r.list(), pageId, i);
            page.recalculate();
        }
    };
    C2300_1 page1(&r.list(), Page1, second);
    // This one typed field must bring over the whole page, including the fields stored above
    // without a report, and request page 2 before page 3.
    typeText(page1, f(Page1, 16), "Anna Ek");
    EXPECT_EQ(r.mainWindow.recalculatedPageSets, (std::vector<int>{f2300::Page2, f2300::Page3}));

    for (int copy : {f2300::Page2, f2300::Page3}) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(text(f(copy, 16), second), "Anna Ek");
        for (const f2300::CopiedField& c : f2300::kCopied) {
            if (c.number)
                EXPECT_DOUBLE_EQ(r.get(f(copy, c.no), second), 100 + c.no) << c.no;
            else
                EXPECT_EQ(text(f(copy, c.no), second), text(f(Page1, c.no), second)) << c.no;
        }
        // Field 48 stays empty on the copies although page 1 holds "egen 1".
        EXPECT_EQ(text(f(copy, 48), second), "");
        EXPECT_EQ(text(f(copy, 1), first), "Verkstad AB");
    }
    r.expectNoFieldApiErrors();
}

TEST_F(HeadStatementTest, PersonalNumbersAreCheckedWhereTyped)
{
    struct Case {
        int formNo, pageId, fieldNo;
    };
    const Case cases[] = {{form::F2300, f2300::Page1, 15}, {form::F2304, 422000, 4}, {form::F2320, 421000, 4},
                          {form::F2322, 423000, 4},       {form::F2323, 420000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageId);
        const int n = add(c.formNo);
        // For example, page 422000 and field 4 give 422000004.
        const int id = c.pageId * 1000 + c.fieldNo;
        std::unique_ptr<CUxForm> page;
        // The four other forms, 2304 included, are checked through C2320_1.
        if (c.formNo == form::F2300)
            page = std::make_unique<C2300_1>(&r.list(), c.pageId, n);
        else
            page = std::make_unique<C2320_1>(&r.list(), c.pageId, n);
        r.mainWindow.boxes.clear();
        typeText(*page, id, "12345");
        EXPECT_TRUE(warned());
        r.mainWindow.boxes.clear();
        // Ten digits without a hyphen are accepted and stored as 640823-3234.
        typeText(*page, id, "6408233234");
        EXPECT_FALSE(warned());
        EXPECT_EQ(text(id, n), "640823-3234");
    }
}

TEST_F(HeadStatementTest, OrderForm2695MirrorsItsPairs)
{
    using f2695::f;
    const int n = add(form::F2695);
    C2695_1 page(&r.list(), f2695::Page, n);
    // Date and personal number get well-formed input. The others get a text with their own number,
    // such as v3 for field 3, so a mixed-up pair would show.
    for (const f2695::Pair& p : f2695::kPairs) {
        if (p.first == f2695::Date)
            typeText(page, f(p.first), "20060315");
        else if (p.first == f2695::PersonalNo)
            typeText(page, f(p.first), "640823-3234");
        else
            typeText(page, f(p.first), "v" + RWCString(std::to_string(p.first).c_str()));
        EXPECT_EQ(text(f(p.mirror), n), text(f(p.first), n)) << p.mirror;
        // Two empty fields would also be equal, so the mirror must hold something.
        EXPECT_NE(text(f(p.mirror), n), "");
    }

    // Typing into the mirror is undone at once.
    typeText(page, f(53), "annan adress");
    EXPECT_EQ(text(f(53), n), "v3");

    // A wrong number in the mirror is reported, then the mirror takes the first field's number again.
    r.mainWindow.boxes.clear();
    // Field 52 mirrors the personal number. The check has to see 12345 before the first field's
    // number is put back, or no warning would appear.
    typeText(page, f(52), "12345");
    EXPECT_TRUE(warned());
    EXPECT_EQ(text(f(52), n), "640823-3234");

    // A field outside the pairs stays alone.
    typeText(page, f(9), "Kalle");
    EXPECT_EQ(text(f(9), n), "Kalle");
    r.expectNoFieldApiErrors();
}

} // namespace
