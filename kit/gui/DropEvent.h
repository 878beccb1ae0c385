#pragma once
// The files of one drop on a window, as the drop device hands them over: their names as path texts
// (a name the program cannot hold in Windows-1252 is left out) and where the drop happened.

#include "kit/gui/Types.h"
#include "kit/tools/RWCString.h"

#include <optional>
#include <string>
#include <vector>

namespace kit::gui {

class CDropEvent {
public:
    // The dropped files as the system names them (UTF-8 paths) and the drop point in the window's
    // client coordinates when the system gave one.
    explicit CDropEvent(const std::vector<std::string>& systemNames, std::optional<Point> point = std::nullopt);

    int fileCount() const { return static_cast<int>(names_.size()); }
    // The full name of the file with that index (0 the first); empty past the last.
    RWCString fileName(int index) const;
    int fileNameLength(int index) const;
    // (0, 0) when the system gave no point.
    Point dropPoint() const { return point_; }

private:
    std::vector<RWCString> names_;
    Point point_{0, 0};
};

} // namespace kit::gui
