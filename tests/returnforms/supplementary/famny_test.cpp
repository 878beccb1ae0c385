// The next-year family form: FAM's household figures from next year's tax calculation (910) and the
// rules where next year differs.
#include "FamFixture.h"

#include <gtest/gtest.h>

using namespace famtest;

namespace {

constexpr int p2(int no) { return famny::Page2 * 1000 + no; }
constexpr int p3(int no) { return famny::Page3 * 1000 + no; }
constexpr int p4(int no) { return famny::Page4 * 1000 + no; }

struct NextYear : FamData {
    NextYear() { list().addForm(form::FAMNY, 1, 51, 0, 1, 0); }
    RWCString member(const char* name, const char* number, std::initializer_list<std::pair<int, double>> values,
                     bool withTax = true)
    {
        return saveReturn(name, number, true, withTax, fam::ReturnVersion, values, form::SBNE, form::FAMNY);
    }
};

} // namespace

TEST(FamNextYear, LimitUsesReducedColumnsUnclampedAndNegativeIncome)
{
    NextYear r;
    r.list().addForm(form::SBNE, 1, 60, 0, 1, 0);
    for (const auto& [field, value] : std::initializer_list<std::pair<int, double>>{
             {910005002, 200000}, {910000022, -5000}, {910005089, 150000}, {910005091, -40000},
             {910005090, 20000}, {910000101, 10000}, {910005030, 100}})
        r.set(field, value);
    const RWCString spouse = r.member("make", Spouse, {{910005002, 100000}, {910005089, -100}});
    const RWCString child = r.member("barn", Child, {{910005002, 50000}, {910000022, -1000}, {910005089, -2000},
                                                    {910000101, 300}});
    // A member with only this year's tax calculation does not count next year.
    const RWCString old = r.saveReturn("gammal", Child, true, true, fam::ReturnVersion, {{900005002, 99999}});
    r.text(famny::rowPath(2), spouse.data());
    r.text(famny::rowPath(3), child.data());
    r.text(famny::rowPath(4), old.data());
    CFAMNY_2 page(&r.list(), famny::Page2, 1);
    page.recalculate();
    for (const auto& [field, value] : std::initializer_list<std::pair<int, double>>{
             {1, 200000}, {2, -5000}, {3, 117000}, {11, 100000}, {13, 60000}, {21, 50000}, {22, -1000},
             {23, 29400}, {40, 150000}, {41, -40000}, {44, 140000}, {50, -100}, {60, -2000}, {63, 300}, {64, -1700}})
        EXPECT_DOUBLE_EQ(r.get(p2(field)), value) << field;
}

TEST(FamNextYear, PropertyCeilingWithAndWithoutNextYearsTaxCalculation)
{
    NextYear r;
    CFAMNY_3 page(&r.list(), famny::Page3, 1);
    page.recalculate();
    EXPECT_EQ(r.str(p3(41)), "X");
    ASSERT_FALSE(r.mainWindow.boxes.empty());
    EXPECT_NE(r.mainWindow.boxes.back().text.index("Ingen skatteberäkning"), RW_NPOS);

    // With a tax calculation the rate follows 910000107 and the wealth part counts the members.
    r.list().addForm(form::SBNE, 1, 60, 0, 1, 0);
    r.set(910000107, 1);
    r.set(910005030, 2000000);
    r.set(910010011, 500000);
    r.text(famny::rowPath(2), r.member("make", Spouse, {{910005030, 1000000}}).data());
    page.recalculate();
    EXPECT_EQ(r.str(p3(41)), "X");
    EXPECT_DOUBLE_EQ(r.get(p3(45)), 1.0);
    EXPECT_DOUBLE_EQ(r.get(p3(34)), 0.04 * 0.15 * 2500000);
}

TEST(FamNextYear, WealthPageTakesPropertyTaxOfMembersAndGuardsZeroShare)
{
    // Without its own tax calculation the open return's page 3 leaves its property tax empty.
    NextYear r;
    const RWCString spouse = r.member("make", Spouse, {});
    // The spouse's own page 3 carries its property tax.
    r.engine.engine->rewriteLinkedReturn(spouse, [](CForm2Dlist& l, std::int32_t) {
        CVtForm f(&l, famny::Page3, 1);
        f.setFieldValue(312010052, 4321, 1);
        f.setFieldValue(312010044, 4321, 1);
        return true;
    });
    r.text(famny::rowPath(2), spouse.data());
    CFAMNY_4 page(&r.list(), famny::Page4, 1);
    page.recalculate();
    EXPECT_DOUBLE_EQ(r.get(p4(40)), 4321);
    EXPECT_DOUBLE_EQ(r.get(p4(22)), 0);
    EXPECT_DOUBLE_EQ(r.get(p4(35)), 0);

    r.set(102000130, 3000);
    r.set(312010060, 50);
    page.calcFamilyWealthTax();
    EXPECT_DOUBLE_EQ(r.get(p4(22)), 6000);
}

TEST(FamNextYear, RateBeforeATaxCalculationFollowsThePreliminaryReturn)
{
    NextYear r;
    r.writePage(410005, {{25, returntest::Chk}, {26, returntest::Chk}});
    CFAMNY_3 page(&r.list(), famny::Page3, 1);
    // Without form 4314 the full rate; with it, its boxes decide; neither box keeps the full rate.
    page.calcPropertyTaxCap();
    EXPECT_EQ(r.str(p3(41)), "X");
    r.list().addForm(form::F4314, 1, 70, 0, 1, 0);
    struct Case {
        const char* full;
        const char* half;
        const char* box41;
        const char* box42;
    };
    for (const Case& c : {Case{"", "X", "", "X"}, Case{"X", "", "X", ""}, Case{"", "", "X", ""}}) {
        r.text(410005025, c.full);
        r.text(410005026, c.half);
        page.calcPropertyTaxCap();
        EXPECT_EQ(r.str(p3(41)), c.box41) << c.full << c.half;
        EXPECT_EQ(r.str(p3(42)), c.box42) << c.full << c.half;
    }
    // This year's form reads no 4314.
    r.text(410005026, "X");
    CFAM_3 thisYear(&r.list(), fam::Page3, 1);
    thisYear.calcPropertyTaxCap();
    EXPECT_EQ(r.str(310010041), "X");
}
