// The company's and the foundation's report pages: what each copies of its data form and result
// page, where the two kinds differ, and a report whose calculation forms are missing.

#include "tax/pages/EntityReports.h"

#include "EntityTaxFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Adds the report pages and their forms to the entity return. The calculation forms stay out until
// a test calls calculationForms, which lets a test run a report without them.
class EntityReports : public taxtest::EntityTaxFixture {
protected:
    void SetUp() override
    {
        EntityTaxFixture::SetUp();
        std::set<int> texts = {1, 2, 114, 119, 141, 142, 143, 150, 151, 200, 201, 202, 210, 211, 212, 219, 220};
        for (int p : {985000, 986000, 990000})
            page(p, texts, {});
        page(991000, texts, {12}); // no wealth line next year (a check box stands in its place)
        // The base fixture has already defined these four pages; this definition also has the
        // fields 50, 51 and 52.
        for (int p : {934000, 936000, 938000, 940000})
            page(p, {1, 2, 50, 51, 52, 111, 112, 113, 114, 141}, {40, 41, 42, 43, 44, 45, 46});
        for (int f : {985, 986, 990, 991})
            list().addForm(f, 1, 0, 0, 3, 0);
        settings.setTextNamn("Byrån AB");
        settings.setLogoFil("c:\\logo.png");
    }
    // The data form and the result page of the kind, as the calculation leaves them.
    void calculationForms(int data, int result)
    {
        list().addForm(data, 1, 0, 0, 3, 0);
        list().addForm(result, 1, 0, 0, 3, 0);
    }
    // The figures end up in the fields of the form list, not in the page object, so a test may
    // drop the returned page at once and still read the result.
    template <class Page>
    std::unique_ptr<Page> report(int pageId)
    {
        auto page = std::make_unique<Page>(&list(), pageId, 1);
        page->recalculate();
        return page;
    }
};

TEST_F(EntityReports, CompanyReportCopiesItsYearsForms)
{
    calculationForms(905, 934);
    set(905000001, 500000), set(905000021, 3000), set(905005140, 900), set(905005141, 400);
    set(905000029, 77), set(905000019, -321), set(905000102, 5000);
    set(905005118, 140000), set(905005010, 1000), set(905005041, 200), set(905005011, 30), set(905005012, 4);
    set(905005142, 50), set(905005071, 600), set(905005022, -2500);
    set(905000126, 1500), set(905000130, 1500.5);
    text(934000111, "Kvarskatt"), text(934000112, "ATT BETALA");
    report<CBOLAGSRAPPORT_1>(985000);

    EXPECT_EQ(str(985000001), "Eva Svensson");
    EXPECT_EQ(str(985000002), "640823-3234");
    const std::pair<int, double> numbers[] = {
        {11, 500000}, {41, 3000}, {43, 500}, {21, 77}, {101, 140000}, {106, 141234}, {107, 650}, {116, 321},
        {117, 5000}, {120, -2500},
    };
    for (const auto& [no, want] : numbers)
        EXPECT_DOUBLE_EQ(get(985000000 + no), want) << no;
    EXPECT_EQ(str(985000114), "Kvarskatt");
    EXPECT_EQ(str(985000119), "ATT BETALA");
    EXPECT_EQ(str(985000141), ""); // the result page has no note lines
    EXPECT_EQ(str(985000150), "Avräkning av utländsk skatt har skett med");
    // 1500 - 1500.5, with the decimals kept; the foundation's report cuts the same kind of
    // difference to whole kronor.
    EXPECT_EQ(str(985000151), "-0.5 kr");
    EXPECT_EQ(str(985000200), "Byrån AB");
    EXPECT_EQ(str(985000212), "Sida 1 av 1");
    EXPECT_EQ(str(985000219), "c:\\logo.png");

    // Next year reads its own forms.
    calculationForms(915, 936);
    set(915000001, 123);
    report<CBOLAGSRAPPORTNY_1>(986000);
    EXPECT_DOUBLE_EQ(get(986000011), 123);
    EXPECT_EQ(str(986000150), "");
}

