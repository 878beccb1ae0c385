#include "returnforms/testing/TaxReturnFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class TaxTransfer : public taxtest::TaxReturnFixture {
protected:
    // The transfer as a result page runs it (the page object over its own page id).
    void basic(int pageId)
    {
        CVtForm page(&list(), pageId, 1);
        page.transferBasuppgifterToSkatteberakning(pageId);
    }
    void amounts(int pageId)
    {
        CVtForm page(&list(), pageId, 1);
        page.setRecalculating(1);
        page.transferDeklarationToSkatteberakning(pageId);
    }
};

TEST_F(TaxTransfer, BasicDataFromTheTaxpayerAndFromBas)
{
    auto& t = mainWindow.taxpayer;
    t.kommun = "Pajala";
    t.lkfKod = "1737 01";
    t.kommunalskatt = 34.1;
    t.civilstand = 1; // jointly taxed
    basic(930000);
    basic(932000);
    for (int d : {900, 910}) {
        EXPECT_EQ(str(d * 1000000 + 1), "Eva Svensson") << d;
        EXPECT_EQ(str(d * 1000000 + 7), "1737 01") << d;
        EXPECT_DOUBLE_EQ(get(d * 1000000 + 8), 34.1) << d;
        for (int no : {14, 15, 92})
            EXPECT_EQ(get(d * 1000000 + no), 0) << d << " " << no;
    }
    EXPECT_EQ(get(900000168), 1); // support area A, read without the space
    EXPECT_EQ(get(910000168), 0); // next year has no support area

    // An empty code, or a support-area choice the user made, leaves the flag alone.
    t.lkfKod = "";
    set(900000168, 7);
    basic(930000);
    EXPECT_EQ(get(900000168), 7);
    t.lkfKod = "258404";
    f().setUserEnteredOfInstance(931011204, 1, 1);
    basic(930000);
    EXPECT_EQ(get(900000168), 7);

    // Next year from BAS: its rates and its civil status.
    list().addForm(294, 1, 0, 0, 1, 0);
    text(294000002, "Eva Berg");
    text(294000010, "Dödsbo");
    set(294000015, 31.5);
    basic(932000);
    EXPECT_EQ(str(910000001), "Eva Berg");
    EXPECT_DOUBLE_EQ(get(910000008), 31.5);
    EXPECT_EQ(get(910000015), 1);

    // A company page writes its two identity fields and no rate. The shipped company page has no
    // field 008, where a write would show a box; on a page with one the value stays.
    const bool rateField = f().isNumericField(905000008, 1) != 0;
    if (rateField)
        set(905000008, 5);
    basic(934000);
    EXPECT_EQ(str(905000013), "Eva Svensson");
    EXPECT_EQ(str(905000014), "640823-3234");
    if (rateField) {
        EXPECT_EQ(get(905000008), 5);
    }
}

TEST_F(TaxTransfer, CompanyIncomeInWholeTensTowardZero)
{
    list().addForm(135, 1, 1, 0, 1, 0);
    struct Case {
        double profit, loss, income;
    };
    for (const Case& c : {Case{0, 1234, -1230}, Case{1239, 0, 1230}, Case{5000, 1, 4990}}) {
        set(135000012, c.profit);
        set(135000013, c.loss);
        amounts(934000);
        EXPECT_EQ(get(905000001), c.income) << c.profit << " " << c.loss;
    }
    set(135000037, 800);
    set(135000038, 0);
    f().setExplicitZero(135000038, 1);
    set(135000933, 4400);
    amounts(934000);
    EXPECT_EQ(get(905000007), 0); // the correction, an explicit zero, wins
    EXPECT_EQ(get(934000013), 4400);

    // Next year from the preliminary-tax forms: INK2 is not read.
    text(936000042, "X");
    amounts(936000);
    EXPECT_EQ(get(915000001), 0);
    EXPECT_EQ(str(915000013), "Eva Svensson");
}

