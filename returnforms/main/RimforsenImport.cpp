/*
 * Takes a file from the user's choice to the document engine, and stops with false at the first
 * step that fails. The main window serves both as the dialog's owner and as the source of the
 * engine, so without one the dialog still opens but nothing is imported.
 */
#include "returnforms/main/RimforsenImport.h"

#include "core/Files.h"
#include "core/Settings.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/MainWindowIface.h"
#include "forms/model/UxForm.h"
#include "kit/ui/Gateway.h"

bool importRimforsenFile(int instance, int importField)
{
    kit::FileRequest request;
    MainWindowIface* w = CUxForm::getMainWindow();
    if (w)
        request.owner = w->windowId();
    request.title = "Hämta Rimforsen filer";
    request.filters = {{"Alla filer (*.*)", "*.*"}};
    if (CSettings* s = CUxForm::getSettings())
        request.folder = s->getProgramDataFolder("rimfors");
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    if (!chosen || !fileExists(*chosen))
        return false;
    // The cast gives null when the window's engine is of another type, which ends the import just
    // like a missing window.
    auto* engine = w ? dynamic_cast<CSaveRetrieveEngine*>(w->getReturnFileEngine()) : nullptr;
    if (!engine)
        return false;
    // The return value true tells that the file was handed to the importer.
    engine->importSiblingFile("rimfors", *chosen, instance, false, importField);
    return true;
}
