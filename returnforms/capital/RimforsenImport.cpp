/*
 * Asks the user for a file and passes it to the document engine's import, returning false as soon
 * as a step has nothing to work with.
 */
#include "returnforms/capital/RimforsenImport.h"

#include "core/Files.h"
#include "core/Settings.h"
#include "forms/model/VtForm.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

namespace k4import {

bool importRimforsenFile(CVtForm& k4)
{
    kit::FileRequest request;
    // The dialog belongs to the main window when there is one, otherwise to the popup parent.
    request.owner = CUxForm::getMainWindow() ? CUxForm::getMainWindow()->windowId() : CUxForm::getPopupParent();
    request.title = "Hämta Rimforsen filer";
    request.filters = {{"Alla filer (*.*)", "*.*"}};
    // Without settings no start folder is preset.
    if (CSettings* s = k4.getSettings())
        request.folder = s->getProgramDataFolder("rimfors");
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    if (!chosen)
        return false;
    const RWCString file = kit::internalPath(*chosen);
    if (!fileExists(file))
        return false;
    ReturnFileEngine* engine = k4.getDocumentEngine();
    return engine && engine->importSiblingFile("rimfors", file, 1, false, kImportButton);
}

} // namespace k4import
