// The tools menu: the settings hub, the calculator, the update addresses of the installation (the help menu's web
// addresses share the handler); the info menu's reference tables: shares, car benefits and municipal
// tax of this and next year.
#include "app/CommandTables.h"
#include "app/HelpFiles.h"
#include "app/SettingsHub.h"
#include "app/WMain.h"

#include "tables/TableDialogs.h"
#include "kit/desktop/Desktop.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Files.h"

namespace {

constexpr CommandRow kCommands[] = {
    {cmd::Calculator, &WMain::startCalculatorCommand},
    {cmd::UpdatesCustomer, &WMain::openAddress},
    {cmd::UpdatesPartnerCustomer, &WMain::openAddress},
    {cmd::ClientRegisterProgram, &WMain::openClientRegister},
    {cmd::Settings, &WMain::openSettings},
    {cmd::ShareTable, &WMain::showReferenceTableCommand},
    {cmd::CarTableThisYear, &WMain::showReferenceTableCommand},
    {cmd::CarTableNextYear, &WMain::showReferenceTableCommand},
    {cmd::TaxTableThisYear, &WMain::showTaxTableCommand},
    {cmd::TaxTableNextYear, &WMain::showTaxTableCommand},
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
    // The addresses belong to the installation; a box says when there is none or no browser opens it.
    openWebAddress(address, plainMenuText(menu()->text(e.id)));
    return 1;
}

int WMain::openClientRegister(kit::CommandEvent&)
{
    // The register is this program's own; a program of that key runs only where one is installed,
    // and where none is the person is told so rather than seeing nothing happen.
    if (!settings_ || !kit::isRegularFile(settings_->getProgramExePath("fenmarke"))) {
        box("Fenmarken kan inte startas eftersom programmet inte är installerat.", kit::mb::Ok | kit::mb::IconInformation);
        return 1;
    }
    switchToProgram("fenmarke");
    return 1;
}

int WMain::showTaxTableCommand(kit::CommandEvent& e)
{
    showTaxTable(this, 1072, e.id == cmd::TaxTableNextYear ? 2 : 1, printerDisplay());
    return 1;
}

int WMain::showReferenceTableCommand(kit::CommandEvent& e)
{
    if (e.id == cmd::ShareTable)
        showShareTable(this, 1070, 1, printerDisplay());
    else
        showCarTable(this, 1071, e.id == cmd::CarTableNextYear ? 2 : 1, printerDisplay());
    return 1;
}

int WMain::openSettings(kit::CommandEvent&)
{
    DOptions hub(this);
    hub.settings = settings();
    hub.documentEngine = engine();
    hub.printer = printerDisplay();
    hub.helpViewer = [this](int topic) {
        if (helpFiles())
            helpFiles()->showHtmlHelp(topic);
    };
    // The font dialog stores its choice at once; the form window takes it when it is opened again.
    if (kit::gateway().runModal(hub) && hub.fontChanged)
        reopenActiveFormWindow();
    return 1;
}
