#include "returnforms/business/CalculationAppendices.h"

#include "forms/model/VtForm.h"

namespace appendixsums {

namespace {

enum class Mark { None, M030, M031, M040, M035 };

// A source field of BN1/BN1J (page 2 when page2) and its target number on the form's page 1; a
// mark names the two page-1 sources that set it.
struct Row {
    int source;
    bool page2;
    int target;
    int markA = 0, markB = 0;
    Mark mark = Mark::None;
};

// In the order the targets are written.
constexpr Row kRows[] = {
    {53, false, 47},
    {58, false, 45},
    {64, false, 49},
    {71, false, 48},
    {55, true, 30, 15, 16, Mark::M030},
    {73, true, 31, 18, 19, Mark::M031},
    {106, true, 32},
    {115, true, 34},
    {113, true, 37},
    {114, true, 38},
    {116, true, 39},
    {19, true, 40, 24, 25, Mark::M040},
    {31, true, 36},
    {42, true, 35, 21, 22, Mark::M035},
};

int sourceField(int formNo, bool page2, int no)
{
    return formNo * 1000000 + (page2 ? 5000 : 0) + no;
}

int& markOf(Marks& marks, Mark m)
{
    switch (m) {
    case Mark::M031: return marks.m031;
    case Mark::M040: return marks.m040;
    case Mark::M035: return marks.m035;
    default: return marks.m030;
    }
}

// The sum of one source over the appendices attached to the form, and whether a mark source holds
// a value in one of them.
struct Sum {
    double total = 0;
    bool marked = false;
};

Sum sumOver(const CVtForm& form, int ownFormNo, int source, bool page2, int markA, int markB)
{
    Sum s;
    const int own = form.getAttachmentNumber(ownFormNo);
    if (own == 0)
        return s;
    for (int formNo : {form::BN1, form::BN1J})
        for (int n = form.firstInstance(formNo); n != 0; n = form.nextInstance(formNo, n)) {
            if (form.getParentAttachmentNumber(formNo, n) != own)
                continue;
            s.total += form.getFieldValue(sourceField(formNo, page2, source), n);
            if (markA != 0 && (form.getFieldValue(sourceField(formNo, false, markA), n) != 0 ||
                               form.getFieldValue(sourceField(formNo, false, markB), n) != 0))
                s.marked = true;
        }
    return s;
}

} // namespace

void collect(CVtForm& form, int ownFormNo, int page1Id, int field029Target, Marks marks)
{
    if (!form.hasAttachment(ownFormNo, form::BN1) && !form.hasAttachment(ownFormNo, form::BN1J))
        return;
    marks.m030 = marks.m031 = marks.m040 = marks.m035 = 0;
    // A collected amount is the calculation's, no longer the user's.
    auto collected = [&](int target, double value) {
        form.setFieldValue(target, value);
        form.setUserEntered(target, 0);
    };
    auto write = [&](int target, double total, bool marked) {
        if (total != 0) {
            collected(target, total);
            form.setFieldEnabled(target, 0);
        } else if (marked) {
            collected(target, 0);
            form.setExplicitZero(target, 1);
            form.setFieldEnabled(target, 0);
        }
    };
    if (field029Target != 0)
        write(field029Target, sumOver(form, ownFormNo, 29, false, 0, 0).total, false);
    for (const Row& row : kRows) {
        const Sum s = sumOver(form, ownFormNo, row.source, row.page2, row.markA, row.markB);
        if (row.mark != Mark::None)
            markOf(marks, row.mark) = s.marked ? 1 : 0;
        write(page1Id * 1000 + row.target, s.total, row.mark != Mark::None && s.marked);
    }
}

} // namespace appendixsums
