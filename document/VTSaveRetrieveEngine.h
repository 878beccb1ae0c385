#pragma once
// CVTSaveRetrieveEngine: the tax program's document engine. It keeps the framework engine's open,
// save, Save As and file-name operations and is where the conversion of older returns and the
// imports into the open return belong; until they are built it behaves as the framework engine.

#include "document/SaveRetrieveEngine.h"

class CVTSaveRetrieveEngine : public CSaveRetrieveEngine {
public:
    // The tax program's document version and its second number.
    static constexpr int documentVersion = 20074;
    static constexpr int documentVersion2 = 18;

    using CSaveRetrieveEngine::CSaveRetrieveEngine;
    ~CVTSaveRetrieveEngine() override;

    int convertFromVersion(int oldVersion, CPrivatePart* oldPart, CForm2Dlist* oldList, int currentVersion,
                           CPrivatePart* newPart, CForm2Dlist* newList, int makeCurrent) override;
    int importSieTo(const RWCString& sieFile, int target, int option, int flags) override;
    int importSie(const RWCString& sieFile) override;
    // A sibling program's saved file into the open return through the installed importer
    // (document/SiblingImport.h): target is the instance the importer fills, flags the asking form's
    // import command. True when something was copied; the return is then modified.
    bool importSiblingFile(const RWCString& programKey, const RWCString& fileName, int target, bool option,
                           int flags) override;
};
