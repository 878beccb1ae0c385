/*
 * Carries a changed amount through the fields that depend on it, and fills in the attachment head
 * after the base recalculation. Each assignment reads back what earlier ones stored, so their
 * order matters.
 */
#include "returnforms/supplementary/T1.h"

#include "core/AmountMath.h"

#include <initializer_list>

using t1::f;

namespace {

constexpr MainFormLink kLinks[] = {{f(901), 102000027, true}};

bool isOneOf(int fieldId, std::initializer_list<int> numbers)
{
    for (int no : numbers)
        if (fieldId == f(no))
            return true;
    return false;
}

} // namespace

std::span<const MainFormLink> CT1_1::mainFormLinks() const
{
    return kLinks;
}

int CT1_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({t1::Name, t1::Number, t1::AttachmentNo, t1::OwnNo});
    return result;
}

int CT1_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    auto v = [&](int no) { return getFieldValue(f(no)); };
    // The first stage to redo; the later ones follow. Fields 017, 021 and 031 enter at 3, which
    // leaves 015, 016, 023 and 030 as they stand.
    int step = 0;
    if (isOneOf(fieldId, {9, 10, 14, 15}))
        step = 1;
    else if (fieldId == f(16))
        step = 2;
    else if (isOneOf(fieldId, {17, 21, 31}))
        step = 3;
    if (step == 0)
        return result;
    if (step <= 1) {
        // With 009 = 100 and 014 = 130, 015 becomes 0 and 023 and 030 become 30, which 032 then
        // subtracts.
        setFieldValue(f(15), positivePart(v(9) - v(14)));
        setFieldValue(f(23), positivePart(v(14) - v(9)));
        setFieldValue(f(30), v(23));
    }
    if (step <= 2)
        setFieldValue(f(16), positivePart(v(15)));
    setFieldValue(f(32), v(17) + v(16) - v(30) - v(31));
    const double income = v(10) + v(32) - v(21);
    setFieldValue(f(22), positivePart(income));
    setFieldValue(f(33), negativePart(income));
    return result;
}