TEST_F(EntityReports, FoundationReportDiffersFromTheCompanys)
{
    calculationForms(920, 938);
    set(920000001, 80000), set(920000011, 2000000), set(920000008, 66);
    set(920005071, 300), set(920005018, 9000), set(920005119, 4000), set(920000031, 1250);
    text(938000113, "Överskjutande skatt"), text(938000114, "ATT ÅTERFÅ");
    const struct {
        double difference;
        const char* sentence;
        const char* amount;
    } foreignTax[] = {
        {0.7, "", ""},
        {-3.9, "Avräkning av utländsk skatt har skett med", "-3 kr"},
        {12, "Avräkning av utländsk skatt har skett med", "12 kr"},
    };
    // The difference between the two fields is cut towards zero: -3.9 becomes -3, where rounding
    // down would give -4. 0.7 becomes 0, and then both the sentence and the amount stay empty. The
    // report is run again for each case on the same fields, so it must also clear and replace
    // earlier texts.
    for (const auto& c : foreignTax) {
        set(920000126, 100 + c.difference), set(920000130, 100);
        report<CSTIFTELSERAPPORT_1>(990000);
        EXPECT_EQ(str(990000150), c.sentence) << c.difference;
        EXPECT_EQ(str(990000151), c.amount) << c.difference;
    }
    // The foundation has the number in field 1 and the name in field 2, the other way round from
    // the company.
    EXPECT_EQ(str(990000001), "640823-3234");
    EXPECT_EQ(str(990000002), "Eva Svensson");
    const std::pair<int, double> numbers[] = {{11, 80000}, {12, 2000000}, {21, 66}, {106, 9300}, {107, 300},
                                              {108, 4000}, {117, 1250}};
    for (const auto& [no, want] : numbers)
        EXPECT_DOUBLE_EQ(get(990000000 + no), want) << no;
    EXPECT_EQ(str(990000114), "Överskjutande skatt");
    EXPECT_EQ(str(990000119), "ATT ÅTERFÅ");

    // Next year's page has no wealth line and reads next year's forms.
    calculationForms(925, 940);
    set(925000011, 5), set(925000001, 9);
    report<CSTIFTELSERAPPORTNY_1>(991000);
    // 9 comes from field 1 of the data form. The 5 in its field 11 is the figure that this year's
    // report puts on the wealth line, and it must not turn up here.
    EXPECT_DOUBLE_EQ(get(991000011), 9);
}

TEST_F(EntityReports, MissingCalculationFormsLeaveTheFiguresAndRaiseNoBox)
{
    set(985000011, 42), set(990000011, 43);
    // calculationForms has not been called, so there is nothing to copy: the figures already on
    // the reports must survive, while the name and the page number are still filled in.
    report<CBOLAGSRAPPORT_1>(985000);
    report<CSTIFTELSERAPPORT_1>(990000);
    EXPECT_DOUBLE_EQ(get(985000011), 42);
    EXPECT_DOUBLE_EQ(get(990000011), 43);
    EXPECT_EQ(str(990000002), "Eva Svensson");
    EXPECT_EQ(str(990000212), "Sida 1 av 1");
    // TearDown fails on any box of the field API.
}

TEST_F(EntityReports, BackLinkOpensTheResultPageOfTheKindAndYear)
{
    const std::pair<int, int> links[] = {{985000, 934000001}, {986000, 936000001}, {990000, 938000001}, {991000, 940000001}};
    for (const auto& [pageId, target] : links) {
        // Messages from the previous link are cleared so that exactly one target is expected per
        // page.
        mainWindow.posted.clear();
        std::unique_ptr<CEntityReport> page;
        switch (pageId) {
        case 985000: page = std::make_unique<CBOLAGSRAPPORT_1>(&list(), pageId, 1); break;
        case 986000: page = std::make_unique<CBOLAGSRAPPORTNY_1>(&list(), pageId, 1); break;
        case 990000: page = std::make_unique<CSTIFTELSERAPPORT_1>(&list(), pageId, 1); break;
        default: page = std::make_unique<CSTIFTELSERAPPORTNY_1>(&list(), pageId, 1); break;
        }
        // Only field 220 carries the link; 219, the logo, has no action.
        EXPECT_EQ(page->hasFieldAction(pageId * 1000 + 220), 1);
        EXPECT_EQ(page->hasFieldAction(pageId * 1000 + 219), 0);
        page->fieldAction(pageId * 1000 + 220, {});
        // ASSERT stops the test here when no target was posted, since the next line reads the
        // first element.
        ASSERT_EQ(gotoTargets().size(), 1u) << pageId;
        EXPECT_EQ(gotoTargets()[0], target);
    }
}

} // namespace