TEST_F(TaxTransfer, FoundationFormedBefore1997CountsAsOld)
{
    list().addForm(190, 1, 1, 0, 1, 0);
    set(190000036, 9000);
    struct Case {
        const char* formed;
        double old, young;
    };
    for (const Case& c : {Case{"19961231", 9000, 0}, Case{"19970101", 0, 9000}, Case{"", 0, 9000}}) {
        text(190000010, c.formed);
        amounts(938000);
        EXPECT_EQ(get(920000012), c.old) << c.formed;
        EXPECT_EQ(get(920000020), c.young) << c.formed;
    }
    amounts(940000);
    EXPECT_EQ(get(925000020), 9000);
}

TEST_F(TaxTransfer, StormFelledTimber)
{
    list().addForm(135, 1, 1, 0, 1, 0);
    // Without an application the totals keep their values.
    set(905005140, 11);
    amounts(934000);
    EXPECT_EQ(get(905005140), 11);

    struct Case {
        const char* owner;
        double a, b, c, q2, q3, reduction;
    };
    const Case cases[] = {
        {"640823-3234", 300, 100, 0, 0, 0, 50 * 100},     // growth below 200 counts as 200
        {"640823-3234", 300, 250, 100, 5, 0, 50 * 150},   // no share denominator: whole
        {"640823-3234", 300, 250, 100, 0, 4, 0},          // a share of 0
        {"640823-3234", 300, 250, 300, 1, 2, 50 * 300 * 0.5}, // growth under the limit: all of it
        {"550101-1234", 300, 250, 0, 1, 1, 0},            // someone else's: skipped
    };
    for (const Case& c : cases) {
        list().removeForm(356, 1);
        const int i = add(356);
        text(356000001, c.owner, i);
        set(356000050, c.a, i);
        set(356000047, c.b, i);
        set(356000900, c.c, i);
        set(356000002, c.q2, i);
        set(356000003, c.q3, i);
        amounts(934000);
        const bool own = RWCString(c.owner) == "640823-3234";
        EXPECT_EQ(get(905005140), own ? c.a : 0) << c.a << " " << c.b;
        EXPECT_EQ(get(905005141), own ? c.b : 0);
        EXPECT_DOUBLE_EQ(get(905005142), c.reduction) << c.b << " " << c.c << " " << c.q2 << "/" << c.q3;
    }
}

TEST_F(TaxTransfer, SmallAmountsFromControlStatementsOrInk1)
{
    addInk1();
    // Without KL: INK1's three amounts under 1000.
    set(102000027, 500);
    set(102005028, 1200);
    set(102005029, 999);
    amounts(930000);
    EXPECT_EQ(get(900000124), 1499);

    // KL attached: every instance counts, also one attached elsewhere; 1000 itself does not.
    const int k1 = attach(535, 1);
    const int k2 = attach(535, 1);
    const int k3 = add(535);
    set(535000004, 100, k1);
    set(535000025, 1000, k1);
    set(535000007, 200, k2);
    set(535000010, 999, k3);
    amounts(930000);
    EXPECT_EQ(get(900000124), 1299);

    set(900000141, 1);
    set(535000004, 1, k1);
    amounts(930000);
    EXPECT_EQ(get(900000124), 1299);
}

TEST_F(TaxTransfer, Ink1AmountsAndThePropertyRule)
{
    addInk1();
    set(102000010, 412345);
    set(102000981, 2000);
    set(102000016, 5000);
    amounts(930000);
    // Pension-qualifying wages: a multiple of 100, never below 0.
    EXPECT_EQ(get(900000123), 406300);
    EXPECT_EQ(get(900000028), 412345);
    set(102000010, 0);
    amounts(930000);
    EXPECT_EQ(get(900000123), 0);
    // An empty decision date stays empty: the engine takes the year's own.
    EXPECT_EQ(str(900000112), "");
    text(900000112, "20071210");
    amounts(930000);
    EXPECT_EQ(str(900000112), "20071210");

    set(102000080, 900000);
    set(102000083, 700000);
    text(102000930, "X");
    text(102000931, "X");
    amounts(930000);
    EXPECT_EQ(get(900000132), 700000);
    EXPECT_EQ(get(900000107), 0);
    set(102000092, 50000);
    amounts(930000);
    EXPECT_EQ(get(900000132), 50000);
    EXPECT_EQ(get(900000107), 0);

    // The same INK1 next year.
    amounts(932000);
    EXPECT_EQ(get(910000132), 50000);
    EXPECT_EQ(get(910000171), 0);
}

