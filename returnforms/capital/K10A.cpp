/*
 * Recomputes both pages whenever a listed field on either one changes. The page handlers share two
 * computations that work directly on the form fields, each step reading what the step before it
 * stored. Page 1 supplies the amounts and counts behind page 2's 022 and 023, and page 2's 022
 * limits the loss cover on page 1.
 */
#include "returnforms/capital/K10A.h"

#include "core/AmountMath.h"

#include <algorithm>

using namespace k10a;

namespace {

bool isTrigger(int no, std::initializer_list<int> triggers)
{
    return std::find(triggers.begin(), triggers.end(), no) != triggers.end();
}

} // namespace

void CK10A::computePage2()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    // An amount in page 1's 006 overrides the one typed here; at 0 the typed one stays.
    if (getFieldValue(p1(6)) != 0.0)
        setFieldValue(p2(11), getFieldValue(p1(6)));
    const double a = v(10) - v(11);
    setFieldValue(p2(12), a > 0.0 ? a : 0.0);
    setFieldValue(p2(13), a < 0.0 ? -a : 0.0);
    setFieldValue(p2(20), v(10));
    setFieldValue(p2(21), v(11));
    const double divisor = getFieldValue(p1(907));
    // Without a divisor 022 and 023 keep what they hold. With one, the X in 003 decides which is
    // filled, and the other is zeroed because both are subtracted below.
    if (divisor != 0.0) {
        const double f = 1.0 - getFieldValue(p1(905)) / divisor;
        if (isXSet(p2(3)) != 0) {
            setFieldValue(p2(22), getFieldValue(p1(23)) * f);
            setFieldValue(p2(23), 0.0);
        } else {
            setFieldValue(p2(22), 0.0);
            setFieldValue(p2(23), getFieldValue(p1(11)) * f);
        }
    }
    const double x = positivePart(v(20) - v(21) - v(22) - v(23));
    setFieldValue(p2(24), positivePart(std::min(x, GainCap - v(25))));
    setFieldValue(p2(30), v(12));
    setFieldValue(p2(31), v(24));
    setFieldValue(p2(32), positivePart(v(30) - v(31)));
    // Nonzero when the cap has cut 024. With 010 = 1000, 011 = 100, 023 = 300 and 022 and 025 at
    // 0, 024 is 600, 032 is 300, 041 is 0, and both 040 and 042 are 200.
    setFieldValue(p2(41), positivePart(v(32) - v(22) - v(23)));
    if (v(13) == 0.0) {
        setFieldValue(p2(40), twoThirds(v(22)) + twoThirds(v(23)));
        setFieldValue(p2(42), v(41) + v(40));
    } else {
        setFieldValue(p2(40), 0.0);
        setFieldValue(p2(42), 0.0);
    }
}

void CK10A::computePage1()
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    setFieldValue(p1(10), v(6) * InterestRate);
    setFieldValue(p1(11), v(15) * SavedUpIndex);
    setFieldValue(p1(12), v(10) + v(11));
    setFieldValue(p1(21), v(12));
    // 500 in 020 against 300 in 021 puts 200 in 022; the reverse puts 200 in 023. Equal amounts
    // clear both.
    if (v(20) + v(21) == 0.0) {
        setFieldValue(p1(22), 0.0);
        setFieldValue(p1(23), 0.0);
    } else if (v(21) < v(20)) {
        setFieldValue(p1(22), v(20) - v(21));
        setFieldValue(p1(23), 0.0);
    } else if (v(21) > v(20)) {
        setFieldValue(p1(23), v(21) - v(20));
        setFieldValue(p1(22), 0.0);
    } else {
        setFieldValue(p1(22), 0.0);
        setFieldValue(p1(23), 0.0);
    }
    // The cover never exceeds the shortfall in 023. When 905 is not below 907 the field keeps its
    // value.
    if (v(905) < v(907))
        setFieldValue(p1(24), std::min(v(23), getFieldValue(p2(22))));
    setFieldValue(p1(25), positivePart(v(23) - v(24)));
    setFieldValue(p1(30), v(20));
    setFieldValue(p1(31), v(22));
    setFieldValue(p1(32), positivePart(v(30) - v(31)));
    setFieldValue(p1(33), twoThirds(v(32)));
}

int CK10A_1::fieldChanged(int fieldId)
{
    const int result = CK10A::fieldChanged(fieldId);
    if (fieldId / 1000 == Page1 && isTrigger(fieldId % 1000, {6, 10, 11, 15, 20, 21, 24, 30, 31, 905, 907})) {
        computePage2();
        computePage1();
    }
    return result;
}

int CK10A_2::fieldChanged(int fieldId)
{
    const int result = CK10A::fieldChanged(fieldId);
    if (fieldId / 1000 == Page2 && isTrigger(fieldId % 1000, {3, 10, 11, 20, 21, 22, 23, 25, 30, 40, 41})) {
        computePage2();
        computePage1();
    }
    return result;
}
