// BBF on the program's own page: the year rules, the price basis with the old-car floor, the parts
// and the value rounded down, the reductions for distance and months, and the car picked from the
// table.

#include "returnforms/appendices/BBF.h"

#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace bbf;

namespace {

class BbfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / "700000.ctl", r.programFolder() / "700000.ctl",
                                   std::filesystem::copy_options::overwrite_existing);
        r.list().addForm(700, 1, 2, 0, 1, 0);
    }
    void TearDown() override { carTableChooser() = nullptr; }
    void type(int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    void typeText(int fieldId, const char* text)
    {
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }
    double get(int fieldId) { return page.getFieldValue(fieldId); }

    returntest::ReturnData r;
    CBBF_1 page{&r.list(), Page, 1};
};

TEST_F(BbfTest, NewPageTicksThe2007RulesForBothCars)
{
    page.recalculate();
    EXPECT_EQ(page.isXSet(Rules2007), 1);
    EXPECT_EQ(page.isXSet(Rules2007 + Car2), 1);
    EXPECT_EQ(page.isXSet(Rules2008), 0);
}

TEST_F(BbfTest, BenefitValueByCase)
{
    struct Case {
        const char* what;
        const char* car;
        double price;
        bool rules2008;
        double distance, months;
        double basis, before, value;
    };
    const Case cases[] = {
        // 11 910 + 7 335 + 26 797.5 + 450 = 46 492.5.
        {"the worked example", "Volvo V70 2006", 300000, false, 0, 0, 300000, 46400, 46400},
        {"an old car gets four price base amounts", "Saab 9-3 2001", 100000, false, 0, 0, 158800, 30000, 30000},
        {"one year younger keeps its price", "Saab 9-3 2002", 100000, false, 0, 0, 100000, 23300, 23300},
        {"2999 km: no reduction", "Volvo V70 2006", 300000, false, 2999, 0, 300000, 46400, 46400},
        {"3000 km: a quarter off", "Volvo V70 2006", 300000, false, 3000, 0, 300000, 46400, 34800},
        {"six months and the distance", "Volvo V70 2006", 300000, false, 3000, 6, 300000, 46400, 17400},
        {"twelve months: no reduction", "Volvo V70 2006", 300000, false, 0, 12, 300000, 46400, 46400},
        // 12 090 + 300 000 x 0.0354 x 0.75 = 7 965 + 27 000 = 47 055.
        {"the 2008 rules", "Volvo V70 2006", 300000, true, 0, 0, 300000, 47000, 47000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : {Rules2007, Rules2008, Distance, Months, PriceBasis})
            page.clearField(id);
        page.setFieldText(Model, c.car);
        typeText(c.rules2008 ? Rules2008 : Rules2007, "X");
        type(Distance, c.distance);
        type(Months, c.months);
        type(Price, c.price);
        EXPECT_DOUBLE_EQ(get(PriceBasis), c.basis);
        EXPECT_DOUBLE_EQ(get(BasePart), c.rules2008 ? 12090 : 11910);
        EXPECT_DOUBLE_EQ(get(Before), c.before);
        EXPECT_DOUBLE_EQ(get(Value), c.value);
    }
    // The example's parts.
    page.setFieldText(Model, "Volvo V70 2006");
    typeText(Rules2007, "X");
    page.clearField(Rules2008);
    type(Distance, 0);
    type(Months, 0);
    type(Price, 300000);
    EXPECT_DOUBLE_EQ(get(InterestPart), 7335);
    EXPECT_DOUBLE_EQ(get(LowPart), 26797.5);
    EXPECT_DOUBLE_EQ(get(HighPart), 450);
    EXPECT_EQ(page.lastModelYear(), 2006);
    // Additions and deductions, the 120 % one scaled.
    type(Added, 1000);
    type(Deducted, 300);
    type(Added120, 1000);
    EXPECT_DOUBLE_EQ(get(Added120Value), 1200);
    EXPECT_DOUBLE_EQ(get(Value), 48300);
}

TEST_F(BbfTest, NoPriceBasisEmptiesTheComputedFields)
{
    page.setFieldValue(Value, 500);
    type(Extras, 1000);
    EXPECT_DOUBLE_EQ(get(ExtrasCopy), 1000);
    EXPECT_DOUBLE_EQ(get(PriceBasis), 0);
    EXPECT_DOUBLE_EQ(get(Value), 0);
}

TEST_F(BbfTest, CarFromTheTableBySecondCarsYear)
{
    int askedYear = 0;
    carTableChooser() = [&](CarRecord& car, int year) {
        askedYear = year;
        const char* model = "Volvo V70 2.4";
        std::memset(car.bytes.data(), ' ', car.bytes.size());
        std::memcpy(car.bytes.data(), model, std::strlen(model));
        std::memcpy(car.bytes.data() + CarRecord::arOffset, "2005", 4);
        std::memcpy(car.bytes.data() + CarRecord::nyprisOffset, "  312 500", 9);
        return true;
    };
    typeText(Rules2008 + Car2, "X");
    type(Pick + Car2, 0);
    EXPECT_EQ(askedYear, 2);
    RWCString text;
    page.getFieldText(text, Model + Car2);
    EXPECT_EQ(text.length(), 55u);
    EXPECT_EQ(text(50), " 2005");
    EXPECT_DOUBLE_EQ(get(Price + Car2), 312500);
    EXPECT_DOUBLE_EQ(get(PriceBasis + Car2), 312500);
    EXPECT_GT(get(Value + Car2), 0);
    // Cancelled: nothing changes.
    carTableChooser() = [](CarRecord&, int) { return false; };
    type(Pick + Car2, 0);
    EXPECT_DOUBLE_EQ(get(Price + Car2), 312500);
}

} // namespace
