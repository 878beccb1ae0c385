#pragma once
// CDragDropDevice: lets a window accept files dragged from the desktop. Each drop hands the files
// (CDropEvent) to the callback once and then lets the drop data go; destroying the device stops the
// window from accepting files.

#include "kit/gui/DropEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::gui {

class Window;

class CDragDropDevice {
public:
    using Callback = std::function<void(const CDropEvent&)>;

    CDragDropDevice(Window* window, Callback callback);
    ~CDragDropDevice();
    CDragDropDevice(const CDragDropDevice&) = delete;
    CDragDropDevice& operator=(const CDragDropDevice&) = delete;

    Window* window() const { return window_; }
    // A drop of these files (UTF-8 system paths) as the desktop would make it, for tests and for
    // checks of the running program: the callback gets them exactly as from a real drop.
    void drop(const std::vector<std::string>& systemNames, std::optional<Point> point = std::nullopt);

    struct Filter;

private:
    Window* window_;
    Callback callback_;
    Filter* filter_ = nullptr;
    // Null once the device is gone (a drop posted before that finds it so).
    std::shared_ptr<CDragDropDevice*> self_;
};

} // namespace kit::gui
