#pragma once
// The gateway as the program shows it: Qt message boxes, modal loops, popup menus, file, folder, print
// and font dialogs, sounds through Qt Multimedia, desktop requests.

#include "kit/ui/Gateway.h"

#include <filesystem>

namespace kit::gui {

class QtGateway : public kit::Gateway {
public:
    int messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style) override;
    bool runModal(kit::ModalDialog& dialog) override;
    int trackPopup(WindowId owner, const std::vector<kit::MenuItem>& items, Point point, unsigned flags) override;
    std::optional<RWCString> chooseFile(const kit::FileRequest& request) override;
    std::optional<RWCString> chooseFolder(WindowId owner, const RWCString& title, const RWCString& start) override;
    std::optional<kit::PrinterChoice> choosePrinter(const kit::PrinterRequest& request) override;
    bool printSetup(WindowId owner, kit::PrintSetup& setup) override;
    bool chooseFont(WindowId owner, kit::FontChoice& font) override;
    void playSound(const RWCString& file) override;
    bool desktop(const kit::DesktopRequest& request) override;
};

// The file a sound name plays: a bare name ("ding.wav") lies in the program folder, any other is a path
// text; empty when no such file exists.
std::filesystem::path soundFile(const RWCString& text);

// Installs the program's gateway (one per process) and answers it.
QtGateway& installQtGateway();

// True while a window paints: no question is shown then (an OK-only box waits until the paint
// ends, any other is answered Cancel).
bool painting();

} // namespace kit::gui
