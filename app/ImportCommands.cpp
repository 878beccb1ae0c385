// The import commands of the "Import / Export" submenu that read files into the open return: the
// year-end program's file of the client (702) and last year's SRU files (704).

#include "app/WMain.h"

#include "core/Files.h"
#include "core/Registry.h"
#include "core/Settings.h"
#include "document/VTSaveRetrieveEngine.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

RWCString WMain::getYearEndFileName()
{
    const RWCString fiscalYear = document_.privatePart.getRakenskapsar();
    if (fiscalYear.isNull() || fiscalYear == "-")
        return RWCString();
    // The year-end program leaves its file only where it is installed.
    CSettings settings(year_, extension_, documentType_, programName_);
    if (!CRegistry().keyExists(settings.getMakerKey() + "\\pelarn" + year_ + "\\mappar\\program"))
        return RWCString();
    const std::size_t dash = fiscalYear.index("-");
    const RWCString lastDay = dash == RW_NPOS ? RWCString() : fiscalYear(dash + 1, fiscalYear.length() - dash - 1);
    RWCString folder = settings_ ? settings_->getSieFolder() : RWCString();
    return folder + "\\" + document_.privatePart.getPersonalNo() + " " + lastDay + ".pg";
}

int WMain::importYearEndFile(kit::CommandEvent&)
{
    const RWCString name = getYearEndFileName();
    if (!name.isNull() && fileExists(name) && kit::foldCase(getFileExtension(name)) == ".pg" && engine_)
        engine_->importSie(name);
    return 1;
}

int WMain::importSruFiles(kit::CommandEvent&)
{
    RWCString elda = settings_ ? settings_->getSruBibliotekElda() : RWCString();
    if (elda.strip(RWCString::both).isNull())
        elda = "c:\\elda";
    RWCString folder = elda + "\\SRU06\\OPREP";
    if (!fullPathExists(folder)) {
        folder = getMyDocumentsFolder();
        if (folder.isNull() || !fullPathExists(folder))
            folder = "C:\\";
    }
    kit::FileRequest request;
    request.owner = handle();
    request.title = "Hämta SRU-filer";
    request.filters = {{"Alla filer(*.*)", "*.*"}};
    request.folder = folder;
    const std::optional<RWCString> file = kit::gateway().chooseFile(request);
    if (!file)
        return 1;
    // The file's values go into a new return: a return the user keeps open stops the import.
    if (queryCloseDocument() != 0)
        return 1;
    if (auto* engine = dynamic_cast<CVTSaveRetrieveEngine*>(engine_.get()))
        engine->importSru(*file);
    return 1;
}

int WMain::onFilesDropped(const std::vector<RWCString>& files)
{
    if (files.empty() || !fileExists(files.front()) || !engine_)
        return 0;
    const RWCString& file = files.front();
    const RWCString extension = kit::foldCase(getFileExtension(file));
    if (extension == ".se") {
        engine_->importSie(file);
        document_.modified = 1;
    } else if (extension == ".akt") {
        notAvailable("Import av aktiedepåfiler");
    } else {
        CPublicPart header;
        engine_->openDocument(file, &header, &document_.privatePart, &document_.formList, false);
    }
    return 1;
}
