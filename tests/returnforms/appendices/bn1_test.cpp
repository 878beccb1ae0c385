// BN1 and BN1J over the program's own pages, each test run for both form numbers: page 1's
// differences, share and group sums, page 2's sums in their order, the links to the N1 or N1A the
// sheet belongs to with their create entries, and the fetch of six values from N1.

#include "returnforms/appendices/BN1.h"

#include "core/NumberUtil.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

RWCString texts(const std::vector<kit::MenuItem>& items)
{
    RWCString all;
    for (const kit::MenuItem& i : items)
        all += intToString(i.id) + ":" + i.text + "|";
    return all;
}

class Bn1Test : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const int formNo = GetParam();
        // The sheet's pages and those of N1 and N1A, which it links to and fetches from.
        for (int page : {formNo * 1000, formNo * 1000 + 5, 150000, 150005, 275000, 275005}) {
            const std::string f = std::to_string(page) + ".ctl";
            std::error_code ec;
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / f, r.programFolder() / f,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            ASSERT_FALSE(ec) << f;
        }
        r.mainWindow.activeFormWindow = &window;
    }
    int f1(int no) const { return bn1::field(GetParam(), false, no); }
    int f2(int no) const { return bn1::field(GetParam(), true, no); }
    // The sheet's pages, instance n, attached to the parent attachment number.
    int sheet(int parent)
    {
        inst = r.attach(GetParam(), parent);
        if (GetParam() == form::BN1) {
            page1 = std::make_unique<CBN1_1>(&r.list(), GetParam() * 1000, inst);
            page2 = std::make_unique<CBN1_2>(&r.list(), GetParam() * 1000 + 5, inst);
        } else {
            page1 = std::make_unique<CBN1J_1>(&r.list(), GetParam() * 1000, inst);
            page2 = std::make_unique<CBN1J_2>(&r.list(), GetParam() * 1000 + 5, inst);
        }
        return inst;
    }
    void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    void at(int fieldId)
    {
        window.pageId = fieldId / 1000;
        window.instance = inst;
        window.currentFieldId = fieldId;
    }
    std::pair<int, int> lastGoto() const
    {
        if (r.mainWindow.posted.empty())
            return {0, 0};
        const auto& p = r.mainWindow.posted.back();
        return {static_cast<int>(p.wParam), static_cast<int>(p.lParam)};
    }
    double v(int id) { return r.get(id, inst); }

    returntest::ReturnData r;
    forms::testing::FakeFormWindow window;
    std::unique_ptr<CBN1Sheet> page1, page2;
    int inst = 0;
};

TEST_P(Bn1Test, PageOneDifferencesShareAndGroups)
{
    sheet(0);
    type(*page1, f1(16), 900);
    type(*page1, f1(15), 300);
    EXPECT_DOUBLE_EQ(v(f1(17)), 600);
    // The difference goes on to page 2 at once.
    EXPECT_DOUBLE_EQ(v(f2(102)), 600);
    EXPECT_DOUBLE_EQ(v(f2(55)), 600);
    type(*page1, f1(25), 40);
    EXPECT_DOUBLE_EQ(v(f2(117)), 40);
    EXPECT_DOUBLE_EQ(v(f2(19)), 40);

    type(*page1, f1(27), 10000);
    type(*page1, f1(36), 1000);
    EXPECT_DOUBLE_EQ(v(f1(48)), 9000);
    type(*page1, f1(90), 33.33);
    EXPECT_DOUBLE_EQ(v(f1(47)), 3000);
    // Above 100 % becomes 100 % with a warning; 047 follows.
    type(*page1, f1(90), 150);
    EXPECT_DOUBLE_EQ(v(f1(90)), 100);
    EXPECT_DOUBLE_EQ(v(f1(47)), 9000);
    ASSERT_FALSE(r.mainWindow.boxes.empty());
    EXPECT_EQ(r.mainWindow.boxes.back().text, "För hög procentsats.");
    // Typed results are undone at once.
    type(*page1, f1(47), 5);
    EXPECT_DOUBLE_EQ(v(f1(47)), 9000);
    type(*page1, f1(41), 7);
    type(*page1, f1(46), 1);
    EXPECT_DOUBLE_EQ(v(f1(46)), 7);

    struct Group {
        int total;
        std::vector<int> parts;
    };
    for (const Group& g : {Group{53, {51, 52}}, Group{58, {56, 57}}, Group{64, {60, 61, 62, 63}},
                           Group{71, {67, 68, 69, 70}}}) {
        double expected = 0;
        for (int p : g.parts) {
            type(*page1, f1(p), p);
            expected += p;
        }
        EXPECT_DOUBLE_EQ(v(f1(g.total)), expected) << g.total;
    }
}

