#include "forms/model/UxForm.h"

#include "returnforms/testing/PageFixture.h"
#include "core/StringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using formtest::control;

namespace {

constexpr int kTable = 160000004;
constexpr int kText = 160000002;

using Rows = std::vector<std::vector<RWCString>>;

class TableFieldsTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        writePage(160000, {control(2, TEXT_FIELD, ""), control(4, TABLE_FIELD, "2x2")});
        list().addForm(160, 1, 1, 0, 1, 0);
    }
    CForm2Dlist& list() { return mainWindow.formList; }
    CFieldValue* tableValue() { return list().findForm(160, 1)->findPage(160000)->findField(4); }

    void fill(CUxForm& form, const Rows& rows)
    {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                form.setTableCell(kTable, static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c]);
    }
    Rows read(CUxForm& form)
    {
        Rows rows;
        RWCString cell;
        for (int r = 1; r <= form.getTableRowCount(kTable); ++r) {
            rows.emplace_back();
            for (int c = 1; c <= form.getTableColumnCount(kTable); ++c)
                rows.back().push_back(form.getTableCell(cell, kTable, c, r));
        }
        return rows;
    }
};

TEST_F(TableFieldsTest, CellsGrowTheTableAndReadsBeyondItAreEmpty)
{
    CUxForm form(&list(), 160000, 1);
    EXPECT_EQ(form.getTableColumnCount(kTable), 2);
    EXPECT_EQ(form.getTableRowCount(kTable), 2);
    form.setTableCell(kTable, 3, 5, "Ärende");
    EXPECT_EQ(form.getTableColumnCount(kTable), 3);
    EXPECT_EQ(form.getTableRowCount(kTable), 5);
    RWCString cell = "old";
    EXPECT_EQ(form.getTableCell(cell, kTable, 3, 5), "Ärende");
    EXPECT_EQ(form.getTableCell(cell, kTable, 2, 4), "");
    EXPECT_EQ(form.getTableCell(cell, kTable, 1, 100), "");
    EXPECT_EQ(form.getTableNoOfRows(160000, 1, 4), 5);
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(TableFieldsTest, ErrorsNameTheOperation)
{
    CUxForm form(&list(), 160000, 1);
    RWCString cell;
    const std::pair<const char*, std::function<void(int)>> ops[] = {
        {"setTableField", [&](int no) { form.setTableField(160000, 1, no, 1, 1, "x"); }},
        {"getTableField", [&](int no) { EXPECT_EQ(form.getTableField(cell = "old", 160000, 1, no, 1, 1), ""); }},
        {"getTableNoOfRows", [&](int no) { EXPECT_EQ(form.getTableNoOfRows(160000, 1, no), 0); }},
        {"getTableNoOfColumns", [&](int no) { EXPECT_EQ(form.getTableNoOfColumns(160000, 1, no), 0); }},
    };
    for (const auto& [name, call] : ops) {
        mainWindow.clearRecords();
        call(2); // a text field
        call(99);
        ASSERT_EQ(mainWindow.boxes.size(), 2u) << name;
        EXPECT_EQ(mainWindow.boxes[0].text, RWCString(name) + " anropas med numerisk fältattribut. (K1-1,2)");
        EXPECT_EQ(mainWindow.boxes[1].text, RWCString(name) + " anropas med icke existerande fältnummer. (K1-1,99)");
    }
    EXPECT_EQ(list().findForm(160, 1)->findPage(160000)->findField(2)->text, "");

    tableValue()->setTable(nullptr);
    mainWindow.clearRecords();
    form.setTableCell(kTable, 1, 1, "x");
    ASSERT_EQ(mainWindow.boxes.size(), 1u);
    EXPECT_EQ(mainWindow.boxes[0].text, "setTableField anropas med icke existerande tabell. (K1-1,4)");
}

TEST_F(TableFieldsTest, SortDropsEmptyRowsAndOrdersByTheListedColumns)
{
    CUxForm form(&list(), 160000, 1);
    fill(form, {{"b", "x"}, {"", ""}, {"a", "y"}});
    mainWindow.clearRecords();
    form.sortTableRows(kTable, 0, {1});
    EXPECT_EQ(read(form), (Rows{{"a", "y"}, {"b", "x"}}));
    EXPECT_EQ(mainWindow.statusTexts, (std::vector<RWCString>{"Sorterar...", ""}));
    EXPECT_EQ(mainWindow.progress, (std::vector<float>{0, 100, 0}));

    form.sortTableRows(kTable, 0, {2});
    EXPECT_EQ(read(form), (Rows{{"b", "x"}, {"a", "y"}}));

    // Swedish order; case does not count, so the next column decides; a prefix pads with blanks.
    form.clearTable(kTable);
    fill(form, {{"Öl", "1"}, {"Zebra", "1"}, {"ABC", "2"}, {"abc", "1"}, {"Åsa", "1"}, {"Ab", "9"}, {"ab-", "1"}});
    form.sortTableRows(kTable, 0, {0, 1, 2});
    EXPECT_EQ(read(form), (Rows{{"Ab", "9"}, {"ab-", "1"}, {"abc", "1"}, {"ABC", "2"}, {"Zebra", "1"}, {"Åsa", "1"},
                                {"Öl", "1"}}));
    EXPECT_GT(form.compareTableRows(kTable, 0, 7, 5, {1}), 0);
    EXPECT_EQ(form.compareTableRows(kTable, 0, 3, 4, {1}), 0);
    EXPECT_EQ(form.compareTableRows(kTable, 0, 1, 7, {}), 0);
    EXPECT_EQ(form.compareTableRows(kTable, 0, 1, 7, {0}), 0);

    // Rows already in order stay as they are.
    form.clearTable(kTable);
    const Rows ordered{{"a", "2"}, {"A", "1"}, {"b", ""}, {"c", "0"}};
    fill(form, ordered);
    form.sortTableRows(kTable, 0, {1});
    EXPECT_EQ(read(form), ordered);
}

TEST_F(TableFieldsTest, SortOfAnEmptyTableShowsNothing)
{
    CUxForm form(&list(), 160000, 1);
    form.setTableCell(kTable, 2, 6, "");
    form.sortTableRows(kTable, 0, {1});
    EXPECT_EQ(form.getTableRowCount(kTable), 0);
    EXPECT_TRUE(mainWindow.statusTexts.empty());
    EXPECT_TRUE(mainWindow.progress.empty());

    // Not a table: the count errors, nothing else.
    form.sortTableRows(kText, 0, {1});
    ASSERT_EQ(mainWindow.boxes.size(), 2u);
    EXPECT_EQ(mainWindow.boxes[0].text, "getTableNoOfColumns anropas med numerisk fältattribut. (K1-1,2)");
    EXPECT_EQ(mainWindow.boxes[1].text, "getTableNoOfRows anropas med numerisk fältattribut. (K1-1,2)");
}

TEST_F(TableFieldsTest, LargeTablesSortCompletely)
{
    CUxForm form(&list(), 160000, 1);
    std::mt19937 random(7);
    const char* words[] = {"", "a", "A", "ab", "b", "Z", "z", "Å", "ä", "Ö", "öl", "10", "9"};
    for (int size : {11, 12, 40, 700}) {
        form.clearTable(kTable);
        Rows rows;
        for (int r = 0; r < size; ++r) {
            const bool empty = random() % 9 == 0;
            rows.push_back({empty ? "" : words[random() % std::size(words)],
                            empty ? "" : words[random() % std::size(words)]});
        }
        fill(form, rows);
        // Descending input too: the worst case of a naive quicksort.
        if (size == 40)
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                return compareSwedish(a[0], b[0]) > 0;
            });
        form.clearTable(kTable);
        fill(form, rows);
        form.sortTableRows(kTable, 0, {2, 1});

        const Rows sorted = read(form);
        for (int r = 1; r < static_cast<int>(sorted.size()); ++r)
            ASSERT_LE(form.compareTableRows(kTable, 0, r, r + 1, {2, 1}), 0) << size << " row " << r;
        std::erase_if(rows, [](const auto& row) { return row[0].isNull() && row[1].isNull(); });
        auto key = [](const Rows& rs) {
            std::vector<std::string> ks;
            for (const auto& row : rs)
                ks.push_back(row[0].str() + "|" + row[1].str());
            std::sort(ks.begin(), ks.end());
            return ks;
        };
        EXPECT_EQ(key(sorted), key(rows)) << size;
    }
}

} // namespace
