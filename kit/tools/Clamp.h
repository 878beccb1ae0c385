#pragma once
// Scaled coordinates and sizes as int. A value read from a file times a zoom can lie beyond the int
// range, and converting such a float to int is undefined: these give the nearest int instead (NaN as 0).

#include <climits>
#include <cstdint>

namespace kit {

// Truncated toward zero like static_cast, within [INT_MIN, INT_MAX].
constexpr int clampToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

constexpr int clampToInt(std::int64_t v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

} // namespace kit
