// SBSAMBO: the partner's tax calculation read from the partner's own saved return, and the page
// emptied whenever that return cannot be read as this year's.

#include "tax/pages/SBSAMBO.h"

#include "document/LinkedTaxpayerRead.h"
#include "forms/model/FormNumbers.h"
#include "returnforms/testing/DocumentFixture.h"
#include "kit/win/Paths.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>
#include <utility>

namespace {

using sbsambo::field;

// A second taxpayer's return is built in memory, saved as a real file through the fixture's own
// engine, and read back by the page through the path in its link field. A test therefore goes in a
// fixed order: save, link, recalculate, read the fields. Page objects are short-lived while the
// values stay in the form list, so the result of one recalculation is still there when the next
// begins. The engine pointer and the reader hook must be in place before the first recalculation,
// and the hook is taken out again at the end.
class PartnerPage : public taxtest::TaxReturnFixture {
protected:
    void SetUp() override
    {
        TaxReturnFixture::SetUp();
        // The first set names the fields that hold text, the second the boxes. A field read with
        // str has to be in the text set, as 126 and 141 are; 23 and 117 are left out because they
        // are read as numbers.
        page(sbsambo::Page, {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 126, 129, 141, 142, 143, 200, 201, 202, 210, 211, 212, 219, 220},
             {});
        page(930000, {30, 33, 50, 51, 52}, {40, 41, 42, 44, 45, 46});
        addInk1();
        list().addForm(form::SBSAMBO, 1, 0, 0, 3, 0);
        folder = returntest::returnsFolder(env());
        // The window borrows the engine, which document goes on owning.
        mainWindow.engine = document.engine.get();
        linkedTaxpayerReader() = readLinkedTaxpayer;
    }
    void TearDown() override
    {
        // The hook lives outside the fixture, so it is cleared here to keep later tests from
        // reading linked files by accident.
        linkedTaxpayerReader() = nullptr;
        TaxReturnFixture::TearDown();
    }

    struct Partner {
        // The defaults describe a return the page accepts. A test changes the version or the data
        // form to get one that it turns away.
        std::int32_t version = sbsambo::PartnerVersion;
        bool dataForm = true;
        std::initializer_list<std::pair<int, double>> values = {};
    };
    // The partner's return saved by the program's own engine; its path.
    RWCString savePartner(const char* name, const Partner& p)
    {
        ReturnDocument doc;
        doc.privatePart.setPersonalNo("600101-1235");
        doc.privatePart.setNamn("Anna Berg");
        doc.privatePart.setGatuadress("Ringvägen 5");
        doc.privatePart.setPostnummer("118 60");
        doc.privatePart.setPostort("Stockholm");
        doc.privatePart.setKommun("Stockholm");
        doc.privatePart.setForsamling("Högalid");
        doc.privatePart.setLkfKod("018019");
        // The three rates add up on the page: 30.5 + 1.0 + 0.25 gives the 31.75 expected in field
        // 23.
        doc.privatePart.setKommunalskatt(30.5);
        doc.privatePart.setKyrkoavgift(1.0);
        doc.privatePart.setBegravningsavgift(0.25);
        doc.formList.addForm(form::INK1, 1, 1, 0, 1, 0);
        if (p.dataForm) {
            doc.formList.addForm(form::SBCU, 1, 0, 0, 3, 0);
            doc.formList.addForm(930, 1, 0, 0, 3, 0);
            // One form object writes by full field id, so it also reaches other pages and form
            // 930. The id is the page times 1000 plus the field: 900005018 is field 18 of page
            // 900005.
            CVtForm data(&doc.formList, 900000, 1);
            for (const auto& [id, value] : p.values)
                data.setFieldValue(id, value, 1);
            data.setFieldText(930000030, "Kvarskatt", 1);
            data.setFieldText(930000050, "Anteckning", 1);
        }
        CPublicPart header("veltoran", p.version, 18);
        const RWCString path = folder + "\\" + name + ".dk7";
        // ASSERT cannot be used in a function that returns a value, so a failed save is reported
        // and the test goes on.
        EXPECT_EQ(document.engine->saveDocument(path, &header, &doc.privatePart, &doc.formList, 0), 1) << name;
        return path;
    }
    void link(const RWCString& path) { text(sbsambo::PartnerFileLink, path.data()); }
    void recalculate()
    {
        CSBSAMBO_1 page(&list(), sbsambo::Page, 1);
        page.recalculate();
    }

