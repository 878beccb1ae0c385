#include "FamFixture.h"

#include <gtest/gtest.h>

using namespace famtest;
using namespace fam;

namespace {

constexpr int p2(int no) { return Page2 * 1000 + no; }

struct Expect {
    int field;
    double value;
};

void expectAll(FamData& r, std::initializer_list<Expect> values)
{
    for (const Expect& e : values)
        EXPECT_DOUBLE_EQ(r.get(p2(e.field)), e.value) << e.field;
}

} // namespace

TEST(FamLimit, HouseholdTaxesAgainstSixtyPerCentOfItsIncome)
{
    FamData r;
    r.list().addForm(form::SBCU, 1, 60, 0, 1, 0);
    for (const auto& [field, value] : std::initializer_list<std::pair<int, double>>{
             {900005002, 200000}, {900000022, -5000}, {900005106, 0}, {900005033, 150000}, {900005007, 40000},
             {900005008, 20000}, {900000101, 10000}, {900005030, 100}, {900005031, 50}, {900005032, 50}})
        r.set(field, value);
    // The spouse's reduced columns are clamped; the further members' sums only at the end.
    const RWCString spouse = r.saveReturn("make", Spouse, true, true, ReturnVersion,
                                          {{900005002, 100000}, {900000022, 10000}, {900005106, 1},
                                           {900005089, -100}, {900005091, -50}, {900005090, 30000},
                                           {900000101, 5000}});
    const RWCString child = r.saveReturn("barn", Child, true, true, ReturnVersion,
                                         {{900005002, 50000}, {900005033, -2000}, {900005007, 1000},
                                          {900005008, 500}});
    r.text(SpousePath, spouse.data());
    r.text(rowPath(3), child.data());
    r.text(rowPath(4), (r.folder + "\\saknas.dk7").data());
    CFAM_2 page(&r.list(), Page2, 1);
    page.recalculate();
    expectAll(r, {{1, 200000}, {2, 0}, {3, 120000}, {11, 100000}, {12, 10000}, {13, 66000}, {21, 50000},
                  {23, 30000}, {30, 216000}});
    expectAll(r, {{40, 150000}, {41, 40000}, {42, 20000}, {43, 10000}, {44, 220000}, {50, 0}, {51, 0},
                  {52, 30000}, {54, 35000}, {60, 0}, {61, 1000}, {62, 500}, {64, 1500}, {70, 256500}});
    expectAll(r, {{82, 40500}, {83, 20250}, {85, 10125}, {87, 10125}});
    expectAll(r, {{90, 20250}, {91, 129750}, {92, 0}, {100, 0}, {101, 40000}, {111, 20000}});
    EXPECT_EQ(r.str(p2(32)), Declarant);

    // The spouse's file no longer counts: its figures go and the status line names it.
    r.saveReturn("make", Spouse, true, true, 20064, {{900005002, 100000}});
    page.recalculate();
    expectAll(r, {{11, 0}, {12, 0}, {13, 0}, {50, 0}, {52, 0}, {54, 0}});
    bool named = false;
    for (const RWCString& t : r.mainWindow.statusTexts)
        named = named || t.index("make.dk7") != RW_NPOS;
    EXPECT_TRUE(named);
}

TEST(FamLimit, ExcessTakesAtMostHalfOfTheFirstColumn)
{
    struct Case {
        double c1, c2, c3, excess;
        double r1, left2, r2, r3, rest;
    };
    const Case cases[] = {
        {10000, 3000, 5000, 12000, 5000, 7000, 3000, 4000, 0},
        {10000, 3000, 1000, 20000, 5000, 15000, 3000, 1000, 11000},
        {10000, 3000, 5000, 2000, 2000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FamData r;
        r.set(p2(40), c.c1);
        r.set(p2(41), c.c2);
        r.set(p2(42), c.c3);
        r.set(p2(83), c.excess);
        CFAM_2 page(&r.list(), Page2, 1);
        page.recalcLimit();
        expectAll(r, {{90, c.r1}, {91, c.c1 - c.r1}, {92, c.left2}, {100, c.r2}, {110, c.r3}, {112, c.rest}});
    }
}
