#include "kit/gui/testing/GuiTest.h"

#include "kit/gui/Application.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/Regional.h"

#if __has_include("kit/win/testing/TempEnvironment.h")
#include "kit/win/testing/TempEnvironment.h"
#define VT_HAVE_TEMP_ENVIRONMENT 1
#endif

#include <QApplication>
#include <QPixmap>

#include <cstdlib>

namespace kit::gui::testing {

void ensureOffscreenApplication()
{
    const char* p = std::getenv("QT_QPA_PLATFORM");
    if (!p || !*p)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureApplication();
}

struct GuiTest::Environment {
#ifdef VT_HAVE_TEMP_ENVIRONMENT
    kit::testing::TempEnvironment env;
#endif
};

GuiTest::GuiTest()
{
    ensureOffscreenApplication();
    environment_ = std::make_unique<Environment>();
    kit::Clock::install(&clock);
    kit::Regional::set(kit::RegionalValues{});
}

GuiTest::~GuiTest()
{
    settle();
    kit::Clock::install(nullptr);
    environment_.reset();
}

void GuiTest::settle()
{
    for (int i = 0; i < 3; ++i) {
        processPendingEvents();
        deliverFocusNotifications();
    }
}

bool GuiTest::grab(const Window& w, const std::string& pngPath)
{
    QWidget* widget = w.qwidget();
    return widget && widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

} // namespace kit::gui::testing
