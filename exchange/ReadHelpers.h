#pragma once
// Small helpers of the file readers: rounding, safe number conversion and error messages.

#include "kit/tools/RWCString.h"

#include <limits>

namespace exchange {

// Halves upwards: floor(x + 0.5) with a tolerance of 0.0005.
double roundHalfUp(double value);
// A number cut to an int; values beyond the int range are clamped and NaN gives 0, where a plain cast
// would be undefined.
inline int toInt(double value)
{
    if (value != value)
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
// Whole number without decimals ("%.0f" of the cut value), "-" for negatives.
RWCString wholeNumberText(double value);

// Where the readers' error messages go: a message box with an OK button and the error icon over the
// owner window (0: the program's main window is not known to this library).
void showReaderError(const RWCString& text, const RWCString& caption);
void setReaderMessageOwner(unsigned long long windowId);

} // namespace exchange
