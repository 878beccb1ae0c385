// FR page 4: the household's wealth from the taxpayer's own FR forms and, on request, from the
// spouse's and the children's saved returns.
#include "returnforms/supplementary/FR.h"

#include "core/AmountMath.h"
#include "core/Files.h"

#include <array>

using namespace fr;

namespace {

constexpr int kRows = 14;
// Column 1 of each row of page 4; columns 2 and 3 follow it.
constexpr int kRowFields[kRows] = {4, 14, 24, 34, 44, 54, 64, 74, 84, 94, 114, 124, 134, 144};
// Row indices below this are assets, the rest debts. computeHouseholdSummary splits on the index
// alone, so kRowFields and the list rowSums returns must keep the same order, assets first.
constexpr int kAssetRows = 10;
// The FAM fields that hold the paths of the children's return files, read one by one in
// readChildrenColumn.
constexpr int kFamPaths[] = {310000009, 310000012, 310000015, 310000018, 310000021, 310000024};
constexpr int kVersion = 20074;

// The rows of a return: each row's source summed over the FR forms attached to INK1.
std::array<double, kRows> rowSums(const CUxForm& f)
{
    auto sum = [&](int id) { return f.sumFieldsOverAllAttachments(form::INK1, FormNo, {id}); };
    // These debts get a row of their own, so they are taken out of the row fed by field 87. The
    // two rows together still add up to the sum of 87 and no debt is counted twice.
    const double fixedDebts = sum(p3(79)) + sum(p3(83));
    return {sum(p1(900)),  sum(p1(901)),  sum(p1(902)),  sum(p1(55)),   sum(p1(903)),
            sum(p2(199)),  sum(p2(910)),  sum(p2(211)),  sum(p2(216)),  sum(p2(911)),
            sum(p3(87)) - fixedDebts, fixedDebts, sum(p3(91)), sum(p3(915))};
}

// The rows of another return file, when it reads as this year's return of this program.
bool readRowSums(const RWCString& path, std::array<double, kRows>& out)
{
    // On every failure out stays untouched, and the callers rely on the return value to tell a
    // return full of zeros from one that could not be read.
    if (path.isNull() || !fileExists(path))
        return false;
    CForm2Dlist list;
    std::int32_t version = 0;
    if (!CUxForm::readReturnFile(path, list, version, 1) || version != kVersion)
        return false;
    // The form works over the local list, so the sums have to be taken before this function
    // returns.
    const CUxForm other(&list, Page4, 1);
    out = rowSums(other);
    return true;
}

} // namespace

// The path in INK1 has precedence; the one in FAM is the fallback when the main form is another or
// the INK1 field is empty. If no file reads, the column keeps what it holds, so amounts typed by
// hand survive.
void CFR::readSpouseColumn()
{
    RWCString path;
    if (getMainFormNo() == form::INK1)
        getFieldText(path, 102000943, 1);
    if (path.isNull() && formExists(form::FAM, 1))
        getFieldText(path, 310000006, 1);
    std::array<double, kRows> sums{};
    if (!readRowSums(path, sums))
        return;
    for (int r = 0; r < kRows; ++r)
        setFieldValue(p4(kRowFields[r] + 1), sums[r]);
}

// Adds up the files that read and skips the others. Unlike the spouse's column, this one is
// written even when no file was read, and then with zeros; only a return without a FAM form leaves
// it alone.
void CFR::readChildrenColumn()
{
    if (!formExists(form::FAM, 1))
        return;
    std::array<double, kRows> total{};
    for (int field : kFamPaths) {
        RWCString path;
        getFieldText(path, field, 1);
        std::array<double, kRows> sums{};
        if (readRowSums(path, sums))
            for (int r = 0; r < kRows; ++r)
                total[r] += sums[r];
    }
    for (int r = 0; r < kRows; ++r)
        setFieldValue(p4(kRowFields[r] + 2), total[r]);
}

// The order matters: the own column first, then the columns read from files, and last the sums,
// which read all three columns back from the page.
void CFR::computeHouseholdSummary()
{
    const std::array<double, kRows> own = rowSums(*this);
    for (int r = 0; r < kRows; ++r)
        setFieldValue(p4(kRowFields[r]), own[r]);
    if (isXSet(p4(901)))
        readSpouseColumn();
    if (isXSet(p4(902)))
        readChildrenColumn();
    for (int c = 0; c < 3; ++c) {
        double assets = 0, debts = 0;
        for (int r = 0; r < kRows; ++r)
            (r < kAssetRows ? assets : debts) += getFieldValue(p4(kRowFields[r] + c));
        // The total fields lie side by side per column: for c = 1 they are 105, 155 and 165. The
        // net may be negative, so one member's surplus of debts lowers the household's wealth.
        setFieldValue(p4(104 + c), assets);
        setFieldValue(p4(154 + c), debts);
        setFieldValue(p4(164 + c), assets - debts);
    }
    const double household = getFieldValue(p4(164)) + getFieldValue(p4(165)) + getFieldValue(p4(166));
    const double threshold = isEnsamstaende() || isDodsbo() ? 1500000 : 3000000;
    setFieldValue(p4(170), household);
    setFieldValue(p4(171), threshold);
    // With 3400000 in household wealth and the limit 3000000 the result is 400000; below the limit
    // it is 0.
    setFieldValue(p4(172), positivePart(household - threshold));
}

int CFR_4::recalculate()
{
    const int result = CFR::recalculate();
    computeHouseholdSummary();
    return result;
}

// Columns 2 and 3 can be typed, and the sums must follow. While box 901 or 902 is ticked, the
// summary reads the files again, and a successful read replaces what was typed.
int CFR_4::fieldChanged(int fieldId)
{
    const int result = CFR::fieldChanged(fieldId);
    bool affects = fieldId == p4(901) || fieldId == p4(902);
    for (int r = 0; r < kRows && !affects; ++r)
        affects = fieldId == p4(kRowFields[r] + 1) || fieldId == p4(kRowFields[r] + 2);
    if (affects)
        computeHouseholdSummary();
    return result;
}