TEST_F(TaxTransfer, EnvironmentalInstallation)
{
    addInk1();
    struct Case {
        double cost;
        const char* box31;
        const char* box30;
        double reduction;
    };
    for (const Case& c : {Case{60000, "X", "", 10000}, Case{60000, "", "X", 15000}, Case{20000, "", "X", 3000},
                          Case{10000, "X", "", -1}}) {
        list().removeForm(418, 1);
        add(418);
        set(418000100, c.cost);
        text(418000031, c.box31);
        text(418000030, c.box30);
        set(900005069, -1);
        amounts(930000);
        EXPECT_EQ(get(900005069), c.reduction) << c.cost;
        EXPECT_EQ(get(900000158), c.cost);
    }
}

TEST_F(TaxTransfer, NextYearFromThePreliminaryForms)
{
    addInk1();
    set(102000908, 777);
    text(932000042, "X");

    // 4301 alone: only its own field is cleared, then taken from it.
    add(415);
    set(415000012, 5000);
    set(910000020, 44);
    amounts(932000);
    EXPECT_EQ(get(910000032), 5000);
    EXPECT_EQ(get(910000020), 44);
    EXPECT_EQ(get(910000069), 0); // INK1 is not read
    list().removeForm(415, 1);

    // 4302: both civil-status boxes end unmarried-not; the business deductions by their limits.
    add(411);
    text(411000008, "X");
    text(411000007, "X");
    set(411000010, 100000);
    set(411000043, 3000);
    set(411000040, 9000);
    set(411000061, 20000);
    set(411000062, -5000);
    set(411000060, 1);
    amounts(932000);
    EXPECT_EQ(get(910000014), 0);
    EXPECT_EQ(get(910000017), 99000);
    EXPECT_EQ(get(910000051), 15000);
    EXPECT_EQ(get(910010011), 3000000);
    list().removeForm(411, 1);

    // 4620 for someone born in 1940: no pension-qualifying wages; only its fields are cleared.
    mainWindow.taxpayer.personalNo = "400101-1234";
    add(412);
    set(412005046, 80000);
    set(910000019, 66);
    amounts(932000);
    EXPECT_EQ(get(910000123), 0);
    EXPECT_EQ(get(910000017), 80000);
    EXPECT_EQ(get(910000019), 66);

    // 4314 after 4620: its values stand; passive income by its box.
    add(410);
    set(410000017, 70000);
    text(410000021, "X");
    amounts(932000);
    EXPECT_EQ(get(910000019), 70000);
    EXPECT_EQ(get(910000018), 0);
}

TEST_F(TaxTransfer, CompanyAndFoundationFromThePreliminaryForms)
{
    text(936000042, "X");
    add(410);
    set(410005006, 1000);
    text(410000016, "ogiltig");
    add(412);
    set(412005036, 111);
    set(410000017, 222);
    amounts(936000);
    EXPECT_EQ(get(915000001), 222); // 4314 after 4620
    EXPECT_EQ(get(915000002), 1000); // an invalid period counts as a whole year
    text(410000016, "20070101-20070630");
    amounts(936000);
    EXPECT_NEAR(get(915000002), 500, 10);

    text(940000046, "X");
    amounts(940000);
    EXPECT_EQ(get(925000001), 222);
}

} // namespace

