// The import commands of the "Import / Export" submenu that read files into the open return: the
// year-end program's file of the client (702), last year's SRU files (704) and the share-depot and
// broker files (706, 707).

#include "app/WMain.h"

#include "core/Files.h"
#include "core/Registry.h"
#include "core/Settings.h"
#include "document/VTSaveRetrieveEngine.h"
#include "transfer/ShareImport.h"
#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"
#include "app/PageFactory.h"
#include "kit/gui/DropEvent.h"
#include "kit/win/Files.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

// Gives the full path of the client's file without checking that it exists. The result is null
// when the fiscal year is empty or just "-", or when the registry key of the year-end program is
// absent; importYearEndFile relies on null meaning one of these two.
RWCString WMain::getYearEndFileName()
{
    const RWCString fiscalYear = document_.privatePart.getRakenskapsar();
    if (fiscalYear.isNull() || fiscalYear == "-")
        return RWCString();
    // The year-end program leaves its file only where it is installed.
    CSettings settings(year_, extension_, documentType_, programName_);
    if (!CRegistry().keyExists(settings.getMakerKey() + "\\pelarn" + year_ + "\\mappar\\program"))
        return RWCString();
    // Takes what follows the first dash: a fiscal year of "060101-061231" has its dash at index 6
    // and length 13, so 13 - 6 - 1 = 6 characters from index 7 give "061231".
    const std::size_t dash = fiscalYear.index("-");
    const RWCString lastDay = dash == RW_NPOS ? RWCString() : fiscalYear(dash + 1, fiscalYear.length() - dash - 1);
    RWCString folder = settings_ ? settings_->getSieFolder() : RWCString();
    return folder + "\\" + document_.privatePart.getPersonalNo() + " " + lastDay + ".pg";
}

// Returns 1 on each path, whether a file was read or the box was shown.
int WMain::importYearEndFile(kit::CommandEvent&)
{
    const RWCString name = getYearEndFileName();
    if (!name.isNull() && fileExists(name) && kit::foldCase(getFileExtension(name)) == ".pg") {
        if (engine_)
            engine_->importSie(name);
        return 1;
    }
    // Nothing to import: the box says why, since no program of the year-end closing is there to.
    RWCString why;
    // A name that is not null got past both checks in getYearEndFileName, so what is lacking is
    // the file itself.
    if (!name.isNull()) {
        why = "Det finns ingen fil från Kvarnholme för klienten: " + kit::displayPath(name);
    } else {
        CSettings settings(year_, extension_, documentType_, programName_);
        // A null name has two possible causes, and asking for the key again tells them apart: if
        // the key exists, the fiscal year must be what is missing. With both missing, the box
        // speaks of the installation.
        if (!CRegistry().keyExists(settings.getMakerKey() + "\\pelarn" + year_ + "\\mappar\\program"))
            why = "Kvarnholme är inte installerat, så det finns ingen fil att importera.";
        else
            why = "Räkenskapsåret saknas i basuppgifterna, så filen från Kvarnholme kan inte hittas.";
    }
    box(why, kit::mb::Ok | kit::mb::IconInformation);
    return 1;
}

int WMain::importSruFiles(kit::CommandEvent&)
{
    // The start folder is found in steps: the folder from the settings, or c:\elda when that is
    // empty or blank, with \SRU06\OPREP added; if that path does not exist, the documents folder;
    // and last the root of C:.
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
    // The file is chosen before the open return is closed, so cancelling here leaves that return
    // as it was.
    const std::optional<RWCString> file = kit::gateway().chooseFile(request);
    if (!file)
        return 1;
    // The file's values go into a new return: a return the user keeps open stops the import.
    if (queryCloseDocument() != 0)
        return 1;
    // importSru is reached through CVTSaveRetrieveEngine. With another engine, or none, the cast
    // gives null and the import is skipped, while the tax display starts all the same.
    if (auto* engine = dynamic_cast<CVTSaveRetrieveEngine*>(engine_.get()))
        engine->importSru(*file);
    startTaxDisplay();
    return 1;
}

// Looks at the first dropped file and picks the import by its extension, compared in folded case
// so that ".AKT" and ".akt" are alike. Other extensions pass the whole drop on to the base class.
// Without an engine, or with something that is not a regular file, nothing happens.
int WMain::openDocumentFile(const kit::gui::CDropEvent& drop)
{
    const RWCString file = drop.fileName(0);
    if (!kit::isRegularFile(file) || !engine_)
        return 1;
    const RWCString extension = kit::foldCase(getFileExtension(file));
    if (extension == ".se") {
        engine_->importSie(file);
        // Set here for the ".se" file; importShareFile sets the flag itself.
        document_.modified = 1;
    } else if (extension == ".akt") {
        importShareFile(file);
    } else {
        UXMain::openDocumentFile(drop);
    }
    return 1;
}

