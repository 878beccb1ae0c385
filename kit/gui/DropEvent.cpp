/*
 * Converts the UTF-8 paths of a drop once, at construction, into a filtered list of path texts
 * that the readers then index.
 */
#include "kit/gui/DropEvent.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"

namespace kit::gui {

CDropEvent::CDropEvent(const std::vector<std::string>& systemNames, std::optional<Point> point)
{
    for (const std::string& name : systemNames) {
        bool lossless = true;
        const RWCString text = kit::fromUtf8(name, &lossless);
        // Indexes count kept names: with the first of three left out, fileName(0) gives the
        // second.
        if (lossless && !name.empty())
            names_.push_back(kit::internalPath(text));
    }
    if (point)
        point_ = *point;
}

RWCString CDropEvent::fileName(int index) const
{
    return index >= 0 && index < fileCount() ? names_[static_cast<std::size_t>(index)] : RWCString();
}

int CDropEvent::fileNameLength(int index) const
{
    return static_cast<int>(fileName(index).length());
}

} // namespace kit::gui
