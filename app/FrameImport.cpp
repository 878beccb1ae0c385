// The main window's part of the imports: choosing the SIE file of an accounting program.

#include "app/UXMain.h"

#include "app/FrameSettings.h"
#include "app/HelpFiles.h"
#include "clients/SieFileDialog.h"
#include "core/Files.h"
#include "kit/ui/Gateway.h"
#include "newreturn/BasicDataDialog.h"

namespace {

constexpr int kSieFileHelpTopic = 1016;
constexpr int kSieSearchHelpTopic = 1051;

} // namespace

bool UXMain::chooseSieFile(RWCString& fileName)
{
    SieFileDialogSetup setup;
    setup.help = showProgramHelpTopic;
    setup.helpTopic = kSieFileHelpTopic;
    setup.searchHelpTopic = kSieSearchHelpTopic;
    setup.programName = programName_;
    setup.versionText = versionText_;
    setup.status = [this](const RWCString& text) { setStatusText(text); };
    setup.progress = [this](float percent) { setProgress(percent); };
    ensurePrinterDisplay();
    setup.printer = printerDisplay_;
    setup.sieFolder = settings_ ? settings_->getSieFolder() : RWCString();
    // A file's company data in the basic-data dialog, as a company's return shows them.
    setup.showCompanyData = [this](CPrivatePart& companyData) {
        DBasuppgifter basicData(this);
        basicData.setExistingReturnMode();
        basicData.setPart(&companyData);
        basicData.showPersonFields(false);
        kit::gateway().runModal(basicData);
    };
    return runImportFranRedovisningDialog(this, setup, fileName);
}
