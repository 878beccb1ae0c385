#include "document/VTSaveRetrieveEngine.h"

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
    return CSaveRetrieveEngine::importSiblingFile(programKey, fileName, target, option, flags);
}
