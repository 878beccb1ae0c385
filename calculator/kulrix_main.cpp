// Kulrix: the calculator. For now its window opens and closes; the calculator comes later.

#include "kit/gui/Application.h"
#include "kit/gui/QtGateway.h"
#include "kit/gui/Window.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

class CalculatorWindow : public kit::gui::Window {
public:
    CalculatorWindow()
    {
        setCaption("Kulrix");
        resize(260, 320);
    }
    int onClose() override
    {
        kit::gui::quit(0);
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string missing;
    if (!kit::gui::displayAvailable(&missing)) {
        std::cerr << "kulrix: " << missing << "\n";
        return 1;
    }
    std::unique_ptr<CalculatorWindow> window;
    return kit::gui::run(argc, argv, [&](const RWCString&) {
        kit::gui::installQtGateway();
        window = std::make_unique<CalculatorWindow>();
        window->show();
        return 0;
    });
}
