#pragma once
// What the rules share in writing the amounts of their remark texts.

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "kit/tools/RWCString.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace checktext {

// An amount a rule worked out, written as the program writes numbers: no thousands separator,
// trailing zeros and point removed, "0" for zero.
inline RWCString amount(double value)
{
    return doubleToString(value, 1);
}

// Whole kronor toward zero; what is no finite number reads 0.
inline std::int64_t truncatedKronor(double value)
{
    return std::isfinite(value) && std::fabs(value) < 9.0e15 ? static_cast<std::int64_t>(std::trunc(value)) : 0;
}

// Whole kronor rounded down (toward minus infinity).
inline std::int64_t flooredKronor(double value)
{
    return std::isfinite(value) && std::fabs(value) < 9.0e15 ? static_cast<std::int64_t>(std::floor(value)) : 0;
}

// A whole number of kronor in plain decimal digits.
inline RWCString kronor(std::int64_t value)
{
    return RWCString(std::to_string(value));
}

} // namespace checktext