TEST_P(Bn1Test, PageTwoSumsInTheirOrder)
{
    sheet(0);
    r.set(f1(20), 5, inst);
    r.set(f1(23), 11, inst);
    for (auto [no, value] : {std::pair{6, 1}, {18, 2}, {20, 4}, {25, 10}, {112, 20}, {35, 100}, {43, 200},
                             {50, 1000}, {101, 2000}, {70, 3}, {60, 6}, {104, 9}, {106, 50000},
                             {113, 7}, {114, 8}, {115, 9}, {116, 10}})
        r.set(f2(no), value, inst);
    page2->recalculate();
    EXPECT_DOUBLE_EQ(v(f2(19)), 7);
    EXPECT_DOUBLE_EQ(v(f2(31)), 30);
    EXPECT_DOUBLE_EQ(v(f2(42)), 311);
    EXPECT_DOUBLE_EQ(v(f2(55)), 3000);
    EXPECT_DOUBLE_EQ(v(f2(73)), 23);
    EXPECT_DOUBLE_EQ(v(f2(107)), 53023);
    EXPECT_DOUBLE_EQ(v(f2(111)), 52712);
    EXPECT_DOUBLE_EQ(v(f2(118)), 52712 - (7 + 30 + 8 + 9 + 10 + 7));
    // A change on page 2 brings it up to date; a typed result is replaced at the next change.
    type(*page2, f2(51), 1);
    EXPECT_DOUBLE_EQ(v(f2(107)), 53024);
    type(*page2, f2(118), 0);
    type(*page2, f2(116), 10);
    EXPECT_DOUBLE_EQ(v(f2(118)), 52713 - 71);
}

TEST_P(Bn1Test, LinksGoToTheFormTheSheetBelongsTo)
{
    // Not attached: only the two create entries; the new N1 is a new instance.
    sheet(0);
    const int link = f2(904);
    EXPECT_EQ(texts(page2->linkMenuItems(link)), "14198:Skapa blankett N1A|14199:Skapa blankett N1|");
    const int firstN1 = r.attach(form::N1, 1);
    page2->goToLinkedForm(99, link);
    EXPECT_EQ(lastGoto(), std::make_pair(firstN1 + 1, 150000030));
    page2->goToLinkedForm(98, link);
    EXPECT_EQ(lastGoto(), std::make_pair(1, 275000030));
    const std::size_t posted = r.mainWindow.posted.size();
    page2->goToLinkedForm(formlink::DirectClick, link);
    EXPECT_EQ(r.mainWindow.posted.size(), posted);

    // Attached to an N1A that is not instance 1: the menu lists it once, the click goes there.
    r.attach(form::N1A, 0);
    const int n1a = r.attach(form::N1A, 0);
    const int parent = r.form().getAttachmentNumber(form::N1A, n1a);
    sheet(parent);
    EXPECT_EQ(texts(page1->linkMenuItems(f1(903))),
              RWCString("14100:Gå till blankett N1A bilaga (") + intToString(parent) + ")|");
    page1->goToLinkedForm(0, f1(903));
    EXPECT_EQ(lastGoto(), std::make_pair(n1a, 275000045));
    page1->goToLinkedForm(formlink::DirectClick, f2(913));
    EXPECT_EQ(lastGoto(), std::make_pair(n1a, 275000034));
}

TEST_P(Bn1Test, FetchFromTheN1TheSheetBelongsTo)
{
    // Not attached to an N1: nothing happens.
    sheet(0);
    r.set(f1(39), 3, inst);
    at(f1(39));
    EXPECT_EQ(texts(page1->linkMenuItems(f1(39))), "");
    page1->runFormCommand(bn1::FetchCommand);
    EXPECT_DOUBLE_EQ(v(f1(39)), 3);

    r.attach(form::N1, 1);
    const int n1 = r.attach(form::N1, 1);
    sheet(r.form().getAttachmentNumber(form::N1, n1));
    const int n1Fields[] = {150005051, 150005052, 150005053, 150005054, 150005055, 150005056};
    for (int k = 0; k < 6; ++k)
        r.set(n1Fields[k], 10.0 * (k + 1), n1);
    // Only on 039.
    at(f1(40));
    page1->runFormCommand(bn1::FetchCommand);
    EXPECT_DOUBLE_EQ(v(f1(39)), 0);
    at(f1(39));
    page1->runFormCommand(bn1::FetchCommand);
    const int sheetFields[] = {39, 41, 42, 44, 45, 40};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(v(f1(sheetFields[k])), 10.0 * (k + 1)) << sheetFields[k];
    EXPECT_DOUBLE_EQ(v(f1(46)), 210);
    for (const auto& b : r.mainWindow.boxes)
        EXPECT_EQ(std::string(b.text.data()).find("anropas"), std::string::npos) << b.text.data();
}

INSTANTIATE_TEST_SUITE_P(BothForms, Bn1Test, ::testing::Values(form::BN1, form::BN1J),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == form::BN1 ? std::string("BN1") : std::string("BN1J");
                         });

} // namespace
