/*
 * Stores integers by index, growing the array within a fixed limit.
 */
#include "kit/tools/Arrays.h"

#include <algorithm>

namespace kit {

bool IntArray::set(std::size_t i, int value)
{
    if (i >= limit_)
        return false;
    // Size 4, step 8 and index 5 give size 12, if the limit allows.
    if (i >= items_.size())
        items_.resize(std::min(limit_, std::max(items_.size() + step_, i + 1)), 0);
    items_[i] = value;
    return true;
}

} // namespace kit
