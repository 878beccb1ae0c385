#include "returnforms/business/FN6.h"

#include "core/AmountMath.h"

#include <array>

using namespace fn6;
using formlink::Click;
using formlink::Rule;

namespace {

constexpr double pos(double x) { return x > 0 ? x : 0; }

constexpr std::array<double, 4> kBuildingPercent = {54, 48, 64, 39};

constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = f(901), .click = Click::Go, .clickTarget = 185000004, .clickRule = Rule::First},
};

} // namespace

formlink::LinkTable CFN6_1::formLinks() const
{
    return kLinks;
}

void CFN6_1::computeValues()
{
    auto v = [&](int no) { return getFieldValue(f(no)); };
    const bool sold = isXSet(f(35)) != 0;
    setFieldValue(f(12), pos(v(10) - v(11)));
    setFieldValue(f(15), sold ? 0 : pos(v(13) + v(12) - v(14) - v(16)));
    setFieldValue(f(22), roundHalfUp(v(20) * v(21) / 100));
    setFieldValue(f(26), pos((v(22) + v(24)) - (v(23) + v(25))));
    setFieldValue(f(29), sold ? 0 : pos(v(27) + v(26) - v(28) - v(32)));
    computeHighest();
    if (isXSet(f(135)))
        setFieldText(f(235), "Förra året såldes denna fastighet. Ta bort bilagan manuellt");
}

void CFN6_1::computeHighest()
{
    auto v = [&](int no) { return getFieldValue(f(no)); };
    setFieldValue(f(40), maxValue(v(12), v(26)));
    setFieldValue(f(42), v(40) * v(41) / 100);
    setFieldValue(f(45), maxValue(v(15), v(29)));
    setFieldValue(f(47), v(45) * v(46) / 100);
}

// Every amount at the owner's share: the start values at 041, the end values at 046; not rounded.
void CFN6_1::applyShares()
{
    auto v = [&](int no) { return getFieldValue(f(no)); };
    const double start = v(41) / 100;
    const double end = v(46) / 100;
    for (int i = 0; i < 3; ++i) {
        setFieldValue(f(110 + i), v(10 + i) * start);
        setFieldValue(f(113 + i), v(13 + i) * end);
    }
    setFieldValue(f(16), v(17) - v(18));
    setFieldValue(f(116), v(16) * end);
    if (v(232) != 0) {
        setFieldText(f(236), "Förra året justerades det utgående värdet.");
        setFieldText(f(237), "Kontrollera dina ingående värden");
    }
    setFieldValue(f(120), v(20) * start);
    for (int i = 0; i < 5; ++i)
        setFieldValue(f(122 + i), v(22 + i) * start);
    setFieldValue(f(127), v(27) * end);
    setFieldValue(f(128), v(28) * end);
    setFieldValue(f(132), v(32) * end);
    setFieldValue(f(129), v(29) * end);
}

int CFN6_1::recalculate()
{
    const int result = CVtForm::recalculate();
    writeAttachmentHead({.nameFieldId = f(1), .numberFieldId = f(3), .attachmentFieldId = f(30),
                         .ownNumberFieldId = f(899)});
    for (int b = 0; b < 4; ++b)
        if (isXSet(f(5 + b))) {
            setFieldValue(f(21), kBuildingPercent[static_cast<std::size_t>(b)]);
            break;
        }
    // A BN6 this FN6 hangs under decides the shares.
    const int parent = getParentAttachmentNumber(FormNo);
    for (int n = firstInstance(form::BN6); parent != 0 && n != 0; n = nextInstance(form::BN6, n))
        if (getAttachmentNumber(form::BN6, n) == parent) {
            setFieldsEnabled(0, {f(40), f(41), f(45), f(46)});
            setFieldValue(f(41), getFieldValue(585000055, n));
            setFieldValue(f(46), getFieldValue(585005055, n));
        }
    computeValues();
    applyShares();
    return result;
}

int CFN6_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    auto v = [&](int no) { return getFieldValue(f(no)); };
    const bool sold = isXSet(f(35)) != 0;
    const int no = fieldId % 1000;
    auto endA = [&] {
        setFieldValue(f(16), v(17) - v(18));
        setFieldValue(f(15), sold ? 0 : pos(v(13) + v(12) - v(14) - v(16)));
    };
    auto endB = [&] {
        setFieldValue(f(32), pos(v(33) - v(34)));
        setFieldValue(f(29), sold ? 0 : pos(v(27) + v(26) - v(28) - v(32)));
    };
    bool highest = true;
    if (no >= 5 && no <= 8) {
        std::vector<int> others;
        for (int b = 5; b <= 8; ++b)
            if (b != no)
                others.push_back(f(b));
        keepXExclusive(fieldId, others);
        if (isXSet(fieldId))
            setFieldValue(f(21), kBuildingPercent[static_cast<std::size_t>(no - 5)]);
    }
    if ((no >= 5 && no <= 8) || (no >= 20 && no <= 22))
        setFieldValue(f(22), roundHalfUp(v(20) * v(21) / 100));
    if ((no >= 5 && no <= 8) || (no >= 20 && no <= 26))
        setFieldValue(f(26), pos((v(22) + v(24)) - (v(23) + v(25))));
    if ((no >= 5 && no <= 8) || (no >= 20 && no <= 29) || (no >= 32 && no <= 34)) {
        endB();
    } else if (no >= 10 && no <= 18) {
        if (no <= 12)
            setFieldValue(f(12), pos(v(10) - v(11)));
        endA();
    } else if (no == 35) {
        endA();
        endB();
    } else if (no == 40 || no == 41 || no == 45 || no == 42 || no == 46) {
        // A share above 100 % is the whole property.
        if ((no == 41 || no == 46) && v(no) > 100)
            setFieldValue(fieldId, 100);
    } else if (no == 47) {
        return result;
    } else {
        highest = false;
    }
    if (highest)
        computeHighest();
    applyShares();
    return result;
}
