// Veltoran: the main program. For now the main window opens and closes; the frame comes later.

#include "kit/gui/Application.h"
#include "kit/gui/QtGateway.h"
#include "kit/gui/Window.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

class MainWindow : public kit::gui::Window {
public:
    MainWindow()
    {
        setCaption("Veltoran Taxeringsår 2007");
        resize(800, 600);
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
        std::cerr << "veltoran: " << missing << "\n";
        return 1;
    }
    std::unique_ptr<MainWindow> main;
    return kit::gui::run(argc, argv, [&](const RWCString&) {
        kit::gui::installQtGateway();
        main = std::make_unique<MainWindow>();
        main->show();
        return 0;
    });
}
