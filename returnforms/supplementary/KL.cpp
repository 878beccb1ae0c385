/*
 * Keeps the sums of three groups of rows in step with what is typed. The groups are described once
 * in a table; a changed field is looked up there, its group's column is summed again, and the
 * column total is built from the three group sums.
 */
#include "returnforms/supplementary/KL.h"

#include <algorithm>
#include <vector>

using kl::f;

namespace {

constexpr MainFormLink kLinks[] = {
    {f(901), 102000010, true}, {f(902), 102000010, true}, {f(905), 102000024, true}, {f(906), 102000014, false}};

// A group of rows: the column A amounts (column B is the next field of each row) and the two sums.
struct Group {
    std::vector<int> rowsA;
    int sumA;
    int sumB;
};

const std::vector<Group>& groups()
{
    static const std::vector<Group> kGroups = [] {
        std::vector<Group> g(3);
        // Rows are three fields apart: column A runs 4, 7, up to 31, and column B 5, 8, up to 32.
        for (int k = 0; k < 10; ++k)
            g[0].rowsA.push_back(f(4 + 3 * k));
        g[0].sumA = f(33), g[0].sumB = f(34);
        for (int no : {38, 41, 44, 47, 81, 84, 87, 90})
            g[1].rowsA.push_back(f(no));
        g[1].sumA = f(52), g[1].sumB = f(53);
        for (int no : {56, 59})
            g[2].rowsA.push_back(f(no));
        g[2].sumA = f(64), g[2].sumB = f(65);
        return g;
    }();
    return kGroups;
}

} // namespace

std::span<const MainFormLink> CKL_1::mainFormLinks() const
{
    return kLinks;
}

int CKL_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({kl::Name, kl::Number, kl::AttachmentNo, kl::OwnNo});
    return result;
}

int CKL_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    for (const Group& g : groups()) {
        for (int column : {0, 1}) {
            // Column B is found by adding 1 to the A field: field 8 matches row 7 with column 1.
            const bool inColumn = std::any_of(g.rowsA.begin(), g.rowsA.end(), [&](int a) { return a + column == fieldId; });
            if (!inColumn)
                continue;
            std::vector<int> rows;
            for (int a : g.rowsA)
                rows.push_back(a + column);
            setFieldValue(column == 0 ? g.sumA : g.sumB, sumFields(rows));
            // The total reads the stored group sums, so the changed one has to be written first.
            // After a change in field 8, 34 is summed, then 67 is 34 + 53 + 65.
            double total = 0;
            for (const Group& h : groups())
                total += getFieldValue(column == 0 ? h.sumA : h.sumB);
            setFieldValue(column == 0 ? kl::TotalA : kl::TotalB, total);
            return result;
        }
    }
    return result;
}
