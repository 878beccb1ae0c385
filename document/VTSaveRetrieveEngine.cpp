#include "document/VTSaveRetrieveEngine.h"

#include "document/DocumentFrame.h"
#include "document/ReturnDocument.h"
#include "document/SiblingImport.h"

CVTSaveRetrieveEngine::~CVTSaveRetrieveEngine() = default;

int CVTSaveRetrieveEngine::convertFromVersion(int oldVersion, CPrivatePart* oldPart, CForm2Dlist* oldList,
                                              int currentVersion, CPrivatePart* newPart, CForm2Dlist* newList,
                                              int makeCurrent)
{
    return CSaveRetrieveEngine::convertFromVersion(oldVersion, oldPart, oldList, currentVersion, newPart, newList,
                                                   makeCurrent);
}

int CVTSaveRetrieveEngine::importSieTo(const RWCString& sieFile, int target, int option, int flags)
{
    return CSaveRetrieveEngine::importSieTo(sieFile, target, option, flags);
}

int CVTSaveRetrieveEngine::importSie(const RWCString& sieFile)
{
    return CSaveRetrieveEngine::importSie(sieFile);
}

bool CVTSaveRetrieveEngine::importSiblingFile(const RWCString& programKey, const RWCString& fileName, int target,
                                              bool option, int flags)
{
    // The installed importer copies the sibling program's forms into the open return; the main window
    // creates the instances it needs. Without an importer nothing is copied.
    (void)option;
    const SiblingImportFunction& importer = siblingImport();
    if (!importer)
        return false;
    SiblingImportOwner owner;
    owner.formList = &document().formList;
    owner.formNotice = [this](int formNo, int instance) { frame().createFormInstance(formNo, instance); };
    const int copied = importer(owner, programKey, fileName, target, flags);
    if (copied <= 0)
        return false;
    document().modified = 1;
    frame().refreshProjectManager();
    return true;
}
