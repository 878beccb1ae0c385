// The tools menu: the update addresses of the installation (the help menu's web addresses share
// the handler).
#include "app/CommandTables.h"
#include "app/WMain.h"

#include "kit/desktop/Desktop.h"

namespace {

constexpr CommandRow kCommands[] = {
    {cmd::UpdatesCustomer, &WMain::openAddress},
    {cmd::UpdatesPartnerCustomer, &WMain::openAddress},
};

} // namespace

CommandTable toolCommands()
{
    return kCommands;
}

int WMain::openAddress(kit::CommandEvent& e)
{
    RWCString address;
    if (settings_) {
        if (e.id == cmd::UpdatesCustomer)
            address = settings_->getInstallationAdress();
        else if (e.id == cmd::UpdatesPartnerCustomer)
            address = settings_->getInstallationAdressTV();
        else if (e.id == cmd::SupportWeb)
            address = settings_->getSupportAdress();
        else
            address = settings_->getHemsidaAdress();
    }
    // The addresses belong to the installation; without one there is nothing to open.
    if (address.isNull() || !kit::desktop::openUrl(address))
        setStatusText("Ingen webbadress är angiven för " + plainMenuText(menu()->text(e.id)) + ".");
    return 1;
}