namespace {

// Builds the page class of the page over the return's list, for the import's recomputations.
std::unique_ptr<CUxForm> pageObject(int pageId, int instance, CForm2Dlist* list, ReturnFileEngine* engine)
{
    // createPageObject fills in both variables by reference. The routine is dropped, and the page
    // passes to the caller as owner; if page stays null, the caller gets an empty pointer and must
    // test it.
    CUxForm* page = nullptr;
    PageEventRoutine routine = nullptr;
    createPageObject(pageId, instance, page, routine, list, engine);
    return std::unique_ptr<CUxForm>(page);
}

} // namespace

// A cancelled file dialog gives no value, so neither the return nor its modified flag is touched.
int WMain::onImportShareFile(kit::CommandEvent&)
{
    kit::FileRequest request;
    request.owner = handle();
    request.title = "Hämta aktiefiler";
    request.filters = {{"Aktie Filer (*.akt)", "*.akt"}};
    request.folder = settings_ ? settings_->getSieFolder() : RWCString();
    if (const std::optional<RWCString> file = kit::gateway().chooseFile(request))
        importShareFile(*file);
    return 1;
}

// Differs from onImportShareFile in the filter and in the import it starts.
int WMain::onImportBrokerFile(kit::CommandEvent&)
{
    kit::FileRequest request;
    request.owner = handle();
    request.title = "Hämta aktiefiler";
    request.filters = {{"Aktie Filer (*.dat)", "*.dat"}};
    request.folder = settings_ ? settings_->getSieFolder() : RWCString();
    if (const std::optional<RWCString> file = kit::gateway().chooseFile(request))
        importBrokerFile(*file);
    return 1;
}

// The code table is built anew at each call, and the row number is not used: the answer is just
// whether the code was found.
bool WMain::isKnownIsin(const RWCString& code)
{
    ISINListVRowModel table(1, 550, "ISINKOD.ARR");
    int row = 0;
    return table.findByName(row, code);
}

namespace {

// Joins the import to the main window and the page classes through callbacks. These hold
// references to the window and the list and a plain pointer to the engine, so the host must not be
// kept beyond the life of those objects.
void runShareImport(WMain& window, CForm2Dlist& list, ReturnFileEngine* engine, CSettings* settings,
                    const RWCString& path, ShareTransactionImport::FileKind kind,
                    std::function<bool(const RWCString&)> isin)
{
    ShareImportHost host;
    host.setWaitCursor = [&window](bool wait) { window.setWaitCursor(wait); };
    host.setStatusText = [&window](const RWCString& text) { window.setStatusText(text); };
    // Makes a page object for one recalculation. leavingPage comes after the recalculation, and
    // the object is destroyed at the end of the if block.
    host.recalculatePage = [&list, engine](int pageId, int instance) {
        if (auto page = pageObject(pageId, instance, &list, engine)) {
            page->recalculateQuiet();
            page->leavingPage();
        }
    };
    host.fieldChanged = [&list, engine](int fieldId, int instance) {
        // The page number is the field id without its last three digits: field 702015 gives page
        // 702. The page is still handed the full field id.
        if (auto page = pageObject(fieldId / 1000, instance, &list, engine))
            page->fieldChangedQuiet(fieldId);
    };
    // Strict checking needs a settings object and a value other than 0; without settings the
    // import is not strict.
    const bool strict = settings && settings->getInt("alternativ\\felkontrollAktieImport") != 0;
    ShareTransactionImport run(list, host);
    run.importFile(path, kind, strict, std::move(isin));
}

} // namespace

void WMain::importShareFile(const RWCString& path)
{
    // The empty braces pass no ISIN check for this kind of file; importBrokerFile passes
    // isKnownIsin.
    runShareImport(*this, document_.formList, engine_.get(), settings_.get(), path,
                   ShareTransactionImport::FileKind::Conversion, {});
    // runShareImport reports no result, so the return is marked as modified after each run,
    // whatever the file held.
    document_.modified = 1;
    showProjectManager();
}

void WMain::importBrokerFile(const RWCString& path)
{
    // The check captures this window, so it may be called only while the window lives.
    runShareImport(*this, document_.formList, engine_.get(), settings_.get(), path,
                   ShareTransactionImport::FileKind::Broker,
                   [this](const RWCString& code) { return isKnownIsin(code); });
    document_.modified = 1;
    showProjectManager();
}
