#include "forms/model/MainWindowIface.h"

#include "core/Files.h"

#include <atomic>

namespace {
std::atomic<MainWindowIface*> mainWindow{nullptr};
}

MainWindowIface* applicationMainWindow()
{
    return mainWindow.load();
}

MainWindowIface* setApplicationMainWindow(MainWindowIface* window)
{
    return mainWindow.exchange(window);
}

void formModelErrorBox(const RWCString& text)
{
    if (MainWindowIface* w = applicationMainWindow())
        w->messageBox(text, getProgramName(), kit::mb::Ok | kit::mb::IconStop);
}
