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

// Start of the file name: after the last "\", "/" or drive colon.
std::size_t nameStart(const RWCString& path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.length(); ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            start = i + 1;
    return start;
}
} // namespace

RWCString programFolder()
{
    return kit::fromUtf8(kit::folders().programFolder().string());
}

RWCString programBaseName()
{
    return toLower(kit::fromUtf8(kit::folders().programName()));
}

RWCString fileBaseName(const RWCString& path)
{
    RWCString name = path(nameStart(path));
    std::size_t dot = name.last('.');
    return dot == RW_NPOS ? name : name(0, dot);
}

RWCString fileFolder(const RWCString& path)
{
    std::size_t start = nameStart(path);
    RWCString folder = start == 0 ? RWCString() : path(0, start - 1);
    std::error_code ec;
    std::filesystem::path full =
        std::filesystem::absolute(kit::resolvePathText(folder.isNull() ? RWCString(".") : folder), ec);
    if (ec)
        return folder;
    RWCString text = kit::fromUtf8(full.lexically_normal().string());
    while (text.length() > 1 && (text[text.length() - 1] == '/' || text[text.length() - 1] == '\\'))
        text = text(0, text.length() - 1);
    return text;
}

bool fileExists(const RWCString& path)
{
    if (path.isNull())
        return false;
    std::error_code ec;
    return std::filesystem::exists(kit::resolvePathText(path), ec);
}

double roundHalfUp(double value)
{
    return std::floor(value + 0.5 + 0.0005);
}

int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

RWCString wholeNumberText(double value)
{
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
