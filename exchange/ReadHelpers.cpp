/*
 * Rounds and formats numbers for the file readers and shows their errors over a settable owner
 * window.
 */
#include "exchange/ReadHelpers.h"

#include "kit/tools/BinFile.h"
#include "kit/tools/CodePage.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Folders.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace exchange {

namespace {
kit::WindowId messageOwner = 0;

} // namespace

double roundHalfUp(double value)
{
    // The tolerance lifts sums just short of a half: 2.4996 gives 3, and -2.5 gives -2.
    return std::floor(value + 0.5 + 0.0005);
}

RWCString wholeNumberText(double value)
{
    // Room for the longest double: 309 digits and a sign.
    char buf[400];
    double cut = std::trunc(value);
    if (cut == 0)
        cut = 0; // no "-0"
    std::snprintf(buf, sizeof buf, "%.0f", cut);
    return RWCString(buf);
}

void showReaderError(const RWCString& text, const RWCString& caption)
{
    kit::messageBox(messageOwner, text, caption, kit::mb::Ok | kit::mb::IconStop);
}

void setReaderMessageOwner(unsigned long long windowId)
{
    messageOwner = windowId;
}

} // namespace exchange