namespace {

// Hands out a return whose data form holds the given figures, by path; other paths are unreadable.
struct FamilyEngine : ReturnFileEngine {
    struct Return {
        std::int32_t version = 20074;
        int dataForm = 900;
        double spouse = 0, municipal = 0, state = 0, limitedState = 0;
    };
    std::map<std::string, Return> returns;
    int readProjectFromFile(const RWCString&, CForm2Dlist&) override { return 0; }
    int readLinkedReturn(const RWCString& path, CForm2Dlist& list, std::int32_t& version) override
    {
        const std::string p = path.data();
        auto it = returns.find(p.substr(p.find_last_of('\\') + 1));
        if (it == returns.end())
            return 0;
        const Return& r = it->second;
        list.addForm(r.dataForm, 1, 0, 0, 3, 0);
        CVtForm w(&list, 0, 0);
        const int shift = r.dataForm == 910 ? 10000000 : 0;
        w.setFieldValue(900000049 + shift, r.spouse, 1);
        w.setFieldValue(900000101 + shift, r.municipal, 1);
        w.setFieldValue(900005008 + shift, r.state, 1);
        w.setFieldValue(900005090 + shift, r.limitedState, 1);
        version = r.version;
        return 1;
    }
};

class LinkedReturns : public TaxTransfer {
protected:
    RWCString file(const char* name)
    {
        env().writeFile(std::string("data/veltoran/") + name, "x");
        return kit::testing::TempEnvironment::text(env().dataFolder()) + "\\" + name;
    }
    // A result page clears the family block before the family form's returns are read.
    struct Page : CVtForm {
        using CVtForm::CVtForm;
        void resetCalculationFields() override
        {
            for (int id = 910010052; id <= 910010093; ++id)
                setFieldValue(id, 0, 1);
        }
    };
    void link(int pageId)
    {
        Page page(&list(), pageId, 1);
        page.setRecalculating(1);
        page.transferLinkedReturnsToSkatteberakning(pageId);
    }
    FamilyEngine engine;
};

TEST_F(LinkedReturns, FamilyFormSlotsAndVersions)
{
    mainWindow.engine = &engine;
    list().addForm(312, 1, 0, 0, 1, 0);
    const RWCString child = file("barn.dk7");
    engine.returns["barn.dk7"] = {20074, 910, 4000, 12000, 300, 900};
    text(312000009, child.data());
    set(910000050, 55);
    link(932000);
    EXPECT_EQ(get(910000050), 55); // the first slot is empty
    EXPECT_EQ(get(910000051), 4000);
    EXPECT_EQ(get(910010058), 12000);
    EXPECT_EQ(get(910010060), 300);
    set(910005106, 1); // the limitation rule: the limited state tax
    link(932000);
    EXPECT_EQ(get(910010060), 900);

    // An older program's return is skipped.
    engine.returns["barn.dk7"].version = 20064;
    link(932000);
    EXPECT_EQ(get(910000051), 0);
    EXPECT_EQ(get(910010058), 0);
    mainWindow.engine = nullptr;
}

TEST_F(LinkedReturns, SpousePathPrefersTheFileNamedOnInk1)
{
    mainWindow.engine = &engine;
    addInk1();
    const RWCString named = file("make.dk7");
    engine.returns["make.dk7"] = {20074, 900, 7000, 1, 2, 3};
    // 640823-3234's own file by the naming rule would be another one.
    file("64082332.dk7");
    engine.returns["64082332.dk7"] = {20074, 900, 9000, 1, 2, 3};
    text(102000004, "640823-3234");
    link(930000);
    EXPECT_EQ(get(900000050), 9000);
    text(102000943, named.data());
    link(930000);
    EXPECT_EQ(get(900000050), 7000);
    EXPECT_EQ(get(900010054), 2); // the state tax, not the limited one, on the spouse path
    mainWindow.engine = nullptr;
}

} // namespace
