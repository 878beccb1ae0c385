/*
 * Works out the page's whole result anew when one of its seven input amounts changes, and fills in
 * the attachment head after the base recalculation.
 */
#include "returnforms/supplementary/T2.h"

#include "core/AmountMath.h"

using t2::f;

namespace {

constexpr MainFormLink kLinks[] = {{f(901), 102000024, true}};

} // namespace

std::span<const MainFormLink> CT2::mainFormLinks() const
{
    return kLinks;
}

int CT2_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({t2::Name, t2::Number, t2::AttachmentNo, t2::OwnNo});
    return result;
}

int CT2_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    for (int no : {11, 16, 19, 23, 25, 27, 33}) {
        if (fieldId == f(no)) {
            computeResult();
            return result;
        }
    }
    if (fieldId == t2::Year)
        validateYear(t2::Year);
    return result;
}

// Each line reads fields stored just above it, so the order must be kept. With 011 = 1000, 016 =
// 300 and 019 = 200, 020 and 031 get 500; with 023 = 100, 024 and 032 then get 400.
void CT2_1::computeResult()
{
    auto v = [&](int no) { return getFieldValue(f(no)); };
    const double surplus = v(11) - (v(16) + v(19));
    setFieldValue(f(20), positivePart(surplus));
    setFieldValue(f(21), negativePart(surplus));
    setFieldValue(f(31), v(20));
    setFieldValue(f(24), positivePart(v(31) - v(23)));
    setFieldValue(f(32), v(24));
    setExplicitZero(f(32), v(24) == 0.0 ? 1 : 0);
    setFieldValue(f(34), v(25) + v(32) - v(33));
    const double income = v(34) - v(27);
    setFieldValue(f(28), positivePart(income));
    setFieldValue(f(35), negativePart(income));
}