    returntest::Document document;
    RWCString folder;
};

TEST_F(PartnerPage, CopiesThePartnersReturn)
{
    // Two results are sums: 900 + 200 gives 1100 in field 101, and the five payments 10000 + 20000
    // + 30000 + 1000 + 2000 give 63000 in both 119 and 125. With none of the civil status marks
    // set, field 13 falls back to "Sambeskattad".
    link(savePartner("anna", {.values = {{900000017, 320000},
                                         {900000102, 900},
                                         {900000103, 200},
                                         {900005018, 88000},
                                         {900000032, 10000},
                                         {900000033, 20000},
                                         {900000069, 30000},
                                         {900000057, 1000},
                                         {900000058, 2000},
                                         {900000016, 1},
                                         {900005020, -4500}}}));
    recalculate();
    EXPECT_EQ(str(field(1)), "600101-1235");
    EXPECT_EQ(str(field(2)), "Anna Berg");
    EXPECT_EQ(str(field(4)), "118 60");
    EXPECT_EQ(str(field(5)), "Stockholm");
    EXPECT_EQ(str(field(11)), "Högalid");
    EXPECT_EQ(str(field(12)), "018019");
    EXPECT_EQ(str(field(13)), "Sambeskattad");
    EXPECT_EQ(str(field(14)), "JA");
    EXPECT_DOUBLE_EQ(get(field(23)), 31.75);
    EXPECT_DOUBLE_EQ(get(field(50)), 320000);
    EXPECT_DOUBLE_EQ(get(field(101)), 1100);
    EXPECT_DOUBLE_EQ(get(field(117)), 88000);
    EXPECT_DOUBLE_EQ(get(field(119)), 63000);
    EXPECT_DOUBLE_EQ(get(field(125)), 63000);
    EXPECT_DOUBLE_EQ(get(field(127)), -4500);
    EXPECT_EQ(str(field(126)), "Kvarskatt");
    EXPECT_EQ(str(field(141)), "Anteckning");
    EXPECT_EQ(str(field(212)), "Sida 1 av 1");
}

TEST_F(PartnerPage, CivilStatusAndWealthTaxRules)
{
    struct Case {
        std::initializer_list<std::pair<int, double>> values;
        const char* civil;
        double wealthTax;
    };
    // With 900005106 set the amount comes from 900005033, here 700. Without it 900005089 counts
    // instead, and a negative amount there becomes 0: -500 gives 0 and 300 gives 300.
    const Case cases[] = {
        {{{900000014, 1}, {900005106, 1}, {900005033, 700}, {900005089, -500}}, "Ensamstående", 700},
        {{{900000015, 1}, {900005033, 700}, {900005089, -500}}, "Dödsbo", 0},
        {{{900000092, 1}, {900005033, 700}, {900005089, 300}}, "Dödsbo 2002 eller tidigare", 300},
    };
    int n = 0;
    for (const Case& c : cases) {
        link(savePartner(("p" + std::to_string(++n)).c_str(), {.values = c.values}));
        recalculate();
        EXPECT_EQ(str(field(13)), c.civil);
        EXPECT_DOUBLE_EQ(get(field(104)), c.wealthTax) << c.civil;
    }
}

TEST_F(PartnerPage, AnUnreadablePartnerReturnEmptiesThePage)
{
    const RWCString good = savePartner("anna", {.values = {{900005018, 88000}}});
    const RWCString truncated = savePartner("kort", {.values = {{900005018, 88000}}});
    // Half the file is left, so it exists and opens but ends in the middle of its content.
    std::filesystem::resize_file(kit::resolve(truncated), std::filesystem::file_size(kit::resolve(truncated)) / 2);
    const struct {
        const char* what;
        RWCString path;
    } cases[] = {
        {"empty link", ""},
        {"missing file", folder + "\\saknas.dk7"},
        {"last year's return", savePartner("fjol", {.version = 20064, .values = {{900005018, 1}}})},
        {"an older version", savePartner("gammal", {.version = 20073, .values = {{900005018, 1}}})},
        {"no data form", savePartner("utan", {.dataForm = false})},
        {"truncated file", truncated},
        {"a folder", folder},
    };
    for (const auto& c : cases) {
        // The page is filled from the good return before each bad link. Otherwise the empty fields
        // below could simply be left over from the previous case and would prove nothing.
        link(good);
        recalculate();
        ASSERT_EQ(str(field(2)), "Anna Berg") << c.what;
        link(c.path);
        recalculate();
        EXPECT_EQ(str(field(2)), "") << c.what;
        EXPECT_EQ(str(field(126)), "") << c.what;
        EXPECT_DOUBLE_EQ(get(field(117)), 0) << c.what;
        EXPECT_DOUBLE_EQ(get(field(23)), 0) << c.what;
    }
}

TEST_F(PartnerPage, APartnerReturnOfAnOlderLayoutReadsItsMissingFieldsAsEmpty)
{
    // The partner's calculation saved with pages that lack most of the fields the page copies.
    writeNumberPage(900000, {17});
    // The reduced pages must be written before savePartner runs, since the partner's return is
    // saved with the pages as they stand at that moment.
    writeNumberPage(900005, {18});
    writePage(930000, {formtest::control(30, TEXT_FIELD, ""), formtest::control(50, TEXT_FIELD, "")});
    link(savePartner("aldre", {.values = {{900000017, 320000}, {900005018, 88000}}}));
    recalculate();
    EXPECT_EQ(str(field(2)), "Anna Berg");
    EXPECT_EQ(str(field(13)), "Sambeskattad");
    EXPECT_EQ(str(field(14)), "NEJ");
    EXPECT_DOUBLE_EQ(get(field(50)), 320000);
    EXPECT_DOUBLE_EQ(get(field(117)), 88000);
    EXPECT_DOUBLE_EQ(get(field(119)), 0);
    EXPECT_EQ(str(field(126)), "Kvarskatt");
    EXPECT_EQ(str(field(129)), "");
    // Fields that the older pages lack are read as empty without a message box.
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{});
}

TEST_F(PartnerPage, OnlyAPersonsReturnReadsAPartner)
{
    link(savePartner("anna", {.values = {{900005018, 88000}}}));
    recalculate();
    ASSERT_DOUBLE_EQ(get(field(117)), 88000);
    // The link still names the same readable file, so the 0 below comes from the change of the
    // main form alone.
    list().removeForm(form::INK1, 1);
    list().addForm(form::INK2, 1, 1, 0, 1, 0);
    recalculate();
    EXPECT_DOUBLE_EQ(get(field(117)), 0);
}

TEST_F(PartnerPage, BackLinkOpensTheOwnCalculation)
{
    CSBSAMBO_1 page(&list(), sbsambo::Page, 1);
    EXPECT_EQ(page.hasFieldAction(field(220)), 1);
    EXPECT_EQ(page.hasFieldAction(field(219)), 0);
    page.fieldAction(field(220), {});
    EXPECT_EQ(gotoTargets(), std::vector<int>{930000001});
}

} // namespace
